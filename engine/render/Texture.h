#pragma once

#include "engine/render/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace Engine {

class RenderDevice;

// An image that sprites and lines draw from. The pixels are decoded into memory when the
// texture is made (which any thread may do); the device's copy is made on the main thread the
// first time the texture is drawn, and again if the device is replaced.
class Texture {
public:
    // Decodes PNG (or any format SDL_image reads) bytes; `name` appears in errors and logs.
    // Throws FormatException naming it when the bytes are not an image.
    static std::shared_ptr<Texture> FromImageBytes(std::span<const uint8_t> bytes, const std::string& name);
    // Throws IOException when the file cannot be read, FormatException when it is not an image.
    static std::shared_ptr<Texture> FromFile(const std::string& path);
    static std::shared_ptr<Texture> FromImage(Image image, const std::string& name);
    // A copy of an SDL surface in any pixel format (text rendered by SDL_ttf, for instance);
    // the caller keeps the surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, const std::string& name);
    // A 1 x 1 texture of one colour.
    static std::shared_ptr<Texture> SolidColor(Color color, const std::string& name = "solid");

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    // The decoded pixel at (x, y) from the top-left.
    Color GetPixel(int x, int y) const;
    // Bilinear (smooth) or nearest sampling when the device scales the texture.
    void SetSmooth(bool smooth);
    bool IsSmooth() const { return smooth; }

    // Engine use: the device's copy, made on first use. Main thread only.
    SDL_Texture* DeviceHandle(RenderDevice& device);

private:
    Texture(SDL_Surface* surface, std::string name);
    void ReleaseDeviceCopy();

    SDL_Surface* surface = nullptr; // RGBA32
    int width = 0;
    int height = 0;
    std::string name;
    bool smooth = true;
    SDL_Texture* deviceTexture = nullptr;
    uint64_t deviceSerial = 0;
};

} // namespace Engine
