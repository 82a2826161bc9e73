/*
 * Drives the coin balance singleton against the fixture's store and checks three things together:
 * the balance in memory, the stored value and the coin-change messages. Each message is recorded
 * with what the store held at that moment, so the order of announcing and writing can be asserted.
 * The singleton keeps its balance between tests, so each test reloads it through Initialize before
 * relying on it.
 */
#include <climits>
#include <vector>

#include "EconomyFixture.h"
#include "economy/PlayerData.h"
#include "engine/log/Log.h"
#include "framework/event/Callback.h"
#include "framework/message/MessageID.h"

namespace {

struct CoinMessage {
    int balance;
    int change;
    int storedAtSend;  // what the store held while the listener ran
    bool operator==(const CoinMessage&) const = default;
};

class PlayerDataTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        MessageCenter::AddListener(
            MessageID::PLAYER_COIN_CHANGE,
            Extend::Event::Callback<int, int>::FromFunctor([this](int balance, int change) {
                // By the time the message goes out the balance in memory is already the new one;
                // only the store lags behind.
                EXPECT_EQ(Coins().CoinNum(), balance);
                messages.push_back(
                    {balance, change, Store().GetInt(PlayerData::PlayerCoinKey, -1)});
            }));
    }

    static PlayerData& Coins() { return PlayerData::Instance(); }

    // The balance as a restart would read it.
    int Restarted() {
        Coins().Initialize();
        return Coins().CoinNum();
    }

    std::vector<CoinMessage> messages;
};

TEST_F(PlayerDataTest, FreshInstallHasNoCoinsAndWritesNothing) {
    // Leaves a stale 77 in memory, so the zero below can only come from Initialize replacing it.
    Coins().SetCoinNum(77);
    Coins().Initialize();
    EXPECT_EQ(Coins().CoinNum(), 0);
    EXPECT_FALSE(Store().HasKey("PlayerCoin"));
}

TEST_F(PlayerDataTest, ChangesAnnounceBeforeTheyAreWritten) {
    Coins().Initialize();
    Coins().AddCoin(30);
    // The listener ran while the store still held the old balance (absent: -1).
    ASSERT_EQ(messages, (std::vector<CoinMessage>{{30, 30, -1}}));
    EXPECT_EQ(Store().GetInt("PlayerCoin", -1), 30);

    // An overdraft is refused whole: the 30 coins stay and no message is sent.
    Coins().ReduceCoin(50);  // more than the balance
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Coins().CoinNum(), 30);

    Coins().ReduceCoin(30);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], (CoinMessage{0, -30, 30}));
    EXPECT_EQ(Restarted(), 0);
    // Zero is stored as a value rather than by removing the key, so a spent balance differs from a
    // fresh install.
    EXPECT_TRUE(Store().HasKey("PlayerCoin"));
}

TEST_F(PlayerDataTest, IgnoredAmountsChangeNothing) {
    Store().SetInt("PlayerCoin", 10);
    Coins().Initialize();
    // INT_MIN is the one int whose negation overflows, so flipping the sign would not handle it.
    for (int num : {0, -5, INT_MIN}) {
        Coins().AddCoin(num);
        Coins().ReduceCoin(num);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Coins().CoinNum(), 10);
    EXPECT_TRUE(Coins().IsCoinEnough(10));
    EXPECT_FALSE(Coins().IsCoinEnough(11, true));
}

TEST_F(PlayerDataTest, NegativeStoredBalanceIsAnErrorThatReadsAsZero) {
    struct Case {
        int stored;
        int read;
        bool error;
    };
    for (const Case& c : {Case{-1, 0, true}, Case{INT_MIN, 0, true}, Case{0, 0, false},
                          Case{INT_MAX, INT_MAX, false}}) {
        SCOPED_TRACE(c.stored);
        Store().SetInt("PlayerCoin", c.stored);
        // A new capture for each case, opened before the reload, keeps an earlier case's error
        // from counting here.
        Engine::LogCapture log;
        EXPECT_EQ(Restarted(), c.read);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "\"PlayerCoin\" holds"), c.error);
    }
    // A purchase after the damaged balance spends nothing it does not have.
    Store().SetInt("PlayerCoin", -500);
    Coins().Initialize();
    EXPECT_FALSE(Coins().IsCoinEnough(1));
    Coins().AddCoin(30);
    // 30, not -470: the addition starts from the zero that was read, and the stored -500 is
    // overwritten.
    EXPECT_EQ(Restarted(), 30);
}

TEST_F(PlayerDataTest, BalanceSaturatesInsteadOfWrapping) {
    Store().SetInt("PlayerCoin", INT_MAX - 5);
    Coins().Initialize();
    // Only 5 of the 100 coins fit below INT_MAX; the other 95 are dropped.
    Coins().AddCoin(100);
    EXPECT_EQ(Coins().CoinNum(), INT_MAX);
    EXPECT_EQ(Restarted(), INT_MAX);
    Coins().ReduceCoin(INT_MAX);
    EXPECT_EQ(Coins().CoinNum(), 0);
}

}  // namespace
