/*
 * Builds a screen from JSON text, instantiates it under a canvas and operates the result with
 * simulated taps. The test follows one tree through parsing, cloning and input, checking that
 * references written as name paths end up at the widgets of the clone.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/log/Log.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UITemplates.h"

using namespace UiTest;

namespace {

TEST_F(UiScene, ScreenTemplateBuildsWidgetsWithTheirReferences) {
    // The JSON names its components by type string, so the types are registered before the text is
    // built.
    RegisterUIComponents();
    // Capturing starts before the build, because the bad movementType is reported while the text
    // is parsed.
    LogCapture log;
    auto tree = TemplateStore::BuildFromText(R"({
      "name": "TestUI", "components": [{"type": "RectTransform", "properties": {"stretch": true}}],
      "children": [
        {"name": "Start", "components": [
          {"type": "RectTransform", "properties": {"sizeDelta": [300, 120]}},
          {"type": "Image", "properties": {"color": "#FF0000"}},
          {"type": "Button", "properties": {"targetGraphic": "Start"}}]},
        {"name": "Music", "components": [
          {"type": "RectTransform", "properties": {"anchoredPosition": [0, 300]}},
          {"type": "Image", "properties": {}},
          {"type": "Toggle", "properties": {"isOn": false, "graphic": "Music/Check"}}],
         "children": [{"name": "Check", "components": [{"type": "Image", "properties": {}}]}]},
        {"name": "List", "components": [
          {"type": "ScrollRect", "properties": {"horizontal": false, "content": "List/Content",
                                                "movementType": "Sideways"}}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
      ]})",
                                             "UI/TestUI");
    ASSERT_NE(tree, nullptr);
    // One unknown enum value is reported and defaulted; nothing else goes wrong.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Canvas* canvas = MakeCanvas("TopCanvas", 2);
    GameObject* screen = scene.Instantiate(*tree, canvas->transform());
    auto* start = screen->transform()->Find("Start")->gameObject()->GetComponent<Button>();
    auto* music = screen->transform()->Find("Music")->gameObject()->GetComponent<Toggle>();
    auto* list = screen->transform()->Find("List")->gameObject()->GetComponent<ScrollRect>();
    // Stops here if a component is missing, since the checks below dereference the three pointers.
    ASSERT_TRUE(start && music && list);
    // References point into the clone, not into the stored template.
    EXPECT_EQ(start->TargetGraphic()->gameObject(), start->gameObject());
    // The path "Music/Check" names a child of the toggle, so the graphic's parent must be this
    // very Music object.
    EXPECT_EQ(music->CheckGraphic()->gameObject()->Parent(), music->gameObject());
    EXPECT_EQ(list->Content()->gameObject()->Parent(), list->gameObject());
    EXPECT_FALSE(music->IsOn());
    // "Sideways" is no known value, so the field falls back to Elastic.
    EXPECT_EQ(list->GetMovementType(), MovementType::Elastic);

    int clicks = 0;
    start->onClick.AddListener([&] { ++clicks; });
    // Start covers 150 units to each side of the centre and 60 above and below it. The second tap,
    // 300 units higher, misses it and flips only the toggle, so clicks stays at 1.
    Tap(Screen({0, 0}));
    Tap(Screen({0, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(music->IsOn());
}

}  // namespace
