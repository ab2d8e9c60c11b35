#pragma once

#include "engine/tween/Tween.h"
#include "framework/screenflow/queueaction/BaseQueueAction.h"

namespace Kelvane::Scripts::ScreenFlow::QueueAction {

// Plays a tween when it starts and completes when the tween completes or is killed. The tween is paused when the
// action is made; Execute sets its completion and kill callbacks (replacing those it had). A tween that ends
// because its target went away runs neither callback, so its action never completes.
class PlayTweenQueueAction : public BaseQueueAction {
public:
    PlayTweenQueueAction(std::string actionId, std::string location, Engine::Tween tween);

    void Execute() override;

    const Engine::Tween& GetTween() const { return _tween; }

protected:
    void Action() override;

private:
    Engine::Tween _tween;
};

} // namespace Kelvane::Scripts::ScreenFlow::QueueAction
