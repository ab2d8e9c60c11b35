/*
 * Reads animation clips from template JSON and gets or sets the single numbers their curves
 * animate. FromJson checks the keys, reads the name, wrap mode and curves, and works out the
 * length before it builds the clip. Read and Write are the other half: they map a property to one
 * component of a transform's vector, or to an alpha found through PropertyBindings. The parsing
 * relies on Fail and Expected not returning, since the code after them uses the value they were
 * called to reject.
 */
#include "engine/anim/LegacyAnimationClip.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/timeline/PropertyBindings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string_view>
#include <utility>

namespace Engine {

namespace {

// The JSON spelling of each property, used for lookup and for the error text. A new property needs
// a row here and a case in both Read and Write.
constexpr std::pair<std::string_view, AnimatedProperty> propertyNames[] = {
    {"localPosition.x", AnimatedProperty::LocalPositionX},    {"localPosition.y", AnimatedProperty::LocalPositionY},
    {"localPosition.z", AnimatedProperty::LocalPositionZ},    {"localScale.x", AnimatedProperty::LocalScaleX},
    {"localScale.y", AnimatedProperty::LocalScaleY},          {"localScale.z", AnimatedProperty::LocalScaleZ},
    {"localEulerAngles.z", AnimatedProperty::LocalRotationZ}, {"alpha", AnimatedProperty::Alpha},
};

AnimatedProperty ReadProperty(const nlohmann::json& j, FieldReader& r)
{
    std::string text;
    FieldCodec<std::string>::Read(j, text, r);
    std::string known;
    for (const auto& [n, v] : propertyNames) {
        if (n == text) {
            return v;
        }
        // Collected while searching, so the list is complete by the time no name has matched.
        known += (known.empty() ? "" : ", ") + std::string(n);
    }
    r.Fail("unknown property \"" + text + "\" (one of: " + known + ")");
}

// Makes a misspelt key an error; otherwise an optional one such as "length" would silently keep
// its default.
void CheckKeys(const nlohmann::json& object, std::initializer_list<std::string_view> allowed, FieldReader& r)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            r.Fail("unknown key \"" + it.key() + "\"");
        }
    }
}

} // namespace

// A negative length becomes 0. So does NaN, because std::max returns its first argument when the
// comparison is false.
LegacyAnimationClip::LegacyAnimationClip(std::string name, double length, WrapMode wrapMode, std::vector<Curve> curves)
    : name(std::move(name)), length(std::max(0.0, length)), wrapMode(wrapMode), curves(std::move(curves))
{
}

std::shared_ptr<LegacyAnimationClip> LegacyAnimationClip::FromJson(const nlohmann::json& j, FieldReader& r)
{
    if (!j.is_object()) {
        r.Expected("a clip {\"name\": ..., \"curves\": [...]}", j);
    }
    CheckKeys(j, {"name", "length", "wrapMode", "curves"}, r);
    std::string name;
    if (auto it = j.find("name"); it != j.end()) {
        auto scope = r.Member("name");
        FieldCodec<std::string>::Read(*it, name, r);
    }
    // Covers both a missing name and an empty one. States are looked up by this name.
    if (name.empty()) {
        r.Fail("a clip needs a \"name\" (the name of its state)");
    }
    // Without a "wrapMode" the clip stays on Default, which leaves the choice to the component.
    WrapMode wrap = WrapMode::Default;
    if (auto it = j.find("wrapMode"); it != j.end()) {
        auto scope = r.Member("wrapMode");
        FieldCodec<WrapMode>::Read(*it, wrap, r);
    }
    std::vector<Curve> curves;
    double lastKey = 0;
    if (auto it = j.find("curves"); it != j.end()) {
        auto scope = r.Member("curves");
        if (!it->is_array()) {
            r.Expected("an array of curves", *it);
        }
        for (size_t i = 0; i < it->size(); ++i) {
            auto at = r.Index(i);
            const nlohmann::json& c = (*it)[i];
            if (!c.is_object()) {
                r.Expected("a curve {\"property\": ..., \"keys\": [[time, value], ...]}", c);
            }
            CheckKeys(c, {"path", "property", "keys"}, r);
            // The path stays empty when the JSON has none, and the curve then animates the
            // component's own object.
            Curve curve;
            if (auto p = c.find("path"); p != c.end()) {
                auto s = r.Member("path");
                FieldCodec<std::string>::Read(*p, curve.path, r);
            }
            auto property = c.find("property");
            if (property == c.end()) {
                r.Fail("\"property\" is missing");
            }
            {
                // The inner block ends this scope before "keys" is read, so an error there is not
                // placed under "property".
                auto s = r.Member("property");
                curve.property = ReadProperty(*property, r);
            }
            auto keys = c.find("keys");
            if (keys == c.end()) {
                r.Fail("\"keys\" is missing");
            }
            {
                auto s = r.Member("keys");
                FieldCodec<AnimationCurve>::Read(*keys, curve.curve, r);
            }
            // An empty curve has no last key to ask for and does not affect the length.
            if (!curve.curve.IsEmpty()) {
                lastKey = std::max(lastKey, curve.curve.Keys().back().time);
            }
            curves.push_back(std::move(curve));
        }
    }
    // The latest key of all curves is the default: curves ending at 0.5 s and 1.2 s give 1.2 s. An
    // explicit "length" replaces it, even when it is shorter.
    double length = lastKey;
    if (auto it = j.find("length"); it != j.end()) {
        auto scope = r.Member("length");
        FieldCodec<double>::Read(*it, length, r);
        // The negated test also rejects NaN.
        if (!(length >= 0)) {
            r.Fail("must be a number of seconds, 0 or more");
        }
    }
    return std::make_shared<LegacyAnimationClip>(std::move(name), length, wrap, std::move(curves));
}

float LegacyAnimationClip::Read(Transform& target, AnimatedProperty property)
{
    switch (property) {
    case AnimatedProperty::LocalPositionX:
        return target.LocalPosition().x;
    case AnimatedProperty::LocalPositionY:
        return target.LocalPosition().y;
    case AnimatedProperty::LocalPositionZ:
        return target.LocalPosition().z;
    case AnimatedProperty::LocalScaleX:
        return target.LocalScale().x;
    case AnimatedProperty::LocalScaleY:
        return target.LocalScale().y;
    case AnimatedProperty::LocalScaleZ:
        return target.LocalScale().z;
    case AnimatedProperty::LocalRotationZ:
        return target.LocalEulerAngles().z;
    case AnimatedProperty::Alpha:
        // An object without an alpha reads as 1, fully opaque, and Write leaves such an object
        // unchanged.
        if (auto access = PropertyBindings::FindAlpha(&target.gameObject())) {
            return access->get();
        }
        return 1;
    }
    return 0;
}

// Transforms are set by whole vectors, so each case reads the present vector, changes one
// component and writes it back. That keeps the other two, which other curves may have just
// written.
void LegacyAnimationClip::Write(Transform& target, AnimatedProperty property, float value)
{
    Vector3 v;
    switch (property) {
    case AnimatedProperty::LocalPositionX:
    case AnimatedProperty::LocalPositionY:
    case AnimatedProperty::LocalPositionZ:
        v = target.LocalPosition();
        (property == AnimatedProperty::LocalPositionX   ? v.x
         : property == AnimatedProperty::LocalPositionY ? v.y
                                                        : v.z) = value;
        target.SetLocalPosition(v);
        break;
    case AnimatedProperty::LocalScaleX:
    case AnimatedProperty::LocalScaleY:
    case AnimatedProperty::LocalScaleZ:
        v = target.LocalScale();
        (property == AnimatedProperty::LocalScaleX   ? v.x
         : property == AnimatedProperty::LocalScaleY ? v.y
                                                     : v.z) = value;
        target.SetLocalScale(v);
        break;
    case AnimatedProperty::LocalRotationZ:
        v = target.LocalEulerAngles();
        v.z = value;
        target.SetLocalEulerAngles(v);
        break;
    case AnimatedProperty::Alpha:
        if (auto access = PropertyBindings::FindAlpha(&target.gameObject())) {
            access->set(value);
        }
        break;
    }
}

void FieldCodec<std::shared_ptr<LegacyAnimationClip>>::Read(const nlohmann::json& j,
                                                            std::shared_ptr<LegacyAnimationClip>& out, FieldReader& r)
{
    // A null entry is allowed and gives a null clip, which LegacyAnimation passes over when it
    // builds and counts its states.
    out = j.is_null() ? nullptr : LegacyAnimationClip::FromJson(j, r);
}

} // namespace Engine
