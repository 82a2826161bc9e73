#pragma once
// The normal level list: every level of the normal table in a recycling grid. Choosing a level
// (a cell's "UI_LEVEL_CHOOSE_LV", heard only while the screen is shown) makes it the normal
// track's current level and closes the screen, so the menu's start button plays it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/screens/LevelItem.h"
#include "ui/screens/LevelListFit.h"
#include "ui/screens/LevelUIBase.h"

namespace Assets::Config {
class LevelData;
}

class LevelUI : public LevelUIBase {
public:
    static constexpr std::string_view NAME = "LevelUI";

    std::vector<const Assets::Config::LevelData*> LevelList;
    // One slot per record, indexed by the list's cell serial number.
    std::vector<Engine::Ref<LevelItem>> levelItems;

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    void ChooseLevel(uint32_t lvid);
    void UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex);

private:
    void BtnEvnt_Back();

    LevelListFit _fit;
};
