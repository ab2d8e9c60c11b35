#pragma once

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/scene/Component.h"

namespace Engine {

class RectTransform;
class Texture;
struct Mesh2D;
struct UIDrawContext;

// Base of everything the UI draws (images, text). A graphic fills its object's RectTransform,
// drawn in hierarchy order (a child over its parent, a later sibling over an earlier one).
// `raycastTarget` graphics take the pointer: they are what the event system hits, even when
// fully transparent. The tint and fade alpha are the widgets' (a button's press colour, a
// toggle's check mark) and multiply into the colour when drawing without changing it.
class Graphic : public Component {
public:
    ~Graphic() override;

    Color GetColor() const { return color; }
    void SetColor(Color value) { color = value; }
    bool RaycastTarget() const { return raycastTarget; }
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    Color TintColor() const { return tint; }
    void SetTintColor(Color value) { tint = value; }
    float FadeAlpha() const { return fadeAlpha; }
    void SetFadeAlpha(float value) { fadeAlpha = value; }

    RectTransform* GetRectTransform() const;
    // The colour drawn: colour x tint, alpha x fade x the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;

    // Whether a point of the element's local space hits the graphic (inside its rectangle).
    virtual bool Raycast(Vector2 localPoint) const;
    virtual void Draw(UIDrawContext& context) = 0;
    // The size the graphic would like (content size fitters); negative on an axis without one.
    virtual Vector2 PreferredSize() const { return {-1, -1}; }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    // Appends the quad over `localRect` (y up) with the texture area `uv` ((x, y) its top-left in
    // [0, 1]) to a mesh in screen space.
    static void AddQuad(Mesh2D& mesh, const Affine2D& localToScreen, Rect localRect, Rect uv, Color color);
    // Registers the fields every graphic has (color, raycastTarget) on T's type.
    template <class TType> static void RegisterGraphicFields(TType& type)
    {
        type.Field("color", &Graphic::color);
        type.Field("raycastTarget", &Graphic::raycastTarget);
    }

    Color color = Color::White();
    bool raycastTarget = true;

private:
    Color tint = Color::White();
    float fadeAlpha = 1;
};

} // namespace Engine
