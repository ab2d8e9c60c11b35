#pragma once

#include "engine/core/Exceptions.h"
#include "framework/utils/Uuid.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Utils::Extension {

// A lazily shuffled view of a sequence. Nothing is read until it is walked; every walk reads the whole
// input afresh, draws a new random key per element and yields the elements ordered by their keys
// (equal keys keep input order), so two walks usually give two orders. The view refers to an lvalue
// input and owns an rvalue one.
template <class R> class ShuffledSequence {
    using Source = std::remove_reference_t<R>;
    using SourceIterator = decltype(std::begin(std::declval<Source&>()));
    using Element = std::remove_reference_t<decltype(*std::declval<SourceIterator>())>;

public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::remove_cv_t<Element>;
        using difference_type = std::ptrdiff_t;
        using reference = Element&;
        using pointer = Element*;

        Iterator() = default;
        reference operator*() const { return *(*order)[position]; }
        pointer operator->() const { return (*order)[position]; }
        Iterator& operator++()
        {
            ++position;
            return *this;
        }
        void operator++(int) { ++position; }
        bool operator==(const Iterator& other) const
        {
            return AtEnd() == other.AtEnd() && (AtEnd() || position == other.position);
        }

    private:
        friend class ShuffledSequence;
        bool AtEnd() const { return !order || position >= order->size(); }
        std::shared_ptr<std::vector<Element*>> order;
        size_t position = 0;
    };

    explicit ShuffledSequence(R&& items) : items(std::forward<R>(items)) {}

    Iterator begin()
    {
        std::vector<std::pair<std::string, Element*>> keyed;
        for (auto& element : items) {
            keyed.emplace_back(Uuid::NewV4Text(), std::addressof(element));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Iterator it;
        it.order = std::make_shared<std::vector<Element*>>();
        it.order->reserve(keyed.size());
        for (auto& entry : keyed) {
            it.order->push_back(entry.second);
        }
        return it;
    }
    Iterator end() { return Iterator{}; }

private:
    R items; // a reference for an lvalue input, the owned value for an rvalue
};

// The one operation of this class: a lazy shuffle of a list.
class ListExtension {
public:
    ListExtension() = delete;

    template <class R>
    requires(!std::is_pointer_v<std::remove_reference_t<R>>) static ShuffledSequence<R> Shuffle(R&& items)
    {
        return ShuffledSequence<R>(std::forward<R>(items));
    }

    // A missing list is refused at once.
    template <class R> static ShuffledSequence<R&> Shuffle(R* items)
    {
        if (items == nullptr) {
            throw Engine::ArgumentNullException("items");
        }
        return ShuffledSequence<R&>(*items);
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils::Extension
