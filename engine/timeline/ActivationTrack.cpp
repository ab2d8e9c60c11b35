/*
 * Keeps a bound object active while at least one of the track's inputs is playing, and inactive
 * otherwise. ReadSettings picks what happens at the end, and CreateTrackMixer hands that choice to
 * the mixer. ProcessFrame then drives the object and remembers it with its starting state, which
 * OnGraphStop relies on when it applies the choice.
 */
#include "engine/timeline/ActivationTrack.h"

#include "engine/scene/GameObject.h"
#include "engine/timeline/Playable.h"
#include "engine/timeline/PropertyBindings.h"
#include "engine/timeline/TimelineParams.h"

namespace Engine {

void ActivationTrack::ReadSettings(TimelineParams& params)
{
    const nlohmann::json* raw = params.Raw("postPlayback");
    if (raw == nullptr) {
        // Without the setting, postPlayback keeps the value it already had.
        return;
    }
    auto scope = params.Reader().Member("postPlayback");
    std::string name;
    FieldCodec<std::string>::Read(*raw, name, params.Reader());
    if (name == "LeaveAsIs") {
        postPlayback = ActivationPostPlayback::LeaveAsIs;
    } else if (name == "Active") {
        postPlayback = ActivationPostPlayback::Active;
    } else if (name == "Inactive") {
        postPlayback = ActivationPostPlayback::Inactive;
    } else if (name == "Revert") {
        postPlayback = ActivationPostPlayback::Revert;
    } else {
        params.Reader().Fail("unknown postPlayback \"" + name + "\" (one of: LeaveAsIs, Active, Inactive, Revert)");
    }
}

std::unique_ptr<PlayableBehaviour> ActivationTrack::CreateTrackMixer(PlayableGraph&, GameObject&, int)
{
    return std::make_unique<ActivationMixer>(postPlayback);
}

void ActivationMixer::ProcessFrame(Playable& playable, const FrameData&, Object* playerData)
{
    GameObject* go = PropertyBindings::ObjectOf(playerData);
    if (go == nullptr) {
        return;
    }
    // Runs only when the target changes, and before SetActive below, so initialActive holds the
    // state from before this mixer touched the object. Reading it every frame would make Revert
    // restore the mixer's own last result.
    if (target.Id() != go->Id()) {
        target = Handle<GameObject>(go);
        initialActive = go->ActiveSelf();
    }
    // One playing input is enough; with no inputs this stays false and the object is switched off.
    bool active = false;
    for (int i = 0; i < playable.InputCount(); ++i) {
        active = active || playable.GetInput(i).IsPlaying();
    }
    if (go->ActiveSelf() != active) {
        go->SetActive(active);
    }
}

void ActivationMixer::OnGraphStop(Playable&)
{
    GameObject* go = target.Get();
    if (go == nullptr) {
        return;
    }
    switch (postPlayback) {
    case ActivationPostPlayback::LeaveAsIs:
        break;
    case ActivationPostPlayback::Active:
        go->SetActive(true);
        break;
    case ActivationPostPlayback::Inactive:
        go->SetActive(false);
        break;
    case ActivationPostPlayback::Revert:
        go->SetActive(initialActive);
        break;
    }
}

} // namespace Engine
