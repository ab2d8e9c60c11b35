#pragma once

#include "framework/blueprint/types/RecordMembers.h"
#include <string>

namespace BlueprintLocal {

// One reward of the daily reward draw.
struct DailyRewardData {
    int ID = 0;
    std::string RewardType;
    int RewardValue = 0;
    // The weight of the row in percent.
    float Prob = 0;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<DailyRewardData>& m)
    {
        m.Field("ID", &DailyRewardData::ID)
            .Field("RewardType", &DailyRewardData::RewardType)
            .Field("RewardValue", &DailyRewardData::RewardValue)
            .Field("Prob", &DailyRewardData::Prob);
    }
};

} // namespace BlueprintLocal
