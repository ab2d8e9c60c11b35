#pragma once

#include "engine/core/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

// A rectangular two-dimensional array: dimension 0 is indexed by the first coordinate (x), dimension 1
// by the second (y). Cells are stored line by line of x, so a walk over x then y reads memory in order.
// Every cell access is range-checked.
template <class T> class Array2D {
public:
    Array2D() = default;
    Array2D(std::size_t length0, std::size_t length1, const T& fill = T{})
        : length0(length0), length1(length1), cells(std::make_unique<T[]>(length0 * length1))
    {
        std::fill_n(cells.get(), length0 * length1, fill);
    }
    // One braced list per x, each holding the cells [x, 0], [x, 1], ...; every list has the same length.
    Array2D(std::initializer_list<std::initializer_list<T>> lines)
        : Array2D(lines.size(), lines.size() == 0 ? 0 : lines.begin()->size())
    {
        std::size_t x = 0;
        for (const auto& line : lines) {
            if (line.size() != length1) {
                throw Engine::ArgumentException("Array2D: every line needs " + std::to_string(length1) + " cells");
            }
            std::copy(line.begin(), line.end(), cells.get() + x++ * length1);
        }
    }
    Array2D(const Array2D& other) : Array2D(other.length0, other.length1)
    {
        std::copy_n(other.cells.get(), length0 * length1, cells.get());
    }
    Array2D(Array2D&&) noexcept = default;
    Array2D& operator=(Array2D other) noexcept
    {
        std::swap(length0, other.length0);
        std::swap(length1, other.length1);
        std::swap(cells, other.cells);
        return *this;
    }

    std::size_t GetLength(int dimension) const
    {
        if (dimension != 0 && dimension != 1) {
            throw Engine::ArgumentOutOfRangeException("dimension", "an Array2D has the dimensions 0 and 1");
        }
        return dimension == 0 ? length0 : length1;
    }

    T& operator()(long long x, long long y) { return cells[Offset(x, y)]; }
    const T& operator()(long long x, long long y) const { return cells[Offset(x, y)]; }

    bool operator==(const Array2D& other) const
    {
        return length0 == other.length0 && length1 == other.length1 &&
               std::equal(cells.get(), cells.get() + length0 * length1, other.cells.get());
    }

private:
    std::size_t Offset(long long x, long long y) const
    {
        if (x < 0 || static_cast<std::size_t>(x) >= length0 || y < 0 || static_cast<std::size_t>(y) >= length1) {
            throw Engine::ArgumentOutOfRangeException("index", "the cell [" + std::to_string(x) + ", " +
                                                                   std::to_string(y) + "] is outside the array");
        }
        return static_cast<std::size_t>(x) * length1 + static_cast<std::size_t>(y);
    }

    std::size_t length0 = 0;
    std::size_t length1 = 0;
    std::unique_ptr<T[]> cells;
};

namespace Detail {
// Grids the helpers accept: Array2D and nested fixed arrays (std::array of std::array, T[N0][N1]),
// whose outer index is x.
template <class G> struct NestedGrid : std::false_type {
};
template <class T, std::size_t N0, std::size_t N1>
struct NestedGrid<std::array<std::array<T, N1>, N0>> : std::true_type {
    static constexpr std::size_t Length0 = N0;
    static constexpr std::size_t Length1 = N1;
};
template <class T, std::size_t N0, std::size_t N1> struct NestedGrid<T[N0][N1]> : std::true_type
{
    static constexpr std::size_t Length0 = N0;
    static constexpr std::size_t Length1 = N1;
};

template <class G>
concept Grid = NestedGrid<std::remove_cvref_t<G>>::value || requires(const G& grid)
{
    {grid.GetLength(0)};
};

template <class G> std::size_t GridLength(const G& grid, int dimension)
{
    using Nested = NestedGrid<std::remove_cvref_t<G>>;
    if constexpr (Nested::value) {
        return dimension == 0 ? Nested::Length0 : Nested::Length1;
    } else {
        return grid.GetLength(dimension);
    }
}

// The cell [x, y] of a grid; the caller has checked both coordinates.
template <class G> decltype(auto) GridCell(G& grid, std::size_t x, std::size_t y)
{
    if constexpr (NestedGrid<std::remove_cvref_t<G>>::value) {
        return (grid[x][y]);
    } else {
        return (grid(static_cast<long long>(x), static_cast<long long>(y)));
    }
}

// Refuses a coordinate outside the grid's dimension `dimension`.
template <class G> std::size_t RequireGridCoordinate(const G& grid, int dimension, long long coordinate)
{
    std::size_t length = GridLength(grid, dimension);
    if (coordinate < 0 || static_cast<std::size_t>(coordinate) >= length) {
        throw Engine::ArgumentOutOfRangeException(
            dimension == 0 ? "x" : "y", "Index was outside the bounds of the array: " + std::to_string(coordinate) +
                                            " of a dimension of " + std::to_string(length));
    }
    return static_cast<std::size_t>(coordinate);
}
} // namespace Detail

} // namespace Kelvane::Scripts::Utilities::Utils
