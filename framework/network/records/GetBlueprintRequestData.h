#pragma once

#include "framework/network/IHttpRequestData.h"

#include <optional>
#include <string>

namespace Kelvane::Scripts::Network {

// Asks the game server for the table archive of a version.
struct GetBlueprintRequestData : HttpRequestData<GetBlueprintRequestData> {
    static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"blueprint/get"};

    std::optional<std::string> Version;

    template <class M> static void JsonMembers(M& m) { m.Member("Version", &GetBlueprintRequestData::Version); }
};

} // namespace Kelvane::Scripts::Network
