/*
 * Keeps one process-wide table of callable methods by class. Add fills it and PublicMethods walks
 * it from a class up through its bases, both under the same mutex. The returned pointers remain
 * usable after the lock is released because entries are never erased.
 */
#include "framework/screenflow/timeline/ComponentMethods.h"

#include <deque>
#include <map>
#include <mutex>

namespace Kelvane::CustomTimeline {

namespace {
struct Registry {
    std::mutex mutex;
    // Deques: the methods' addresses stay valid while more are declared.
    std::map<const Scripts::Utilities::Extension::ClassInfo*, std::deque<ComponentMethod>> methods;
};
// Built on first use, so declarations made during static initialization find it ready.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}
} // namespace

void ComponentMethods::Add(const ClassInfo& type, ComponentMethod method)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto& list = registry.methods[&type];
    for (ComponentMethod& existing : list) {
        if (existing.name == method.name && existing.parameterCount == method.parameterCount &&
            existing.parameterType == method.parameterType) {
            // Assigned in place: the entry keeps its position, and pointers handed out earlier now
            // see the new method.
            existing = std::move(method);
            return;
        }
    }
    list.push_back(std::move(method));
}

std::vector<const ComponentMethod*> ComponentMethods::PublicMethods(const ClassInfo& type)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    std::vector<const ComponentMethod*> result;
    for (const ClassInfo* info = &type; info != nullptr; info = info->BaseType()) {
        auto it = registry.methods.find(info);
        if (it == registry.methods.end()) {
            continue;
        }
        // Nothing is filtered by name: a "Show" declared for both a class and its base is listed
        // twice, the class's own first.
        for (const ComponentMethod& m : it->second) {
            result.push_back(&m);
        }
    }
    return result;
}

} // namespace Kelvane::CustomTimeline
