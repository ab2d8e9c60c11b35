#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <string>

namespace Kelvane::Scripts::Assets {

// A serialisable reference to an asset of the catalog: its runtime key. In templates it is written as the
// key's text ("fields": {"asset": "TileLevelView"}).
class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string runtimeKey) : RuntimeKey(std::move(runtimeKey)) {}

    std::string RuntimeKey;

    // A reference names a key when its key is not empty.
    bool RuntimeKeyIsValid() const { return !RuntimeKey.empty(); }
    std::string ToString() const { return "[" + RuntimeKey + "]"; }

    bool operator==(const AssetReference&) const = default;
};

} // namespace Kelvane::Scripts::Assets

template <> struct Engine::FieldCodec<Kelvane::Scripts::Assets::AssetReference> {
    static void Read(const nlohmann::json& j, Kelvane::Scripts::Assets::AssetReference& out, FieldReader& r)
    {
        Detail::ReadString(j, out.RuntimeKey, r);
    }
    static constexpr bool HasReferences = false;
};
