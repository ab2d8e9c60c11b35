/*
 * Each enable cuts the line back and starts a one-frame wait; when that ends, the first point is
 * placed and tracing is switched on. Update adds nothing before then, so no point comes from the
 * target's position ahead of its timeline.
 */
#include "game/gameplay/tutorial/LineTrackTimeline.h"

#include "engine/async/Awaitables.h"
#include "engine/scene/ComponentRegistry.h"

namespace Tutorial {

void LineTrackTimeline::OnEnable()
{
    tracing = false;
    if (Engine::LineRenderer* renderer = line.Get()) {
        renderer->SetPositionCount(1);
    }
    PlaceFirstPoint(Token(), ++runs).Forget();
}

Engine::Task<void> LineTrackTimeline::PlaceFirstPoint(Engine::LifetimeToken owner, int run)
{
    co_await Engine::NextFrame();
    Engine::LineRenderer* renderer = line.Get();
    Engine::Transform* traced = target.Get();
    // If the object is disabled and enabled again within the frame, runs goes from 1 to 2 and the
    // first wait, holding 1, stops here.
    if (run != runs || renderer == nullptr || traced == nullptr || !IsActiveAndEnabled()) {
        co_return;
    }
    renderer->SetPositionCount(1);
    renderer->SetPosition(0, traced->Position());
    tracing = true;
}

void LineTrackTimeline::Update()
{
    Engine::LineRenderer* renderer = line.Get();
    Engine::Transform* traced = target.Get();
    if (!tracing || renderer == nullptr || traced == nullptr || renderer->PositionCount() == 0) {
        return;
    }
    const Engine::Vector3 here = traced->Position();
    // With a spacing of 0.1, a move of 0.06 adds nothing and a move of 0.25 adds one point, at the
    // target's actual position.
    if ((here - renderer->GetPosition(renderer->PositionCount() - 1)).Magnitude() >= spacePoint) {
        renderer->SetPositionCount(renderer->PositionCount() + 1);
        renderer->SetPosition(renderer->PositionCount() - 1, here);
    }
}

void LineTrackTimeline::RegisterType()
{
    Engine::ComponentType<LineTrackTimeline>("LineTrackTimeline")
        .Field("spacePoint", &LineTrackTimeline::spacePoint)
        .Field("target", &LineTrackTimeline::target)
        .Field("line", &LineTrackTimeline::line);
}

} // namespace Tutorial
