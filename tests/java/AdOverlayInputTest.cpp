// The desktop ad overlays in a running app: presses on a shown overlay are taken by it (closing
// it, or sending the SDK's callback) and never reach the UI or the game; other presses do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/AppHost.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/GameClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHost.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "java/SceneMessages.h"
#include "java/desktop/AdOverlayHost.h"
#include "java/desktop/DesktopPlatform.h"

using namespace Engine;
using namespace Engine::Java::Desktop;

namespace {

using Strings = std::vector<std::string>;

class AdOverlayInput : public ::testing::Test {
protected:
    static constexpr int kWidth = 270, kHeight = 480;

    void SetUp() override {
        Input::Instance().Reset();
        UI::UIResources::Instance().Clear();  // textures of an earlier context come back empty
        Java::SceneMessages::Instance().ClearPending();
        AppOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.fixedDt = 1.0f / 30;
        ASSERT_TRUE(host.Open(o));
        Scene::SetActive(&scene);

        // A black 3D pass under a UI that is one big button: every press that reaches the UI
        // clicks it.
        auto* cam = GameObject::Create("Camera", nullptr, &scene)->AddComponent<Camera>();
        cam->depth = -1;
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        GameObject* root = UI::CreateUIRoot(scene);
        GameObject* go = GameObject::Create("Everything", root->transform()->Find("TopCanvas"));
        UI::RectTransform* rt = UI::EnsureRectTransform(go);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        go->AddComponent<UI::Image>()->SetColor(Color::Clear());
        go->AddComponent<UI::Button>()->onClick.AddListener([this] { ++uiClicks; });
        ui = std::make_unique<UI::UISystem>(scene);
        uiHost = std::make_unique<UI::UIHost>(host, *ui);
        uiHost->SetUICamera(
            root->transform()->Find("UICamera")->gameObject()->GetComponent<Camera>());

        DesktopSdkOptions options;
        options.videoSeconds = 1.0f;
        sdk = InstallDesktopPlatform(options);
        ads = std::make_unique<AdOverlayHost>(host);
        for (const char* m : {"ADClose", "ShowAwardVideoCallBack", "ShowAwardVideoFailedCallBack"})
            receiver.Add(m, [this, m = std::string(m)](const std::string& a) {
                sent.push_back(m + "|" + a);
            });
        Java::SceneMessages::Instance().Register(DesktopSdk::kCallbackObject, &receiver);
        host.AddFrameHook(FramePhase::FrameStart, [] { Java::DeliverPendingMessages(); });
        host.AddFrameHook(FramePhase::AfterComponents, [this] {
            if (Input::Instance().IsDown()) ++gamePresses;
        });
    }

    void TearDown() override {
        Java::SceneMessages::Instance().Unregister(DesktopSdk::kCallbackObject, &receiver);
        ads.reset();
        uiHost.reset();
        ui.reset();
        Scene::SetActive(nullptr);
        host.Close();
        Input::Instance().Reset();
        Java::SceneMessages::Instance().ClearPending();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host.RunFrame(scene);
    }
    // A press and release at a point in overlay units (0..1, top-left origin), then frames
    // enough for the UI's click and the SDK's callback to arrive.
    void Tap(float x, float y) {
        const Vec2 p{x * kWidth, (1.0f - y) * kHeight};
        const uint64_t f = GameClock::FrameCount() + 1;
        Input::Instance().QueueScripted({f, PointerPhase::Down, p});
        Input::Instance().QueueScripted({f + 1, PointerPhase::Up, p});
        Frames(4);
    }
    static Vec2 Centre(const NormRect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    void Tap(Vec2 p) { Tap(p.x, p.y); }

    AppHost host;
    Scene scene{"ad-overlays"};
    std::unique_ptr<UI::UISystem> ui;
    std::unique_ptr<UI::UIHost> uiHost;
    std::shared_ptr<DesktopSdk> sdk;
    std::unique_ptr<AdOverlayHost> ads;
    Java::MessageMethodTable receiver;
    Strings sent;
    int uiClicks = 0, gamePresses = 0;
};

TEST_F(AdOverlayInput, BannerTakesOnlyItsStripAndItsCloseMarkClosesIt) {
    sdk->Overlays().ShowBanner(true);
    Tap(0.5f, 0.5f);  // above the strip: the UI and the game get it
    EXPECT_EQ(uiClicks, 1);
    EXPECT_EQ(gamePresses, 1);

    Tap(0.2f, Centre(AdOverlays::BannerArea(true)).y);  // on the strip: an ad click
    EXPECT_TRUE(sdk->Overlays().Banner().shown);
    EXPECT_TRUE(sent.empty());

    Tap(Centre(AdOverlays::BannerCloseMark(true)));
    EXPECT_FALSE(sdk->Overlays().Banner().shown);
    EXPECT_EQ(sent, Strings{"ADClose|BANNER,bottom"});
    EXPECT_EQ(uiClicks, 1);  // neither press on the strip got through
    EXPECT_EQ(gamePresses, 1);

    Tap(Centre(AdOverlays::BannerCloseMark(true)));  // the banner is gone: the UI's again
    EXPECT_EQ(uiClicks, 2);
}

TEST_F(AdOverlayInput, FullScreenAdsTakeEveryPressUntilClosed) {
    struct Case {
        const char* name;
        bool video;
        Vec2 close;
        std::string expected;
    };
    const Case cases[] = {
        {"interstitial, big button", false, Centre(AdOverlays::InterstitialCloseButton()),
         "ADClose|INTERSTITIAL_VIDEO,NextLevelVideo"},
        {"interstitial, close mark", false, Centre(AdOverlays::FullScreenCloseMark()),
         "ADClose|INTERSTITIAL_VIDEO,NextLevelVideo"},
        {"video closed early", true, Centre(AdOverlays::FullScreenCloseMark()),
         "ShowAwardVideoFailedCallBack|LuckyBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        if (c.video)
            ASSERT_TRUE(sdk->Overlays().ShowRewardedVideo("LuckyBox"));
        else
            sdk->Overlays().ShowInterstitial("INTERSTITIAL_VIDEO", "NextLevelVideo");
        Tap(0.5f, 0.5f);
        Tap(0.1f, 0.97f);  // where a banner's strip would be
        EXPECT_TRUE(sdk->Overlays().BlocksInput());
        EXPECT_TRUE(sent.empty());
        Tap(c.close);
        EXPECT_FALSE(sdk->Overlays().BlocksInput());
        EXPECT_EQ(sent, Strings{c.expected});
    }
    EXPECT_EQ(uiClicks, 0);
    EXPECT_EQ(gamePresses, 0);
}

TEST_F(AdOverlayInput, VideoWatchedToTheEndReportsTheEventTypeItWasOpenedWith) {
    ASSERT_TRUE(sdk->Overlays().ShowRewardedVideo("SkinShop"));
    Frames(25);  // 1 s at 30 frames a second, less a little
    EXPECT_TRUE(sent.empty());
    Frames(10);
    EXPECT_EQ(sent, Strings{"ShowAwardVideoCallBack|SkinShop"});
    Tap(0.5f, 0.5f);  // nothing shown any more
    EXPECT_EQ(uiClicks, 1);
}

TEST_F(AdOverlayInput, OverlaysDrawAboveTheCanvases) {
    auto pixel = [](int x, int y) {  // top-left origin
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(Renderer::Instance().ReadPixels(px, w, h));
        const uint8_t* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
        return p[0] + p[1] + p[2];
    };
    const int stripY = kHeight - 10, midY = kHeight / 2;
    Frames(1);
    Renderer::Instance().RenderFrame(scene);  // draw again unswapped to read a defined buffer
    EXPECT_LT(pixel(40, stripY), 30);

    sdk->Overlays().ShowBanner(true);
    Frames(1);
    Renderer::Instance().RenderFrame(scene);
    EXPECT_GT(pixel(40, stripY), 600);  // the light strip over the black scene
    EXPECT_LT(pixel(40, midY), 30);

    sdk->Overlays().ShowInterstitial("INTERSTITIAL", "BackMenuVideo");
    Frames(1);
    Renderer::Instance().RenderFrame(scene);
    EXPECT_GT(pixel(28, midY), 600);  // the white card, beside its picture
}

}  // namespace
