/*
 * Splits marked-up text into coloured runs. Parse scans from left to right with a stack of open
 * colours; text gathers in a buffer, and flush turns it into a run with the colour on top of the
 * stack. A tag that is not accepted falls through and is copied as characters. StripTags joins the
 * runs of the same parse, so both agree on what a tag is.
 */
#include "engine/ui/RichText.h"

#include "engine/core/ColorUtility.h"

#include <cctype>

namespace Engine {

namespace {
struct NamedColor {
    const char* name;
    uint8_t r, g, b;
};
// Names must be in lower case, as StartsWithNoCase folds only the text it tests.
constexpr NamedColor Names[] = {
    {"black", 0, 0, 0},        {"white", 255, 255, 255}, {"red", 255, 0, 0},           {"green", 0, 128, 0},
    {"lime", 0, 255, 0},       {"blue", 0, 0, 255},      {"yellow", 255, 255, 0},      {"cyan", 0, 255, 255},
    {"aqua", 0, 255, 255},     {"magenta", 255, 0, 255}, {"fuchsia", 255, 0, 255},     {"grey", 128, 128, 128},
    {"gray", 128, 128, 128},   {"orange", 255, 165, 0},  {"purple", 128, 0, 128},      {"brown", 165, 42, 42},
    {"silver", 192, 192, 192}, {"navy", 0, 0, 128},      {"teal", 0, 128, 128},        {"olive", 128, 128, 0},
    {"maroon", 128, 0, 0},     {"darkblue", 0, 0, 160},  {"lightblue", 173, 216, 230},
};

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

std::optional<Color> RichText::ParseColor(std::string_view v)
{
    // The length check stops a lone quote from counting as both the opening and the closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        v = v.substr(1, v.size() - 2);
    }
    if (!v.empty() && v[0] == '#') {
        // Rich text takes only the long forms of the HTML colour texts.
        if (v.size() != 7 && v.size() != 9) {
            return std::nullopt;
        }
        return ColorUtility::ParseHtmlString(v);
    }
    for (const auto& n : Names) {
        // Equal length turns the prefix test into a whole-word one, so "redder" is not red.
        if (v.size() == std::char_traits<char>::length(n.name) && StartsWithNoCase(v, n.name)) {
            return Color::FromBytes(n.r, n.g, n.b);
        }
    }
    return std::nullopt;
}

std::vector<TextRun> RichText::Parse(std::string_view text)
{
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) {
            return;
        }
        std::optional<Color> color;
        if (!stack.empty()) {
            color = stack.back();
        }
        // Neighbours of the same colour merge: an empty coloured stretch between a and b leaves
        // the single run "ab".
        if (!runs.empty() && runs.back().color == color) {
            runs.back().text += current;
        } else {
            runs.push_back({current, color});
        }
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                if (StartsWithNoCase(tag, "color=")) {
                    if (auto c = ParseColor(tag.substr(6))) {
                        // Flush before the stack changes, as the buffered text belongs to the
                        // colour in force so far.
                        flush();
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag.size() == 6 && StartsWithNoCase(tag, "/color") && !stack.empty()) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Also reached by a rejected tag: only its first character is taken here, and the scan
        // goes on inside it.
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::StripTags(std::string_view text)
{
    std::string plain;
    for (const TextRun& run : Parse(text)) {
        plain += run.text;
    }
    return plain;
}

} // namespace Engine
