/*
 * Holds the screen manager and signal bus for derived scene managers, refusing to be built without
 * either, and opens the loading screen through the former.
 */
#include "game/startup/BaseSceneManager.h"

#include "engine/core/Exceptions.h"
#include "game/ui/loading/LoadingScreenPresenter.h"

namespace Managers {

BaseSceneManager::BaseSceneManager(
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
    std::shared_ptr<Engine::SignalBus> bus)
    : ScreenManager(std::move(screenManager)), signalBus(std::move(bus))
{
    // The checks read the members because the parameters have already been moved from.
    if (!ScreenManager) {
        throw Engine::ArgumentNullException("screenManager");
    }
    if (!signalBus) {
        throw Engine::ArgumentNullException("signalBus");
    }
}

Engine::Task<void> BaseSceneManager::OnDisplayLoading(std::shared_ptr<UI::Screen::LoadingScreenModel> model)
{
    auto open = ScreenManager->OpenScreen<UI::Screen::LoadingScreenPresenter>(std::move(model));
    co_await open;
}

} // namespace Managers
