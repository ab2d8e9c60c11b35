#pragma once

#include "engine/anim/WrapMode.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/AnimationCurve.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Transform;

// The values a legacy animation clip can animate on its object or a child of it.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalRotationZ, // degrees
    Alpha,          // of the object's canvas group, UI graphic or sprite renderer
};

// A clip of the legacy animation component: curves of time in seconds to a value, each driving one
// property of the animated object ("path" empty) or of a child found by its path. Written inline in
// the component's template fields:
//
//   { "name": "Pop", "length": 0.3, "wrapMode": "Once",      (length: else the last key's time)
//     "curves": [ { "property": "localScale.x", "keys": [[0, 1], [0.15, 1.2], [0.3, 1]] },
//                 { "path": "Glow", "property": "alpha", "keys": [[0, 0], [0.3, 1]] } ] }
//
// Property names: localPosition.x/.y/.z, localScale.x/.y/.z, localEulerAngles.z, alpha.
// Immutable once read; states and components share it.
class LegacyAnimationClip {
public:
    struct Curve {
        std::string path;
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        AnimationCurve curve;
    };

    LegacyAnimationClip(std::string name, double length, WrapMode wrapMode, std::vector<Curve> curves);

    // FormatException naming the file and the place for a malformed clip.
    static std::shared_ptr<LegacyAnimationClip> FromJson(const nlohmann::json& json, FieldReader& reader);

    const std::string& Name() const { return name; }
    double Length() const { return length; }
    WrapMode GetWrapMode() const { return wrapMode; }
    const std::vector<Curve>& Curves() const { return curves; }

    // The property's current value on `target`, and a new value for it (Alpha: no-op without an alpha).
    static float Read(Transform& target, AnimatedProperty property);
    static void Write(Transform& target, AnimatedProperty property, float value);

private:
    std::string name;
    double length;
    WrapMode wrapMode;
    std::vector<Curve> curves;
};

// A clip inline in a template: {"name": ..., "curves": [...]}.
template <> struct FieldCodec<std::shared_ptr<LegacyAnimationClip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<LegacyAnimationClip>& out, FieldReader& r);
    static constexpr bool HasReferences = false;
};

} // namespace Engine
