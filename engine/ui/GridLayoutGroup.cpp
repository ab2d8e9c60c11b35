/*
 * Arranges children in a grid of equal cells and reports the size such a grid takes. SetLayout and
 * PreferredSize both get their column and row counts from GridShape, so the two agree on the shape
 * for the same rectangle and children. Offsets are measured from the group's upper-left corner,
 * with padding taken off first. The counts are used as divisors when placing children, so they
 * must not be zero there.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void GridLayoutGroup::SetCellSize(Vector2 value)
{
    UIFields::RequireFinite(value, "GridLayoutGroup cellSize");
    cellSize = value;
}

void GridLayoutGroup::SetSpacing(Vector2 value)
{
    UIFields::RequireFinite(value, "GridLayoutGroup spacing");
    spacing = value;
}

void GridLayoutGroup::SetConstraintCount(int value)
{
    // The lower bound keeps GridShape and the index arithmetic in SetLayout from dividing by zero.
    constraintCount = std::max(1, value);
}

void GridLayoutGroup::GridShape(int count, Vector2 inner, int& columns, int& rows) const
{
    // n cells need n * cell + (n - 1) * gap, so one gap is added to the room before dividing by
    // the step. Room 320 with cell 100 and gap 10 gives 330 / 110 = 3. The 0.001 keeps rounding
    // from losing a cell that fits exactly; a step of zero or less gives 1.
    auto fit = [](float room, float cell, float gap) {
        float step = cell + gap;
        return step > 0 ? std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step))) : 1;
    };
    // Division rounded up: 7 children in 3 columns need (7 + 3 - 1) / 3 = 3 rows.
    auto up = [](int a, int b) { return b > 0 ? (a + b - 1) / b : 0; };
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        // The fixed count stands even with fewer children, so 2 children in 5 fixed columns still
        // make a grid 5 cells wide for alignment and preferred size.
        columns = constraintCount;
        rows = up(count, columns);
        break;
    case GridConstraint::FixedRowCount:
        rows = constraintCount;
        columns = up(count, rows);
        break;
    case GridConstraint::Flexible:
        if (startAxis == GridAxis::Horizontal) {
            columns = fit(inner.x, cellSize.x, spacing.x);
            rows = up(count, columns);
        } else {
            rows = fit(inner.y, cellSize.y, spacing.y);
            columns = up(count, rows);
        }
        break;
    }
    // Without children the grid has no cells, and PreferredSize comes down to the padding.
    if (count == 0) {
        columns = rows = 0;
    }
}

void GridLayoutGroup::SetLayout(RectTransform& self)
{
    std::vector<RectTransform*> children = LayoutChildren(self);
    if (children.empty()) {
        return;
    }
    Rect r = self.GetRect();
    Vector2 inner{r.width - padding.Horizontal(), r.height - padding.Vertical()};
    int columns = 0, rows = 0;
    GridShape(static_cast<int>(children.size()), inner, columns, rows);
    float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(std::max(0, columns - 1)) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    // The free room is shared by alignment: inner width 400 and a block of 320 at fraction 0.5
    // shift the grid by 40. A block larger than the room gives a negative shift, so it spills over
    // the leading edge unless the fraction is 0.
    float startX = padding.left + (inner.x - blockW) * HorizontalFraction(childAlignment);
    float startY = padding.top + (inner.y - blockH) * VerticalFractionFromTop(childAlignment);
    for (size_t i = 0; i < children.size(); ++i) {
        int index = static_cast<int>(i);
        // With 3 columns and 2 rows, child 4 lands in column 1, row 1 along rows (4 % 3, 4 / 3),
        // but in column 2, row 0 along columns (4 / 2, 4 % 2).
        int column = startAxis == GridAxis::Horizontal ? index % columns : index / rows;
        int row = startAxis == GridAxis::Horizontal ? index / columns : index % rows;
        Vector2 at{startX + static_cast<float>(column) * (cellSize.x + spacing.x),
                   startY + static_cast<float>(row) * (cellSize.y + spacing.y)};
        Place(self, *children[i], at, cellSize, true);
    }
}

// In Flexible mode the result depends on the current rectangle: with a horizontal start axis, the
// present width sets the columns and so the height asked for.
Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const
{
    int count = static_cast<int>(LayoutChildren(self).size());
    Rect r = self.GetRect();
    int columns = 0, rows = 0;
    GridShape(count, {r.width - padding.Horizontal(), r.height - padding.Vertical()}, columns, rows);
    return {padding.Horizontal() + static_cast<float>(columns) * cellSize.x +
                static_cast<float>(std::max(0, columns - 1)) * spacing.x,
            padding.Vertical() + static_cast<float>(rows) * cellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * spacing.y};
}

void GridLayoutGroup::RegisterType()
{
    EnumType<GridAxis>({{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    EnumType<GridConstraint>({{"Flexible", GridConstraint::Flexible},
                              {"FixedColumnCount", GridConstraint::FixedColumnCount},
                              {"FixedRowCount", GridConstraint::FixedRowCount}});
    ComponentType<GridLayoutGroup> type("GridLayoutGroup");
    RegisterGroupFields(type);
    // Registered through the setters, so values set by way of the type meet the same checks as
    // those set in code; constraintCount below does likewise.
    UIFields::CheckedProperty<GridLayoutGroup, Vector2>(
        type, "cellSize", [](const GridLayoutGroup& g) { return g.CellSize(); },
        [](GridLayoutGroup& g, Vector2 v) { g.SetCellSize(v); });
    UIFields::CheckedProperty<GridLayoutGroup, Vector2>(
        type, "spacing", [](const GridLayoutGroup& g) { return g.Spacing(); },
        [](GridLayoutGroup& g, Vector2 v) { g.SetSpacing(v); });
    type.Field("startAxis", &GridLayoutGroup::startAxis);
    type.Field("constraint", &GridLayoutGroup::constraint);
    type.Property<int>(
        "constraintCount", [](const GridLayoutGroup& g) { return g.ConstraintCount(); },
        [](GridLayoutGroup& g, int v) { g.SetConstraintCount(v); });
}

} // namespace Engine
