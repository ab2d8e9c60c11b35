/*
 * Keeps one process-wide table of component types and reads JSON values into component fields. A
 * type's record is created once, under its C++ type, and keeps its address; giving it a name fills
 * in that same record and empties its field list, which AddField then builds up again. Lookups by
 * name register the built-in types first. The reading functions share a FieldReader, whose path
 * grows and shrinks with nested scopes, so a failure at any depth throws with the source and the
 * place of the bad value.
 */
#include "engine/scene/ComponentRegistry.h"

#include "engine/core/ColorUtility.h"
#include "engine/core/Exceptions.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace Engine {

namespace {
// byType owns the records through unique_ptr, so their addresses survive a rehash and byName can
// hold plain pointers to them. The std::less<> comparator lets byName be searched with a
// string_view without building a string.
struct Registry {
    std::unordered_map<std::type_index, std::unique_ptr<ComponentTypeInfo>> byType;
    std::map<std::string, ComponentTypeInfo*, std::less<>> byName;
};

Registry& TheRegistry()
{
    // Created on first use, so registration may run during static initialization, and never
    // deleted, so the records outlive every static object's destructor.
    static Registry* registry = new Registry();
    return *registry;
}

// The texts carry their own article because Expected puts them straight after "got ".
const char* KindOf(const nlohmann::json& j)
{
    switch (j.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return "a boolean";
    case nlohmann::json::value_t::string:
        return "a string";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::number_float:
        return "a number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    default:
        return "a value of another kind";
    }
}
} // namespace

// --- type information

namespace Detail {
std::string DemangleName(const char* mangled)
{
    // The demangler allocates its result with malloc, hence the copy into a string before free.
    // When it fails, the mangled name is returned instead.
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled != nullptr ? demangled : mangled;
    std::free(demangled);
    return result;
}

ComponentTypeInfo& RegisterTypeInfo(std::unique_ptr<ComponentTypeInfo> info)
{
    auto& registry = TheRegistry();
    // The first record for a type wins. A second one is destroyed on return and the caller gets
    // the existing record, so references handed out earlier stay valid.
    auto [it, inserted] = registry.byType.try_emplace(info->Type(), nullptr);
    if (inserted) {
        it->second = std::move(info);
    }
    return *it->second;
}

// Looks up only: a type that has no record yet gives null and none is made for it.
const ComponentTypeInfo* FindTypeInfo(std::type_index type)
{
    auto& registry = TheRegistry();
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second.get();
}

ComponentTypeInfo& RegisterComponentName(ComponentTypeInfo& info, std::string name)
{
    auto& registry = TheRegistry();
    if (name.empty()) {
        throw ArgumentException("A component type needs a name");
    }
    // A name may be registered again by the type that holds it. All checks come before the first
    // change, so a refused name leaves both the record and the table as they were.
    auto existing = registry.byName.find(name);
    if (existing != registry.byName.end() && existing->second != &info) {
        throw InvalidOperationException("The component type name \"" + name + "\" is taken by " +
                                        DemangleName(existing->second->Type().name()));
    }
    // A type has one name at a time, so renaming it from "A" to "B" drops "A". Before the first
    // registration info.name holds a name that is not in byName, which is why the registered flag
    // is tested too.
    if (info.registered && info.name != name) {
        registry.byName.erase(info.name);
    }
    info.name = name;
    info.registered = true;
    // The fields start afresh, so those of an earlier registration don't linger beside the new
    // ones. Extensions are kept.
    info.fields.clear();
    info.hasReferences = false;
    registry.byName[name] = &info;
    return info;
}

// A field with a name already present replaces the old one in its place, so field names stay
// unique and the order of the list, which Clone follows, doesn't change.
void AddField(ComponentTypeInfo& info, ComponentField field)
{
    if (field.visitReferences) {
        info.hasReferences = true;
    }
    for (auto& f : info.fields) {
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    }
    info.fields.push_back(std::move(field));
}
} // namespace Detail

std::unique_ptr<Component> ComponentTypeInfo::Create() const
{
    if (!factory) {
        throw NotSupportedException("The component type " + name + " has no default constructor");
    }
    return factory();
}

// Prefers the copy constructor, which carries over unregistered members as well. Without one, a
// new component gets just the enabled flag and the registered fields, and its other members keep
// their constructed values.
std::unique_ptr<Component> ComponentTypeInfo::Clone(const Component& original) const
{
    if (cloner) {
        return cloner(original);
    }
    if (!factory) {
        throw NotSupportedException("The component type " + name + " can be neither copied nor made anew");
    }
    std::unique_ptr<Component> copy = factory();
    // The enabled flag is not among the registered fields, so it is copied by hand.
    copy->SetEnabled(original.Enabled());
    for (auto& f : fields) {
        f.copy(original, *copy);
    }
    return copy;
}

// The result points into the fields vector, so adding a field or registering the type again can
// leave it dangling.
const ComponentField* ComponentTypeInfo::FindField(std::string_view fieldName) const
{
    for (auto& f : fields) {
        if (f.name == fieldName) {
            return &f;
        }
    }
    return nullptr;
}

// One extension per key: setting a key again replaces the earlier function. Adding a new key may
// move the vector and invalidate pointers from FindExtension.
void ComponentTypeInfo::SetExtension(std::string_view key, Extension extension)
{
    for (auto& [k, e] : extensions) {
        if (k == key) {
            e = std::move(extension);
            return;
        }
    }
    extensions.emplace_back(std::string(key), std::move(extension));
}

const ComponentTypeInfo::Extension* ComponentTypeInfo::FindExtension(std::string_view key) const
{
    for (auto& [k, e] : extensions) {
        if (k == key) {
            return &e;
        }
    }
    return nullptr;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name)
{
    RegisterBuiltins();
    auto& registry = TheRegistry();
    auto it = registry.byName.find(name);
    return it == registry.byName.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names()
{
    RegisterBuiltins();
    std::vector<std::string> names;
    for (auto& [n, info] : TheRegistry().byName) {
        names.push_back(n);
    }
    return names;
}

void ComponentRegistry::RegisterBuiltins()
{
    static bool done = false;
    if (done) {
        return;
    }
    // Set before registering, so a call that came back here during the registration would return
    // at once.
    done = true;
    // These are properties rather than data members, so both reading from JSON and copying go
    // through Transform's setters.
    ComponentType<Transform>("Transform")
        .Property<Vector3>(
            "position", [](const Transform& t) { return t.LocalPosition(); },
            [](Transform& t, Vector3 v) { t.SetLocalPosition(v); })
        .Property<Quaternion>(
            "rotation", [](const Transform& t) { return t.LocalRotation(); },
            [](Transform& t, Quaternion v) { t.SetLocalRotation(v); })
        .Property<Vector3>(
            "scale", [](const Transform& t) { return t.LocalScale(); },
            [](Transform& t, Vector3 v) { t.SetLocalScale(v); });
}

// --- reading

FieldReader::FieldReader(std::string sourceName, std::string path)
    : sourceName(std::move(sourceName)), path(std::move(path))
{
}

// The old length is taken before the dot is added, so the scope's end removes dot and key
// together: "fields" becomes "fields.speed" and then "fields" again. Keep the scope in a named
// variable, since a temporary would undo the path at once, and let nested scopes end in reverse
// order.
FieldReader::Scope FieldReader::Member(std::string_view key)
{
    size_t previous = path.size();
    if (!path.empty()) {
        path += '.';
    }
    path += key;
    return Scope(*this, previous);
}

FieldReader::Scope FieldReader::Index(size_t index)
{
    size_t previous = path.size();
    path += '[';
    path += std::to_string(index);
    path += ']';
    return Scope(*this, previous);
}

void FieldReader::Fail(std::string_view message) const
{
    std::string text = sourceName;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    throw FormatException(text);
}

void FieldReader::Expected(std::string_view what, const nlohmann::json& got) const
{
    Fail("expected " + std::string(what) + ", got " + KindOf(got));
}

// The placeholder counts from 1: the first reference gets {0, 1} and its entry is references[0].
// The reader's current path is stored with it, because by the time the reference is resolved the
// reader has moved on.
ObjectId FieldReader::AddReference(std::string refPath, std::function<bool(const Component&)> accepts,
                                   std::string wanted)
{
    references.push_back({std::move(refPath), path, std::move(accepts), std::move(wanted)});
    return ObjectId{0, static_cast<uint32_t>(references.size())};
}

namespace Detail {

void ReadBool(const nlohmann::json& j, bool& out, FieldReader& r)
{
    if (!j.is_boolean()) {
        r.Expected("true or false", j);
    }
    out = j.get<bool>();
}

void ReadInt64(const nlohmann::json& j, int64_t& out, FieldReader& r)
{
    // Tested first because is_number_integer is true for unsigned values too. Without the range
    // check, 9223372036854775808 would turn negative in the cast.
    if (j.is_number_unsigned()) {
        uint64_t u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            r.Fail("integer out of range");
        }
        out = static_cast<int64_t>(u);
        return;
    }
    if (j.is_number_integer()) {
        out = j.get<int64_t>();
        return;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // Whole numbers written as floats are accepted, so 3.0 reads as 3 while 2.5 fails. The
        // bound lies just below 2^53, up to which a double holds every integer exactly.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15) {
            out = static_cast<int64_t>(d);
            return;
        }
        r.Fail("expected an integer, got " + j.dump());
    }
    r.Expected("an integer", j);
}

void ReadDouble(const nlohmann::json& j, double& out, FieldReader& r)
{
    if (!j.is_number()) {
        r.Expected("a number", j);
    }
    out = j.get<double>();
}

void ReadString(const nlohmann::json& j, std::string& out, FieldReader& r)
{
    if (!j.is_string()) {
        r.Expected("a string", j);
    }
    out = j.get<std::string>();
}

namespace {
// Narrows to float, so large values lose precision: 16777217 becomes 16777216.
float Number(const nlohmann::json& j, FieldReader& r)
{
    double d = 0;
    ReadDouble(j, d, r);
    return static_cast<float>(d);
}

// Reads [a, b, ...] (minCount to maxCount numbers) or {"x": .., "y": ..} into `out`.
void ReadComponents(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, const char* const* keys,
                    const char* what, FieldReader& r)
{
    if (j.is_array()) {
        // The count is checked before anything is written, since `out` has room for maxCount
        // values. Places beyond a shorter array keep the caller's defaults.
        if (j.size() < minCount || j.size() > maxCount) {
            r.Fail(std::string("expected ") + what + ", got an array of " + std::to_string(j.size()));
        }
        for (size_t i = 0; i < j.size(); ++i) {
            auto scope = r.Index(i);
            out[i] = Number(j[i], r);
        }
        return;
    }
    if (j.is_object()) {
        // Keys may come in any order and may be missing, in which case the caller's default stays:
        // {"y": 5} read as a Vector3 gives (0, 5, 0). An unknown key fails, so a misspelt one
        // isn't silently ignored.
        for (auto& [key, value] : j.items()) {
            size_t k = 0;
            while (k < maxCount && key != keys[k]) {
                ++k;
            }
            if (k == maxCount) {
                r.Fail("unknown key \"" + key + "\" in " + what);
            }
            auto scope = r.Member(key);
            out[k] = Number(value, r);
        }
        return;
    }
    r.Expected(what, j);
}
} // namespace

void ReadVector2(const nlohmann::json& j, Vector2& out, FieldReader& r)
{
    static const char* const keys[] = {"x", "y"};
    float v[2] = {0, 0};
    ReadComponents(j, v, 2, 2, keys, "a vector [x, y]", r);
    out = {v[0], v[1]};
}

void ReadVector3(const nlohmann::json& j, Vector3& out, FieldReader& r)
{
    static const char* const keys[] = {"x", "y", "z"};
    float v[3] = {0, 0, 0};
    // Two numbers are enough: [3, 4] gives (3, 4, 0).
    ReadComponents(j, v, 2, 3, keys, "a vector [x, y, z]", r);
    out = {v[0], v[1], v[2]};
}

void ReadColor(const nlohmann::json& j, Color& out, FieldReader& r)
{
    if (j.is_string()) {
        // Templates take the long forms of the HTML colour texts.
        const std::string& s = j.get_ref<const std::string&>();
        // Lengths of 7 and 9 are "#" with six or eight digits. A short form such as "#fff" has
        // length 4 and fails below.
        const std::optional<Color> color =
            s.size() == 7 || s.size() == 9 ? ColorUtility::ParseHtmlString(s) : std::nullopt;
        if (!color) {
            r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        }
        out = *color;
        return;
    }
    static const char* const keys[] = {"r", "g", "b", "a"};
    // White and opaque to begin with, so an array of three numbers gets alpha 1.
    float v[4] = {1, 1, 1, 1};
    if (j.is_object()) {
        // In an object the channels left out count as 0, while alpha stays 1: {"r": 1} is opaque
        // red, not white.
        v[0] = v[1] = v[2] = 0;
    }
    ReadComponents(j, v, 3, 4, keys, "a colour [r, g, b, a] or \"#RRGGBB\"", r);
    out = {v[0], v[1], v[2], v[3]};
}

// A single number turns about z alone, so 90 means the Euler angles (0, 0, 90). A two-element
// array leaves z at 0.
void ReadRotation(const nlohmann::json& j, Quaternion& out, FieldReader& r)
{
    if (j.is_number()) {
        out = Quaternion::Euler(0, 0, Number(j, r));
        return;
    }
    Vector3 e;
    ReadVector3(j, e, r);
    out = Quaternion::Euler(e);
}

std::optional<std::string> ReadReferencePath(const nlohmann::json& j, FieldReader& r)
{
    if (j.is_null()) {
        return std::nullopt;
    }
    // The order matters: a const json may be indexed only with a key that exists, so contains
    // comes before j["ref"]. Extra keys beside "ref" are refused. An empty path is a valid result
    // and differs from null.
    if (!j.is_object() || j.size() != 1 || !j.contains("ref") || !j["ref"].is_string()) {
        r.Expected("a reference {\"ref\": \"Child/Path\"} or null", j);
    }
    return j["ref"].get<std::string>();
}

} // namespace Detail

} // namespace Engine
