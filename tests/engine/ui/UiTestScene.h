/*
 * Gives UI tests a fixture that owns a scene and a UISystem, with helpers that build canvases and
 * rectangles and feed pointer input one update at a time. Tests create objects through the Make
 * helpers, then tap or drag at points converted by Screen. A derived fixture with its own SetUp
 * must call this one first.
 */
#pragma once
// A small scene with canvases for the UI tests, on a 1080 × 1920 screen (scale 1).

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

class UiScene : public ::testing::Test {
protected:
    void SetUp() override {
        Scene::SetActive(&scene);
        ui.SetScreenSize({1080, 1920});
    }
    // Runs before the members are destroyed, so the active scene never points at a dead object.
    void TearDown() override { Scene::SetActive(nullptr); }

    Canvas* MakeCanvas(const std::string& name, int order, bool raycaster = true) {
        GameObject* go = GameObject::Create(name, nullptr, &scene);
        EnsureRectTransform(go);
        auto* c = go->AddComponent<Canvas>();
        c->SetSortingOrder(order);
        if (raycaster) go->AddComponent<GraphicRaycaster>();
        // Sizes the canvas at once, so children can be measured and hit without a Layout call.
        c->UpdateScreen(ui.ScreenSize());
        return c;
    }
    // A child with a rectangle at `pos` (anchored at the parent's centre) of `size`.
    GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        RectTransform* rt = EnsureRectTransform(go);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    Image* MakeImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        return MakeRect(name, parent, pos, size)->AddComponent<Image>();
    }
    // Screen point (bottom-left origin) of a canvas-centre-relative position at scale 1.
    static Vec2 Screen(Vec2 p) { return {540 + p.x, 960 + p.y}; }

    static PointerInput In(Vec2 p, bool touching, bool hovering = false, Vec2 scroll = {}) {
        PointerInput in;
        in.position = p;
        in.touching = touching;
        in.hovering = hovering;
        in.scroll = scroll;
        return in;
    }
    void Press(Vec2 p) { ui.Update(In(p, true)); }
    // Sends the same input as Press; an earlier touching update is what makes it a drag.
    void Move(Vec2 p) { ui.Update(In(p, true)); }
    void Release(Vec2 p) { ui.Update(In(p, false)); }
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }

    // Must stay declared before ui, which is constructed from it and destroyed first.
    Scene scene{"ui-test"};
    UISystem ui{scene};
};

}  // namespace UiTest
