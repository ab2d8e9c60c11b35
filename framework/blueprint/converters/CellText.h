#pragma once

#include <string_view>
#include <vector>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// Splits a cell text at every `delimiter`, keeping empty parts ("a,,b" gives three parts).
inline std::vector<std::string_view> SplitCell(std::string_view text, char delimiter)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(delimiter, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
