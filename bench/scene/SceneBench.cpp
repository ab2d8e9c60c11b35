/*
 * Measures what it costs to make, run and destroy game objects in batches of a thousand. Two cases
 * copy a JSON template, a five-object cell or a single coin, under one parent; a third steps the
 * frame loop over objects with and without callbacks; the last times deferred destruction. The
 * templates refer to component types and fields by name, so the cases that parse one call Register
 * first. The scene is shared by the whole process, so each case resets it before it starts and
 * again when it ends.
 */
#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

using namespace Engine;

namespace {

// Overrides no per-frame callback, which is why the frame benchmark can also put it on its idle
// objects.
class Edge : public Component {
public:
    int index = 0;
};

class Cell : public Component {
public:
    float speed = 0;
    Vector3 offset;
    std::vector<bool> flags;
    // Filled from the template's "ref" entries, which give the children by name, so copying a cell
    // includes the cost of these references.
    std::vector<Handle<Edge>> edges;
};

// A component with per-frame work, as a gameplay object has.
class Spinner : public Component {
public:
    float angle = 0;
    int steps = 0;
    void FixedUpdate() override { ++steps; }
    void Update() override { angle += 1.0f; }
};

void Register()
{
    // The benchmark library may call a benchmark function several times while it settles on an
    // iteration count, and several cases register, so later calls must do nothing.
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    ComponentType<Edge>("Edge").Field("index", &Edge::index);
    // These names are the keys under "fields" in CellTemplate; renaming one here means renaming it
    // there.
    ComponentType<Cell>("Cell")
        .Field("speed", &Cell::speed)
        .Field("offset", &Cell::offset)
        .Field("flags", &Cell::flags)
        .Field("edges", &Cell::edges);
}

// A level cell: a root with a component referring to its four edge children.
const char* CellTemplate = R"({
  "name": "Cell", "transform": {"position": [0, 0, 0]},
  "components": [{"type": "Cell", "fields": {"speed": 1.5, "offset": [0, 0.5, 0], "flags": [true, false, true, false],
    "edges": [{"ref": "Top"}, {"ref": "Right"}, {"ref": "Bottom"}, {"ref": "Left"}]}}],
  "children": [
    {"name": "Top", "transform": {"position": [0, 0.5]}, "components": [{"type": "Edge", "fields": {"index": 0}}]},
    {"name": "Right", "transform": {"position": [0.5, 0], "rotation": 90}, "components": [{"type": "Edge", "fields": {"index": 1}}]},
    {"name": "Bottom", "transform": {"position": [0, -0.5]}, "components": [{"type": "Edge", "fields": {"index": 2}}]},
    {"name": "Left", "transform": {"position": [-0.5, 0], "rotation": 90}, "components": [{"type": "Edge", "fields": {"index": 3}}]}
  ]
})";

const char* CoinTemplate = R"({"name": "Coin", "components": [{"type": "Edge", "fields": {"index": 7}}]})";

void InstantiateThousand(benchmark::State& state, const char* json)
{
    Log::SetConsoleEnabled(false);
    Register();
    SceneManager::Reset();
    // Parsed once, ahead of the loop, so only the copying is timed.
    auto tmpl = ObjectTemplate::Parse(json, "bench.json");
    GameObject& parent = GameObject::Create("Board");
    std::vector<GameObject*> made;
    // Keeps vector growth out of the timing; clear() leaves the capacity in place for later
    // iterations.
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Lays the copies out in rows of 32: copy 70 goes to x 6, y 2, and the last, 999, to x
            // 7, y 31.
            made.push_back(&Instantiate(*tmpl, &parent.transform(), Vector3(float(i % 32), float(i / 32), 0)));
        }
        // Removal is untimed, and it empties the parent so that each iteration starts from the
        // same scene.
        state.PauseTiming();
        for (GameObject* go : made) {
            DestroyImmediate(go);
        }
        // The pointers are dead by now; left in, they would be destroyed again after the next
        // batch.
        made.clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = double(tmpl->ObjectCount() * 1000);
    SceneManager::Reset();
}

void BM_InstantiateThousandCells(benchmark::State& state)
{
    InstantiateThousand(state, CellTemplate);
}
void BM_InstantiateThousandCoins(benchmark::State& state)
{
    InstantiateThousand(state, CoinTemplate);
}

// One frame (one physics step) of 1,000 active objects with per-frame callbacks, and as many
// without any (which must cost nothing).
void BM_FrameOfThousandActiveObjects(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    SceneManager::Reset();
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = GameObject::Create("Spinner");
        // Components are added by C++ type here, so this case needs no registered names.
        go.AddComponent<Spinner>();
        GameObject::Create("Idle").AddComponent<Edge>();
    }
    auto& loop = FrameLoop::Main();
    // An untimed first step keeps one-off work for new objects out of the measurement.
    loop.Step(0.02);
    for (auto _ : state) {
        loop.Step(0.02);
    }
    SceneManager::Reset();
}

void BM_DestroyThousandAtEndOfFrame(benchmark::State& state)
{
    Log::SetConsoleEnabled(false);
    Register();
    SceneManager::Reset();
    auto tmpl = ObjectTemplate::Parse(CoinTemplate, "bench.json");
    std::vector<GameObject*> made;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            made.push_back(&Instantiate(*tmpl));
        }
        state.ResumeTiming();
        for (GameObject* go : made) {
            Destroy(go);
        }
        // Called directly so that the deferred part of Destroy is timed without the rest of a
        // frame.
        RunDeferredDestruction();
        made.clear();
    }
    SceneManager::Reset();
}

} // namespace

BENCHMARK(BM_InstantiateThousandCells)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantiateThousandCoins)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfThousandActiveObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyThousandAtEndOfFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
