/*
 * Steps a manually updated director by scaled frame time and then reports its time to the
 * registered callbacks, once per Update. Callbacks are held by id, so they can be added or removed
 * at any moment, even from inside a callback.
 */
#include "framework/screenflow/timeline/TimelineDirectorHelper.h"

#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Kelvane::CustomTimeline {

TimelineDirectorHelper::TimelineDirectorHelper(const TimelineDirectorHelper& other)
    : Component(other), startTime(other.startTime), endTime(other.endTime), timeScale(other.timeScale)
{
}

// Falls back to a lookup when the handle from Awake is empty, for instance before Awake has run.
// The destroyed check comes first so that a dead helper never asks for its object.
Engine::PlayableDirector* TimelineDirectorHelper::Director() const
{
    if (Engine::PlayableDirector* d = director.Get()) {
        return d;
    }
    return IsDestroyed() ? nullptr : gameObject().GetComponent<Engine::PlayableDirector>();
}

TimelineDirectorHelper::CallbackId TimelineDirectorHelper::AddOnUpdate(UpdateCallback callback)
{
    // Ids start at 1 and are not reused, so an old id cannot remove a newer callback.
    CallbackId id = nextId++;
    onUpdate.push_back({id, std::make_shared<UpdateCallback>(std::move(callback))});
    return id;
}

bool TimelineDirectorHelper::RemoveOnUpdate(CallbackId id)
{
    auto it = std::find_if(onUpdate.begin(), onUpdate.end(), [id](const Entry& e) { return e.id == id; });
    if (it == onUpdate.end()) {
        return false;
    }
    onUpdate.erase(it);
    return true;
}

std::vector<TimelineDirectorHelper::CallbackId> TimelineDirectorHelper::RegisteredActions() const
{
    std::vector<CallbackId> ids;
    for (const Entry& e : onUpdate) {
        ids.push_back(e.id);
    }
    return ids;
}

void TimelineDirectorHelper::SetTimeScale(float value)
{
    timeScale = value;
    if (std::fabs(value - 1.0f) > 0.001f) {
        if (Engine::PlayableDirector* d = Director()) {
            d->SetTimeUpdateMode(Engine::DirectorUpdateMode::Manual);
        }
    }
}

void TimelineDirectorHelper::Awake()
{
    director = Engine::Handle<Engine::PlayableDirector>(gameObject().GetComponent<Engine::PlayableDirector>());
}

void TimelineDirectorHelper::Update()
{
    Engine::PlayableDirector* d = Director();
    if (d == nullptr) {
        return;
    }
    // Other modes are left alone here, and their callbacks just read the time. At time 3, a 0.02 s
    // frame with scale 1.5 moves a manual director to 3.03.
    if (d->TimeUpdateMode() == Engine::DirectorUpdateMode::Manual) {
        d->SetTime(d->GetTime() + Engine::Time::DeltaTime() * timeScale);
        d->Evaluate();
    }
    // A snapshot: a callback may remove itself or others (those removed are skipped).
    auto snapshot = onUpdate;
    for (const Entry& e : snapshot) {
        // Looked up again for each entry because an earlier callback may have changed the list or
        // destroyed the director. The snapshot shares ownership of the callables, so one that
        // removes itself stays alive until it returns.
        bool present = std::any_of(onUpdate.begin(), onUpdate.end(), [&](const Entry& x) { return x.id == e.id; });
        Engine::PlayableDirector* current = Director();
        if (present && current != nullptr) {
            (*e.callback)(current->GetTime());
        }
    }
}

void TimelineDirectorHelper::RegisterType()
{
    Engine::ComponentType<TimelineDirectorHelper>("TimelineDirectorHelper");
}

} // namespace Kelvane::CustomTimeline
