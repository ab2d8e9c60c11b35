#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>

namespace Engine {

class Painter;
class Sprite;
class UIImage;

// A blurred picture of the screen behind it. While enabled, each frame, when drawing reaches its
// object (it sits in a canvas) it reads back what has been drawn so far -- the world and the UI
// behind it -- shrinks it by `downsample`, blurs it on the CPU (`iterations` box blurs of
// `radius` pixels of the shrunk picture, close to a gaussian), tints it, and shows it as the
// sprite of its target image (the image on its own object unless set). Switched off, it stops
// capturing and the target keeps the last capture.
class UIBlur : public Component {
public:
    UIBlur() = default;
    UIBlur(const UIBlur&) = default;

    UIImage* Target() const;
    void SetTarget(UIImage* image);
    int Downsample() const { return downsample; }
    // 1 to 16.
    void SetDownsample(int value);
    int Radius() const { return radius; }
    // 0 to 64.
    void SetRadius(int value);
    int Iterations() const { return iterations; }
    // 0 to 8.
    void SetIterations(int value);
    Color Tint() const { return tint; }
    void SetTint(Color value) { tint = value; }

    // The last blurred capture (null before the first).
    const std::shared_ptr<Sprite>& LastCapture() const { return lastCapture; }
    int CaptureCount() const { return captureCount; }

    // Reads the painter's frame as it is now and blurs it onto the target (the UI's drawing
    // calls it at this component's place in the drawing order).
    void Capture(Painter& painter);

    // Enabled blur components in the loaded scenes (drawing walks hidden subtrees only then).
    static int EnabledCount();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    Handle<UIImage> target;
    int downsample = 4;
    int radius = 6;
    int iterations = 3;
    Color tint = Color::White();
    std::shared_ptr<Sprite> lastCapture;
    int captureCount = 0;
};

} // namespace Engine
