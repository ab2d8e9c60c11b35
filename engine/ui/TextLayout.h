#pragma once

#include "engine/ui/RichText.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Font;
class Texture;

// Text broken into lines for one font: runs of colour are laid out word by word, wrapped at
// spaces when a width is given (a word longer than the width is broken between characters),
// and at every '\n'. Positions are the font's pixels from the first line's top-left.
class TextLayout {
public:
    struct Piece {
        std::string text;
        std::optional<Color> color;
        float x = 0;
        float width = 0;
        std::shared_ptr<Texture> texture; // filled by Render()
    };
    struct Line {
        std::vector<Piece> pieces;
        float width = 0;
    };

    // maxWidth < 0: no wrapping (only at '\n').
    static TextLayout Build(const std::vector<TextRun>& runs, Font& font, float maxWidth, float lineSpacing = 1);

    const std::vector<Line>& Lines() const { return lines; }
    float Width() const { return width; }
    // From the first line's top to the last line's bottom.
    float Height() const;
    float LineSkip() const { return lineSkip; }
    float LineHeight() const { return lineHeight; }
    // Draws every piece into a texture (cached by the font).
    void Render(Font& font);

private:
    std::vector<Line> lines;
    float width = 0;
    float lineSkip = 0;
    float lineHeight = 0;
};

} // namespace Engine
