#pragma once

namespace Kelvane::Scripts::Localization {

// Registers VantorRichText with the component registry, so templates can name it (harmless when repeated).
void RegisterLocalizationComponentTypes();

} // namespace Kelvane::Scripts::Localization
