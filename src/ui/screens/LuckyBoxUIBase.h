#pragma once
// Layout of the lucky box window: the closed box, the video button and the give-up button.

#include "ui/screens/RewardOfferUIBase.h"

class LuckyBoxUIBase : public RewardOfferUIBase {
public:
    void OnInitialize(Engine::Transform* uiRoot) override {
        FindOfferWidgets(uiRoot, "LuckyBoxUI");
    }
};
