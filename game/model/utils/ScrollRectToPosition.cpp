/*
 * Eases a scroll list's content towards a page over several frames. Signals only set the state, a
 * target and a running flag, and the frame update does the moving while the flag is up. A touch
 * lowers the flag and leaves the content where it is. The list and its content are looked up at
 * the start and tested again at each use, since either may be gone by then.
 */
#include "game/model/utils/ScrollRectToPosition.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/model/signals/StopScrollingBecauseUserTouchSignal.h"

#include <algorithm>

namespace Utils {

void ScrollRectToPosition::Init(std::shared_ptr<Engine::SignalBus> bus)
{
    signalBus = std::move(bus);
}

void ScrollRectToPosition::Start()
{
    _scrollRectComponent = GetComponent<Engine::ScrollRect>();
    _container = _scrollRectComponent ? _scrollRectComponent->Content() : nullptr;
    // The bus must be injected before the start; without it nothing is subscribed and no signal
    // can begin a glide.
    if (!signalBus) {
        Engine::Log::Warning("ScrollRectToPosition: '" + Name() + "' was not injected; it does not glide");
        return;
    }
    // Owned by this component: a destroyed list is skipped at once and its handlers dropped.
    signalBus->Subscribe<Signals::ScrollLevelScreenSignal>(
        Token(), [this](const Signals::ScrollLevelScreenSignal& signal) { StartScrollToLevelAction(signal); });
    signalBus->Subscribe<Signals::StopScrollingBecauseUserTouchSignal>(Token(),
                                                                       [this] { StopScrollingBecauseUserTouch(); });
}

void ScrollRectToPosition::StartScrollToLevelAction(const Signals::ScrollLevelScreenSignal& signal)
{
    Engine::RectTransform* own = Engine::RectTransform::Of(gameObject());
    Engine::RectTransform* content = _container.Get();
    if (own == nullptr || content == nullptr) {
        return;
    }
    const float page = own->GetRect().height;
    _lerp = true;
    // The cap keeps a high page number from aiming past the content's height: with a page of 800
    // and content of 2000, page 2 aims at 1600 and page 3 at 2000 rather than 2400.
    _lerpTo = {0, std::min(page * static_cast<float>(signal.pageNum), content->GetRect().height)};
}

void ScrollRectToPosition::StopScrollingBecauseUserTouch()
{
    _lerp = false;
}

void ScrollRectToPosition::Update()
{
    Engine::RectTransform* content = _container.Get();
    if (!_lerp || content == nullptr) {
        return;
    }
    // A frame of 0.016 s covers 0.16 of the distance left. The clamp makes a frame of 0.1 s or
    // longer land on the target instead of overshooting it.
    const float t = std::clamp(static_cast<float>(Engine::Time::DeltaTime()) * 10.0f, 0.0f, 1.0f);
    content->SetAnchoredPosition(Engine::Vector2::Lerp(content->AnchoredPosition(), _lerpTo, t));
    // Compares squares, 0.25 being 0.5 squared. Each step covers just a share of what is left, so
    // without this landing the glide would creep on long after it looked finished.
    if ((content->AnchoredPosition() - _lerpTo).SqrMagnitude() < 0.25f) {
        content->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        if (Engine::ScrollRect* scroll = _scrollRectComponent.Get()) {
            scroll->SetVelocity({0, 0});
        }
    }
}

void ScrollRectToPosition::RegisterType()
{
    Engine::ComponentType<ScrollRectToPosition>("ScrollRectToPosition")
        .Field("pageNum", &ScrollRectToPosition::pageNum);
}

} // namespace Utils
