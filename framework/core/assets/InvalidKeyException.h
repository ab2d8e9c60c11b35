#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::Assets {

// An asset reference whose key names nothing: "RuntimeKey is not valid for '<reference>'.".
class InvalidKeyException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "InvalidKeyException"; }
};

} // namespace Kelvane::Scripts::Assets
