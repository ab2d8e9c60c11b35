#pragma once

#include "engine/async/CompletionSource.h"
#include "engine/async/Task.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>

namespace Engine {
class EventSystem;
class PlayableDirector;
} // namespace Engine

namespace Kelvane::Scripts::Utilities::UIStuff {

// Plays a view's intro and outro timelines and, with `lockInput` (the default), switches the UI's event system
// off while one plays, so that no button anywhere takes input during a transition.
//
// One transition at a time: a transition asked for while another one of this view plays completes at once
// without playing, and the running one is left alone. The transition ends when its director stops (each
// timeline must stop on its own: wrap mode None), which turns input back on. A transition whose director has
// no timeline completes at once and leaves input alone. The input lock is the event system's on/off switch,
// not a count: the first transition to end turns input on again, even while another view's still plays.
class UIScreenTransition : public Engine::Component {
public:
    UIScreenTransition() = default;
    UIScreenTransition(const UIScreenTransition&) = delete;

    Engine::PlayableDirector* IntroAnimation() const;
    Engine::PlayableDirector* OutroAnimation() const;
    bool LockInput() const { return lockInput; }
    void SetLockInput(bool value) { lockInput = value; }

    Engine::Task<void> PlayIntroAnim();
    Engine::Task<void> PlayOutroAnim();
    // A transition has started and not yet ended.
    bool IsPlaying() const;

    // Takes the current event system; switches the directors' play-on-wake off and listens for their stop.
    void Awake() override;

    // Registers UIScreenTransition for templates: "introAnimation", "outroAnimation" (directors), "lockInput".
    static void RegisterType();

private:
    Engine::Task<void> PlayAnim(Engine::PlayableDirector* director);
    void OnAnimComplete(Engine::PlayableDirector& director);
    void SetLookInput(bool value);

    Engine::Handle<Engine::PlayableDirector> introAnimation;
    Engine::Handle<Engine::PlayableDirector> outroAnimation;
    bool lockInput = true;
    Engine::Handle<Engine::EventSystem> eventSystem;
    std::unique_ptr<Engine::CompletionSource<>> animationTask;
    Engine::CallbackList<Engine::PlayableDirector&>::Connection introStopped;
    Engine::CallbackList<Engine::PlayableDirector&>::Connection outroStopped;
};

} // namespace Kelvane::Scripts::Utilities::UIStuff
