// Every text of every screen fits its rectangle, in every language, at the window sizes the game
// is played at: each screen template is cloned onto a canvas with the game's scaling, the texts
// the code puts in (titles, labels, level names, numbers) are tried on their widgets, and each
// laid-out text is measured against its rectangle: no line wider than it, no line below it, no
// Latin word cut in two.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "Config/ConfigManger.h"
#include "LocalizationTool/AppLanguage.h"
#include "LocalizationTool/LocalizeManager.h"
#include "engine/resources/ResourceStore.h"
#include "engine/scene/Scene.h"
#include "engine/templates/TemplateStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIResources.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "ui/screens/RegisterScreens.h"
#include "ui/widgets/WidgetTemplates.h"

namespace {

using Engine::UI::Text;
using LocalizationTool::EAppLanguage;

const char* const kScreens[] = {"MenuUI", "GameUI",     "SettingUI",      "AboutUsUI",
                                "CoinUI", "LevelUI",    "ChaLevelUI",     "GameOverUI",
                                "ShopUI", "LuckyBoxUI", "SurpriseSkinUI", "GetRewardUI"};
const Engine::Vec2 kWindows[] = {{540, 960}, {360, 640}, {1280, 720}};

// What the code writes into a widget, beyond the template's own text: text ids, or literal
// numbers the code formats the same in every language. The level names come from the tables.
struct CodeText {
    const char* screen;
    const char* path;  // below the screen's root
    std::vector<int32_t> ids;
    std::vector<std::string> numbers;
    bool levelNames = false;
};
const CodeText kCodeTexts[] = {
    {"GameOverUI", "Title", {1, 2}, {}},
    {"GameOverUI", "Next/Text", {3, 4}, {}},
    {"GameOverUI", "CoinNum", {}, {"+250", "+1250"}},
    {"GameOverUI", "ChaLvIcon/ProgressNum", {}, {"100%"}},
    {"GameUI", "LevelName", {}, {}, true},
    {"GameUI", "WashBar/Label", {}, {"100%"}},
    {"ShopUI", "GunSkinObj/Viewport/Content/Item/UnLockTip", {1001, 1002}, {}},
    {"ShopUI", "GunSkinObj/Viewport/Content/Item/CoinBuy/CoinNum", {}, {"9999"}},
    {"CoinUI", "Num", {}, {"999999"}},
    {"LevelUI", "Scroll View/Viewport/Content/Item/Num", {}, {"99"}},
    {"ChaLevelUI", "Scroll View/Viewport/Content/Item/Num", {}, {"99"}},
    {"ChaLevelUI", "Scroll View/Viewport/Content/Item/ProgressBG/Progress", {}, {"99%"}},
    {"GetRewardUI", "CoinObj/CoinCount", {}, {"+1250"}},
};

std::string PathBelow(const Engine::GameObject* root, const Engine::GameObject* go) {
    std::string path;
    for (const Engine::GameObject* at = go; at && at != root; at = at->Parent())
        path = path.empty() ? at->Name() : at->Name() + "/" + path;
    return path;
}

bool IsLatinLetter(uint32_t c) {
    return c < 0x80 && std::isalpha(static_cast<int>(c));
}

// Empty when `text` fits the widget's rectangle as the widget lays it out; else what is wrong.
std::string Misfit(Text& widget, const std::string& text, float scale) {
    Engine::UI::TextSettings s;
    s.fontSize = widget.FontSize();
    s.pixelScale = scale;
    s.alignment = widget.Alignment();
    s.horizontalOverflow = widget.HorizontalOverflow();
    s.lineSpacing = widget.LineSpacing();
    s.bestFit = widget.BestFit();
    s.minSize = widget.BestFitMinSize();
    s.maxSize = widget.BestFitMaxSize();
    const Engine::UI::Rect rect = widget.GetRectTransform()->GetRect();
    Engine::UI::Font& font = *widget.GetFont();
    if (s.bestFit) s.fontSize = Engine::UI::LayoutText(font, text, rect, s).fontSize;
    s.bestFit = false;
    s.verticalOverflow = Engine::UI::VerticalWrapMode::Overflow;  // measure every line
    const Engine::UI::TextLayoutResult r = Engine::UI::LayoutText(font, text, rect, s);
    const float slack = 0.5f / scale;
    if (r.preferredSize.x > rect.width + slack)
        return "is " + std::to_string(r.preferredSize.x) + " wide in " + std::to_string(rect.width);
    if (r.preferredSize.y > rect.height + slack)
        return "is " + std::to_string(r.preferredSize.y) + " high (" + std::to_string(r.lineCount) +
               " lines) in " + std::to_string(rect.height);
    const std::vector<uint32_t> cps = Engine::UI::DecodeUtf8(text);
    int line = 0;
    for (const Engine::UI::GlyphQuad& q : r.quads) {
        if (q.line != line && q.charIndex > 0 && IsLatinLetter(cps[q.charIndex]) &&
            IsLatinLetter(cps[q.charIndex - 1]))
            return "cuts a word at line " + std::to_string(q.line + 1);
        line = q.line;
    }
    return {};
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::UI::RegisterUIComponents();
        RegisterUIWidgets();
        RegisterScreens();  // the level lists' and shop's cell components
        scene = std::make_unique<Engine::Scene>("TextFit");
        Engine::Scene::SetActive(scene.get());
        Engine::GameObject* root = Engine::GameObject::Create("UIRoot");
        canvasObject = Engine::GameObject::Create("Canvas", root->transform());
        Engine::UI::EnsureRectTransform(canvasObject);
        canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        // The start scene's canvases.
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetMatchWidthOrHeight(0.5f);
        ui = std::make_unique<Engine::UI::UISystem>(*scene);
    }
    void TearDown() override {
        UseLanguage(EAppLanguage::English);
        ui.reset();
        Engine::Scene::SetActive(nullptr);
        scene.reset();
    }

    // The tables and fonts of `language`, as the game loads them at start.
    static void UseLanguage(EAppLanguage language) {
        Engine::ResourceStore::Instance().SetLanguageFolder(
            LocalizationTool::LanguageFolder(language));
        Engine::UI::UIResources::Instance().Clear();
        LocalizationTool::LocalizeManager::Instance().Initialize();
        // Templates keep the texts and fonts they were read with.
        Engine::TemplateStore::Instance().Clear();
        Assets::Config::ConfigManger::Instance().LoadConfig();
    }

    // Every misfit of every screen at every window size, one line each.
    std::vector<std::string> Misfits(EAppLanguage language) {
        UseLanguage(language);
        std::vector<std::string> levelNames;
        auto& config = Assets::Config::ConfigManger::Instance();
        for (const auto* level : config.LevelData.GetDataList()) levelNames.push_back(level->Name);
        for (const auto* level : config.ChaLvData.GetDataList()) levelNames.push_back(level->Name);
        EXPECT_FALSE(levelNames.empty());

        std::vector<std::string> misfits;
        for (const char* screen : kScreens) {
            Engine::GameObject* go = Engine::TemplateStore::Instance().Instantiate(
                std::string("Prefabs/UI/") + screen, canvasObject->transform());
            EXPECT_NE(go, nullptr) << screen;
            if (!go) continue;
            Engine::UI::EnsureRectTransform(go)->StretchToParent();
            for (Engine::Vec2 window : kWindows) {
                ui->SetScreenSize(window);
                ui->Layout();
                for (Text* text : go->GetComponentsInChildren<Text>(/*includeInactive=*/true)) {
                    const std::string path = PathBelow(go, text->gameObject());
                    std::vector<std::string> tries{text->GetText()};
                    for (const CodeText& c : kCodeTexts) {
                        if (std::string_view(c.screen) != screen || path != c.path) continue;
                        for (int32_t id : c.ids) tries.push_back(config.GetTextContent(id));
                        tries.insert(tries.end(), c.numbers.begin(), c.numbers.end());
                        if (c.levelNames)
                            tries.insert(tries.end(), levelNames.begin(), levelNames.end());
                    }
                    for (const std::string& t : tries) {
                        const std::string fault = Misfit(*text, t, canvas->ScaleFactor());
                        if (!fault.empty())
                            misfits.push_back(std::string(screen) + "/" + path + " at " +
                                              std::to_string(int(window.x)) + "x" +
                                              std::to_string(int(window.y)) + ": \"" + t + "\" " +
                                              fault);
                    }
                }
            }
            scene->DestroyImmediate(go);
        }
        return misfits;
    }

    std::unique_ptr<Engine::Scene> scene;
    Engine::GameObject* canvasObject = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
    std::unique_ptr<Engine::UI::UISystem> ui;
};

TEST_F(TextFit, EveryScreenTextFitsInEveryLanguageAtEveryWindowSize) {
    for (EAppLanguage language : {EAppLanguage::English, EAppLanguage::Chinese}) {
        SCOPED_TRACE(std::string(LocalizationTool::LanguageCode(language)));
        for (const std::string& m : Misfits(language)) ADD_FAILURE() << m;
    }
}

// The check sees a text that is too long: the menu's start label ten times over.
TEST_F(TextFit, ALabelMadeTooLongIsReported) {
    UseLanguage(EAppLanguage::English);
    Engine::GameObject* go = Engine::TemplateStore::Instance().Instantiate(
        "Prefabs/UI/MenuUI", canvasObject->transform());
    ASSERT_NE(go, nullptr);
    Engine::UI::EnsureRectTransform(go)->StretchToParent();
    ui->SetScreenSize({540, 960});
    ui->Layout();
    Engine::Transform* label = go->transform()->Find("StartGame/Label");
    ASSERT_NE(label, nullptr);
    Text* text = label->gameObject()->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Misfit(*text, text->GetText(), canvas->ScaleFactor()), "");
    std::string longer;
    for (int i = 0; i < 10; ++i) longer += text->GetText();
    EXPECT_NE(Misfit(*text, longer, canvas->ScaleFactor()), "");
}

}  // namespace
