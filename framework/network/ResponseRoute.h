#pragma once

#include "engine/di/DiContainer.h"
#include "engine/di/PlaceholderFactory.h"
#include "framework/core/localdata/LocalDataJson.h"
#include "framework/network/BaseHttpRequest.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>

namespace Kelvane::Scripts::Network {

// How an answer reaches its handler type H: the payload read as H's response record, then a handler
// taken from H's pooled factory, and given back to its pool once it has run. The clients are not
// templates; SendAsync<H, T> builds this for them.
struct ResponseRoute {
    // H's class name without its namespace, for messages.
    std::string handlerName;
    // Reads `payload` as the record (LocalDataFormatException when it has another form) and runs a
    // handler's Process, then its PredictProcess with `request`.
    std::function<void(Engine::DiContainer&, const LocalData::Json& payload, const IHttpRequestData& request)> process;
    // Runs a handler's ErrorProcess with `code`.
    std::function<void(Engine::DiContainer&, int code)> errorProcess;

    template <class H, class T> static ResponseRoute For();
};

namespace Detail {

// A handler from H's pooled factory that goes back to its pool when the scope ends.
template <class H> class SpawnedHandler {
public:
    explicit SpawnedHandler(Engine::DiContainer& container)
        : handler(container.Resolve<Engine::PlaceholderFactory<H>>()->Create())
    {
    }
    ~SpawnedHandler() { handler->Dispose(); }
    SpawnedHandler(const SpawnedHandler&) = delete;
    SpawnedHandler& operator=(const SpawnedHandler&) = delete;
    H* operator->() const { return handler.get(); }

private:
    std::shared_ptr<H> handler;
};

inline std::string ShortName(const std::string& fullName)
{
    const size_t colon = fullName.rfind("::");
    return colon == std::string::npos ? fullName : fullName.substr(colon + 2);
}

} // namespace Detail

template <class H, class T> ResponseRoute ResponseRoute::For()
{
    static_assert(std::derived_from<H, BaseHttpRequest<T>>, "H handles response records of type T");
    static_assert(std::derived_from<T, IHttpResponseData>, "T is a response record");
    ResponseRoute route;
    route.handlerName = Detail::ShortName(Engine::TypeName<H>());
    route.process = [](Engine::DiContainer& container, const LocalData::Json& payload,
                       const IHttpRequestData& request) {
        T record;
        LocalData::LocalDataJson::FromJson(payload, record, LocalData::JsonPath{});
        Detail::SpawnedHandler<H> handler(container);
        handler->Process(static_cast<const IHttpResponseData&>(record));
        handler->PredictProcess(request);
    };
    route.errorProcess = [](Engine::DiContainer& container, int code) {
        Detail::SpawnedHandler<H> handler(container);
        handler->ErrorProcess(code);
    };
    return route;
}

} // namespace Kelvane::Scripts::Network
