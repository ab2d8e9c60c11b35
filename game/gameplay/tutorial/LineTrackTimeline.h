#pragma once

#include "engine/async/Task.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace Tutorial {

// Traces a moving object with a line, inside a hint: the hand that a hint's timeline moves leaves the drawn
// path behind it. When enabled the line starts again from one point, placed on the target a frame later (once
// the timeline has put it in place); from then on, every frame the target is at least `spacePoint` away from the
// line's last point, a point is added where it is. Template fields: "spacePoint", "target" (a reference to the
// traced transform), "line" (a reference to the line renderer, drawing in world space). Main thread only.
class LineTrackTimeline : public Engine::Component {
public:
    LineTrackTimeline() = default;
    LineTrackTimeline(const LineTrackTimeline& other)
        : Engine::Component(other), spacePoint(other.spacePoint), target(other.target), line(other.line)
    {
    }

    float spacePoint = 0.1f;
    Engine::Handle<Engine::Transform> target;
    Engine::Handle<Engine::LineRenderer> line;

    void OnEnable() override;
    void Update() override;

    static void RegisterType();

private:
    Engine::Task<void> PlaceFirstPoint(Engine::LifetimeToken owner, int run);

    // Counts the enables, so that a start still waiting from an earlier enable does nothing.
    int runs = 0;
    bool tracing = false;
};

} // namespace Tutorial
