#pragma once

namespace Publishing {

// Registers AttributionEvents for templates, with its fields "isDebug" and "getConversionData". Call once at
// start-up, before templates are read; calling again is harmless.
void RegisterAttributionComponentTypes();

} // namespace Publishing
