#pragma once

#include "engine/async/Task.h"

#include <memory>

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// The model of a presenter that has none.
struct NoModel {};

// The open with a model, of the presenters that take one (the model bases implement it beside IScreenPresenter).
template <class TModel> class IScreenPresenterWithModel {
public:
    virtual ~IScreenPresenterWithModel() = default;
    // Keeps a non-null `model` as the presenter's model (a null one keeps the previous), then opens.
    virtual Engine::Task<void> OpenView(std::shared_ptr<TModel> model) = 0;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
