#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/timeline/PlayableDirector.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kelvane::CustomTimeline {

// Sits beside a director (TimelineDirectorExtensions adds it for the range and time-scale plays)
// and drives it each frame: a director in manual update mode is moved on by the frame's game time
// times `TimeScale` and evaluated; then OnUpdate's callbacks get the director's time. Setting a time
// scale other than 1 switches the director to manual update mode for good. Main thread only.
class TimelineDirectorHelper : public Engine::Component {
public:
    using UpdateCallback = std::function<void(double directorTime)>;
    using CallbackId = uint64_t;

    TimelineDirectorHelper() = default;
    // A copy (a cloned object) keeps the time scale and times; its callbacks and director are its own.
    TimelineDirectorHelper(const TimelineDirectorHelper& other);

    // The director on the helper's object (null when it has none, or it is gone).
    Engine::PlayableDirector* Director() const;

    // Adds a callback to OnUpdate and to RegisteredActions; returns its id for removal.
    CallbackId AddOnUpdate(UpdateCallback callback);
    // Removes it from both; false when no callback has this id.
    bool RemoveOnUpdate(CallbackId id);
    // The ids of the callbacks added through AddOnUpdate and not removed, in the order added.
    std::vector<CallbackId> RegisteredActions() const;

    float TimeScale() const { return timeScale; }
    void SetTimeScale(float value);
    double startTime = 0;
    double endTime = 0;

    void Awake() override;
    void Update() override;

    static void RegisterType();

private:
    struct Entry {
        CallbackId id;
        std::shared_ptr<UpdateCallback> callback;
    };

    Engine::Handle<Engine::PlayableDirector> director;
    std::vector<Entry> onUpdate;
    CallbackId nextId = 1;
    float timeScale = 1;
};

} // namespace Kelvane::CustomTimeline
