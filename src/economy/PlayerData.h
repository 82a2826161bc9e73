#pragma once
// The player's coin balance. Every change is written through to the settings store at once
// (under "PlayerCoin") and announced with "PLAYER_COIN_CHANGE" (new balance, signed change)
// before the write, so listeners already read the new balance.
//
//     PlayerData::Instance().AddCoin(level.Coin);
//     if (PlayerData::Instance().IsCoinEnough(price)) PlayerData::Instance().ReduceCoin(price);
//
// Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/singleton/Singleton.h"

class PlayerData : public Singleton<PlayerData> {
public:
    static constexpr std::string_view PlayerCoinKey = "PlayerCoin";

    // Reads the balance from the settings store (0 on a fresh install). Called once at start-up,
    // after the screen manager and before the skins.
    void Initialize() override;

    // Adds `num` coins; amounts below 1 are ignored. The balance saturates at the largest int
    // instead of wrapping round to a negative number.
    void AddCoin(int32_t num);
    // Spends `num` coins; amounts below 1 and amounts above the balance are ignored, so the
    // balance never goes negative and an unaffordable purchase changes nothing.
    void ReduceCoin(int32_t num);
    // CoinNum >= num. `needTip` has no effect.
    bool IsCoinEnough(int32_t num, bool needTip = false) const;

    int32_t CoinNum() const { return _coinNum; }
    // Stores the value only: no message, no write.
    void SetCoinNum(int32_t value) { _coinNum = value; }

private:
    friend class Singleton<PlayerData>;
    PlayerData() = default;

    // Announces the change, then writes the new balance.
    void Commit(int32_t change);

    int32_t _coinNum = 0;
};
