#pragma once

namespace Engine {

class RectTransform;

// Requests for a new layout of part of the UI. The UI lays every canvas out in full each frame
// (before it handles the pointer and before it draws), so a marked rectangle is laid out by the next
// pass whatever happens; the marks record which rectangles asked, until that pass is over. Main
// thread only.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Marked since the last layout pass.
    static bool IsMarkedForRebuild(const RectTransform& rect);
    // True while the UI's layout pass runs (its callbacks may ask for a rebuild only after it).
    static bool IsRebuildingLayout();

    // Driven by the layout pass.
    static void BeginLayoutPass();
    static void EndLayoutPass();
};

} // namespace Engine
