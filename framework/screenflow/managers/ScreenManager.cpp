/*
 * Keeps the stack of shown presenters and a cache with one presenter per class, and moves views
 * between the scene's roots. GetScreen builds or finds a presenter but does not show it; when that
 * presenter opens, it fires ScreenShowSignal, and OnShowScreen then puts it on the stack. Closing
 * runs the same way through ScreenCloseSignal, so the public close methods only start closes and
 * the handlers finish them. The scene's container and roots must be set before a screen is built,
 * and handlers can run inside one another, which is why shared state is updated before presenters
 * are called.
 */
#include "framework/screenflow/managers/ScreenManager.h"

#include "engine/assets/AssetSystem.h"
#include "engine/core/Exceptions.h"
#include "engine/di/DiContainer.h"
#include "engine/di/SignalBus.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/core/assets/IGameAssets.h"
#include "framework/core/root/ILogService.h"
#include "framework/core/sound/IVantorSoundManager.h"
#include "framework/screenflow/commonscreen/NotificationPopupModel.h"
#include "framework/screenflow/commonscreen/NotificationPopupPresenter.h"
#include "framework/screenflow/director/StartLoadingNewSceneSignal.h"
#include "framework/screenflow/signals/ManualInitScreenSignal.h"
#include "framework/screenflow/signals/PopupBlurBgShowedSignal.h"
#include "framework/screenflow/signals/ScreenCloseSignal.h"
#include "framework/screenflow/signals/ScreenSelfDestroyedSignal.h"
#include "framework/screenflow/signals/ScreenShowSignal.h"
#include "framework/screenflow/view/IScreenView.h"

#include <algorithm>

namespace Kelvane::Scripts::ScreenFlow::Managers {

using BaseScreen::Presenter::ScreenStatus;

ScreenManager::ScreenManager() = default;

ScreenManager::~ScreenManager() = default;

// The subscription lasts as long as its entry in the vector, so clearing the vector in Init or
// Dispose ends it.
template <class TSignal, class F> void ScreenManager::Listen(F handler)
{
    // The manager's memory outlives its destruction until the end of the frame: handlers check its lifetime.
    subscriptions.push_back(signalBus->SubscribeScoped<TSignal>(
        [this, owner = Token(), handler = std::move(handler)](const TSignal& signal) mutable {
            if (owner.IsAlive()) {
                handler(signal);
            }
        }));
}

void ScreenManager::Init(std::shared_ptr<Engine::SignalBus> bus, std::shared_ptr<ILogService> log,
                         std::shared_ptr<Assets::IGameAssets> assets)
{
    signalBus = std::move(bus);
    logService = std::move(log);
    gameAssets = std::move(assets);
    activeScreens.clear();
    typeToLoadedScreenPresenter.clear();
    typeToPendingScreen.clear();
    // Dropping old subscriptions before the Listen calls keeps a repeated Init from handling a
    // signal twice.
    subscriptions.clear();
    Listen<Signals::StartLoadingNewSceneSignal>([this](const auto&) { CleanUpAllScreen(); });
    Listen<Signals::ScreenShowSignal>([this](const auto& s) { OnShowScreen(s.ScreenPresenter); });
    Listen<Signals::ScreenCloseSignal>([this](const auto& s) { OnCloseScreen(s.ScreenPresenter); });
    Listen<Signals::ManualInitScreenSignal>([this](const auto& s) { OnManualInitScreen(s.ScreenPresenter); });
    Listen<Signals::ScreenSelfDestroyedSignal>([this](const auto& s) { OnDestroyScreen(s.ScreenPresenter); });
    Listen<Signals::PopupBlurBgShowedSignal>([this](const auto&) { OnPopupBlurBgShowed(); });
}

void ScreenManager::Dispose()
{
    subscriptions.clear();
}

// Asked when a view is built and again at each show, so a cached view parked under the closed root
// returns to the root that is current now.
Engine::Transform* ScreenManager::RootOf(const IScreenPresenter& presenter) const
{
    return ScreenPresenterClass::IsOverlay(presenter) ? CurrentOverlayRoot() : CurrentRootScreen();
}

// Looks in the cache first, then among the builds still running, and starts a build only when both
// lack the class. Two requests for one class during its load therefore share one presenter and one
// view.
Engine::Task<std::shared_ptr<ScreenManager::IScreenPresenter>>
ScreenManager::GetScreen(const ScreenPresenterClass& presenterClass)
{
    co_await Engine::BindLifetime(Token());
    const std::type_index type = presenterClass.Type();
    if (auto cached = typeToLoadedScreenPresenter.find(type); cached != typeToLoadedScreenPresenter.end()) {
        co_return cached->second;
    }
    auto pending = typeToPendingScreen.find(type);
    if (pending == typeToPendingScreen.end()) {
        pending = typeToPendingScreen.emplace(type, InstantiateScreen(presenterClass)).first;
    }
    // Every caller of this class awaits the one build; whoever resumes first takes it off the table, and only
    // that build (a later one may have taken its place).
    auto build = pending->second.State();
    auto forget = [this, type, build] {
        if (auto it = typeToPendingScreen.find(type); it != typeToPendingScreen.end() && it->second.State() == build) {
            typeToPendingScreen.erase(it);
        }
    };
    std::shared_ptr<IScreenPresenter> presenter;
    try {
        presenter = co_await pending->second;
    } catch (...) {
        // A failed build must leave the table too, or later requests would await the same failure
        // instead of trying again.
        forget();
        throw;
    }
    // The build has already put its presenter in the cache, so a request made after this finds it
    // there and starts no second build.
    forget();
    co_return presenter;
}

// Builds the presenter, then loads its view template and joins the two. The class description is
// taken by reference and read again after the load, so it must outlive the build.
Engine::Task<std::shared_ptr<ScreenManager::IScreenPresenter>>
ScreenManager::InstantiateScreen(const ScreenPresenterClass& presenterClass)
{
    co_await Engine::BindLifetime(Token());
    if (!instantiator) {
        throw Engine::InvalidOperationException("The screen manager has no scene container to build " +
                                                presenterClass.Name() +
                                                " (a scene installer derives from "
                                                "BaseSceneInstaller)");
    }
    std::shared_ptr<IScreenPresenter> presenter = presenterClass.Instantiate(*instantiator);
    const std::string key(presenterClass.ScreenInfo().AddressableScreenPath());
    // With no current asset system the catalog test is skipped, and a bad key is left to the
    // handle test after the load call.
    if (Engine::AssetSystem* system = Engine::AssetSystem::Current();
        system != nullptr && system->Catalog().Find(key) == nullptr) {
        throw Engine::KeyNotFoundException(presenterClass.Name() + ": its view template '" + key +
                                           "' is not in the asset catalog");
    }
    Engine::AssetHandle<Engine::ObjectTemplate> load =
        gameAssets->LoadAssetAsync<Engine::ObjectTemplate>(key, true, "");
    if (!load.IsValid()) {
        throw Engine::InvalidOperationException(presenterClass.Name() + ": its view template '" + key +
                                                "' could not be loaded");
    }
    std::shared_ptr<const Engine::ObjectTemplate> original = co_await load;
    // The root is looked up after the load, so the view lands under the root current at that
    // moment, not the one current when the request came.
    Engine::GameObject& instance = Engine::Instantiate(*original, RootOf(*presenter));
    auto* view = instance.GetComponent<BaseScreen::View::IScreenView>();
    if (view == nullptr) {
        // Without this the useless instance would stay in the scene after the throw.
        Engine::Destroy(instance);
        throw Engine::InvalidOperationException(presenterClass.Name() + ": its view template '" + key +
                                                "' has no screen view on its root object");
    }
    presenter->SetView(view);
    // Cached last, so a build that threw above leaves no half-made presenter for the next request
    // to find.
    typeToLoadedScreenPresenter[presenterClass.Type()] = presenter;
    co_return presenter;
}

// Makes the presenter the top and decides what happens to the one it covers. It runs for new opens
// and also when OnCloseScreen uncovers a presenter that is still open.
void ScreenManager::OnShowScreen(const std::shared_ptr<IScreenPresenter>& presenter)
{
    if (!presenter) {
        return;
    }
    previousActiveScreen = currentActiveScreen.Value();
    currentActiveScreen.SetValue(presenter);
    presenter->SetViewParent(RootOf(*presenter));
    // Removing before adding keeps a presenter on the stack once: showing A on [A, B, C] gives [B,
    // C, A].
    std::erase(activeScreens, presenter);
    activeScreens.push_back(presenter);
    if (!previousActiveScreen || previousActiveScreen == presenter) {
        return;
    }
    if (presenter->IsClosePrevious()) {
        // The previous presenter is no longer the top, so its close signal just removes it: B
        // shown over A gives [A, B], then [B] once A's outro ends.
        previousActiveScreen->CloseViewAsync().Forget();
        previousActiveScreen = nullptr;
        return;
    }
    // The local copy keeps the presenter alive and the same through both calls, even if one of
    // them leads to a handler that resets the field.
    std::shared_ptr<IScreenPresenter> previous = previousActiveScreen;
    previous->OnOverlap();
    if (!ScreenPresenterClass::IsPopup(*presenter)) {
        // Hiding fires no ScreenCloseSignal, so the presenter keeps its place on the stack and can
        // be opened again when the new top closes.
        previous->HideView();
    }
}

void ScreenManager::OnCloseScreen(const std::shared_ptr<IScreenPresenter>& presenter)
{
    if (!presenter) {
        return;
    }
    if (!activeScreens.empty() && activeScreens.back() == presenter) {
        // Cleared before the next one is shown, so OnShowScreen records no previous. Otherwise it
        // would overlap, and perhaps hide, the presenter that is just closing.
        currentActiveScreen.SetValue(nullptr);
        activeScreens.pop_back();
        if (!activeScreens.empty()) {
            std::shared_ptr<IScreenPresenter> next = activeScreens.back();
            // An open on an already opened presenter only binds data and fires no show signal, so
            // that case calls OnShowScreen directly. With [Home, Shop] and Home hidden, closing
            // Shop reopens Home; with a popup over a still open Home, Home is just made current.
            if (next->GetScreenStatus() != ScreenStatus::Opened) {
                next->OpenViewAsync().Forget();
            } else {
                OnShowScreen(next);
            }
        }
    } else {
        std::erase(activeScreens, presenter);
    }
    presenter->SetViewParent(CurrentHiddenRoot());
}

// Adopts a presenter whose view already stands in the scene instead of loading one. The first
// presenter of a class wins; another of the same class is ignored.
void ScreenManager::OnManualInitScreen(const std::shared_ptr<IScreenPresenter>& presenter)
{
    if (!presenter) {
        return;
    }
    const std::type_index type(typeid(*presenter));
    if (typeToLoadedScreenPresenter.contains(type)) {
        return;
    }
    typeToLoadedScreenPresenter[type] = presenter;
    const BaseScreen::Presenter::ScreenInfoAttribute* info = ScreenPresenterClass::ScreenInfoOf(*presenter);
    if (info == nullptr) {
        throw Engine::NullReferenceException(ScreenPresenterClass::ClassNameOf(*presenter) +
                                             " declares no ScreenInfo (or PopupInfo)");
    }
    const std::string path(info->AddressableScreenPath());
    Engine::Transform* root = CurrentRootScreen();
    // The asset key doubles as the path under the show root: a ScreenInfo of "HomeScreenView" is
    // looked up as the child "HomeScreenView".
    Engine::Transform* placed = root != nullptr ? root->Find(path) : nullptr;
    if (placed == nullptr) {
        logService->Error("The " + path + " object may be not instantiated in the RootUICanvas!!!");
        return;
    }
    presenter->SetView(placed->gameObject().GetComponent<BaseScreen::View::IScreenView>());
}

// Runs when a view's object is destroyed. Dropping the cache entry makes the next GetScreen build
// a new presenter and view rather than return one without a view.
void ScreenManager::OnDestroyScreen(const std::shared_ptr<IScreenPresenter>& presenter)
{
    if (!presenter) {
        return;
    }
    if (previousActiveScreen == presenter) {
        previousActiveScreen = nullptr;
    }
    typeToLoadedScreenPresenter.erase(std::type_index(typeid(*presenter)));
    std::erase(activeScreens, presenter);
}

void ScreenManager::OnPopupBlurBgShowed()
{
    // OnShowScreen left this presenter visible under the popup. The field is null when the show
    // closed the previous presenter, and then there is nothing to hide.
    if (previousActiveScreen && previousActiveScreen->GetScreenStatus() != ScreenStatus::Hide) {
        std::shared_ptr<IScreenPresenter> previous = previousActiveScreen;
        previous->HideView();
    }
}

// The returned task ends when the top's close has run, outro included; on an empty stack it is
// already complete.
Engine::Task<void> ScreenManager::CloseCurrentScreen()
{
    if (activeScreens.empty()) {
        return Engine::CompletedTask();
    }
    return activeScreens.back()->CloseViewAsync();
}

void ScreenManager::CloseAllScreen()
{
    // The stack is emptied before the closes start, so their close signals find no top. With [A,
    // B] left in place, closing B would open A again.
    std::vector<std::shared_ptr<IScreenPresenter>> closing = std::move(activeScreens);
    activeScreens.clear();
    for (const auto& presenter : closing) {
        presenter->CloseViewAsync().Forget();
    }
    currentActiveScreen.SetValue(nullptr);
    previousActiveScreen = nullptr;
}

void ScreenManager::CleanUpAllScreen()
{
    activeScreens.clear();
    currentActiveScreen.SetValue(nullptr);
    previousActiveScreen = nullptr;
    // Moved to a local map so that a Dispose that leads back into the cache cannot disturb the
    // loop.
    std::unordered_map<std::type_index, std::shared_ptr<IScreenPresenter>> cached =
        std::move(typeToLoadedScreenPresenter);
    typeToLoadedScreenPresenter.clear();
    for (const auto& [type, presenter] : cached) {
        presenter->Dispose();
    }
}

void ScreenManager::Update()
{
    if (!Engine::Input::GetBackKeyDown()) {
        return;
    }
    // With [Home] the back key asks about quitting; the popup then makes the stack two deep, so a
    // second press closes the popup.
    if (activeScreens.size() < 2) {
        Engine::Log::Message("Show popup confirm quit app");
        OpenScreen<Scripts::CommonScreen::NotificationPopupPresenter>(QuitConfirmationModel()).Forget();
    } else {
        Engine::Log::Message("Close last screen");
        activeScreens.back()->CloseViewAsync().Forget();
    }
}

std::shared_ptr<Scripts::CommonScreen::NotificationPopupModel> ScreenManager::QuitConfirmationModel()
{
    auto model = std::make_shared<Scripts::CommonScreen::NotificationPopupModel>();
    model->Title = "Are you sure?";
    model->Content = "Do you really want to quit?";
    model->Type = Scripts::CommonScreen::NotificationType::Option;
    // The action captures nothing, so the model does not depend on the manager's lifetime.
    model->OkNoticeAction = [] { Engine::Application::Quit(); };
    return model;
}

} // namespace Kelvane::Scripts::ScreenFlow::Managers
