#pragma once

#include "framework/utils/EnumEnumerableExcludeAttribute.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"
#include "framework/utils/SequenceAlgorithms.h"

#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

// Walks over enumeration values that skip the values the type's EnumEnumerableExcludeAttribute names.
class EnumEnumerableExtensions {
public:
    EnumEnumerableExtensions() = delete;

    // Calls `executionPerItem` on each value of `enums`, in order, that the type's marker does not exclude.
    template <class R, class F> static void ForEachWithoutExclusions(R&& enums, F executionPerItem)
    {
        using TEnum = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<R>>>;
        const auto& marker = EnumEnumerableExcludeAttribute::Of<TEnum>();
        Detail::CapturedInput<R> input(std::forward<R>(enums));
        for (TEnum value : input.Get()) {
            if (!marker.IsExcluded(value)) {
                InvokeCallback(executionPerItem, value);
            }
        }
    }

    // Lazily: the values of `enums`, in order, that the type's marker does not exclude. `selector` takes
    // no part in the result, which holds the values themselves. A missing sequence is refused at once.
    template <class R, class S> static auto WithoutExclusions(R&& enums, [[maybe_unused]] S selector)
    {
        using Input = Detail::CapturedInput<R>;
        using TEnum = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<R>>>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            const EnumEnumerableExcludeAttribute* marker;
            TEnum current{};
            bool MoveNext()
            {
                while (walk.Advance()) {
                    current = walk.Current();
                    if (!marker->IsExcluded(current)) {
                        return true;
                    }
                }
                return false;
            }
            TEnum Current() const { return current; }
        };
        Input input(std::forward<R>(enums));
        Detail::RequireInput(input, "enums");
        const auto* marker = &EnumEnumerableExcludeAttribute::Of<TEnum>();
        return MakeLazySequence([input = std::move(input), marker] {
            return Cursor{Detail::InputWalk<Input>(input), marker};
        });
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
