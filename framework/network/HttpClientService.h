#pragma once

#include "framework/core/localdata/KelvaneLocalData.h"
#include "framework/network/IHttpService.h"
#include "framework/network/NetworkConfig.h"
#include "framework/network/WebRequestProcess.h"

#include <memory>
#include <string>

namespace Kelvane::Scripts::Network {

// The game server's client: JSON over HTTP POST, the request record wrapped as {"Data": record}, the
// answer's "data" handed to the request's handler type. Also downloads files into the persistent-data
// folder. One instance for the run; main thread only.
class HttpClientService : public WebRequestProcess, public IHttpService {
public:
    HttpClientService(std::string uri, std::shared_ptr<Network::NetworkConfig> networkConfig,
                      std::shared_ptr<ILogService> logger, std::shared_ptr<Engine::DiContainer> container,
                      std::shared_ptr<LocalData::KelvaneLocalData> localData);

    Engine::Task<void> Send(std::shared_ptr<const IHttpRequestData> request, ResponseRoute route) override;
    Engine::Task<void> Download(std::string address, std::string filePath,
                                OnDownloadProgressDelegate onDownloadProgress) override;
    // `filePath` must be a relative path of plain names: ArgumentException otherwise, so a download never
    // lands outside the persistent-data folder.
    std::string GetDownloadPath(std::string_view path) const override;

    double GetHttpTimeout() const { return networkConfig->HttpRequestTimeout; }
    double GetDownloadTimeout() const { return networkConfig->DownloadRequestTimeout; }

protected:
    // After a handled success answer; nothing by default.
    virtual void PostProcess() {}

private:
    std::string Body(const std::shared_ptr<const IHttpRequestData>& request);

    std::shared_ptr<Network::NetworkConfig> networkConfig;
    std::shared_ptr<LocalData::KelvaneLocalData> localData;
};

} // namespace Kelvane::Scripts::Network
