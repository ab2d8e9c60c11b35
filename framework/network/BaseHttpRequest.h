#pragma once

#include "engine/di/PoolableItem.h"
#include "engine/di/TypeName.h"
#include "framework/core/root/ILogService.h"
#include "framework/network/IHttpRequestData.h"
#include "framework/network/IHttpResponseData.h"
#include "framework/network/WebServiceException.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace Kelvane::Scripts::Network {

// Response handlers: what to do with one kind of answer. BaseHttpRequest<> is the base of every handler;
// BaseHttpRequest<T> the base of the handler of response records of type T. Handlers are pooled: the
// client takes one from its pooled factory for each answer and gives it back once the answer is handled.
template <class T = void> class BaseHttpRequest;

template <> class BaseHttpRequest<void> {
public:
    virtual ~BaseHttpRequest() = default;

    virtual void Process(const IHttpResponseData& response) = 0;
    // A status-400 error code that no common case covers. The default has no case: MissStatusCodeException.
    virtual void ErrorProcess(int statusCode) { throw MissStatusCodeException(); }
    // After Process, with the request that was sent.
    virtual void PredictProcess(const IHttpRequestData& request) {}
    // Gives the handler back to its pool.
    virtual void Dispose() {}

    // The handler's class name, for messages.
    std::string HandlerName() const { return Engine::Detail::Demangle(typeid(*this).name()); }
};

// Derived handlers take the logger first: `using Inject = Engine::Inject<ILogService, ...>`.
template <class T> class BaseHttpRequest : public BaseHttpRequest<void>, public Engine::PoolableItem {
public:
    explicit BaseHttpRequest(std::shared_ptr<ILogService> logger) : Logger(std::move(logger)) {}

    void Dispose() override { ReturnToPool(); }
    virtual void OnDespawned()
    {
        if (Logger) {
            Logger->Log("spawned " + HandlerName());
        }
    }
    // The pool records itself on the handler when it hands it out (PoolableItem).
    virtual void OnSpawned() {}

    virtual void Process(const T& response) = 0;
    virtual void PostProcess(const T& response) {}
    virtual void PreProcess(const T& response) {}

    // PreProcess, Process and PostProcess, in this order.
    void Process(const IHttpResponseData& response) final
    {
        const T& typed = static_cast<const T&>(response);
        PreProcess(typed);
        Process(typed);
        PostProcess(typed);
    }

protected:
    std::shared_ptr<ILogService> Logger;
};

} // namespace Kelvane::Scripts::Network
