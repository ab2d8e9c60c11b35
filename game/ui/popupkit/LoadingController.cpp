/*
 * Drives the loading screen with two coroutines that share no progress: one steps the text and
 * finally requests the scene, the other fills the bar. The scene load follows the text's timing
 * alone and does not wait for the bar. Both routines are bound to the component's token, so they
 * end when it does.
 */
#include "game/ui/popupkit/LoadingController.h"

#include "engine/assets/AssetSystem.h"
#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

#include <algorithm>

namespace {

constexpr double BarDelay = 0.1;

} // namespace

// `co` is left out on purpose; a new template field has to be added to this list, or copies will
// lose its value.
LoadingController::LoadingController(const LoadingController& other)
    : Component(other), timeLoading(other.timeLoading), txtLoading(other.txtLoading), imgProcess(other.imgProcess),
      timeLoad(other.timeLoad), isLoading(other.isLoading)
{
}

void LoadingController::Start()
{
    co = LoadingText();
    LoadingBar().Forget();
}

void LoadingController::SetText(std::string text)
{
    // Without a label the text is skipped but the waits go on, so the scene still loads.
    if (Engine::Text* label = txtLoading.Get()) {
        label->SetText(std::move(text));
    }
}

Engine::Task<void> LoadingController::LoadingText()
{
    co_await Engine::BindLifetime(Token());
    // Overrides the value a template gave this field, so the text's pace is fixed.
    timeLoad = 0.25f;
    SetText("Loading.");
    // Five waits here and one after the loop make 6 x 0.25 = 1.5 s before the load is requested.
    for (const char* text : {"Loading..", "Loading...", "Loading", "Loading.", "Loading.."}) {
        co_await Engine::Delay(timeLoad);
        SetText(text);
    }
    co_await Engine::Delay(timeLoad);
    SetText("Loading...");
    if (Engine::Text* label = txtLoading.Get()) {
        label->gameObject().SetActive(true);
    }
    Engine::AssetSystem* assets = Engine::AssetSystem::Current();
    if (assets == nullptr) {
        Engine::Log::Error(std::string("LoadingController: there is no asset system to load the scene \"") +
                           SceneToLoad + "\"");
        co_return;
    }
    // The load replaces this scene, this component with it; the asset system sees it through.
    assets->LoadSceneAsync(SceneToLoad, Engine::LoadSceneMode::Single);
}

Engine::Task<void> LoadingController::LoadingBar()
{
    co_await Engine::BindLifetime(Token());
    // With the default timeLoading the bar would need about 0.1 + 1.5 = 1.6 s, slightly longer
    // than the text takes to request the scene.
    co_await Engine::Delay(BarDelay);
    double elapsed = 0;
    // A timeLoading of zero or less never enters the loop, so the bar keeps its initial fill.
    while (elapsed < timeLoading) {
        elapsed += Engine::Time::DeltaTime();
        if (Engine::UIImage* bar = imgProcess.Get()) {
            // The last frame usually overshoots, for example 1.51 of 1.5 s; the clamp holds the
            // share at 1.
            const double share = timeLoading > 0 ? std::clamp(elapsed / timeLoading, 0.0, 1.0) : 1.0;
            bar->SetFillAmount(static_cast<float>(timeLoading * share));
        }
        co_await Engine::NextFrame();
    }
}

void LoadingController::RegisterType()
{
    Engine::ComponentType<LoadingController>("LoadingController")
        .Field("timeLoading", &LoadingController::timeLoading)
        .Field("txtLoading", &LoadingController::txtLoading)
        .Field("imgProcess", &LoadingController::imgProcess)
        .Field("timeLoad", &LoadingController::timeLoad)
        .Field("isLoading", &LoadingController::isLoading);
}
