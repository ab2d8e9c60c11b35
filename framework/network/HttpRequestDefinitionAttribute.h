#pragma once

#include <concepts>
#include <string_view>

namespace Kelvane::Scripts::Network {

// The route of a request record, joined to the server's address with "/". Static metadata of the record
// class, declared in it as
//     static constexpr HttpRequestDefinitionAttribute HttpRequestDefinition{"blueprint/get"};
class HttpRequestDefinitionAttribute {
public:
    constexpr explicit HttpRequestDefinitionAttribute(std::string_view route) : route(route) {}
    constexpr std::string_view Route() const { return route; }

private:
    std::string_view route;
};

template <class T>
concept HasHttpRequestDefinition = requires
{
    {
        T::HttpRequestDefinition
        } -> std::convertible_to<const HttpRequestDefinitionAttribute&>;
};

} // namespace Kelvane::Scripts::Network
