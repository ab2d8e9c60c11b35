#pragma once

namespace Publishing {

// Registers the publishing components for templates and scenes (call once at start-up, before templates are
// read; calling again is harmless):
//   QuenbyStudio_Lib      fields "analytics", "adMediation" (references to components of the template) and
//                         "packageName"
//   AnalyticsController, AdMediationController, AppOpenAdLauncher, InAppReview
void RegisterPublishingComponentTypes();

} // namespace Publishing
