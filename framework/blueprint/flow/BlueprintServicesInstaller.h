#pragma once

#include "engine/di/Installer.h"

namespace Kelvane::Scripts::BlueprintFlow {

// Binds the table load, in this order: PreProcessBlueprintMobile (one instance, made at start),
// BlueprintDownloader, BlueprintReaderManager (one instance), BlueprintConfig (one instance), every table
// class of the IGenericBlueprintReader family (each as itself, made at start), then declares
// LoadBlueprintDataSuccessedSignal and LoadBlueprintDataProgressSignal. It also enters
// BlueprintDownloadRequest in the response-handler family, before the network installer binds that
// family's factories.
class BlueprintServicesInstaller : public Engine::Installer {
public:
    void InstallBindings() override;
};

} // namespace Kelvane::Scripts::BlueprintFlow
