#pragma once

#include "engine/platform/Device.h"
#include "engine/reactive/Disposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

#include <vector>

namespace Kelvane::Scripts {
class DetectRotateOrientation;
}

namespace Kelvane::Scripts::Widgets {

// Turns its listed objects to the device orientation that its orientation watcher publishes: from its start,
// each change turns every object's z angle, over half a second by the shortest way, to 180 for upside-down
// portrait, -90 for landscape left, 90 for landscape right and 0 for any other orientation, keeping its x and y
// angles. The subscription and the turns end with the component.
class RotateUIFollowOrientation : public Engine::Component {
public:
    static constexpr float TurnSeconds = 0.5f;

    RotateUIFollowOrientation() = default;
    RotateUIFollowOrientation(const RotateUIFollowOrientation& other)
        : Component(other), listObjects(other.listObjects), detectRotateOrientation(other.detectRotateOrientation)
    {
    }

    // Template fields.
    std::vector<Engine::Handle<Engine::GameObject>> listObjects;
    Engine::Handle<DetectRotateOrientation> detectRotateOrientation;

    void Start() override;
    void OnDestroy() override;

    // Turns the listed objects for `orientation`.
    void OnChangeOrientation(Engine::DeviceOrientation orientation);
    // Makes the watcher publish `orientation` (the objects follow when it changes).
    void RotateScreen(Engine::DeviceOrientation orientation);

    // The z angle the objects take for `orientation`.
    static float AngleFor(Engine::DeviceOrientation orientation);

    // Registers RotateUIFollowOrientation for templates: "listObjects", "detectRotateOrientation".
    static void RegisterType();

private:
    Engine::Disposable subscription;
};

} // namespace Kelvane::Scripts::Widgets
