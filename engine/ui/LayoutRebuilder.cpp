/*
 * Holds one process-wide list of marked rectangles and a count of running passes. Marking adds a
 * rectangle at most once; ending the outermost pass empties the list, so each BeginLayoutPass
 * needs its EndLayoutPass.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/Handle.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <vector>

namespace Engine {

namespace {
struct State {
    std::vector<Handle<RectTransform>> marked;
    int passes = 0;
};
State& Shared()
{
    static State state;
    return state;
}
} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect)
{
    if (!IsMarkedForRebuild(rect)) {
        Shared().marked.emplace_back(&rect);
    }
}

bool LayoutRebuilder::IsMarkedForRebuild(const RectTransform& rect)
{
    ObjectId id = rect.Id();
    const auto& marked = Shared().marked;
    return std::any_of(marked.begin(), marked.end(),
                       [id](const Handle<RectTransform>& h) { return h && h.Id() == id; });
}

bool LayoutRebuilder::IsRebuildingLayout()
{
    return Shared().passes > 0;
}

void LayoutRebuilder::BeginLayoutPass()
{
    ++Shared().passes;
}

void LayoutRebuilder::EndLayoutPass()
{
    // Nested passes keep the marks until the count is back at zero; marks added during the pass go
    // too.
    if (--Shared().passes == 0) {
        Shared().marked.clear();
    }
}

} // namespace Engine
