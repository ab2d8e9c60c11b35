#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace Engine {

class GameObject;
class RectTransform;

// The screens' canvas: three full-screen roots under a Canvas, in drawing order
//   show root     the screens and popups that are shown,
//   closed root   views that are closed: never drawn and never hit (a hidden, inert canvas group),
//   overlay root  popups that stay above everything of the show root.
// Roots a template does not set are, when the component wakes, its children named "ShowRoot",
// "ClosedRoot" and "OverlayRoot", made when there are none (a closed root made so is hidden and
// inert).
class RootCanvas : public Component {
public:
    RootCanvas() = default;
    RootCanvas(const RootCanvas&) = default;

    // A new root object carrying a RectTransform, a Canvas and a RootCanvas with its three roots.
    static RootCanvas& Create(std::string name = "Canvas", int sortingOrder = 0);

    RectTransform* ShowRoot() const { return showRoot.Get(); }
    RectTransform* ClosedRoot() const { return closedRoot.Get(); }
    RectTransform* OverlayRoot() const { return overlayRoot.Get(); }

    void Awake() override;

    static void RegisterType();

private:
    Handle<RectTransform> showRoot;
    Handle<RectTransform> closedRoot;
    Handle<RectTransform> overlayRoot;
};

} // namespace Engine
