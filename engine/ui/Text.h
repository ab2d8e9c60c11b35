#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <string>

namespace Engine {

class Font;

enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UI text drawn with SDL_ttf: size in layout units, colour, alignment in its rectangle,
// wrapping at the rectangle's width, optional best fit (the largest size from minSize to maxSize
// that fits the rectangle), and the rich-text colour tag (see RichText). Lines that overflow the
// rectangle's height are cut when verticalOverflow is Truncate. The font renders at the size the
// text covers on the output, so text stays sharp at any scale; strings are cached per font.
class Text : public Graphic {
public:
    Text();
    Text(const Text& other);
    ~Text() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    // A font name (see FontLibrary); empty for the default font.
    const std::string& FontName() const { return fontName; }
    void SetFontName(std::string value) { fontName = std::move(value); }
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value) { fontStyle = value; }
    int FontSize() const { return fontSize; }
    // ArgumentOutOfRangeException outside 1..512.
    void SetFontSize(int value);
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    HorizontalWrapMode HorizontalOverflow() const { return horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode value) { horizontalOverflow = value; }
    VerticalWrapMode VerticalOverflow() const { return verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode value) { verticalOverflow = value; }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool SupportRichText() const { return richText; }
    void SetSupportRichText(bool value) { richText = value; }
    bool BestFit() const { return bestFit; }
    void SetBestFit(bool value) { bestFit = value; }
    int MinSize() const { return minSize; }
    int MaxSize() const { return maxSize; }
    void SetBestFitSizes(int min, int max);

    // The size best fit chose in the last drawing (the font size without best fit).
    int DrawnFontSize() const { return drawnSize; }
    // Width without wrapping and height wrapped at the current width, in layout units.
    Vector2 PreferredSize() const override;

    void Draw(UIDrawContext& context) override;

    static void RegisterType();

private:
    struct Cache;
    // Lays the text out at `size` for a rectangle of `rect` and `pixelScale` output pixels a unit.
    TextLayout LayoutAt(int size, float pixelScale, Rect rect, std::shared_ptr<Font>& font, float& unitsToPixels) const;

    std::string text;
    std::string fontName;
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1;
    bool richText = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    int drawnSize = 40;
    std::unique_ptr<Cache> cache;
};

} // namespace Engine
