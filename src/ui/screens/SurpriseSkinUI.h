#pragma once
// The surprise skin window: one gun skin the player does not own, shown as its 3D model and
// offered for one rewarded video. A watched video unlocks and equips it at once and opens the
// prize screen. The give-up button appears DelayGiveUp seconds late, or at once when no video is
// ready; giving up hands the settlement over to the ad that was deferred for it.

#include <memory>
#include <string_view>

#include "economy/reward/RewardTypes.h"
#include "engine/tween/Tween.h"
#include "ui/screens/SurpriseSkinUIBase.h"
#include "ui/widgets/UIBtnDelay.h"

class SurpriseSkinUI : public SurpriseSkinUIBase {
public:
    static constexpr std::string_view NAME = "SurpriseSkinUI";

    void OnInitialize(Engine::Transform* uiRoot) override;
    // Argument: the offered RewardWindowSkinData. Without one (logged) the video button stays
    // hidden: the player can only give up.
    void OnShow(const UIArgs& paras) override;
    void OnClose() override;

    bool SeeAD() const { return _seeAD; }
    const RewardWindowSkinData& Data() const { return _data; }

private:
    void BtnEvnt_ADGet();
    void BtnEvnt_Close();

    std::unique_ptr<UIBtnDelay> _btnDelay;
    bool _seeAD = false;
    RewardWindowSkinData _data;
    Engine::Tween _pop;
};
