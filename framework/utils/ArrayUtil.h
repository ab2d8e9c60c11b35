#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Array2D.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Utils {

// Array creation and whole-line reads and writes of grids (Array2D or nested fixed arrays; the line of
// x holds the cells [x, 0], [x, 1], ..., the line of y the cells [0, y], [1, y], ...).
class ArrayUtil {
public:
    ArrayUtil() = delete;

    // `count` separately made new instances: a new object per element for a smart-pointer type, the
    // default value otherwise. A negative count is an overflow error.
    template <class T> static std::vector<T> MakeNew(long long count)
    {
        if (count < 0) {
            throw Engine::OverflowException("MakeNew: a negative element count (" + std::to_string(count) + ")");
        }
        std::vector<T> array;
        array.reserve(static_cast<std::size_t>(count));
        for (long long i = 0; i < count; ++i) {
            array.push_back(Detail::NewInstance<T>());
        }
        return array;
    }

    // The element before the last one; an array of fewer than two elements is an out-of-range error.
    template <class A> static decltype(auto) SecondLast(A& array)
    {
        auto length = std::size(array);
        if (length < 2) {
            throw Engine::ArgumentOutOfRangeException("array",
                                                      "Index was outside the bounds of the array: SecondLast of " +
                                                          std::to_string(length) + " elements");
        }
        return (std::begin(array)[length - 2]);
    }

    // Stores `val` into the cells [x, y] for y from 0. An `x` outside the grid is an out-of-range error
    // and changes nothing.
    template <class G, class V> static void SetValuesAtX(G& array, long long x, const V& val)
    {
        std::size_t line = Detail::RequireGridCoordinate(array, 0, x);
        for (std::size_t y = 0; y < Detail::GridLength(array, 1); ++y) {
            Detail::GridCell(array, line, y) = val;
        }
    }

    // Stores `val` into the cells [x, y] for x from 0; the mirror image of SetValuesAtX.
    template <class G, class V> static void SetValuesAtY(G& array, long long y, const V& val)
    {
        std::size_t line = Detail::RequireGridCoordinate(array, 1, y);
        for (std::size_t x = 0; x < Detail::GridLength(array, 0); ++x) {
            Detail::GridCell(array, x, line) = val;
        }
    }

    // Lazily: the cells [x, y] for y from 0. An `x` outside the grid is an out-of-range error at the
    // first request for an element.
    template <class G> static auto ValuesAtX(G&& array, long long x) { return Line<0>(std::forward<G>(array), x); }

    // Lazily: the cells [x, y] for x from 0; the mirror image of ValuesAtX.
    template <class G> static auto ValuesAtY(G&& array, long long y) { return Line<1>(std::forward<G>(array), y); }

private:
    // The cells whose coordinate in dimension `Fixed` is `coordinate`, along the other dimension.
    template <int Fixed, class G> static auto Line(G&& array, long long coordinate)
    {
        using Input = Detail::CapturedInput<G>;
        struct Cursor {
            const Input* input;
            long long coordinate;
            std::size_t fixed = 0;
            std::size_t along = 0;
            bool started = false;
            bool MoveNext()
            {
                auto& grid = input->Get();
                if (!started) {
                    fixed = Detail::RequireGridCoordinate(grid, Fixed, coordinate);
                    started = true;
                } else {
                    ++along;
                }
                return along < Detail::GridLength(grid, 1 - Fixed);
            }
            decltype(auto) Current() const
            {
                return Fixed == 0 ? Detail::GridCell(input->Get(), fixed, along)
                                  : Detail::GridCell(input->Get(), along, fixed);
            }
        };
        return MakeLazySequence([input = Input(std::forward<G>(array)), coordinate] {
            return Cursor{&input, coordinate};
        });
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
