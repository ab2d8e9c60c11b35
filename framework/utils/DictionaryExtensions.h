#pragma once

#include <utility>

namespace Kelvane::Scripts::Utilities::Utils {

// Helpers over key-value maps.
class DictionaryExtensions {
public:
    DictionaryExtensions() = delete;

    // The value under `key`; when there is none, `valueFunc` is called once and its result added first.
    // A failing `valueFunc` leaves the map unchanged.
    template <class M, class K, class F> static auto& GetOrAdd(M& dictionary, const K& key, F&& valueFunc)
    {
        if (dictionary.find(key) == dictionary.end()) {
            dictionary.emplace(key, std::forward<F>(valueFunc)());
        }
        return dictionary.find(key)->second;
    }
};

} // namespace Kelvane::Scripts::Utilities::Utils
