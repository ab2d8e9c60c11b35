#pragma once

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View {

// Registers BaseView and UIScreenTransition with the component registry, so view templates can name them
// (harmless when repeated).
void RegisterViewComponentTypes();

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::View
