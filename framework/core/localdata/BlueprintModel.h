/*
 * Holds one optional download address as a stored record; unset is written as JSON null, and null
 * reads back as unset.
 */
#pragma once

#include <optional>
#include <string>

namespace Kelvane::Scripts::LocalData {

// The table archive last downloaded.
struct BlueprintModel {
    std::optional<std::string> BlueprintDownloadUrl;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("BlueprintDownloadUrl", &BlueprintModel::BlueprintDownloadUrl);
    }
};

} // namespace Kelvane::Scripts::LocalData
