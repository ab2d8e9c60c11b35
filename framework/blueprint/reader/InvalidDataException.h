#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Data that is not what was asked for, e.g. a key that a keyed table does not hold.
class InvalidDataException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "InvalidDataException"; }
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
