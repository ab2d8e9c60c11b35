#pragma once

#include "engine/core/Random.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

// A lazily shuffled sequence: nothing is read until it is walked; every walk reads the source afresh,
// draws a fresh random 128-bit key per element from the engine's random source and yields the
// elements ordered by key, so each walk usually has a new order. With a limit, a walk stops after that
// many elements. An lvalue source is read where it lives (it must outlive the sequence); an rvalue
// source is kept inside. The elements are copied into the walk.
template <std::ranges::viewable_range R> class ShuffleSequence {
    using Source = std::views::all_t<R>;

public:
    using value_type = std::ranges::range_value_t<Source>;

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ShuffleSequence::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = const value_type&;
        using pointer = const value_type*;

        Iterator() = default;
        reference operator*() const { return (*order)[position]; }
        pointer operator->() const { return &(*order)[position]; }
        Iterator& operator++()
        {
            ++position;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++position;
            return before;
        }
        bool operator==(const Iterator& other) const
        {
            return AtEnd() == other.AtEnd() && (AtEnd() || (order == other.order && position == other.position));
        }

    private:
        friend class ShuffleSequence;
        bool AtEnd() const { return !order || position >= order->size(); }
        std::shared_ptr<const std::vector<value_type>> order;
        std::size_t position = 0;
    };

    // `limit` < 0: no limit.
    ShuffleSequence(R&& source, std::ptrdiff_t limit) : source(std::views::all(std::forward<R>(source))), limit(limit)
    {
    }

    Iterator begin() const
    {
        using Key = std::array<std::uint64_t, 2>;
        std::vector<std::pair<Key, value_type>> keyed;
        auto& generator = Engine::Random::Generator();
        for (auto&& element : source) {
            Key key{generator(), generator()};
            keyed.emplace_back(key, element);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t count = keyed.size();
        if (limit >= 0 && static_cast<std::size_t>(limit) < count) {
            count = static_cast<std::size_t>(limit);
        }
        auto order = std::make_shared<std::vector<value_type>>();
        order->reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            order->push_back(std::move(keyed[i].second));
        }
        Iterator it;
        it.order = std::move(order);
        return it;
    }
    Iterator end() const { return Iterator{}; }

    // One walk, as a list.
    std::vector<value_type> ToList() const { return std::vector<value_type>(begin(), end()); }

private:
    mutable Source source;
    std::ptrdiff_t limit;
};

} // namespace Kelvane::Scripts::Utilities::Extension
