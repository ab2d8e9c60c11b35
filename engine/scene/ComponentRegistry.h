#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

// Reads the fields of template and scene JSON. It knows the file (sourceName) and the
// JSON path of the value being read, and every error names both, e.g.
// "templates/cell.json: children[2].components[0].fields.speed: expected a number, got a string".
class FieldReader {
public:
    FieldReader(std::string sourceName, std::string path = {});

    const std::string& SourceName() const { return sourceName; }
    const std::string& Path() const { return path; }

    // Enters a member or an element of the value being read until the scope ends.
    class Scope {
    public:
        Scope(FieldReader& reader, size_t previousLength) : reader(&reader), previousLength(previousLength) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { reader->path.resize(previousLength); }

    private:
        FieldReader* reader;
        size_t previousLength;
    };
    [[nodiscard]] Scope Member(std::string_view key);
    [[nodiscard]] Scope Index(size_t index);

    // Throws FormatException("<source>: <path>: <message>").
    [[noreturn]] void Fail(std::string_view message) const;
    // "expected <what>, got <kind of value>".
    [[noreturn]] void Expected(std::string_view what, const nlohmann::json& got) const;

    // Object references ({"ref": "Child/Path"}) are resolved after the whole tree is
    // built. `accepts` tells whether a component of the target satisfies the field (null:
    // the object itself is wanted). Returns the placeholder id the handle keeps until then.
    ObjectId AddReference(std::string path, std::function<bool(const Component&)> accepts, std::string wanted);

    struct PendingReference {
        std::string path;     // as written
        std::string jsonPath; // where it was written
        std::function<bool(const Component&)> accepts;
        std::string wanted; // type name, for messages
    };
    std::vector<PendingReference>& References() { return references; }

private:
    std::string sourceName;
    std::string path;
    std::vector<PendingReference> references;
};

// Re-targets the object references held by a component (template references after the
// tree is built, references into a cloned subtree to the clones).
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    // When `id` is to point elsewhere, sets `target` (it may be null) and returns true.
    virtual bool Remap(ObjectId id, Object*& target) = 0;
};

// `target` seen as X: itself when it is one, otherwise (a game object) its first
// component that is an X.
template <class X> X* ResolveReferenceAs(Object* target)
{
    if (target == nullptr) {
        return nullptr;
    }
    if (auto* p = dynamic_cast<X*>(target)) {
        return p;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if constexpr (!std::is_same_v<X, GameObject>) {
            return go->GetComponent<X>();
        }
    }
    return nullptr;
}

// Names for an enumeration's values in template JSON; without it only integers are read.
template <class E> class EnumType {
    static_assert(std::is_enum_v<E>);

public:
    EnumType(std::initializer_list<std::pair<std::string_view, E>> values)
    {
        auto& names = Storage();
        names.clear();
        for (auto& [n, v] : values) {
            names.emplace_back(std::string(n), v);
        }
    }
    static const std::vector<std::pair<std::string, E>>& Names() { return Storage(); }
    static std::optional<E> Parse(std::string_view text)
    {
        for (auto& [n, v] : Storage()) {
            if (n == text) {
                return v;
            }
        }
        return std::nullopt;
    }

private:
    static std::vector<std::pair<std::string, E>>& Storage()
    {
        static std::vector<std::pair<std::string, E>> names;
        return names;
    }
};

// How a field type is read from JSON. Specialize it for a type of your own:
//   static void Read(const nlohmann::json&, V&, FieldReader&);
//   static constexpr bool HasReferences = false;
//   static void Visit(V&, ReferenceVisitor&) {}   // when HasReferences
template <class V, class Enable = void> struct FieldCodec;

namespace Detail {
void ReadBool(const nlohmann::json& j, bool& out, FieldReader& r);
void ReadInt64(const nlohmann::json& j, int64_t& out, FieldReader& r);
void ReadDouble(const nlohmann::json& j, double& out, FieldReader& r);
void ReadString(const nlohmann::json& j, std::string& out, FieldReader& r);
void ReadVector2(const nlohmann::json& j, Vector2& out, FieldReader& r);
void ReadVector3(const nlohmann::json& j, Vector3& out, FieldReader& r);
void ReadColor(const nlohmann::json& j, Color& out, FieldReader& r);
void ReadRotation(const nlohmann::json& j, Quaternion& out, FieldReader& r);
// The path of {"ref": "path"}; null gives nullopt.
std::optional<std::string> ReadReferencePath(const nlohmann::json& j, FieldReader& r);
} // namespace Detail

template <> struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, FieldReader& r) { Detail::ReadBool(j, out, r); }
    static constexpr bool HasReferences = false;
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static void Read(const nlohmann::json& j, V& out, FieldReader& r)
    {
        int64_t v = 0;
        Detail::ReadInt64(j, v, r);
        if (v < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
            (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<V>::max()))) {
            r.Fail("integer out of range");
        }
        out = static_cast<V>(v);
    }
    static constexpr bool HasReferences = false;
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_floating_point_v<V>>> {
    static void Read(const nlohmann::json& j, V& out, FieldReader& r)
    {
        double v = 0;
        Detail::ReadDouble(j, v, r);
        out = static_cast<V>(v);
    }
    static constexpr bool HasReferences = false;
};

template <class V> struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static void Read(const nlohmann::json& j, V& out, FieldReader& r)
    {
        if (j.is_string()) {
            auto v = EnumType<V>::Parse(j.template get_ref<const std::string&>());
            if (!v) {
                std::string names;
                for (auto& [n, value] : EnumType<V>::Names()) {
                    names += (names.empty() ? "" : ", ") + n;
                }
                r.Fail("unknown value \"" + j.template get<std::string>() + "\"" +
                       (names.empty() ? std::string(" (this field takes integers)") : " (one of: " + names + ")"));
            }
            out = *v;
            return;
        }
        int64_t v = 0;
        Detail::ReadInt64(j, v, r);
        out = static_cast<V>(v);
    }
    static constexpr bool HasReferences = false;
};

template <> struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, FieldReader& r) { Detail::ReadString(j, out, r); }
    static constexpr bool HasReferences = false;
};

template <> struct FieldCodec<Vector2> {
    static void Read(const nlohmann::json& j, Vector2& out, FieldReader& r) { Detail::ReadVector2(j, out, r); }
    static constexpr bool HasReferences = false;
};

template <> struct FieldCodec<Vector3> {
    static void Read(const nlohmann::json& j, Vector3& out, FieldReader& r) { Detail::ReadVector3(j, out, r); }
    static constexpr bool HasReferences = false;
};

template <> struct FieldCodec<Color> {
    static void Read(const nlohmann::json& j, Color& out, FieldReader& r) { Detail::ReadColor(j, out, r); }
    static constexpr bool HasReferences = false;
};

// A rotation is written as Euler angles [x, y, z] in degrees, or a number for z alone.
template <> struct FieldCodec<Quaternion> {
    static void Read(const nlohmann::json& j, Quaternion& out, FieldReader& r) { Detail::ReadRotation(j, out, r); }
    static constexpr bool HasReferences = false;
};

template <class V> struct FieldCodec<std::vector<V>> {
    static void Read(const nlohmann::json& j, std::vector<V>& out, FieldReader& r)
    {
        if (!j.is_array()) {
            r.Expected("an array", j);
        }
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = r.Index(i);
            V value{};
            FieldCodec<V>::Read(j[i], value, r);
            out[i] = std::move(value);
        }
    }
    static constexpr bool HasReferences = FieldCodec<V>::HasReferences;
    static void Visit(std::vector<V>& value, ReferenceVisitor& visitor)
    {
        if constexpr (HasReferences) {
            for (auto& v : value) {
                FieldCodec<V>::Visit(v, visitor);
            }
        }
    }
};

// An object of the same template or scene: {"ref": "Child/Path"} (a path from the
// template's root; "" or "." is the root itself; in a scene the path starts with a root
// object's name), or null. A Handle<GameObject> takes the object, a handle of a component
// or interface type takes the object's first component of that type.
template <class X> struct FieldCodec<Handle<X>> {
    static void Read(const nlohmann::json& j, Handle<X>& out, FieldReader& r)
    {
        auto path = Detail::ReadReferencePath(j, r);
        if (!path) {
            out = Handle<X>();
            return;
        }
        std::function<bool(const Component&)> accepts;
        if constexpr (!std::is_same_v<X, GameObject>) {
            accepts = [](const Component& c) { return dynamic_cast<const X*>(&c) != nullptr; };
        }
        ObjectId id = r.AddReference(*path, std::move(accepts), Detail::DemangledTypeName(typeid(X)));
        out = Detail::HandleAccess::Make<X>(id, nullptr);
    }
    static constexpr bool HasReferences = true;
    static void Visit(Handle<X>& value, ReferenceVisitor& visitor)
    {
        Object* target = nullptr;
        if (value.Id().IsNone() || !visitor.Remap(value.Id(), target)) {
            return;
        }
        value = Handle<X>(ResolveReferenceAs<X>(target));
    }
};

namespace Detail {
ComponentTypeInfo& RegisterComponentName(ComponentTypeInfo& info, std::string name);
void AddField(ComponentTypeInfo& info, ComponentField field);
} // namespace Detail

// Registers a component type under a name, with the fields templates may set:
//   Engine::ComponentType<WallCell>("WallCell").Field("edges", &WallCell::edges);
// Registering the same type again replaces its fields; another type under a taken name
// is an InvalidOperationException. Call it once at start-up (each module has a function
// that registers its types), before templates are parsed.
template <class T> class ComponentType {
public:
    explicit ComponentType(std::string name) : info(ComponentTypeInfo::Of<T>())
    {
        Detail::RegisterComponentName(info, std::move(name));
    }

    // A data member of T (or of a base of T).
    template <class V, class B> ComponentType& Field(std::string name, V B::*member)
    {
        static_assert(std::is_base_of_v<B, T>, "the member belongs to the component type or a base of it");
        ComponentField f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
            V value{};
            FieldCodec<V>::Read(j, value, r);
            static_cast<T&>(c).*member = std::move(value);
        };
        f.copy = [member](const Component& from, Component& to) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        if constexpr (FieldCodec<V>::HasReferences) {
            f.visitReferences = [member](Component& c, ReferenceVisitor& v) {
                FieldCodec<V>::Visit(static_cast<T&>(c).*member, v);
            };
        }
        Detail::AddField(info, std::move(f));
        return *this;
    }

    // A value set and read through functions (for fields with side effects).
    template <class V>
    ComponentType& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set)
    {
        static_assert(!FieldCodec<V>::HasReferences, "reference fields are data members");
        ComponentField f;
        f.name = std::move(name);
        f.read = [set](Component& c, const nlohmann::json& j, FieldReader& r) {
            V value{};
            FieldCodec<V>::Read(j, value, r);
            set(static_cast<T&>(c), std::move(value));
        };
        f.copy = [get, set](const Component& from, Component& to) {
            set(static_cast<T&>(to), get(static_cast<const T&>(from)));
        };
        Detail::AddField(info, std::move(f));
        return *this;
    }

    // Attaches an engine extension (see ComponentTypeInfo::SetExtension).
    ComponentType& Extension(std::string_view key, ComponentTypeInfo::Extension extension)
    {
        info.SetExtension(key, std::move(extension));
        return *this;
    }

    ComponentTypeInfo& Info() const { return info; }

private:
    ComponentTypeInfo& info;
};

// Looks up registered component types by name.
class ComponentRegistry {
public:
    static const ComponentTypeInfo* Find(std::string_view name);
    static std::vector<std::string> Names();
    // Registers the engine's own types (Transform); done on first use of the registry.
    static void RegisterBuiltins();
};

} // namespace Engine
