#pragma once

#include <string>
#include <typeinfo>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// The compiler's name of a type with namespaces joined by '.', e.g. "BlueprintLocal.MiscParamBlueprint".
std::string DottedTypeName(const std::type_info& type);

// The part of a dotted name after its last '.', ignoring template arguments.
std::string SimpleTypeName(const std::string& fullName);

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
