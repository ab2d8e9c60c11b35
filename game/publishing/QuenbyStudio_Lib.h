#pragma once

#include "engine/di/DiContainer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "engine/sdk/SdkSettings.h"
#include "engine/storage/PreferenceStore.h"

#include <memory>
#include <string>

class AnalyticsController;
class AdMediationController;

// The publishing root: one object, kept across scene loads, whose template also carries the analytics wrapper
// and the advert mediation controller. It offers the store rating and the reachability test. The first one made
// is `Instance()`; later ones do not replace it.
//
// Its injection (Init) injects the mediation controller, so the controller's services may themselves depend on
// the root (the analytics vocabulary does): the root is held by its container by then. Main thread only.
class QuenbyStudio_Lib : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::DiContainer, Engine::PreferenceStore, Engine::SdkSettings>;

    // The preference key written by a rating.
    static constexpr const char* RateAppKey = "KEY_RATE_APP";
    // The settings entry of the store's app-details page address.
    static constexpr const char* StoreSettingsName = "store";

    QuenbyStudio_Lib() = default;
    QuenbyStudio_Lib(const QuenbyStudio_Lib&) = default;

    static QuenbyStudio_Lib* Instance();

    // Template fields: the two child components and the application's store package name.
    Engine::Handle<AnalyticsController> analytics;
    Engine::Handle<AdMediationController> adMediation;
    std::string packageName;

    void Awake() override;
    // Keeps the container, the preference store and the store page's address, and injects the mediation
    // controller.
    void Init(std::shared_ptr<Engine::DiContainer> container, std::shared_ptr<Engine::PreferenceStore> preferences,
              std::shared_ptr<Engine::SdkSettings> settings);

    // Opens the store's app-details page for `packageName`, then stores 1 under "KEY_RATE_APP" and saves the
    // preferences.
    void Rate();
    // The platform reports reachability through a carrier data network or a local area network.
    bool IsInternetConnection() const;

    void OnDestroy() override;

private:
    std::shared_ptr<Engine::DiContainer> diContainer;
    std::shared_ptr<Engine::PreferenceStore> preferences;
    std::string storePageAddress;
};
