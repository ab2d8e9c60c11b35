#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Standard Base64 (RFC 4648 section 4: '+', '/' and '=' padding).
class Base64 {
public:
    Base64() = delete;

    static std::string Encode(std::string_view bytes);
};

} // namespace Engine
