/*
 * Forwards to VantorRichText::RegisterType, so that callers need not include the component's own
 * header.
 */
#include "framework/core/localization/LocalizationComponentTypes.h"

#include "framework/core/localization/VantorRichText.h"

namespace Kelvane::Scripts::Localization {

void RegisterLocalizationComponentTypes()
{
    VantorRichText::RegisterType();
}

} // namespace Kelvane::Scripts::Localization
