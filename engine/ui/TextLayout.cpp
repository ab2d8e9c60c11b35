/*
 * Turns coloured runs into measured lines and then into textures. Build has Tokenize cut the runs
 * into words, spaces and newlines, places these on rows against the wrap width, and merges
 * neighbours of one colour into pieces with their positions. Render is a separate later step that
 * fills in the textures, so a layout can be measured without drawing anything. It should get the
 * same font as Build, or the textures will not match the measured positions.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/Font.h"

namespace Engine {

namespace {
struct Token {
    enum Kind { Word, Space, Newline } kind;
    std::string text;
    std::optional<Color> color;
};

// Bytes in the character that starts with this byte: 0xC3 >> 5 is 6, so it starts two bytes. A
// byte that starts no valid sequence counts as 1, so the caller's scan still moves on.
size_t Utf8Length(unsigned char lead)
{
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xE) {
        return 3;
    }
    if ((lead >> 3) == 0x1E) {
        return 4;
    }
    return 1;
}

// "a  b\r\nc" becomes word, space, word, newline, word, as '\r' is dropped. Tokens do not cross
// runs, so a word with a colour change inside is two tokens and may wrap at that point.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs)
{
    std::vector<Token> tokens;
    for (const TextRun& run : runs) {
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                tokens.push_back({Token::Newline, {}, run.color});
                ++i;
                continue;
            }
            if (c == '\r') {
                ++i;
                continue;
            }
            bool space = c == ' ' || c == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && s[j] != '\r' && ((s[j] == ' ' || s[j] == '\t') == space)) {
                ++j;
            }
            std::string text = s.substr(i, j - i);
            if (space) {
                // Each tab turns into a single space, so later steps deal with one kind of blank.
                for (char& ch : text) {
                    ch = ' ';
                }
            }
            tokens.push_back({space ? Token::Space : Token::Word, std::move(text), run.color});
            i = j;
        }
    }
    return tokens;
}

struct Placed {
    std::string text;
    std::optional<Color> color;
    bool space;
};
} // namespace

TextLayout TextLayout::Build(const std::vector<TextRun>& runs, Font& font, float maxWidth, float lineSpacing)
{
    TextLayout layout;
    layout.lineHeight = static_cast<float>(font.Height());
    layout.lineSkip = static_cast<float>(font.LineSkip()) * lineSpacing;

    std::vector<std::vector<Placed>> rows(1);
    float x = 0;
    auto newRow = [&] {
        // Spaces at a wrap are dropped so they don't widen the line and shift centred or
        // right-aligned text. Explicit newlines don't come through here and keep theirs.
        while (!rows.back().empty() && rows.back().back().space) {
            rows.back().pop_back();
        }
        rows.emplace_back();
        x = 0;
    };
    for (const Token& t : Tokenize(runs)) {
        if (t.kind == Token::Newline) {
            rows.emplace_back();
            x = 0;
            continue;
        }
        float w = static_cast<float>(font.MeasureWidth(t.text));
        if (t.kind == Token::Space) {
            // Spaces never start a new row themselves, even past maxWidth; if the next word wraps,
            // newRow removes them.
            rows.back().push_back({t.text, t.color, true});
            x += w;
            continue;
        }
        // The x > 0 test avoids an empty row before a word that is too wide even at the start of a
        // line.
        if (maxWidth >= 0 && x + w > maxWidth && x > 0) {
            newRow();
        }
        if (maxWidth >= 0 && w > maxWidth) {
            // A word wider than the line: break it between characters.
            std::string chunk;
            size_t i = 0;
            while (i < t.text.size()) {
                size_t n = Utf8Length(static_cast<unsigned char>(t.text[i]));
                std::string next = chunk + t.text.substr(i, n);
                // A chunk holds at least one character, even one wider than the line, so the loop
                // always advances. With characters 10 pixels wide and maxWidth 35, a word of ten
                // splits into 3, 3, 3 and 1.
                if (!chunk.empty() && x + static_cast<float>(font.MeasureWidth(next)) > maxWidth) {
                    rows.back().push_back({chunk, t.color, false});
                    newRow();
                    chunk = t.text.substr(i, n);
                } else {
                    chunk = std::move(next);
                }
                i += n;
            }
            if (!chunk.empty()) {
                rows.back().push_back({chunk, t.color, false});
                x += static_cast<float>(font.MeasureWidth(chunk));
            }
            continue;
        }
        rows.back().push_back({t.text, t.color, false});
        x += w;
    }
    if (maxWidth >= 0) {
        // The last row never passes through newRow, so its trailing spaces are trimmed here.
        while (!rows.back().empty() && rows.back().back().space) {
            rows.back().pop_back();
        }
    }

    for (auto& row : rows) {
        Line line;
        for (Placed& p : row) {
            if (!line.pieces.empty() && line.pieces.back().color == p.color) {
                // Joined text of one colour becomes one texture. Widths are measured again below,
                // since a joined string can differ from the sum of its parts.
                line.pieces.back().text += p.text;
            } else {
                line.pieces.push_back({std::move(p.text), p.color, 0, 0, nullptr});
            }
        }
        float lx = 0;
        for (Piece& piece : line.pieces) {
            piece.x = lx;
            piece.width = static_cast<float>(font.MeasureWidth(piece.text));
            lx += piece.width;
        }
        line.width = lx;
        layout.width = std::max(layout.width, lx);
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

float TextLayout::Height() const
{
    // Without this, lines.size() - 1 would wrap around. Three lines with a skip of 30 and a height
    // of 28 give 30 * 2 + 28 = 88.
    if (lines.empty()) {
        return 0;
    }
    return lineSkip * static_cast<float>(lines.size() - 1) + lineHeight;
}

void TextLayout::Render(Font& font)
{
    for (Line& line : lines) {
        for (Piece& piece : line.pieces) {
            bool blank = piece.text.find_first_not_of(' ') == std::string::npos;
            // Pieces that already have a texture are skipped, so a repeated call does no extra
            // work; blank pieces stay null.
            if (!piece.texture && !blank) {
                piece.texture = font.Render(piece.text);
            }
        }
    }
}

} // namespace Engine
