/*
 * Builds the nodes of one timeline and drives their callbacks at a given time. Build makes an
 * output per track, holding a mixer and its clip nodes, and Evaluate goes through the outputs in
 * that order, updating weights and clip times, pausing and starting clips, then running the clips'
 * frames and the mixer's. The playing flag on a clip node pairs the play and pause callbacks. Stop
 * ends the graph for good; the director makes a new one for another playback.
 */
#include "engine/timeline/PlayableGraph.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TrackAsset.h"

#include <algorithm>
#include <exception>
#include <string>

namespace Engine {

namespace {
// Behaviour callbacks run behind this: a failure is logged and the evaluation goes on.
template <class F> void Guard(F&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception(e);
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}
} // namespace

PlayableGraph::PlayableGraph(PlayableDirector& director, TimelineAsset& asset) : director(&director), asset(&asset) {}

PlayableGraph::~PlayableGraph() = default;

GameObject& PlayableGraph::Owner() const
{
    return director->gameObject();
}

// The graph keeps no playback state of its own and asks the director.
bool PlayableGraph::IsPlaying() const
{
    return director->State() == DirectorState::Playing;
}

const TrackAsset& PlayableGraph::GetOutputTrack(int index) const
{
    if (index < 0 || index >= OutputCount()) {
        throw ArgumentOutOfRangeException("index",
                                          "output " + std::to_string(index) + " of " + std::to_string(OutputCount()));
    }
    return *outputs[static_cast<size_t>(index)].track;
}

Playable& PlayableGraph::GetOutputMixer(int index) const
{
    if (index < 0 || index >= OutputCount()) {
        throw ArgumentOutOfRangeException("index",
                                          "output " + std::to_string(index) + " of " + std::to_string(OutputCount()));
    }
    return *outputs[static_cast<size_t>(index)].mixer;
}

Playable& PlayableGraph::Add(std::unique_ptr<PlayableBehaviour> behaviour, const TrackAsset* track,
                             const TimelineClip* clip)
{
    // Nodes are allocated one by one, so the pointers kept in outputs and mixer inputs stay valid
    // while this vector grows.
    nodes.push_back(std::make_unique<Playable>(*this, std::move(behaviour), track, clip));
    return *nodes.back();
}

void PlayableGraph::Build()
{
    GameObject& owner = Owner();
    for (TrackAsset* track : asset->GetOutputTracks()) {
        // The mixer first: a track may hand its clips what it finds while it makes its mixer (the
        // bound object, say) before their playbacks copy their templates.
        Output output{track, nullptr, {}};
        std::unique_ptr<PlayableBehaviour> mixer;
        // If the factory throws or returns null, the node gets an empty behaviour, so the track's
        // clips still run. The same holds for a clip's behaviour below.
        Guard([&] { mixer = track->CreateTrackMixer(*this, owner, track->ClipCount()); });
        output.mixer = &Add(std::move(mixer), track, nullptr);
        output.mixer->SetDuration(asset->Duration());
        for (TimelineClip* clip : track->GetClips()) {
            std::unique_ptr<PlayableBehaviour> behaviour;
            if (clip->Asset() != nullptr) {
                Guard([&] { behaviour = clip->Asset()->CreatePlayable(*this, owner); });
            }
            Playable& node = Add(std::move(behaviour), track, clip);
            node.SetDuration(clip->Duration());
            // The node goes into both lists, so index i means the same clip in output.clips and in
            // the mixer's inputs; Evaluate depends on this.
            output.clips.push_back(&node);
            output.mixer->AddInput(node);
        }
        outputs.push_back(std::move(output));
    }
    // Starts after the last track is built, so OnGraphStart can see a complete graph. Within a
    // track the clips start before the mixer.
    for (auto& output : outputs) {
        for (Playable* clip : output.clips) {
            Guard([&] { clip->Behaviour().OnGraphStart(*clip); });
        }
        Guard([&] { output.mixer->Behaviour().OnGraphStart(*output.mixer); });
    }
}

void PlayableGraph::PauseClip(Playable& clip, const FrameData& info)
{
    if (!clip.IsPlaying()) {
        return;
    }
    // Cleared before the callback, so a behaviour that causes another pause from inside it isn't
    // called twice.
    clip.SetPlaying(false);
    Guard([&] { clip.Behaviour().OnBehaviourPause(clip, info); });
}

void PlayableGraph::Evaluate(double atTime, double delta, EvaluationType type,
                             const std::function<Object*(const TrackAsset&)>& bound)
{
    double duration = asset->Duration();
    time = std::clamp(atTime, 0.0, duration);
    // Clips are told separately that the play head is on the timeline's end, so WeightAt and
    // Covers can treat that moment differently from others.
    bool atEnd = time >= duration;
    for (auto& output : outputs) {
        const TrackAsset& track = *output.track;
        // Checked at each evaluation, so muting during playback pauses the track's clips once and
        // then leaves the track alone; its mixer isn't called either.
        if (track.IsMutedInHierarchy()) {
            FrameData info{delta, frameId, 0, type};
            for (Playable* clip : output.clips) {
                PauseClip(*clip, info);
            }
            continue;
        }
        // Looked up afresh each time, so a changed binding takes effect at the next evaluation
        // without a rebuild.
        Object* target = bound(track);
        // Weights and clip times first, then the clips that left or entered the play head.
        for (int i = 0; i < output.mixer->InputCount(); ++i) {
            Playable& clip = *output.clips[static_cast<size_t>(i)];
            const TimelineClip& c = *clip.Clip();
            output.mixer->SetInputWeight(i, c.WeightAt(time, atEnd));
            // Clips outside the play head get a time too, held at their nearer edge: for a clip
            // starting at 2 with a duration of 3, graph time 1 gives 0, 4 gives 2 and 6 gives 3.
            clip.SetTime(std::clamp(time - c.Start(), 0.0, c.Duration()));
        }
        // Clips that are left pause before new ones start, so on a cut between two clips of a
        // track the old one can release the object before the new one takes it.
        for (int i = 0; i < output.mixer->InputCount(); ++i) {
            Playable& clip = *output.clips[static_cast<size_t>(i)];
            if (!clip.Clip()->Covers(time, atEnd)) {
                PauseClip(clip, {delta, frameId, 0, type});
            }
        }
        for (int i = 0; i < output.mixer->InputCount(); ++i) {
            Playable& clip = *output.clips[static_cast<size_t>(i)];
            if (clip.Clip()->Covers(time, atEnd) && !clip.IsPlaying()) {
                // Marked before the callback and kept if it throws, so the clip still gets its
                // frames and a later pause.
                clip.SetPlaying(true);
                FrameData info{delta, frameId, output.mixer->GetInputWeight(i), type};
                Guard([&] { clip.Behaviour().OnBehaviourPlay(clip, info); });
            }
        }
        for (int i = 0; i < output.mixer->InputCount(); ++i) {
            Playable& clip = *output.clips[static_cast<size_t>(i)];
            // Clips started just above pass this check and get their first frame in the same
            // evaluation.
            if (!clip.IsPlaying()) {
                continue;
            }
            FrameData info{delta, frameId, output.mixer->GetInputWeight(i), type};
            Guard([&] { clip.Behaviour().PrepareFrame(clip, info); });
            Guard([&] { clip.Behaviour().ProcessFrame(clip, info, target); });
        }
        // The mixer comes last, when the clips' results for this frame are ready to be blended.
        Playable& mixer = *output.mixer;
        mixer.SetTime(time);
        FrameData info{delta, frameId, 1, type};
        Guard([&] { mixer.Behaviour().PrepareFrame(mixer, info); });
        Guard([&] { mixer.Behaviour().ProcessFrame(mixer, info, target); });
    }
    // Counted after the callbacks, so the first evaluation reports 0.
    ++frameId;
}

void PlayableGraph::PauseClips()
{
    // No time passes in a pause, so the clips see a delta and a weight of 0.
    FrameData info{0, frameId, 0, EvaluationType::Evaluate};
    for (auto& output : outputs) {
        for (Playable* clip : output.clips) {
            PauseClip(*clip, info);
        }
    }
}

void PlayableGraph::Stop()
{
    if (stopped) {
        return;
    }
    // Set first, so a call from one of the callbacks below returns at once.
    stopped = true;
    // Clips still playing get their pause before OnGraphStop, and a track's mixer stops after its
    // clips, so what it restores isn't overwritten by their teardown.
    PauseClips();
    for (auto& output : outputs) {
        for (Playable* clip : output.clips) {
            Guard([&] { clip->Behaviour().OnGraphStop(*clip); });
        }
        Guard([&] { output.mixer->Behaviour().OnGraphStop(*output.mixer); });
    }
}

} // namespace Engine
