#pragma once

#include "engine/core/Math.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/LineMesh.h"
#include "engine/render/Mesh2D.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Sprite;

// A polyline through a list of positions (world space, or the object's own space), with width,
// a colour along its length, rounded corners and ends, and an optional texture.
class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer& other);

    int PositionCount() const { return static_cast<int>(positions.size()); }
    // Grows with positions at the origin or drops the last ones; ArgumentOutOfRangeException below 0.
    void SetPositionCount(int count);
    // ArgumentOutOfRangeException for an index outside [0, PositionCount()).
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::span<const Vector3> values);
    const std::vector<Vector3>& Positions() const { return positions; }

    float StartWidth() const { return startWidth; }
    void SetStartWidth(float value)
    {
        startWidth = value;
        Changed();
    }
    float EndWidth() const { return endWidth; }
    void SetEndWidth(float value)
    {
        endWidth = value;
        Changed();
    }
    float WidthMultiplier() const { return widthMultiplier; }
    void SetWidthMultiplier(float value)
    {
        widthMultiplier = value;
        Changed();
    }
    // The first and last colours of the gradient.
    Color StartColor() const;
    void SetStartColor(Color value);
    Color EndColor() const;
    void SetEndColor(Color value);
    const ColorGradient& GetColorGradient() const { return colorGradient; }
    void SetColorGradient(ColorGradient value)
    {
        colorGradient = std::move(value);
        Changed();
    }
    int NumCornerVertices() const { return numCornerVertices; }
    void SetNumCornerVertices(int value)
    {
        numCornerVertices = std::max(0, value);
        Changed();
    }
    int NumCapVertices() const { return numCapVertices; }
    void SetNumCapVertices(int value)
    {
        numCapVertices = std::max(0, value);
        Changed();
    }
    LineTextureMode TextureMode() const { return textureMode; }
    void SetTextureMode(LineTextureMode value)
    {
        textureMode = value;
        Changed();
    }
    // Texture repeats per world unit in Tile mode.
    float TextureScale() const { return textureScale; }
    void SetTextureScale(float value)
    {
        textureScale = value;
        Changed();
    }
    // The picture the line is drawn with (null: plain colour).
    const std::shared_ptr<Sprite>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Sprite> value)
    {
        texture = std::move(value);
        Changed();
    }
    bool UseWorldSpace() const { return useWorldSpace; }
    void SetUseWorldSpace(bool value)
    {
        useWorldSpace = value;
        Changed();
    }
    bool Loop() const { return loop; }
    void SetLoop(bool value)
    {
        loop = value;
        Changed();
    }

    Rect Bounds() const override;
    void Render(RenderContext& context) override;

    static void RegisterType();

private:
    void Changed() { meshDirty = true; }
    LineStyle Style() const;

    std::vector<Vector3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1;
    ColorGradient colorGradient{Color::White(), Color::White()};
    int numCornerVertices = 0;
    int numCapVertices = 0;
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureScale = 1;
    std::shared_ptr<Sprite> texture;
    bool useWorldSpace = true;
    bool loop = false;

    // The triangles of the current positions and style (in the positions' space).
    bool meshDirty = true;
    Mesh2D mesh;
};

} // namespace Engine
