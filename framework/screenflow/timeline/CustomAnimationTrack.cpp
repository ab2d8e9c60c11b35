/*
 * Supplies the two halves of the animation track: clips that carry the settings, and the mixer
 * that reads them back from its inputs. The mixer needs neither the graph, the owner nor the input
 * count.
 */
#include "framework/screenflow/timeline/CustomAnimationTrack.h"

#include "framework/screenflow/timeline/CustomAnimationMixerBehaviour.h"

namespace Kelvane::CustomTimeline {

std::unique_ptr<Engine::ClipAsset> CustomAnimationTrack::CreateClipAsset()
{
    return std::make_unique<CustomAnimationClip>();
}

std::unique_ptr<Engine::PlayableBehaviour> CustomAnimationTrack::CreateTrackMixer(Engine::PlayableGraph&,
                                                                                  Engine::GameObject&, int)
{
    return std::make_unique<CustomAnimationMixerBehaviour>();
}

} // namespace Kelvane::CustomTimeline
