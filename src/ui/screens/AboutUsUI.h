#pragma once
// The about page, opened from the settings overlay; its texts are the template's.

#include <string_view>

#include "ui/screens/AboutUsUIBase.h"

class AboutUsUI : public AboutUsUIBase {
public:
    static constexpr std::string_view NAME = "AboutUsUI";

    void OnInitialize(Engine::Transform* uiRoot) override;

private:
    void BtnEvnt_Close();
};
