#pragma once

#include "engine/di/DiContainer.h"
#include "framework/core/utils/ClassInfo.h"
#include "framework/core/utils/TypeExtension.h"
#include "framework/screenflow/presenter/IScreenPresenter.h"
#include "framework/screenflow/presenter/PopupInfoAttribute.h"
#include "framework/screenflow/presenter/ScreenInfoAttribute.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

template <class TView, class TModel> class BasePopupPresenter;

template <class T>
concept DeclaresScreenInfo = requires
{
    {
        T::ScreenInfo
        } -> std::convertible_to<const ScreenInfoAttribute&>;
};
template <class T>
concept DeclaresPopupInfo = requires
{
    {
        T::PopupInfo
        } -> std::convertible_to<const PopupInfoAttribute&>;
};

// What the screen manager knows of a presenter class: its name, its attribute, whether it is a popup, and how a
// container builds one. Of<T>() also records the class's attribute on its ClassInfo, so that ScreenInfoOf and
// PopupInfoOf find it from a presenter seen as IScreenPresenter. A popup class (derived from BasePopupPresenter)
// must declare `PopupInfo`, any other presenter class `ScreenInfo` (see the attributes); a class without one
// does not compile.
class ScreenPresenterClass {
public:
    template <class T> static const ScreenPresenterClass& Of();

    std::type_index Type() const { return type; }
    // The class name without its namespace.
    const std::string& Name() const { return name; }
    const ScreenInfoAttribute& ScreenInfo() const { return screenInfo; }
    // The popup attribute of a popup class, else null.
    const PopupInfoAttribute* PopupInfo() const { return popupInfo ? &*popupInfo : nullptr; }
    bool IsPopup() const { return popupInfo.has_value(); }
    bool IsOverlay() const { return popupInfo && popupInfo->IsOverlay(); }
    // A new presenter built by `container` (constructor and injected methods).
    std::shared_ptr<IScreenPresenter> Instantiate(Engine::DiContainer& container) const { return make(container); }

    // The attributes of the presenter's run-time class (recorded by Of), or null.
    static const ScreenInfoAttribute* ScreenInfoOf(const IScreenPresenter& presenter);
    static const PopupInfoAttribute* PopupInfoOf(const IScreenPresenter& presenter);
    static bool IsPopup(const IScreenPresenter& presenter) { return PopupInfoOf(presenter) != nullptr; }
    static bool IsOverlay(const IScreenPresenter& presenter);
    // The run-time class's name without its namespace.
    static std::string ClassNameOf(const IScreenPresenter& presenter);

private:
    using MakeFunction = std::shared_ptr<IScreenPresenter> (*)(Engine::DiContainer&);
    ScreenPresenterClass(std::type_index type, std::string name, ScreenInfoAttribute screenInfo,
                         std::optional<PopupInfoAttribute> popupInfo, MakeFunction make)
        : type(type), name(std::move(name)), screenInfo(screenInfo), popupInfo(popupInfo), make(make)
    {
    }

    template <class T> static std::shared_ptr<IScreenPresenter> Make(Engine::DiContainer& container)
    {
        return container.Instantiate<T>();
    }

    std::type_index type;
    std::string name;
    ScreenInfoAttribute screenInfo;
    std::optional<PopupInfoAttribute> popupInfo;
    MakeFunction make;
};

template <class T> const ScreenPresenterClass& ScreenPresenterClass::Of()
{
    static_assert(std::is_base_of_v<IScreenPresenter, T>, "a presenter class implements IScreenPresenter");
    constexpr bool isPopup = Utilities::Extension::TypeExtension::IsSubclassOfRawGeneric<BasePopupPresenter, T>();
    static const ScreenPresenterClass described = [] {
        Utilities::Extension::ClassInfo& info = Utilities::Extension::ClassInfo::Of<T>();
        if constexpr (isPopup) {
            static_assert(DeclaresPopupInfo<T>,
                          "a popup presenter declares `static constexpr PopupInfoAttribute PopupInfo{...};`");
            const PopupInfoAttribute popup = T::PopupInfo;
            info.Attribute(static_cast<const ScreenInfoAttribute&>(popup)).Attribute(popup);
            return ScreenPresenterClass(typeid(T), info.Name(), popup, popup, &Make<T>);
        } else {
            static_assert(DeclaresScreenInfo<T>,
                          "a screen presenter declares `static constexpr ScreenInfoAttribute ScreenInfo{...};`");
            const ScreenInfoAttribute screen = T::ScreenInfo;
            info.Attribute(screen);
            return ScreenPresenterClass(typeid(T), info.Name(), screen, std::nullopt, &Make<T>);
        }
    }();
    return described;
}

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
