/*
 * Lets StartupPool be filled from JSON. The registration at the bottom ties field names to
 * members, and the codec above it reads one list entry into a size and an asset key, leaving the
 * direct template null. Entries read this way therefore take the key branch in
 * StartupPool::CreateStartupPools.
 */
#include "framework/core/pool/PoolComponentTypes.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/core/pool/StartupPool.h"

namespace Engine {

// {"size": 3, "prefab": "Coin"}: a template given by its key.
template <> struct FieldCodec<Kelvane::Scripts::Utilities::ObjectPool::StartupPoolModel> {
    static void Read(const nlohmann::json& j, Kelvane::Scripts::Utilities::ObjectPool::StartupPoolModel& out,
                     FieldReader& r)
    {
        if (!j.is_object()) {
            r.Expected("an object {\"size\": n, \"prefab\": \"key\"}", j);
        }
        // A member that is left out keeps the value `out` already had: {"prefab": "Coin"} read
        // into a fresh model leaves size at 0.
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto scope = r.Member(it.key());
            if (it.key() == "size") {
                FieldCodec<int>::Read(it.value(), out.size, r);
            } else if (it.key() == "prefab") {
                FieldCodec<std::string>::Read(it.value(), out.prefabKey.RuntimeKey, r);
            } else {
                // Names are compared exactly, so "Size" ends up here too.
                r.Fail("unknown member (a startup pool has \"size\" and \"prefab\")");
            }
        }
    }
    static constexpr bool HasReferences = false;
};

} // namespace Engine

namespace Kelvane::Scripts::Utilities::ObjectPool {

void RegisterPoolComponentTypes()
{
    // Built on the first call only and kept until the program ends, so a repeated call does not
    // build the name table again.
    static Engine::EnumType<StartupPoolMode> modes{{"WhenCreated", StartupPoolMode::WhenCreated},
                                                   {"BeforeFirstFrame", StartupPoolMode::BeforeFirstFrame},
                                                   {"CallManually", StartupPoolMode::CallManually}};
    Engine::ComponentType<StartupPool>("StartupPool")
        .Field("startupPoolMode", &StartupPool::startupPoolMode)
        .Field("startupPools", &StartupPool::startupPools);
}

} // namespace Kelvane::Scripts::Utilities::ObjectPool
