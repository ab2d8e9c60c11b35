/*
 * Gives UI graphics their shared colour, hit test and quad building. Rectangles are in the
 * element's local space, and AddQuad takes them to the screen through the given transform.
 */
#include "engine/ui/Graphic.h"

#include "engine/render/Mesh2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Graphic::~Graphic() = default;

RectTransform* Graphic::GetRectTransform() const
{
    return RectTransform::Of(gameObject());
}

Color Graphic::DrawColor(float groupAlpha) const
{
    Color c = color * tint;
    // An alpha of 0.8 after tinting, with fade 0.5 and group alpha 0.5, is drawn at 0.2.
    c.a *= fadeAlpha * groupAlpha;
    return c;
}

bool Graphic::Raycast(Vector2 localPoint) const
{
    const RectTransform* rt = GetRectTransform();
    if (rt == nullptr) {
        return false;
    }
    Rect r = rt->GetRect();
    // All four edges count as inside.
    return localPoint.x >= r.x && localPoint.x <= r.XMax() && localPoint.y >= r.y && localPoint.y <= r.YMax();
}

void Graphic::AddQuad(Mesh2D& mesh, const Affine2D& m, Rect r, Rect uv, Color color)
{
    // Local y points up but texture y points down, so the bottom corners take uv.YMax(). The
    // corners run bottom-left, bottom-right, top-right, top-left.
    int i0 = mesh.Add({m.Apply({r.x, r.y}), color, {uv.x, uv.YMax()}});
    int i1 = mesh.Add({m.Apply({r.XMax(), r.y}), color, {uv.XMax(), uv.YMax()}});
    int i2 = mesh.Add({m.Apply({r.XMax(), r.YMax()}), color, {uv.XMax(), uv.y}});
    int i3 = mesh.Add({m.Apply({r.x, r.YMax()}), color, {uv.x, uv.y}});
    mesh.Quad(i0, i1, i2, i3);
}

} // namespace Engine
