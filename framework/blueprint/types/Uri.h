#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

// A resource address kept as its text. Cells take only absolute addresses; JSON may also hold a
// relative one.
class Uri {
public:
    Uri() = default;
    explicit Uri(std::string text) : text(std::move(text)) {}

    const std::string& OriginalString() const { return text; }
    bool IsAbsoluteUri() const { return IsAbsolute(text); }
    bool Empty() const { return text.empty(); }

    // A scheme (a letter, then letters, digits, '+', '-' or '.'), ':' and a non-empty rest without
    // blanks or control characters; after "//" the authority must not be empty, except for "file".
    static bool IsAbsolute(std::string_view text);

    bool operator==(const Uri&) const = default;

private:
    std::string text;
};

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
