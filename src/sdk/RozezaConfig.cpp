/*
 * Loads the pacing values by routing CommonFunction's lookups through the SDK bridge, so the hook
 * has to be in place before the first value is read.
 */
#include "sdk/RozezaConfig.h"

#include <algorithm>
#include <string>

#include "Config/CommonFunction.h"
#include "sdk/RozezaSdkTools.h"

namespace CommonFunction = Assets::Config::CommonFunction;

void RozezaConfig::InstallRemoteValueHook() {
    CommonFunction::SetRozezaValueHook([](std::string_view key) -> int {
        RozezaSdkTools* sdk = RozezaSdkTools::instance();
        // Without a bridge the answer is 0, which leaves the caller's default in force:
        // FstAwardPop stays 3.
        return sdk ? sdk->GetConfigInt(std::string(key)) : 0;
    });
}

void RozezaConfig::Initialize() {
    InstallRemoteValueHook();
    FstAwardPop = CommonFunction::GetRozezaValue("FstAwardPop", 3);
    AwardIntervalNum = CommonFunction::GetRozezaValue("AwardIntervalNum", 3);
    DelayGiveUp = std::clamp(CommonFunction::GetRozezaValue("DelayGiveUp", 1), 0, kMaxDelayGiveUp);
    FstVideo = CommonFunction::GetRozezaValue("FstVideo", 1);
    IntervalNum = CommonFunction::GetRozezaValue("IntervalNum", 1);
}
