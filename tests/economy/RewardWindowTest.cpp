// The reward windows' pacing, choice and hand-over to the settlement ads, driven through the
// messages the game flow and the result screen send, with a recording host and fixed picks.

#include <any>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Config/ConfigLoadTool.h"
#include "Config/ConfigManger.h"
#include "EconomyFixture.h"
#include "economy/SkinManager.h"
#include "economy/reward/RandomHelper.h"
#include "economy/reward/RewardSkinWDBase.h"
#include "economy/reward/RewardWindowManager.h"
#include "framework/message/MessageID.h"
#include "sdk/RozezaConfig.h"
#include "support/ScriptedRandom.h"
#include "support/TestAssets.h"

namespace {

// Surprise skins 2001 and 2002, lucky-box skins 3001 and 3002, the default 1001 neither.
constexpr const char* kSkinTable = R"({"m_Datas": [
    {"ID": 1001, "Icon": "a", "SourceName": "A", "GetSkinWay": 0, "GetWayParam": 0,
     "IsSurpriseSkin": false, "IsLuckyBox": false},
    {"ID": 2001, "Icon": "b", "SourceName": "B", "GetSkinWay": 2, "GetWayParam": 0,
     "IsSurpriseSkin": true, "IsLuckyBox": false},
    {"ID": 3001, "Icon": "c", "SourceName": "C", "GetSkinWay": 1, "GetWayParam": 400,
     "IsSurpriseSkin": false, "IsLuckyBox": true},
    {"ID": 2002, "Icon": "d", "SourceName": "D", "GetSkinWay": 2, "GetWayParam": 0,
     "IsSurpriseSkin": true, "IsLuckyBox": false},
    {"ID": 3002, "Icon": "e", "SourceName": "E", "GetSkinWay": 2, "GetWayParam": 0,
     "IsSurpriseSkin": false, "IsLuckyBox": true}]})";

// A call the manager made to open a screen. The name is copied into a string of its own because
// the host only receives a view of it.
struct Opened {
    std::string screen;
    std::vector<std::any> args;
};

// Plays the game's part for the manager. Opening a screen only records it, so a window stays open
// until the test closes it, and the pass count is whatever the test has put in `passed`.
class RecordingHost : public IRewardWindowHost {
public:
    int32_t NorPassLvCount() const override { return passed; }
    void ShowRewardScreen(std::string_view screen, const std::vector<std::any>& args) override {
        opened.push_back({std::string(screen), args});
    }
    void TriggerADEvent(EADTrigger trigger) override { triggers.push_back(trigger); }

    int32_t passed = 0;
    std::vector<Opened> opened;
    std::vector<EADTrigger> triggers;
};

using TestSupport::ScriptedRandom;

class RewardWindowTest : public EconomyFixture {
protected:
    // Leaves the manager without an Initialize call: each test makes it itself, after choosing the
    // pacing, the pass count and the skins already owned. The skin table goes in first, so that
    // the offers are drawn from these five skins.
    void SetUp() override {
        EconomyFixture::SetUp();
        Assets::Config::ConfigManger::Instance().GunSkinData =
            Assets::Config::ConfigLoadTool::LoadConfig<Assets::Config::GunSkinDataConfig>(
                TestSupport::TextsFromMemory({{"Config/GunSkinDataConfig", kSkinTable}}));
        Skins().Initialize();
        // The pacing values are statics that outlive a test, so they are set here and put back in
        // TearDown.
        RozezaConfig::FstAwardPop = 3;
        RozezaConfig::AwardIntervalNum = 3;
        random = std::make_shared<ScriptedRandom>();
        Manager().SetHost(&host);
        Manager().SetRandomSource(random);
    }
    void TearDown() override {
        // The manager is a singleton and outlives the fixture, while `host` is a member of it.
        // Without this the manager would keep a pointer to a destroyed object.
        Manager().SetHost(nullptr);
        Manager().SetRandomSource(nullptr);
        RozezaConfig::FstAwardPop = 3;
        RozezaConfig::AwardIntervalNum = 3;
        EconomyFixture::TearDown();
    }

    static RewardWindowManager& Manager() { return RewardWindowManager::Instance(); }
    static SkinManager& Skins() { return SkinManager::Instance(); }

    // A normal level won: the game flow's message, then the track's pass count grows.
    void Win() {
        // The message goes out before the count grows, so a handler that reads NorPassLvCount
        // during the third win of a new player still sees 2. By the time of the exit it reads 3.
        MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
        ++host.passed;
    }
    // Leaves the result screen; true when a window opened (it is then closed without the video).
    bool Exit(bool toNext = true, bool isNormal = true) {
        // Whether a window opened is told by the growth of the host's record, as the message
        // itself returns nothing. Closing the window here also fires its deferred trigger, so a
        // test that wants to look at the open window has to send the message itself.
        const size_t before = host.opened.size();
        MessageCenter::SendMessage<bool>(
            toNext ? MessageID::UI_GAMEOVER_NEXT : MessageID::UI_GAMEOVER_BACK_TO_MENU, isNormal);
        const bool opened = host.opened.size() > before;
        if (opened) Manager().CloseRewardWindowWithoutAD();
        return opened;
    }
    // Plays `wins` normal levels, leaving each result; the win numbers whose exit opened a window.
    std::vector<int> Play(int wins) {
        std::vector<int> windows;
        for (int i = 1; i <= wins; ++i) {
            Win();
            if (Exit()) windows.push_back(i);
        }
        return windows;
    }

    RecordingHost host;
    std::shared_ptr<ScriptedRandom> random;
};

TEST_F(RewardWindowTest, WindowsOpenAtTheFirstPassCountThenEveryIntervalOfWins) {
    struct Case {
        const char* name;
        // `startPassed` is the pass count the host reports before the first win of the row; the
        // other two go into the config statics as they are.
        int32_t startPassed, fstAwardPop, interval;
        std::vector<int> windows;  // wins (of this run) whose exit opens a window
    };
    // Two rules meet here: the exit at the first pass count opens a window, and beyond that count
    // enough wins since the last one do. Starting at 7 the first pass is long over, so three wins
    // are needed. Starting at 1 the second win brings the count to 3 and opens after only two
    // wins, then 2+3=5, 8 and 11 follow. With first 5 and interval 1, wins 1 to 4 open nothing
    // although the interval is met.
    const Case cases[] = {
        {"new player, defaults", 0, 3, 3, {3, 6, 9, 12}},
        {"zero means the defaults", 0, 0, 0, {3, 6, 9, 12}},
        {"negative values mean the defaults", 0, -2, -1, {3, 6, 9, 12}},
        // Replays and earlier runs count towards the pass count, not the wins of this run.
        {"restart past the first pass", 7, 3, 3, {3, 6, 9, 12}},
        {"restart just before it", 1, 3, 3, {2, 5, 8, 11}},
        {"first at 2, then every 4", 0, 2, 4, {2, 6, 10}},
        {"first at 5, then every win", 0, 5, 1, {5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RozezaConfig::FstAwardPop = c.fstAwardPop;
        RozezaConfig::AwardIntervalNum = c.interval;
        // Assigning a fresh value empties the record but keeps the object's address, so the
        // pointer given to SetHost stays valid.
        host = RecordingHost{};
        host.passed = c.startPassed;
        // Runs once the row's pacing and pass count are in place, as at a game start.
        Manager().Initialize();
        EXPECT_EQ(Play(12), c.windows);
        // Every exit without a window fires its trigger at once, every closed window later: one
        // trigger per exit, never two.
        EXPECT_EQ(host.triggers.size(), 12u);
    }
}

// A challenge exit must neither use up the wins collected so far nor start an advert. The success
// count staying at 3 is what lets the next normal exit open the window.
TEST_F(RewardWindowTest, ChallengeExitsOpenNothingAndFireNoTrigger) {
    Manager().Initialize();
    for (int i = 0; i < 3; ++i) Win();  // due now
    EXPECT_FALSE(Exit(true, false));
    EXPECT_FALSE(Exit(false, false));
    EXPECT_TRUE(host.triggers.empty());
    EXPECT_EQ(Manager().SuccessCount(), 3);
    // The window is still due at the next normal exit.
    EXPECT_TRUE(Exit(true, true));
}

// The list holds the windows still to come in this cycle, and each one used leaves it. Here 0
// stands for the surprise window and 1 for the lucky box.
TEST_F(RewardWindowTest, CycleShowsEveryAvailableWindowOnceInRandomOrder) {
    Manager().Initialize();
    EXPECT_EQ(Manager().RandomWinList(), (std::vector<int32_t>{1, 0}));
    // The scripted picks are positions in the list, not window numbers. Position 1 of {1, 0} holds
    // 0, the surprise window. That leaves {1}, where position 0 is the lucky box.
    random->ranges = {1, 0, 0, 0};  // surprise first (position 1), its skin; then the box
    // The comma keeps both calls in the loop body. Six wins at the default pacing give windows at
    // the third and the sixth exit.
    for (int i = 0; i < 6; ++i) Win(), Exit();
    ASSERT_EQ(host.opened.size(), 2u);
    EXPECT_EQ(host.opened[0].screen, "SurpriseSkinUI");
    EXPECT_EQ(host.opened[1].screen, "LuckyBoxUI");
    // The emptied list was refilled at once, from the last window down.
    EXPECT_EQ(Manager().RandomWinList(), (std::vector<int32_t>{1, 0}));
}

// Owned skins take a window out of a cycle when its list is made. One surprise skin is owned
// beforehand, so the first cycle still has the surprise window for 2002.
TEST_F(RewardWindowTest, OnceEverySurpriseSkinIsOwnedOnlyLuckyBoxesAppear) {
    Skins().UnlockSkin(ESkinType::Gun, 2001);
    Manager().Initialize();
    random->ranges = {1};  // the surprise window, position 1
    // Showing the window does not give the skin away; the test has to unlock 2002 itself
    // afterwards.
    for (int i = 0; i < 3; ++i) Win(), Exit();
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_EQ(host.opened[0].screen, "SurpriseSkinUI");
    // The last surprise skin is won; every later cycle holds only the lucky box.
    Skins().UnlockSkin(ESkinType::Gun, 2002);
    // Twelve more wins open four windows, at wins 6, 9, 12 and 15 of the whole run, which makes
    // five with the first. Each of them empties the one-entry list, and the refill leaves the
    // surprise window out again.
    for (int i = 0; i < 12; ++i) Win(), Exit();
    ASSERT_EQ(host.opened.size(), 5u);
    for (size_t i = 1; i < host.opened.size(); ++i) EXPECT_EQ(host.opened[i].screen, "LuckyBoxUI");
    EXPECT_EQ(Manager().RandomWinList(), (std::vector<int32_t>{1}));
}

// A box makes up to two draws: a value that decides between skin and coins, and a position in the
// skins left or in the coin counts. Once no box skin is left, the result is coins whatever the
// value is.
TEST_F(RewardWindowTest, LuckyBoxHoldsASkinOnlyBelowTheChanceAndWhileOneIsLeft) {
    struct Case {
        const char* name;
        bool ownAllBoxSkins;
        float draw;
        int32_t pick;
        ELuckyBoxType type;
        int32_t coins;    // for Coin
        uint32_t skinId;  // for Skin
    };
    // The limit itself still wins: 0.15 gives a skin and 0.16 gives coins. Pick 1 among the box
    // skins {3001, 3002} is 3002. For coins the picks 0 to 4 stand for 100, 150, 200, 260 and 300.
    // The fourth row draws 0, which would be a skin, but both are owned, so pick 4 gives 300
    // coins.
    const Case cases[] = {
        {"draw at the chance gives a skin", false, 0.15f, 1, ELuckyBoxType::Skin, 0, 3002},
        {"draw of 0 gives a skin", false, 0.0f, 0, ELuckyBoxType::Skin, 0, 3001},
        {"draw above the chance gives coins", false, 0.16f, 0, ELuckyBoxType::Coin, 100, 0},
        {"every box skin owned gives coins", true, 0.0f, 4, ELuckyBoxType::Coin, 300, 0},
        {"coin counts in order", true, 0.5f, 1, ELuckyBoxType::Coin, 150, 0},
        {"the third count", true, 0.5f, 2, ELuckyBoxType::Coin, 200, 0},
        {"the fourth count", true, 0.5f, 3, ELuckyBoxType::Coin, 260, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both steps are needed to forget the skins of the row before: the store is emptied, then
        // the skin manager reads it again and drops the list it held in memory.
        Store().DeleteAll();
        Skins().Initialize();
        if (c.ownAllBoxSkins) {
            Skins().UnlockSkin(ESkinType::Gun, 3001);
            Skins().UnlockSkin(ESkinType::Gun, 3002);
        }
        host = RecordingHost{};
        // Comes after the unlocks, so the window's offers are made from what this row owns.
        Manager().Initialize();
        random->values = {c.draw};
        random->ranges = {c.pick};
        // Opens the box directly, past the pacing and the choice of window. The single scripted
        // range therefore goes to the skin or the coin count, not to the window list.
        ASSERT_TRUE(Manager().Window(RewardWindowManager::kLuckyBox)->ShowRewardWindow());
        ASSERT_EQ(host.opened.size(), 1u);
        const Opened& o = host.opened[0];
        ASSERT_EQ(o.screen, "LuckyBoxUI");
        ASSERT_EQ(o.args.size(), 2u);
        // The second argument's type depends on the first, so a wrong box type has to stop the
        // test here. An any_cast to a type other than the stored one throws, and even int against
        // another integer type counts as a mismatch.
        ASSERT_EQ(std::any_cast<ELuckyBoxType>(o.args[0]), c.type);
        if (c.type == ELuckyBoxType::Coin) {
            EXPECT_EQ(std::any_cast<int32_t>(o.args[1]), c.coins);
        } else {
            const auto data = std::any_cast<RewardWindowSkinData>(o.args[1]);
            // A null entry would crash the read of its ID below, so this one is an assertion that
            // ends the test.
            ASSERT_NE(data.skinData, nullptr);
            EXPECT_EQ(data.skinData->ID, c.skinId);
        }
    }
}

// An exit that opens a window keeps its trigger back until the window is closed, and remembers
// which button was pressed. Both buttons go through the same steps.
TEST_F(RewardWindowTest, ClosingWithoutTheVideoFiresTheTriggerOfThatExitOnce) {
    struct Case {
        bool toNext;
        EADTrigger trigger;
    };
    for (const Case c : {Case{true, EADTrigger::NorLvSettlement_ToNext},
                         Case{false, EADTrigger::NorLvSettlement_ToMenu}}) {
        SCOPED_TRACE(c.toNext ? "next" : "menu");
        host = RecordingHost{};
        Manager().Initialize();
        // Wins 1 and 2 are below the first pass count of 3, so their exits open no window.
        for (int i = 0; i < 2; ++i) Win(), Exit(c.toNext);
        // The round brackets matter: they build a vector of two equal triggers.
        EXPECT_EQ(host.triggers, std::vector<EADTrigger>(2, c.trigger));  // no window: at once
        Win();
        // Sent by hand because Exit would close the window at once, and the state while it is open
        // is what the next checks look at.
        MessageCenter::SendMessage<bool>(
            c.toNext ? MessageID::UI_GAMEOVER_NEXT : MessageID::UI_GAMEOVER_BACK_TO_MENU, true);
        ASSERT_EQ(host.opened.size(), 1u);
        EXPECT_EQ(host.triggers.size(), 2u);  // deferred while the window is open
        Manager().CloseRewardWindowWithoutAD();
        // The second close finds nothing left to run: the total stays at three, two from the exits
        // without a window and one from the first close.
        Manager().CloseRewardWindowWithoutAD();
        EXPECT_EQ(host.triggers, std::vector<EADTrigger>(3, c.trigger));
    }
}

// Here "watched" simply means that CloseRewardWindowWithoutAD is never called. The deferred
// trigger is then still pending when the next exit comes.
TEST_F(RewardWindowTest, WatchedWindowLeavesNoDeferredTriggerForLaterExits) {
    Manager().Initialize();
    for (int i = 0; i < 3; ++i) Win();
    MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_NEXT, true);
    ASSERT_EQ(host.opened.size(), 1u);
    EXPECT_TRUE(Manager().HasCloseWithoutAD());
    // The video was watched: the window never runs the deferred trigger. The next exit resets it
    // before deciding, so the old one can no longer fire.
    Win();
    MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_BACK_TO_MENU, true);
    EXPECT_FALSE(Manager().HasCloseWithoutAD());
    // The fourth win is only one after the window, so this exit opens none and fires its own
    // trigger at once. The record holds just ToMenu; the ToNext of the watched window never
    // appears.
    EXPECT_EQ(host.triggers, std::vector<EADTrigger>{EADTrigger::NorLvSettlement_ToMenu});
}

// The offers follow the unlock event between two cycles, without another Initialize.
TEST_F(RewardWindowTest, ASkinBoughtInTheShopLeavesTheOffersAtOnce) {
    Manager().Initialize();
    // Window returns a more general type, and static_cast checks nothing at run time. It is valid
    // only because this index holds a window derived from RewardSkinWDBase.
    auto* surprise =
        static_cast<RewardSkinWDBase*>(Manager().Window(RewardWindowManager::kSurpriseSkin));
    auto ids = [](const RewardSkinWDBase* w) {
        std::vector<uint32_t> out;
        for (const RewardWindowSkinData& d : w->CurList()) out.push_back(d.skinData->ID);
        return out;
    };
    // The offers keep the order of the table, with the skins of the other window left out.
    EXPECT_EQ(ids(surprise), (std::vector<uint32_t>{2001, 2002}));
    Skins().UnlockSkinAndSetCurrent(ESkinType::Gun, 2001);
    EXPECT_EQ(ids(surprise), (std::vector<uint32_t>{2002}));
    // Unlocking a skin that is already owned raises the event again, so the window has to cope
    // with ids that are not in its list.
    Skins().UnlockSkin(ESkinType::Gun, 3001);  // another window's skin, and a repeat
    Skins().UnlockSkin(ESkinType::Gun, 2001);
    EXPECT_EQ(ids(surprise), (std::vector<uint32_t>{2002}));
}

// The list was made while both skins were still free, so it keeps the surprise window although
// nothing is left to offer. Picking it removes the entry and opens no screen.
TEST_F(RewardWindowTest, SurpriseWindowWithoutCandidatesOpensNothingButCountsAsUsed) {
    Manager().Initialize();
    Skins().UnlockSkin(ESkinType::Gun, 2001);  // both bought since the cycle began
    Skins().UnlockSkin(ESkinType::Gun, 2002);
    for (int i = 0; i < 3; ++i) Win();
    random->ranges = {1};  // the surprise window
    EXPECT_FALSE(Exit());
    // With no window to wait for, the trigger fires at the exit itself, exactly as on an exit
    // where nothing was due.
    EXPECT_EQ(host.triggers, std::vector<EADTrigger>{EADTrigger::NorLvSettlement_ToNext});
    EXPECT_EQ(Manager().SuccessCount(), 3);
    EXPECT_EQ(Manager().RandomWinList(), (std::vector<int32_t>{1}));
    // The wins were kept: the lucky box opens at the very next exit.
    Win();
    // The count is now 4, above the interval of 3. Being due therefore means having reached the
    // interval, not hitting it exactly.
    EXPECT_TRUE(Exit());
    EXPECT_EQ(host.opened.at(0).screen, "LuckyBoxUI");
}

// Six wins would bring two windows if a host were set. No trigger may stay pending either, as
// there is no open window that could release it.
TEST_F(RewardWindowTest, WithoutAHostNothingOpensAndNothingBreaks) {
    Manager().SetHost(nullptr);
    Manager().Initialize();
    for (int i = 0; i < 6; ++i) {
        MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
        MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_NEXT, true);
    }
    EXPECT_FALSE(Manager().HasCloseWithoutAD());
}

using Ints = std::vector<int32_t>;

// The weighted pick reads an item's weight through its Weight() method, so a type needs one to be
// used with it.
struct Weighted {
    int32_t id = 0;
    int32_t weight = 0;
    int32_t Weight() const { return weight; }
};

// A missing list gives an empty optional, while an empty list gives an optional holding an empty
// list. Callers can tell the two apart.
TEST(RandomHelper, ShuffleKeepsTheElementsAndFollowsTheSeed) {
    EXPECT_FALSE(RandomHelper::GetRandomList(nullptr).has_value());
    const Ints empty;
    EXPECT_EQ(RandomHelper::GetRandomList(&empty), empty);
    const Ints one{7};
    EXPECT_EQ(RandomHelper::GetRandomList(&one), one);

    const Ints list{1, 2, 3, 4, 5, 6, 7, 8};
    std::set<Ints> orders;
    for (int32_t seed = 0; seed < 50; ++seed) {
        // The generator takes a function that supplies the seed. A fixed one makes the order
        // repeatable, which the second call checks.
        auto fixed = [seed] { return seed; };
        const Ints a = *RandomHelper::GetRandomList(&list, fixed);
        EXPECT_EQ(*RandomHelper::GetRandomList(&list, fixed), a) << "seed " << seed;
        // Multisets ignore the order but count repeats, so a lost or doubled element would show.
        EXPECT_EQ(std::multiset<int32_t>(a.begin(), a.end()),
                  std::multiset<int32_t>(list.begin(), list.end()));
        orders.insert(a);
    }
    // Eight elements have 40320 orders, so 50 seeds should rarely give the same one twice; the
    // limit still leaves room for a few repeats.
    EXPECT_GT(orders.size(), 40u) << "the seeds should give different orders";
    // The platform's source: still a permutation.
    const Ints crypto = *RandomHelper::GetRandomList(&list);
    EXPECT_EQ(std::multiset<int32_t>(crypto.begin(), crypto.end()),
              std::multiset<int32_t>(list.begin(), list.end()));
}

TEST(RandomHelper, WeightedPickReturnsCountItemsFavouringHeavyOnes) {
    using List = std::vector<Weighted>;
    EXPECT_FALSE(RandomHelper::GetRandomList<Weighted>(nullptr, 1).has_value());
    const List three{{1, 0}, {2, 0}, {3, 1000}};
    // A count of zero or less, or one that covers the whole list of three, gives back all items in
    // their original order without any picking.
    for (int32_t count : {-1, 0, 3, 4}) {
        const auto same = RandomHelper::GetRandomList(&three, count);
        ASSERT_TRUE(same.has_value());
        ASSERT_EQ(same->size(), 3u) << count;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*same)[i].id, three[i].id);
    }
    int heavyFirst = 0;
    for (int32_t seed = 0; seed < 200; ++seed) {
        const auto two = RandomHelper::GetRandomList(&three, 2, [seed] { return seed; });
        ASSERT_EQ(two->size(), 2u);
        // Items are taken without being put back, so none comes twice. Only one item is heavy, so
        // at least one of the two has weight 0: such a weight makes an item unlikely, not
        // impossible.
        EXPECT_NE((*two)[0].id, (*two)[1].id);
        heavyFirst += (*two)[0].id == 3;
    }
    // The pick is a chance one, so up to ten of the 200 seeds may put a light item first.
    EXPECT_GE(heavyFirst, 190);
    // Equal weights (the reward windows' skins all weigh 1) share the first place.
    const List even{{1, 1}, {2, 1}, {3, 1}, {4, 1}};
    // Collects which ids came first over 100 seeds; all four must turn up at least once.
    std::set<int32_t> firsts;
    for (int32_t seed = 0; seed < 100; ++seed)
        firsts.insert((*RandomHelper::GetRandomList(&even, 1, [seed] { return seed; }))[0].id);
    EXPECT_EQ(firsts.size(), 4u);
    // Weights that sum below 1 still pick.
    const List negative{{1, -5}, {2, -5}};
    EXPECT_EQ(RandomHelper::GetRandomList(&negative, 1)->size(), 1u);
    // The skin offers weigh 1 whatever is written.
    RewardWindowSkinData skin;
    skin.SetWeight(9);
    EXPECT_EQ(skin.Weight(), 1);
}

TEST(RandomHelper, PlatformPicksStayInTheirRanges) {
    PlatformRewardRandom random;
    for (int i = 0; i < 1000; ++i) {
        // The upper bound is left out, so only 2, 3 and 4 may come up. Value, in contrast, may
        // return both of its ends.
        const int32_t r = random.Range(2, 5);
        EXPECT_TRUE(r >= 2 && r < 5) << r;
        const float v = random.Value();
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    }
    // An empty range gives its lower bound instead of failing.
    EXPECT_EQ(random.Range(3, 3), 3);
}

// --reward-seed N replays the same windows on the desktop and in the browser, whose C++ libraries
// implement std::uniform_int_distribution differently: the picks come from mt19937's output alone
// (the expected values were worked out from the generator's published algorithm, not this code).
TEST(RandomHelper, SeededPicksAreTheSameOnEveryPlatform) {
    PlatformRewardRandom random(7);
    const int32_t expected[] = {7, 22, 77, 31, 43, 97, 72, 45};
    for (int32_t e : expected) EXPECT_EQ(random.Range(0, 100), e);
    PlatformRewardRandom wide(7);
    const int32_t r =
        wide.Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    EXPECT_LT(r, std::numeric_limits<int32_t>::max());
}

}  // namespace
