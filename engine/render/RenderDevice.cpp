/*
 * Owns the SDL renderer and the frame it draws, either a memory surface or, with a window, an
 * off-screen texture that Present copies to the window. A frame runs from BeginFrame, which picks
 * up size changes and clears, through drawing with the painter, to Present. The reading methods
 * first run a frame left undrawn and flush the painter, so they see everything queued. Since the
 * window's frame lives in its own texture, it can still be read after it has been shown.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <unordered_set>

namespace Engine {

namespace {

// Serials are not reused, so a holder of an old serial can tell that its device is gone even if a
// new device sits at the same address.
uint64_t nextSerial = 1;
std::unordered_set<uint64_t>& AliveSerials()
{
    static std::unordered_set<uint64_t> serials;
    return serials;
}
// The device created last, not owned here; null once that device is destroyed.
RenderDevice* current = nullptr;

// The narrowest window the device allows, in window points.
constexpr int MinimumWindowWidth = 180;

// Starts SDL video on the drivers of the display that the environment names, unless SDL_VIDEODRIVER
// chooses: left to itself, SDL would also try Wayland without a Wayland display (its client library
// complains on the terminal) and, when no display answers, open an off-screen window nobody sees.
bool StartVideo(std::string& error)
{
    // The hint set below stays set, so a second call skips the detection and keeps the same
    // drivers.
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        auto set = [](const char* name) {
            const char* value = std::getenv(name);
            return value != nullptr && value[0] != '\0';
        };
        std::string drivers;
        if (set("DISPLAY")) {
            drivers = "x11";
        }
        // With both displays present the list is "x11,wayland", which SDL tries in that order.
        if (set("WAYLAND_DISPLAY")) {
            drivers += drivers.empty() ? "wayland" : ",wayland";
        }
        if (drivers.empty()) {
            error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // SDL counts these starts, so each success needs its own SDL_QuitSubSystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

// Runs before anything is allocated; the logical width is also a divisor when the minimum window
// height is worked out.
void CheckSizes(int w, int h, int screenW, int screenH)
{
    if (w <= 0 || h <= 0) {
        throw ArgumentOutOfRangeException("outputSize", "The output must be at least 1 x 1 pixels");
    }
    if (screenW <= 0 || screenH <= 0) {
        throw ArgumentOutOfRangeException("screenSize", "The logical screen must be at least 1 x 1 pixels");
    }
}

// The fit in window points: the window's size as SDL reports it now, over the output drawn last.
ScreenFit WindowFit(SDL_Window* window, Vector2 screen, Vector2 output, Vector2& points)
{
    // Without a window, points and output pixels are the same. With one they can differ: on a
    // high-density display a window of 540 x 960 points may have an output of 1080 x 1920 pixels.
    points = output;
    if (window != nullptr) {
        int w = 1;
        int h = 1;
        SDL_GetWindowSize(window, &w, &h);
        points = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    }
    return ScreenFit::InWindow(screen, points, output);
}

} // namespace

RenderDevice::RenderDevice() : serial(nextSerial++) {}

std::unique_ptr<RenderDevice> RenderDevice::CreateHeadless(int outputWidth, int outputHeight, int screenWidth,
                                                           int screenHeight)
{
    CheckSizes(outputWidth, outputHeight, screenWidth, screenHeight);
    // From here on the device owns what is made, so a throw below frees it through the destructor,
    // which copes with members still null.
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->screenWidth = screenWidth;
    device->screenHeight = screenHeight;
    device->surface = SDL_CreateRGBSurfaceWithFormat(0, outputWidth, outputHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (device->surface == nullptr) {
        throw InvalidOperationException(std::string("Cannot allocate the frame: ") + SDL_GetError());
    }
    device->renderer = SDL_CreateSoftwareRenderer(device->surface);
    if (device->renderer == nullptr) {
        throw InvalidOperationException(std::string("Cannot create the software renderer: ") + SDL_GetError());
    }
    device->software = true;
    device->rendererName = "software";
    AliveSerials().insert(device->serial);
    device->painter = std::make_unique<Painter>(*device);
    device->UpdateOutputSize();
    current = device.get();
    return device;
}

std::unique_ptr<RenderDevice> RenderDevice::CreateWindowed(const std::string& title, int windowWidth, int windowHeight,
                                                           int screenWidth, int screenHeight)
{
    CheckSizes(windowWidth, windowHeight, screenWidth, screenHeight);
    std::string error;
    if (!StartVideo(error)) {
        throw InvalidOperationException("Cannot start SDL video: " + error);
    }
    std::unique_ptr<RenderDevice> device(new RenderDevice());
    device->screenWidth = screenWidth;
    device->screenHeight = screenHeight;
    device->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                      windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // The destructor stops video only for a device that has a window, so this path stops it by
    // hand. The message is copied first, because later SDL calls may replace it.
    if (device->window == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw InvalidOperationException("Cannot open a window: " + error);
    }
    // Small enough for any desktop, large enough that the screen stays recognisable.
    SDL_SetWindowMinimumSize(device->window, MinimumWindowWidth, MinimumWindowWidth * screenHeight / screenWidth);
    std::string acceleratedError;
    // Tries an accelerated renderer first and software second; both reasons are kept so that a
    // failure of the two can be reported in full.
    if (!device->TryCreateWindowRenderer(true, acceleratedError)) {
        if (!device->TryCreateWindowRenderer(false, error)) {
            SDL_DestroyWindow(device->window);
            // Cleared so that the destructor does not destroy the window and stop video a second
            // time.
            device->window = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw InvalidOperationException("Cannot create a renderer: " + acceleratedError +
                                            "; in software: " + error);
        }
        Log::Warning("[Render] No accelerated renderer (" + acceleratedError + "); drawing in software in the window");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    device->videoDriverName = driver != nullptr ? driver : "";
    AliveSerials().insert(device->serial);
    device->painter = std::make_unique<Painter>(*device);
    current = device.get();
    // Asked again because the window system may have given a size other than the requested one.
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(device->window, &w, &h);
    Log::Message("[Render] A " + std::to_string(w) + " x " + std::to_string(h) + " window on " +
                 device->videoDriverName + ", drawn by SDL's " + device->rendererName + " renderer" +
                 (device->software ? " (software)" : " (accelerated)"));
    return device;
}

// Makes the renderer and its frame texture as one step. On failure it leaves `renderer` null and
// the reason in `error`, so the caller can try again with the other kind on the same window.
bool RenderDevice::TryCreateWindowRenderer(bool accelerated, std::string& error)
{
    renderer = SDL_CreateRenderer(window, -1,
                                  accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                    SDL_RENDERER_TARGETTEXTURE
                                              : SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        error = SDL_GetError();
        return false;
    }
    // Records what SDL actually created; the requested kind is only the fallback when SDL cannot
    // tell.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        rendererName = info.name != nullptr ? info.name : "";
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    } else {
        rendererName.clear();
        software = !accelerated;
    }
    // A renderer that cannot make a target texture is of no use here, as windowed frames are drawn
    // into one, so that counts as a failed attempt.
    try {
        UpdateOutputSize();
    } catch (const InvalidOperationException& e) {
        error = e.what();
        SDL_DestroyRenderer(renderer); // frees the frame texture with it
        renderer = nullptr;
        frameTexture = nullptr;
        return false;
    }
    return true;
}

// Opens a window with the logical screen's proportions, sized to the first display. Returns null,
// after logging a warning, when no window can be opened.
std::unique_ptr<RenderDevice> RenderDevice::CreateWindowedToFit(const std::string& title)
{
    // The logical screen's aspect in its smallest whole steps (9 x 16 for 1080 x 1920).
    const int unit = std::gcd(DefaultScreenWidth, DefaultScreenHeight);
    const int stepWidth = DefaultScreenWidth / unit;
    const int stepHeight = DefaultScreenHeight / unit;
    int width = DefaultScreenWidth / 2;
    int height = DefaultScreenHeight / 2;
    std::string error;
    // Video stays started until the window has it too: an X server whose only client disconnects resets, and
    // refuses the window's connection while it does.
    const bool started = StartVideo(error);
    if (started) {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            // Takes nine tenths of the usable height in whole steps, so the proportions stay
            // exact: with 1040 usable and steps of 9 x 16, 936 / 16 gives 58 steps and a window of
            // 522 x 928. At least one step is kept on a tiny display.
            int steps = std::max(1, usable.h * 9 / 10 / stepHeight);
            width = steps * stepWidth;
            height = steps * stepHeight;
        }
    }
    std::unique_ptr<RenderDevice> device;
    try {
        device = CreateWindowed(title, width, height);
    } catch (const Exception& e) {
        Log::Warning(std::string("[Render] No window (") + e.what() + "); drawing in memory, without a window");
    }
    // Gives back only the start made above; an open window holds its own from CreateWindowed, so
    // video keeps running for it.
    if (started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return device;
}

// Tears down in order of dependence: the painter, which holds textures of this renderer, then the
// renderer, then the window or the surface it drew to.
RenderDevice::~RenderDevice()
{
    painter.reset();
    AliveSerials().erase(serial);
    if (renderer != nullptr) {
        // Destroyed with a target texture still set, SDL's software renderer leaks its state.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyRenderer(renderer); // also frees every texture made for it
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
    }
    // An older device destroyed after a newer one was created must leave the newer one current.
    if (current == this) {
        current = nullptr;
    }
}

RenderDevice* RenderDevice::Current()
{
    return current;
}

bool RenderDevice::IsAlive(uint64_t serial)
{
    return AliveSerials().count(serial) != 0;
}

// Brings the output size, the frame texture and the screen fit in line with the window or surface.
// It runs at creation and in BeginFrame, so a resize during a frame takes effect with the next
// one.
void RenderDevice::UpdateOutputSize()
{
    int w = 0;
    int h = 0;
    if (window != nullptr) {
        // With a target texture set, SDL reports that texture's size as the output size, and a
        // resized window would go unnoticed.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_GetRendererOutputSize(renderer, &w, &h);
    } else {
        w = surface->w;
        h = surface->h;
    }
    // Keeps the texture and the fit valid when the reported size is zero.
    w = std::max(w, 1);
    h = std::max(h, 1);
    // The texture is remade only when the size changes; its new contents are undefined until
    // BeginFrame clears it.
    if (window != nullptr && (frameTexture == nullptr || w != outputWidth || h != outputHeight)) {
        if (frameTexture != nullptr) {
            SDL_DestroyTexture(frameTexture);
        }
        frameTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (frameTexture == nullptr) {
            throw InvalidOperationException(std::string("Cannot create the frame texture: ") + SDL_GetError());
        }
    }
    outputWidth = w;
    outputHeight = h;
    fit = ScreenFit::Of({static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                        {static_cast<float>(w), static_cast<float>(h)});
    if (window != nullptr) {
        // Leaves the frame texture as the target, so that drawing and reading act on the frame
        // rather than on the window.
        SDL_SetRenderTarget(renderer, frameTexture);
    }
}

Vector2 RenderDevice::ScreenToOutput(Vector2 screen) const
{
    return fit.FromScreen(screen);
}

Vector2 RenderDevice::OutputToScreen(Vector2 output) const
{
    return fit.ToScreen(output);
}

// Takes window points, such as mouse positions, not output pixels. It asks for the window's size
// at each call, so it follows a resize before the next frame does.
Vector2 RenderDevice::WindowToScreen(Vector2 windowPoint) const
{
    Vector2 points;
    return WindowFit(window, {static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                     {static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, points)
        .ToScreen(windowPoint);
}

// Built from the same fit as WindowToScreen, so the offset and scale returned here agree with that
// conversion.
RenderDevice::WindowMapping RenderDevice::GetWindowMapping() const
{
    Vector2 points;
    ScreenFit inWindow = WindowFit(window, {static_cast<float>(screenWidth), static_cast<float>(screenHeight)},
                                   {static_cast<float>(outputWidth), static_cast<float>(outputHeight)}, points);
    return {points, {inWindow.viewport.x, inWindow.viewport.y}, inWindow.scale};
}

void RenderDevice::DrawUndrawnFrame()
{
    if (undrawnFrame) {
        // Moved out and cleared before the call: if drawing calls BeginFrame or reads the frame,
        // it neither destroys the running function nor starts it a second time.
        auto draw = std::move(undrawnFrame);
        undrawnFrame = nullptr;
        draw();
    }
}

// Starts a new frame on opaque black. The size is updated before the target is set, because a
// resize replaces the frame texture.
void RenderDevice::BeginFrame()
{
    // A frame still waiting to be drawn is dropped, since the new one replaces it.
    undrawnFrame = nullptr;
    UpdateOutputSize();
    SDL_SetRenderTarget(renderer, frameTexture);
    painter->ResetForFrame();
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    ++frameCount;
}

void RenderDevice::Present()
{
    painter->Flush();
    // Without a window there is nothing to show, but SDL may still hold queued commands; flushing
    // them completes the pixels in the surface.
    if (window == nullptr) {
        SDL_RenderFlush(renderer);
        return;
    }
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Copied without blending, so the frame's alpha does not darken it against the black behind.
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    // Back to the frame texture, so a read after Present gets the frame just shown; the window's
    // own buffer is not dependable once presented.
    SDL_SetRenderTarget(renderer, frameTexture);
}

Image RenderDevice::ReadFrame()
{
    // The pending frame goes first because drawing it can queue geometry, which the flush then
    // sends. The image size is taken afterwards, in case that draw changed the output.
    DrawUndrawnFrame();
    painter->Flush();
    Image image{outputWidth, outputHeight, {}};
    // Four bytes per pixel, so 1080 x 1920 takes 8,294,400; the cast comes first so that the
    // product is computed in size_t.
    image.rgba.resize(static_cast<size_t>(outputWidth) * outputHeight * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), outputWidth * 4) != 0) {
        throw InvalidOperationException(std::string("Cannot read the frame: ") + SDL_GetError());
    }
    return image;
}

Color RenderDevice::ReadPixel(int x, int y)
{
    // Valid coordinates run from 0 to the size minus one: on an output 1080 wide, x = 1079 is
    // accepted and 1080 throws.
    if (x < 0 || y < 0 || x >= outputWidth || y >= outputHeight) {
        throw ArgumentOutOfRangeException("x, y", "Pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                                      ") is outside the " + std::to_string(outputWidth) + " x " +
                                                      std::to_string(outputHeight) + " output");
    }
    DrawUndrawnFrame();
    painter->Flush();
    SDL_Rect r{x, y, 1, 1};
    uint8_t p[4] = {};
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4) != 0) {
        throw InvalidOperationException(std::string("Cannot read the frame: ") + SDL_GetError());
    }
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void RenderDevice::SaveFramePng(const std::string& path)
{
    Image frame = ReadFrame();
    // The surface borrows the image's pixels without copying, so `frame` has to outlive it;
    // freeing the surface leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame.rgba.data(), frame.width, frame.height, 32,
                                                        frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        throw IOException("Cannot save the frame to '" + path + "': " + SDL_GetError());
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        throw IOException("Cannot save the frame to '" + path + "': " + IMG_GetError());
    }
}

// Copies only the logical screen's area of the frame, without any margins around it, into a
// texture that later frames do not change.
std::shared_ptr<Texture> RenderDevice::CaptureFrame()
{
    DrawUndrawnFrame();
    painter->Flush();
    const Rect& viewport = fit.viewport;
    // The viewport can have fractional edges, so it is rounded to whole pixels: a width of 1079.6
    // reads 1080. At least one pixel is read each way.
    SDL_Rect r{static_cast<int>(std::round(viewport.x)), static_cast<int>(std::round(viewport.y)),
               std::max(1, static_cast<int>(std::round(viewport.width))),
               std::max(1, static_cast<int>(std::round(viewport.height)))};
    Image image{r.w, r.h, {}};
    image.rgba.resize(static_cast<size_t>(r.w) * r.h * 4);
    if (SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), r.w * 4) != 0) {
        throw InvalidOperationException(std::string("Cannot capture the frame: ") + SDL_GetError());
    }
    return Texture::FromImage(std::move(image), "frame capture");
}

} // namespace Engine
