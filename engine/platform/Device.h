#pragma once

namespace Engine {

// The physical orientation the device reports.
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// The orientation the screen is drawn in.
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

const char* ToString(DeviceOrientation orientation);
const char* ToString(ScreenOrientation orientation);

// Device state the game reads. A desktop has no sensors: the orientation is
// portrait until someone sets it, and the window layer sets the screen size.
// Main thread only.
class Device {
public:
    static constexpr int DefaultScreenWidth = 1080;
    static constexpr int DefaultScreenHeight = 1920;

    static DeviceOrientation Orientation();
    static void SetOrientation(DeviceOrientation orientation);
    static ScreenOrientation GetScreenOrientation();
    static void SetScreenOrientation(ScreenOrientation orientation);

    // Screen size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    static void SetScreenSize(int width, int height);

    // The platform's busy indicator: its state only; the interface draws it.
    static void StartActivityIndicator();
    static void StopActivityIndicator();
    static bool IsActivityIndicatorActive();

    // Portrait, the default size, indicator stopped (tests).
    static void ResetForTests();
};

} // namespace Engine
