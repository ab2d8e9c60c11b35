#pragma once

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "framework/core/utils/ShuffleSequence.h"

#include <cstddef>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

namespace Kelvane::Scripts::Utilities::Extension {

// Random picks and list edits. Random numbers come from the engine's random source (Engine::Random:
// integers in [min, max)), so a seeded run repeats its picks.
class ListExtension {
public:
    ListExtension() = delete;

    // `amount` integers, each drawn from [rangeMin, rangeMax). The first argument is not used.
    template <class TIgnored>
    static std::vector<int> GetRandomListInt(const TIgnored&, int amount, int rangeMin, int rangeMax)
    {
        std::vector<int> result;
        for (int i = 0; i < amount; ++i) {
            result.push_back(Engine::Random::Range(rangeMin, rangeMax));
        }
        return result;
    }

    // `amount` elements of `seedData`, each at an index drawn from [0, count) (with repetition). The
    // first argument is not used. An empty `seedData` with a positive amount is an index error.
    template <class TIgnored, class T>
    static std::vector<T> GetListRandom(const TIgnored&, const std::vector<T>& seedData, int amount)
    {
        std::vector<T> result;
        for (int i = 0; i < amount; ++i) {
            result.push_back(At(seedData, Engine::Random::Range(0, static_cast<int>(seedData.size()))));
        }
        return result;
    }

    // The source in a new random order each time the sequence is walked (see ShuffleSequence).
    template <std::ranges::viewable_range R> static ShuffleSequence<R> ShuffleSource(R&& source)
    {
        return ShuffleSequence<R>(std::forward<R>(source), -1);
    }

    // The first `count` elements of ShuffleSource(source): `count` distinct elements in random order, or
    // all of them when the source has fewer. A count of 0 or less gives none.
    template <std::ranges::viewable_range R> static ShuffleSequence<R> PickRandom(R&& source, int count)
    {
        return ShuffleSequence<R>(std::forward<R>(source), count < 0 ? 0 : count);
    }

    // One element picked at random; an empty source is an invalid-operation error.
    template <std::ranges::viewable_range R> static auto PickRandom(R&& source)
    {
        auto picked = PickRandom(std::forward<R>(source), 1);
        auto it = picked.begin();
        if (it == picked.end()) {
            throw Engine::InvalidOperationException("Sequence contains no elements");
        }
        return *it;
    }

    // The element at an index drawn from [0, count); an empty list is an index error.
    template <class T> static const T& RandomElement(const std::vector<T>& list)
    {
        return At(list, Engine::Random::Range(0, static_cast<int>(list.size())));
    }

    // Inserts `item` at `index` when 0 <= index < count, else appends it. Never fails.
    template <class T, class U> static void TryInsert(std::vector<T>& list, U&& item, int index)
    {
        if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
            list.insert(list.begin() + index, std::forward<U>(item));
        } else {
            list.push_back(std::forward<U>(item));
        }
    }

private:
    template <class T> static const T& At(const std::vector<T>& list, int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
            throw Engine::ArgumentOutOfRangeException("index", "Index " + std::to_string(index) +
                                                                   " is out of range for a list of " +
                                                                   std::to_string(list.size()) + " elements");
        }
        return list[static_cast<std::size_t>(index)];
    }
};

} // namespace Kelvane::Scripts::Utilities::Extension
