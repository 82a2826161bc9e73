/*
 * Checks which widget receives a press, release or drag, and when that becomes a click. Buttons
 * add their names to a shared list when clicked, and tests compare that list after sending pointer
 * input through Tap, Press, Move and Release. Positions are given relative to the canvas centre,
 * and Screen turns them into screen points. Other tests look at button tints, at whether the UI
 * keeps a touch from the game, and at a drag in a scroll view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"

using namespace UiTest;

namespace {

// Each test gets its own empty click list, since gtest creates a new fixture object per test.
class Routing : public UiScene {
protected:
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        // The name is copied into the listener, because the parameter is a reference that may be
        // gone when a click arrives.
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;
};

TEST_F(Routing, TopmostRaycastTargetTakesTheClick) {
    Canvas* bottom = MakeCanvas("BottomCanvas", 0);
    Canvas* top = MakeCanvas("TopCanvas", 2);
    MakeButton("Low", bottom->gameObject(), {0, 0}, {300, 300});
    MakeButton("High", top->gameObject(), {0, 0}, {100, 100});
    // Spans x from 50 to 150, so it overlaps Low, which reaches 150, and only touches the edge of
    // High.
    MakeButton("Later", bottom->gameObject(), {100, 0}, {100, 100});

    Tap(Screen({0, 0}));      // under both: the top canvas wins
    Tap(Screen({120, 0}));    // Low and Later on one canvas: the later sibling wins
    Tap(Screen({-120, 0}));   // only Low
    Tap(Screen({500, 500}));  // nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"High", "Later", "Low"}));
}

TEST_F(Routing, NonTargetsHiddenAndClippedWidgetsAreNotHit) {
    Canvas* c = MakeCanvas("Canvas", 0);
    MakeButton("Under", c->gameObject(), {0, 0}, {400, 400});
    Image* deco = MakeImage("Decoration", c->gameObject(), {0, 0}, {100, 100});
    // The decoration is still drawn over Under, but touches pass through it.
    deco->SetRaycastTarget(false);
    Button* hidden = MakeButton("Hidden", c->gameObject(), {0, 100}, {100, 100});
    hidden->gameObject()->SetActive(false);
    GameObject* viewport = MakeRect("Viewport", c->gameObject(), {0, -150}, {100, 100});
    viewport->AddComponent<RectMask2D>();
    // Relative to the canvas, the viewport spans y from -200 to -100 and this button from -140 to
    // -40, so only the strip from -140 to -100 can be hit.
    MakeButton("Clipped", viewport, {0, 60}, {100, 100});  // sticks out above the viewport

    Tap(Screen({0, 0}));     // through the decoration
    Tap(Screen({0, 100}));   // through the hidden button
    // Inside the button's rectangle but above the viewport's edge at -100, so Under gets it.
    Tap(Screen({0, -80}));   // clipped part: the button under it
    Tap(Screen({0, -130}));  // visible part of the clipped button
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under", "Under", "Under", "Clipped"}));
}

TEST_F(Routing, ClickNeedsPressAndReleaseOnTheSameWidget) {
    Canvas* c = MakeCanvas("Canvas", 0);
    MakeButton("A", c->gameObject(), {-200, 0}, {100, 100});
    MakeButton("B", c->gameObject(), {200, 0}, {100, 100});
    Press(Screen({-200, 0}));
    Move(Screen({200, 0}));
    Release(Screen({200, 0}));  // down on A, up on B: nothing
    Press(Screen({-200, 0}));
    // Still within A, which spans x from -250 to -150; a click does not need the pointer to stay
    // still.
    Move(Screen({-190, 5}));  // small wobble on A still clicks
    Release(Screen({-190, 5}));
    Press(Screen({-200, 0}));
    Move(Screen({0, 0}));
    Release(Screen({0, 0}));  // released off every widget: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(Routing, HandlersRunInOrderAndInteractableGatesThem) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Button* b = MakeButton("B", c->gameObject(), {0, 0}, {100, 100});
    // MakeButton has already added the listener that records "B", so this one runs second.
    b->onClick.AddListener([this] { clicks.push_back("second"); });
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "second"}));
    b->SetInteractable(false);
    Tap(Screen({0, 0}));
    // The list still has the two entries from the first tap, so neither listener ran again.
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(Routing, PressTintsTheTargetGraphicAndReleaseRestoresIt) {
    Canvas* c = MakeCanvas("Canvas", 0);
    Button* b = MakeButton("B", c->gameObject(), {0, 0}, {100, 100});
    Graphic* g = b->TargetGraphic();
    // MakeButton sets no target graphic, so the button has to provide one by itself.
    ASSERT_NE(g, nullptr);
    Press(Screen({0, 0}));
    EXPECT_EQ(g->Tint(), b->Colors().pressedColor);
    Release(Screen({0, 0}));
    EXPECT_EQ(g->Tint(), b->Colors().normalColor);  // a touch leaves after the release
    ui.Update(In(Screen({0, 0}), false, true));     // a mouse hovering
    EXPECT_EQ(g->Tint(), b->Colors().highlightedColor);
}

TEST_F(Routing, TouchThatBeginsOnUiIsKeptFromTheGame) {
    Canvas* c = MakeCanvas("Canvas", 0);
    MakeButton("B", c->gameObject(), {0, 0}, {100, 100});
    EXPECT_TRUE(ui.IsPointerOverUI(Screen({0, 0})));
    EXPECT_FALSE(ui.IsPointerOverUI(Screen({300, 300})));

    Press(Screen({0, 0}));
    Move(Screen({300, 300}));  // dragged off the button onto the game's area
    // IsPointerOverUI goes by the present position, while BlocksTouch goes by where the touch
    // began. Without that difference, dragging off a button would start to move the game.
    EXPECT_TRUE(ui.BlocksTouch(Screen({300, 300})));
    Release(Screen({300, 300}));
    // The hold ends with the release, so the next touch is judged afresh by its own starting
    // point.
    EXPECT_FALSE(ui.BlocksTouch(Screen({300, 300})));

    Press(Screen({300, 300}));  // begins on the game's area
    EXPECT_FALSE(ui.BlocksTouch(Screen({300, 300})));
    Release(Screen({300, 300}));
}

TEST_F(Routing, DragInAScrollViewCancelsTheButtonClickUnderIt) {
    Canvas* c = MakeCanvas("Canvas", 0);
    GameObject* view = MakeRect("Scroll View", c->gameObject(), {0, 0}, {400, 400});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    // Taller than the view, 1200 against 400, so there is room to scroll.
    GameObject* content = MakeRect("Content", view, {0, 0}, {400, 1200});
    scroll->SetContent(content->GetComponent<RectTransform>());
    scroll->SetHorizontal(false);
    MakeButton("Cell", content, {0, 0}, {100, 100});

    Press(Screen({0, 0}));
    Move(Screen({0, 5}));  // within the drag threshold
    Move(Screen({0, 60}));
    // The content has followed the pointer, so Cell is under the release point again. The missing
    // click is therefore due to the drag and not to a release off the button.
    Release(Screen({0, 60}));
    EXPECT_TRUE(clicks.empty());
    // The content moves by the full 60 from the press, including the first 5 that stayed within
    // the threshold.
    EXPECT_NEAR(content->GetComponent<RectTransform>()->AnchoredPosition().y, 60, 1e-3);
}

}  // namespace
