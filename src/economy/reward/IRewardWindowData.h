#pragma once
// One kind of reward window as the manager sees it: rebuild its offers, say whether it has one,
// and open its screen.

class IRewardWindowData {
public:
    virtual ~IRewardWindowData() = default;
    // Rebuilds what the window may offer (at start-up and at every refill of the cycle).
    virtual void Init() = 0;
    virtual bool HasReward() = 0;
    // Opens the window's screen; false when nothing was opened.
    virtual bool ShowRewardWindow() = 0;
};
