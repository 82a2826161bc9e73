// The scripted player's chase of the last pieces on the near side: it holds the gun over them,
// which turns the model only a little. Pieces that glow in view yet never come off (a rim the jet
// meets edge-on) would keep it there for ever, so a chase that washes nothing off gives way to the
// round of sides, which turns the model far out to both sides; a chase that washes keeps on.

#include <algorithm>
#include <cmath>

#include "AutoplayFixture.h"
#include "levels/LevelControlBase.h"

namespace {

class AutoplayChase : public AutoplayFixture {
protected:
    // One frame as the game runs it, the guide included.
    void Frame(bool player = true) { StepFrame(player, true); }

    // The rig's sideways offset as a share of its reach: how fast the model turns.
    float SideShare() const {
        return gun->ActorTrans->LocalPosition().x / (0.5f * gun->GunPosRangeX.Width());
    }

    static constexpr int32_t kPieces = 1000;
};

TEST_F(AutoplayChase, AChaseThatWashesNothingOffGivesWayToTheRoundOfSides) {
    struct Case {
        const char* what;
        bool pieceOffEveryDrag;
        bool turnsFarOut;  // the gun goes past half its reach to a side
    };
    for (const Case c : {Case{"nothing comes off", false, true},
                         Case{"a piece comes off on every drag", true, false}}) {
        SCOPED_TRACE(c.what);
        LevelManager& levels = Levels();
        ASSERT_NO_FATAL_FAILURE(PlayLevel(kPieces));
        // The last pieces, on the near side just left of the middle: the chase holds the gun
        // close to the middle, where the model barely turns.
        world.guidePieces = {{-0.06f, 0.3f, 0.4f}, {-0.04f, 0.5f, 0.3f}, {-0.05f, 0.4f, 0.35f}};
        world.Release(levels.LvControl_Current()->TmpMaxDirtCount() - 20);
        for (int i = 0; i < 10; ++i) Frame(false);  // the guide comes on before the first drag
        ASSERT_TRUE(levels.Guide().On());
        ASSERT_EQ(levels.Guide().Side(), EGuideSide::None) << "the pieces are in view";

        float farthest = 0;
        int drags = autoplay.Drags();
        for (int i = 0; i < static_cast<int>(24 / kDt); ++i) {
            Frame();
            if (c.pieceOffEveryDrag && autoplay.Drags() != drags) world.Release(1);
            drags = autoplay.Drags();
            farthest = std::max(farthest, std::abs(SideShare()));
        }
        EXPECT_GT(autoplay.Drags(), 4);
        if (c.turnsFarOut)
            EXPECT_GT(farthest, 0.6f);
        else
            EXPECT_LT(farthest, 0.4f);

        // The level won, ready for the next case.
        ASSERT_NO_FATAL_FAILURE(Win(kPieces));
        while (Engine::Input::Instance().IsTouching()) Frame();  // the last drag played out
        levels.ToNextLv(true);
        autoplay = App::Autoplay{};
    }
}

}  // namespace
