#pragma once

#include "engine/core/Exceptions.h"

namespace Engine {

// The container could not give an object: nothing binds the type, several bindings match, a
// dependency cycle, or a binding that produced nothing. The message names the types involved.
ENGINE_DECLARE_EXCEPTION(ResolveException, InvalidOperationException);

} // namespace Engine
