/*
 * Holds an image as an RGBA32 surface in memory and makes a renderer texture from it on demand.
 * The factory functions decode, copy or convert their input and, on success, end in the private
 * constructor, which takes the surface over. DeviceHandle uploads that surface when no copy exists
 * for the given device, and remembers the device's serial beside the copy. The serial later tells
 * whether the copy may still be used, changed or destroyed.
 */
#include "engine/render/Texture.h"

#include "engine/async/MainThread.h"
#include "engine/core/Exceptions.h"
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Engine {

namespace {

// SDL keeps its error text in thread-local data that it frees only for the threads it made itself and for the
// main thread at SDL_Quit. A decode that fails on one of the thread pool's workers sets that text, and it would
// stay behind for good (one buffer per worker, reported as a leak at exit): this frees it once the decode's
// message has been copied.
struct WorkerErrorTextRelease {
    WorkerErrorTextRelease() = default;
    WorkerErrorTextRelease(const WorkerErrorTextRelease&) = delete;
    WorkerErrorTextRelease& operator=(const WorkerErrorTextRelease&) = delete;
    ~WorkerErrorTextRelease()
    {
        if (!MainThread::IsCurrent()) {
            SDL_TLSCleanup();
        }
    }
};

// Converts any decoded surface to RGBA32, taking ownership of `decoded`.
SDL_Surface* ToRgba(SDL_Surface* decoded)
{
    if (decoded->format->format == SDL_PIXELFORMAT_RGBA32) {
        return decoded;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // The input is freed whether or not the conversion worked, so on a null result the caller has
    // nothing left to free.
    SDL_FreeSurface(decoded);
    return converted;
}

} // namespace

// Takes ownership of the surface, which must not be null because its width and height are read
// here.
Texture::Texture(SDL_Surface* surface, std::string name)
    : surface(surface), width(surface->w), height(surface->h), name(std::move(name))
{
}

Texture::~Texture()
{
    ReleaseDeviceCopy();
    SDL_FreeSurface(surface);
}

std::shared_ptr<Texture> Texture::FromImageBytes(std::span<const uint8_t> bytes, const std::string& name)
{
    if (bytes.empty()) {
        throw FormatException("Image '" + name + "' is empty");
    }
    // Declared before the SDL calls so that it outlives them: on a throw, the message is copied
    // into the exception first, and only then does unwinding destroy this and free the text.
    WorkerErrorTextRelease release;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes IMG_Load_RW close rw itself, on failure too, so no path here closes it.
    SDL_Surface* decoded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (decoded == nullptr) {
        throw FormatException("Image '" + name + "' cannot be decoded: " + IMG_GetError());
    }
    SDL_Surface* rgba = ToRgba(decoded);
    if (rgba == nullptr) {
        throw FormatException("Image '" + name + "' cannot be converted to RGBA: " + SDL_GetError());
    }
    return std::shared_ptr<Texture>(new Texture(rgba, name));
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path)
{
    WorkerErrorTextRelease release;
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr) {
        throw IOException("Cannot read image file '" + path + "': " + SDL_GetError());
    }
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
    if (decoded == nullptr) {
        throw FormatException("Image file '" + path + "' cannot be decoded: " + IMG_GetError());
    }
    SDL_Surface* rgba = ToRgba(decoded);
    if (rgba == nullptr) {
        throw FormatException("Image file '" + path + "' cannot be converted to RGBA: " + SDL_GetError());
    }
    return std::shared_ptr<Texture>(new Texture(rgba, path));
}

std::shared_ptr<Texture> Texture::FromImage(Image image, const std::string& name)
{
    // The row copy below reads exactly width * height * 4 bytes, so the size must match: a 2 x 3
    // image needs 24. The cast comes first so that the product is computed in size_t and not in
    // int.
    if (image.IsEmpty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        throw ArgumentException("Image '" + name + "' has no pixels or the wrong number of bytes");
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        throw InvalidOperationException("Cannot allocate image '" + name + "': " + SDL_GetError());
    }
    // Rows are copied one at a time because the surface's pitch may be larger than width * 4,
    // while the source rows are packed.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    image.rgba.data() + static_cast<size_t>(y) * image.width * 4, static_cast<size_t>(image.width) * 4);
    }
    return std::shared_ptr<Texture>(new Texture(s, name));
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* source, const std::string& name)
{
    if (source == nullptr) {
        throw ArgumentNullException("surface");
    }
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (copy == nullptr) {
        throw InvalidOperationException("Cannot convert image '" + name + "' to RGBA: " + SDL_GetError());
    }
    return std::shared_ptr<Texture>(new Texture(copy, name));
}

std::shared_ptr<Texture> Texture::SolidColor(Color color, const std::string& name)
{
    Image image{1, 1, {}};
    // Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    image.rgba = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    return FromImage(std::move(image), name);
}

Color Texture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return Color::Clear();
    }
    // Rows are pitch bytes apart, and RGBA32 stores r, g, b, a in that byte order on any
    // endianness.
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + x * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetSmooth(bool value)
{
    smooth = value;
    // An existing copy on a live device changes at once; otherwise DeviceHandle applies the stored
    // value when it makes the copy.
    if (deviceTexture != nullptr && RenderDevice::IsAlive(deviceSerial)) {
        SDL_SetTextureScaleMode(deviceTexture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}

SDL_Texture* Texture::DeviceHandle(RenderDevice& device)
{
    if (deviceTexture != nullptr && deviceSerial == device.Serial()) {
        return deviceTexture;
    }
    // Nulls the handle as well, so if the upload below fails, the next call tries again.
    ReleaseDeviceCopy();
    deviceTexture = SDL_CreateTextureFromSurface(device.SdlRenderer(), surface);
    if (deviceTexture == nullptr) {
        throw InvalidOperationException("Cannot upload texture '" + name + "': " + SDL_GetError());
    }
    deviceSerial = device.Serial();
    SDL_SetTextureBlendMode(deviceTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(deviceTexture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return deviceTexture;
}

void Texture::ReleaseDeviceCopy()
{
    // A destroyed renderer has already freed every texture it made.
    if (deviceTexture != nullptr && RenderDevice::IsAlive(deviceSerial)) {
        SDL_DestroyTexture(deviceTexture);
    }
    deviceTexture = nullptr;
    deviceSerial = 0;
}

} // namespace Engine
