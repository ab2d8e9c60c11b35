/*
 * Reads scale clip values written as one number or three, and gives the track access to the local
 * scale of the bound object.
 */
#include "engine/timeline/ScaleTrack.h"

#include "engine/scene/Transform.h"

namespace Engine {

void ScaleClip::ReadValue(TimelineParams& params, const char* key, Vector3& out)
{
    const nlohmann::json* raw = params.Raw(key);
    // Both ends of a scale clip are required, so there is no default to fall back on.
    if (raw == nullptr) {
        params.Fail("", std::string("\"") + key + "\" is missing");
    }
    // A single number fills all axes: 2 becomes (2, 2, 2).
    if (raw->is_number()) {
        auto s = raw->get<float>();
        out = {s, s, s};
        return;
    }
    auto scope = params.Reader().Member(key);
    FieldCodec<Vector3>::Read(*raw, out, params.Reader());
}

std::optional<PropertyAccess<Vector3>> ScaleTrack::Find(Object* bound) const
{
    GameObject* go = PropertyBindings::ObjectOf(bound);
    if (go == nullptr) {
        return std::nullopt;
    }
    Handle<Transform> t(go->transform());
    return PropertyAccess<Vector3>{[t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }};
}

} // namespace Engine
