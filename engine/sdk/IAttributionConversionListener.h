#pragma once

#include <string>

namespace Engine {

// What the attribution SDK reports back about the install and app opens, each as the SDK's JSON text.
class IAttributionConversionListener {
public:
    virtual ~IAttributionConversionListener() = default;

    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

} // namespace Engine
