/*
 * Gathers the registration of this folder's component types in one function, so that start-up code
 * need not know the separate classes or their headers.
 */
#include "game/model/utils/UtilsComponentTypes.h"

#include "game/model/utils/AnimHelper.h"
#include "game/model/utils/ScaleRectWithScreenRatio.h"
#include "game/model/utils/ScrollRectToPosition.h"
#include "game/model/utils/SpriteStretch.h"

namespace Utils {

void RegisterUtilsComponentTypes()
{
    AnimHelper::RegisterType();
    SpriteStretch::RegisterType();
    ScrollRectToPosition::RegisterType();
    ScaleRectWithScreenRatio::RegisterType();
}

} // namespace Utils
