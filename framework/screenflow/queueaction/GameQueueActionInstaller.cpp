/*
 * Registers the queue services under their interfaces and also under their own class, the type the
 * context's constructor asks for, and then the context itself.
 */
#include "framework/screenflow/queueaction/GameQueueActionInstaller.h"

#include "engine/di/DiContainer.h"
#include "framework/screenflow/queueaction/GameQueueActionContext.h"
#include "framework/screenflow/queueaction/GameQueueActionServices.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

void GameQueueActionInstaller::InstallBindings()
{
    Container.BindInterfacesAndSelfTo<GameQueueActionServices>().AsCached();
    Container.Bind<GameQueueActionContext>().AsCached();
}

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
