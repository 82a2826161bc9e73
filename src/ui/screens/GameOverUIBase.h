#pragma once
// Layout of the result screen: title, a praise word over the card, coins earned, the challenge
// progress icon with its fill and percentage, the unlock tip, and the next, back and rewarded-video
// buttons.

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIBase.h"
#include "ui/widgets/UIButton.h"

class GameOverUIBase : public UIBase {
public:
    Engine::Transform* Tran_UIRoot = nullptr;
    Engine::Ref<UIButton> Btn_Back;
    Engine::Ref<UIButton> Btn_ADGet;
    Engine::Ref<Engine::UI::Text> Txt_Title;
    Engine::Ref<Engine::UI::Text> Txt_Praise;
    Engine::Ref<Engine::UI::Text> Txt_UnlockTip;
    Engine::Ref<Engine::UI::Image> Img_ChaLvIcon;
    Engine::Ref<Engine::UI::Image> Img_Progress;
    Engine::Ref<Engine::UI::Text> Txt_ProgressNum;
    Engine::Ref<Engine::UI::Text> Txt_CoinNum;
    Engine::Ref<UIButton> Btn_Next;
    Engine::Ref<Engine::UI::Text> Txt_Next_Text;

    EUICanvas GetUICanvas() override { return EUICanvas::Middle; }
    void OnInitialize(Engine::Transform* uiRoot) override;
};
