#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class ComponentTypeInfo;
class DiContainer;
class FieldReader;
class ReferenceVisitor;
struct ComponentField;

namespace Detail {
ComponentTypeInfo& RegisterComponentName(ComponentTypeInfo& info, std::string name);
void AddField(ComponentTypeInfo& info, ComponentField field);
} // namespace Detail

// Which per-frame callbacks a component type overrides. Only those types join the
// per-frame lists, so a component without Update costs nothing per frame.
enum ComponentHook : uint8_t {
    HookNone = 0,
    HookFixedUpdate = 1,
    HookUpdate = 2,
    HookLateUpdate = 4,
    HookStart = 8, // overrides Start (others are marked started without a queue entry)
};

// One field a template may set on a component (ComponentType<T>::Field).
struct ComponentField {
    std::string name;
    // Reads the JSON value into the component; errors go through the reader.
    std::function<void(Component&, const nlohmann::json&, FieldReader&)> read;
    // Copies the field from one component of the type to another.
    std::function<void(const Component&, Component&)> copy;
    // Visits the object references the field holds; empty when it holds none.
    std::function<void(Component&, ReferenceVisitor&)> visitReferences;
};

// What the engine knows of a component type: its name, its factory and copy, the
// per-frame callbacks it overrides and, once registered (ComponentType<T>), the fields
// that templates set. One per C++ type, made on first use.
class ComponentTypeInfo {
public:
    template <class T> static ComponentTypeInfo& Of();

    // The registered name, or the C++ type name for a type never registered.
    const std::string& Name() const { return name; }
    std::type_index Type() const { return type; }
    bool IsRegistered() const { return registered; }
    uint8_t Hooks() const { return hooks; }
    bool IsTransform() const { return isTransform; }

    bool CanCreate() const { return static_cast<bool>(factory); }
    // A new, detached component of this type; NotSupportedException without a default constructor.
    std::unique_ptr<Component> Create() const;
    // A detached copy of `original` (copy constructor, or a new one with the registered
    // fields copied); NotSupportedException when neither is possible.
    std::unique_ptr<Component> Clone(const Component& original) const;
    // Copies through the copy constructor when there is one, else a new component gets the
    // registered fields only.
    bool CanClone() const { return static_cast<bool>(cloner) || CanCreate(); }

    const std::vector<ComponentField>& Fields() const { return fields; }
    const ComponentField* FindField(std::string_view fieldName) const;
    bool HasReferences() const { return hasReferences; }

    // True for a type that declares an injected Init (`using InjectInit = ...`); the scene
    // container runs it for the scene's components and for objects made from templates.
    bool IsInjectable() const { return injector != nullptr; }
    void InjectInto(Component& component, DiContainer& container) const
    {
        if (injector != nullptr) {
            injector(component, container);
        }
    }

    // Hooks other engine modules attach to a type, by key (e.g. the container's injection
    // of a component); the engine calls them by key and ignores unknown keys.
    using Extension = std::function<void(Component&, void* context)>;
    void SetExtension(std::string_view key, Extension extension);
    const Extension* FindExtension(std::string_view key) const;

    ComponentTypeInfo(std::type_index type, std::string name) : type(type), name(std::move(name)) {}

private:
    template <class T> friend class ComponentType;
    friend class ComponentRegistry;
    template <class T> friend ComponentTypeInfo& MakeComponentTypeInfo();
    friend ComponentTypeInfo& Detail::RegisterComponentName(ComponentTypeInfo& info, std::string name);
    friend void Detail::AddField(ComponentTypeInfo& info, ComponentField field);

    std::type_index type;
    std::string name;
    bool registered = false;
    bool isTransform = false;
    bool hasReferences = false;
    uint8_t hooks = HookNone;
    std::function<std::unique_ptr<Component>()> factory;
    std::function<std::unique_ptr<Component>(const Component&)> cloner;
    std::vector<ComponentField> fields;
    std::vector<std::pair<std::string, Extension>> extensions;
    void (*injector)(Component&, DiContainer&) = nullptr;
};

} // namespace Engine
