#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A part of a cell (a tuple, vector or dictionary item, an array element) that is not there.
class IndexOutOfRangeException : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "IndexOutOfRangeException"; }
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
