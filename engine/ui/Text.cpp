/*
 * Lays out, caches and draws a UI text. LayoutAt is the shared path: it picks a font for the pixel
 * size, splits the text into coloured runs and has TextLayout break them into lines. PreferredSize
 * calls it at scale 1 to measure, while Draw calls it at the output scale and keeps the result in
 * the cache until an input changes. Layouts are measured in font pixels, so both divide by the
 * pixels-per-unit factor that LayoutAt hands back to return to layout units.
 */
#include "engine/ui/Text.h"

#include "engine/render/Mesh2D.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawContext.h"
#include "engine/ui/UIFields.h"

#include <cmath>

namespace Engine {

// The last layout, kept while nothing it depends on changes.
struct Text::Cache {
    // From here to lineSpacing are the inputs of the layout, and Draw compares each with its
    // current value. Base colour, alignment and vertical overflow are left out because Draw
    // applies them afresh to the finished layout. A new property that affects line breaking or
    // font choice needs a field here, a comparison and a copy in Draw.
    std::string text;
    std::string fontName;
    FontStyle style = FontStyle::Normal;
    int fontSize = 0;
    bool bestFit = false;
    int minSize = 0;
    int maxSize = 0;
    float pixelScale = 0;
    Vector2 rectSize;
    HorizontalWrapMode wrap = HorizontalWrapMode::Wrap;
    bool richText = true;
    float lineSpacing = 1;

    TextLayout layout;
    std::shared_ptr<Font> font;
    // Font pixels per layout unit for this layout; Draw divides every layout measure by it.
    float unitsToPixels = 1;
    int size = 0;
};

Text::Text()
{
    color = Color::FromBytes(50, 50, 50);
}

// The cache is not copied, so the copy builds its own layout the first time it draws.
Text::Text(const Text& other)
    : Graphic(other), text(other.text), fontName(other.fontName), fontStyle(other.fontStyle), fontSize(other.fontSize),
      alignment(other.alignment), horizontalOverflow(other.horizontalOverflow),
      verticalOverflow(other.verticalOverflow), lineSpacing(other.lineSpacing), richText(other.richText),
      bestFit(other.bestFit), minSize(other.minSize), maxSize(other.maxSize), drawnSize(other.drawnSize)
{
}

// Defined here because destroying the unique_ptr needs the complete Cache type, which the header
// only declares.
Text::~Text() = default;

void Text::SetFontSize(int value)
{
    // Checked before the assignment, so a rejected value leaves the old size in place. The lower
    // bound also keeps LayoutAt from dividing by zero.
    if (value < 1 || value > 512) {
        throw ArgumentOutOfRangeException("fontSize", "A font size is 1 to 512, not " + std::to_string(value));
    }
    fontSize = value;
}

void Text::SetLineSpacing(float value)
{
    UIFields::RequireFinite(value, "Text lineSpacing");
    lineSpacing = value;
}

void Text::SetBestFitSizes(int min, int max)
{
    // The pair is checked as a whole before either is stored, which gives the search in Draw a
    // range of at least one size.
    if (min < 1 || max > 512 || min > max) {
        throw ArgumentOutOfRangeException("minSize, maxSize", "Best fit needs 1 <= min <= max <= 512, not " +
                                                                  std::to_string(min) + ".." + std::to_string(max));
    }
    minSize = min;
    maxSize = max;
}

TextLayout Text::LayoutAt(int size, float pixelScale, Rect rect, std::shared_ptr<Font>& font,
                          float& unitsToPixels) const
{
    // Fonts come in whole pixels, at least 1: size 40 at scale 1.5 asks for 60, and size 1 at
    // scale 0.3 rounds to 0 and is raised to 1.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelScale)));
    font = FontLibrary::Get(fontName, px, fontStyle == FontStyle::Bold);
    // Taken from the font's real pixel size and not from pixelScale, so the rounding above cancels
    // out. Size 15 at scale 1.5 asks for 23 pixels, and a font of that size gives 23 / 15 = 1.533
    // pixels a unit.
    unitsToPixels = static_cast<float>(font->PixelSize()) / static_cast<float>(size);
    // The wrap width goes over in font pixels; -1 turns wrapping off, for Overflow mode and also
    // for a rectangle of negative width.
    float maxWidth =
        horizontalOverflow == HorizontalWrapMode::Wrap && rect.width >= 0 ? rect.width * unitsToPixels : -1.0f;
    std::vector<TextRun> runs = richText ? RichText::Parse(text) : std::vector<TextRun>{{text, std::nullopt}};
    return TextLayout::Build(runs, *font, maxWidth, lineSpacing);
}

Vector2 Text::PreferredSize() const
{
    const RectTransform* rt = GetRectTransform();
    Rect rect = rt != nullptr ? rt->GetRect() : Rect{};
    std::shared_ptr<Font> font;
    float k = 1;
    // The width of -1 forces an unwrapped layout even in Wrap mode. Both layouts use fontSize at
    // scale 1, so they share the factor k, and best fit plays no part.
    TextLayout free = LayoutAt(fontSize, 1, {0, 0, -1, 0}, font, k);
    TextLayout wrapped = LayoutAt(fontSize, 1, rect, font, k);
    return {free.Width() / k, wrapped.Height() / k};
}

void Text::Draw(UIDrawContext& ctx)
{
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || text.empty()) {
        return;
    }
    Color base = DrawColor(ctx.alpha);
    // A fully transparent text returns before any layout work, so drawnSize keeps its earlier
    // value.
    if (base.a <= 0) {
        return;
    }
    Rect rect = rt->GetRect();
    float pixelScale = ctx.pixelScale > 0 ? ctx.pixelScale : 1;
    Vector2 rectSize{rect.width, rect.height};
    if (!cache || cache->text != text || cache->fontName != fontName || cache->style != fontStyle ||
        cache->fontSize != fontSize || cache->bestFit != bestFit || cache->minSize != minSize ||
        cache->maxSize != maxSize || cache->pixelScale != pixelScale || !(cache->rectSize == rectSize) ||
        cache->wrap != horizontalOverflow || cache->richText != richText || cache->lineSpacing != lineSpacing) {
        // Filled on the side and moved into cache only after Render, so an exception on the way
        // leaves the previous cache whole.
        auto next = std::make_unique<Cache>();
        next->text = text;
        next->fontName = fontName;
        next->style = fontStyle;
        next->fontSize = fontSize;
        next->bestFit = bestFit;
        next->minSize = minSize;
        next->maxSize = maxSize;
        next->pixelScale = pixelScale;
        next->rectSize = rectSize;
        next->wrap = horizontalOverflow;
        next->richText = richText;
        next->lineSpacing = lineSpacing;
        int size = fontSize;
        if (bestFit) {
            // The largest size that fits, by bisection (a smaller size never takes more room).
            auto fits = [&](int s) {
                std::shared_ptr<Font> f;
                float k = 1;
                TextLayout l = LayoutAt(s, pixelScale, rect, f, k);
                // Width is tested only in Overflow mode, since Wrap has already broken the lines
                // at the rectangle's width.
                bool wide = horizontalOverflow == HorizontalWrapMode::Overflow && l.Width() / k > rect.width;
                return l.Height() / k <= rect.height && !wide;
            };
            int lo = minSize, hi = maxSize;
            // Stays at minSize when no size fits. With 10 to 40 and 24 as the largest fit, the
            // search tries 25 (no), 17, 21, 23 and 24 (all yes) and ends with 24.
            size = minSize;
            while (lo <= hi) {
                int mid = (lo + hi) / 2;
                if (fits(mid)) {
                    size = mid;
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            }
        }
        next->size = size;
        // Laid out once more at the chosen size, because the trial layouts and their fonts are
        // dropped. The font is kept beside the layout and must be the one passed to Render.
        next->layout = LayoutAt(size, pixelScale, rect, next->font, next->unitsToPixels);
        next->layout.Render(*next->font);
        cache = std::move(next);
    }
    drawnSize = cache->size;

    const TextLayout& layout = cache->layout;
    float k = cache->unitsToPixels;
    float height = layout.Height() / k;
    // The y axis points up, so the text starts at YMax and moves down by a share of the free
    // height. In a rectangle from 0 to 100, middle-aligned text 40 high gets top = 100 - 60 * 0.5
    // = 70 and ends at 30. Text taller than the rectangle makes the free height negative, so
    // middle alignment sticks out equally at both ends.
    float top = rect.YMax() - (rect.height - height) * VerticalFractionFromTop(alignment);
    float hf = HorizontalFraction(alignment);
    Mesh2D mesh;
    for (size_t i = 0; i < layout.Lines().size(); ++i) {
        const TextLayout::Line& line = layout.Lines()[i];
        float lineTop = top - static_cast<float>(i) * layout.LineSkip() / k;
        // Drops whole lines whose bottom falls below the rectangle, the first one included. The
        // half unit of slack keeps a line that misses only by rounding.
        if (verticalOverflow == VerticalWrapMode::Truncate && lineTop - layout.LineHeight() / k < rect.y - 0.5f) {
            break;
        }
        // Each line is aligned by its own width: a line of 120 units centred in 200 starts 40
        // units in.
        float left = rect.x + (rect.width - line.width / k) * hf;
        for (const TextLayout::Piece& piece : line.pieces) {
            // Pieces made only of spaces have no texture; the x of the pieces after them already
            // includes their width.
            if (!piece.texture) {
                continue;
            }
            Color c = base;
            if (piece.color) {
                // A run's own colour replaces the base colour instead of multiplying it. Its alpha
                // is still scaled by base.a, so fading the text fades coloured words too, and the
                // tint is applied on the next line.
                c = {piece.color->r, piece.color->g, piece.color->b, piece.color->a * base.a};
                c = c * Color{TintColor().r, TintColor().g, TintColor().b, 1};
            }
            float w = static_cast<float>(piece.texture->Width()) / k;
            float h = static_cast<float>(piece.texture->Height()) / k;
            mesh.Clear();
            // Rectangles start at their lower edge, hence lineTop - h. Each piece has its own
            // texture, so the one mesh is cleared, refilled and drawn per piece.
            AddQuad(mesh, ctx.localToScreen, {left + piece.x / k, lineTop - h, w, h}, {0, 0, 1, 1}, c);
            ctx.painter.DrawMesh(mesh, piece.texture.get());
        }
    }
}

void Text::RegisterType()
{
    EnumType<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}});
    EnumType<FontStyle>({{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}});
    EnumType<HorizontalWrapMode>({{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    EnumType<VerticalWrapMode>({{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    ComponentType<Text> type("Text");
    RegisterGraphicFields(type);
    type.Field("text", &Text::text);
    type.Field("font", &Text::fontName);
    type.Field("fontStyle", &Text::fontStyle);
    // Goes through the setter, so a loaded value meets the same range check as one set from code.
    UIFields::CheckedProperty<Text, int>(
        type, "fontSize", [](const Text& t) { return t.FontSize(); }, [](Text& t, int v) { t.SetFontSize(v); });
    type.Field("alignment", &Text::alignment);
    type.Field("horizontalOverflow", &Text::horizontalOverflow);
    type.Field("verticalOverflow", &Text::verticalOverflow);
    UIFields::CheckedProperty<Text, float>(
        type, "lineSpacing", [](const Text& t) { return t.LineSpacing(); },
        [](Text& t, float v) { t.SetLineSpacing(v); });
    type.Field("richText", &Text::richText);
    type.Field("bestFit", &Text::bestFit);
    // Each of the two limits moves the other when they would cross, so they can be loaded in
    // either order. From 10..40, minSize 60 gives 60..60 and then maxSize 80 gives 60..80; the
    // reverse order gives 10..80 and then 60..80.
    UIFields::CheckedProperty<Text, int>(
        type, "minSize", [](const Text& t) { return t.MinSize(); },
        [](Text& t, int v) { t.SetBestFitSizes(v, std::max(v, t.MaxSize())); });
    UIFields::CheckedProperty<Text, int>(
        type, "maxSize", [](const Text& t) { return t.MaxSize(); },
        [](Text& t, int v) { t.SetBestFitSizes(std::min(t.MinSize(), v), v); });
}

} // namespace Engine
