/*
 * Fills a list cell in two stages: a one-time widget lookup guarded by a flag, then a refill for
 * each level record. Widgets are tested before use, so a cell lacking one still shows the rest.
 */
#include "ui/screens/LvItemBase.h"

#include <string>

#include "Config/LevelData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIResources.h"
#include "framework/formatter/StringFormatter.h"
#include "ui/screens/ScreenLayout.h"

void LvItemBase::EnsureInit() {
    if (_isInit || !gameObject()) return;
    // Set before the virtual OnCreate runs, so a nested EnsureInit call returns at the guard
    // instead of creating twice.
    _isInit = true;
    OnCreate();
}

void LvItemBase::OnCreate() {
    using namespace ScreenLayout;
    constexpr std::string_view cell = "level cell";
    Engine::Transform* root = transform();
    Img_Lock = Find<Engine::UI::Image>(root, "Lock", cell);
    Img_IconBg = Find<Engine::UI::Image>(root, "IconBg", cell);
    Img_Icon = Find<Engine::UI::Image>(root, "Icon", cell);
    Txt_Num = Find<Engine::UI::Text>(root, "Num", cell);
}

void LvItemBase::InitItem(const Assets::Config::LevelData* levelData) {
    EnsureInit();
    // Only the pointer is kept, so the record must outlive its use here. Null is stored too, and
    // leaves the previous number on screen.
    CurData = levelData;
    if (Txt_Num && levelData) Txt_Num->SetText(std::to_string(levelData->ID));
}

void LvItemBase::SetIcon(const std::string& icon) {
    if (!Img_Icon) return;
    // An icon of "3" loads "Image/LvIcon/3"; if that fails, the cell keeps the picture it had.
    if (Engine::UI::SpriteRef sprite = Engine::UI::UIResources::Instance().LoadSprite(
            StringFormatter::Format("Image/LvIcon/{0}", icon)))
        Img_Icon->SetSprite(sprite);
}

void LvItemBase::SetShown(Engine::Component* widget, bool shown) {
    if (widget && widget->gameObject()) widget->gameObject()->SetActive(shown);
}
