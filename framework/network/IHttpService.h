#pragma once

#include "engine/async/Task.h"
#include "framework/network/IHttpRequestData.h"
#include "framework/network/ResponseRoute.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvane::Scripts::Network {

// The progress of a download: bytes received and expected so far (0 while the total is unknown).
using OnDownloadProgressDelegate = std::function<void(int64_t downloaded, int64_t downloadLength)>;

// The game server's web client.
class IHttpService {
public:
    virtual ~IHttpService() = default;

    // Posts `request` to its route; a success answer's payload goes to a handler of type H (a
    // BaseHttpRequest<T>), a status-400 error code to its ErrorProcess. The task fails with
    // WebServiceException unless the server answered with success.
    template <class H, class T> Engine::Task<void> SendAsync(std::shared_ptr<const IHttpRequestData> request)
    {
        return Send(std::move(request), ResponseRoute::For<H, T>());
    }
    virtual Engine::Task<void> Send(std::shared_ptr<const IHttpRequestData> request, ResponseRoute route) = 0;

    // Downloads `address` into `filePath` under the persistent-data folder, reporting progress. The task
    // fails with WebServiceException unless the server answered with success; a failure leaves whatever
    // was at the target as it was.
    virtual Engine::Task<void> Download(std::string address, std::string filePath,
                                        OnDownloadProgressDelegate onDownloadProgress) = 0;
    // The persistent-data folder, "/" and `path`.
    virtual std::string GetDownloadPath(std::string_view path) const = 0;
};

} // namespace Kelvane::Scripts::Network
