/*
 * Decides at a normal settlement exit whether a reward window or an ad trigger follows. Win
 * messages raise _successCount; an exit message reaches SettlementExit, where ShowRewardWindow
 * draws an index from _randomWinList and has that window open its screen through ShowScreen and
 * the host. If one opens, the trigger waits in _onCloseWithoutAD for CloseRewardWindowWithoutAD.
 * Initialize must run first, as it builds the windows and registers the listeners.
 */
#include "economy/reward/RewardWindowManager.h"

#include <algorithm>
#include <string>

#include "economy/reward/RewardSkinWDBase.h"
#include "engine/log/Log.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"
#include "sdk/RozezaConfig.h"

namespace {

constexpr const char* kTag = "RewardWindow";

int32_t OrDefault(int32_t value, int32_t fallback) {
    return value >= 1 ? value : fallback;
}

}  // namespace

RewardWindowManager::RewardWindowManager() : _random(std::make_shared<PlatformRewardRandom>()) {}

RewardWindowManager::~RewardWindowManager() {
    RemoveListeners();
}

void RewardWindowManager::SetRandomSource(std::shared_ptr<IRewardRandom> random) {
    // _random is never left null, because Random and PickIndex dereference it unchecked.
    _random = random ? std::move(random) : std::make_shared<PlatformRewardRandom>();
}

int32_t RewardWindowManager::PickIndex(int32_t count) {
    // Needed before the clamp: count 0 would give the bounds 0 and -1, and std::clamp is undefined
    // when the upper is below the lower.
    if (count < 1) return 0;
    return std::clamp(_random->Range(0, count), 0, count - 1);
}

IRewardWindowData* RewardWindowManager::Window(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(_rewardWindowDataList.size())) return nullptr;
    return _rewardWindowDataList[static_cast<size_t>(index)].get();
}

void RewardWindowManager::Initialize() {
    // Keeps a repeated Initialize from registering the handlers on top of the earlier ones.
    RemoveListeners();
    _rewardWindowDataList[kSurpriseSkin] = std::make_unique<SurpriseSkinWD>(*this);
    _rewardWindowDataList[kLuckyBox] = std::make_unique<LuckyBoxWD>(*this);
    _randomWinList.clear();
    RefillRandomWinList();
    _successCount = 0;
    _onCloseWithoutAD = nullptr;
    // A remote value of 0 already reads as the default; a negative one would open a window at
    // every exit (interval) or never count the first one (first pass), so it does too.
    _fstAwardPop = OrDefault(RozezaConfig::FstAwardPop, kDefaultFstAwardPop);
    _awardIntervalNum = OrDefault(RozezaConfig::AwardIntervalNum, kDefaultAwardIntervalNum);
    if (!_host) Engine::Log::Warning("No host: reward windows stay closed", kTag);
    MessageCenter::AddListener(MessageID::LEVEL_NOR_WIN,
                               EXTEND_CALLBACK(this, &RewardWindowManager::OnNorLevelWin));
    MessageCenter::AddListener(MessageID::UI_GAMEOVER_BACK_TO_MENU,
                               EXTEND_CALLBACK(this, &RewardWindowManager::CloseGameOverUI_Menu));
    MessageCenter::AddListener(MessageID::UI_GAMEOVER_NEXT,
                               EXTEND_CALLBACK(this, &RewardWindowManager::CloseGameOverUI_Next));
}

void RewardWindowManager::RemoveListeners() {
    MessageCenter::RemoveListener(MessageID::LEVEL_NOR_WIN,
                                  EXTEND_CALLBACK(this, &RewardWindowManager::OnNorLevelWin));
    MessageCenter::RemoveListener(
        MessageID::UI_GAMEOVER_BACK_TO_MENU,
        EXTEND_CALLBACK(this, &RewardWindowManager::CloseGameOverUI_Menu));
    MessageCenter::RemoveListener(
        MessageID::UI_GAMEOVER_NEXT,
        EXTEND_CALLBACK(this, &RewardWindowManager::CloseGameOverUI_Next));
}

void RewardWindowManager::RefillRandomWinList() {
    _randomWinList.clear();
    for (int32_t i = static_cast<int32_t>(_rewardWindowDataList.size()) - 1; i >= 0; --i) {
        IRewardWindowData* window = _rewardWindowDataList[static_cast<size_t>(i)].get();
        if (!window) continue;
        // Init goes first because the surprise window's HasReward reads the list it rebuilds. With
        // both windows available the result is {1, 0}.
        window->Init();
        if (window->HasReward()) _randomWinList.push_back(i);
    }
}

void RewardWindowManager::OnNorLevelWin() {
    ++_successCount;
}

bool RewardWindowManager::CanShow() {
    const int32_t passed = _host ? _host->NorPassLvCount() : 0;
    // At exactly this pass count the wins counted so far are overridden: with 3 and 3, a
    // _successCount of 1 becomes 3 and passes the test below.
    if (passed == _fstAwardPop) _successCount = _awardIntervalNum;
    return passed >= _fstAwardPop && !_randomWinList.empty() && _successCount >= _awardIntervalNum;
}

bool RewardWindowManager::ShowRewardWindow() {
    if (!CanShow()) return false;
    const size_t position =
        static_cast<size_t>(PickIndex(static_cast<int32_t>(_randomWinList.size())));
    IRewardWindowData* window = Window(_randomWinList[position]);
    // Taken out before opening, so the window is spent whatever its ShowRewardWindow returns. From
    // {1, 0}, position 0 takes the lucky box and leaves {0}; the next draw empties the list.
    _randomWinList.erase(_randomWinList.begin() + static_cast<std::ptrdiff_t>(position));
    // The refill re-runs Init on the windows but keeps the objects, so the window pointer stays
    // valid.
    if (_randomWinList.empty()) RefillRandomWinList();
    // A surprise window whose last candidate was bought since the cycle began opens nothing; it
    // still counts as used for this cycle and the wins stay for the next exit.
    if (!window || !window->ShowRewardWindow()) return false;
    _successCount = 0;
    return true;
}

void RewardWindowManager::CloseRewardWindowWithoutAD() {
    // Cleared first: the trigger may open an ad whose callbacks reach this manager again.
    std::function<void()> run = std::move(_onCloseWithoutAD);
    // A moved-from std::function has an unspecified state, so without this HasCloseWithoutAD could
    // still read true.
    _onCloseWithoutAD = nullptr;
    if (run) run();
}

void RewardWindowManager::CloseGameOverUI_Menu(bool isNormal) {
    SettlementExit(isNormal, EADTrigger::NorLvSettlement_ToMenu);
}

void RewardWindowManager::CloseGameOverUI_Next(bool isNormal) {
    SettlementExit(isNormal, EADTrigger::NorLvSettlement_ToNext);
}

void RewardWindowManager::SettlementExit(bool isNormal, EADTrigger trigger) {
    if (!isNormal) return;
    // Drops a trigger that an earlier window left unused, so it cannot fire when a later one
    // closes.
    _onCloseWithoutAD = nullptr;
    if (!ShowRewardWindow()) {
        if (_host) _host->TriggerADEvent(trigger);
        return;
    }
    _onCloseWithoutAD = [this, trigger] {
        if (_host) _host->TriggerADEvent(trigger);
    };
}

void RewardWindowManager::ShowScreen(std::string_view screen, const std::vector<std::any>& args) {
    // A settlement exit without a host stops in CanShow, where the pass count reads 0; a direct
    // call on a window can still get here.
    if (_host)
        _host->ShowRewardScreen(screen, args);
    else
        Engine::Log::Error("No host to open " + std::string(screen), kTag);
}
