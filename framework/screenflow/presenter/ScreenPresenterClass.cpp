/*
 * Looks up a presenter's metadata by its run-time class, with the popup and overlay queries
 * resting on the attribute lookup and the name query able to work without a ClassInfo.
 */
#include "framework/screenflow/presenter/ScreenPresenterClass.h"

#include "engine/di/TypeName.h"

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

const ScreenInfoAttribute* ScreenPresenterClass::ScreenInfoOf(const IScreenPresenter& presenter)
{
    return Utilities::Extension::TypeExtension::GetCustomAttribute<ScreenInfoAttribute>(presenter);
}

const PopupInfoAttribute* ScreenPresenterClass::PopupInfoOf(const IScreenPresenter& presenter)
{
    return Utilities::Extension::TypeExtension::GetCustomAttribute<PopupInfoAttribute>(presenter);
}

bool ScreenPresenterClass::IsOverlay(const IScreenPresenter& presenter)
{
    const PopupInfoAttribute* popup = PopupInfoOf(presenter);
    // A null attribute means no overlay, so plain screens answer false.
    return popup != nullptr && popup->IsOverlay();
}

std::string ScreenPresenterClass::ClassNameOf(const IScreenPresenter& presenter)
{
    if (const auto* info = Utilities::Extension::ClassInfo::Find(std::type_index(typeid(presenter)))) {
        return info->Name();
    }
    std::string full = Engine::Detail::Demangle(typeid(presenter).name());
    // Searching back from the first '<' skips qualifiers inside template arguments: "A::B<C::D>"
    // gives "B<C::D>". Without a '<', find yields npos and the whole name is searched.
    size_t cut = full.rfind("::", full.find('<'));
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
