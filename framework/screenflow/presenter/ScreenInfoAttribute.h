#pragma once

#include <string_view>

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// Static metadata of a screen presenter class: the asset key of its view template, or, for a view placed in a
// scene, the path of that view's object under the scene's show root. A screen presenter declares it as
//     static constexpr ScreenInfoAttribute ScreenInfo{"HomeScreenView"};
// and a derived class inherits its base's unless it declares its own.
class ScreenInfoAttribute {
public:
    constexpr explicit ScreenInfoAttribute(std::string_view addressableScreenPath)
        : addressableScreenPath(addressableScreenPath)
    {
    }

    constexpr std::string_view AddressableScreenPath() const { return addressableScreenPath; }

private:
    std::string_view addressableScreenPath;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
