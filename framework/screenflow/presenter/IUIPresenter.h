#pragma once

#include "framework/screenflow/view/IUIView.h"

namespace Kelvane::Scripts::MVP {

// A presenter that drives one view.
class IUIPresenter {
public:
    virtual ~IUIPresenter() = default;
    virtual void SetView(IUIView* viewInstance) = 0;
};

} // namespace Kelvane::Scripts::MVP
