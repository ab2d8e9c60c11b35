// One physics step of a level-sized world: a 10 x 16 grid of walled cells (four static
// box walls per cell, 640 in all) with 20 dynamic bodies moving through it.

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

constexpr int Columns = 10;
constexpr int Rows = 16;
constexpr int Bodies = 20;

void BuildLevel(std::vector<Rigidbody2D*>& bodies)
{
    SceneManager::Reset();
    Physics2D::ResetSettings();
    Physics2D::SetGravity({0, 0});
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < Columns; ++x) {
            GameObject& cell = GameObject::Create("Cell");
            cell.transform().SetPosition({static_cast<float>(x), static_cast<float>(y)});
            // Top, down, left, right, as the cell template lays them out.
            const Vector2 offsets[4] = {{0, 0.5f}, {0, -0.5f}, {-0.5f, 0}, {0.5f, 0}};
            for (int i = 0; i < 4; ++i) {
                GameObject& edge = GameObject::Create("Edge", &cell.transform());
                edge.transform().SetLocalPosition(offsets[i]);
                edge.AddComponent<BoxCollider2D>().SetSize(i < 2 ? Vector2{1.1f, 0.1f} : Vector2{0.1f, 1.1f});
            }
        }
    }
    bodies.clear();
    for (int i = 0; i < Bodies; ++i) {
        GameObject& ball = GameObject::Create("Ball");
        ball.transform().SetPosition({static_cast<float>(i % Columns), static_cast<float>(i / Columns * 5 + 2)});
        auto& rb = ball.AddComponent<Rigidbody2D>();
        rb.SetGravityScale(0);
        auto& circle = ball.AddComponent<CircleCollider2D>();
        circle.SetRadius(0.25f);
        circle.SetBounciness(1);
        circle.SetFriction(0);
        rb.SetVelocity({3.0f + 0.1f * static_cast<float>(i), 2.0f - 0.2f * static_cast<float>(i)});
        bodies.push_back(&rb);
    }
    Physics2D::Simulate(0.02f); // first step finds the initial pairs
}

void BM_PhysicsStep(benchmark::State& state)
{
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    for (auto _ : state) {
        Physics2D::Simulate(0.02f);
    }
    state.counters["walls"] = Columns * Rows * 4;
    state.counters["bodies"] = Bodies;
    SceneManager::Reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// A stress case beyond the game's: every body is steered into the walls at every step
// (the game steers one, the pencil), so each step has many continuous-collision impacts.
void BM_PhysicsStepAllSteeredIntoWalls(benchmark::State& state)
{
    std::vector<Rigidbody2D*> bodies;
    BuildLevel(bodies);
    int n = 0;
    for (auto _ : state) {
        float s = (n++ % 100) < 50 ? 1.0f : -1.0f;
        for (Rigidbody2D* rb : bodies) {
            rb->SetVelocity({4 * s, 3 * s});
        }
        Physics2D::Simulate(0.02f);
    }
    SceneManager::Reset();
}
BENCHMARK(BM_PhysicsStepAllSteeredIntoWalls)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
