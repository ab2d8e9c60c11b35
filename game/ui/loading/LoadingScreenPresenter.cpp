/*
 * Runs a timed loading bar and then a follow-up action. BindData picks the duration and starts the
 * InitGameLoading coroutine, which tweens the slider, lets its change event update the text, and
 * waits until IsLoadGameDone holds. The slider's value is the only progress state: the tween
 * writes it, while the text and the wait read it.
 */
#include "game/ui/loading/LoadingScreenPresenter.h"

#include "engine/async/Awaitables.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace UI::Screen {

LoadingScreenPresenter::LoadingScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                                               std::shared_ptr<Kelvane::Scripts::ILogService> logService)
    : Base(std::move(signalBus), std::move(logService))
{
}

bool LoadingScreenPresenter::IsLoadGameDone() const
{
    // A missing view or slider counts as not done, so the wait cannot end as a success without a
    // bar.
    LoadingScreenView* view = View.Get();
    Engine::Slider* slider = view != nullptr ? view->GameLoadingSld() : nullptr;
    return slider != nullptr && slider->Value() >= slider->MaxValue();
}

// The product is exact in double, so only true halves reach the tie rule: 0.625 gives 62.5 and
// shows 62.
std::string LoadingScreenPresenter::PercentText(float value)
{
    // The default rounding mode rounds halves to the even neighbour (std::round would take them away from 0).
    const long percent = std::lrint(static_cast<double>(value) * 100.0);
    return "Loading: " + std::to_string(percent) + "%";
}

void LoadingScreenPresenter::BindData(LoadingScreenModel& model)
{
    switch (model.LoadingType) {
    case LoadingType::Logo:
        // The action is passed by value, so the coroutine keeps its own copy and does not need the
        // model later.
        InitGameLoading(LogoSeconds, model.LoadingDoneAction).Forget();
        break;
    case LoadingType::Game:
        InitGameLoading(GameSeconds, model.LoadingDoneAction).Forget();
        break;
    default:
        throw Engine::ArgumentOutOfRangeException(
            "LoadingType", "no loading of type " + std::to_string(static_cast<int>(model.LoadingType)));
    }
}

Engine::Task<void> LoadingScreenPresenter::InitGameLoading(double seconds, std::function<void()> done)
{
    co_await Engine::BindLifetime(PresenterToken());
    LoadGame(seconds);
    if (Engine::Slider* slider = View->GameLoadingSld()) {
        slider->OnValueChanged().AddListener([this](float value) { SetLoadingValueChanged(value); }, PresenterToken());
    }
    co_await Engine::WaitUntil([this] { return !View || IsLoadGameDone(); });
    // The wait also ends when the view goes away; in that case the done action must not run.
    if (!View) {
        co_return;
    }
    Engine::Log::Message("Loading game done");
    if (done) {
        done();
    }
}

void LoadingScreenPresenter::LoadGame(double seconds)
{
    if (Engine::Slider* slider = View->GameLoadingSld()) {
        Engine::Tweens::Value(*slider, slider->MaxValue(), static_cast<float>(seconds));
    }
}

void LoadingScreenPresenter::SetLoadingValueChanged(float value)
{
    if (Engine::Text* text = View->PercentTxt()) {
        text->SetText(PercentText(value));
    }
}

void LoadingScreenPresenter::Dispose()
{
    Base::Dispose();
    if (LoadingScreenView* view = View.Get(); view != nullptr && view->GameLoadingSld() != nullptr) {
        // This clears the slider's whole listener list, not just the one added in InitGameLoading.
        view->GameLoadingSld()->OnValueChanged().RemoveAllListeners();
    }
}

} // namespace UI::Screen
