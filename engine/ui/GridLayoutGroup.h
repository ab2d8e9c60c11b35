#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places children in cells of cellSize, `spacing` apart, from the upper-left corner: along rows
// first (startAxis Horizontal) or columns first. The number of columns fits the width (Flexible)
// or is fixed (constraintCount columns, or rows). The grid as a whole sits where childAlignment
// says. Every child is sized to the cell.
class GridLayoutGroup : public LayoutGroup {
public:
    GridLayoutGroup() = default;
    GridLayoutGroup(const GridLayoutGroup&) = default;

    Vector2 CellSize() const { return cellSize; }
    void SetCellSize(Vector2 value);
    Vector2 Spacing() const { return spacing; }
    void SetSpacing(Vector2 value);
    GridAxis StartAxis() const { return startAxis; }
    void SetStartAxis(GridAxis value) { startAxis = value; }
    GridConstraint Constraint() const { return constraint; }
    void SetConstraint(GridConstraint value) { constraint = value; }
    int ConstraintCount() const { return constraintCount; }
    // At least 1.
    void SetConstraintCount(int value);

    void SetLayout(RectTransform& self) override;
    Vector2 PreferredSize(const RectTransform& self) const override;

    static void RegisterType();

private:
    // Columns and rows for `count` children in a group `innerWidth` wide (or high, by rows).
    void GridShape(int count, Vector2 inner, int& columns, int& rows) const;

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
};

} // namespace Engine
