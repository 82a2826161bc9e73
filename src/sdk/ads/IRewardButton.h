#pragma once
// What the ad placement needs of an on-screen reward button: show or hide its scene object, and
// add or remove a click handler. The UI layer's button implements it (or wraps a button in it);
// the registry keys its records by this pointer, so one button is one IRewardButton.

#include "framework/event/Callback.h"

namespace AdsLogic {

class IRewardButton {
public:
    virtual ~IRewardButton() = default;
    virtual void SetButtonVisible(bool visible) = 0;
    virtual void AddClickListener(const Extend::Event::Callback<>& handler) = 0;
    // Removes a handler equal (same target and method) to `handler`.
    virtual void RemoveClickListener(const Extend::Event::Callback<>& handler) = 0;
};

}  // namespace AdsLogic
