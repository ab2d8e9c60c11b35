/*
 * Decides whether a text is an absolute address by checking the scheme, then the characters after
 * the first colon, then the authority if there is one. It works on views of the input and copies
 * nothing.
 */
#include "framework/blueprint/types/Uri.h"

#include <cctype>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
// Fixed ranges keep the answer independent of the C locale, unlike std::isalpha.
bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

bool Uri::IsAbsolute(std::string_view text)
{
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(text[0])) {
        return false;
    }
    for (size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    std::string_view rest = text.substr(colon + 1);
    if (rest.empty()) {
        return false;
    }
    for (char c : rest) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass for a control
        // character. As unsigned it is 195, so non-ASCII bytes are accepted.
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F) {
            return false;
        }
    }
    if (rest.substr(0, 2) == "//") {
        std::string_view scheme = text.substr(0, colon);
        bool isFile = scheme.size() == 4 && std::tolower(static_cast<unsigned char>(scheme[0])) == 'f' &&
                      std::tolower(static_cast<unsigned char>(scheme[1])) == 'i' &&
                      std::tolower(static_cast<unsigned char>(scheme[2])) == 'l' &&
                      std::tolower(static_cast<unsigned char>(scheme[3])) == 'e';
        std::string_view authority = rest.substr(2);
        // The authority ends at the first '/', '?' or '#', or at the end of the text. A rest of
        // "//a/b" gives "a", while "///b" gives an empty authority, which only the file scheme may
        // have.
        size_t end = authority.find_first_of("/?#");
        authority = authority.substr(0, end);
        if (authority.empty() && !isFile) {
            return false;
        }
    }
    return true;
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
