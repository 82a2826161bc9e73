/*
 * Checks how anchors, pivots, offsets and canvas scaling turn into rectangles, positions and hit
 * areas. The layout tests build objects by hand in a local Scene and compare results in local or
 * world space, while the canvas tests use the UiScene fixture and compare results in window
 * pixels. Sizes flow downwards: a driven root or the window sets the outer size, and stretched or
 * pinned descendants are expected to follow it.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

using namespace UiTest;

namespace {

// One child setup and its expected result. The rect is measured from the child's own pivot, so its
// origin is minus pivot times size: pivot (0.5, 0.5) with size 100 × 50 gives (-50, -25).
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedRect;      // in the child's local space
    Vec2 expectedLocalPos;  // pivot position in the parent's local space
};

// Parent: 400 × 200 with its pivot at the bottom-left corner (its rect is 0..400 × 0..200).
TEST(RectTransformLayout, AnchorsPivotsAndStretch) {
    // Expected size is the anchor span times the parent size, plus sizeDelta. Expected position is
    // the point at the pivot's fraction between the anchors, plus anchoredPosition. For the bottom
    // bar the width is 1 × 400 + 0 = 400 and the height 0 × 200 + 60 = 60, with the pivot at x =
    // 0.5 × 400 = 200 and y = 0 + 30 = 30.
    const LayoutCase cases[] = {
        {"centred fixed size",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {200, 100}},
        {"top-left corner, pivot top-left",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -20},
         {100, 50},
         {0, -50, 100, 50},
         {10, 180}},
        {"full stretch",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {200, 100}},
        {"stretch with 20 px margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {-180, -80, 360, 160},
         {200, 100}},
        {"horizontal stretch, bottom bar",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 30},
         {0, 60},
         {-200, 0, 400, 60},
         {200, 30}},
        {"right edge, pivot right",
         {1, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-5, 0},
         {80, 80},
         {-80, -40, 80, 80},
         {395, 100}},
    };
    Scene scene;
    GameObject* parentGo = GameObject::Create("Parent", nullptr, &scene);
    RectTransform* parent = EnsureRectTransform(parentGo);
    // With the pivot at the corner, expected positions count from 0. A centred pivot would shift
    // them by (-200, -100).
    parent->SetPivot({0, 0});
    // The parent has no parent rectangle to take a size from, so its size is set directly.
    parent->SetDrivenSize({400, 200});
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new child per case keeps values set by one case from leaking into the next. Earlier
        // children stay under the parent, whose driven size they do not affect.
        GameObject* go = GameObject::Create(c.what, parentGo->transform());
        RectTransform* rt = EnsureRectTransform(go);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt->GetRect(), c.expectedRect);
        Vec3 lp = go->transform()->LocalPosition();
        EXPECT_FLOAT_EQ(lp.x, c.expectedLocalPos.x);
        EXPECT_FLOAT_EQ(lp.y, c.expectedLocalPos.y);
    }
}

TEST(RectTransformLayout, OffsetsAndParentResizeReachDescendants) {
    Scene scene;
    GameObject* root = GameObject::Create("Root", nullptr, &scene);
    RectTransform* r = EnsureRectTransform(root);
    r->SetDrivenSize({1000, 1000});
    GameObject* panel = GameObject::Create("Panel", root->transform());
    RectTransform* p = EnsureRectTransform(panel);
    p->SetAnchors({0, 0}, {1, 1});
    // The offsets are the distances of the panel's corners from its anchors, here the root's
    // corners. The size is therefore 1000 - 10 - 30 = 960 by 1000 - 20 - 40 = 940, and setting the
    // second offset must leave the first as it was.
    p->SetOffsetMin({10, 20});
    p->SetOffsetMax({-30, -40});
    EXPECT_EQ(p->Size(), Vec2(960, 940));
    EXPECT_EQ(p->OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(p->OffsetMax(), Vec2(-30, -40));

    GameObject* corner = GameObject::Create("Corner", panel->transform());
    RectTransform* c = EnsureRectTransform(corner);
    c->SetAnchors({1, 1}, {1, 1});
    c->SetSizeDelta({10, 10});
    // Resizing the root moves the grandchild that hangs on the panel's top-right corner.
    r->SetDrivenSize({2000, 1000});
    // The position is read straight after the resize with no layout call between, so the change
    // must already show two levels down. At the old width of 1000 the corner would be at x = 500 -
    // 30 = 470.
    Vec3 world = corner->transform()->Position();
    // Root pivot at its centre (world origin): panel's top-right corner is at
    // (1000 - 30, 500 - 40).
    EXPECT_FLOAT_EQ(world.x, 970);
    EXPECT_FLOAT_EQ(world.y, 460);
}

TEST(CanvasScaling, ReferenceResolutionMatchesWidthOrHeight) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // Match 0 takes the width ratio and match 1 the height ratio. For 1280 × 720 at 0.5 the result
    // is sqrt(1.185 × 0.375), about 0.667, where a plain average would give 0.78.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{540, 960}, 0.0f, 0.5f},
        {{1280, 720}, 0.0f, 1280.0f / 1080},
        {{1280, 720}, 1.0f, 0.375f},
        // Halfway between width (x1.185) and height (x0.375) in log space: sqrt of the product.
        {{1280, 720}, 0.5f, std::sqrt(1280.0f / 1080 * 0.375f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Canvas::ComputeScale(c.screen, {1080, 1920}, c.match), c.scale, 1e-4f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(UiScene, CanvasFillsTheWindowInReferenceUnits) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->SetMatchWidthOrHeight(0);  // width fixed at 1080 reference units
    // MakeCanvas has already applied the fixture's 1080 × 1920, so the new size reaches the canvas
    // only through this call and Layout. The scale becomes 540 / 1080 = 0.5 and the height 1200 /
    // 0.5 = 2400 units.
    ui.SetScreenSize({540, 1200});
    ui.Layout();
    RectTransform* rt = canvas->gameObject()->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(rt->Size(), Vec2(1080, 2400));
    // A button pinned to the top-right corner lands in the window's top-right pixel corner.
    GameObject* b = MakeRect("Corner", canvas->gameObject(), {0, 0}, {100, 100});
    RectTransform* brt = b->GetComponent<RectTransform>();
    brt->SetAnchors({1, 1}, {1, 1});
    brt->SetPivot({1, 1});
    // The bounds are in window pixels, so the 100 unit button measures 100 × 0.5 = 50.
    Rect bounds = brt->WorldBounds();
    EXPECT_NEAR(bounds.x + bounds.width, 540, 1e-3);
    EXPECT_NEAR(bounds.y + bounds.height, 1200, 1e-3);
    EXPECT_NEAR(bounds.width, 50, 1e-3);
}

TEST_F(UiScene, RotatedAndScaledWidgetsHitWhereTheyAreDrawn) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    GameObject* bar = MakeRect("Bar", canvas->gameObject(), {0, 0}, {400, 40});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});  // now tall and thin
    RectTransform* rt = bar->GetComponent<RectTransform>();
    // Turned by 90 degrees, the bar reaches 200 up and down but only 20 to each side, so (0, 150)
    // is inside and (150, 0) is not.
    EXPECT_TRUE(rt->ContainsScreenPoint(Screen({0, 150})));
    EXPECT_FALSE(rt->ContainsScreenPoint(Screen({150, 0})));
    bar->transform()->SetLocalScale({2, 2, 1});
    // Doubling the scale doubles the reach to 400, so a point at 350, outside the unscaled bar,
    // now hits.
    EXPECT_TRUE(rt->ContainsScreenPoint(Screen({0, 350})));
}

}  // namespace
