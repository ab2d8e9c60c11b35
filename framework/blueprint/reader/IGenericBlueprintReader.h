#pragma once

#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// A top-level table: something the load flow hands a whole table text to.
class IGenericBlueprintReader {
public:
    virtual ~IGenericBlueprintReader() = default;

    // Reads the whole text; returns when it has been read and throws the error that ended the read.
    // Values read before a failing row stay in place.
    virtual void DeserializeFromCsv(std::string_view rawCsv) = 0;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
