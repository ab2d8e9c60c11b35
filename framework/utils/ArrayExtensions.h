#pragma once

#include "framework/utils/Array2D.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"
#include "framework/utils/SequenceAlgorithms.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

namespace Detail {
// An element's default hash as the content hash uses it: a number of at most 32 bits is its own hash,
// a null element hashes to 0, an optional hashes as its value, anything else by std::hash (low 32 bits).
template <class T> std::int32_t HashOf(const T& value)
{
    if constexpr (IsOptional<T>::value) {
        return value ? HashOf(*value) : 0;
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
        return static_cast<std::int32_t>(value);
    } else {
        if constexpr (NullableElement<T>) {
            if (IsNull(value)) {
                return 0;
            }
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::hash<T>{}(value)));
    }
}
} // namespace Detail

// Helpers over fixed-length arrays (std::array, plain arrays, std::vector, std::span) and grids (see
// Array2D). Lazy walks over an array refer to it where it lives; it must outlive the walk.
class ArrayExtensions {
public:
    ArrayExtensions() = delete;

    // Same length and pairwise equal elements (the element type's ==).
    template <class A, class B> static bool ArrayEquals(const A& array, const B& otherArray)
    {
        if (std::size(array) != std::size(otherArray)) {
            return false;
        }
        auto other = std::begin(otherArray);
        for (const auto& element : array) {
            if (!(element == *other++)) {
                return false;
            }
        }
        return true;
    }

    // h = length, then h = h * 314159 + hash(element) for each element in order, in 32-bit arithmetic
    // that wraps. Arrays equal under ArrayEquals hash alike; an empty array gives 0.
    template <class A> static std::int32_t GetArrayHashCode(const A& array)
    {
        auto h = static_cast<std::uint32_t>(std::size(array));
        for (const auto& element : array) {
            h = h * 314159u + static_cast<std::uint32_t>(Detail::HashOf(element));
        }
        return static_cast<std::int32_t>(h);
    }

    // Calls `action` on each element, by position from 0.
    template <class A, class F> static void ForEach(A&& enumeration, F action) { Detail::ForEach(enumeration, action); }

    // Calls `handler` (element, position) for positions from 0.
    template <class A, class F> static void ForEachIndex(A&& array, F handler) { Detail::ForEachIndex(array, handler); }

    // The element with the greatest key (a 64-bit key, or a 32-bit one when `distanceFunc` returns
    // float). Null elements are skipped; ties keep the earliest; an empty array gives the default value.
    template <class A, class F> static auto MaxObj(A&& array, F distanceFunc)
    {
        return Detail::BestByKey<true>(array, distanceFunc);
    }

    // The element with the smallest key, as MaxObj.
    template <class A, class F> static auto MinObj(A&& enumeration, F distanceFunc)
    {
        return Detail::BestByKey<false>(enumeration, distanceFunc);
    }

    // The smallest element itself (not its position) by the element type's own ordering; ties keep the
    // earliest; an empty array gives the default value.
    template <class A> static auto MinIndex(A&& array) { return Detail::MinElement(array); }

    // Lazily: the elements at the even positions ascending, then those at the odd positions descending
    // (length 5: positions 0, 2, 4, 3, 1).
    template <class A> static auto CurveOrder(A&& listToOrder)
    {
        using Input = Detail::CapturedInput<A>;
        struct Cursor {
            const Input* input;
            long long position = -1;
            bool MoveNext()
            {
                auto& array = input->Get();
                auto length = static_cast<long long>(std::size(array));
                if (position < 0) {
                    position = 0;
                } else if (position % 2 == 0) {
                    position += 2;
                } else {
                    position -= 2;
                }
                if (position % 2 == 0 && position >= length) {
                    position = length % 2 == 0 ? length - 1 : length - 2; // the largest odd position
                }
                return position >= 0 && position < length;
            }
            decltype(auto) Current() const { return std::begin(input->Get())[position]; }
        };
        return MakeLazySequence([input = Input(std::forward<A>(listToOrder))] { return Cursor{&input}; });
    }

    // Lazily: every cell of a grid, for x from 0 and within it for y from 0.
    template <class G>
    requires Detail::Grid<std::remove_pointer_t<std::remove_cvref_t<G>>>
    static auto XYIter(G&& array)
    {
        using Input = Detail::CapturedInput<G>;
        struct Cursor {
            const Input* input;
            std::size_t x = 0;
            std::size_t y = 0;
            bool started = false;
            bool MoveNext()
            {
                auto& grid = input->Get();
                std::size_t length0 = Detail::GridLength(grid, 0);
                std::size_t length1 = Detail::GridLength(grid, 1);
                if (started && ++y >= length1) {
                    y = 0;
                    ++x;
                }
                started = true;
                return x < length0 && y < length1;
            }
            decltype(auto) Current() const { return Detail::GridCell(input->Get(), x, y); }
        };
        return MakeLazySequence([input = Input(std::forward<G>(array))] { return Cursor{&input}; });
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
