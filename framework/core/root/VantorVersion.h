#pragma once

#include <string>

namespace Kelvane::Scripts {

// The application's version texts.
class VantorVersion {
public:
    VantorVersion() = delete;

    // The version the platform reports, read once on first use (sent as the "game-version" header).
    static const std::string& Version();
    // The fixed build line shown by the version label.
    static constexpr const char* FullInfo = "v0.6.1 - Build: 1 - 07/15/2021 22:13:27";
};

} // namespace Kelvane::Scripts
