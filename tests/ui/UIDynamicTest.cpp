// The recycling grid list: geometry, the live window, parking and reuse, re-initialisation,
// jumps and the smooth scroll, for vertical and horizontal lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/scheduler/Scheduler.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/dynamic/UIDynamicAnim.h"
#include "ui/dynamic/UIDynamicItem.h"

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::UI::RectTransform;
using Engine::UI::ScrollRect;

// (data index, serial number) of a cell.
using Cell = std::pair<int, int>;

// A scroll view of `view` size with its viewport, content and a 200 × 200 cell template under
// the content, and the list on the content: 3 cells per line, no gaps, 5 lines kept alive.
class UIDynamicTest : public ::testing::Test {
protected:
    // The clock and the tween manager are shared by the whole process, so time or tweens left by
    // an earlier test would otherwise run on into this one.
    void SetUp() override {
        Engine::GameClock::Reset();
        Engine::TweenManager::Instance().KillAll();
    }
    void TearDown() override {
        Engine::TweenManager::Instance().KillAll();
        // The fixture's scene is destroyed after TearDown, so it must stop being the active one
        // first.
        Engine::Scene::SetActive(nullptr);
    }

    // Each call starts a fresh scene, so a table of cases builds one list per case.
    void Build(UIDynamic::Arrangement arrangement, Vec2 view) {
        // The old scene is destroyed when `scene` is assigned below; clearing the active pointer
        // first keeps it from pointing at a dead scene.
        Engine::Scene::SetActive(nullptr);
        scene = std::make_unique<Engine::Scene>("dynamic-test");
        Engine::Scene::SetActive(scene.get());
        // The journals belong to the fixture and outlive the scene, so entries of a previous case
        // would otherwise show up in this one.
        ClearJournal();
        GameObject* root = GameObject::Create("Canvas", nullptr, scene.get());
        Engine::UI::EnsureRectTransform(root)->SetDrivenSize({1080, 1920});
        GameObject* sv = GameObject::Create("Scroll View", root->transform());
        Engine::UI::EnsureRectTransform(sv)->SetSizeDelta(view);
        scroll = sv->AddComponent<ScrollRect>();
        scroll->SetMovementType(Engine::UI::MovementType::Clamped);
        // With inertia the content could coast on after a test has set its offset, and the exact
        // offsets compared below would no longer hold.
        scroll->SetInertia(false);
        const bool vertical = arrangement == UIDynamic::Arrangement::Vertical;
        scroll->SetVertical(vertical);
        scroll->SetHorizontal(!vertical);
        GameObject* viewport = GameObject::Create("Viewport", sv->transform());
        Engine::UI::EnsureRectTransform(viewport)->StretchToParent();
        GameObject* contentObject = GameObject::Create("Content", viewport->transform());
        content = Engine::UI::EnsureRectTransform(contentObject);
        if (vertical)
            content->SetAnchors({0, 1}, {1, 1});  // full width, height set by the list
        else
            content->SetAnchors({0, 0}, {0, 1});  // full height, width set by the list
        // With the pivot and anchors at the top left, offset 0 shows the first line. Scrolling
        // down raises y, while scrolling right lowers x, which is why the horizontal tests use
        // negative offsets.
        content->SetPivot({0, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->SetViewport(Engine::UI::EnsureRectTransform(viewport));
        scroll->SetContent(content);

        GameObject* prefab = GameObject::Create("Item", contentObject->transform());
        Engine::UI::EnsureRectTransform(prefab)->SetSizeDelta({200, 200});
        prefab->SetActive(false);

        list = contentObject->AddComponent<UIDynamic>();
        list->arrangement = arrangement;
        // Three cells per line turn 20 entries into 7 lines, the last holding only entries 18 and
        // 19. Most expected numbers below follow from this and the 200 × 200 cells.
        list->maxPerLine = 3;
        list->scrollRect = scroll;
        list->content = content;
        list->goItemPrefab = prefab;
        // Both callbacks write into the fixture's journals, so a test can check which cells were
        // filled or parked, in what order, and what they were called at that moment.
        list->UpdateItem2 =
            UIDynamic::ItemCallback2::FromFunctor([this](GameObject* cell, int data, int serial) {
                fills.emplace_back(data, serial);
                fillNames.push_back(cell->Name());
            });
        list->CollectItem =
            UIDynamic::ItemCallback::FromFunctor([this](GameObject* cell, int data) {
                // The serial is read from the cell itself because this callback passes only the
                // data index. The pair is therefore the other way round from the one in `fills`.
                parked.emplace_back(cell->GetComponent<UIDynamicItem>()->ItemIndex, data);
                parkedNames.push_back(cell->Name());
            });
    }

    // The live cells, by data index.
    std::vector<Cell> Live() const {
        std::vector<Cell> out;
        for (UIDynamicItem* item : list->useList())
            out.emplace_back(item->DataIndex, item->ItemIndex);
        // Sorted, so that comparisons don't depend on the order in which the list keeps its live
        // cells; that order shows in the journals instead.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<Cell> Range(int first, int last) {  // [first, last) with serial = data
        std::vector<Cell> out;
        for (int i = first; i < last; ++i) out.emplace_back(i, i);
        return out;
    }
    std::vector<int> LiveData() const {
        std::vector<int> out;
        for (const Cell& c : Live()) out.push_back(c.first);
        return out;
    }
    static std::vector<int> Indices(int first, int last) {
        std::vector<int> out;
        for (int i = first; i < last; ++i) out.push_back(i);
        return out;
    }
    int SerialOf(int data) const {
        UIDynamicItem* item = list->FindLiveItem(data);
        return item ? item->ItemIndex : -100;
    }
    // A data index without a live cell gives a position far outside the grid, so the comparison
    // fails with a readable value instead of following a null pointer.
    Vec2 CellPos(int data) const {
        UIDynamicItem* item = list->FindLiveItem(data);
        return item ? Engine::UI::EnsureRectTransform(item->gameObject())->AnchoredPosition()
                    : Vec2{-1e9f, -1e9f};
    }
    // Moves the content as a drag would and lets the scroll view report it.
    void ScrollTo(Vec2 offset) {
        // Steps the view once at the old offset, so that the change of offset is all that lies
        // between this step and the next.
        scroll->Step(1.0f / 60);
        content->SetAnchoredPosition(offset);
        scroll->Step(1.0f / 60);
    }
    // One app frame: tweens, scheduler, the scroll view's report.
    void Frame(float dt) {
        // The order matters: the clock sets the delta time that the tweens read, and the tweens
        // move the content before the scroll view's step, so the list hears of the new offset in
        // the same frame.
        Engine::GameClock::BeginFrame(dt);
        Engine::TweenManager::Instance().Update(Engine::GameClock::DeltaTime());
        Scheduler::Instance().Update();
        scroll->Step(dt);
    }
    void ClearJournal() {
        fills.clear();
        fillNames.clear();
        parked.clear();
        parkedNames.clear();
    }

    std::unique_ptr<Engine::Scene> scene;
    // These three point into the current scene and are set anew by Build, so a pointer copied
    // before a second Build must not be used after it.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    UIDynamic* list = nullptr;
    std::vector<Cell> fills;  // (data, serial) per fill call
    // Grows in step with `fills`: entry i is the cell's name during fill call i. `parkedNames`
    // goes with `parked` in the same way.
    std::vector<std::string> fillNames;
    std::vector<Cell> parked;  // (serial, data passed) per park call
    std::vector<std::string> parkedNames;
};

TEST_F(UIDynamicTest, DefaultsAreAHorizontalListOfOnePerLine) {
    UIDynamic fresh;
    EXPECT_EQ(fresh.arrangement, UIDynamic::Arrangement::Horizontal);
    EXPECT_EQ(fresh.maxPerLine, 1);
    EXPECT_EQ(fresh.cellWidth, 200);
    EXPECT_EQ(fresh.cellHeight, 200);
    EXPECT_EQ(fresh.widthSpace, 0);
    EXPECT_EQ(fresh.hegithSpace, 0);
    EXPECT_EQ(fresh.viewCount, 5);
    // -1 means that no line has been laid out yet; an Init that gives up leaves it so.
    EXPECT_EQ(fresh.CurScrollPerLineIndex(), -1);
}

// In a vertical list a line is a row: index 4 is row 4 / 3 = 1, column 4 % 3 = 1, so x = 200 + 10
// and y = -(200 + 20). Index 6 starts row 2, at y = -440.
TEST_F(UIDynamicTest, GridPositionsOfBothArrangementsAndTheParkingPlace) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    list->widthSpace = 10;
    list->hegithSpace = 20;
    EXPECT_EQ(list->GetLocalPositionByIndex(4), (Engine::Vec3{210, -220, 0}));
    EXPECT_EQ(list->GetLocalPositionByIndex(6), (Engine::Vec3{0, -440, 0}));
    // Where a template kept under the list is moved: beside the first cell.
    EXPECT_EQ(list->GetLocalPositionByIndex(-1), (Engine::Vec3{-210, 0, 0}));
    // In a horizontal list a line is a column, so the roles swap: index 6 starts column 6 / 3 = 2
    // at x = 420, and index 5 is column 1, row 2. Index 4 lands in the same place either way.
    list->arrangement = UIDynamic::Arrangement::Horizontal;
    EXPECT_EQ(list->GetLocalPositionByIndex(4), (Engine::Vec3{210, -220, 0}));
    EXPECT_EQ(list->GetLocalPositionByIndex(6), (Engine::Vec3{420, 0, 0}));
    EXPECT_EQ(list->GetLocalPositionByIndex(5), (Engine::Vec3{210, -440, 0}));
    // The parking place is one step left of and one step above the first cell, outside the grid.
    EXPECT_EQ(list->CollectPosition(), (Engine::Vec3{-210, 220, 0}));
}

TEST_F(UIDynamicTest, VerticalTwentyEntriesFillTheFirstFiveLines) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    list->Init(20);
    // 20 entries need 7 lines of 200, so the content is 1400 high; less the view's 700, that
    // leaves a scroll range of 700.
    EXPECT_EQ(content->Size().y, 1400);
    EXPECT_EQ(list->MaxAnchorPos(), 700);
    // The window is 5 lines of 3 cells whatever the view shows, although a view of 700 has room
    // for only 3.5 lines.
    EXPECT_EQ(Live(), Range(0, 15));
    EXPECT_EQ(fills, Range(0, 15));
    // A live cell is named after its data index, padded to five digits.
    EXPECT_EQ(fillNames.front(), "00000");
    EXPECT_EQ(fillNames.back(), "00014");
    EXPECT_EQ(CellPos(4), (Vec2{200, -200}));
    EXPECT_EQ(CellPos(14), (Vec2{400, -800}));
    EXPECT_EQ(list->CreatedCount(), 15);
}

TEST_F(UIDynamicTest, OneLineDownParksFromTheEndAndReusesFirstInFirstOut) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    list->Init(20);
    ClearJournal();

    ScrollTo({0, 200});

    EXPECT_EQ(list->CurScrollPerLineIndex(), 1);
    // The leaving cells are parked from the highest index down. By the time of the callback the
    // cell already has its parked name, and the data index passed is -1.
    EXPECT_EQ(parked, (std::vector<Cell>{{2, -1}, {1, -1}, {0, -1}}));
    EXPECT_EQ(parkedNames, (std::vector<std::string>{"collectItem", "collectItem", "collectItem"}));
    // The cell parked first is reused first: serial 2 takes entry 15, serial 1 entry 16 and serial
    // 0 entry 17. No new cell is made.
    EXPECT_EQ(fills, (std::vector<Cell>{{15, 2}, {16, 1}, {17, 0}}));
    EXPECT_EQ(fillNames, (std::vector<std::string>{"00015", "00016", "00017"}));
    EXPECT_EQ(LiveData(), Indices(3, 18));
    EXPECT_EQ(CellPos(16), (Vec2{200, -1000}));
    EXPECT_EQ(list->CreatedCount(), 15);

    // Moving inside the same line changes nothing.
    ClearJournal();
    ScrollTo({0, 390});
    EXPECT_TRUE(fills.empty());
    EXPECT_TRUE(parked.empty());

    // At the end the last line is short: one cell waits parked, named so, out of the way.
    ScrollTo({0, 700});
    EXPECT_EQ(list->CurScrollPerLineIndex(), 3);
    EXPECT_EQ(LiveData(), Indices(9, 20));
    EXPECT_EQ(list->ParkedCount(), 4u);
    EXPECT_EQ(list->CreatedCount(), 15);
    for (const auto& child : content->transform()->Children()) {
        GameObject* go = child->gameObject();
        UIDynamicItem* item = go->GetComponent<UIDynamicItem>();
        // Passes over children without an item component and over live cells, whose data index is
        // 0 or more; what remains are the parked cells.
        if (!item || item->DataIndex >= 0) continue;
        EXPECT_EQ(go->Name(), "collectItem");
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_EQ(Engine::UI::EnsureRectTransform(go)->AnchoredPosition(), (Vec2{-200, 200}));
    }
}

TEST_F(UIDynamicTest, InitAgainRefillsInPlaceOrClampsToASmallerCount) {
    struct Case {
        const char* name;
        float offsetBefore;
        int count;
        float offsetAfter;
        int line;
        std::vector<int> live;
    };
    const Case cases[] = {
        {"same count keeps the position", 200, 20, 200, 1, Indices(3, 18)},
        {"larger count keeps the line", 200, 30, 200, 1, Indices(3, 18)},
        // 5 lines, 1000 high, range 300: the offset 600 is pulled back to 300, line 1.
        {"smaller count clamps", 600, 15, 300, 1, Indices(3, 15)},
        {"empty list", 600, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(UIDynamic::Arrangement::Vertical, {600, 700});
        list->Init(20);
        ScrollTo({0, c.offsetBefore});
        // Cleared after the scroll, so the journals hold only what the second Init does.
        ClearJournal();

        list->Init(c.count);

        EXPECT_EQ(content->AnchoredPosition().y, c.offsetAfter);
        EXPECT_EQ(list->CurScrollPerLineIndex(), c.line);
        EXPECT_EQ(LiveData(), c.live);
        // Every cell in the window was filled again (or made), each once, at its place.
        std::vector<int> filled;
        for (const Cell& f : fills) filled.push_back(f.first);
        std::sort(filled.begin(), filled.end());
        // The fills are sorted but not made unique, so a cell filled twice fails here just like
        // one left out.
        EXPECT_EQ(filled, c.live);
        for (int i : c.live) EXPECT_EQ(CellPos(i), (Vec2{200.0f * (i % 3), -200.0f * (i / 3)}));
        // The first Init already made the 15 cells a full window needs. A later one has to draw on
        // live and parked cells, even when the count grows to 30.
        EXPECT_LE(list->CreatedCount(), 15);
    }
}

TEST_F(UIDynamicTest, FirstInitOfZeroEntriesHasNoHeightAndNoCells) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    list->Init(0);
    EXPECT_EQ(content->Size().y, 0);
    // The range stops at 0 when the content is shorter than the view; plain subtraction would give
    // 0 - 700.
    EXPECT_EQ(list->MaxAnchorPos(), 0);
    EXPECT_TRUE(Live().empty());
    EXPECT_EQ(list->CreatedCount(), 0);
}

TEST_F(UIDynamicTest, TwoArgumentFillAndParkCallbacksGetTheDataIndex) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    // Build installs the three-argument callback, so it is taken out to leave the fills to the
    // two-argument one.
    list->UpdateItem2 = nullptr;
    std::vector<int> shown;
    list->UpdateItem = UIDynamic::ItemCallback::FromFunctor(
        [&shown](GameObject*, int data) { shown.push_back(data); });
    list->Init(4);
    // Four entries end the window early: one full line and a single cell on the second.
    EXPECT_EQ(shown, Indices(0, 4));
}

TEST_F(UIDynamicTest, MissingSettingsLogTheTwoLinesAndDoNothing) {
    struct Case {
        const char* missing;
        const char* line;
    };
    const Case cases[] = {
        {"scrollRect", "动态容器UIDynamic:ScrollRect == null"},
        {"content", "动态容器UIDynamic:content == null"},
        {"goItemPrefab", "动态容器UIDynamic:goItemPrefab == null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Build(UIDynamic::Arrangement::Vertical, {600, 700});
        if (std::string(c.missing) == "scrollRect") list->scrollRect = nullptr;
        if (std::string(c.missing) == "content") list->content = nullptr;
        if (std::string(c.missing) == "goItemPrefab") list->goItemPrefab = nullptr;
        // Capturing starts after Build, so the total of two errors below covers Init alone.
        Engine::LogCapture log;
        list->Init(20);
        // One general line comes first in the checks, then one that names the missing setting. The
        // total of 2 makes sure that the settings that are present aren't reported as well.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                            "异常:请检测<Content>对象上UIWarpContent对应ScrollRect、Content、"
                            "GoItemPrefab 是否存在值...."),
                  1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, c.line), 1);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
        EXPECT_TRUE(Live().empty());
        // Still -1, so Init gave up before it laid out a line.
        EXPECT_EQ(list->CurScrollPerLineIndex(), -1);
    }
}

TEST_F(UIDynamicTest, HorizontalListScrollsThroughNegativeOffsets) {
    Build(UIDynamic::Arrangement::Horizontal, {600, 600});
    list->Init(20);
    // The 7 lines now run to the right, so the width is 1400. The range is view less content, 600
    // - 1400 = -800, and the line follows from the offset's distance from 0.
    EXPECT_EQ(content->Size().x, 1400);
    EXPECT_EQ(list->MaxAnchorPos(), -800);
    EXPECT_EQ(Live(), Range(0, 15));
    EXPECT_EQ(CellPos(4), (Vec2{200, -200}));
    ClearJournal();

    ScrollTo({-200, 0});
    // Parking and reuse go exactly as in the vertical list; only the axis and the sign of the
    // offset differ.
    EXPECT_EQ(parked, (std::vector<Cell>{{2, -1}, {1, -1}, {0, -1}}));
    EXPECT_EQ(fills, (std::vector<Cell>{{15, 2}, {16, 1}, {17, 0}}));
    EXPECT_EQ(CellPos(16), (Vec2{1000, -200}));

    // Past the end (an elastic pull) counts as the end.
    ScrollTo({-900, 0});
    EXPECT_EQ(list->CurScrollPerLineIndex(), 4);
}

TEST_F(UIDynamicTest, NarrowerHorizontalContentPullsTheOffsetIntoItsRange) {
    struct Case {
        int count;
        float offsetAfter;
        int line;
    };
    const Case cases[] = {
        {12, -200, 1},  // 4 lines, 800 wide: range -200
        {9, 0, 0},      // 3 lines fit the view: no range
        {20, -800, 4},  // same count: untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Build(UIDynamic::Arrangement::Horizontal, {600, 600});
        list->Init(20);
        // Starts from the far end, the one offset that a narrower content must correct.
        ScrollTo({-800, 0});
        list->Init(c.count);
        EXPECT_EQ(content->AnchoredPosition().x, c.offsetAfter);
        EXPECT_EQ(list->CurScrollPerLineIndex(), c.line);
        // A positive x would pull the content's left edge into the view and leave a gap before the
        // first cell.
        EXPECT_LE(content->AnchoredPosition().x, 0);
    }
}

TEST_F(UIDynamicTest, JumpToIndexCentresTheLine) {
    struct Case {
        UIDynamic::Arrangement arrangement;
        int index;
        Vec2 offset;
    };
    const Case cases[] = {
        // vertical: view 700, range 700; line 3 centred: (3.5 × 200 − 350) / 700 = 0.5
        {UIDynamic::Arrangement::Vertical, 10, {0, 350}},
        {UIDynamic::Arrangement::Vertical, 0, {0, 0}},
        {UIDynamic::Arrangement::Vertical, 19, {0, 700}},
        // horizontal: view 600, range 800; line 3's centre 700 in the middle: 400 of 800
        {UIDynamic::Arrangement::Horizontal, 10, {-400, 0}},
        {UIDynamic::Arrangement::Horizontal, 1, {0, 0}},
        {UIDynamic::Arrangement::Horizontal, 19, {-800, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const bool vertical = c.arrangement == UIDynamic::Arrangement::Vertical;
        Build(c.arrangement, vertical ? Vec2{600, 700} : Vec2{600, 600});
        list->Init(20);
        list->JumpToIndex(c.index);
        EXPECT_NEAR(content->AnchoredPosition().x, c.offset.x, 0.01);
        EXPECT_NEAR(content->AnchoredPosition().y, c.offset.y, 0.01);
    }
}

TEST_F(UIDynamicTest, SmoothScrollBringsTheLineIntoSightThenHandsOverItsCell) {
    struct Case {
        UIDynamic::Arrangement arrangement;
        float start;  // offset along the scroll axis before
        int index;
        float end;
    };
    const Case cases[] = {
        // vertical, view 700: line 6 below the view ends at the bottom (1400 − 700)
        {UIDynamic::Arrangement::Vertical, 0, 18, 700},
        // line 1 above the view (scrolled to line 3) ends at the top
        {UIDynamic::Arrangement::Vertical, 600, 4, 200},
        // already visible: no scroll
        {UIDynamic::Arrangement::Vertical, 0, 7, 0},
        // horizontal, view 600: line 5 right of the view ends at the right edge (1200 − 600)
        {UIDynamic::Arrangement::Horizontal, 0, 15, -600},
        {UIDynamic::Arrangement::Horizontal, -800, 3, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const bool vertical = c.arrangement == UIDynamic::Arrangement::Vertical;
        Build(c.arrangement, vertical ? Vec2{600, 700} : Vec2{600, 600});
        list->Init(20);
        ScrollTo(vertical ? Vec2{0, c.start} : Vec2{c.start, 0});

        // The callback holds this by reference, so the frames that trigger it have to run within
        // the same pass of the loop.
        std::vector<std::string> handed;
        list->SetIndexInSightSmoothly(
            c.index, 0.5f, UIDynamic::InSightCallback::FromFunctor([&handed](GameObject* cell) {
                handed.push_back(cell->Name());
            }));
        // 40 frames of 0.02 s make 0.8 s, enough for the 0.5 s scroll and for a callback that
        // comes some frames after it.
        for (int f = 0; f < 40; ++f) Frame(0.02f);

        const Vec2 pos = content->AnchoredPosition();
        EXPECT_NEAR(vertical ? pos.y : pos.x, c.end, 0.5);
        char name[8];
        std::snprintf(name, sizeof name, "%05d", c.index);
        // Exactly one call is expected, also where no scroll was needed, and the cell must already
        // carry the target entry's name.
        EXPECT_EQ(handed, std::vector<std::string>{name});
    }
}

// Uses entry 18, which does need a scroll from offset 0, and as many frames as the test above, in
// which the callback would otherwise have come.
TEST_F(UIDynamicTest, DisabledSmoothScrollNeverCallsBack) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    list->Init(20);
    int calls = 0;
    list->SetIndexInSightSmoothly(
        18, 0.5f, UIDynamic::InSightCallback::FromFunctor([&calls](GameObject*) { ++calls; }));
    // Switched off after the scroll was requested, so the test covers a scroll already under way.
    list->gameObject()->GetComponent<UIDynamicAnim>()->SetEnabled(false);
    for (int f = 0; f < 40; ++f) Frame(0.02f);
    EXPECT_EQ(calls, 0);
}

TEST_F(UIDynamicTest, SortChildLaysOutExistingChildrenAsAGrid) {
    Build(UIDynamic::Arrangement::Vertical, {600, 700});
    for (int i = 0; i < 3; ++i)
        Engine::UI::EnsureRectTransform(
            GameObject::Create("Static" + std::to_string(i), content->transform()));
    // Works on the children already there instead of on Init's cells. The inactive template counts
    // too and takes place 0, so the three new ones get places 1 to 3.
    list->SortChild();  // the template and the three new children
    EXPECT_EQ(list->DataCount(), 4);
    EXPECT_EQ(content->Pivot(), (Vec2{0, 1}));
    // Build had anchored the content to the top edge only; SortChild stretches it over both axes.
    EXPECT_EQ(content->AnchorMin(), (Vec2{0, 0}));
    EXPECT_EQ(content->AnchorMax(), (Vec2{1, 1}));
    // Four children fill one line and start a second: 2 × 200.
    EXPECT_EQ(content->Size().y, 400);
    const auto& children = content->transform()->Children();
    // Child 3 opens the second line at x = 0, while child 2 closes the first one at x = 400.
    EXPECT_EQ(Engine::UI::EnsureRectTransform(children[3]->gameObject())->AnchoredPosition(),
              (Vec2{0, -200}));
    EXPECT_EQ(Engine::UI::EnsureRectTransform(children[2]->gameObject())->AnchoredPosition(),
              (Vec2{400, 0}));
}

}  // namespace
