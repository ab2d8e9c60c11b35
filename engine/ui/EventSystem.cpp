/*
 * Converts the polled mouse state into UI events, with the first active system in a static list
 * doing the work. Update refreshes layout, raycasts, and passes the top hit through release,
 * hover, press and drag steps that share the pointer record. Handlers can destroy objects or
 * switch this system off, so targets are kept as handles and the steps check that the system still
 * works before going on. Disabling it ends an open press through CancelPress.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Handle<EventSystem>>& EnabledSystems()
{
    static std::vector<Handle<EventSystem>> systems;
    return systems;
}

// The components of `object` that handle I, alive and enabled.
template <class I> std::vector<I*> HandlersOn(GameObject& object)
{
    std::vector<I*> result;
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
        return result;
    }
    for (I* h : object.GetComponents<I>()) {
        // The handler interfaces do not derive from Component, so a cross cast is needed to reach
        // the enabled state.
        auto* c = dynamic_cast<Component*>(h);
        if (c != nullptr && c->IsActiveAndEnabled()) {
            result.push_back(h);
        }
    }
    return result;
}

// The nearest object from `start` upwards with an enabled I handler, or null.
template <class I> GameObject* FindHandler(GameObject* start)
{
    for (GameObject* o = start; o != nullptr;) {
        if (!HandlersOn<I>(*o).empty()) {
            return o;
        }
        // Climbs by Transform parent, so a child without a handler passes the event to its closest
        // ancestor that has one.
        Transform* parent = o->transform().Parent();
        o = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls `call` on every enabled I handler of `object` (a handle: it may be gone). True when any ran.
template <class I, class F> bool Execute(const Handle<GameObject>& object, F&& call)
{
    GameObject* o = object.Get();
    if (o == nullptr) {
        return false;
    }
    std::vector<I*> handlers = HandlersOn<I>(*o);
    // Handles are taken for the whole list before the first call, because one handler may destroy
    // a component whose raw pointer is still waiting in it.
    std::vector<Handle<Component>> alive;
    for (I* h : handlers) {
        alive.emplace_back(dynamic_cast<Component*>(h));
    }
    for (size_t i = 0; i < handlers.size(); ++i) {
        if (alive[i].IsAlive()) {
            call(*handlers[i]);
        }
    }
    return !handlers.empty();
}

std::vector<Handle<GameObject>> ChainOf(GameObject* leaf)
{
    // Ordered from leaf to root, which sets the order of enter and exit events. A null leaf gives
    // an empty chain.
    std::vector<Handle<GameObject>> chain;
    for (GameObject* o = leaf; o != nullptr;) {
        chain.emplace_back(o);
        Transform* parent = o->transform().Parent();
        o = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    return chain;
}

uint64_t nextSequence = 1;
} // namespace

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::Current()
{
    auto& list = EnabledSystems();
    std::erase_if(list, [](const Handle<EventSystem>& h) { return !h.IsAlive(); });
    // The list is in enabling order, so when the first system is switched off the next active one
    // takes over.
    for (auto& h : list) {
        if (h->IsActiveAndEnabled()) {
            return h.Get();
        }
    }
    return nullptr;
}

void EventSystem::SetPixelDragThreshold(int value)
{
    // The threshold is squared when compared, so a stored -10 would act like 10; clamping turns it
    // into 0 instead.
    pixelDragThreshold = std::max(0, value);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition)
{
    return UISystem::RaycastAll(screenPosition);
}

bool EventSystem::IsPointerOverGameObject() const
{
    // Callers may ask outside Update, so the layout is refreshed before the cast rather than
    // relying on this frame's earlier pass.
    UISystem::RefreshLayout();
    return !UISystem::RaycastAll(Input::MousePosition()).empty();
}

bool EventSystem::Working() const
{
    // Asked after handlers have run, since a handler may have disabled this system or its object.
    return IsActiveAndEnabled() && Current() == this;
}

void EventSystem::Update()
{
    if (Current() != this) {
        return;
    }
    UISystem::RefreshLayout();

    Vector2 position = Input::MousePosition();
    // The first frame after enabling has no earlier position to compare with, so the delta is zero
    // rather than a jump from an old place.
    pointer.delta = hasPosition ? position - pointer.position : Vector2{};
    pointer.position = position;
    hasPosition = true;
    bool down = Input::GetMouseButtonDown(0);
    bool up = Input::GetMouseButtonUp(0);
    bool held = Input::GetMouseButton(0);

    std::vector<RaycastResult> hits = UISystem::RaycastAll(position);
    pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    // Null when nothing is hit; the steps below accept that, and hover then sends exits to
    // everything left behind.
    GameObject* target = pointer.pointerCurrentRaycast.gameObject.Get();

    // An earlier press ends first (released, and maybe pressed again, in this frame).
    if (up && pressActive) {
        // When up, down and held are all true, the old press ends here and the new one opened
        // below stays active.
        ProcessRelease(target);
        if (!Working()) {
            return;
        }
    }
    // Runs before the press, so an object gets its enter event before its pointer down.
    ProcessHover(target);
    if (!Working()) {
        return;
    }
    if (down) {
        ProcessPress(target);
        if (!Working()) {
            return;
        }
    }
    if (pressActive) {
        // Also runs in the frame of the press, so a threshold of 0 or a handler that turned the
        // threshold off starts the drag at once.
        ProcessDrag();
        if (!Working()) {
            return;
        }
    }
    // Pressed and released within this frame.
    if (down && up && !held && pressActive) {
        // For a quick tap with no earlier press, the release above was skipped because pressActive
        // was still false, so the whole sequence finishes within one Update.
        ProcessRelease(target);
    }
}

void EventSystem::ProcessPress(GameObject* target)
{
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    // Reset for each press; a handler called below receives the pointer by reference and can set
    // it to false to begin the drag without a minimum distance.
    pointer.useDragThreshold = true;
    pointer.pressPosition = pointer.position;
    pointer.pressTime = Time::UnscaledTime();
    pointer.pointerPressRaycast = pointer.pointerCurrentRaycast;
    pointer.delta = {};
    // Set before any handler runs, so that if one disables the system, CancelPress finds the press
    // open and closes it.
    pressActive = true;

    GameObject* downHandler = FindHandler<IPointerDownHandler>(target);
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(target);
    GameObject* dragHandler = FindHandler<IDragHandler>(target);
    // An object that handles only clicks still becomes the press, because ProcessRelease compares
    // the click handler with this object. When a down handler is found it takes precedence, even
    // if the click handler is a different object.
    pointer.pointerPress = Handle<GameObject>(downHandler != nullptr ? downHandler : clickHandler);
    pointer.rawPointerPress = Handle<GameObject>(target);
    pointer.pointerDrag = Handle<GameObject>(dragHandler);

    Handle<GameObject> press = pointer.pointerPress;
    if (downHandler != nullptr) {
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer); });
        if (!Working()) {
            return;
        }
    }
    Handle<GameObject> drag = pointer.pointerDrag;
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer); });
}

void EventSystem::ProcessDrag()
{
    Handle<GameObject> drag = pointer.pointerDrag;
    // Without a living drag target no drag can start, so the click stays possible however far the
    // pointer moves.
    if (!drag.IsAlive()) {
        return;
    }
    if (!pointer.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        Vector2 moved = pointer.position - pointer.pressPosition;
        // Compares squared lengths to avoid a root. With a threshold of 10, a move of (6, 7) gives
        // 85 and waits, while (6, 8) gives 100 and begins the drag.
        if (pointer.useDragThreshold && moved.SqrMagnitude() < threshold * threshold) {
            return;
        }
        // Set before begin-drag is sent, so a system disabled from inside that handler still sends
        // the matching end-drag.
        pointer.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer); });
        if (!Working()) {
            return;
        }
        // The drag belongs to the drag handler: the press ends here and gives no click.
        if (pointer.pointerPress.IsAlive() && !(pointer.pointerPress == drag)) {
            Handle<GameObject> press = pointer.pointerPress;
            // Cleared before pointer up is sent, so the later release has no press left and cannot
            // send a second one.
            pointer.pointerPress = {};
            pointer.rawPointerPress = {};
            pointer.eligibleForClick = false;
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
            if (!Working()) {
                return;
            }
        }
        // Also covers a press on the drag object itself: it keeps its press and gets pointer up at
        // the release, but no click.
        pointer.eligibleForClick = false;
    }
    if (pointer.delta.x != 0 || pointer.delta.y != 0 || pointer.dragging) {
        // Holding still during a drag sends nothing.
        if (pointer.delta.x != 0 || pointer.delta.y != 0) {
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer); });
        }
    }
}

void EventSystem::ProcessRelease(GameObject* target)
{
    // Copies are needed because the shared fields are cleared before the handlers that use these
    // values run.
    Handle<GameObject> press = pointer.pointerPress;
    Handle<GameObject> drag = pointer.pointerDrag;
    bool wasDragging = pointer.dragging;
    bool eligible = pointer.eligibleForClick;
    // Searched from what is under the pointer now, so releasing over a different button finds that
    // button and the comparison below fails.
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(target);
    // Closed before the handlers run, so one that disables the system makes CancelPress return at
    // once instead of sending pointer up twice.
    pressActive = false;
    pointer.pointerPress = {};
    pointer.rawPointerPress = {};
    pointer.pointerDrag = {};
    pointer.dragging = false;
    pointer.eligibleForClick = false;

    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    if (!IsActiveAndEnabled()) {
        return;
    }
    // A destroyed press yields null, which cannot equal the non-null click handler, so it gets no
    // click.
    if (eligible && clickHandler != nullptr && press.Get() == clickHandler) {
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer); });
        if (!IsActiveAndEnabled()) {
            return;
        }
    }
    if (wasDragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
    }
}

void EventSystem::ProcessHover(GameObject* target)
{
    std::vector<Handle<GameObject>> chain = ChainOf(target);
    std::vector<Handle<GameObject>> old = std::move(hovered);
    // The new chain is stored before any exit or enter is sent, so the next frame compares against
    // it even if a handler stops this pass.
    hovered = chain;
    pointer.pointerEnter = Handle<GameObject>(target);
    auto contains = [](const std::vector<Handle<GameObject>>& list, const Handle<GameObject>& h) {
        return std::find(list.begin(), list.end(), h) != list.end();
    };
    // Exits go out before enters, and shared ancestors get neither: moving from one button to
    // another in the same panel exits the first, enters the second and leaves the panel alone.
    for (const Handle<GameObject>& h : old) {
        if (!contains(chain, h)) {
            Execute<IPointerExitHandler>(h, [&](IPointerExitHandler& x) { x.OnPointerExit(pointer); });
            if (!Working()) {
                return;
            }
        }
    }
    for (const Handle<GameObject>& h : chain) {
        if (!contains(old, h)) {
            Execute<IPointerEnterHandler>(h, [&](IPointerEnterHandler& x) { x.OnPointerEnter(pointer); });
            if (!Working()) {
                return;
            }
        }
    }
}

void EventSystem::CancelPress()
{
    if (!pressActive) {
        return;
    }
    // Saves the targets, then clears the state before calling out, so a nested call from a handler
    // sees no active press and does nothing.
    Handle<GameObject> press = pointer.pointerPress;
    Handle<GameObject> drag = pointer.pointerDrag;
    bool wasDragging = pointer.dragging;
    pressActive = false;
    pointer.pointerPress = {};
    pointer.rawPointerPress = {};
    pointer.pointerDrag = {};
    pointer.dragging = false;
    pointer.eligibleForClick = false;
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer); });
    if (wasDragging) {
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer); });
    }
}

void EventSystem::OnEnable()
{
    enableSequence = nextSequence++;
    EnabledSystems().emplace_back(this);
    // Forgets the old position but keeps the hovered list, so the next Update can send exits to
    // objects the pointer left while the system was off.
    hasPosition = false;
}

void EventSystem::OnDisable()
{
    auto& list = EnabledSystems();
    // Removed before the press is cancelled, so handlers called by CancelPress no longer get this
    // system from Current.
    std::erase_if(list, [this](const Handle<EventSystem>& h) { return !h.IsAlive() || h.Raw() == this; });
    CancelPress();
}

void EventSystem::RegisterType()
{
    ComponentType<EventSystem> type("EventSystem");
    // Loads through the setter, so a negative value in the data becomes 0.
    type.Property<int>(
        "pixelDragThreshold", [](const EventSystem& e) { return e.PixelDragThreshold(); },
        [](EventSystem& e, int v) { e.SetPixelDragThreshold(v); });
}

} // namespace Engine
