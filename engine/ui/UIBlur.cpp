/*
 * Makes a blurred, tinted copy of what has been drawn so far and shows it on an image. Capture
 * does the work in order: read the frame, shrink the viewport part, run BoxPass over rows and
 * columns, then tint and wrap the result in a sprite. A counter shared by the enabled components
 * is kept by OnEnable and OnDisable.
 */
#include "engine/ui/UIBlur.h"

#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
int enabledBlurs = 0;

// One box blur pass along rows (step 1) or columns (step = width) of a float RGB picture.
void BoxPass(std::vector<float>& px, std::vector<float>& tmp, int w, int h, int radius, bool rows)
{
    int lines = rows ? h : w;
    int length = rows ? w : h;
    float norm = 1.0f / static_cast<float>(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> size_t {
            // Positions past either end repeat the edge pixel, so the window is always full and
            // one norm serves every pixel.
            int c = std::clamp(i, 0, length - 1);
            return rows ? (static_cast<size_t>(line) * w + c) * 3 : (static_cast<size_t>(c) * w + line) * 3;
        };
        // A running sum over 2 * radius + 1 samples: each step adds the pixel entering and
        // subtracts the one leaving, so the cost per pixel doesn't grow with the radius. For the
        // row 0, 3, 6 and radius 1 the sums are 3, 9 and 15, giving 1, 3 and 5.
        float sum[3] = {0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            for (int k = 0; k < 3; ++k) {
                sum[k] += px[at(i) + k];
            }
        }
        for (int i = 0; i < length; ++i) {
            size_t out = at(i);
            for (int k = 0; k < 3; ++k) {
                tmp[out + k] = sum[k] * norm;
            }
            size_t add = at(i + radius + 1), sub = at(i - radius);
            for (int k = 0; k < 3; ++k) {
                sum[k] += px[add + k] - px[sub + k];
            }
        }
    }
    // The result ends up in px, ready for the next pass. Both buffers must have the same size.
    px.swap(tmp);
}
} // namespace

UIImage* UIBlur::Target() const
{
    // A set target wins; otherwise the image on the same object is used, looked up only while this
    // component is live. May return null.
    if (UIImage* t = target.Get()) {
        return t;
    }
    return Detail::IsLive(Id()) ? GetComponent<UIImage>() : nullptr;
}

void UIBlur::SetTarget(UIImage* image)
{
    target = Handle<UIImage>(image);
}

void UIBlur::SetDownsample(int value)
{
    // The lower limit of 1 keeps Capture from dividing by zero.
    downsample = std::clamp(value, 1, 16);
}

void UIBlur::SetRadius(int value)
{
    radius = std::clamp(value, 0, 64);
}

void UIBlur::SetIterations(int value)
{
    iterations = std::clamp(value, 0, 8);
}

void UIBlur::Capture(Painter& painter)
{
    RenderDevice& device = painter.Device();
    Image frame = device.ReadFrame();
    Rect vp = device.Viewport();
    // The viewport is rounded and cut to the frame, with at least one pixel left each way so the
    // picture is never empty.
    int x0 = std::clamp(static_cast<int>(std::lround(vp.x)), 0, frame.width);
    int y0 = std::clamp(static_cast<int>(std::lround(vp.y)), 0, frame.height);
    int vw = std::clamp(static_cast<int>(std::lround(vp.width)), 1, std::max(1, frame.width - x0));
    int vh = std::clamp(static_cast<int>(std::lround(vp.height)), 1, std::max(1, frame.height - y0));
    int d = downsample;
    // Only whole blocks count: 1921 pixels at downsample 4 give 480, and the odd column is left
    // out. A viewport smaller than one block still gives one pixel.
    int w = std::max(1, vw / d), h = std::max(1, vh / d);

    // Shrink: each pixel is the mean of its d x d block.
    std::vector<float> px(static_cast<size_t>(w) * h * 3), tmp(px.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum[3] = {0, 0, 0};
            int n = 0;
            for (int by = 0; by < d; ++by) {
                int sy = y0 + y * d + by;
                if (sy >= frame.height) {
                    break;
                }
                for (int bx = 0; bx < d; ++bx) {
                    int sx = x0 + x * d + bx;
                    if (sx >= frame.width) {
                        break;
                    }
                    const uint8_t* p = &frame.rgba[(static_cast<size_t>(sy) * frame.width + sx) * 4];
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            }
            size_t o = (static_cast<size_t>(y) * w + x) * 3;
            for (int k = 0; k < 3; ++k) {
                // Averages only the samples found inside the frame; a block with none becomes
                // black.
                px[o + k] = n > 0 ? sum[k] / static_cast<float>(n) : 0;
            }
        }
    }
    // A row pass and a column pass together make one square box blur. With the defaults, three
    // rounds of radius 6 spread a pixel up to 18 shrunk pixels, or 72 on the screen. Radius 0
    // would change nothing, so it is skipped.
    for (int i = 0; i < iterations && radius > 0; ++i) {
        BoxPass(px, tmp, w, h, radius, true);
        BoxPass(px, tmp, w, h, radius, false);
    }

    Image out{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    const float t[3] = {tint.r, tint.g, tint.b};
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            // Adding 0.5 rounds to the nearest value, and the clamp comes before the cast because
            // a tint above 1 could pass 255.
            out.rgba[i * 4 + k] = static_cast<uint8_t>(std::clamp(px[i * 3 + k] * t[k] + 0.5f, 0.0f, 255.0f));
        }
        // The picture is opaque whatever the tint's alpha, which is not used.
        out.rgba[i * 4 + 3] = 255;
    }
    auto texture = Texture::FromImage(std::move(out), "ui blur");
    // Kept even when there is no target, so LastCapture still has the picture.
    lastCapture = Sprite::FromTexture(texture);
    ++captureCount;
    if (UIImage* image = Target()) {
        image->SetSprite(lastCapture);
    }
}

int UIBlur::EnabledCount()
{
    return enabledBlurs;
}

void UIBlur::OnEnable()
{
    // Must stay paired with OnDisable, as EnabledCount returns this counter directly.
    ++enabledBlurs;
}

void UIBlur::OnDisable()
{
    --enabledBlurs;
}

void UIBlur::RegisterType()
{
    ComponentType<UIBlur> type("UIBlur");
    type.Field("target", &UIBlur::target);
    // These three load through their setters, so values from data are clamped to the same ranges.
    type.Property<int>(
        "downsample", [](const UIBlur& b) { return b.Downsample(); }, [](UIBlur& b, int v) { b.SetDownsample(v); });
    type.Property<int>(
        "radius", [](const UIBlur& b) { return b.Radius(); }, [](UIBlur& b, int v) { b.SetRadius(v); });
    type.Property<int>(
        "iterations", [](const UIBlur& b) { return b.Iterations(); }, [](UIBlur& b, int v) { b.SetIterations(v); });
    type.Field("tint", &UIBlur::tint);
}

} // namespace Engine
