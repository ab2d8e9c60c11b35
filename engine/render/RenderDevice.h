#pragma once

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenFit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Engine {

class Painter;
class Texture;

// Where frames are drawn: a window, or memory with no window at all (tests, --headless).
//
// Coordinates. Game code works in *screen* coordinates: the logical screen of
// ScreenWidth() x ScreenHeight() pixels (1080 x 1920 unless told otherwise), origin at the
// top-left corner, x right, y down -- the same pixels Engine::Input reports, so a pointer
// position goes into Camera::ScreenToWorldPoint as it is. The device maps the logical screen
// onto its *output* (the window's drawable pixels or the memory frame) scaled to fit and
// centred, with black bars where the aspect differs (ScreenFit): resized to any shape, the
// window keeps showing the portrait screen whole. Output pixels also run from the top-left,
// y down; ReadPixel and SaveFramePng work in output pixels.
//
// Opening a window never ends the run: the device asks SDL for the video drivers of the
// display the environment names (X11 for DISPLAY, Wayland for WAYLAND_DISPLAY; SDL_VIDEODRIVER
// chooses instead when set), so a display that cannot be reached is not replaced by SDL's
// invisible off-screen driver; an accelerated renderer is refused, it draws with SDL's software
// renderer in the window; a window that cannot be had at all leaves the caller to draw in
// memory. Each fallback is one warning line saying which.
class RenderDevice {
public:
    static constexpr int DefaultScreenWidth = 1080;
    static constexpr int DefaultScreenHeight = 1920;

    // A resizable window of windowWidth x windowHeight (its drawable pixels are the output),
    // drawn by an accelerated renderer or, when none can be had, SDL's software renderer (with
    // one warning). Logs a line naming the video driver and the renderer. Throws
    // InvalidOperationException, logging nothing, when SDL cannot open a window or any renderer.
    static std::unique_ptr<RenderDevice> CreateWindowed(const std::string& title, int windowWidth, int windowHeight,
                                                        int screenWidth = DefaultScreenWidth,
                                                        int screenHeight = DefaultScreenHeight);
    // The portrait window at the largest size of the logical screen's aspect that fits 90% of the
    // display's usable height (half the logical size when the display cannot tell). Null, with one
    // warning in the log saying that the run draws in memory instead, when no window can be opened.
    static std::unique_ptr<RenderDevice> CreateWindowedToFit(const std::string& title);
    // A software renderer drawing into an outputWidth x outputHeight frame in memory; needs no
    // video driver.
    static std::unique_ptr<RenderDevice> CreateHeadless(int outputWidth, int outputHeight,
                                                        int screenWidth = DefaultScreenWidth,
                                                        int screenHeight = DefaultScreenHeight);

    // The most recently created device that is still alive, or null.
    static RenderDevice* Current();
    // True while the device with this serial exists (textures check it before freeing their copy).
    static bool IsAlive(uint64_t serial);

    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    bool IsHeadless() const { return window == nullptr; }
    // True when SDL's software rasterizer draws the frames (always headless; in a window when no
    // accelerated renderer could be had).
    bool IsSoftware() const { return software; }
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    int OutputWidth() const { return outputWidth; }
    int OutputHeight() const { return outputHeight; }
    // The logical screen's area in output pixels (x, y of its top-left corner).
    Rect Viewport() const { return fit.viewport; }
    // Output pixels per screen pixel.
    float ScreenScale() const { return fit.scale; }
    // SDL's name of the renderer ("opengl", "software") and of the video driver ("x11"; empty headless).
    const std::string& RendererName() const { return rendererName; }
    const std::string& VideoDriverName() const { return videoDriverName; }

    // Screen point -> output pixel position, and back.
    Vector2 ScreenToOutput(Vector2 screen) const;
    Vector2 OutputToScreen(Vector2 output) const;
    // A window position as SDL reports pointer events (window points) -> screen point.
    // Headless, window points are output pixels.
    Vector2 WindowToScreen(Vector2 windowPoint) const;
    // The same mapping as Input wants it: the window's size in window points, and where the
    // logical screen's origin sits and how many window points a screen pixel spans.
    struct WindowMapping {
        Vector2 windowSize;
        Vector2 viewportOrigin;
        float scale = 1;
    };
    WindowMapping GetWindowMapping() const;
    // Takes the window's current size as the output (the window was resized). BeginFrame does it
    // too; the window events call it at once, so that the pointer events queued after a resize
    // map with the new size. The current frame's pixels are lost when the size changed.
    void FollowWindowSize() { UpdateOutputSize(); }

    // Starts a frame: follows a window resize, clears the output to black and resets drawing state.
    void BeginFrame();
    // Shows the frame in the window (nothing to do headless; the frame stays readable).
    void Present();
    // Frames begun so far.
    int64_t FrameCount() const { return frameCount; }

    // The drawing interface for this frame.
    Painter& GetPainter() { return *painter; }

    // A frame that was not drawn (headless, the scene renderer draws only the frames something reads): `draw`
    // draws it, and the first read below (ReadFrame, ReadPixel, SaveFramePng, CaptureFrame) runs it before
    // reading. Cleared by the next BeginFrame, or by null.
    void SetUndrawnFrame(std::function<void()> draw) { undrawnFrame = std::move(draw); }
    bool HasUndrawnFrame() const { return static_cast<bool>(undrawnFrame); }

    // The current frame as drawn so far (pending draws are flushed).
    Image ReadFrame();
    // One output pixel of the current frame.
    Color ReadPixel(int x, int y);
    // Saves the current frame as PNG; throws IOException naming the path when it cannot.
    void SaveFramePng(const std::string& path);
    // A texture holding a copy of the current frame's logical screen area (the popup blur).
    std::shared_ptr<Texture> CaptureFrame();

    // Engine use.
    SDL_Renderer* SdlRenderer() const { return renderer; }
    uint64_t Serial() const { return serial; }
    // The texture that frames are drawn into (null: the renderer's own output).
    SDL_Texture* FrameTarget() const { return frameTexture; }

private:
    RenderDevice();
    // Creates the window's renderer (accelerated or software) and its frame texture; false, with
    // `error` set and nothing left behind, when SDL refuses either.
    bool TryCreateWindowRenderer(bool accelerated, std::string& error);
    void UpdateOutputSize();
    void DrawUndrawnFrame();

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;      // headless frame
    SDL_Texture* frameTexture = nullptr; // windowed frame (keeps the frame readable after drawing)
    int screenWidth = DefaultScreenWidth;
    int screenHeight = DefaultScreenHeight;
    int outputWidth = 0;
    int outputHeight = 0;
    ScreenFit fit;
    bool software = false;
    std::string rendererName;
    std::string videoDriverName;
    int64_t frameCount = 0;
    uint64_t serial = 0;
    std::unique_ptr<Painter> painter;
    std::function<void()> undrawnFrame;
};

} // namespace Engine
