#pragma once

#include "game/model/blueprint/MiscParamBlueprint.h"

namespace Lanternfall::Levels {

// The numbers the play model runs on: the game's parameters from the parameter sheet, the engine's frame and
// physics step, and the sizes of the element templates' colliders (the boy, the pencil, the walls, every
// element). A level's solution is proven against these; when a template's collider changes, change it here.
struct PlayRules {
    // The frame loop: rendered frames and physics steps, in seconds.
    double frameSeconds = 1.0 / 60.0;
    double stepSeconds = 0.02;

    // From the parameter sheet.
    float maxRangeToAddLine = 0.1f; // line point spacing and the pencil's dead zone
    float pencilMoveSpeed = 4;      // lowest pencil speed, units per second
    float playerStep = 0.06f;       // the boy's walk per rendered frame (PlayerSpeed x step)
    float boxSpeed = 3;             // a pushed box, units per second (RockMoveSpeed x step)
    float projectileSpeed = 3;      // units per second (ProjectileSpeed x frame)
    double gunShootDelay = 2;
    double thornActiveDelay = 1.5;

    // Seconds after a build before drawing is allowed, and of the win effect before a win is reported.
    double drawDelay = 1;
    double winEffectSeconds = 1;
    // The touch machine's waits.
    double touchWaitSeconds = 0.1;

    // Collider sizes (units).
    float boyRadius = 0.25f;
    float pencilRadius = 0.1f;
    float wallHalfThickness = 0.05f;
    float wallHalfLength = 0.55f;
    float gateHalfThickness = 0.1f;
    float gateHalfLength = 0.5f;
    float boxHalf = 0.4f;
    float gunHalf = 0.3f;
    float muzzleDistance = 0.6f;
    float projectileRadius = 0.12f;
    float targetRadius = 0.35f;
    float holeRadius = 0.3f;
    float teleportRadius = 0.3f;
    float buttonRadius = 0.3f;
    float lightRadius = 0.25f;
    float coinRadius = 0.2f;
    float arrowRadius = 0.3f;
    float thornHalf = 0.4f;
    // A teleport gate re-arms once the boy is farther than this from it.
    float teleportRearm = 0.75f;

    // The parameters of `misc`, the rest as above.
    static PlayRules FromMiscParam(const BlueprintLocal::MiscParamBlueprint& misc);
};

} // namespace Lanternfall::Levels
