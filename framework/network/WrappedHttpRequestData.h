#pragma once

#include "engine/di/PoolableItem.h"
#include "framework/network/IHttpRequestData.h"

#include <memory>

namespace Kelvane::Scripts::Network {

template <class T = void> class WrappedHttpRequestData;

// The envelope of every game-server request body: {"Data": the request record}.
template <> class WrappedHttpRequestData<void> {
public:
    virtual ~WrappedHttpRequestData() = default;

    std::shared_ptr<const IHttpRequestData> Data;

    LocalData::Json ToJson() const
    {
        LocalData::Json json = LocalData::Json::object();
        json["Data"] = Data ? Data->ToJson() : LocalData::Json(nullptr);
        return json;
    }
};

// The pooled envelope the client borrows for one serialization. Taking it from its pool records the pool;
// Dispose gives it back (and forgets the record it carried).
class ClientWrappedHttpRequestData : public WrappedHttpRequestData<>, public Engine::PoolableItem {
public:
    void OnDespawned() { Data.reset(); }
    void Dispose() { ReturnToPool(); }
};

// The typed form of the envelope; the client does not use it.
template <class T> class WrappedHttpRequestData {
public:
    T Data;
};

} // namespace Kelvane::Scripts::Network
