/*
 * Fills two registries at start-up: template type names with functions that add the matching
 * component to a game object, and the screen classes. Screens are later requested by string, as
 * the menu does with "ShopUI", so registration has to come before the first request.
 */
#include "ui/screens/RegisterScreens.h"

#include "engine/templates/ComponentRegistry.h"
#include "ui/framework/UIManager_GetUIClass.h"
#include "ui/screens/AboutUsUI.h"
#include "ui/screens/ChaLevelItem.h"
#include "ui/screens/ChaLevelUI.h"
#include "ui/screens/CoinUI.h"
#include "ui/screens/GameOverUI.h"
#include "ui/screens/GameUI.h"
#include "ui/screens/LevelItem.h"
#include "ui/screens/LevelUI.h"
#include "ui/screens/MenuUI.h"
#include "ui/screens/SettingUI.h"
#include "ui/screens/ShopUI.h"
#include "ui/widgets/WidgetTemplates.h"

void RegisterScreens() {
    RegisterUIWidgets();
    // The level cells are template types of the level screens' cell templates.
    Engine::ComponentRegistry::Register(
        "LevelItem", [](Engine::GameObject& go, const nlohmann::json&, Engine::TemplateContext&) {
            // The template's JSON and context are ignored, because a cell finds its widgets by
            // child path when it is created.
            return go.AddComponent<LevelItem>();
        });
    Engine::ComponentRegistry::Register(
        "ChaLevelItem", [](Engine::GameObject& go, const nlohmann::json&,
                           Engine::TemplateContext&) { return go.AddComponent<ChaLevelItem>(); });
    // The macro is given the class itself, so each screen listed here needs its header included
    // above.
    UIFRAMEWORK_REGISTER_UI(MenuUI);
    UIFRAMEWORK_REGISTER_UI(GameUI);
    UIFRAMEWORK_REGISTER_UI(SettingUI);
    UIFRAMEWORK_REGISTER_UI(AboutUsUI);
    UIFRAMEWORK_REGISTER_UI(CoinUI);
    UIFRAMEWORK_REGISTER_UI(GameOverUI);
    UIFRAMEWORK_REGISTER_UI(LevelUI);
    UIFRAMEWORK_REGISTER_UI(ChaLevelUI);
    UIFRAMEWORK_REGISTER_UI(ShopUI);
}
