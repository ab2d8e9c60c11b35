#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ITriggerHandler2D.h"
#include "engine/scene/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <vector>

namespace Engine {
class AssetSystem;
class AudioClip;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SkeletonAnimation;
class Transform;
} // namespace Engine

namespace Lanternfall::App {

// The demo's physics toy, on the boy of a level that DemoLevel built. Press on the boy and drag: a pencil (a
// dynamic circle without gravity that follows the pointer through its velocity) draws a path, and the cells'
// walls stop it. On release the boy walks the path at a fixed speed (his "Move" animation; "Idle" while he
// stands). Touching the target's trigger ends the level: "victory2" plays and Completed() runs. Restart() puts
// everything back as it was built.
//
// Log lines: "[Demo] Path drawn: ...", "[Demo] Path ended: the boy walked ... units ..." and
// "[Demo] Level complete".
class DemoToy : public Engine::Component, public Engine::ITriggerHandler2D {
public:
    // Units per second.
    static constexpr float WalkSpeed = 3.0f;
    // Kept below one pencil width per physics step, so the pencil never passes through a wall.
    static constexpr float MaxPencilSpeed = 12.0f;
    // How close to the boy (in world units) a press must land to start drawing.
    static constexpr float GrabRadius = 0.7f;

    // Gives the level its physics and puts the toy on its boy: static box colliders on the walls that are shown
    // and on the box, a trigger on the target, and the boy's body, animation ("boy" through the skeleton
    // resolver) and sound. Needs the collision matrix's layer names ("Wall", "Box", "Element", "Player",
    // "Pencil"). InvalidOperationException when the level has no "Boy" or "Target", or a layer is unnamed.
    static DemoToy& Attach(Engine::AssetSystem& assets, Engine::Transform& level);

    DemoToy() = default;
    DemoToy(const DemoToy&) = delete;

    // Back to the start: no pencil, no path, the boy where the level put him, standing.
    void Restart();
    bool IsComplete() const { return phase == Phase::Complete; }
    bool IsWalking() const { return phase == Phase::Walking; }

    // Runs once when the boy reaches the target, and on each restart.
    Engine::CallbackList<>& Completed() { return completed; }
    Engine::CallbackList<>& Restarted() { return restarted; }

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    enum class Phase { Idle, Drawing, Walking, Complete };

    void BeginDrawing(Engine::Vector2 pointer);
    void EndDrawing();
    void AddPathPoint(Engine::Vector2 point);
    void StepWalk(float seconds);
    void EndWalk(const char* how);
    void SetMoving(bool moving);
    void DropPath();

    Phase phase = Phase::Idle;
    Engine::Handle<Engine::Transform> level;
    Engine::Handle<Engine::GameObject> target;
    Engine::Handle<Engine::Rigidbody2D> body;
    Engine::Handle<Engine::SkeletonAnimation> animation;
    Engine::Handle<Engine::GameObject> pencil;
    Engine::Handle<Engine::LineRenderer> line;
    std::shared_ptr<Engine::AudioClip> victory;
    Engine::Vector2 startPosition;
    Engine::Vector2 pointerWorld;

    std::vector<Engine::Vector2> path;
    size_t nextPoint = 0;
    Engine::Vector2 walkPosition;
    float walked = 0;

    Engine::CallbackList<> completed;
    Engine::CallbackList<> restarted;
};

} // namespace Lanternfall::App
