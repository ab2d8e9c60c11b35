/*
 * Holds the orientation, screen size and busy flag in one object that is built on first use.
 * Setters store a value and getters return it; nothing here calls the platform or notifies a
 * listener, so a reader sees a change the next time it asks. Only the screen size is checked
 * before it is stored.
 */
#include "engine/platform/Device.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

// These initial values are also what ResetForTests() restores, so a new field needs its default
// here and nothing more.
struct DeviceState {
    DeviceOrientation orientation = DeviceOrientation::Portrait;
    ScreenOrientation screenOrientation = ScreenOrientation::Portrait;
    int width = Device::DefaultScreenWidth;
    int height = Device::DefaultScreenHeight;
    bool activityIndicator = false;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

} // namespace

const char* ToString(DeviceOrientation orientation)
{
    switch (orientation) {
    case DeviceOrientation::Unknown:
        return "Unknown";
    case DeviceOrientation::Portrait:
        return "Portrait";
    case DeviceOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight:
        return "LandscapeRight";
    case DeviceOrientation::FaceUp:
        return "FaceUp";
    case DeviceOrientation::FaceDown:
        return "FaceDown";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new enumerator is not handled.
    return "Unknown";
}

const char* ToString(ScreenOrientation orientation)
{
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
        return "AutoRotation";
    }
    return "Unknown";
}

DeviceOrientation Device::Orientation()
{
    return State().orientation;
}

void Device::SetOrientation(DeviceOrientation orientation)
{
    State().orientation = orientation;
}

ScreenOrientation Device::GetScreenOrientation()
{
    return State().screenOrientation;
}

// Stores AutoRotation as it is, without working out an actual orientation, and does not swap width
// and height.
void Device::SetScreenOrientation(ScreenOrientation orientation)
{
    State().screenOrientation = orientation;
}

int Device::ScreenWidth()
{
    return State().width;
}

int Device::ScreenHeight()
{
    return State().height;
}

// Both values are checked before either is stored, so a throw keeps the old size: (800, 0) leaves
// 1080 by 1920 in place at the start.
void Device::SetScreenSize(int width, int height)
{
    if (width <= 0) {
        throw ArgumentOutOfRangeException("width", "the screen width must be positive");
    }
    if (height <= 0) {
        throw ArgumentOutOfRangeException("height", "the screen height must be positive");
    }
    State().width = width;
    State().height = height;
}

// A flag, not a count: one stop ends any number of starts.
void Device::StartActivityIndicator()
{
    State().activityIndicator = true;
}

void Device::StopActivityIndicator()
{
    State().activityIndicator = false;
}

bool Device::IsActivityIndicatorActive()
{
    return State().activityIndicator;
}

void Device::ResetForTests()
{
    State() = DeviceState{};
}

} // namespace Engine
