/*
 * Keeps the headers as an ordered list in which a name may occur more than once. SetHeader erases
 * each matching entry and then appends through AddHeader, so a replaced header moves to the end
 * instead of keeping its old place.
 */
#include "engine/net/WebSocketRequest.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower has undefined behaviour for negative values, so a char above 127 must
               // pass through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void WebSocketRequest::SetHeader(std::string_view name, std::string value)
{
    std::erase_if(headers, [name](const auto& header) { return SameName(header.first, name); });
    AddHeader(name, std::move(value));
}

void WebSocketRequest::AddHeader(std::string_view name, std::string value)
{
    headers.emplace_back(std::string(name), std::move(value));
}

std::optional<std::string> WebSocketRequest::Header(std::string_view name) const
{
    for (const auto& [key, value] : headers) {
        if (SameName(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace Engine
