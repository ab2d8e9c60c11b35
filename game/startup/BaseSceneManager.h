#pragma once

#include "engine/async/Task.h"
#include "engine/di/IDisposable.h"
#include "engine/di/IInitializable.h"
#include "engine/di/SignalBus.h"
#include "framework/screenflow/managers/IScreenManager.h"
#include "game/ui/loading/LoadingScreenModel.h"

#include <memory>

namespace Managers {

// The base of the game's scene managers: the screen manager and the signal bus, and the opening of the loading
// screen. Its start and end steps do nothing.
class BaseSceneManager : public Engine::IInitializable, public Engine::IDisposable {
public:
    using Interfaces = Engine::Interfaces<Engine::IInitializable, Engine::IDisposable>;

    BaseSceneManager(std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> screenManager,
                     std::shared_ptr<Engine::SignalBus> signalBus);
    ~BaseSceneManager() override = default;

    void Initialize() override {}
    void Dispose() override {}

    // Opens the loading screen with `model`; completes once the screen has opened (its bar then fills on its own
    // and runs the model's LoadingDoneAction when full).
    Engine::Task<void> OnDisplayLoading(std::shared_ptr<UI::Screen::LoadingScreenModel> model);

protected:
    std::shared_ptr<Kelvane::Scripts::ScreenFlow::Managers::IScreenManager> ScreenManager;
    std::shared_ptr<Engine::SignalBus> signalBus;
};

} // namespace Managers
