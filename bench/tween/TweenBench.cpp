// The per-frame cost of what animates a screen: many running tweens on transforms, a director
// evaluating a view transition with three property tracks, and skeletons moving on their frames.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/async/FrameLoop.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Engine;

// One frame's pass over N endless tweens (moves, rotations and scales on N / 3 objects each).
void BM_TweenRunner_Step(benchmark::State& state)
{
    SceneManager::Reset();
    Tweens::KillAll();
    auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = GameObject::Create("T").transform();
        switch (i % 3) {
        case 0:
            Tweens::LocalMove(t, {1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
            break;
        case 1:
            Tweens::LocalRotate(t, {0, 0, 360}, 2).SetRelative().SetLoops(-1, LoopType::Incremental);
            break;
        default:
            Tweens::Scale(t, 1.2f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            break;
        }
    }
    FrameLoop::Main().Step(1.0 / 60.0); // every tween has started
    for (auto _ : state) {
        TweenRunner::Main().Step();
    }
    state.SetItemsProcessed(state.iterations() * count);
    Tweens::KillAll();
    SceneManager::Reset();
}
BENCHMARK(BM_TweenRunner_Step)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making and finishing a short tween (the cost of a button press's feedback).
void BM_Tween_MakeAndComplete(benchmark::State& state)
{
    SceneManager::Reset();
    Transform& t = GameObject::Create("T").transform();
    for (auto _ : state) {
        Tween tween = Tweens::LocalMoveY(t, 1, 0.2f);
        tween.Kill(true);
    }
    TweenRunner::Main().Step();
    SceneManager::Reset();
}
BENCHMARK(BM_Tween_MakeAndComplete);

// One evaluation of a view intro: a cross-fade, a scale and a position track.
void BM_Director_Evaluate(benchmark::State& state)
{
    SceneManager::Reset();
    auto asset = TimelineAsset::Parse(R"({"tracks": [
        {"type": "ScaleTrack", "name": "Pop", "clips": [
            {"start": 0, "duration": 0.6, "easeOut": 0.1, "params": {"from": 0.9, "to": 1, "ease": "OutBack"}},
            {"start": 0.5, "duration": 0.5, "easeIn": 0.1, "params": {"from": 1, "to": 1.1}}]},
        {"type": "PositionTrack", "name": "Slide", "clips": [
            {"start": 0, "duration": 1, "params": {"from": [0, -1, 0], "to": [0, 0, 0], "ease": "OutCubic"}}]},
        {"type": "PositionTrack", "name": "Drift", "params": {"space": "World"}, "clips": [
            {"start": 0.2, "duration": 0.6, "params": {"from": [0, 0, 0], "to": [1, 0, 0]}}]}]})",
                                      "bench.json");
    GameObject& view = GameObject::Create("View");
    auto& director = view.AddComponent<PlayableDirector>();
    director.SetPlayOnAwake(false);
    director.SetPlayableAsset(asset);
    for (TrackAsset* track : asset->GetOutputTracks()) {
        director.SetGenericBinding(*track, &view);
    }
    double time = 0;
    for (auto _ : state) {
        time = time >= 1 ? 0 : time + 1.0 / 60.0;
        director.SetTime(time);
        director.Evaluate();
    }
    SceneManager::Reset();
}
BENCHMARK(BM_Director_Evaluate);

// A frame of N skeletons walking through their frames (state update and sprite change).
void BM_SkeletonAnimation_Frame(benchmark::State& state)
{
    SceneManager::Reset();
    auto texture = Texture::FromImage({8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)}, "frames");
    auto data = SkeletonData::Parse(R"({"id": "walker", "animations": {"Move": {"frames": 6, "frameDuration": 0.05}}})",
                                    "bench.json", [&](const std::string& name) {
                                        return std::make_shared<Sprite>(name, texture, Rect{0, 0, 8, 8});
                                    });
    auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto& s = GameObject::Create("S").AddComponent<SkeletonAnimation>();
        s.SetSkeletonDataAsset(data);
        s.SetAnimationName("Move");
        s.Initialize();
    }
    for (auto _ : state) {
        FrameLoop::Main().Step(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * count);
    SceneManager::Reset();
}
BENCHMARK(BM_SkeletonAnimation_Frame)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
