// Progress is never half-written: each action that changes several settings keys together (a
// purchase, a prize, a payout, a level's completion) runs in a child process that kills itself
// with SIGKILL after the k-th SQL statement, for every k the action makes. The parent then reads
// the file as the next start would and checks what a player must never find: coins spent without
// the skin, a coin skin owned without its price paid, a prize paid twice, a track half advanced,
// a negative balance.

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameScreensFixture.h"
#include "RewardTestLinks.h"
#include "app/RewardWindowLinks.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "economy/reward/RewardWindowManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/message/MessageID.h"
#include "support/ScriptedRandom.h"
#include "ui/dynamic/UIDynamic.h"
#include "ui/dynamic/UIDynamicItem.h"
#include "ui/screens/GameOverUI.h"
#include "ui/screens/ShopItem.h"

using namespace ScreensTest;

namespace {

using Store = Engine::SettingsStore;
using Values = std::map<std::string, std::string>;

// The keys the invariants look at, read from a store as text ("-" when absent).
const char* const kKeys[] = {
    "PlayerCoin",         "got_skin_keyGun",       "cur_skin_keyGun",  "NorCurLevel",
    "NorPassLevel",       "NorPassLevelCount",     "ChaLevelProgress", "ChaLevelProgressingID",
    "AdsContpassLvCount", "key_PassLevelCount_nor"};

Values Read(const Store& store) {
    Values v;
    for (const char* key : kKeys) {
        if (!store.HasKey(key)) {
            v[key] = "-";
        } else if (store.GetString(key, "\x01") != "\x01") {
            v[key] = store.GetString(key);
        } else {
            v[key] = std::to_string(store.GetInt(key));
        }
    }
    return v;
}

bool Owns(const Values& v, uint32_t skin) {
    const std::string list = v.at("got_skin_keyGun");
    return ("," + list).find("," + std::to_string(skin) + ",") != std::string::npos;
}

int32_t Int(const Values& v, const char* key, int32_t def = 0) {
    const std::string& s = v.at(key);
    return s == "-" ? def : std::stoi(s);
}

// What one action must leave: given the values before it, those it leaves when run whole and
// those found after the kill, the broken invariants (empty when they hold).
using Check =
    std::function<std::string(const Values& before, const Values& done, const Values& after)>;

// The keys of `keys` either all as before or all changed together to the values `done` shows.
std::string AllOrNone(const Values& before, const Values& after, const Values& done,
                      const std::vector<std::string>& keys) {
    bool allOld = true, allNew = true;
    for (const std::string& k : keys) {
        allOld = allOld && after.at(k) == before.at(k);
        allNew = allNew && after.at(k) == done.at(k);
    }
    if (allOld || allNew) return "";
    std::string found = "half written:";
    for (const std::string& k : keys)
        found +=
            " " + k + "=" + after.at(k) + " (was " + before.at(k) + ", then " + done.at(k) + ")";
    return found;
}

class Crash : public GameScreensFixture {
protected:
    // The fixture's start-up runs once per trial, from the seeded store, so the singletons read
    // the state the trial starts from.
    void SetUp() override {}
    void TearDown() override {}

    void StartFrom(const std::function<void(Store&)>& seed) {
        TestSupport::UseTestDataDir("screens");
        Store& store = Store::Instance();
        store.DeleteAll();
        // Sound off: the audio thread of this process may hold the device's lock at the fork, and
        // a child that plays a click would wait for it for ever.
        store.SetInt("key_soundstate", 0);
        store.SetInt("key_musicstate", 0);
        seed(store);
        store.Save();
        keepStore = true;
        GameScreensFixture::SetUp();
        SkinManager::Instance().Initialize();
        SkinViewManager::Instance().Initialize();
        random = std::make_shared<TestSupport::ScriptedRandom>();
        RewardWindowManager::Instance().SetHost(&links);
        RewardWindowManager::Instance().SetRandomSource(random);
        RewardWindowManager::Instance().Initialize();
    }
    void Stop() {
        RewardWindowManager::Instance().SetHost(nullptr);
        RewardWindowManager::Instance().SetRandomSource(nullptr);
        GameScreensFixture::TearDown();
    }

    // Runs `action` in a child killed after statement k (never when k is 0). Returns the
    // statements the child ran when it was not killed, -1 when it was.
    int RunChild(int k, const std::function<void()>& action) {
        int fds[2];
        if (pipe(fds) != 0) return -2;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            Store::KillAfterStatementForTest(k);
            action();
            const int n = Store::StatementsSinceHookForTest();
            if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
            _exit(0);  // no exit handlers: the parent's data folder must stay
        }
        close(fds[1]);
        // A child stuck on a lock another thread held at the fork fails the trial, not the run.
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; (ended = waitpid(pid, &status, WNOHANG)) == 0 && waited < 3000;
             ++waited)
            usleep(10000);
        if (ended == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            close(fds[0]);
            return -3;
        }
        int n = -1;
        const bool reported = read(fds[0], &n, sizeof n) == sizeof n;
        close(fds[0]);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return -1;
        return reported && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? n : -2;
    }

    struct Case {
        const char* name;
        std::function<void(Store&)> seed;
        std::function<void()> action;
        Check check;
    };

    // Every k of the action's statements, plus the action run whole in a child for the state it
    // leaves when nothing goes wrong. Failures name the case and k.
    void RunCase(const Case& c) {
        SCOPED_TRACE(c.name);
        StartFrom(c.seed);
        const Values before = Read(Store::Instance());
        const int statements = RunChild(0, c.action);
        Stop();
        ASSERT_NE(statements, -3) << "the child hung";
        ASSERT_GT(statements, 0) << "the action wrote nothing, or its child failed";
        Values done;
        {
            Store reopened(Store::Instance().File());
            done = Read(reopened);
        }
        ASSERT_EQ(c.check(before, done, done), "") << "the action whole breaks its invariant";
        ASSERT_NE(before, done) << "the action changed nothing";
        for (int k = 1; k <= statements; ++k) {
            StartFrom(c.seed);
            const int result = RunChild(k, c.action);
            Stop();
            ASSERT_EQ(result, -1) << "k=" << k << ": the child was not killed (or hung: -3)";
            Store reopened(Store::Instance().File());
            const Values after = Read(reopened);
            std::string broken = c.check(before, done, after);
            if (Int(after, "PlayerCoin") < 0) broken += " negative coins";
            EXPECT_EQ(broken, "") << "killed after statement " << k << " of " << statements;
        }
    }

    // ---- the player's actions, as the buttons reach them --------------------------------------

    UIDynamic* ShopList() { return Widget<UIDynamic>("ShopUI", "GunSkinObj/Viewport/Content"); }
    ShopItem* ShopCell(uint32_t id) {
        for (UIDynamicItem* item : ShopList()->useList())
            if (auto* cell = item->gameObject()->GetComponent<ShopItem>();
                cell && cell->Data && cell->Data->ID == id)
                return cell;
        return nullptr;
    }
    void OpenShop() {
        Screens().ShowGameUI("MenuUI");
        Run(0.6f);
        Tap(Find("MenuUI", "LeftUp/Skin"));
    }
    void ScrollShop(float y) {
        auto* scroll = Widget<Engine::UI::ScrollRect>("ShopUI", "GunSkinObj");
        auto* content =
            Engine::UI::EnsureRectTransform(Find("ShopUI", "GunSkinObj/Viewport/Content"));
        scroll->Step(1.0f / 60);
        content->SetAnchoredPosition({0, y});
        Frame();
    }
    void VideoPlaysToItsEnd() {
        sdk->Update(100.0f);
        Frame();
        Frame();
    }
    // The third normal win left towards the next level: a reward window is due.
    void LeaveThirdResult(std::deque<int32_t> ranges) {
        random->ranges = std::move(ranges);
        MessageCenter::SendMessage(MessageID::LEVEL_NOR_WIN);
        links.passed = 3;
        MessageCenter::SendMessage<bool>(MessageID::UI_GAMEOVER_NEXT, true);
        Run(0.5f);
    }

    RewardTestLinks links;
    std::shared_ptr<TestSupport::ScriptedRandom> random;
    Assets::Config::LevelData level;
};

// Coins spent only together with the skin they bought; the skin owned only with its price paid.
Check PurchaseOf(uint32_t skin, int32_t price) {
    return [=](const Values& before, const Values&, const Values& after) -> std::string {
        const int32_t spent = Int(before, "PlayerCoin") - Int(after, "PlayerCoin");
        const bool owned = Owns(after, skin);
        const bool equipped = after.at("cur_skin_keyGun") == std::to_string(skin);
        if (spent == 0 && !owned && after.at("cur_skin_keyGun") == before.at("cur_skin_keyGun"))
            return "";
        if (spent == price && owned && equipped) return "";
        return "spent " + std::to_string(spent) + ", owned " + std::to_string(owned) +
               ", equipped " + after.at("cur_skin_keyGun");
    };
}

// A prize skin owned and equipped together, and no coins moved.
Check SkinPrize(uint32_t skin) {
    return [=](const Values& before, const Values&, const Values& after) -> std::string {
        const bool owned = Owns(after, skin);
        const bool equipped = after.at("cur_skin_keyGun") == std::to_string(skin);
        if (after.at("PlayerCoin") != before.at("PlayerCoin")) return "coins moved";
        if (owned == equipped) return "";
        return "owned " + std::to_string(owned) + ", equipped " + after.at("cur_skin_keyGun");
    };
}

// Coins paid at most once: before, or before plus the prize.
Check CoinPrize(int32_t prize) {
    return [=](const Values& before, const Values&, const Values& after) -> std::string {
        const int32_t got = Int(after, "PlayerCoin") - Int(before, "PlayerCoin");
        return got == 0 || got == prize ? "" : "paid " + std::to_string(got);
    };
}

}  // namespace

TEST_F(Crash, NoActionLeavesItsKeysHalfWritten) {
    const auto coins = [](int32_t n) { return [n](Store& s) { s.SetInt("PlayerCoin", n); }; };
    std::vector<Case> cases;

    cases.push_back({"a coin purchase in the shop", coins(250),
                     [this] {
                         OpenShop();
                         Tap(ShopCell(1002)->Btn_CoinBuy->gameObject());
                     },
                     PurchaseOf(1002, 200)});

    cases.push_back({"a purchase with exactly the price", coins(200),
                     [this] {
                         OpenShop();
                         Tap(ShopCell(1002)->Btn_CoinBuy->gameObject());
                     },
                     PurchaseOf(1002, 200)});

    cases.push_back({"a video unlock in the shop", coins(0),
                     [this] {
                         OpenShop();
                         ScrollShop(ShopList()->cellHeight + ShopList()->hegithSpace);
                         Tap(ShopCell(1007)->Btn_ADBuy->gameObject());
                         VideoPlaysToItsEnd();
                     },
                     SkinPrize(1007)});

    cases.push_back({"the lucky box's coins", coins(40),
                     [this] {
                         LeaveThirdResult({0, 2});
                         Tap(Find("LuckyBoxUI", "Image/ADGet"));
                         VideoPlaysToItsEnd();
                     },
                     CoinPrize(200)});

    cases.push_back({"the surprise skin", coins(40),
                     [this] {
                         LeaveThirdResult({1, 0});
                         Tap(Find("SurpriseSkinUI", "Image/ADGet"));
                         VideoPlaysToItsEnd();
                     },
                     SkinPrize(1007)});

    // The result after a normal win that fills the challenge bar (90 + 30): the progress moves on
    // to the next challenge level, then the video's five-fold payout and the way to the next level.
    cases.push_back(
        {"the result screen's payouts",
         [](Store& s) {
             s.SetInt("PlayerCoin", 10);
             s.SetInt("ChaLevelProgress", 90);
             s.SetInt("ChaLevelProgressingID", 2);
         },
         [this] {
             level.ID = 3;
             level.Coin = 30;
             GameManager::Instance().CurCompleteLvData = &level;
             LevelManager::Instance().SetLevelMode(ELevelMode::Normal);
             world.FinishLoad(100);
             Screens().ShowGameUI("GameOverUI");
             Run(GameOverUI::kSlideSeconds + 0.05f);
             Tap(Find("GameOverUI", "ADGet"));
             VideoPlaysToItsEnd();
             Run(2.1f);
             Tap(Find("GameOverUI", "Next"));
         },
         [](const Values& before, const Values& done, const Values& after) -> std::string {
             const int32_t got = Int(after, "PlayerCoin") - Int(before, "PlayerCoin");
             std::string broken = got == 0 || got == 150 ? "" : "paid " + std::to_string(got);
             if (done.at("ChaLevelProgressingID") != "3") broken += " the bar did not move on";
             return broken +
                    AllOrNone(before, after, done, {"ChaLevelProgress", "ChaLevelProgressingID"});
         }});

    // A normal level won: the track's keys and the counters of the win's listeners.
    cases.push_back(
        {"a level's completion",
         [](Store& s) {
             s.SetInt("NorCurLevel", 4);
             s.SetInt("NorPassLevel", 3);
             s.SetInt("NorPassLevelCount", 3);
             s.SetInt("AdsContpassLvCount", 3);
             s.SetInt("key_PassLevelCount_nor", 3);
         },
         [this] {
             GameManager::Instance().LaunchGame();
             world.FinishLoad(100);
             Tap(Find("MenuUI", "StartGame"));
             for (int i = 0; i < 99; ++i) world.onClean();
             Run(0.2f);
         },
         [](const Values& before, const Values& done, const Values& after) -> std::string {
             std::string broken;
             if (done.at("NorCurLevel") != "5") broken = "the track did not move";
             return broken + AllOrNone(before, after, done,
                                       {"NorCurLevel", "NorPassLevel", "NorPassLevelCount",
                                        "AdsContpassLvCount", "key_PassLevelCount_nor"});
         }});

    for (const Case& c : cases) RunCase(c);
}
