/*
 * Adds click listeners and remembers each as a button handle with a listener id, so that RemoveAll
 * can take off just those. The other ways of adding all end in the Add that takes a reference, the
 * one place that records a pair.
 */
#include "game/ui/common/ButtonListeners.h"

#include "engine/scene/GameObject.h"
#include "game/model/managers/AudioManager.h"

namespace UI {

void ButtonListeners::Add(Engine::Button& button, std::function<void()> listener, Engine::LifetimeToken owner)
{
    listeners.emplace_back(Engine::Handle<Engine::Button>(button),
                           button.OnClick().AddListener(std::move(listener), std::move(owner)));
}

void ButtonListeners::Add(Engine::Button* button, std::function<void()> listener, Engine::LifetimeToken owner)
{
    if (button != nullptr) {
        Add(*button, std::move(listener), std::move(owner));
    }
}

void ButtonListeners::AddClickSounds(const Engine::GameObject& root, Managers::AudioManager& audio,
                                     Engine::LifetimeToken owner)
{
    AddClickSound(root, audio, true, std::move(owner));
}

void ButtonListeners::AddClickSound(const Engine::GameObject& root, Managers::AudioManager& audio, bool includeInactive,
                                    Engine::LifetimeToken owner)
{
    // Each listener holds a handle, not the reference, so a click after the audio manager is gone
    // plays nothing.
    Engine::Handle<Managers::AudioManager> sound(audio);
    for (Engine::Button* button : root.GetComponentsInChildren<Engine::Button>(includeInactive)) {
        // The token is copied, not moved, because every button in the loop needs it.
        Add(
            *button,
            [sound] {
                if (sound) {
                    sound->PlaySFXByName(ClickSound);
                }
            },
            owner);
    }
}

void ButtonListeners::RemoveAll()
{
    for (auto& [button, id] : listeners) {
        if (Engine::Button* live = button.Get()) {
            live->OnClick().RemoveListener(id);
        }
    }
    // Emptied so that a second call, such as the destructor's after a Dispose, finds nothing to
    // remove.
    listeners.clear();
}

} // namespace UI
