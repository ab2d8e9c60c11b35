/*
 * Ties the publishing component classes to the names that templates and scenes use for them, so
 * that one can be created by name and have its listed fields filled.
 */
#include "game/publishing/PublishingComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/publishing/AdMediationController.h"
#include "game/publishing/AnalyticsController.h"
#include "game/publishing/AppOpenAdLauncher.h"
#include "game/publishing/InAppReview.h"
#include "game/publishing/QuenbyStudio_Lib.h"
#include "game/publishing/RemoteConfigService.h"

namespace Publishing {

void RegisterPublishingComponentTypes()
{
    // The first two fields are handles, filled with references to components, while packageName is
    // plain text.
    Engine::ComponentType<QuenbyStudio_Lib>("QuenbyStudio_Lib")
        .Field("analytics", &QuenbyStudio_Lib::analytics)
        .Field("adMediation", &QuenbyStudio_Lib::adMediation)
        .Field("packageName", &QuenbyStudio_Lib::packageName);
    // These types expose no fields here, so a template can name them but sets nothing on them
    // through this registration.
    Engine::ComponentType<AnalyticsController>("AnalyticsController");
    Engine::ComponentType<AdMediationController>("AdMediationController");
    Engine::ComponentType<AppOpenAdLauncher>("AppOpenAdLauncher");
    Engine::ComponentType<InAppReview>("InAppReview");
}

} // namespace Publishing
