// The layout report the pointer bot finds buttons by: the shown screens' active buttons, each
// with its rectangle in window pixels from the top left, and nothing of hidden screens.

#include <algorithm>
#include <cmath>

#include "GameScreensFixture.h"
#include "autoplay/LayoutReport.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

using namespace ScreensTest;

namespace {

// Checks the button list that App::ShownButtons builds from the live menu, and the text
// App::LayoutLines makes of such a list. The fixture launches the game and reports the level's
// dirt as loaded, so the menu is up before a test reads anything. The list is then compared with
// the widgets' own bounds, before and after the game is started. The text test needs no screens,
// since it formats rectangles written by hand.
class LayoutOfTheMenu : public GameScreensFixture {
protected:
    void SetUp() override {
        GameScreensFixture::SetUp();
        GameManager::Instance().LaunchGame();
        world.FinishLoad(100);
    }

    // The result points into the caller's vector, so it is valid only as long as that vector lives
    // unchanged. Null means the button is not listed.
    static const App::WidgetRect* Entry(const std::vector<App::WidgetRect>& widgets,
                                        const std::string& screen, const std::string& path) {
        auto it = std::find_if(widgets.begin(), widgets.end(), [&](const App::WidgetRect& w) {
            return w.screen == screen && w.path == path;
        });
        return it == widgets.end() ? nullptr : &*it;
    }
};

}  // namespace

TEST_F(LayoutOfTheMenu, ListsTheShownButtonsWithTheirWindowRectangles) {
    const std::vector<App::WidgetRect> widgets = App::ShownButtons();
    for (const App::WidgetRect& w : widgets)
        EXPECT_TRUE(Screens().IsTheUIShowing(w.screen)) << w.screen << " " << w.path;
    EXPECT_EQ(Entry(widgets, "GameUI", "Home"), nullptr) << "the in-game bar is not shown";

    const App::WidgetRect* start = Entry(widgets, "MenuUI", "StartGame");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(Entry(widgets, "MenuUI", "LeftUp/Level"), nullptr) << "paths go below the screen";
    const Engine::UI::Rect b =
        Find("MenuUI", "StartGame")->GetComponent<Engine::UI::RectTransform>()->WorldBounds();
    // World bounds count y from the bottom, so the top edge lies at y plus height. In a window 960
    // high, a button at y 75 with height 95 is reported at 960 - 75 - 95 = 790.
    const float windowHeight = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    EXPECT_EQ(start->x, std::lround(b.x));
    EXPECT_EQ(start->y, std::lround(windowHeight - b.y - b.height)) << "y counts from the top";
    EXPECT_EQ(start->w, std::lround(b.width));
    EXPECT_EQ(start->h, std::lround(b.height));

    // Started: the menu's buttons go, the bar's come.
    Tap(Find("MenuUI", "StartGame"));
    // The first list is a snapshot from before the tap, so the buttons must be asked for again.
    const std::vector<App::WidgetRect> playing = App::ShownButtons();
    EXPECT_EQ(Entry(playing, "MenuUI", "StartGame"), nullptr);
    EXPECT_NE(Entry(playing, "GameUI", "Home"), nullptr);
}

TEST(LayoutLines, OneLinePerButtonThenTheEnd) {
    // The second entry has a space in its path and a y above the window's top edge. The path is
    // written as it is and the sign is kept.
    const std::string text = App::LayoutLines(
        {{"MenuUI", "StartGame", 115, 790, 310, 95},
         {"ChaLevelUI", "Scroll View/Viewport/Content/00000/Play", 0, -4, 80, 40}});
    EXPECT_EQ(text,
              "layout: MenuUI StartGame 115 790 310 95\n"
              "layout: ChaLevelUI Scroll View/Viewport/Content/00000/Play 0 -4 80 40\n"
              "layout end\n");
    // An empty list still gives the end line.
    EXPECT_EQ(App::LayoutLines({}), "layout end\n");
}
