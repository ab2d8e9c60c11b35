/*
 * Gathers the theme components' registrations, so that start-up code needs one call for both.
 */
#include "game/model/theme/ThemeComponentTypes.h"

#include "game/model/theme/ElementTheme.h"
#include "game/model/theme/TargetTheme.h"

namespace GamePlay::Theme {

void RegisterThemeComponentTypes()
{
    ElementTheme::RegisterType();
    TargetTheme::RegisterType();
}

} // namespace GamePlay::Theme
