/*
 * Runs timeline playback as a small state machine over a graph that is built on demand. Once per
 * frame a shared runner calls Advance on the enabled directors, which moves the time and passes
 * control to Step. Step applies the wrap mode, EvaluateAt runs the graph, and RunPending then
 * carries out the stops and pauses that behaviours asked for meanwhile. While the evaluating flag
 * is set, Stop and Pause are queued, and changing the asset or rebuilding the graph throws.
 */
#include "engine/timeline/PlayableDirector.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/timeline/PlayableGraph.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineFieldCodecs.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// The enabled directors, moved on once per frame after the tweens.
class DirectorRunner {
public:
    static DirectorRunner& Get()
    {
        static DirectorRunner runner;
        return runner;
    }
    // The frame loop is made first, so it outlives the runner's registration at exit.
    DirectorRunner() { FrameLoop::Main(); }
    // The frame callback is registered when the first director arrives, and again if the
    // registration has become inactive.
    void Add(PlayableDirector& d)
    {
        if (!registration.IsActive()) {
            registration = FrameLoop::Main().Add(
                FramePhase::Tweens, [this] { Step(); }, 10);
        }
        directors.emplace_back(&d);
    }
    void Remove(PlayableDirector& d)
    {
        ObjectId id = d.Id();
        // Handles whose director no longer exists are swept out along the way.
        std::erase_if(directors, [id](const Handle<PlayableDirector>& h) { return h.Id() == id || !h; });
    }

private:
    void Step()
    {
        // A snapshot: directors may be enabled, disabled or destroyed by what they drive.
        Detail::BusyScope busy;
        // A director added during this loop gets its first Advance in the next frame; one stopped
        // during it is skipped by the state check in Advance.
        auto snapshot = directors;
        for (auto& h : snapshot) {
            if (PlayableDirector* d = h.Get()) {
                d->Advance();
            }
        }
    }
    std::vector<Handle<PlayableDirector>> directors;
    FrameLoop::Registration registration;
};

} // namespace

PlayableDirector::PlayableDirector() = default;

// Bindings made in code, the time, the playback state and the event listeners are not copied
// either.
PlayableDirector::PlayableDirector(const PlayableDirector& other)
    : Component(other), asset(other.asset), playOnAwake(other.playOnAwake), playOnEnable(other.playOnEnable),
      wrapMode(other.wrapMode), updateMode(other.updateMode), templateBindings(other.templateBindings)
{
}

PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::SetPlayableAsset(std::shared_ptr<TimelineAsset> value)
{
    if (evaluating) {
        throw InvalidOperationException("The timeline of '" + Name() + "' can't change while it is being evaluated");
    }
    if (value == asset) {
        return;
    }
    // Stop fires the stopped event, and a listener may play again and so build a new graph on the
    // old asset. DropGraph removes that one too before the asset is replaced, because graph nodes
    // point to the asset's tracks and clips.
    Stop();
    DropGraph();
    // Bindings to track objects belong to the old asset and go with it; bindings by name stay and
    // can match tracks of the new one.
    std::erase_if(codeBindings, [](const CodeBinding& b) { return b.track != nullptr; });
    reportedUnbound.clear();
    asset = std::move(value);
}

void PlayableDirector::SetTime(double seconds)
{
    // Negative and non-finite times become 0. There is no upper limit here: Step wraps or holds a
    // time past the end, and the graph clamps it.
    time = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

double PlayableDirector::Duration() const
{
    return asset ? asset->Duration() : 0;
}

void PlayableDirector::EnsureGraph()
{
    if (!graph && asset) {
        // The member is set before Build, so mixers and behaviours created there can already reach
        // the graph through Graph().
        graph = std::make_unique<PlayableGraph>(*this, *asset);
        graph->Build();
        ReportUnboundTracks();
    }
}

// A track that acts on an object but has none does nothing; say so once per track, so a template
// whose binding names the wrong track is found, while the rest of the timeline plays.
void PlayableDirector::ReportUnboundTracks()
{
    for (const TrackAsset* track : asset->GetOutputTracks()) {
        if (!track->NeedsBinding() || track->IsMutedInHierarchy() || GetGenericBinding(*track) != nullptr ||
            std::find(reportedUnbound.begin(), reportedUnbound.end(), track) != reportedUnbound.end()) {
            continue;
        }
        reportedUnbound.push_back(track);
        const std::string& source = asset->SourceName().empty() ? std::string("timeline") : asset->SourceName();
        Log::Error(source + ": the track \"" + track->Name() + "\" (" + track->TypeName() + ") of the director on \"" +
                   transform().Path() + "\" is bound to nothing, so it does nothing; bind it in the director's " +
                   "\"bindings\" or with SetGenericBinding");
    }
}

void PlayableDirector::DropGraph()
{
    if (graph) {
        // The member is emptied before the teardown callbacks run, so a Stop called from one of
        // them finds no graph and can't tear it down twice.
        auto old = std::move(graph);
        old->Stop();
    }
}

void PlayableDirector::EvaluateAt(double at, double delta, EvaluationType type)
{
    // Behaviours may destroy objects, this director included: memory stays until the evaluation is over.
    Detail::BusyScope busy;
    EnsureGraph();
    if (!graph) {
        return;
    }
    // The flag covers the graph's whole evaluation, since the graph is on the call stack and must
    // not be destroyed or replaced by a behaviour.
    evaluating = true;
    try {
        graph->Evaluate(at, delta, type, [this](const TrackAsset& track) { return GetGenericBinding(track); });
    } catch (...) {
        // Without this reset, later calls to Stop and Pause would be queued with no evaluation
        // left to finish.
        evaluating = false;
        throw;
    }
    evaluating = false;
}

// Expects the time to be moved on already; a time equal to the duration counts as the end.
void PlayableDirector::Step(double delta, EvaluationType type)
{
    double duration = Duration();
    if (time < duration) {
        EvaluateAt(time, delta, type);
        RunPending();
        return;
    }
    switch (wrapMode) {
    case DirectorWrapMode::Loop:
        // Keeps the overshoot, so loops don't drift: with a duration of 4, a time of 9.5 becomes
        // 1.5. An empty timeline stays at 0.
        time = duration > 0 ? std::fmod(time, duration) : 0;
        EvaluateAt(time, delta, type);
        RunPending();
        break;
    case DirectorWrapMode::Hold:
        // Pulls the time back to the end on each frame, so it doesn't run on while the director
        // stays in the Playing state.
        time = duration;
        EvaluateAt(time, delta, type);
        RunPending();
        break;
    case DirectorWrapMode::None:
        time = duration;
        EvaluateAt(time, delta, type);
        if (state != DirectorState::Stopped) {
            // The end goes through the same queue as a behaviour's own Stop, so a stop requested
            // during the last frame and the natural end fire one event together.
            pendingStop = true;
        }
        RunPending();
        break;
    }
}

// Stops and pauses asked for by behaviours during an evaluation wait until it is over.
void PlayableDirector::RunPending()
{
    // Stop outranks a pause asked for in the same evaluation. The flags are cleared before the
    // calls because listeners may play the director again, and an old request would then hit the
    // new playback.
    if (pendingStop) {
        pendingStop = false;
        pendingPause = false;
        Stop();
    } else if (pendingPause) {
        pendingPause = false;
        Pause();
    }
}

void PlayableDirector::Play()
{
    if (!asset || state == DirectorState::Playing) {
        return;
    }
    // Resuming fires no played event and evaluates nothing here; the next Advance or Evaluate goes
    // on from the held time.
    if (state == DirectorState::Paused) {
        Resume();
        return;
    }
    // A finished None playback leaves the time at the duration, and without this reset it would
    // end again at once. Loop and Hold deal with such a time in Step.
    if (wrapMode == DirectorWrapMode::None && time >= Duration()) {
        time = 0;
    }
    state = DirectorState::Playing;
    played.Invoke(*this);
    // A played listener may have stopped or paused the director. When Play is called by a
    // behaviour during an evaluation, the first frame is left to the next Advance or Evaluate.
    if (state == DirectorState::Playing && !evaluating) {
        Step(0, EvaluationType::Playback);
    }
}

void PlayableDirector::Pause()
{
    if (state != DirectorState::Playing) {
        return;
    }
    if (evaluating) {
        pendingPause = true;
        return;
    }
    state = DirectorState::Paused;
    // The graph is kept for resuming. PauseClips marks the clips as not playing, so the next
    // evaluation calls OnBehaviourPlay again for those under the play head.
    if (graph) {
        graph->PauseClips();
    }
    paused.Invoke(*this);
}

void PlayableDirector::Resume()
{
    if (state == DirectorState::Paused) {
        state = DirectorState::Playing;
    }
}

void PlayableDirector::Stop()
{
    if (evaluating) {
        pendingStop = true;
        return;
    }
    Detail::BusyScope busy;
    bool wasRunning = state != DirectorState::Stopped;
    // Set before the teardown, so callbacks see a stopped director and a nested Stop doesn't fire
    // the event a second time.
    state = DirectorState::Stopped;
    DropGraph();
    if (wasRunning) {
        // Last: a listener may play the director again, or destroy it.
        stopped.Invoke(*this);
    }
}

void PlayableDirector::Evaluate()
{
    if (!asset || evaluating) {
        return;
    }
    // Going through Step lets a manually driven playback loop, hold or end; otherwise the time is
    // evaluated as it stands.
    if (state == DirectorState::Playing && updateMode == DirectorUpdateMode::Manual) {
        Step(0, EvaluationType::Evaluate);
        return;
    }
    EvaluateAt(time, 0, EvaluationType::Evaluate);
    RunPending();
}

void PlayableDirector::RebuildGraph()
{
    if (evaluating) {
        throw InvalidOperationException("The graph of '" + Name() + "' can't be rebuilt while it is being evaluated");
    }
    DropGraph();
    // A running or paused director gets its new graph at once, with no clip marked as playing, so
    // clips under the play head receive OnBehaviourPlay again. A stopped one waits for the next
    // Play or Evaluate.
    if (state != DirectorState::Stopped) {
        EnsureGraph();
    }
}

void PlayableDirector::Advance()
{
    if (state != DirectorState::Playing || updateMode == DirectorUpdateMode::Manual) {
        return;
    }
    double delta =
        updateMode == DirectorUpdateMode::GameTime ? Engine::Time::DeltaTime() : Engine::Time::UnscaledDeltaTime();
    // The time moves first and may pass the end; Step brings it back into range before evaluating.
    time += delta;
    Step(delta, EvaluationType::Playback);
}

// A null target is stored as an entry rather than removing one. It therefore hides a template
// binding of the same track, which ClearGenericBinding would let through again.
void PlayableDirector::SetGenericBinding(const TrackAsset& track, Object* target)
{
    for (auto& b : codeBindings) {
        if (b.track == &track) {
            b.target = Handle<Object>(target);
            return;
        }
    }
    codeBindings.push_back({&track, {}, Handle<Object>(target)});
}

void PlayableDirector::SetGenericBinding(std::string_view trackName, Object* target)
{
    if (asset) {
        // A name found in the current asset turns into a binding to that track, which is dropped
        // when the asset changes. A name that isn't found is stored as text and survives the
        // change.
        if (TrackAsset* track = asset->FindTrack(trackName)) {
            SetGenericBinding(*track, target);
            return;
        }
    }
    for (auto& b : codeBindings) {
        if (b.track == nullptr && b.name == trackName) {
            b.target = Handle<Object>(target);
            return;
        }
    }
    codeBindings.push_back({nullptr, std::string(trackName), Handle<Object>(target)});
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset& track) const
{
    // The first match decides, even if its target is null or destroyed: the track itself, then its
    // name in code, then the template.
    for (const auto& b : codeBindings) {
        if (b.track == &track) {
            return b.target.Get();
        }
    }
    for (const auto& b : codeBindings) {
        if (b.track == nullptr && b.name == track.Name()) {
            return b.target.Get();
        }
    }
    for (const auto& b : templateBindings) {
        if (b.track == track.Name()) {
            return b.target.Get();
        }
    }
    return nullptr;
}

void PlayableDirector::ClearGenericBinding(const TrackAsset& track)
{
    std::erase_if(codeBindings,
                  [&](const CodeBinding& b) { return b.track == &track || (!b.track && b.name == track.Name()); });
}

void PlayableDirector::Start()
{
    // With playOnEnable also set, a playback may already be running, and Play then returns at
    // once.
    if (playOnAwake && asset) {
        Play();
    }
}

void PlayableDirector::OnEnable()
{
    DirectorRunner::Get().Add(*this);
    if (playOnEnable && asset) {
        // Disabling stopped the last playback, so this one starts from 0.
        SetTime(0);
        Play();
    }
}

void PlayableDirector::OnDisable()
{
    // Leaves the runner before Stop, whose listeners may play the director again; such a playback
    // isn't advanced while disabled.
    DirectorRunner::Get().Remove(*this);
    Stop();
}

void PlayableDirector::OnDestroy()
{
    DirectorRunner::Get().Remove(*this);
    // Destruction tears the graph down without a stopped event. During an evaluation the graph is
    // left in place, since its loop is still running.
    if (!evaluating) {
        DropGraph();
    }
}

void PlayableDirector::RegisterType()
{
    static EnumType<DirectorWrapMode> wrapNames{
        {"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}};
    static EnumType<DirectorUpdateMode> updateNames{{"GameTime", DirectorUpdateMode::GameTime},
                                                    {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime},
                                                    {"Manual", DirectorUpdateMode::Manual}};
    // These strings are the keys templates use, and some differ from the member names, so renaming
    // one breaks existing templates.
    ComponentType<PlayableDirector>("PlayableDirector")
        .Field("timeline", &PlayableDirector::asset)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("playOnEnable", &PlayableDirector::playOnEnable)
        .Field("wrapMode", &PlayableDirector::wrapMode)
        .Field("timeUpdateMode", &PlayableDirector::updateMode)
        .Field("bindings", &PlayableDirector::templateBindings);
}

} // namespace Engine
