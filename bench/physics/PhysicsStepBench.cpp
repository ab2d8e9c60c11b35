// One physics step of a level-sized world: a 10 x 16 grid of walled cells (four static
// box walls per cell, 640 in all) with 20 dynamic bodies moving through it, through the
// engine's physics layer and, beside it, the same scene made directly in Box2D with the
// calls the engine makes, so that the layer's cost is the ratio of the two in one run.
//
// BM_EngineOverRaw steps both scenes in lockstep and reports engine/raw itself. The separate
// pairs can be run interleaved on one core and repeated:
//   taskset -c 3 bench_physics --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// and the engine's median divided by the raw one per scene. `allocs/step` counts the heap
// allocations (operator new) per step in the steady state.

#include "AllocationCounter.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

constexpr int Columns = 10;
constexpr int Rows = 16;
constexpr int Bodies = 20;
constexpr float StepSeconds = 0.02f;
// Top, down, left, right, as the cell template lays them out.
const Vector2 WallOffsets[4] = {{0, 0.5f}, {0, -0.5f}, {-0.5f, 0}, {0.5f, 0}};
Vector2 WallSize(int i)
{
    return i < 2 ? Vector2{1.1f, 0.1f} : Vector2{0.1f, 1.1f};
}
Vector2 BallStart(int i)
{
    return {static_cast<float>(i % Columns), static_cast<float>(i / Columns * 5 + 2)};
}
Vector2 BallVelocity(int i)
{
    return {3.0f + 0.1f * static_cast<float>(i), 2.0f - 0.2f * static_cast<float>(i)};
}
// The stress scene's steering: every body into the walls, turning round every 50 steps.
Vector2 Steering(int step)
{
    float s = (step % 100) < 50 ? 1.0f : -1.0f;
    return {4 * s, 3 * s};
}

// --- the scene through the engine

void BuildLevel(std::vector<Rigidbody2D*>& bodies)
{
    SceneManager::Reset();
    Physics2D::ResetSettings();
    Physics2D::SetGravity({0, 0});
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            GameObject& cell = GameObject::Create("Cell");
            cell.transform().SetPosition({static_cast<float>(x), static_cast<float>(y)});
            for (int i = 0; i < 4; ++i) {
                GameObject& edge = GameObject::Create("Edge", &cell.transform());
                edge.transform().SetLocalPosition(WallOffsets[i]);
                edge.AddComponent<BoxCollider2D>().SetSize(WallSize(i));
            }
        }
    }
    bodies.clear();
    for (int i = 0; i < Bodies; ++i) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition(BallStart(i));
        auto& rb = ball.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0);
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.25f);
        circle.SetBounciness(1);
        circle.SetFriction(0);
        rb.SetVelocity(BallVelocity(i));
        bodies.push_back(&rb);
    }
    Physics2D::Simulate(StepSeconds); // first step finds the initial pairs
}

// --- the same scene in plain Box2D, made with the calls the engine makes (a collider is
// first made with its default shape and then resized, so the broad-phase ends up the same)

class RawScene {
public:
    RawScene() : world(b2Vec2(0, -9.81f))
    {
        world.SetAllowSleeping(false);
        world.SetAutoClearForces(false);
        world.SetGravity(b2Vec2(0, 0));
        for (int y = 0; y < Rows; ++y) {
            for (int x = 0; x < Columns; ++x) {
                for (int i = 0; i < 4; ++i) {
                    b2BodyDef def;
                    def.type = b2_staticBody;
                    def.position.Set(static_cast<float>(x) + WallOffsets[i].x,
                                     static_cast<float>(y) + WallOffsets[i].y);
                    b2Body* wall = world.CreateBody(&def);
                    b2Fixture* first = wall->CreateFixture(&BoxDef(Vector2{1, 1}));
                    wall->DestroyFixture(first);
                    wall->CreateFixture(&BoxDef(WallSize(i)));
                }
            }
        }
        for (int i = 0; i < Bodies; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(BallStart(i).x, BallStart(i).y);
            def.angularDamping = 0.05f;
            def.allowSleep = false;
            b2Body* ball = world.CreateBody(&def);
            SetMass(*ball);
            ball->SetGravityScale(0);
            b2Fixture* first = ball->CreateFixture(&CircleDef(0.5f));
            SetMass(*ball);
            ball->DestroyFixture(first);
            b2Fixture* circle = ball->CreateFixture(&CircleDef(0.25f));
            SetMass(*ball);
            circle->SetRestitution(1);
            circle->SetFriction(0);
            ball->SetLinearVelocity(b2Vec2(BallVelocity(i).x, BallVelocity(i).y));
            balls.push_back(ball);
        }
        Step();
    }

    void Step() { world.Step(StepSeconds, 8, 3); }
    const std::vector<b2Body*>& Balls() const { return balls; }

private:
    const b2FixtureDef& BoxDef(Vector2 size)
    {
        float hx = size.x * 0.5f, hy = size.y * 0.5f;
        b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
        polygon.Set(corners, 4);
        fixture = b2FixtureDef();
        fixture.shape = &polygon;
        fixture.density = 1;
        fixture.friction = 0.4f;
        return fixture;
    }
    const b2FixtureDef& CircleDef(float radius)
    {
        circle.m_p.SetZero();
        circle.m_radius = radius;
        fixture = b2FixtureDef();
        fixture.shape = &circle;
        fixture.density = 1;
        fixture.friction = 0.4f;
        return fixture;
    }
    // A body weighs 1 kg whatever its shapes, with the inertia they give scaled to match.
    static void SetMass(b2Body& body)
    {
        body.ResetMassData();
        b2MassData data;
        body.GetMassData(&data);
        if (data.mass > 0) {
            data.I *= 1.0f / data.mass;
        }
        data.mass = 1;
        body.SetMassData(&data);
    }

    b2World world;
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fixture;
    std::vector<b2Body*> balls;
};

// Both scenes must do the same work: after some steps every body is where the other one is.
bool ScenesAgree(bool steered)
{
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    RawScene raw;
    for (int step = 0; step < 200; ++step) {
        if (steered) {
            Vector2 v = Steering(step);
            for (int i = 0; i < Bodies; ++i) {
                bodies[i]->SetVelocity(v);
                raw.Balls()[i]->SetLinearVelocity(b2Vec2(v.x, v.y));
            }
        }
        Physics2D::Simulate(StepSeconds);
        raw.Step();
    }
    bool same = true;
    for (int i = 0; i < Bodies; ++i) {
        b2Vec2 p = raw.Balls()[i]->GetPosition();
        same = same && bodies[i]->Position() == Vector2{p.x, p.y};
    }
    SceneManager::Reset();
    return same;
}

template <class StepFn> void TimedSteps(benchmark::State& state, StepFn&& step)
{
    for (int i = 0; i < 50; ++i) {
        step(i); // past the first contacts, into the steady state
    }
    long long before = AllocationCount();
    long long steps = 0;
    int n = 50;
    for (auto _ : state) {
        step(n++);
        ++steps;
    }
    state.counters["allocs/step"] = static_cast<double>(AllocationCount() - before) / static_cast<double>(steps);
}

void BM_PhysicsStep(benchmark::State& state)
{
    if (!ScenesAgree(false)) {
        state.SkipWithError("the raw Box2D scene does not match the engine's");
        return;
    }
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    TimedSteps(state, [](int) { Physics2D::Simulate(StepSeconds); });
    state.counters["walls"] = Columns * Rows * 4;
    state.counters["bodies"] = Bodies;
    SceneManager::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStep(benchmark::State& state)
{
    auto raw = std::make_unique<RawScene>();
    TimedSteps(state, [&](int) { raw->Step(); });
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

// A stress case beyond the game's: every body is steered into the walls at every step
// (the game steers one, the pencil), so each step has many continuous-collision impacts.
void BM_PhysicsStepAllSteeredIntoWalls(benchmark::State& state)
{
    if (!ScenesAgree(true)) {
        state.SkipWithError("the raw Box2D scene does not match the engine's");
        return;
    }
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    TimedSteps(state, [&](int step) {
        for (Rigidbody2D* rb : bodies) {
            rb->SetVelocity(Steering(step));
        }
        Physics2D::Simulate(StepSeconds);
    });
    SceneManager::Reset();
}
BENCHMARK(BM_PhysicsStepAllSteeredIntoWalls)->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStepAllSteeredIntoWalls(benchmark::State& state)
{
    auto raw = std::make_unique<RawScene>();
    TimedSteps(state, [&](int step) {
        Vector2 v = Steering(step);
        for (b2Body* ball : raw->Balls()) {
            ball->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        raw->Step();
    });
}
BENCHMARK(BM_RawBox2DStepAllSteeredIntoWalls)->Unit(benchmark::kMicrosecond);

// Both scenes in lockstep, each step of one timed right beside the same step of the other, so
// that a busy machine slows both alike; reports engine/raw directly (arg 1: the stress scene).
void BM_EngineOverRaw(benchmark::State& state)
{
    bool steered = state.range(0) == 1;
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    auto raw = std::make_unique<RawScene>();
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, rawTime{};
    auto stepEngine = [&](Vector2 v) {
        auto start = Clock::now();
        if (steered) {
            for (Rigidbody2D* rb : bodies) {
                rb->SetVelocity(v);
            }
        }
        Physics2D::Simulate(StepSeconds);
        engineTime += Clock::now() - start;
    };
    auto stepRaw = [&](Vector2 v) {
        auto start = Clock::now();
        if (steered) {
            for (b2Body* ball : raw->Balls()) {
                ball->SetLinearVelocity(b2Vec2(v.x, v.y));
            }
        }
        raw->Step();
        rawTime += Clock::now() - start;
    };
    int step = 0;
    for (auto _ : state) {
        // Which scene goes first alternates, so neither always meets the caches as the other left them.
        Vector2 v = Steering(step);
        if (step++ % 2 == 0) {
            stepEngine(v);
            stepRaw(v);
        } else {
            stepRaw(v);
            stepEngine(v);
        }
    }
    double n = static_cast<double>(state.iterations());
    state.counters["engine_us"] = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    state.counters["raw_us"] = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    state.counters["engine/raw"] =
        std::chrono::duration<double>(engineTime).count() / std::chrono::duration<double>(rawTime).count();
    SceneManager::Reset();
}
BENCHMARK(BM_EngineOverRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
