/*
 * Gathers the framework's smaller records into one, so that they are loaded and saved together as
 * a single JSON text with one nested object each.
 */
#pragma once

#include "framework/core/localdata/BlueprintModel.h"
#include "framework/core/localdata/IndexSettingRecord.h"
#include "framework/core/localdata/ServerToken.h"
#include "framework/core/localdata/UserDataLogin.h"

#include <string_view>

namespace Kelvane::Scripts::LocalData {

// The framework's persisted record, stored under "LD-KelvaneLocalData". Every nested record exists from
// construction.
struct KelvaneLocalData {
    // Part of the preference key, so under a changed name the records already stored would no
    // longer be found.
    static constexpr std::string_view ClassName = "KelvaneLocalData";

    // The type is fully qualified because the member of the same name hides it inside this class.
    Kelvane::Scripts::LocalData::UserDataLogin UserDataLogin;
    Kelvane::Scripts::LocalData::ServerToken ServerToken;
    Kelvane::Scripts::LocalData::BlueprintModel BlueprintModel;
    Kelvane::Scripts::LocalData::IndexSettingRecord IndexSettingRecord;

    template <class M> static void JsonMembers(M& m)
    {
        m.Member("UserDataLogin", &KelvaneLocalData::UserDataLogin)
            .Member("ServerToken", &KelvaneLocalData::ServerToken)
            .Member("BlueprintModel", &KelvaneLocalData::BlueprintModel)
            .Member("IndexSettingRecord", &KelvaneLocalData::IndexSettingRecord);
    }
};

} // namespace Kelvane::Scripts::LocalData
