/*
 * Makes the level elements known to the template system: first the names of the enumeration
 * values, then the component types under the names templates use. A new element type needs its own
 * entry here before a template can carry it.
 */
#include "game/gameplay/elements/ElementComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/gameplay/elements/BoxElement.h"
#include "game/gameplay/elements/ButtonElement.h"
#include "game/gameplay/elements/CoinElement.h"
#include "game/gameplay/elements/GateElement.h"
#include "game/gameplay/elements/GunElement.h"
#include "game/gameplay/elements/HoleElement.h"
#include "game/gameplay/elements/LightElement.h"
#include "game/gameplay/elements/PointLightControl.h"
#include "game/gameplay/elements/Projectile.h"
#include "game/gameplay/elements/SwitchElement.h"
#include "game/gameplay/elements/TargetElement.h"
#include "game/gameplay/elements/TeleportElement.h"
#include "game/gameplay/elements/ThornElement.h"

namespace GamePlay::Elements {

void RegisterElementComponentTypes()
{
    using Common::ProjectileElement;
    using Common::ShootDirection;
    // Templates spell the gun's and projectile's enumeration fields with these strings, so
    // changing one breaks the templates that hold the old spelling.
    Engine::EnumType<ProjectileElement>{{"Fire", ProjectileElement::Fire}, {"Ice", ProjectileElement::Ice}};
    Engine::EnumType<ShootDirection>{{"Top", ShootDirection::Top},
                                     {"Down", ShootDirection::Down},
                                     {"Left", ShootDirection::Left},
                                     {"Right", ShootDirection::Right}};

    PointLightControl::RegisterType();
    TargetElement::RegisterType();
    // Types without template fields are registered here by name alone. Those with fields go
    // through their own RegisterType, since the fields are private and the class itself has to
    // take their addresses.
    Engine::ComponentType<HoleElement>("HoleElement");
    TeleportElement::RegisterType();
    Engine::ComponentType<BoxElement>("BoxElement");
    Engine::ComponentType<LightElement>("LightElement");
    ButtonElement::RegisterType();
    Engine::ComponentType<CoinElement>("CoinElement");
    SwitchElement::RegisterType();
    ThornElement::RegisterType();
    GunElement::RegisterType();
    GateElement::RegisterType();
    Projectile::RegisterType();
}

} // namespace GamePlay::Elements
