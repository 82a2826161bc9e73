// The scripted player when an ad opens over a screen it is busy with: the ad takes every touch
// while it shows, so the player closes it first. An interstitial held back during the result's
// coin flight opens only once the coins have landed, by when the player may be in the shop.

#include <vector>

#include "GameScreensFixture.h"
#include "autoplay/Autoplay.h"
#include "economy/SkinManager.h"
#include "economy/SkinViewManager.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "java/desktop/DesktopSdk.h"

using namespace ScreensTest;

namespace {

class AutoplayOverAds : public GameScreensFixture {
protected:
    void SetUp() override {
        GameScreensFixture::SetUp();
        SkinManager::Instance().Initialize();
        SkinViewManager::Instance().Initialize();
    }
};

TEST_F(AutoplayOverAds, AnInterstitialOverTheShopIsClosedBeforeTheShop) {
    GameManager::Instance().LaunchGame();
    world.FinishLoad(100);
    Screens().ShowGameUI("ShopUI");
    ui->Layout();
    sdk->Overlays().ShowInterstitial("INTERSTITIAL_VIDEO", "BackMenuVideo");
    ASSERT_EQ(sdk->Overlays().FullScreen().size(), 1u);
    const Engine::Java::Desktop::FullScreenOverlay ad = sdk->Overlays().FullScreen().back();
    const Engine::Java::Desktop::NormRect button = ad.button.Empty() ? ad.close : ad.button;
    const float w = static_cast<float>(Engine::Renderer::Instance().WindowWidth());
    const float h = static_cast<float>(Engine::Renderer::Instance().WindowHeight());
    // A window point (bottom-left origin) as the overlays take it (top-left, normalized).
    const auto normalized = [&](Engine::Vec2 p) { return Engine::Vec2{p.x / w, 1 - p.y / h}; };
    const Engine::Vec2 back =
        Widget<Engine::UI::RectTransform>("ShopUI", "Back")->WorldBounds().Center();

    App::AutoplayOptions options;
    options.shop = true;
    App::Autoplay player(options);
    std::vector<Engine::Vec2> presses;
    Engine::Input& input = Engine::Input::Instance();
    for (uint64_t frame = 1; frame <= 300; ++frame) {
        input.BeginFrame(frame);
        if (input.IsDown()) {
            presses.push_back(input.Position());
            // As on the screen: a press on the ad goes to the ad, and none reaches the game while
            // the ad shows.
            const Engine::Vec2 at = normalized(input.Position());
            sdk->Overlays().Press(at.x, at.y);
        }
        player.Tick(frame);
    }
    ASSERT_GE(presses.size(), 2u);
    const Engine::Vec2 first = normalized(presses.front());
    EXPECT_TRUE(button.Contains(first.x, first.y))
        << "the first press is on the ad's close button, not at " << presses.front().x << ", "
        << presses.front().y;
    EXPECT_TRUE(sdk->Overlays().FullScreen().empty());
    EXPECT_EQ(player.Interstitials(), 1);
    EXPECT_NEAR(presses[1].x, back.x, 1.0f) << "then the shop's Back";
    EXPECT_NEAR(presses[1].y, back.y, 1.0f);
    input.ClearScripted();
}

}  // namespace
