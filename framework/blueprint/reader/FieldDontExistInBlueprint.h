#pragma once

#include "engine/core/Exceptions.h"

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A record member that has no column in the table's header.
class FieldDontExistInBlueprint : public Engine::Exception {
public:
    using Engine::Exception::Exception;
    const char* TypeName() const noexcept override { return "FieldDontExistInBlueprint"; }
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
