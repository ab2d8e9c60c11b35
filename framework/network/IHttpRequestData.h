#pragma once

#include "engine/di/TypeName.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "framework/network/HttpRequestDefinitionAttribute.h"

#include <string>

namespace Kelvane::Scripts::Network {

// Every request record. A record derives from HttpRequestData<Itself>, lists its members for the JSON
// writer (JsonMembers, as the persisted records do) and declares its route.
class IHttpRequestData {
public:
    virtual ~IHttpRequestData() = default;

    // The record as JSON: members under their declared names, an unset text as null.
    virtual LocalData::Json ToJson() const = 0;
    // The route declared on the record's class, or null when it declares none.
    virtual const HttpRequestDefinitionAttribute* RequestDefinition() const = 0;
    virtual const std::string& ClassName() const = 0;
};

template <class T> class HttpRequestData : public IHttpRequestData {
public:
    LocalData::Json ToJson() const override { return LocalData::LocalDataJson::ToJson(static_cast<const T&>(*this)); }
    const HttpRequestDefinitionAttribute* RequestDefinition() const override
    {
        if constexpr (HasHttpRequestDefinition<T>) {
            return &T::HttpRequestDefinition;
        } else {
            return nullptr;
        }
    }
    const std::string& ClassName() const override { return Engine::TypeName<T>(); }
};

} // namespace Kelvane::Scripts::Network
