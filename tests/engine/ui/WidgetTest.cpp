/*
 * Tests toggles, scroll views, sprite borders, image meshes and mesh effects through the state and
 * geometry they produce. The scroll tests share a fixture with a 1400 unit list in a 400 unit
 * view. They move it by pointer input or setters, then advance time themselves, one Step per
 * frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "engine/log/Log.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"

using namespace UiTest;

namespace {

TEST_F(UiScene, ToggleRaisesValueChangedOnlyOnAChange) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Image* bg = MakeImage("Music", c->gameObject(), {0, 0}, {200, 100});
    Image* check = MakeImage("Check", bg->gameObject(), {0, 0}, {50, 50});
    auto* t = bg->gameObject()->AddComponent<Toggle>();
    t->SetCheckGraphic(check);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });

    EXPECT_TRUE(t->IsOn());
    t->SetIsOn(true);  // same value: no event
    EXPECT_TRUE(seen.empty());
    t->SetIsOn(false);
    EXPECT_FLOAT_EQ(check->CrossFadeAlpha(), 0);
    // The check image lies over the centre of the background, so the click has to reach the Toggle
    // on the parent object.
    Tap(Screen({0, 0}));  // a click flips it back on
    EXPECT_FLOAT_EQ(check->CrossFadeAlpha(), 1);
    t->SetIsOnWithoutNotify(false);
    // The silent setter has already made the value false, so this call changes nothing and raises
    // no event. Only the first switch-off and the tap are recorded.
    t->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

class Scrolling : public UiScene {
protected:
    void SetUp() override {
        // The base must run first: MakeCanvas takes the screen size set there.
        UiScene::SetUp();
        Canvas* c = MakeCanvas("Canvas", 0);
        view = MakeRect("Scroll View", c->gameObject(), {0, 0}, {400, 400});
        // The image gives the view a surface for the pointer to hit.
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);
        GameObject* contentGo = MakeRect("Content", view, {0, 0}, {400, 1400});
        content = contentGo->GetComponent<RectTransform>();
        // Top-anchored content, as lists are: offset y grows as the list scrolls down.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0, 1});
        // sizeDelta is relative to the new anchors, so x = 0 means the full 400 of the view; the
        // 400 set by MakeRect would now give 800. The vertical anchors coincide, so y is the
        // height itself.
        content->SetSizeDelta({0, 1400});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->onValueChanged.AddListener([this](Vec2 v) { changes.push_back(v); });
    }
    // Steps the scroll view directly, without pointer input. At the default step, 60 calls make
    // one second.
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) scroll->Step(dt);
    }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(Scrolling, NormalizedPositionMapsTheScrollRange) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);  // at the top
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3);  // 1400 content - 400 view
    // Position 1 is the top, so y is (1 - n) × 1000: 0.25 gives 750.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(content->AnchoredPosition().y, 750, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-5);
    scroll->SetVerticalNormalizedPosition(7);  // clamped into 0..1
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
    // Listeners are told of movement by the frame step, not by the setter, so the moves made
    // between two steps cancel out here.
    Frames(1);
    EXPECT_TRUE(changes.empty());  // back where it started: no change to report
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    Frames(1);
    ASSERT_EQ(changes.size(), 1u);  // one change seen by the frame step, none while still
    EXPECT_NEAR(changes[0].y, 0.5f, 1e-5);
}

TEST_F(Scrolling, ClampedViewNeverLeavesItsRange) {
    scroll->SetMovementType(MovementType::Clamped);
    Press(Screen({0, 0}));
    Move(Screen({0, -200}));  // pulling down past the top
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);
    // The drag asks for 1800 units where only 1000 exist. The point is also above the 1920 pixel
    // window, and the drag must still follow it.
    Move(Screen({0, 1800}));  // far past the bottom
    Release(Screen({0, 1800}));
    EXPECT_NEAR(content->AnchoredPosition().y, 1000, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(Scrolling, ElasticViewSpringsBackAndInertiaCoasts) {
    Press(Screen({0, 0}));
    // No movement type is set, so this runs with the default, which lets the content overshoot
    // with resistance.
    Move(Screen({0, -200}));
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);     // past the top, but
    EXPECT_GT(pulled, -200);  // by less than the finger moved
    Release(Screen({0, -200}));
    Frames(120);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.5);

    content->SetAnchoredPosition({0, 300});
    scroll->SetVelocity({0, 600});
    // Ten frames at 600 units a second would cover 100 units without slowing. Asking for more than
    // 50 leaves room for the deceleration.
    Frames(10);
    float y = content->AnchoredPosition().y;
    EXPECT_GT(y, 350);
    Frames(600);
    // Slowing by a constant factor alone would only approach zero, so the coasting has to be cut
    // off for this to hold.
    EXPECT_FLOAT_EQ(scroll->Velocity().y, 0);
    EXPECT_LE(content->AnchoredPosition().y, 1000.5f);
}

TEST_F(Scrolling, MouseWheelScrollsTheView) {
    ui.Update(In(Screen({0, 0}), false, true, {0, -2}));  // wheel towards the user: down the list
    EXPECT_NEAR(content->AnchoredPosition().y, 2 * scroll->ScrollSensitivity(), 1e-3);
    // Two notches down and five up would end three notches past the top. The wheel stops at the
    // edge even though dragging may overshoot it.
    ui.Update(In(Screen({0, 0}), false, true, {0, 5}));
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3);  // clamped at the top
}

TEST(SpriteSidecar, BordersAreCheckedAgainstTheSprite) {
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"border": [10, 12, 14, 16]})", true},
        {R"({"border": [10, 12, 14, 16], "pixelsPerUnit": 2})", true},
        {R"({"border": [60, 0, 60, 0]})", false},  // wider than the 100 px sprite
        {R"({"border": [1, 2, 3]})", false},
        {R"({"border": "wide"})", false},
        {R"({"pixelsPerUnit": 0})", false},
        {R"(not json)", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Sprite s;
        // The rectangle must be set first, as the borders are checked against it: 60 + 60 = 120
        // does not fit into 100.
        s.rect = {0, 0, 100, 100};
        EXPECT_EQ(ApplySpriteSidecar(c.json, s, "Image/UI/Test"), c.ok) << c.json;
        // Works in both directions: a rejected text must log an error and an accepted one must log
        // none.
        EXPECT_EQ(log.Count(LogLevel::Error) > 0, !c.ok) << c.json;
    }
}

TEST_F(UiScene, SlicedImageKeepsCornersAndFilledImageCuts) {
    Canvas* c = MakeCanvas("Canvas", 0);
    auto sprite = std::make_shared<Sprite>();
    sprite->textureWidth = sprite->textureHeight = 64;
    sprite->rect = {0, 0, 64, 64};
    sprite->border = {16, 16, 16, 16};
    Image* img = MakeImage("Panel", c->gameObject(), {0, 0}, {400, 200});
    img->SetSprite(sprite);
    img->SetType(ImageType::Sliced);
    const VertexHelper& mesh = img->GetMesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 9 * 4);
    // Bottom-left slice: 16 × 16 units at the rectangle's corner, whole corner of the texture.
    const UIVertex* v = mesh.Vertices().data();
    EXPECT_FLOAT_EQ(v[0].position.x, -200);
    // Vertex 2 is the corner opposite vertex 0: -200 + 16 = -184 across and -100 + 16 = -84 up,
    // with a texture coordinate of 16 / 64 = 0.25.
    EXPECT_FLOAT_EQ(v[2].position.x, -184);
    EXPECT_FLOAT_EQ(v[2].position.y, -84);
    EXPECT_FLOAT_EQ(v[2].uv0.x, 0.25f);

    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.25f);
    const VertexHelper& bar = img->GetMesh();
    ASSERT_EQ(bar.CurrentVertCount(), 4);
    EXPECT_FLOAT_EQ(bar.Vertices()[2].position.x, -100);  // a quarter of 400 from the left
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillAmount(0.5f);
    // Half a circle needs at least two triangles; the exact number is left open.
    EXPECT_GE(img->GetMesh().CurrentIndexCount(), 6);
    img->SetFillAmount(0);
    EXPECT_EQ(img->GetMesh().CurrentIndexCount(), 0);
}

// A mesh effect that colours by height, as a two-colour gradient does.
class HeightTint : public ComponentBase<HeightTint, BaseMeshEffect> {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        for (UIVertex& v : stream)
            v.color = v.position.y > 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        // The stream holds a full copy of the triangles, so the old mesh is cleared first.
        // Otherwise the untinted quad would remain beside the new triangles.
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
};

TEST_F(UiScene, MeshEffectRewritesTheVertexStreamBeforeDrawing) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Bar", c->gameObject(), {0, 0}, {100, 100});
    img->gameObject()->AddComponent<HeightTint>();
    // Prepare comes before the draw list is built, so that the list receives the mesh as changed
    // by the effect.
    ui.Prepare();
    UiDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 6u);  // the quad as a triangle stream
    for (const UiVertex& v : list.vertices) {
        // The effect sees y growing upwards from the image's centre, while the list counts pixels
        // downwards. The centre is at 1920 / 2 = 960, so smaller values are the upper, red half.
        bool top = v.position.y < 960;  // top-left origin
        EXPECT_EQ(v.rgba, PackRGBA8(top ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}));
    }
}

}  // namespace
