#pragma once

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

#include <memory>
#include <string>

namespace Engine {

// Text placed in the world rather than on a canvas: drawn by the cameras like a sprite, at its
// object's transform, sorted with the other renderers. It takes the UI text's rich-text colour tag
// (see RichText) and its fonts; `fontSize` is the font's size in world units (a line is a little
// taller), and the font is rendered at the size the text covers on the output, so it stays sharp
// at any zoom. Lines break at '\n' only. `alignment` says which point of the text block sits at the
// object's position (MiddleCenter: the block's centre). Template fields: "text", "font",
// "fontStyle", "fontSize", "color", "alignment", "lineSpacing", "richText", "sortingLayer",
// "sortingOrder".
class WorldText : public Renderer {
public:
    WorldText();
    WorldText(const WorldText& other);
    ~WorldText() override;

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    const std::string& FontName() const { return fontName; }
    void SetFontName(std::string value) { fontName = std::move(value); }
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value) { fontStyle = value; }
    float FontSize() const { return fontSize; }
    // ArgumentException for a size that is not a finite number above 0.
    void SetFontSize(float value);
    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    TextAnchor Alignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { alignment = value; }
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value);
    bool SupportRichText() const { return richText; }
    void SetSupportRichText(bool value) { richText = value; }

    // Width and height of the text block in the object's local units.
    Vector2 PreferredSize() const;
    // The text block in the object's local space (x, y its lower-left corner).
    Rect LocalRect() const;

    Rect Bounds() const override;
    void Render(RenderContext& context) override;

    static void RegisterType();

private:
    struct Cache;
    // The text laid out with a font of `pixelSize` pixels.
    TextLayout LayoutAt(int pixelSize, std::shared_ptr<Font>& font) const;

    std::string text;
    std::string fontName;
    FontStyle fontStyle = FontStyle::Normal;
    float fontSize = 1;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool richText = true;
    std::unique_ptr<Cache> cache;
};

} // namespace Engine
