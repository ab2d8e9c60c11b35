/*
 * Turns the stop callback of a timeline into a task that callers can await. Awake subscribes to
 * both directors; PlayAnim then stores a new completion source, switches input off and starts the
 * director, and OnAnimComplete completes that source and switches input on again. The intro and
 * the outro share this one source, which IsPlaying also checks, and that keeps them from
 * overlapping.
 */
#include "framework/screenflow/view/UIScreenTransition.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/ui/EventSystem.h"

namespace Kelvane::Scripts::Utilities::UIStuff {

Engine::PlayableDirector* UIScreenTransition::IntroAnimation() const
{
    return introAnimation.Get();
}

Engine::PlayableDirector* UIScreenTransition::OutroAnimation() const
{
    return outroAnimation.Get();
}

void UIScreenTransition::Awake()
{
    eventSystem = Engine::Handle<Engine::EventSystem>(Engine::EventSystem::Current());
    auto listen = [this](Engine::PlayableDirector* director,
                         Engine::CallbackList<Engine::PlayableDirector&>::Connection& to, const std::string& warning) {
        // PlayAnim makes the same test and completes at once, so a director skipped here for lack
        // of a timeline leaves no caller waiting.
        if (director == nullptr || !director->PlayableAsset()) {
            Engine::Log::Warning(warning);
            return;
        }
        director->SetPlayOnAwake(false);
        to = director->Stopped().Subscribe([this](Engine::PlayableDirector& stopped) { OnAnimComplete(stopped); });
    };
    listen(introAnimation.Get(), introStopped, "Intro Animation for " + Name() + " is not available");
    listen(outroAnimation.Get(), outroStopped, "Outro animation for " + Name() + " is not available");
}

bool UIScreenTransition::IsPlaying() const
{
    // The source is kept after it completes, so both tests count: null means nothing has played
    // yet, completed means the last transition has ended.
    return animationTask && !animationTask->IsCompleted();
}

Engine::Task<void> UIScreenTransition::PlayIntroAnim()
{
    return PlayAnim(introAnimation.Get());
}

Engine::Task<void> UIScreenTransition::PlayOutroAnim()
{
    return PlayAnim(outroAnimation.Get());
}

Engine::Task<void> UIScreenTransition::PlayAnim(Engine::PlayableDirector* director)
{
    if (director == nullptr || !director->PlayableAsset() || IsPlaying()) {
        return Engine::CompletedTask();
    }
    // The source, its task and the input switch all come before Play: if the director stopped
    // during that call, OnAnimComplete would otherwise complete the previous source, and input
    // would go off after it had been turned on.
    animationTask = std::make_unique<Engine::CompletionSource<>>();
    Engine::Task<void> done = animationTask->Task();
    SetLookInput(false);
    director->Play();
    return done;
}

void UIScreenTransition::OnAnimComplete(Engine::PlayableDirector&)
{
    // Null when a director stops before PlayAnim has started anything, for instance because other
    // code played it.
    if (animationTask) {
        animationTask->TrySetResult();
    }
    SetLookInput(true);
}

void UIScreenTransition::SetLookInput(bool value)
{
    if (!lockInput) {
        return;
    }
    if (Engine::EventSystem* events = eventSystem.Get()) {
        events->SetEnabled(value);
    }
}

void UIScreenTransition::RegisterType()
{
    Engine::ComponentType<UIScreenTransition>("UIScreenTransition")
        .Field("introAnimation", &UIScreenTransition::introAnimation)
        .Field("outroAnimation", &UIScreenTransition::outroAnimation)
        .Field("lockInput", &UIScreenTransition::lockInput);
}

} // namespace Kelvane::Scripts::Utilities::UIStuff
