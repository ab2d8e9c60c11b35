#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace Engine {
class Text;
class UIImage;
} // namespace Engine

// The older kit's loading screen: a dotted "Loading" text and a filling bar, then the scene "Test".
//
// When it starts, two routines run at once, both ending with the component:
//   text  "Loading." and then, every timeLoad (0.25 s of game time), "Loading..", "Loading...", "Loading",
//         "Loading.", "Loading.." and "Loading..." (1.5 s in all); with the last text the text's object is
//         shown and the single load of the scene "Test" starts through the asset system;
//   bar   after 0.1 s, each frame adds the frame time to the elapsed time and fills the bar to
//         timeLoading x (elapsed / timeLoading, within 0..1), the elapsed seconds up to timeLoading, so the bar
//         is full after 1 s; it stops once timeLoading (1.5 s) has passed.
// Without an asset system the scene load is logged as an error. Main thread only.
class LoadingController : public Engine::Component {
public:
    static constexpr const char* SceneToLoad = "Test";

    LoadingController() = default;
    // A copy starts without a running routine.
    LoadingController(const LoadingController& other);

    // Template fields.
    float timeLoading = 1.5f;
    Engine::Handle<Engine::Text> txtLoading;
    Engine::Handle<Engine::UIImage> imgProcess;
    float timeLoad = 0.25f;
    // Nothing reads it.
    bool isLoading = false;

    void Start() override;

    // Registers LoadingController for templates and scenes: "timeLoading", "txtLoading", "imgProcess",
    // "timeLoad", "isLoading".
    static void RegisterType();

private:
    Engine::Task<void> LoadingText();
    Engine::Task<void> LoadingBar();
    void SetText(std::string text);

    // The running text routine.
    Engine::Task<void> co;
};
