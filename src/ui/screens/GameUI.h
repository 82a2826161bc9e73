#pragma once
// The bar shown while a level is played: the level's name, a home button that leaves the level,
// and how much of the dirt is washed off on the way to the completion threshold. While the level
// is in play the home button first asks whether to throw it away ("LeaveAsk"): Leave goes back
// to the menu, Stay closes the question. Once the level is won it leaves at once.

#include <string_view>

#include "ui/screens/GameUIBase.h"

class GameUI : public GameUIBase {
public:
    static constexpr std::string_view NAME = "GameUI";

    void OnInitialize(Engine::Transform* uiRoot) override;
    void OnShow(const UIArgs& paras) override;

    // The wash-progress source the bar uses unless the level layer connected its own: the
    // current level control's washed-off count against its threshold.
    static WashProgress CurrentLevelProgress();

private:
    void BindingBtnEvent();
    void BtnEvnt_Home();
    void BtnEvnt_LeaveYes();
    void BtnEvnt_LeaveNo();
    void ShowLeaveAsk(bool shown);
};
