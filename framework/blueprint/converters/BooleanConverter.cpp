/*
 * Reads a truth value by trying the words first, then the numbers 0 and 1, and leaves whatever
 * remains to the base converter.
 */
#include "framework/blueprint/converters/BooleanConverter.h"

#include "framework/blueprint/converters/InvariantNumber.h"

#include <cstdint>

namespace Kelvane::Scripts::BlueprintFlow::TypeConversion {

namespace {
// Folds only ASCII letters of the text, so the word must be passed in lower case.
bool EqualsIgnoringCase(std::string_view text, std::string_view word)
{
    if (text.size() != word.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

std::any BooleanConverter::ConvertFromString(std::string_view text, const Type& memberType) const
{
    std::string_view word = InvariantNumber::TrimBlanks(text);
    if (EqualsIgnoringCase(word, "true")) {
        return std::any(true);
    }
    if (EqualsIgnoringCase(word, "false")) {
        return std::any(false);
    }
    int16_t number;
    // The range test keeps other numbers from counting as true: "2" parses but goes on to the
    // fallback.
    if (InvariantNumber::ParseInteger(text, number) && (number == 0 || number == 1)) {
        return std::any(number == 1);
    }
    return DefaultTypeConverter::ConvertFromString(text, memberType);
}

} // namespace Kelvane::Scripts::BlueprintFlow::TypeConversion
