#pragma once

#include "engine/scene/CallbackList.h"
#include "engine/scene/Handle.h"
#include "engine/timeline/PlayableDirector.h"
#include "framework/screenflow/queueaction/BaseQueueAction.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// Plays a timeline director when it starts and completes when the director reports that it stopped (its playback
// ended or was stopped, or the director went away while playing). The director is held by a weak handle: one
// that is gone by the start is reported on the log, and the action never completes.
class PlayTimelineQueueAction : public BaseQueueAction {
public:
    PlayTimelineQueueAction(std::string actionId, std::string location, Engine::PlayableDirector& timeline);

    // Listens to the director's stop, then executes.
    void Execute() override;
    void Dispose() override;

    Engine::PlayableDirector* Timeline() const { return timeline.Get(); }

protected:
    void Action() override;

private:
    Engine::Handle<Engine::PlayableDirector> timeline;
    Engine::CallbackList<Engine::PlayableDirector&>::Connection stopped;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
