#pragma once
// The challenge level list: every level of the challenge table in a recycling grid. While
// shown it hears "UI_CHALEVEL_CHOOSE_LV" (make the level the challenge track's current one, close)
// and "UI_CHALEVEL_UNLOCK_LV" (unlock it and refill the cells at once).

#include <cstdint>
#include <string_view>
#include <vector>

#include "ui/screens/ChaLevelItem.h"
#include "ui/screens/ChaLevelUIBase.h"
#include "ui/screens/LevelListFit.h"

namespace Assets::Config {
class ChaLvData;
}

class ChaLevelUI : public ChaLevelUIBase {
public:
    static constexpr std::string_view NAME = "ChaLevelUI";

    std::vector<const Assets::Config::ChaLvData*> LevelList;
    // One slot per record, indexed by the list's cell serial number.
    std::vector<Engine::Ref<ChaLevelItem>> levelItems;

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    void ChooseLevel(uint32_t lvid);
    void UnlockLevel(uint32_t lvid);
    void UpdateLevelItem2(Engine::GameObject* item, int index, int itemIndex);

private:
    void BtnEvnt_Back();

    LevelListFit _fit;
};
