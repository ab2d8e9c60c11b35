/*
 * Maps type names to factories that make tracks. The table is created with the engine's own types
 * on first access by any method, so lookups find them without a registration call. Create stamps
 * the name on the new track, which is how a track knows the type it was registered under.
 */
#include "engine/timeline/TrackTypes.h"

#include "engine/timeline/ActivationTrack.h"
#include "engine/timeline/AlphaTrack.h"
#include "engine/timeline/PositionTrack.h"
#include "engine/timeline/ScaleTrack.h"

#include <map>

namespace Engine {

namespace {
std::map<std::string, TrackTypes::Factory, std::less<>>& Table()
{
    // The initialiser runs before any Register can write, so a module that reuses an engine name
    // replaces that entry and isn't overwritten later.
    static std::map<std::string, TrackTypes::Factory, std::less<>> table = [] {
        std::map<std::string, TrackTypes::Factory, std::less<>> t;
        t["GroupTrack"] = [] { return std::unique_ptr<TrackAsset>(new GroupTrack()); };
        t["AlphaTrack"] = [] { return std::unique_ptr<TrackAsset>(new AlphaTrack()); };
        t["ScaleTrack"] = [] { return std::unique_ptr<TrackAsset>(new ScaleTrack()); };
        t["PositionTrack"] = [] { return std::unique_ptr<TrackAsset>(new PositionTrack()); };
        t["ActivationTrack"] = [] { return std::unique_ptr<TrackAsset>(new ActivationTrack()); };
        return t;
    }();
    return table;
}
} // namespace

void TrackTypes::Register(std::string name, Factory factory)
{
    Table()[std::move(name)] = std::move(factory);
}

bool TrackTypes::Contains(std::string_view name)
{
    // std::less<> lets the map compare a string_view directly, without building a string.
    return Table().find(name) != Table().end();
}

std::unique_ptr<TrackAsset> TrackTypes::Create(std::string_view name)
{
    auto it = Table().find(name);
    if (it == Table().end()) {
        return nullptr;
    }
    auto track = it->second();
    // A registered factory may itself return null, which callers see just like an unknown name.
    if (track) {
        track->SetTypeName(std::string(name));
    }
    return track;
}

std::vector<std::string> TrackTypes::Names()
{
    std::vector<std::string> names;
    for (const auto& [n, f] : Table()) {
        names.push_back(n);
    }
    return names;
}

} // namespace Engine
