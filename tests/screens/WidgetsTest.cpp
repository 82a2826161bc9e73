/*
 * Builds the game's UI widgets in a fixture scene and drives them with simulated taps and
 * hand-advanced frames, so cool-downs, tweens and delays pass in test time. Each test puts a sized
 * object in the scene or under a canvas, adds the component, acts on it and reads back text,
 * colour, mesh, active state or the list of played effects. The last test builds its widgets from
 * template text instead and checks the parsed properties. Some state outlives a single widget,
 * such as the progress bar's source and the resource cache, so the tests that depend on it reset
 * it themselves.
 */
#include <cmath>

#include "ScreensFixture.h"
#include "economy/SkinLogic/FixCenterOnShow.h"
#include "engine/log/Log.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UITemplates.h"
#include "ui/widgets/Empty4Raycast.h"
#include "ui/widgets/Gradient.h"
#include "ui/widgets/TweenNumber.h"
#include "ui/widgets/UIBtnDelay.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIClickSound.h"
#include "ui/widgets/UIText.h"
#include "ui/widgets/WashProgressBar.h"
#include "ui/widgets/WidgetTemplates.h"

using namespace ScreensTest;
using Engine::GameObject;

namespace {

class Widgets : public ScreensFixture {
protected:
    // A 300 x 120 object at the middle of the bottom canvas.
    GameObject* Widget(const char* name, Engine::Transform* parent = nullptr) {
        // A given parent replaces the canvas, so a test can nest one widget inside another.
        GameObject* go = GameObject::Create(name, parent ? parent : canvases[0]->transform());
        Engine::UI::EnsureRectTransform(go)->SetSizeDelta({300, 120});
        return go;
    }
    UIButton* Button(int* clicks) {
        GameObject* go = Widget("Button");
        // The Image is what a tap hits. The cool-down works by switching this graphic's raycast
        // target off, so a button without one behaves differently.
        go->AddComponent<Engine::UI::Image>();
        auto* b = go->AddComponent<UIButton>();
        // The listener keeps the caller's pointer, so the counter must stay alive for as long as
        // the button can be clicked.
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

}  // namespace

TEST_F(Widgets, ButtonCoolDownSwallowsTheSecondQuickTapThenReactsAgain) {
    StartSound();
    int clicks = 0;
    UIButton* b = Button(&clicks);
    ASSERT_EQ(b->Raycaster(), b->gameObject()->GetComponent<Engine::UI::Image>());

    Tap(b->gameObject());
    EXPECT_EQ(clicks, 1);
    // The cool-down shows up as a graphic that no longer takes raycasts, which is why a tap during
    // it does not arrive at all.
    EXPECT_FALSE(b->Raycaster()->RaycastTarget());
    Run(0.3f);
    Tap(b->gameObject());  // inside the 0.5 s cool-down: never reaches the button
    EXPECT_EQ(clicks, 1);
    // The clock now stands at 0.6 s after the first tap. Had the swallowed tap at 0.3 s restarted
    // the cool-down, it would last until 0.8 s and the next check would fail.
    Run(0.3f);
    EXPECT_TRUE(b->Raycaster()->RaycastTarget());
    Tap(b->gameObject());
    EXPECT_EQ(clicks, 2);
    // The click sound played once per delivered click, before the screen's handler.
    EXPECT_EQ(PlayedEffects(), (Strings{"btn1", "btn1"}));
    EXPECT_EQ(b->BtnSound(), "btn1");
}

TEST_F(Widgets, ButtonWithoutCoolDownTakesEveryTapAndSoundOffStillClicks) {
    SoundManager* sound = StartSound();
    sound->SetSoundState(false);
    int clicks = 0;
    UIButton* b = Button(&clicks);
    // With a timer of 0 the two taps below count although no time is run between them.
    b->SetCDTimer(0);
    Tap(b->gameObject());
    Tap(b->gameObject());
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(PlayedEffects().empty());

    // Switching the cool-down back on attaches it again; silencing the button keeps it working.
    b->SetCDTimer(0.5f);
    b->SetBtnNeedSound(false);
    // Sound is on again for the whole game, so the silence checked below can come only from the
    // button's own flag.
    sound->SetSoundState(true);
    Tap(b->gameObject());
    Tap(b->gameObject());
    // Two clicks from before plus one: the second of these taps falls into the restored cool-down.
    EXPECT_EQ(clicks, 3);
    EXPECT_TRUE(PlayedEffects().empty());
    // The effect is heard below despite the earlier SetBtnNeedSound(false), so this call also
    // turns the button's own sound back on.
    b->SetBtnSound("getAward", true);
    // Outlasts the 0.5 s cool-down that the last delivered tap began.
    Run(0.6f);
    Tap(b->gameObject());
    EXPECT_EQ(PlayedEffects(), (Strings{"getAward"}));
}

TEST_F(Widgets, ButtonWithoutTargetGraphicWarnsOnEveryClickAndStillRuns) {
    StartSound();
    // The touch lands on a child graphic and bubbles up to the button, which has none itself.
    GameObject* go = Widget("Bare");
    GameObject* face = Widget("Face", go->transform());
    face->AddComponent<Engine::UI::Image>();
    auto* b = go->AddComponent<UIButton>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Engine::LogCapture log;
    Tap(go);
    Tap(go);
    // Both taps count with the default cool-down still set: the button has no graphic of its own
    // whose raycast target could be switched off.
    EXPECT_EQ(clicks, 2);
    int warnings = 0;
    // Entries are matched by level and exact text, so unrelated log lines cannot change the count.
    for (const auto& e : log.Entries())
        if (e.level == Engine::LogLevel::Warning && e.text == UIButton::kCDNoGraphicWarning)
            ++warnings;
    EXPECT_EQ(warnings, 2);
}

TEST_F(Widgets, ButtonReportsHoverAndPressAndServesAsRewardButton) {
    int clicks = 0;
    UIButton* b = Button(&clicks);
    // Three taps follow without any time run between them, so the cool-down has to be out of the
    // way.
    b->SetCDTimer(0);
    std::vector<std::string> seen;
    b->onHover = Extend::Event::Callback<bool>::FromFunctor(
        [&](bool v) { seen.push_back(v ? "enter" : "exit"); });
    b->onPress = Extend::Event::Callback<bool>::FromFunctor(
        [&](bool v) { seen.push_back(v ? "down" : "up"); });
    Tap(b->gameObject());
    // One tap is a whole pointer visit, so hover brackets press.
    EXPECT_EQ(seen, (Strings{"enter", "down", "up", "exit"}));

    struct Reward {
        int paid = 0;
        void Pay() { ++paid; }
    } reward;
    // The ads code sees a button through this interface only; the calls below must act on the same
    // click list that a tap fires.
    AdsLogic::IRewardButton* seam = b;
    seam->AddClickListener(EXTEND_CALLBACK(&reward, &Reward::Pay));
    Tap(b->gameObject());
    EXPECT_EQ(reward.paid, 1);
    // This callback is built afresh, so removal has to match by target object and method, not by
    // the instance that was added.
    seam->RemoveClickListener(EXTEND_CALLBACK(&reward, &Reward::Pay));
    Tap(b->gameObject());
    EXPECT_EQ(reward.paid, 1);
    // All three taps reached the first listener: adding and removing the reward handler leaves the
    // others in place.
    EXPECT_EQ(clicks, 3);
    seam->SetButtonVisible(false);
    EXPECT_FALSE(b->gameObject()->ActiveSelf());
}

TEST_F(Widgets, ClickSoundOnAnotherClickableWidget) {
    StartSound();
    GameObject* go = Widget("Cell");
    // There is no button here. The raycast component makes the cell tappable and the sound
    // component reacts to the click by itself.
    go->AddComponent<Empty4Raycast>();
    go->AddComponent<UIClickSound>();
    Tap(go);
    EXPECT_EQ(PlayedEffects(), (Strings{"btn1"}));
}

TEST_F(Widgets, EmptyRaycastDrawsNothingButCatchesTouches) {
    GameObject* go = Widget("Catcher");
    auto* e = go->AddComponent<Empty4Raycast>();
    EXPECT_EQ(e->GetMesh().CurrentVertCount(), 0);
    ui->Layout();
    // The point is hit although the mesh has no vertices, so catching a touch depends on the
    // rectangle and not on anything drawn.
    EXPECT_TRUE(ui->IsPointerOverUI(Engine::UI::EnsureRectTransform(go)->WorldBounds().Center()));
}

TEST_F(Widgets, GradientColoursByHeight) {
    GameObject* go = Widget("Quad");
    go->AddComponent<Engine::UI::Image>();
    auto* g = go->AddComponent<Gradient>();
    const Engine::Color top{1, 0.8f, 0, 1}, bottom{0, 0.2f, 1, 1};
    g->SetColors(top, bottom);
    const auto& mesh = go->GetComponent<Engine::UI::Image>()->GetMesh();
    ASSERT_EQ(mesh.CurrentVertCount(), 6);  // written back as a triangle stream
    // The quad is centred on its origin and has vertices at two heights only, so each one takes an
    // end colour exactly and the sign of y tells which.
    for (const auto& v : mesh.Vertices())
        EXPECT_EQ(v.color, v.position.y > 0 ? top : bottom) << v.position.y;

    // Vertices in between take their share; a flat range takes the middle colour.
    std::vector<Engine::UI::UIVertex> list(3);
    list[0].position.y = 0;
    list[1].position.y = 5;
    list[2].position.y = 10;
    g->ApplyGradient(list, 0, 3);
    // Height 5 in a range of 0 to 10 is a share of 0.5, so green is 0.2 + 0.5 * (0.8 - 0.2) = 0.5.
    EXPECT_FLOAT_EQ(list[1].color.g, 0.5f);
    std::vector<Engine::UI::UIVertex> flat(2);
    // Both vertices sit at y = 0, so the share would be 0 / 0. The middle colour avoids that: blue
    // is (0 + 1) / 2 = 0.5, and the NaN check below guards the same case.
    g->ApplyGradient(flat, 0, 2);
    EXPECT_FLOAT_EQ(flat[0].color.b, 0.5f);
    EXPECT_FALSE(std::isnan(flat[0].color.r));
    // Empty and reversed ranges leave everything alone.
    flat[0].color = Engine::Color::White();
    // The end index is exclusive, so 1, 1 holds no vertex.
    g->ApplyGradient(flat, 1, 1);
    g->ApplyGradient(flat, 2, 0);
    EXPECT_EQ(flat[0].color, Engine::Color::White());
}

TEST_F(Widgets, GradientOnATextSpansTheWholeText) {
    GameObject* go = Widget("Text");
    Engine::UI::EnsureRectTransform(go)->SetSizeDelta({600, 300});
    auto* text = go->AddComponent<Engine::UI::Text>();
    text->SetFont(Engine::UI::UIResources::Instance().LoadFont("Fonts/DejaVuSans-Bold"));
    ASSERT_TRUE(text->GetFont());
    text->SetFontSize(60);
    // Two lines are needed to tell the cases apart: a gradient applied per glyph would run from
    // white to black on both of them.
    text->SetText("AA\nAA");
    // From white to black the red channel equals the height share itself, which lets the loop
    // below compare it directly.
    go->AddComponent<Gradient>()->SetColors(Engine::Color::White(), Engine::Color::Black());
    const auto& mesh = text->GetMesh();
    ASSERT_GT(mesh.CurrentVertCount(), 0);
    // Both start beyond any real vertex height, so the first vertex replaces them.
    float top = -1e9f, bottom = 1e9f;
    for (const auto& v : mesh.Vertices()) {
        top = std::max(top, v.position.y);
        bottom = std::min(bottom, v.position.y);
    }
    // Each glyph's colour follows its height within the whole text, not within the glyph.
    for (const auto& v : mesh.Vertices())
        EXPECT_NEAR(v.color.r, (v.position.y - bottom) / (top - bottom), 1e-4) << v.position.y;
}

TEST_F(Widgets, TweenNumberCountsLinearlyAndIgnoresItsOwnTarget) {
    GameObject* go = Widget("Num");
    auto* text = go->AddComponent<Engine::UI::Text>();
    auto* num = go->AddComponent<TweenNumber>();
    text->SetText("100");
    // The start value is read from the text: after half of the second, 100 + 0.5 * (130 - 100) =
    // 115.
    num->TweenTo(130, 1.0f, 0);
    Frame(0.5f);
    EXPECT_EQ(text->GetText(), "115");
    Frame(0.5f);
    EXPECT_EQ(text->GetText(), "130");
    num->TweenTo(130, 1.0f, 0);  // already the target: nothing starts
    EXPECT_FALSE(num->Tweener().IsActive());

    // Counting down from an explicit start, after a delay.
    num->TweenTo(130, 100, 1.0f, 0.5f);
    // The explicit start is written at once and then stays through the 0.5 s delay.
    EXPECT_EQ(text->GetText(), "130");
    Frame(0.5f);
    EXPECT_EQ(text->GetText(), "130");
    Frame(0.5f);
    EXPECT_EQ(text->GetText(), "115");
    // Longer than the 0.5 s that remain, so the tween has to stop at its target and not run past
    // 100.
    Frame(0.6f);
    EXPECT_EQ(text->GetText(), "100");

    // A text that is not a number counts from 0.
    text->SetText("lots");
    num->TweenTo(10, 0.1f, 0);
    Frame(0.2f);
    EXPECT_EQ(text->GetText(), "10");
    EXPECT_EQ(TweenNumber::ParseNumber(" 42 "), 42);
    EXPECT_EQ(TweenNumber::ParseNumber("-7"), -7);
    // The whole text must be a number: a trailing letter gives 0 and not 12, while the spaces
    // around 42 are accepted.
    EXPECT_EQ(TweenNumber::ParseNumber("12a"), 0);
    EXPECT_EQ(TweenNumber::ParseNumber(""), 0);
}

TEST_F(Widgets, BtnDelayShowsLateAndCloseCancels) {
    int clicks = 0;
    UIButton* b = Button(&clicks);
    GameObject* go = b->gameObject();
    {
        UIBtnDelay delay(b, 2);
        // Show hides the button at once and brings it back when the 2 s are over: still hidden at
        // 1.9 s, visible at 2.1 s.
        delay.Show();
        EXPECT_FALSE(go->ActiveSelf());
        Run(1.9f);
        EXPECT_FALSE(go->ActiveSelf());
        Run(0.2f);
        EXPECT_TRUE(go->ActiveSelf());

        delay.Show();
        Run(1.0f);
        delay.Close();
        // Waits well past the moment the cancelled appearance was due, so a timer left running
        // would be caught.
        Run(3.0f);
        EXPECT_FALSE(go->ActiveSelf());
        // Left pending on purpose: the delay object is destroyed at the end of this scope, with
        // the button still alive, and must take its timer with it.
        delay.Show();
    }
    // Gone with its owner: the pending appearance never comes.
    Run(3.0f);
    EXPECT_FALSE(go->ActiveSelf());

    // An empty online key (or one the SDK answers 0 for) falls back to the default.
    EXPECT_EQ(UIBtnDelay(b, "", 2).ShowTimer(), 2);
    EXPECT_EQ(UIBtnDelay(b, "DelayGiveUp", 3).ShowTimer(), 3);
}

TEST_F(Widgets, TextGrayModeAndBack) {
    GameObject* go = Widget("Label");
    go->SetActive(false);  // components wake together once the object is shown
    auto* text = go->AddComponent<UIText>();
    auto* outline = go->AddComponent<Engine::UI::Outline>();
    outline->SetEffectColor({0, 0, 1, 1});
    text->SetColor({1, 0, 0, 1});
    go->SetActive(true);
    // The outline was added after the text, so finding it relies on both waking together when the
    // object is shown.
    ASSERT_TRUE(text->HasOutline());
    text->outlineColor.Gray = {0.2f, 0.2f, 0.2f, 1};

    text->SetGray(true);
    EXPECT_EQ(text->GetColor(), text->colorGray);
    EXPECT_EQ(outline->EffectColor(), text->outlineColor.Gray);
    // A repeated call must not store the gray colours as the normal ones, or switching back below
    // would leave the label gray.
    text->SetGray(true);
    text->SetGray(false);
    EXPECT_EQ(text->GetColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(outline->EffectColor(), (Engine::Color{0, 0, 1, 1}));
}

TEST_F(Widgets, FixCenterPutsTheFirstChildAtTheOrigin) {
    GameObject* model = GameObject::Create("Preview");
    GameObject* child = GameObject::Create("Gun", model->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    model->AddComponent<FixCenterOnShow>()->FixToCenter();
    // The child moves, and its own offset of 1, 2, 3 is dropped in favour of the parent's origin.
    EXPECT_EQ(child->transform()->LocalPosition(), (Engine::Vec3{0, 0, 0}));
    GameObject::Create("Empty")->AddComponent<FixCenterOnShow>()->FixToCenter();  // no child
}

TEST_F(Widgets, WashProgressFollowsTheHookUpToFull) {
    // Released pieces and threshold, with the fill they should give. The share is clamped, so 120
    // of 99 gives 1 and -3 gives 0, and a threshold of 0 must not lead to a division.
    struct Case {
        WashProgress in;
        float fraction;
    };
    // A level of a single piece has threshold 0: its one release wins and fills the bar.
    for (const Case& c : {Case{{0, 0}, 0}, Case{{50, 99}, 50.0f / 99}, Case{{99, 99}, 1},
                          Case{{120, 99}, 1}, Case{{-3, 99}, 0}, Case{{1, 0}, 1}})
        EXPECT_FLOAT_EQ(WashProgressBar::Fraction(c.in), c.fraction) << c.in.released;

    GameObject* go = Widget("Bar");
    GameObject* fillGo = Widget("Fill", go->transform());
    auto* fill = fillGo->AddComponent<Engine::UI::Image>();
    auto* label = Widget("Pct", go->transform())->AddComponent<Engine::UI::Text>();
    auto* bar = go->AddComponent<WashProgressBar>();
    bar->SetFill(fill);
    bar->SetLabel(label);

    WashProgress now{0, 200};
    // The source reads the local variable by reference, so assigning to it below is what the bar
    // sees in its next frame.
    WashProgressBar::SetSource([&] { return now; });
    Run(0.1f);
    EXPECT_EQ(label->GetText(), "0%");
    now.released = 100;
    // Gives the bar time to ease up to 100 / 200 = 0.5.
    Run(2.0f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.5f);
    EXPECT_EQ(label->GetText(), "50%");
    // One piece short of a large threshold still reads 99, however long the bar eases; the
    // threshold release reads 100 in its own frame.
    now = {9899, 9900};
    Run(5.0f);
    // 9899 / 9900 is 99.99 %, which rounding would show as 100, so the label has to round down.
    EXPECT_EQ(label->GetText(), "99%");
    now.released = 9900;
    Frame();
    EXPECT_EQ(label->GetText(), "100%");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    // A new level starts empty at once instead of draining.
    now = {0, 150};
    Frame();
    EXPECT_EQ(label->GetText(), "0%");
    // One piece, threshold 0: empty before its release, won and full with it.
    now = {0, 0};
    Frame();
    EXPECT_EQ(label->GetText(), "0%");
    now.released = 1;
    Frame();
    EXPECT_EQ(label->GetText(), "100%");
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    // The source is shared by all bars and refers to a local of this test, so it must be removed
    // before that variable goes.
    WashProgressBar::SetSource(nullptr);
    EXPECT_FALSE(WashProgressBar::HasSource());
}

TEST_F(Widgets, TemplatesGiveTheGameWidgetsTheirToolkitBaseProperties) {
    Engine::UI::RegisterUIComponents();
    // The types named in the template text must be registered before it is built.
    RegisterUIWidgets();
    // A missing font is logged once per run: forget an earlier run's miss.
    Engine::UI::UIResources::Instance().Clear();
    Engine::LogCapture log;
    auto tree = Engine::TemplateStore::BuildFromText(R"({
      "name": "Panel", "children": [
        {"name": "Label", "components": [
          {"type": "UIText", "properties": {"font": "Fonts/Missing", "text": "Lv 3",
            "fontSize": 52, "alignment": "MiddleCenter", "color": "#FF0000",
            "raycastTarget": false, "colorGray": "#333333"}}]},
        {"name": "Play", "components": [
          {"type": "Image"},
          {"type": "UIButton", "properties": {"interactable": false, "transition": "None",
            "colors": {"pressed": "#00FF00"}, "targetGraphic": "Play", "cdTimer": 0}}]}
      ]})",
                                                     "UI/WidgetPanel");
    // A font that cannot be loaded is reported but does not make the build fail.
    ASSERT_NE(tree, nullptr);
    // The missing font is reported by the resource store and under the game type's name;
    // nothing else goes wrong.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "Template UI/WidgetPanel: UIText: font \"Fonts/Missing\" cannot be loaded"),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Resource not found: Fonts/Missing (.ttf)"), 1);
    // The total covers just the two errors above, so a property that the types do not know would
    // show up here if it were logged as an error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);

    GameObject* panel = scene->Instantiate(*tree, canvases[0]->transform());
    auto* text = panel->transform()->Find("Label")->gameObject()->GetComponent<UIText>();
    auto* button = panel->transform()->Find("Play")->gameObject()->GetComponent<UIButton>();
    ASSERT_TRUE(text && button);
    EXPECT_EQ(text->GetText(), "Lv 3");
    EXPECT_EQ(text->FontSize(), 52);
    EXPECT_EQ(text->Alignment(), Engine::UI::TextAnchor::MiddleCenter);
    EXPECT_EQ(text->GetColor(), (Engine::Color{1, 0, 0, 1}));
    EXPECT_FALSE(text->RaycastTarget());
    // Hex 33 is 51, and 51 / 255 = 0.2.
    EXPECT_NEAR(text->colorGray.r, 0.2f, 1e-3f);
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(button->GetTransition(), Engine::UI::Transition::None);
    EXPECT_EQ(button->Colors().pressedColor, (Engine::Color{0, 1, 0, 1}));
    // The template gives the target by object name; here it names the button's own object and
    // resolves to the Image on it.
    EXPECT_EQ(button->TargetGraphic(), button->gameObject()->GetComponent<Engine::UI::Image>());
    EXPECT_EQ(button->CDTimer(), 0);
}
