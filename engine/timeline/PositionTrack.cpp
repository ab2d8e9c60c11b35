/*
 * Turns the "space" setting and a bound object into a getter and setter for one of three
 * positions. ReadSettings stores the space, and Find picks the accessors by it. The space is
 * looked at while the pair is built, so a pair already handed out keeps its old space if the
 * setting changes later.
 */
#include "engine/timeline/PositionTrack.h"

#include "engine/scene/Transform.h"

namespace Engine {

void PositionTrack::ReadSettings(TimelineParams& params)
{
    // Without the key, the space stays as it was, which is Local on a new track.
    const nlohmann::json* raw = params.Raw("space");
    if (raw == nullptr) {
        return;
    }
    auto scope = params.Reader().Member("space");
    std::string name;
    FieldCodec<std::string>::Read(*raw, name, params.Reader());
    if (name == "Local") {
        space = PositionSpace::Local;
    } else if (name == "World") {
        space = PositionSpace::World;
    } else if (name == "Anchored") {
        space = PositionSpace::Anchored;
    } else {
        params.Reader().Fail("unknown space \"" + name + "\" (one of: Local, World, Anchored)");
    }
}

std::optional<PropertyAccess<Vector3>> PositionTrack::Find(Object* bound) const
{
    // Anchored goes through the registered probes, not the transform, so an object that has no
    // matching component yields nullopt.
    if (space == PositionSpace::Anchored) {
        auto anchored = PropertyBindings::FindAnchoredPosition(bound);
        if (!anchored) {
            return std::nullopt;
        }
        return PropertyAccess<Vector3>{[get = anchored->get] { return Vector3(get()); },
                                       [set = anchored->set](Vector3 v) { set(Vector2(v.x, v.y)); }};
    }
    GameObject* go = PropertyBindings::ObjectOf(bound);
    if (go == nullptr) {
        return std::nullopt;
    }
    Handle<Transform> t(go->transform());
    if (space == PositionSpace::World) {
        return PropertyAccess<Vector3>{[t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }};
    }
    return PropertyAccess<Vector3>{[t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }};
}

} // namespace Engine
