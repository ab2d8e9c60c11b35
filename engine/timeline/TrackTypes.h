#pragma once

#include "engine/timeline/TrackAsset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// The track types timeline files may name ("type": "AlphaTrack"). The engine's own are there from
// the start (GroupTrack, AlphaTrack, ScaleTrack, PositionTrack, ActivationTrack); a module adds its
// own once at start-up, before timelines are read. Registering a name again replaces it.
class TrackTypes {
public:
    using Factory = std::function<std::unique_ptr<TrackAsset>()>;

    template <class T> static void Register(std::string name)
    {
        static_assert(std::is_base_of_v<TrackAsset, T>, "track types derive from Engine::TrackAsset");
        Register(std::move(name), [] { return std::unique_ptr<TrackAsset>(new T()); });
    }
    static void Register(std::string name, Factory factory);
    static bool Contains(std::string_view name);
    // A new track of that type (its TypeName set), or null for an unknown name.
    static std::unique_ptr<TrackAsset> Create(std::string_view name);
    // Registered names, sorted.
    static std::vector<std::string> Names();
};

} // namespace Engine
