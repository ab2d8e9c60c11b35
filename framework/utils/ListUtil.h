#pragma once

#include "framework/utils/ElementOrder.h"
#include "framework/utils/LazySequence.h"
#include "framework/utils/Nullability.h"
#include "framework/utils/SequenceAlgorithms.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Utils {

// One node of a depth-first walk with its depth (the root is at Level 0).
template <class T> struct TraversalNode {
    T Node;
    int Level = 0;
    bool operator==(const TraversalNode&) const = default;
};

// An element with the one before it (the default value before the first).
template <class T> struct PrevAndCurrent {
    T Prev;
    T Current;
    bool operator==(const PrevAndCurrent&) const = default;
};

// The lazy list walks and the order test.
class ListUtil {
public:
    ListUtil() = delete;

    // True when no element sorts before the one ahead of it (non-decreasing by the element type's own
    // ordering). Comparisons start at the second element; an element after a null one is not compared,
    // and a null element after a non-null one is a null-reference error.
    template <class R> static bool IsSortedAscending(const R& list)
    {
        using Element = Detail::ElementOf<const R>;
        std::optional<Element> previous;
        for (const auto& element : list) {
            if (previous && !IsNull(*previous) && Detail::CompareTo<Element>(element, *previous) < 0) {
                return false;
            }
            previous = element;
        }
        return true;
    }

    // Lazily: (node, Level) in depth-first pre-order from `root`, siblings in their given order.
    // `getChildren` (node → a sequence of nodes, or a pointer or optional that may be null for none) is
    // called once per produced node, only when the element after that node is asked for. Nothing records
    // visited nodes: on a graph with a cycle the walk never ends, so the consumer bounds it.
    template <class T, class F> static auto DepthFirstTraversal(T root, F getChildren)
    {
        struct Cursor {
            const T* root;
            const F* getChildren;
            std::vector<TraversalNode<T>> pending;
            std::optional<TraversalNode<T>> current;
            bool started = false;
            bool MoveNext()
            {
                if (!started) {
                    started = true;
                    pending.push_back({*root, 0});
                } else if (current) {
                    PushChildren(*current);
                    current.reset();
                }
                if (pending.empty()) {
                    return false;
                }
                current = std::move(pending.back());
                pending.pop_back();
                return true;
            }
            const TraversalNode<T>& Current() const { return *current; }

            void PushChildren(const TraversalNode<T>& parent)
            {
                auto&& children = InvokeCallback(*getChildren, parent.Node);
                using Children = std::remove_cvref_t<decltype(children)>;
                std::size_t first = pending.size();
                auto push = [&](const auto& range) {
                    for (const auto& child : range) {
                        pending.push_back({child, parent.Level + 1});
                    }
                };
                if constexpr (NullableElement<Children>) {
                    if (!IsNull(children)) {
                        push(*children);
                    }
                } else {
                    push(children);
                }
                std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end()); // first child on top
            }
        };
        return MakeLazySequence([root = std::move(root), getChildren = std::move(getChildren)] {
            return Cursor{&root, &getChildren, {}, {}, false};
        });
    }

    // Lazily: (Prev, Current) for every element, Prev being the default value for the first one.
    template <class L> static auto GetPrevAndCurrentPairs(L&& list)
    {
        using Input = Detail::CapturedInput<L>;
        using Element = Detail::ElementOf<std::remove_pointer_t<std::remove_cvref_t<L>>>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            PrevAndCurrent<Element> pair{};
            bool MoveNext()
            {
                if (!walk.Advance()) {
                    return false;
                }
                pair.Prev = std::move(pair.Current);
                pair.Current = walk.Current();
                return true;
            }
            const PrevAndCurrent<Element>& Current() const { return pair; }
        };
        return MakeLazySequence(
            [input = Input(std::forward<L>(list))] { return Cursor{Detail::InputWalk<Input>(input)}; });
    }

    // Lazily: the elements of an array in order, each read when its turn comes (a write to a position
    // not reached yet shows in the walk).
    template <class A> static auto List(A&& list) { return ArrayWalk<false>(std::forward<A>(list)); }

    // Lazily: the elements of an array that are not null, in order.
    template <class A> static auto NonNull(A&& list) { return ArrayWalk<true>(std::forward<A>(list)); }

    // Lazily: the leading run of elements whose key (`testSame`, computed once per element) ties with the
    // first element's key by the key type's own ordering. The first element always comes; the element
    // that breaks the run is examined but not produced, and nothing after it is read. A null first key
    // ends the run after the first element.
    template <class L, class F> static auto TakeSame(L&& list, F testSame)
    {
        using Input = Detail::CapturedInput<L>;
        struct Cursor {
            Detail::InputWalk<Input> walk;
            const F* testSame;
            using Key = std::remove_cvref_t<
                std::invoke_result_t<const F&, decltype(std::declval<const Detail::InputWalk<Input>&>().Current())>>;
            std::optional<Key> firstKey;
            bool MoveNext()
            {
                if (!walk.Advance()) {
                    return false;
                }
                Key key = InvokeCallback(*testSame, walk.Current());
                if (!firstKey) {
                    firstKey.emplace(std::move(key));
                    return true;
                }
                return !IsNull(*firstKey) && Detail::CompareTo<Key>(*firstKey, key) == 0;
            }
            decltype(auto) Current() const { return walk.Current(); }
        };
        return MakeLazySequence([input = Input(std::forward<L>(list)), testSame = std::move(testSame)] {
            return Cursor{Detail::InputWalk<Input>(input), &testSame};
        });
    }

private:
    template <bool SkipNull, class A> static auto ArrayWalk(A&& array)
    {
        using Input = Detail::CapturedInput<A>;
        struct Cursor {
            const Input* input;
            long long position = -1;
            bool MoveNext()
            {
                auto& elements = input->Get();
                while (++position < static_cast<long long>(std::size(elements))) {
                    if (!SkipNull || !IsNull(std::begin(elements)[position])) {
                        return true;
                    }
                }
                return false;
            }
            decltype(auto) Current() const { return std::begin(input->Get())[position]; }
        };
        return MakeLazySequence([input = Input(std::forward<A>(array))] { return Cursor{&input}; });
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
