#include "ui/screens/CoinUI.h"

#include <string>

#include "economy/PlayerData.h"
#include "framework/message/MessageCenter.h"
#include "framework/message/MessageID.h"

void CoinUI::OnShow(const UIArgs&) {
    SetNum();
    MessageCenter::AddListener(MessageID::PLAYER_COIN_CHANGE,
                               EXTEND_CALLBACK(this, &CoinUI::OnCoinChange));
}

void CoinUI::OnClose() {
    MessageCenter::RemoveListener(MessageID::PLAYER_COIN_CHANGE,
                                  EXTEND_CALLBACK(this, &CoinUI::OnCoinChange));
}

void CoinUI::SetNum() {
    _lastNum = PlayerData::Instance().CoinNum();
    if (Txt_Num) Txt_Num->SetText(std::to_string(_lastNum));
}

void CoinUI::OnCoinChange(int32_t cur, int32_t delta) {
    _lastNum = cur - delta;
    if (TweenNumber_Num) TweenNumber_Num->TweenTo(cur - delta, cur, kCountSeconds, 0);
}
