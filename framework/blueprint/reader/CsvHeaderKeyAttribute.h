#pragma once

#include <string_view>

namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader {

// Static metadata of a table class or nested collection class naming its key column, declared as
//     static constexpr CsvHeaderKeyAttribute CsvHeaderKey{"LevelID"};
class CsvHeaderKeyAttribute {
public:
    constexpr explicit CsvHeaderKeyAttribute(std::string_view headerKey) : headerKey(headerKey) {}

    constexpr std::string_view HeaderKey() const { return headerKey; }

private:
    std::string_view headerKey;
};

} // namespace Kelvane::Scripts::BlueprintFlow::BlueprintReader
