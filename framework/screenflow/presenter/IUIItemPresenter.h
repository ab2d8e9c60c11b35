#pragma once

#include "engine/async/Task.h"
#include "framework/screenflow/presenter/IScreenPresenterWithModel.h"
#include "framework/screenflow/presenter/IUIPresenter.h"

namespace Engine {
class Transform;
}

namespace Kelvane::Scripts::MVP {

using ScreenFlow::BaseScreen::Presenter::NoModel;

// The presenters of repeated items inside a screen (a level tile, a page of store items, one store item):
// IUIItemPresenter<> is what every item presenter does, IUIItemPresenter<TView, TModel> what an item presenter
// over the view class TView, bound with a TModel, offers its owner.
template <class TView = NoModel, class TModel = NoModel> class IUIItemPresenter;

template <> class IUIItemPresenter<NoModel, NoModel> : public IUIPresenter {
public:
    // Shows or hides the item's view; nothing while no view is attached.
    virtual void SetActiveView(bool value) = 0;
};

template <class TView, class TModel> class IUIItemPresenter {
public:
    virtual ~IUIItemPresenter() = default;
    // Loads the view's template and attaches an instance of it under `parent`.
    virtual Engine::Task<void> SetView(Engine::Transform* parent) = 0;
    // Attaches a view made by the owner.
    virtual void SetView(TView* viewInstance) = 0;
    // Fills the view from `param` and wires its controls.
    virtual void BindData(const TModel& param) = 0;
};

} // namespace Kelvane::Scripts::MVP
