/*
 * Follows a shared orientation state and turns a list of objects to match it. Start subscribes to
 * the watcher's state, each value received goes to OnChangeOrientation, and AngleFor gives the z
 * angle for it. RotateScreen works the other way round: it only sets the watcher's state and
 * leaves the turning to the subscription, so other subscribers to that state follow too.
 */
#include "framework/screenflow/widgets/RotateUIFollowOrientation.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "framework/core/root/DetectRotateOrientation.h"

#include <cmath>

namespace Kelvane::Scripts::Widgets {

namespace {
float Normalised(float degrees)
{
    // The remainder keeps the sign of its input, hence the second step: -90 stays -90 and becomes
    // 270, while 450 gives 90 directly.
    float value = std::fmod(degrees, 360.0f);
    return value < 0 ? value + 360.0f : value;
}
} // namespace

void RotateUIFollowOrientation::Start()
{
    DetectRotateOrientation* watcher = detectRotateOrientation.Get();
    // Without a watcher there is no subscription, and the objects turn only when
    // OnChangeOrientation is called directly.
    if (watcher == nullptr) {
        return;
    }
    // The callback captures a handle instead of the bare pointer, so a value that arrives after
    // the component has gone is ignored.
    Engine::Handle<RotateUIFollowOrientation> self(this);
    subscription = watcher->State().Subscribe([self](const Engine::DeviceOrientation& orientation) {
        if (RotateUIFollowOrientation* widget = self.Get()) {
            widget->OnChangeOrientation(orientation);
        }
    });
}

void RotateUIFollowOrientation::OnDestroy()
{
    subscription.Dispose();
}

float RotateUIFollowOrientation::AngleFor(Engine::DeviceOrientation orientation)
{
    switch (orientation) {
    case Engine::DeviceOrientation::PortraitUpsideDown:
        return 180;
    case Engine::DeviceOrientation::LandscapeLeft:
        return -90;
    case Engine::DeviceOrientation::LandscapeRight:
        return 90;
    default:
        return 0;
    }
}

void RotateUIFollowOrientation::OnChangeOrientation(Engine::DeviceOrientation orientation)
{
    const float angle = AngleFor(orientation);
    for (const auto& entry : listObjects) {
        Engine::GameObject* object = entry.Get();
        if (object == nullptr) {
            continue;
        }
        Engine::Transform& target = object->transform();
        const Engine::Vector3 euler = target.LocalEulerAngles();
        // Only x and y are normalised; z is passed as AngleFor gives it. An object at x 0 and y
        // -30 gets the target (0, 330, -90) for LandscapeLeft.
        Engine::Tweens::LocalRotate(target, {Normalised(euler.x), Normalised(euler.y), angle}, TurnSeconds,
                                    Engine::RotateMode::Fast)
            .SetLink(*this);
    }
}

void RotateUIFollowOrientation::RotateScreen(Engine::DeviceOrientation orientation)
{
    if (DetectRotateOrientation* watcher = detectRotateOrientation.Get()) {
        watcher->SetState(orientation);
    }
}

void RotateUIFollowOrientation::RegisterType()
{
    Engine::ComponentType<RotateUIFollowOrientation> type("RotateUIFollowOrientation");
    type.Field("listObjects", &RotateUIFollowOrientation::listObjects)
        .Field("detectRotateOrientation", &RotateUIFollowOrientation::detectRotateOrientation);
}

} // namespace Kelvane::Scripts::Widgets
