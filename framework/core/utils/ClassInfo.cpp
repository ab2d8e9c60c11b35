/*
 * Keeps the process-wide store of class descriptions behind one mutex. Describe and
 * DescribeGeneric create the entries, and the base class and attributes are filled in afterwards
 * under the same lock. Nothing is ever removed, so the references and pointers handed out stay
 * valid.
 */
#include "framework/core/utils/ClassInfo.h"

#include <mutex>
#include <unordered_map>

namespace Kelvane::Scripts::Utilities::Extension {

namespace {

// `owned` keeps the descriptions alive, while `described` and `byType` only point at them and
// leave out open templates. Each description is its own heap object, so growth of the containers
// does not move it.
struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<ClassInfo>> owned;
    std::vector<const ClassInfo*> described;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

Registry& TheRegistry()
{
    // Never deleted, so descriptions can still be read while other static objects are destroyed at
    // exit.
    static Registry* registry = new Registry();
    return *registry;
}

// "A::B<C::D>::E" -> "E"; "A::B<C::D>" -> "B<C::D>".
std::string ShortName(const std::string& fullName)
{
    // Only a "::" outside angle brackets moves the start: in "A::B<C::D>" the first one sets it to
    // 3, and the second is passed over at depth 1.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ':' && depth == 0 && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return fullName.substr(start);
}

} // namespace

const ClassInfo& ClassInfo::Object()
{
    // The root stays out of the registry, so Find and All do not return it. Its null base is what
    // ends a walk up the chain.
    static ClassInfo* root = [] {
        auto* info = new ClassInfo();
        info->fullName = "object";
        info->name = "object";
        return info;
    }();
    return *root;
}

ClassInfo& ClassInfo::Describe(const std::type_info& type, const std::string& fullName, bool isAbstract,
                               const ClassInfo* genericDefinition)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // A type already described keeps its first description, and the other arguments are then
    // ignored.
    auto found = registry.byType.find(std::type_index(type));
    if (found != registry.byType.end()) {
        return *found->second;
    }
    std::unique_ptr<ClassInfo> info(new ClassInfo());
    info->type = &type;
    info->fullName = fullName;
    info->name = ShortName(fullName);
    // Object() does not take the registry's mutex, which is held here and cannot be locked twice
    // by one thread.
    info->baseType = &Object();
    info->isAbstract = isAbstract;
    info->genericDefinition = genericDefinition;
    ClassInfo& result = *info;
    registry.byType.emplace(std::type_index(type), info.get());
    registry.described.push_back(info.get());
    registry.owned.push_back(std::move(info));
    return result;
}

ClassInfo& ClassInfo::DescribeGeneric(const std::string& tagName)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::unique_ptr<ClassInfo> info(new ClassInfo());
    // The tag is "...GenericTag<Template::Name>": keep the template's name.
    size_t open = tagName.find('<');
    // Searching from the end finds the outermost bracket. "GenericTag<N::Box>" gives the full name
    // "N::Box" and the short name "Box"; a tag without brackets is kept whole.
    size_t close = tagName.rfind('>');
    info->fullName = open != std::string::npos && close != std::string::npos && close > open
                         ? tagName.substr(open + 1, close - open - 1)
                         : tagName;
    info->name = ShortName(info->fullName);
    info->isGenericDefinition = true;
    ClassInfo& result = *info;
    registry.owned.push_back(std::move(info));
    return result;
}

const ClassInfo* ClassInfo::Find(std::type_index type)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byType.find(type);
    return found != registry.byType.end() ? found->second : nullptr;
}

std::vector<const ClassInfo*> ClassInfo::All()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Returns a copy, so the caller can go through it without holding the lock.
    return registry.described;
}

void ClassInfo::SetBase(const ClassInfo& base)
{
    // Declare checks at compile time that `base` is a base class, so no chain can loop.
    std::lock_guard lock(TheRegistry().mutex);
    baseType = &base;
}

void ClassInfo::SetAttribute(const std::type_info& attributeType, std::shared_ptr<const void> value)
{
    std::lock_guard lock(TheRegistry().mutex);
    for (auto& [key, held] : attributes) {
        if (key == std::type_index(attributeType)) {
            held = std::move(value);
            return;
        }
    }
    attributes.emplace_back(std::type_index(attributeType), std::move(value));
}

const void* ClassInfo::FindAttribute(const std::type_info& attributeType) const
{
    std::lock_guard lock(TheRegistry().mutex);
    for (const auto& [key, held] : attributes) {
        // The match is on the exact type, which OwnAttribute relies on when it casts the untyped
        // pointer back.
        if (key == std::type_index(attributeType)) {
            return held.get();
        }
    }
    return nullptr;
}

} // namespace Kelvane::Scripts::Utilities::Extension
