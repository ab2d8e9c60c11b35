/*
 * Registers what the table load needs with the container: its services, the table classes and the
 * two signals that BlueprintReaderManager fires. The manager receives its configuration and
 * services by injection and later asks the same container for each table.
 */
#include "framework/blueprint/flow/BlueprintServicesInstaller.h"

#include "engine/di/DiContainer.h"
#include "framework/blueprint/flow/BlueprintConfig.h"
#include "framework/blueprint/flow/BlueprintDownloadRequest.h"
#include "framework/blueprint/flow/BlueprintDownloader.h"
#include "framework/blueprint/flow/BlueprintReaderManager.h"
#include "framework/blueprint/flow/LoadBlueprintDataProgressSignal.h"
#include "framework/blueprint/flow/LoadBlueprintDataSuccessedSignal.h"
#include "framework/blueprint/flow/PreProcessBlueprintMobile.h"
#include "framework/blueprint/reader/IGenericBlueprintReader.h"
#include "framework/core/utils/InjectionUtils.h"
#include "framework/core/utils/TypeFamily.h"

namespace Kelvane::Scripts::BlueprintFlow {

void BlueprintServicesInstaller::InstallBindings()
{
    using namespace BlueprintReader;
    Utilities::Extension::TypeFamily<Network::BaseHttpRequest<>>::Register<BlueprintDownloadRequest>();

    Container.Bind<PreProcessBlueprintMobile>().AsSingle().NonLazy();
    Container.Bind<BlueprintDownloader>().AsSingle();
    Container.Bind<BlueprintReaderManager>().AsSingle();
    Container.Bind<BlueprintConfig>().AsSingle();
    // Binds the whole family at once, so no table is named here. ReadAllBlueprint resolves the
    // members of this same family, and one that yields null is skipped there.
    Utilities::Extension::InjectionUtils::BindAllTypeDriveFrom<IGenericBlueprintReader>(Container);
    Container.DeclareSignal<Signals::LoadBlueprintDataSuccessedSignal>();
    Container.DeclareSignal<Signals::LoadBlueprintDataProgressSignal>();
}

} // namespace Kelvane::Scripts::BlueprintFlow
