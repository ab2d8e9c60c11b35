/*
 * Turns a scroll view into a pager by storing one content position per page and moving the content
 * between them. A starting signal reaches InitStuff, which runs Initialise to find the scroll
 * view, lay out the pages and wire the buttons. Button clicks and finished drags then go through
 * LerpToPage, which only records a target; Update does the moving, frame by frame. _pagePositions
 * is the shared table: SetPagePositions fills it, and SetPage, LerpToPage and GetNearestPage index
 * it. Initialise moves the content as a side effect, so its callers set the wanted position
 * afterwards.
 */
#include "game/ui/store/ScrollSnapRect.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIImage.h"
#include "game/model/signals/ScrollSnapRectDecorationDoStuffSignal.h"
#include "game/model/signals/ScrollSnapRectThemeDoStuffSignal.h"
#include "game/ui/common/ChildObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace UI::Screen {

namespace {
// A two-number vector as the console prints one.
std::string Print(Engine::Vector2 v)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", v.x, v.y);
    return text;
}

// Leaves out the square root, so a limit compared with the result must be squared too.
float SqrDistance(Engine::Vector2 a, Engine::Vector2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

// Takes over the template fields only. The bus, handles, page positions and both flags start at
// their defaults, so a copy needs its own Init and Start and wires its buttons with listeners that
// capture the copy, not the source.
template <class TSignal>
ScrollSnapRect<TSignal>::ScrollSnapRect(const ScrollSnapRect& other)
    : Component(other), startingPage(other.startingPage), fastSwipeThresholdTime(other.fastSwipeThresholdTime),
      fastSwipeThresholdDistance(other.fastSwipeThresholdDistance), decelerationRate(other.decelerationRate),
      prevButton(other.prevButton), nextButton(other.nextButton), unselectedPage(other.unselectedPage),
      selectedPage(other.selectedPage), pageSelectionIcons(other.pageSelectionIcons)
{
}

template <class TSignal> void ScrollSnapRect<TSignal>::Init(std::shared_ptr<Engine::SignalBus> bus)
{
    signalBus = std::move(bus);
}

template <class TSignal> void ScrollSnapRect<TSignal>::Start()
{
    // Without a bus there is no subscription, and only a drag can start the scroller.
    if (!signalBus) {
        return;
    }
    // The handler captures this, so the subscription must not outlive the component; OnDestroy
    // resets it.
    subscription = signalBus->SubscribeScoped<TSignal>([this](const TSignal& s) { InitStuff(s); });
}

template <class TSignal> void ScrollSnapRect<TSignal>::OnDestroy()
{
    subscription.Reset();
}

template <class TSignal> void ScrollSnapRect<TSignal>::InitStuff(const TSignal& s)
{
    signal = s;
    if (initialised) {
        // The pages may be new ones: lay them out again, the content staying where it is.
        const Engine::Vector2 position = ContentPosition();
        // The layout inside Initialise overwrites the content's anchored position, hence the copy
        // taken just before.
        if (!Initialise()) {
            return;
        }
        SetContentPosition(position);
        // Matters when the new layout has fewer pages: on page 4 with 3 pages left, SetPage clamps
        // to page 2 and moves the content there.
        if (_pageCount > 0 && _currentPage >= _pageCount) {
            SetPage(_currentPage);
        }
        return;
    }
    if (!Initialise()) {
        return;
    }
    SetPage(startingPage);
    if (_showPageSelection) {
        SetPageSelection(startingPage);
    }
    // Relies on SetPage having set _currentPage. From page 0 a left step asks for -1, which
    // LerpToPage clamps back to 0; a right step goes to page 1 if there is one.
    LerpToPage(signal.isClickLeftBtn ? _currentPage - 1 : _currentPage + 1);
}

// Returns false before changing any state when the scroll view or its content is missing, so a
// later signal or drag can try again.
template <class TSignal> bool ScrollSnapRect<TSignal>::Initialise()
{
    auto* scroll = GetComponent<Engine::ScrollRect>();
    if (scroll == nullptr || scroll->Content() == nullptr) {
        return false;
    }
    _scrollRectComponent = Engine::Handle<Engine::ScrollRect>(scroll);
    _scrollRectRect = Engine::Handle<Engine::RectTransform>(Engine::RectTransform::Of(gameObject()));
    _container = Engine::Handle<Engine::RectTransform>(scroll->Content());
    _pageCount = static_cast<int>(LiveChildren(*_container).size());
    if (scroll->Horizontal() != scroll->Vertical()) {
        _horizontal = scroll->Horizontal();
    } else {
        _horizontal = true;
        Engine::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
    }
    // A glide still running aims at a position from the old layout, so it is dropped before the
    // table is rebuilt.
    _lerp = false;
    SetPagePositions();
    InitPageSelection();
    // Initialise runs again on later signals; a second pair of listeners would make one click step
    // two pages.
    if (!buttonsWired) {
        buttonsWired = true;
        if (Engine::Button* next = nextButton ? nextButton->GetComponent<Engine::Button>() : nullptr) {
            // _currentPage is read at the click, and LerpToPage updates it at once, so two quick
            // clicks from page 1 lead to page 3 when it exists.
            next->OnClick().AddListener([this] { LerpToPage(_currentPage + 1); }, Token());
        }
        if (Engine::Button* prev = prevButton ? prevButton->GetComponent<Engine::Button>() : nullptr) {
            prev->OnClick().AddListener([this] { LerpToPage(_currentPage - 1); }, Token());
        }
    }
    initialised = true;
    return true;
}

// Places the pages and records, for each, the content position that shows it. Horizontally a page
// keeps its own x as the base and is shifted by half a page, so the spacing must exist on entry;
// vertically the place is computed from the index.
template <class TSignal> void ScrollSnapRect<TSignal>::SetPagePositions()
{
    Engine::RectTransform& own = *_scrollRectRect;
    Engine::RectTransform& content = *_container;
    // The cast drops the fraction, so a view 720.6 wide gives pages of 720. The same number
    // becomes the upper limit of a fast swipe.
    const int pageSize = static_cast<int>(_horizontal ? own.GetRect().width : own.GetRect().height);
    _fastSwipeThresholdMaxLimit = pageSize;
    Engine::Vector2 contentSize;
    int offsetX = 0;
    int offsetY = 0;
    if (_horizontal) {
        contentSize = {static_cast<float>(pageSize * _pageCount), 0};
        offsetX = pageSize / 2;
    } else {
        contentSize = {0, static_cast<float>(pageSize * _pageCount)};
        offsetY = pageSize / 2;
    }
    content.SetSizeDelta(contentSize);
    content.SetAnchoredPosition({static_cast<float>(static_cast<int>(contentSize.x) / 2),
                                 static_cast<float>(static_cast<int>(contentSize.y) / 2)});
    _pagePositions.clear();
    Engine::Log::Message(std::to_string(_pageCount));
    const std::vector<Engine::Transform*> pages = LiveChildren(content);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        Engine::RectTransform* page = Engine::RectTransform::Of(pages[i]->gameObject());
        // A child without a RectTransform gets no entry, so the table can be shorter than
        // _pageCount; SetPage and LerpToPage clamp to the table's size.
        if (page == nullptr) {
            continue;
        }
        const Engine::Vector2 current = page->AnchoredPosition();
        Engine::Vector2 placed;
        if (_horizontal) {
            placed = {current.x - static_cast<float>(offsetX), 0};
        } else {
            // With 3 pages of 600 the content is 1800 high and offsetY is 300, so the pages land
            // at 600, 0 and -600.
            placed = {0, contentSize.y / 2 - static_cast<float>(offsetY) - static_cast<float>(i * pageSize)};
        }
        page->SetAnchoredPosition(placed);
        Engine::Log::Message("scroll item: " + Print(current) + "; " + Print(placed));
        // The content has to move opposite to a page's offset to bring that page into view, hence
        // the negation: a page at 600 is shown with the content at -600.
        _pagePositions.push_back({-placed.x, -placed.y});
    }
}

// Jumps without a glide and leaves _lerp alone; the callers here have just run Initialise, which
// clears it.
template <class TSignal> void ScrollSnapRect<TSignal>::SetPage(int aPageIndex)
{
    // An empty table would give std::clamp an upper bound of -1 below its lower bound of 0, which
    // is undefined behaviour.
    if (_pagePositions.empty()) {
        return;
    }
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    SetContentPosition(_pagePositions[aPageIndex]);
    _currentPage = aPageIndex;
}

// Sets the glide's target and returns. _currentPage is the target page from this moment, not the
// page the content is passing.
template <class TSignal> void ScrollSnapRect<TSignal>::LerpToPage(int aPageIndex)
{
    if (_pagePositions.empty()) {
        return;
    }
    aPageIndex = std::clamp(aPageIndex, 0, static_cast<int>(_pagePositions.size()) - 1);
    _lerpTo = _pagePositions[aPageIndex];
    _lerp = true;
    _currentPage = aPageIndex;
}

// Compares squared distances, which order the same as real ones. With positions 720, 0 and -720
// and the content at 300, the squares are 176400, 90000 and 1040400, so page 1 wins. On a tie the
// lower index stays, and without pages the current page is returned.
template <class TSignal> int ScrollSnapRect<TSignal>::GetNearestPage() const
{
    if (_pagePositions.empty()) {
        return _currentPage;
    }
    const Engine::Vector2 position = ContentPosition();
    int nearest = 0;
    float best = SqrDistance(position, _pagePositions[0]);
    for (int i = 1; i < static_cast<int>(_pagePositions.size()); ++i) {
        const float d = SqrDistance(position, _pagePositions[i]);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

template <class TSignal> void ScrollSnapRect<TSignal>::InitPageSelection()
{
    _showPageSelection = false;
    if (!unselectedPage || !selectedPage) {
        return;
    }
    Engine::Transform* icons = pageSelectionIcons.Get();
    // Icons are matched to pages by index, so their number must equal the page count.
    if (icons == nullptr || icons->ChildCount() != _pageCount) {
        Engine::Log::Warning("Different count of pages and selection icons - will not show page selection");
        return;
    }
    _showPageSelection = true;
    // With -1 the next SetPageSelection cannot be skipped as a repeat and has no earlier icon to
    // switch off.
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (int i = 0; i < icons->ChildCount(); ++i) {
        auto* image = icons->GetChild(i).gameObject().GetComponent<Engine::UIImage>();
        if (image == nullptr) {
            Engine::Log::Warning("Page selection icon at position " + std::to_string(i) +
                                 " is missing Image component");
        }
        // An icon without an image still takes a slot, which keeps the icon index equal to the
        // page index.
        _pageSelectionImages.emplace_back(image);
    }
}

template <class TSignal> void ScrollSnapRect<TSignal>::SetPageSelection(int aPageIndex)
{
    // Drags and glides call this repeatedly, so sprites are swapped only when the page changes.
    if (aPageIndex == _previousPageSelectionIndex) {
        return;
    }
    const int count = static_cast<int>(_pageSelectionImages.size());
    if (_previousPageSelectionIndex >= 0 && _previousPageSelectionIndex < count) {
        if (Engine::UIImage* previous = _pageSelectionImages[_previousPageSelectionIndex].Get()) {
            previous->SetSprite(unselectedPage);
            previous->SetNativeSize();
        }
    }
    if (aPageIndex >= 0 && aPageIndex < count) {
        if (Engine::UIImage* current = _pageSelectionImages[aPageIndex].Get()) {
            current->SetSprite(selectedPage);
            current->SetNativeSize();
        }
    }
    _previousPageSelectionIndex = aPageIndex;
}

template <class TSignal> void ScrollSnapRect<TSignal>::Update()
{
    if (!_lerp || !_container) {
        return;
    }
    // The upper bound stops a long frame from overshooting: at rate 10 a frame of 0.2 s would give
    // 2. At 0.02 s the factor is 0.2, so a glide from 0 to -720 goes to -144, then -259.2.
    const float t = std::clamp(decelerationRate * static_cast<float>(Engine::Time::DeltaTime()), 0.0f, 1.0f);
    const Engine::Vector2 position = ContentPosition();
    SetContentPosition({position.x + t * (_lerpTo.x - position.x), position.y + t * (_lerpTo.y - position.y)});
    // The limit is half a unit squared. The easing covers a share of the remaining distance, so it
    // needs this final step to land exactly.
    if (SqrDistance(ContentPosition(), _lerpTo) < 0.25f) {
        SetContentPosition(_lerpTo);
        _lerp = false;
        if (Engine::ScrollRect* scroll = _scrollRectComponent.Get()) {
            // Velocity left over from the drag could otherwise carry the content off the page
            // again.
            scroll->SetVelocity({0, 0});
        }
    }
    // The icon follows the content rather than _currentPage, so during a glide it changes about
    // halfway between two pages.
    if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

template <class TSignal> void ScrollSnapRect<TSignal>::OnBeginDrag(Engine::PointerEventData&)
{
    if (!initialised) {
        // Started by the drag: the pages are laid out where the content stands, and the drag goes on from there.
        auto* scroll = GetComponent<Engine::ScrollRect>();
        const Engine::Vector2 position = scroll != nullptr && scroll->Content() != nullptr
                                             ? scroll->Content()->AnchoredPosition()
                                             : Engine::Vector2{};
        if (!Initialise()) {
            return;
        }
        SetContentPosition(position);
        // A quick swipe counts from _currentPage, so it must match where the content stands before
        // the drag.
        _currentPage = GetNearestPage();
    }
    // A running glide would have Update pulling the content against the drag.
    _lerp = false;
    _dragging = false;
}

template <class TSignal> void ScrollSnapRect<TSignal>::OnDrag(Engine::PointerEventData&)
{
    if (!initialised) {
        return;
    }
    // The first drag event only records the start time and position, which OnEndDrag measures
    // from.
    if (!_dragging) {
        _dragging = true;
        _timeStamp = Engine::Time::UnscaledTime();
        _startPosition = ContentPosition();
    } else if (_showPageSelection) {
        SetPageSelection(GetNearestPage());
    }
}

template <class TSignal> void ScrollSnapRect<TSignal>::OnEndDrag(Engine::PointerEventData&)
{
    if (!initialised) {
        return;
    }
    const Engine::Vector2 position = ContentPosition();
    // The next page lies at a smaller x but a larger y, so the subtraction is reversed between the
    // directions and positive means forward in both. Horizontally, going from 720 to 500 gives
    // 220.
    const float moved = _horizontal ? _startPosition.x - position.x : position.y - _startPosition.y;
    LerpToPage(PageAfterDrag(moved, Engine::Time::UnscaledTime() - _timeStamp, _currentPage, GetNearestPage()));
    _dragging = false;
}

// With the default thresholds and pages of 720, moving 150 in 0.2 s from page 1 gives page 2,
// while the same move in 0.5 s gives nearestPage. The result may be one step beyond either end;
// LerpToPage clamps it.
template <class TSignal>
int ScrollSnapRect<TSignal>::PageAfterDrag(float moved, double seconds, int currentPage, int nearestPage) const
{
    const float distance = std::fabs(moved);
    const bool fastSwipe = seconds < fastSwipeThresholdTime &&
                           distance > static_cast<float>(fastSwipeThresholdDistance) &&
                           distance < static_cast<float>(_fastSwipeThresholdMaxLimit);
    if (fastSwipe) {
        return moved > 0 ? currentPage + 1 : currentPage - 1;
    }
    return nearestPage;
}

template <class TSignal> Engine::Vector2 ScrollSnapRect<TSignal>::ContentPosition() const
{
    Engine::RectTransform* content = _container.Get();
    return content != nullptr ? content->AnchoredPosition() : Engine::Vector2{};
}

template <class TSignal> void ScrollSnapRect<TSignal>::SetContentPosition(Engine::Vector2 position)
{
    if (Engine::RectTransform* content = _container.Get()) {
        content->SetAnchoredPosition(position);
    }
}

// The member bodies are in this source file, so each signal type used elsewhere needs its
// instantiation here to link.
template class ScrollSnapRect<Signals::ScrollSnapRectDecorationDoStuffSignal>;
template class ScrollSnapRect<Signals::ScrollSnapRectThemeDoStuffSignal>;

} // namespace UI::Screen
