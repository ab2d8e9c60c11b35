#pragma once

#include "engine/ui/Graphic.h"

#include <memory>

namespace Engine {

class Sprite;

enum class ImageType {
    Simple, // the sprite stretched over the rectangle
    Sliced, // 9-slice: the sprite's borders keep their size, the middle stretches
    Filled, // a part of the sprite, from fillAmount along fillMethod
};

enum class FillMethod {
    Horizontal, // origin 0 left, 1 right
    Vertical,   // origin 0 bottom, 1 top
    Radial360,  // origin 0 bottom, 1 right, 2 top, 3 left; clockwise unless fillClockwise is false
};

// The UI's image: a sprite (or, without one, a plain rectangle of its colour) over the element's
// rectangle. Templates name it "Image".
class UIImage : public Graphic {
public:
    UIImage() = default;
    UIImage(const UIImage&) = default;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    ImageType Type() const { return type; }
    void SetType(ImageType value) { type = value; }
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value) { fillMethod = value; }
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value) { fillOrigin = value; }
    float FillAmount() const { return fillAmount; }
    // Clamped to [0, 1]; ArgumentException for NaN.
    void SetFillAmount(float value);
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { fillClockwise = value; }
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value) { preserveAspect = value; }
    // Texture pixels per layout unit for a sliced sprite's borders (1: a border pixel is a unit).
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float value);

    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();

    void Draw(UIDrawContext& context) override;
    Vector2 PreferredSize() const override;

    static void RegisterType();

private:
    // The area the sprite is drawn in: the rectangle, or its aspect-kept part.
    Rect DrawRect(Rect rect) const;
    void DrawSliced(Mesh2D& mesh, const Affine2D& m, Rect r, Color c) const;
    void DrawFilled(Mesh2D& mesh, const Affine2D& m, Rect r, Rect uv, Color c) const;

    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;
};

} // namespace Engine
