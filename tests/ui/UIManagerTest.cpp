/*
 * Drives the UIManager singleton through showing, closing, destroying and reloading small test
 * screens, and checks the result from three sides: the manager's own queries, the objects below
 * the canvases, and the order of hook calls. The screens write their hooks to one shared journal.
 * The manager and the journal outlive a single test, so the fixture builds a new scene,
 * initializes the manager against it and then empties the journal. Screens are addressed by name,
 * so the class name, the registered name and the name of the UI object have to agree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/UIManager.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Calls = std::vector<std::string>;

// Every hook call of every test screen, as "Name.Hook".
Calls& Journal() {
    // Lives until the program ends and is shared by the whole run, so a test that compares it in
    // full relies on the clear at the end of SetUp.
    static Calls calls;
    return calls;
}

// Layout base of the test screens: records its hooks, marks its root with a graphic so the
// drawing order can be read, and remembers the root it was given.
template <EUICanvas Layer>
class RecordingUIBase : public UIBase {
public:
    EUICanvas GetUICanvas() override { return Layer; }
    void OnInitialize(Engine::Transform* uiRoot) override {
        Tran_UIRoot = uiRoot;
        Gobj_Title = uiRoot->Find("Panel/Title");
        // This Image is what DrawOrder later finds. It sits on the root, so the name read from it
        // is the name of the screen.
        uiRoot->gameObject()->AddComponent<Engine::UI::Image>();
        Record("OnInitialize");
    }
    void OnShow(const UIArgs& paras) override {
        // The first argument must hold a std::string, since any_cast throws for another type, a
        // string literal included. Passing std::string("again") records "MiddleUI.OnShow:again";
        // with no arguments the entry is plain "MiddleUI.OnShow".
        Record("OnShow" +
               (paras.empty() ? std::string() : ":" + std::any_cast<std::string>(paras[0])));
    }
    void OnClose() override { Record("OnClose"); }
    void OnDestory() override { Record("OnDestory"); }

    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Transform* Gobj_Title = nullptr;

protected:
    virtual const char* Name() const = 0;
    void Record(const std::string& hook) { Journal().push_back(std::string(Name()) + "." + hook); }
};

// #Class turns the class name into the text used in the journal, so the entries match the names
// passed to ShowGameUI. The Name override is private, but the base still reaches it through the
// virtual call.
#define TEST_SCREEN(Class, Layer)                            \
    class Class : public RecordingUIBase<Layer> {            \
        const char* Name() const override { return #Class; } \
    };
TEST_SCREEN(BottomUI, EUICanvas::Bottom)
TEST_SCREEN(MiddleUI, EUICanvas::Middle)
TEST_SCREEN(TopUI, EUICanvas::Top)
TEST_SCREEN(Top2UI, EUICanvas::Top)
TEST_SCREEN(NoTemplateUI, EUICanvas::Middle)
#undef TEST_SCREEN

// Hides only when the test finishes its exit animation.
class AnimatedUI : public RecordingUIBase<EUICanvas::Middle> {
public:
    // Keeps the callback instead of running it, so the manager goes on treating the screen as
    // visible until a test calls pending.
    void DoCloseAnimation(const UICallback& callback) override { pending = callback; }
    // Static, so a test can reach it without the screen object. It would carry over into the next
    // test, which is why SetUp and TearDown both reset it.
    static inline UICallback pending;

private:
    const char* Name() const override { return "AnimatedUI"; }
};

// Opens a top screen with itself and closes it again with itself, from inside its hooks.
class OpenerUI : public RecordingUIBase<EUICanvas::Bottom> {
public:
    // The base call comes first so that the opener's own entry is in the journal before those of
    // the screen it opens.
    void OnShow(const UIArgs& paras) override {
        RecordingUIBase::OnShow(paras);
        UIManager::Instance().ShowGameUI("TopUI");
    }
    // Same order as in OnShow: the opener's close is recorded before the nested close of TopUI.
    void OnClose() override {
        RecordingUIBase::OnClose();
        UIManager::Instance().CloseGameUI("TopUI");
    }

private:
    const char* Name() const override { return "OpenerUI"; }
};

// Runs before each test. Registering the same class again under its own name is accepted, so the
// repeats do no harm.
void RegisterTestScreens() {
    UIFRAMEWORK_REGISTER_UI(BottomUI);
    UIFRAMEWORK_REGISTER_UI(MiddleUI);
    UIFRAMEWORK_REGISTER_UI(TopUI);
    UIFRAMEWORK_REGISTER_UI(Top2UI);
    UIFRAMEWORK_REGISTER_UI(NoTemplateUI);
    UIFRAMEWORK_REGISTER_UI(AnimatedUI);
    UIFRAMEWORK_REGISTER_UI(OpenerUI);
}

class UIManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::ResourceStore::Instance().UnmountAll();
        // A fatal failure here makes gtest skip the test body, so no test runs without its
        // templates.
        ASSERT_TRUE(Engine::ResourceStore::Instance().Mount(WASH_UI_TEST_DATA));
        Engine::TemplateStore::Instance().Clear();
        RegisterTestScreens();
        AnimatedUI::pending = nullptr;

        // Must precede the Create calls below: they are given no scene, so the objects depend on
        // which one is active.
        Engine::Scene::SetActive(&scene);
        GameObject* root = GameObject::Create("UIRoot");
        // Made top first: the drawing order has to come from the canvases' sorting orders.
        for (auto [name, order] :
             {std::pair{"TopCanvas", 2}, {"MiddleCanvas", 1}, {"BottomCanvas", 0}})
            GameObject::Create(name, root->transform())
                ->AddComponent<Engine::UI::Canvas>()
                ->SetSortingOrder(order);
        GameObject::Create("UICamera", root->transform())->AddComponent<Engine::Camera>();
        UI().Initialize();  // also lets go of the screens of the previous test's scene
        // Comes last, so that hooks run while the manager lets go of old screens cannot show up in
        // a test's expected calls.
        Journal().clear();
    }

    void TearDown() override {
        AnimatedUI::pending = nullptr;
        // The scene is a fixture member and is destroyed after TearDown, so the global pointer to
        // it has to be dropped first.
        Engine::Scene::SetActive(nullptr);
        Engine::TemplateStore::Instance().Clear();
    }

    static UIManager& UI() { return UIManager::Instance(); }
    // The screen's UI object on its canvas, hidden ones included.
    GameObject* View(const char* name) const {
        // Looks up a path such as "TopCanvas/TopUI" below the root. A missing screen gives
        // nullptr, which tests use to prove that nothing was made or that it is gone.
        Engine::Transform* t =
            scene.Find("/UIRoot")->transform()->Find(std::string(Canvas(name)) + "/" + name);
        return t ? t->gameObject() : nullptr;
    }
    // Chooses the canvas by name prefix, so it must stay in step with the layer each test screen
    // declares. "Top2UI" matches "Top"; AnimatedUI and GhostUI match no prefix and fall through to
    // the middle canvas.
    static const char* Canvas(const char* name) {
        std::string n = name;
        if (n.starts_with("Top")) return "TopCanvas";
        if (n.starts_with("Bottom") || n.starts_with("Opener")) return "BottomCanvas";
        return "MiddleCanvas";
    }
    // Screens in the order their graphics are drawn, bottom first.
    Calls DrawOrder() const {
        Calls order;
        // Yields one entry per graphic, not per screen. The lists expected by the tests hold only
        // because each visible screen contributes just its root Image; another graphic in a
        // template would add a name.
        for (const Engine::UI::DrawItem& item : Engine::UI::CollectAllDrawItems(scene))
            order.push_back(item.graphic->gameObject()->Name());
        return order;
    }

    Engine::Scene scene{"UITest"};
};

TEST_F(UIManagerTest, InitializeFindsTheCanvasesAndTheCamera) {
    ASSERT_NE(UI().BottomCanvas(), nullptr);
    EXPECT_EQ(UI().BottomCanvas()->gameObject()->Name(), "BottomCanvas");
    EXPECT_EQ(UI().MiddleCanvas()->gameObject()->Name(), "MiddleCanvas");
    EXPECT_EQ(UI().TopCanvas()->gameObject()->Name(), "TopCanvas");
    EXPECT_NE(UI().UICamera(), nullptr);
    EXPECT_EQ(UI().respath, "Prefabs/UI/");
}

TEST_F(UIManagerTest, FirstShowClonesAndPreparesTheScreenOnItsCanvas) {
    UI().ShowGameUI("TopUI");
    GameObject* view = View("TopUI");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_NE(view->GetComponent<Engine::UI::Canvas>(), nullptr);
    EXPECT_NE(view->GetComponent<Engine::UI::GraphicRaycaster>(), nullptr);
    // The template's own pose is replaced: scale 1, no turn, stretched over the canvas.
    EXPECT_EQ(view->transform()->LocalScale(), (Engine::Vec3{1, 1, 1}));
    EXPECT_EQ(view->transform()->LocalPosition().z, 0.0f);
    auto* rect = view->GetComponent<Engine::UI::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // Anchors on the parent's corners together with zero offsets below make the rect coincide with
    // the canvas, whatever size the canvas has.
    EXPECT_EQ(rect->AnchorMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->AnchorMax(), (Engine::Vec2{1, 1}));
    EXPECT_EQ(rect->Pivot(), (Engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rect->OffsetMin(), (Engine::Vec2{0, 0}));
    EXPECT_EQ(rect->OffsetMax(), (Engine::Vec2{0, 0}));
    EXPECT_TRUE(UI().IsUILoad("TopUI") && UI().IsUIOpened("TopUI") && UI().IsTheUIShowing("TopUI"));
    EXPECT_TRUE(UI().IsTheUICurrent("TopUI"));
}

TEST_F(UIManagerTest, ShowingAVisibleScreenAgainOnlyBringsItToTheFront) {
    UI().ShowGameUI("BottomUI");
    UI().ShowGameUI("MiddleUI");
    // The third show runs no hook, since the screen is already visible. It only changes the
    // current name, and the count stays at 2 instead of rising to 3.
    UI().ShowGameUI("BottomUI");
    EXPECT_EQ(Journal(), (Calls{"BottomUI.OnInitialize", "BottomUI.OnShow", "MiddleUI.OnInitialize",
                                "MiddleUI.OnShow"}));
    EXPECT_EQ(UI().CurrentView_Name(), "BottomUI");
    EXPECT_EQ(UI().ShowingViewCount(), 2);
}

TEST_F(UIManagerTest, ShowCloseShowReusesTheScreenWithoutInitializingAgain) {
    UI().ShowGameUI("MiddleUI");
    GameObject* first = View("MiddleUI");
    UI().CloseGameUI("MiddleUI");
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(UI().IsTheUIShowing("MiddleUI"));
    EXPECT_TRUE(UI().IsUILoad("MiddleUI"));
    EXPECT_EQ(UI().CurrentView_Name(), "MiddleUI");  // closing does not change it
    UI().ShowGameUI("MiddleUI", {std::string("again")});
    // Comparing pointers proves that the hidden object was reused and not replaced by a new clone
    // of the same name.
    EXPECT_EQ(View("MiddleUI"), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(Journal(), (Calls{"MiddleUI.OnInitialize", "MiddleUI.OnShow", "MiddleUI.OnClose",
                                "MiddleUI.OnShow:again"}));
}

TEST_F(UIManagerTest, CloseRunsTheCallbackOnlyForAVisibleScreen) {
    int callbacks = 0;
    // Counts through a reference to the local, so the callback must not run after this test has
    // returned. Of the three closes only the middle one finds a visible screen, which gives 1.
    UICallback count = UICallback::FromFunctor([&callbacks] { ++callbacks; });
    UI().CloseGameUI("MiddleUI", count);  // never shown
    UI().ShowGameUI("MiddleUI");
    UI().CloseGameUI("MiddleUI", count);
    UI().CloseGameUI("MiddleUI", count);  // already hidden
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Journal(), (Calls{"MiddleUI.OnInitialize", "MiddleUI.OnShow", "MiddleUI.OnClose"}));
}

TEST_F(UIManagerTest, AnAnimatedScreenStaysVisibleUntilItsExitEnds) {
    int callbacks = 0;
    UI().ShowGameUI("AnimatedUI");
    UI().CloseGameUI("AnimatedUI", UICallback::FromFunctor([&callbacks] { ++callbacks; }));
    EXPECT_TRUE(UI().IsTheUIShowing("AnimatedUI"));
    EXPECT_TRUE(View("AnimatedUI")->ActiveSelf());
    // Fatal on purpose: the next line calls the stored callback, which has to exist.
    ASSERT_TRUE(AnimatedUI::pending);
    AnimatedUI::pending();
    AnimatedUI::pending();  // a second run changes nothing
    EXPECT_FALSE(UI().IsTheUIShowing("AnimatedUI"));
    EXPECT_FALSE(View("AnimatedUI")->ActiveSelf());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(UIManagerTest, UnregisteredNameIsLoggedAndChangesNothing) {
    UI().ShowGameUI("MiddleUI");
    // Created after the first show, so the capture holds only what the failing show logs.
    Engine::LogCapture log;
    UI().ShowGameUI("GhostUI");  // has a template, but no registered class
    EXPECT_EQ(log.Count(LogLevel::Error, "Can't find ui type with name :GhostUI"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "The name of the UIClass [ GhostUI ] is not exist"), 1);
    auto entries = log.Entries();
    // The counts above check level and text only; this search also ties the message to its tag.
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const Engine::LogEntry& e) {
        return e.tag == "Qet" && e.text == "The name of the UIClass [ GhostUI ] is not exist";
    }));
    EXPECT_FALSE(UI().IsUILoad("GhostUI") || UI().IsUIOpened("GhostUI"));
    EXPECT_EQ(View("GhostUI"), nullptr);
    // A failed show must leave the current name alone, so the name may change only once the screen
    // is known to be available.
    EXPECT_EQ(UI().CurrentView_Name(), "MiddleUI");
    EXPECT_EQ(UI().ShowingViewCount(), 1);
}

TEST_F(UIManagerTest, LayoutBasesAndClashingNamesAreNotRegistered) {
    Engine::LogCapture log;
    // The class is an ordinary screen here, so it is the name ending in "Base" that gets it
    // refused. The next call fails because the name already belongs to another class.
    EXPECT_FALSE(UIFramework::UIClassTable::Register<MiddleUI>("MiddleUIBase"));
    EXPECT_FALSE(UIFramework::UIClassTable::Register<TopUI>("MiddleUI"));
    EXPECT_TRUE(UIFRAMEWORK_REGISTER_UI(MiddleUI));  // the same class again is fine
    // One error for each refusal; the accepted repeat adds none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(UIFramework::UIClassTable::ClassNameOf("Game::Screens::MenuUI"), "MenuUI");
}

TEST_F(UIManagerTest, MissingTemplateShowsNothingAndIsRecoveredOnTheNextShow) {
    Engine::LogCapture log;
    UI().ShowGameUI("NoTemplateUI");
    EXPECT_EQ(log.Count(LogLevel::Error, "The Game view/ui [ NoTemplateUI ] is not exist"), 1);
    EXPECT_FALSE(UI().IsUILoad("NoTemplateUI"));
    // This half-made state, opened but not loaded, is what the second show has to detect and clear
    // up.
    EXPECT_TRUE(UI().IsUIOpened("NoTemplateUI"));  // the logic object stays
    EXPECT_EQ(UI().ShowingViewCount(), 0);

    UI().ShowGameUI("NoTemplateUI");
    EXPECT_EQ(log.Count(LogLevel::Warning, "The conflict in viewDic&uiDic.Skip..."), 1);
    // The leftover object is destroyed without ever having been initialized, as there was no root
    // to hand it. The new one fails in the same way, so the error count below, which covers both
    // shows, reaches 2.
    EXPECT_EQ(Journal(), (Calls{"NoTemplateUI.OnDestory"}));
    EXPECT_EQ(log.Count(LogLevel::Error, "The Game view/ui [ NoTemplateUI ] is not exist"), 2);
}

TEST_F(UIManagerTest, TopCanvasDrawsAboveAndTheLatestShownDrawsLastWithinACanvas) {
    // Shown from the top canvas down, so an order based on show time alone would put TopUI first
    // and fail the check.
    for (const char* name : {"TopUI", "Top2UI", "MiddleUI", "BottomUI"}) UI().ShowGameUI(name);
    EXPECT_EQ(DrawOrder(), (Calls{"BottomUI", "MiddleUI", "TopUI", "Top2UI"}));
    UI().ShowGameUI("TopUI");  // brought to the front of its canvas only
    EXPECT_EQ(DrawOrder(), (Calls{"BottomUI", "MiddleUI", "Top2UI", "TopUI"}));
    UI().CloseGameUI("Top2UI");
    EXPECT_EQ(DrawOrder(), (Calls{"BottomUI", "MiddleUI", "TopUI"}));
}

TEST_F(UIManagerTest, InitializeIsGivenTheClonedRoot) {
    UI().ShowGameUI("BottomUI");
    // The hook found its widget below the clone, not below the stored template.
    Engine::Transform* title = View("BottomUI")->transform()->Find("Panel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->gameObject()->GetScene(), &scene);
}

TEST_F(UIManagerTest, CloseAllClosesEveryVisibleScreen) {
    for (const char* name : {"BottomUI", "MiddleUI", "TopUI", "Top2UI"}) UI().ShowGameUI(name);
    // Leaves the bottom and middle screens visible, so the later call meets both visible and
    // already hidden ones.
    UI().CloseAllGameUIInCanvas(EUICanvas::Top);
    EXPECT_EQ(UI().ShowingViewCount(), 2);
    EXPECT_FALSE(UI().IsTheUIShowing("TopUI") || UI().IsTheUIShowing("Top2UI"));
    UI().CloseAllGameUI();
    EXPECT_EQ(UI().ShowingViewCount(), 0);
    for (const char* name : {"BottomUI", "MiddleUI", "TopUI", "Top2UI"}) {
        EXPECT_FALSE(View(name)->ActiveSelf()) << name;
        EXPECT_TRUE(UI().IsUILoad(name)) << name;
    }
}

TEST_F(UIManagerTest, HooksMayShowAndCloseOtherScreens) {
    UI().ShowGameUI("OpenerUI");
    // The nested show happens inside the opener's OnShow and still ends up current, so the manager
    // must not set the opener's name after running that hook.
    EXPECT_EQ(UI().CurrentView_Name(), "TopUI");
    EXPECT_EQ(UI().ShowingViewCount(), 2);
    // The set of visible screens shrinks while the manager is closing them. TopUI must be skipped
    // once the opener has closed it, or its OnClose would appear twice in the journal.
    UI().CloseAllGameUI();  // the opener's close already closes the top screen
    EXPECT_EQ(UI().ShowingViewCount(), 0);
    EXPECT_EQ(Journal(), (Calls{"OpenerUI.OnInitialize", "OpenerUI.OnShow", "TopUI.OnInitialize",
                                "TopUI.OnShow", "OpenerUI.OnClose", "TopUI.OnClose"}));
}

TEST_F(UIManagerTest, DestroyRemovesVisibleScreensAndKeepsHiddenOnes) {
    for (const char* name : {"BottomUI", "MiddleUI", "TopUI"}) UI().ShowGameUI(name);
    UI().CloseGameUI("MiddleUI");
    Journal().clear();

    UI().DestroyAllGameUI();
    // Each visible screen is closed before it is destroyed. The hidden MiddleUI gets no hook at
    // all and stays loaded.
    EXPECT_EQ(Journal(), (Calls{"BottomUI.OnClose", "BottomUI.OnDestory", "TopUI.OnClose",
                                "TopUI.OnDestory"}));
    EXPECT_FALSE(UI().IsUILoad("BottomUI") || UI().IsUIOpened("BottomUI"));
    EXPECT_TRUE(UI().IsUILoad("MiddleUI") && UI().IsUIOpened("MiddleUI"));
    // Destroyed objects leave the scene at the flush, so the views are looked up only after it.
    scene.FlushDestroyed();
    EXPECT_EQ(View("BottomUI"), nullptr);
    EXPECT_EQ(View("TopUI"), nullptr);
    EXPECT_NE(View("MiddleUI"), nullptr);

    Engine::LogCapture log;
    UI().DestoryGameUI("BottomUI");
    EXPECT_EQ(
        log.Count(LogLevel::Warning, "The _mViewDic doesn't contain GameObject [ BottomUI ]."), 1);

    // A destroyed screen is made anew, OnInitialize included.
    Journal().clear();
    UI().ShowGameUI("BottomUI");
    EXPECT_EQ(Journal(), (Calls{"BottomUI.OnInitialize", "BottomUI.OnShow"}));
}

TEST_F(UIManagerTest, AScreenDestroyedBehindTheManagersBackIsLoadedAgain) {
    UI().ShowGameUI("MiddleUI");
    scene.DestroyImmediate(View("MiddleUI"));
    // The manager was not told about the destruction, so its query has to notice that the object
    // is gone and not just that an entry exists.
    EXPECT_FALSE(UI().IsUILoad("MiddleUI"));
    Engine::LogCapture log;
    UI().ShowGameUI("MiddleUI");  // the old logic object is dropped, a new pair is made
    // The logic object outlived its view, so this takes the same recovery path as a screen whose
    // template was missing.
    EXPECT_EQ(log.Count(LogLevel::Warning, "The conflict in viewDic&uiDic.Skip..."), 1);
    ASSERT_NE(View("MiddleUI"), nullptr);
    EXPECT_TRUE(View("MiddleUI")->ActiveSelf());
    EXPECT_TRUE(UI().IsTheUIShowing("MiddleUI"));
}

}  // namespace
