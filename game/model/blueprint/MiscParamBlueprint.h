#pragma once

#include "engine/core/Math.h"
#include "framework/blueprint/reader/BlueprintReaderAttribute.h"
#include "framework/blueprint/reader/CsvHeaderKeyAttribute.h"
#include "framework/blueprint/reader/GenericBlueprintReaderByCol.h"
#include "framework/blueprint/types/RecordMembers.h"

#include <string>
#include <vector>

namespace BlueprintLocal {

// The game's parameter sheet "MiscParam": one row per parameter, its name then its value. Pool and asset
// keys name object templates of the object pool. Parameters marked "unused" are read but nothing uses them.
class MiscParamBlueprint : public Kelvane::Scripts::BlueprintFlow::BlueprintReader::GenericBlueprintReaderByCol {
public:
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintReaderAttribute BlueprintReader{
        "MiscParam", true, Kelvane::Scripts::BlueprintFlow::BlueprintReader::BlueprintScope::Both};
    // Named for the table's first column; the by-column reader does not use it.
    static constexpr Kelvane::Scripts::BlueprintFlow::BlueprintReader::CsvHeaderKeyAttribute CsvHeaderKey{"ID"};

    // Unused.
    std::string LineDrawerID;
    // Unused.
    float CameraOffset = 0;
    // Width of the drawn line, start and end.
    float LineWidth = 0;
    // Spacing of the line's points; the pencil's dead zone.
    float MaxRangeToAddLine = 0;
    // The boy moves PlayerSpeed x the physics step length per rendered frame.
    float PlayerSpeed = 0;
    // Unused.
    std::string PlayerID;
    // Object tags that block drawing.
    std::vector<std::string> CantDrawTag;
    // Element ids that are teleport gates.
    std::vector<std::string> TeleportID;
    // Pool key of the drawer's pencil object.
    std::string PencilID;
    // Unused.
    float HandDrawMaxRange = 0;
    // Unused.
    float DistanceCheckDraw = 0;
    // Unused.
    float BoxCheckRadius = 0;
    // Unused.
    std::string WallTag;
    // World offset added to every cell, element and coin position.
    Engine::Vector3 OffsetMap;
    // The object tag of the boy.
    std::string PlayerTag;
    // Inner and outer radius of the boy's light on night levels.
    float PointInnerRadius = 0;
    float PointOuterRadius = 0;
    // Factor applied to both light radii by a light pickup.
    float PointLightScaleValue = 0;
    // Coins granted by the store's coin advert.
    int CoinRewardInStore = 0;
    // Lowest speed of the pencil, in units per second, while it chases the finger.
    float PencilMoveSpeed = 0;
    // Pool key of the cell template, and the name of the cell sprite in the theme atlas.
    std::string CellID;
    // Seconds of the button's and the lever's tween.
    float ButtonDurationChange = 0;
    // Seconds between two shots of a gun.
    float GunShootDelay = 0;
    // Pool keys of the fire and ice projectiles.
    std::string ProjectileFireID;
    std::string ProjectileIceID;
    // A projectile's velocity is ProjectileSpeed x the duration of the frame in which it is fired.
    float ProjectileSpeed = 0;
    // Unused.
    float GateChangeDuration = 0;
    // A pushed box's velocity is RockMoveSpeed x the physics step length.
    float RockMoveSpeed = 0;
    // Seconds between two changes of a thorn.
    float ThornActiveDelay = 0;
    // Asset key of the coin template of bonus levels.
    std::string CoinID;
    // Title and text of the not-enough-coins notice.
    std::string WarningTitle;
    std::string DontEnoughCoinContent;
    // Title and text of the purchase notice.
    std::string SucceedTitle;
    std::string BuyItemSucceedContent;
    // Added to the level's collected coins per picked coin.
    int CollectCoinToAdd = 0;
    // Most rate popups ever shown.
    int TimeShowReviewApp = 0;
    // Levels after which the rate popup may show.
    std::vector<int> LevelShowRate;
    // The item-type words of decorations and themes (as in a level's LevelRewardType).
    std::string DecorationRewardType;
    std::string ThemeRewardType;
    // Unused.
    std::vector<int> DaySendNotifyWhenCloseApp;

    static void Describe(Kelvane::Scripts::BlueprintFlow::TypeConversion::RecordMembers<MiscParamBlueprint>& m);
};

} // namespace BlueprintLocal
