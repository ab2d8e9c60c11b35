/*
 * Registers the view component types through their own RegisterType methods, which have access to
 * the private fields that templates fill.
 */
#include "framework/screenflow/view/ViewComponentTypes.h"

#include "framework/screenflow/view/BaseView.h"
#include "framework/screenflow/view/UIScreenTransition.h"

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View {

void RegisterViewComponentTypes()
{
    BaseView::RegisterType();
    Utilities::UIStuff::UIScreenTransition::RegisterType();
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View
