#pragma once

#include "framework/screenflow/presenter/ScreenInfoAttribute.h"

namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter {

// Static metadata of a popup presenter class: its view (as ScreenInfoAttribute) and how it shows. A popup
// presenter declares it as
//     static constexpr PopupInfoAttribute PopupInfo{"WinPopupView", true, false};
//   isEnableBlur           a frozen, blurred picture of the screen lies behind the popup
//   isCloseWhenTapOutside  a tap outside the popup closes it
//   isOverlay              the view goes under the overlay root instead of the show root
class PopupInfoAttribute : public ScreenInfoAttribute {
public:
    constexpr explicit PopupInfoAttribute(std::string_view addressableScreenPath, bool isEnableBlur = true,
                                          bool isCloseWhenTapOutside = true, bool isOverlay = false)
        : ScreenInfoAttribute(addressableScreenPath), isEnableBlur(isEnableBlur),
          isCloseWhenTapOutside(isCloseWhenTapOutside), isOverlay(isOverlay)
    {
    }

    constexpr bool IsEnableBlur() const { return isEnableBlur; }
    constexpr bool IsCloseWhenTapOutside() const { return isCloseWhenTapOutside; }
    constexpr bool IsOverlay() const { return isOverlay; }

private:
    bool isEnableBlur;
    bool isCloseWhenTapOutside;
    bool isOverlay;
};

} // namespace Kelvane::Scripts::ScreenFlow::BaseScreen::Presenter
