#pragma once
// When a reward window opens after a normal-level result, and which one; and the hand-over to
// the settlement's interstitial ads: a settlement exit either opens a window or fires its ad
// trigger, never both, and a window closed without its video fires the trigger then.
//
// Windows come in cycles. The cycle list holds the windows still to show in this cycle; each
// opening takes one uniformly at random, and an emptied list is refilled at once (from the last
// window down: the lucky box always, the surprise skin while some surprise skin is not owned).
// A window is due when the normal pass count has reached FstAwardPop and AwardIntervalNum normal
// wins have come since the last window; at the pass count FstAwardPop itself the first one is due
// at once. With the defaults (3, 3) a new player meets the first window when leaving the result of
// the third normal completion ever, then after every third normal win. Challenge levels neither
// count nor open windows nor fire the settlement trigger from here.
//
// The win count and the cycle live in memory only: a restart begins a fresh cycle at 0 wins.
//
//     RewardWindowManager::Instance().SetHost(&host);   // the layers above: screens, ads, track
//     RewardWindowManager::Instance().Initialize();     // last manager of the start-up
//
// Main thread only.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "economy/reward/IRewardWindowData.h"
#include "economy/reward/IRewardWindowHost.h"
#include "economy/reward/RewardRandom.h"
#include "framework/singleton/Singleton.h"
#include "sdk/AdEnums.h"

class RewardWindowManager : public Singleton<RewardWindowManager> {
public:
    static constexpr int32_t kDefaultFstAwardPop = 3;
    static constexpr int32_t kDefaultAwardIntervalNum = 3;
    // Indices into the window array.
    static constexpr int32_t kSurpriseSkin = 0;
    static constexpr int32_t kLuckyBox = 1;

    ~RewardWindowManager() override;

    // The layers above (not owned). Set before Initialize; unset, nothing opens, no ad fires and
    // the pass count reads 0.
    void SetHost(IRewardWindowHost* host) { _host = host; }
    IRewardWindowHost* Host() const { return _host; }
    // Replaces the source of every uniform pick (tests); null restores the platform's source.
    void SetRandomSource(std::shared_ptr<IRewardRandom> random);
    IRewardRandom& Random() { return *_random; }
    // A uniform index below `count` (0 when count < 1), clamped should a source misbehave.
    int32_t PickIndex(int32_t count);

    // Builds both windows and the first cycle, reads FstAwardPop and AwardIntervalNum
    // (RozezaConfig; values below 1 give the defaults) and listens to "LEVEL_NOR_WIN",
    // "UI_GAMEOVER_BACK_TO_MENU" and "UI_GAMEOVER_NEXT". Called once at start-up as the last
    // manager; calling it again (tests) starts over with 0 wins.
    void Initialize() override;

    bool CanShow();
    // Opens the next window of the cycle when one is due; true when a window opened.
    bool ShowRewardWindow();
    // Runs (and clears) what a window closed without its video must do: the deferred trigger.
    void CloseRewardWindowWithoutAD();
    bool HasRewardWindow() const { return !_randomWinList.empty(); }

    void OnNorLevelWin();
    void CloseGameOverUI_Menu(bool isNormal);
    void CloseGameOverUI_Next(bool isNormal);

    // Opens a window's screen through the host (the window data call it).
    void ShowScreen(std::string_view screen, const std::vector<std::any>& args);

    // For inspection (tests, debug overlays).
    int32_t SuccessCount() const { return _successCount; }
    const std::vector<int32_t>& RandomWinList() const { return _randomWinList; }
    IRewardWindowData* Window(int32_t index) const;
    bool HasCloseWithoutAD() const { return static_cast<bool>(_onCloseWithoutAD); }
    int32_t FstAwardPop() const { return _fstAwardPop; }
    int32_t AwardIntervalNum() const { return _awardIntervalNum; }

private:
    friend class Singleton<RewardWindowManager>;
    RewardWindowManager();

    void RefillRandomWinList();
    void SettlementExit(bool isNormal, EADTrigger trigger);
    void RemoveListeners();

    std::array<std::unique_ptr<IRewardWindowData>, 2> _rewardWindowDataList;
    std::vector<int32_t> _randomWinList;
    int32_t _successCount = 0;
    int32_t _fstAwardPop = kDefaultFstAwardPop;
    int32_t _awardIntervalNum = kDefaultAwardIntervalNum;
    std::function<void()> _onCloseWithoutAD;
    IRewardWindowHost* _host = nullptr;
    std::shared_ptr<IRewardRandom> _random;
};
