#pragma once

#include "framework/screenflow/presenter/BaseScreenPresenter.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"
#include "game/ui/loading/LoadingScreenModel.h"
#include "game/ui/loading/LoadingScreenView.h"

#include <memory>
#include <string>

namespace UI::Screen {

// The loading screen: its bar fills from where the scene's template left it to full in 6 s (Logo) or 2 s (Game),
// its text follows as "Loading: N%", and in the first frame the bar is full "Loading game done" is written and the
// model's done action runs. A type other than Logo and Game is an ArgumentOutOfRangeException and nothing runs.
// The fill and the wait end with the presenter. No buttons, no sound.
class LoadingScreenPresenter
    : public Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<LoadingScreenView,
                                                                                      LoadingScreenModel> {
    using Base =
        Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::BaseScreenPresenter<LoadingScreenView, LoadingScreenModel>;

public:
    static constexpr Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter::ScreenInfoAttribute ScreenInfo{
        "LoadingScreenView"};
    static constexpr double LogoSeconds = 6;
    static constexpr double GameSeconds = 2;

    using Inject = Engine::Inject<Engine::SignalBus, Kelvane::Scripts::ILogService>;

    LoadingScreenPresenter(std::shared_ptr<Engine::SignalBus> signalBus,
                           std::shared_ptr<Kelvane::Scripts::ILogService> logService);

    // The bar is at or above its maximum.
    bool IsLoadGameDone() const;

    void BindData(LoadingScreenModel& model) override;
    void Dispose() override;

    // "Loading: N%" for a bar value in 0..1: N is value x 100 rounded to the nearest integer, halves to the even
    // one (0.125 shows 12, 0.375 shows 38).
    static std::string PercentText(float value);

private:
    Engine::Task<void> InitGameLoading(double seconds, std::function<void()> done);
    void LoadGame(double seconds);
    void SetLoadingValueChanged(float value);
};

} // namespace UI::Screen
