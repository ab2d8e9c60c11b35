#pragma once

#include "engine/core/Lifetime.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Managers {
class AudioManager;
}

namespace UI {

// The click listeners a presenter adds to the buttons of its view, so that its Dispose can take away exactly
// those and every opening starts from clean buttons. Buttons are held by weak handles: one destroyed with its
// view is skipped. Every listener is tied to the owner's lifetime token, so none runs once its owner is gone.
// Main thread only.
class ButtonListeners {
public:
    // The sound every button of the game's screens plays when it is clicked.
    static constexpr const char* ClickSound = "click_button";

    ButtonListeners() = default;
    ButtonListeners(const ButtonListeners&) = delete;
    ButtonListeners& operator=(const ButtonListeners&) = delete;
    ~ButtonListeners() { RemoveAll(); }

    void Add(Engine::Button& button, std::function<void()> listener, Engine::LifetimeToken owner);
    // The same for a button a view may lack: nothing for a null button.
    void Add(Engine::Button* button, std::function<void()> listener, Engine::LifetimeToken owner);
    // Every button under `root`, inactive ones included, also plays "click_button" through `audio`.
    void AddClickSounds(const Engine::GameObject& root, Managers::AudioManager& audio, Engine::LifetimeToken owner);
    // The same, leaving out the inactive buttons unless `includeInactive`.
    void AddClickSound(const Engine::GameObject& root, Managers::AudioManager& audio, bool includeInactive,
                       Engine::LifetimeToken owner);
    // Removes every listener added since the last RemoveAll.
    void RemoveAll();

    size_t Count() const { return listeners.size(); }

private:
    std::vector<std::pair<Engine::Handle<Engine::Button>, Engine::UIEvent<>::ListenerId>> listeners;
};

} // namespace UI
