/*
 * Maps the parameter names of the sheet to the members that receive their values. The table class
 * serves as its own record: there is no separate row type, because the whole sheet fills one
 * object.
 */
#include "game/model/blueprint/MiscParamBlueprint.h"

namespace BlueprintLocal {

// A new parameter needs both a member in the header and a Field entry here, as C++ has no link
// between a member and its name at run time. A member without an entry is not offered to the
// reader and keeps its initial value.
void MiscParamBlueprint::Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<MiscParamBlueprint>& m)
{
    // The string is the name used in the sheet, and the member pointer gives both the destination
    // and the value's type. For example, a row "LineWidth" with the value 0.5 replaces that
    // member's initial 0 with 0.5f, while "LevelShowRate" fills a vector of ints. Renaming a
    // member leaves the sheet valid as long as its string stays the same; changing a string means
    // changing the sheet as well.
    m.Field("LineDrawerID", &MiscParamBlueprint::LineDrawerID)
        .Field("CameraOffset", &MiscParamBlueprint::CameraOffset)
        .Field("LineWidth", &MiscParamBlueprint::LineWidth)
        .Field("MaxRangeToAddLine", &MiscParamBlueprint::MaxRangeToAddLine)
        .Field("PlayerSpeed", &MiscParamBlueprint::PlayerSpeed)
        .Field("PlayerID", &MiscParamBlueprint::PlayerID)
        .Field("CantDrawTag", &MiscParamBlueprint::CantDrawTag)
        .Field("TeleportID", &MiscParamBlueprint::TeleportID)
        .Field("PencilID", &MiscParamBlueprint::PencilID)
        .Field("HandDrawMaxRange", &MiscParamBlueprint::HandDrawMaxRange)
        .Field("DistanceCheckDraw", &MiscParamBlueprint::DistanceCheckDraw)
        .Field("BoxCheckRadius", &MiscParamBlueprint::BoxCheckRadius)
        .Field("WallTag", &MiscParamBlueprint::WallTag)
        .Field("OffsetMap", &MiscParamBlueprint::OffsetMap)
        .Field("PlayerTag", &MiscParamBlueprint::PlayerTag)
        .Field("PointInnerRadius", &MiscParamBlueprint::PointInnerRadius)
        .Field("PointOuterRadius", &MiscParamBlueprint::PointOuterRadius)
        .Field("PointLightScaleValue", &MiscParamBlueprint::PointLightScaleValue)
        .Field("CoinRewardInStore", &MiscParamBlueprint::CoinRewardInStore)
        .Field("PencilMoveSpeed", &MiscParamBlueprint::PencilMoveSpeed)
        .Field("CellID", &MiscParamBlueprint::CellID)
        .Field("ButtonDurationChange", &MiscParamBlueprint::ButtonDurationChange)
        .Field("GunShootDelay", &MiscParamBlueprint::GunShootDelay)
        .Field("ProjectileFireID", &MiscParamBlueprint::ProjectileFireID)
        .Field("ProjectileIceID", &MiscParamBlueprint::ProjectileIceID)
        .Field("ProjectileSpeed", &MiscParamBlueprint::ProjectileSpeed)
        .Field("GateChangeDuration", &MiscParamBlueprint::GateChangeDuration)
        .Field("RockMoveSpeed", &MiscParamBlueprint::RockMoveSpeed)
        .Field("ThornActiveDelay", &MiscParamBlueprint::ThornActiveDelay)
        .Field("CoinID", &MiscParamBlueprint::CoinID)
        .Field("WarningTitle", &MiscParamBlueprint::WarningTitle)
        .Field("DontEnoughCoinContent", &MiscParamBlueprint::DontEnoughCoinContent)
        .Field("SucceedTitle", &MiscParamBlueprint::SucceedTitle)
        .Field("BuyItemSucceedContent", &MiscParamBlueprint::BuyItemSucceedContent)
        .Field("CollectCoinToAdd", &MiscParamBlueprint::CollectCoinToAdd)
        .Field("TimeShowReviewApp", &MiscParamBlueprint::TimeShowReviewApp)
        .Field("LevelShowRate", &MiscParamBlueprint::LevelShowRate)
        .Field("DecorationRewardType", &MiscParamBlueprint::DecorationRewardType)
        .Field("ThemeRewardType", &MiscParamBlueprint::ThemeRewardType)
        .Field("DaySendNotifyWhenCloseApp", &MiscParamBlueprint::DaySendNotifyWhenCloseApp);
}

} // namespace BlueprintLocal
