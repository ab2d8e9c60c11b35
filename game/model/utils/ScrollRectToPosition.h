#pragma once

#include "engine/core/Math.h"
#include "engine/di/SignalBus.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/Handle.h"
#include "game/model/signals/ScrollLevelScreenSignal.h"

#include <memory>

namespace Engine {
class RectTransform;
class ScrollRect;
} // namespace Engine

namespace Utils {

// Glides the level-select list to a page. It sits on the list's object, beside its ScrollRect. From its start
// it answers ScrollLevelScreenSignal (glide to the page) and StopScrollingBecauseUserTouchSignal (the player's
// touch takes over); both subscriptions end the moment the component is destroyed, so a list gone with its scene
// gets no more page signals. Main thread only.
//
// A glide moves the content's anchored position each frame by min(frame time x 10, 1) of the way to
// (0, min(h x page, c)), h being the list's own height (one page) and c the content's; once less than half a
// unit is left it lands there exactly and the list's own velocity is zeroed. A new page signal starts a new
// glide from wherever the content is.
class ScrollRectToPosition : public Engine::Component {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus>;

    ScrollRectToPosition() = default;
    ScrollRectToPosition(const ScrollRectToPosition& other) : Engine::Component(other), pageNum(other.pageNum) {}

    // Keeps the signal bus (injected).
    void Init(std::shared_ptr<Engine::SignalBus> bus);

    void StartScrollToLevelAction(const Signals::ScrollLevelScreenSignal& signal);
    void StopScrollingBecauseUserTouch();

    bool IsGliding() const { return _lerp; }
    Engine::Vector2 Target() const { return _lerpTo; }

    void Start() override;
    void Update() override;

    static void RegisterType();

private:
    bool _lerp = false;
    Engine::Handle<Engine::RectTransform> _container;
    // Kept from the template; nothing reads it.
    int pageNum = 0;
    Engine::Handle<Engine::ScrollRect> _scrollRectComponent;
    Engine::Vector2 _lerpTo;
    std::shared_ptr<Engine::SignalBus> signalBus;
};

} // namespace Utils
