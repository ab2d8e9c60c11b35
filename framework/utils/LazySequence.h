#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Nullability.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

// The sequence object behind every lazy builder of the helper library.
//
// A builder returns a LazySequence at once, holding only its captured arguments (a factory of cursors).
// Nothing is read until an element is asked for: begin() makes a fresh cursor from the captured
// arguments, and the cursor's first step runs when the walk first looks at the iterator (dereference,
// increment or comparison with end). Every begin() starts a new, independent walk from the beginning.
//
// A cursor has two operations: `bool MoveNext()` runs the builder's rule up to the next element (false
// when there is none), `Current()` reads that element. Cursors open their inputs on the first MoveNext
// and close them (their input iterators are destroyed) when the walk ends: when the last copy of the
// iterator goes away, also after an early stop, or when a step fails; a failed step finishes the walk
// and the failure reaches the consumer. Iterator copies share one walk, as input iterators do.
//
// One walk is for one consumer on one thread; the inputs must not change under a walk unless a
// builder says it reads them live, and the sequence object must outlive its walks.
template <class CursorFactory> class LazySequence {
public:
    using Cursor = std::remove_cvref_t<std::invoke_result_t<const CursorFactory&>>;
    using reference = decltype(std::declval<Cursor&>().Current());
    using value_type = std::remove_cvref_t<reference>;

    class Iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = LazySequence::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = LazySequence::reference;
        using pointer = void;

        Iterator() = default;

        reference operator*() const
        {
            Prime();
            return walk->cursor->Current();
        }
        Iterator& operator++()
        {
            Prime();
            if (walk && walk->cursor) {
                Step(*walk);
            }
            return *this;
        }
        void operator++(int) { ++*this; }

        // Iterators are equal when both are past the end, or when they share one walk that is not.
        bool operator==(const Iterator& other) const
        {
            bool atEnd = AtEnd();
            return atEnd == other.AtEnd() && (atEnd || walk == other.walk);
        }
        bool operator==(std::default_sentinel_t) const { return AtEnd(); }

    private:
        friend class LazySequence;
        struct Walk {
            std::optional<Cursor> cursor;
            bool started = false;
        };

        explicit Iterator(Cursor cursor) : walk(std::make_shared<Walk>()) { walk->cursor.emplace(std::move(cursor)); }

        static void Step(Walk& state)
        {
            try {
                if (!state.cursor->MoveNext()) {
                    state.cursor.reset();
                }
            } catch (...) {
                state.cursor.reset(); // close the inputs before the failure leaves the walk
                throw;
            }
        }
        void Prime() const
        {
            if (walk && !walk->started) {
                walk->started = true;
                Step(*walk);
            }
        }
        bool AtEnd() const
        {
            Prime();
            return !walk || !walk->cursor;
        }

        std::shared_ptr<Walk> walk;
    };

    explicit LazySequence(CursorFactory factory) : factory(std::move(factory)) {}

    Iterator begin() const { return Iterator(factory()); }
    Iterator end() const { return Iterator(); }

private:
    CursorFactory factory;
};

template <class CursorFactory> auto MakeLazySequence(CursorFactory factory)
{
    return LazySequence<CursorFactory>(std::move(factory));
}

namespace Detail {
// A builder's captured input: an lvalue is referred to, an rvalue is kept inside the sequence, and a
// pointer is a reference that may be missing (a missing input fails when it is first used).
template <class R> class CapturedInput {
    using Arg = std::remove_cvref_t<R>;
    static constexpr bool IsPointer = std::is_pointer_v<Arg>;
    static constexpr bool IsLvalue = std::is_lvalue_reference_v<R> && !IsPointer;
    using Target = std::conditional_t<IsPointer, std::remove_pointer_t<Arg>, std::remove_reference_t<R>>;
    using Stored = std::conditional_t<IsPointer || IsLvalue, Target*, Arg>;

public:
    explicit CapturedInput(R&& input)
        : stored([&]() -> Stored {
              if constexpr (IsPointer) {
                  return input;
              } else if constexpr (IsLvalue) {
                  return std::addressof(input);
              } else {
                  return std::move(input);
              }
          }())
    {
    }

    bool IsMissing() const
    {
        if constexpr (IsPointer) {
            return stored == nullptr;
        } else {
            return false;
        }
    }

    // The input; a missing one is a null-reference error.
    Target& Get() const
    {
        if constexpr (IsPointer || IsLvalue) {
            if (stored == nullptr) {
                throw Engine::NullReferenceException("the input sequence is missing");
            }
            return *stored;
        } else {
            return stored;
        }
    }

private:
    mutable Stored stored; // an owned input is part of the sequence, walked through a const sequence
};

// Refuses a missing input at once, for the builders that check their input when they are called.
template <class R> void RequireInput(const CapturedInput<R>& input, const char* paramName)
{
    if (input.IsMissing()) {
        throw Engine::ArgumentNullException(paramName);
    }
}

// A walk over one captured input: opens it on the first Advance (a missing input fails there) and
// keeps its position until the walk is destroyed.
template <class Captured> class InputWalk {
    using Range = std::remove_reference_t<decltype(std::declval<const Captured&>().Get())>;
    using Iterator = decltype(std::begin(std::declval<Range&>()));
    using Sentinel = decltype(std::end(std::declval<Range&>()));

public:
    explicit InputWalk(const Captured& input) : input(&input) {}

    // Steps to the next element of the input; false at its end.
    bool Advance()
    {
        if (!position) {
            Range& range = input->Get();
            position.emplace(std::begin(range));
            end.emplace(std::end(range));
        } else {
            ++*position;
        }
        return *position != *end;
    }
    decltype(auto) Current() const { return **position; }

private:
    const Captured* input;
    std::optional<Iterator> position;
    std::optional<Sentinel> end;
};
} // namespace Detail

} // namespace Kelvane::Scripts::Utilities::Utils
