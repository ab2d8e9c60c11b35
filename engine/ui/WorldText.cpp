/*
 * Lays out a text block, rasterises it at the size it covers on the output and draws one quad per
 * textured piece. Measuring and drawing share LayoutAt, but measuring uses a fixed font size and
 * scales the result, while Render picks the pixel size from the current transform and keeps its
 * last layout in a cache. The setters never touch that cache: Render compares its key with the
 * fields each time and rebuilds on a difference.
 */
#include "engine/ui/WorldText.h"

#include "engine/core/Exceptions.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UIFields.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The font size the preferred size is measured at; the layout scales with the size, so any will do.
constexpr int MeasureSize = 64;
} // namespace

// The last layout drawn, kept while nothing it depends on changes.
struct WorldText::Cache {
    // The key: the inputs of LayoutAt. Colour and alignment are left out because Render applies
    // them to each quad, so changing them costs no new layout.
    std::string text;
    std::string fontName;
    FontStyle style = FontStyle::Normal;
    int pixelSize = 0;
    bool richText = true;
    float lineSpacing = 1;

    TextLayout layout;
    // Kept with the layout because Render needs its pixel size on every draw, including those that
    // reuse the cache.
    std::shared_ptr<Font> font;
};

// Defined here, like the destructor, because the unique_ptr member needs the complete Cache type
// to delete it.
WorldText::WorldText() = default;

// The cache is not copied, since a unique_ptr can't be; the copy builds its own at its first
// Render. A new field must be added to this list by hand.
WorldText::WorldText(const WorldText& other)
    : Renderer(other), text(other.text), fontName(other.fontName), fontStyle(other.fontStyle), fontSize(other.fontSize),
      color(other.color), alignment(other.alignment), lineSpacing(other.lineSpacing), richText(other.richText)
{
}

WorldText::~WorldText() = default;

void WorldText::SetFontSize(float value)
{
    // The size must not be zero because Render divides by it; the finite test also refuses NaN,
    // which would pass the comparison.
    if (!std::isfinite(value) || value <= 0) {
        throw ArgumentException("A world text's font size is a number of world units above 0, not " +
                                std::to_string(value));
    }
    fontSize = value;
}

void WorldText::SetLineSpacing(float value)
{
    UIFields::RequireFinite(value, "WorldText lineSpacing");
    lineSpacing = value;
}

TextLayout WorldText::LayoutAt(int pixelSize, std::shared_ptr<Font>& font) const
{
    font = FontLibrary::Get(fontName, pixelSize, fontStyle == FontStyle::Bold);
    // With rich text off, the whole text is one run without a colour of its own, so tags show as
    // typed.
    std::vector<TextRun> runs = richText ? RichText::Parse(text) : std::vector<TextRun>{{text, std::nullopt}};
    return TextLayout::Build(runs, *font, -1, lineSpacing);
}

Vector2 WorldText::PreferredSize() const
{
    if (text.empty()) {
        return {0, 0};
    }
    std::shared_ptr<Font> font;
    TextLayout layout = LayoutAt(MeasureSize, font);
    // Converts font pixels to local units: at font size 2 and 64 pixels, a layout 128 pixels wide
    // measures 4 units.
    float unitsPerPixel = fontSize / static_cast<float>(font->PixelSize());
    return {layout.Width() * unitsPerPixel, layout.Height() * unitsPerPixel};
}

Rect WorldText::LocalRect() const
{
    Vector2 size = PreferredSize();
    // The object's position is the origin, and y points up. A centred block of 4 by 1 gets left -2
    // and top 0.5, so its rectangle starts at (-2, -0.5).
    float left = -size.x * HorizontalFraction(alignment);
    float top = size.y * VerticalFractionFromTop(alignment);
    return {left, top - size.y, size.x, size.y};
}

Rect WorldText::Bounds() const
{
    return TransformBounds(LocalToWorld2D(), LocalRect());
}

void WorldText::Render(RenderContext& context)
{
    if (text.empty() || color.a <= 0) {
        return;
    }
    Affine2D model = LocalToWorld2D();
    Affine2D toOutput = context.worldToOutput * model;
    // Output pixels per local unit, taken along one axis; rotation does not change this length.
    float outputPerUnit = std::sqrt(toOutput.a * toOutput.a + toOutput.b * toOutput.b);
    // A font size of 0.5 at 100 output pixels per unit asks for a 50 pixel font. The clamp limits
    // only the raster size: k below divides by the real pixel size, so the block keeps its world
    // size.
    int pixelSize = std::clamp(static_cast<int>(std::lround(fontSize * outputPerUnit)), 1, 512);
    if (!cache || cache->text != text || cache->fontName != fontName || cache->style != fontStyle ||
        cache->pixelSize != pixelSize || cache->richText != richText || cache->lineSpacing != lineSpacing) {
        auto next = std::make_unique<Cache>();
        next->text = text;
        next->fontName = fontName;
        next->style = fontStyle;
        next->pixelSize = pixelSize;
        next->richText = richText;
        next->lineSpacing = lineSpacing;
        // The new entry replaces the old one only once it is complete, so an exception on the way
        // leaves the previous cache intact.
        next->layout = LayoutAt(pixelSize, next->font);
        next->layout.Render(*next->font);
        cache = std::move(next);
    }
    const TextLayout& layout = cache->layout;
    float k = static_cast<float>(cache->font->PixelSize()) / fontSize; // font pixels per local unit
    float width = layout.Width() / k;
    float height = layout.Height() / k;
    float hf = HorizontalFraction(alignment);
    float top = height * VerticalFractionFromTop(alignment);
    float left = -width * hf;
    for (size_t i = 0; i < layout.Lines().size(); ++i) {
        const TextLayout::Line& line = layout.Lines()[i];
        float lineTop = top - static_cast<float>(i) * layout.LineSkip() / k;
        float lineLeft = left + (width - line.width / k) * hf;
        for (const TextLayout::Piece& piece : line.pieces) {
            if (!piece.texture) {
                continue;
            }
            Color c = color;
            if (piece.color) {
                // A run's own colour replaces the text colour, but its alpha is multiplied by it,
                // so fading the component fades tagged runs too.
                c = {piece.color->r, piece.color->g, piece.color->b, piece.color->a * color.a};
            }
            float x = lineLeft + piece.x / k;
            float w = static_cast<float>(piece.texture->Width()) / k;
            float h = static_cast<float>(piece.texture->Height()) / k;
            // Lower left, lower right, upper right, upper left in local space, each transformed so
            // that rotation and scale reach the quad.
            const Vector2 corners[4] = {model.Apply({x, lineTop - h}), model.Apply({x + w, lineTop - h}),
                                        model.Apply({x + w, lineTop}), model.Apply({x, lineTop})};
            context.painter.DrawQuad(corners, c, piece.texture.get());
        }
    }
}

void WorldText::RegisterType()
{
    ComponentType<WorldText> type("WorldText");
    type.Field("text", &WorldText::text);
    type.Field("font", &WorldText::fontName);
    type.Field("fontStyle", &WorldText::fontStyle);
    UIFields::CheckedProperty<WorldText, float>(
        type, "fontSize", [](const WorldText& t) { return t.FontSize(); },
        [](WorldText& t, float v) { t.SetFontSize(v); });
    type.Field("color", &WorldText::color);
    type.Field("alignment", &WorldText::alignment);
    UIFields::CheckedProperty<WorldText, float>(
        type, "lineSpacing", [](const WorldText& t) { return t.LineSpacing(); },
        [](WorldText& t, float v) { t.SetLineSpacing(v); });
    type.Field("richText", &WorldText::richText);
    RegisterSortingFields(type);
}

} // namespace Engine
