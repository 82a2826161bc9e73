#pragma once
// Layout of the surprise skin window: the offered skin, the video button and the give-up button.

#include "ui/screens/RewardOfferUIBase.h"

class SurpriseSkinUIBase : public RewardOfferUIBase {
public:
    void OnInitialize(Engine::Transform* uiRoot) override {
        FindOfferWidgets(uiRoot, "SurpriseSkinUI");
    }
};
