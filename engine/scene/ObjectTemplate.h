#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

namespace Detail {
struct TemplateTree;
} // namespace Detail

// An object template read from JSON: the description of an object, its components with
// their field values and its children, instantiated as often as needed, each time as a
// fresh copy of everything. The JSON form of an object (every key optional):
//   { "name": "Cell", "tag": "Wall", "layer": 3 or "Element", "active": true,
//     "transform": { "type": "Transform", "position": [x, y, z], "rotation": z or [x, y, z],
//                    "scale": [x, y, z] },
//     "components": [ { "type": "WallCell", "fields": { "edges": [ {"ref": "Top"}, ... ] } } ],
//     "children": [ { ...the same form... } ] }
// A template file holds one object. Component types and their fields must be registered
// (ComponentType<T>); errors name the file and the JSON path (FormatException).
class ObjectTemplate {
public:
    // Reads a template; FormatException on malformed JSON, an unknown key, component
    // type or field, a value of the wrong type, or a reference to nothing.
    static std::shared_ptr<const ObjectTemplate> Parse(std::string_view jsonText, const std::string& sourceName);
    static std::shared_ptr<const ObjectTemplate> FromJson(const nlohmann::json& json, const std::string& sourceName);
    ~ObjectTemplate();

    const std::string& Name() const;
    const std::string& SourceName() const { return sourceName; }
    bool Active() const;
    Vector3 LocalPosition() const;
    Quaternion LocalRotation() const;
    Vector3 LocalScale() const;
    // True when the root object of the template carries a component of that type.
    template <class T> bool HasComponent() const
    {
        for (const Component* c : RootComponents()) {
            if (dynamic_cast<const T*>(c) != nullptr) {
                return true;
            }
        }
        return false;
    }
    // Number of objects an instance has.
    int ObjectCount() const;

    ObjectTemplate();
    const Detail::TemplateTree& Tree() const { return *tree; }

private:
    std::vector<const Component*> RootComponents() const;

    std::string sourceName;
    std::unique_ptr<Detail::TemplateTree> tree;
};

// A new copy of `original` (a template or an existing object, with its children): built
// inactive, its references among its own objects resolved (for a clone, references into
// the original's subtree move to the copies), placed, then activated as the original is
// (Awake and OnEnable run before the call returns).
//
// With a parent it becomes the parent's last child and keeps the template's local
// position, rotation and scale; without one it is a root of the active scene. With a
// world position (and rotation) it is placed there instead.
GameObject& Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
GameObject& Instantiate(const ObjectTemplate& original, Transform* parent, Vector3 worldPosition);
GameObject& Instantiate(const ObjectTemplate& original, Vector3 worldPosition, Quaternion worldRotation,
                        Transform* parent = nullptr);
// An existing object's copy; without a parent it keeps the original's world placement,
// with one the local values (worldPositionStays false) or the world ones (true).
// NotSupportedException when a component can't be copied.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject& Instantiate(const GameObject& original, Vector3 worldPosition, Quaternion worldRotation,
                        Transform* parent = nullptr);
// Copies a component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T& Instantiate(const T& component, Transform* parent = nullptr)
{
    GameObject& copy = Instantiate(component.gameObject(), parent);
    return static_cast<T&>(copy.GetComponentAt(component.gameObject().GetComponentIndex(component)));
}

GameObject& InstantiateTemplate(const ObjectTemplate& original, Transform* parent, const Vector3* worldPosition,
                                const Quaternion* worldRotation);

} // namespace Engine
