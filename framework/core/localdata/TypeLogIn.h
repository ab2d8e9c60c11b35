#pragma once

namespace Kelvane::Scripts::LocalData {

// The kind of the last login, stored in the framework's record as its integer value.
enum class TypeLogIn { None = 0, Facebook = 1, Google = 2, OTPCode = 3 };

} // namespace Kelvane::Scripts::LocalData
