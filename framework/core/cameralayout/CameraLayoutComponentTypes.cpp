/*
 * Gathers the components' own RegisterType calls in one place; a component left out here is not
 * registered by this start-up call.
 */
#include "framework/core/cameralayout/CameraLayoutComponentTypes.h"

#include "framework/core/cameralayout/CameraStacker.h"
#include "framework/core/cameralayout/FollowLayoutElementPreferredSize.h"
#include "framework/core/cameralayout/TextLayoutElement.h"

namespace Kelvane::Scripts::Utilities {

void RegisterCameraLayoutComponentTypes()
{
    CameraStacker::RegisterType();
    FollowLayoutElementPreferredSize::RegisterType();
    TextLayoutElement::RegisterType();
}

} // namespace Kelvane::Scripts::Utilities
