/*
 * Keeps one publishing root reachable through a shared handle, and gives it the store rating, the
 * reachability test and the injection of its mediation controller. Awake records the handle, and
 * Init supplies the page address and preference store that Rate uses.
 */
#include "game/publishing/QuenbyStudio_Lib.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/model/attribution/AttributionEvents.h"
#include "game/publishing/AdMediationController.h"
#include "game/publishing/AnalyticsController.h"
#include "game/publishing/AnalyticsManager.h"
#include "game/publishing/RemoteConfigService.h"

namespace {

// A function-local static is built on first use, so the handle does not depend on the order in
// which source files initialise their globals.
Engine::Handle<QuenbyStudio_Lib>& StoredInstance()
{
    static Engine::Handle<QuenbyStudio_Lib> instance;
    return instance;
}

} // namespace

QuenbyStudio_Lib* QuenbyStudio_Lib::Instance()
{
    return StoredInstance().Get();
}

void QuenbyStudio_Lib::Awake()
{
    // The handle of a destroyed root is no longer alive, so the next root to wake takes its place.
    if (!StoredInstance().IsAlive()) {
        StoredInstance() = Engine::Handle<QuenbyStudio_Lib>(this);
    }
    Engine::SceneManager::DontDestroyOnLoad(gameObject());
}

void QuenbyStudio_Lib::Init(std::shared_ptr<Engine::DiContainer> container,
                            std::shared_ptr<Engine::PreferenceStore> preferenceStore,
                            std::shared_ptr<Engine::SdkSettings> settings)
{
    diContainer = std::move(container);
    preferences = std::move(preferenceStore);
    storePageAddress = settings->Get(StoreSettingsName, "appDetailsPage");
    if (AdMediationController* mediation = adMediation.Get()) {
        diContainer->Inject(*mediation);
    } else {
        Engine::Log::Warning("[Ads] The publishing root has no advert mediation controller; no advert will show");
    }
}

void QuenbyStudio_Lib::Rate()
{
    // With the package name "com.example.game" the address ends in "?id=com.example.game".
    Engine::Application::OpenURL(storePageAddress + "?id=" + packageName);
    if (preferences) {
        preferences->SetInt(RateAppKey, 1);
        preferences->Save();
    }
}

bool QuenbyStudio_Lib::IsInternetConnection() const
{
    auto reachability = Engine::Application::InternetReachability();
    return reachability == Engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reachability == Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void QuenbyStudio_Lib::OnDestroy()
{
    // Gives up this object's share of the container at destruction, without waiting for the
    // component's own memory to be freed.
    diContainer.reset();
}
