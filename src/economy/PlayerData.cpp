#include "economy/PlayerData.h"

#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "framework/counter/StoredCounter.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"

void PlayerData::Initialize() {
    SetCoinNum(StoredCounter::Load(PlayerCoinKey));
}

void PlayerData::AddCoin(int32_t num) {
    if (num < 1) return;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Compares before adding, so the sum cannot overflow: with a balance of 2147483600 and num
    // 100, the limit is 2147483547, so the balance becomes 2147483647.
    _coinNum = _coinNum > kMax - num ? kMax : _coinNum + num;
    Commit(num);
}

void PlayerData::ReduceCoin(int32_t num) {
    if (num < 1 || _coinNum < num) return;
    _coinNum -= num;
    Commit(-num);
}

bool PlayerData::IsCoinEnough(int32_t num, bool /*needTip*/) const {
    return _coinNum >= num;
}

void PlayerData::Commit(int32_t change) {
    MessageCenter::SendMessage<int32_t, int32_t>(MessageID::PLAYER_COIN_CHANGE, _coinNum, change);
    // One line per change, written before the value is committed: a log read back after a crash
    // names every balance the file may hold.
    Engine::Log::Info("Coins: balance " + std::to_string(_coinNum) + " (" +
                      (change > 0 ? "+" : "") + std::to_string(change) + ")");
    Engine::SettingsStore::Instance().SetInt(PlayerCoinKey, _coinNum);
}
