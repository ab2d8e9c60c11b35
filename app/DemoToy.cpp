/*
 * Runs a draw-then-walk game on one character, steered by a single phase field. Update reads the
 * pointer, starts a drawing from Idle and ends it on release; FixedUpdate moves the pencil while
 * drawing and the character while walking; the trigger callback sets Complete, which only Restart
 * leaves. The path is shared between the two halves: AddPathPoint fills it and StepWalk consumes
 * it through nextPoint. Attach needs a level that is already built, because it searches its
 * children and looks at which walls are active.
 */
#include "app/DemoToy.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonDataResolver.h"
#include "engine/assets/AssetSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteResolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/ui/EventSystem.h"

#include <cstdio>
#include <string>

namespace Lanternfall::App {

using namespace Engine;

namespace {

// Sizes in the level's units (one cell is one unit; the level's scale applies on top).
constexpr Vector2 WallSize{1.25f, 0.25f}; // the wall sprite, corner posts included
// Slightly smaller than a cell, which leaves a gap of 0.05 on each side of a centred box.
constexpr Vector2 BoxSize{0.9f, 0.9f};
constexpr float TargetRadius = 0.3f;
constexpr float BoyRadius = 0.3f;
constexpr float PencilRadius = 0.15f;
// A new path point once the pencil is this far (world units) from the last one.
constexpr float PointSpacing = 0.12f;
constexpr float LineWidth = 0.14f;
constexpr Color LineColor{1.0f, 0.84f, 0.42f, 1};
constexpr Color PencilColor{1.0f, 0.93f, 0.70f, 1};

// These must match the child names in the cell template; their order has no effect here, since
// Attach treats the four alike.
constexpr const char* WallNames[] = {"Top", "Right", "Bottom", "Left"};

int RequireLayer(const char* name)
{
    int layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
        throw InvalidOperationException(std::string("The demo toy needs the layer \"") + name +
                                        "\": load the collision matrix first");
    }
    return layer;
}

Transform& RequireChild(Transform& level, const char* name)
{
    Transform* child = level.Find(name);
    if (child == nullptr) {
        throw InvalidOperationException(std::string("The demo level has no \"") + name + "\"");
    }
    return *child;
}

// Shared by the boy and the pencil. Rotation is frozen so that contacts with walls cannot turn
// them.
Rigidbody2D& AddFloatingBody(GameObject& object)
{
    auto& body = object.AddComponent<Rigidbody2D>();
    body.SetGravityScale(0); // a top-down world: nothing falls
    body.SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    return body;
}

std::string Units(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The pointer's position in the world, through the main camera.
bool PointerInWorld(Vector2& world)
{
    // Without a main camera the output is left untouched and the caller has to skip its pointer
    // work.
    Camera* camera = Camera::Main();
    if (camera == nullptr) {
        return false;
    }
    Vector2 screen = Input::MousePosition();
    world = Vector2(camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0)));
    return true;
}

// With no event system there is no UI to be over, so the press goes to the world.
bool PointerOverUi()
{
    EventSystem* events = EventSystem::Current();
    return events != nullptr && events->IsPointerOverGameObject();
}

} // namespace

DemoToy& DemoToy::Attach(AssetSystem& assets, Transform& level)
{
    // The layers and required children are looked up before anything is changed, so a failure here
    // leaves the level as it was. The "Pencil" layer is looked up only when a drawing begins.
    const int wallLayer = RequireLayer("Wall");
    const int boxLayer = RequireLayer("Box");
    const int elementLayer = RequireLayer("Element");
    const int playerLayer = RequireLayer("Player");
    Transform& boy = RequireChild(level, "Boy");
    Transform& target = RequireChild(level, "Target");

    // Visits the elements as well as the cells; a child without walls of these names is passed
    // over. Hidden walls get no collider, so a wall that is switched on after this would not block
    // anything.
    for (Transform* cell : level.Children()) {
        for (const char* name : WallNames) {
            Transform* wall = cell->Find(name);
            if (wall != nullptr && wall->gameObject().ActiveSelf()) {
                wall->gameObject().SetLayer(wallLayer);
                wall->gameObject().AddComponent<BoxCollider2D>().SetSize(WallSize);
            }
        }
    }
    // The box is optional, unlike the boy and the target.
    if (Transform* box = level.Find("Box")) {
        box->gameObject().SetLayer(boxLayer);
        box->gameObject().AddComponent<BoxCollider2D>().SetSize(BoxSize);
    }
    target.gameObject().SetLayer(elementLayer);
    auto& trigger = target.gameObject().AddComponent<CircleCollider2D>();
    trigger.SetRadius(TargetRadius);
    // As a trigger the target reports the boy's touch to OnTriggerEnter2D without blocking his
    // way.
    trigger.SetIsTrigger(true);

    GameObject& player = boy.gameObject();
    player.SetLayer(playerLayer);
    Rigidbody2D& body = AddFloatingBody(player);
    player.AddComponent<CircleCollider2D>().SetRadius(BoyRadius);
    auto& animation = player.AddComponent<SkeletonAnimation>();
    animation.SetSkeletonDataAsset(SkeletonDataResolver::Resolve("boy"));
    animation.SetAnimationName("Idle");
    animation.SetLoop(true);
    animation.Initialize();
    player.AddComponent<AudioSource>().SetPlayOnAwake(false);

    auto clip = assets.LoadAssetAsync<AudioClip>("victory2");
    auto& toy = player.AddComponent<DemoToy>();
    toy.level = level;
    toy.target = target.gameObject();
    toy.body = body;
    toy.animation = animation;
    toy.victory = clip.WaitForCompletion();
    // Taken from where the level placed the boy; Restart brings him back to this point.
    toy.startPosition = Vector2(boy.Position());
    toy.walkPosition = toy.startPosition;
    if (!toy.victory) {
        Log::Warning("[Demo] No victory sound: " + clip.ExceptionMessage());
    }
    return toy;
}

// Works from any phase, in the middle of a drawing or a walk too. The listeners run last, so they
// find the toy already idle and at its start.
void DemoToy::Restart()
{
    DropPath();
    phase = Phase::Idle;
    walkPosition = startPosition;
    walked = 0;
    if (Rigidbody2D* b = body.Get()) {
        // Speed left over from a walk would otherwise carry the boy away from the start again.
        b->SetVelocity({});
        b->SetPosition(startPosition);
    }
    SetMoving(false);
    // A walk leaves the sprite facing its last direction, so the flip is undone as well.
    if (auto* sprite = GetComponent<SpriteRenderer>()) {
        sprite->SetFlipX(false);
    }
    Log::Message("[Demo] Restarted");
    restarted.Invoke();
}

void DemoToy::Update()
{
    Vector2 pointer;
    if (!PointerInWorld(pointer)) {
        return;
    }
    pointerWorld = pointer;
    switch (phase) {
    case Phase::Idle:
        // The press must start on the boy and outside the UI, so a button that covers him does not
        // begin a drawing.
        if (Input::GetMouseButtonDown(0) && !PointerOverUi() &&
            Vector2::Distance(pointer, Vector2(transform().Position())) <= GrabRadius) {
            BeginDrawing(pointer);
        }
        break;
    case Phase::Drawing:
        // The path follows the pencil and not the pointer, so it stays on the near side of a wall
        // when the pointer moves past it.
        if (GameObject* tip = pencil.Get()) {
            AddPathPoint(Vector2(tip->transform().Position()));
        }
        // Tests the held state and not the moment of release, so a release during a frame that
        // returned early above is still noticed.
        if (!Input::GetMouseButton(0)) {
            EndDrawing();
        }
        break;
    case Phase::Walking:
    case Phase::Complete:
        break;
    }
}

void DemoToy::FixedUpdate()
{
    if (phase == Phase::Drawing) {
        // Velocity towards the pointer, so the walls stop the pencil instead of it jumping through them.
        if (GameObject* tip = pencil.Get()) {
            auto* tipBody = tip->GetComponent<Rigidbody2D>();
            Vector2 toPointer = pointerWorld - Vector2(tip->transform().Position());
            // The velocity that would close the whole gap in one physics step. With a step of 0.02
            // s, a gap of 0.1 gives 5 and is kept, while a gap of 1 gives 50 and is cut to 12,
            // which moves the pencil 0.24 in that step.
            Vector2 velocity = toPointer / static_cast<float>(Time::FixedDeltaTime);
            if (velocity.Magnitude() > MaxPencilSpeed) {
                velocity = velocity.Normalized() * MaxPencilSpeed;
            }
            tipBody->SetVelocity(velocity);
        }
    } else if (phase == Phase::Walking) {
        StepWalk(static_cast<float>(Time::FixedDeltaTime));
    }
}

void DemoToy::OnTriggerEnter2D(Collider2D& other)
{
    // The last step of a walk may end it and reach the target at once: the contact arrives after the step.
    bool reachable = phase == Phase::Walking || phase == Phase::Idle;
    // Touches during Drawing are ignored, and so are those in Complete, which keeps a finished
    // level from completing twice.
    if (!reachable || &other.gameObject() != target.Get()) {
        return;
    }
    // When StepWalk has already ended the walk, the phase is Idle and the walk's end is not logged
    // again.
    if (phase == Phase::Walking) {
        EndWalk("reached the target");
    }
    // Set before the listeners run, so they see IsComplete() as true and a Restart() called from
    // one of them is not overwritten afterwards.
    phase = Phase::Complete;
    if (victory) {
        GetComponent<AudioSource>()->PlayOneShot(victory);
    }
    Log::Message("[Demo] Level complete");
    completed.Invoke();
}

void DemoToy::BeginDrawing(Vector2 pointer)
{
    // The line of a finished walk stays visible until this point or a restart removes it.
    DropPath();
    Transform& parent = level.Checked();
    // The drawing starts at the boy's centre even if the press landed beside him, so the walk
    // begins without a jump.
    Vector2 start(transform().Position());

    GameObject& tip = GameObject::Create("Pencil", &parent);
    tip.SetLayer(RequireLayer("Pencil"));
    tip.transform().SetPosition(Vector3(start.x, start.y, 0));
    auto& sprite = tip.AddComponent<SpriteRenderer>();
    sprite.SetSprite(SpriteResolver::Resolve("gameplay/line_dot"));
    sprite.SetColor(PencilColor);
    // Above the path's line, which is drawn at order 8.
    sprite.SetSortingOrder(12);
    AddFloatingBody(tip).SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    auto& circle = tip.AddComponent<CircleCollider2D>();
    circle.SetRadius(PencilRadius);
    circle.SetFriction(0); // slides along a wall instead of sticking to it
    pencil = tip;

    GameObject& trail = GameObject::Create("Path", &parent);
    auto& renderer = trail.AddComponent<LineRenderer>();
    renderer.SetStartWidth(LineWidth);
    renderer.SetEndWidth(LineWidth);
    renderer.SetStartColor(LineColor);
    renderer.SetEndColor(LineColor);
    renderer.SetNumCornerVertices(4);
    renderer.SetNumCapVertices(4);
    renderer.SetSortingOrder(8);
    line = renderer;

    path.clear();
    // The path is empty here, so this point is accepted whatever the spacing. The line handle must
    // already be set, or the renderer would not receive it.
    AddPathPoint(start);
    pointerWorld = pointer;
    phase = Phase::Drawing;
}

void DemoToy::EndDrawing()
{
    if (GameObject* tip = pencil.Get()) {
        // Catches the stretch since the last frame's point; it is dropped if it is shorter than
        // PointSpacing.
        AddPathPoint(Vector2(tip->transform().Position()));
        Destroy(*tip);
    }
    pencil.Reset();
    float length = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        length += Vector2::Distance(path[i - 1], path[i]);
    }
    // A press without a real drag leaves only the starting point. There is nothing to walk then,
    // so the toy goes back to Idle and the boy can be pressed again.
    if (path.size() < 2) {
        DropPath();
        phase = Phase::Idle;
        return;
    }
    Log::Message("[Demo] Path drawn: " + std::to_string(path.size()) + " points, " + Units(length) + " units");
    walkPosition = Vector2(transform().Position());
    // Point 0 is where the boy stood when the drawing began, so the walk heads for point 1.
    nextPoint = 1;
    walked = 0;
    phase = Phase::Walking;
    SetMoving(true);
}

// The distance is measured from the last point that was kept, so slow movement still adds up:
// after a point at x = 0, one at 0.10 is dropped and one at 0.13 is kept. The renderer gets the
// whole list again after each new point.
void DemoToy::AddPathPoint(Vector2 point)
{
    if (!path.empty() && Vector2::Distance(path.back(), point) < PointSpacing) {
        return;
    }
    path.push_back(point);
    if (LineRenderer* renderer = line.Get()) {
        std::vector<Vector3> points(path.begin(), path.end());
        renderer->SetPositions(points);
    }
}

// Moves the walk's point `seconds` worth of distance along the path and sends the body there.
void DemoToy::StepWalk(float seconds)
{
    // The loop spends this distance across as many points as it reaches, so the speed does not
    // drop at corners. With 0.02 s it is 3 * 0.02 = 0.06: if the next point is 0.04 away, the
    // remaining 0.02 goes into the segment after it.
    float remaining = WalkSpeed * seconds;
    while (remaining > 0 && nextPoint < path.size()) {
        Vector2 to = path[nextPoint];
        float distance = Vector2::Distance(walkPosition, to);
        // A point at distance 0 counts as reached here, so the other branch never normalizes a
        // zero vector.
        if (distance <= remaining) {
            walkPosition = to;
            remaining -= distance;
            walked += distance;
            ++nextPoint;
        } else {
            Vector2 step = (to - walkPosition).Normalized() * remaining;
            // A purely vertical step keeps the direction the boy was facing.
            if (auto* sprite = GetComponent<SpriteRenderer>(); sprite != nullptr && step.x != 0) {
                sprite->SetFlipX(step.x < 0);
            }
            walkPosition += step;
            walked += remaining;
            remaining = 0;
        }
    }
    // Progress is kept in walkPosition and not read back from the body, which is only told where
    // to go.
    body->MovePosition(walkPosition);
    if (nextPoint >= path.size()) {
        EndWalk("stopped at the path's end");
        phase = Phase::Idle;
    }
}

// Leaves the phase to its callers: StepWalk sets Idle after it, the trigger callback sets
// Complete.
void DemoToy::EndWalk(const char* how)
{
    body->SetVelocity({});
    SetMoving(false);
    Log::Message("[Demo] Path ended: the boy walked " + Units(walked) + " units and " + how);
}

void DemoToy::SetMoving(bool moving)
{
    if (SkeletonAnimation* a = animation.Get()) {
        a->SetAnimation(0, moving ? "Move" : "Idle", true);
    }
}

// May be called with nothing drawn, since each handle is tested first. The line's whole object is
// destroyed, not just its renderer, and resetting the handles and nextPoint with the path leaves
// no trace of the old drawing for the next one.
void DemoToy::DropPath()
{
    if (GameObject* tip = pencil.Get()) {
        Destroy(*tip);
    }
    if (LineRenderer* renderer = line.Get()) {
        Destroy(renderer->gameObject());
    }
    pencil.Reset();
    line.Reset();
    path.clear();
    nextPoint = 0;
}

} // namespace Lanternfall::App
