#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Text forms of web addresses.
class HttpUrl {
public:
    HttpUrl() = delete;

    // Percent-encoding of data inside an address: every byte but the unreserved A-Z a-z 0-9 - . _ ~ becomes
    // %XX with upper-case hexadecimal digits ("http://127.0.0.1:5000/" gives "http%3A%2F%2F127.0.0.1%3A5000%2F").
    static std::string EscapeDataString(std::string_view text);
    // name=value pairs joined by '&', both sides escaped as above (application/x-www-form-urlencoded).
    static std::string FormEncode(const std::vector<std::pair<std::string, std::string>>& fields);
    // The address as it may appear in a log line: scheme, host, port and path only. The user part, the query
    // and the fragment, where tokens and signatures travel, are left out.
    static std::string ForLog(std::string_view url);
};

} // namespace Engine
