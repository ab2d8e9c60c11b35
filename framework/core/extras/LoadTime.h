#pragma once

namespace Kelvane::Scripts::Utilities {

// The phases of the start-up that LoadingTimeTracker can time.
enum class LoadTime {
    Login = 0,
    LoadUserData = 1,
    ReadUserData = 2,
    LoadBlueprint = 3,
    ReadBlueprint = 4,
    LoadLocalization = 5,
    ReadLocalization = 6,
    InitS3Bundle = 7,
    LoadBundle = 8,
    LoadConfig = 9,
    LoadScene = 10,
    Total = 11
};

const char* ToString(LoadTime phase);

} // namespace Kelvane::Scripts::Utilities
