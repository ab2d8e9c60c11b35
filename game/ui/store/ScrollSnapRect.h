#pragma once

#include "engine/core/Math.h"
#include "engine/di/ScopedSignalSubscription.h"
#include "engine/di/SignalBus.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentInjector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/EventHandlers.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
class ScrollRect;
class Sprite;
class UIImage;
} // namespace Engine

namespace UI::Screen {

// A page snap scroller on a store tab's scroll view (TSignal: the tab's starting signal). The pages (the
// children of the scroll view's content) sit edge to edge, one view width (or height) each; released, a drag
// glides to the nearest page, and a quick short one (under fastSwipeThresholdTime seconds of real time, more than
// fastSwipeThresholdDistance units and less than a page) steps one page in its direction. The previous and
// next buttons step one page; an optional row of icons lights the current page. Paging stops at both ends, and a
// content without pages does not page at all.
//
// It starts with the first starting signal: it lays the pages out, shows `startingPage`, wires its buttons, then
// takes one step to the left (isClickLeftBtn) or the right. A later signal only lays the pages out again (the
// store rebuilds them on each visit) and takes no step: the buttons it wired page by themselves, and the store's
// first page request of a visit is a click on one of them. A drag on a scroller that has not started yet starts
// it, without a step, so that the pages snap from the first swipe.
//
// The glide each frame moves the content min(decelerationRate x frame time, 1) of the way to the page; once it is
// closer than half a unit it lands there and the scroll view's own movement stops. Console lines: the page count
// and one "scroll item: " line per page at each layout, and the warnings of a scroll view set to both or no
// directions (horizontal then) and of icons that do not match the pages. The subscription and the button
// listeners end with the component. Main thread only.
template <class TSignal>
class ScrollSnapRect : public Engine::Component,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    using InjectInit = Engine::Inject<Engine::SignalBus>;

    ScrollSnapRect() = default;
    ScrollSnapRect(const ScrollSnapRect& other);

    // Template fields.
    int startingPage = 0;
    float fastSwipeThresholdTime = 0.3f;
    int fastSwipeThresholdDistance = 100;
    float decelerationRate = 10;
    Engine::Handle<Engine::GameObject> prevButton;
    Engine::Handle<Engine::GameObject> nextButton;
    std::shared_ptr<Engine::Sprite> unselectedPage;
    std::shared_ptr<Engine::Sprite> selectedPage;
    Engine::Handle<Engine::Transform> pageSelectionIcons;

    // Keeps the signal bus (injected).
    void Init(std::shared_ptr<Engine::SignalBus> bus);
    // Listens for the starting signal.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void InitStuff(const TSignal& signal);
    void SetPagePositions();
    void SetPage(int aPageIndex);
    void InitPageSelection();
    void SetPageSelection(int aPageIndex);
    int GetNearestPage() const;
    void LerpToPage(int aPageIndex);
    void PreviousScreen() { LerpToPage(_currentPage - 1); }
    void NextScreen() { LerpToPage(_currentPage + 1); }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    bool IsInitialised() const { return initialised; }
    int CurrentPage() const { return _currentPage; }
    int PageCount() const { return _pageCount; }
    bool IsLerping() const { return _lerp; }
    bool IsShowingPageSelection() const { return _showPageSelection; }
    const std::vector<Engine::Vector2>& PagePositions() const { return _pagePositions; }
    // The page the end of a drag goes to: `moved` units along the scroll (positive towards the next page) in
    // `seconds` of real time, from page `currentPage`, with the content nearest to page `nearestPage`.
    int PageAfterDrag(float moved, double seconds, int currentPage, int nearestPage) const;

protected:
    // The template fields, for the registration of a tab's scroller.
    template <class T> static void RegisterSnapFields(Engine::ComponentType<T>& type)
    {
        type.Field("startingPage", &ScrollSnapRect::startingPage)
            .Field("fastSwipeThresholdTime", &ScrollSnapRect::fastSwipeThresholdTime)
            .Field("fastSwipeThresholdDistance", &ScrollSnapRect::fastSwipeThresholdDistance)
            .Field("decelerationRate", &ScrollSnapRect::decelerationRate)
            .Field("prevButton", &ScrollSnapRect::prevButton)
            .Field("nextButton", &ScrollSnapRect::nextButton)
            .Field("unselectedPage", &ScrollSnapRect::unselectedPage)
            .Field("selectedPage", &ScrollSnapRect::selectedPage)
            .Field("pageSelectionIcons", &ScrollSnapRect::pageSelectionIcons);
    }

private:
    // Steps 1 to 4 of the start (the content, the direction, the layout, the page shown, the icons, the buttons).
    bool Initialise();
    Engine::Vector2 ContentPosition() const;
    void SetContentPosition(Engine::Vector2 position);

    int _fastSwipeThresholdMaxLimit = 0;
    Engine::Handle<Engine::ScrollRect> _scrollRectComponent;
    Engine::Handle<Engine::RectTransform> _scrollRectRect;
    Engine::Handle<Engine::RectTransform> _container;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    Engine::Vector2 _lerpTo;
    std::vector<Engine::Vector2> _pagePositions;
    bool _dragging = false;
    double _timeStamp = 0;
    Engine::Vector2 _startPosition;
    bool _showPageSelection = false;
    int _previousPageSelectionIndex = -1;
    std::vector<Engine::Handle<Engine::UIImage>> _pageSelectionImages;
    TSignal signal{};
    std::shared_ptr<Engine::SignalBus> signalBus;
    Engine::ScopedSignalSubscription subscription;
    bool initialised = false;
    bool buttonsWired = false;
};

} // namespace UI::Screen
