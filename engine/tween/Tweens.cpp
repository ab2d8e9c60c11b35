/*
 * Builds tweens for transforms by pairing a getter and a setter with a ValueTween or
 * RotationTween, then passes them to Start, which ties them to the target and queues them in the
 * main runner. The factories neither read nor write the target's value; that waits for the
 * runner's step, which leaves the caller time to chain settings on the returned handle. The kill
 * and count functions forward to the same runner.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {

namespace {

// A tween on one axis of a position: the other axes keep whatever they are at each frame.
Tween AxisMove(Transform& target, int axis, float end, float duration, bool local)
{
    Handle<Transform> h(target);
    auto read = [h, local] { return local ? h->LocalPosition() : h->Position(); };
    auto get = [read, axis] {
        Vector3 p = read();
        // Axis 0 is x and any other number is y.
        return axis == 0 ? p.x : p.y;
    };
    auto set = [h, read, axis, local](float v) {
        // The position is read again for each write, so an x tween and a y tween can run on one
        // transform together. With the target at (1, 5) and v = 3 on axis 0, (3, 5) is written.
        Vector3 p = read();
        (axis == 0 ? p.x : p.y) = v;
        if (local) {
            h->SetLocalPosition(p);
        } else {
            h->SetPosition(p);
        }
    };
    return Tweens::Start(std::make_shared<Detail::ValueTween<float>>(get, set, end, duration), &target);
}

} // namespace

Tween Tweens::Start(std::shared_ptr<Detail::TweenCore> core, const Object* target)
{
    if (target != nullptr) {
        // The id is what Kill searches by, while the token is what ends the tween along with its
        // target. Without a target the tween has neither from here, so it is stopped through its
        // handle, KillAll or a link set elsewhere.
        core->target = target->Id();
        core->links.push_back(target->Token());
    }
    // The runner takes its copy of the pointer first, since the next line moves core into the
    // handle.
    TweenRunner::Main().Add(core);
    return Tween(std::move(core));
}

Tween Tweens::Move(Transform& target, Vector3 end, float duration)
{
    Handle<Transform> h(target);
    // Each frame writes the whole vector, so this competes with a MoveX or MoveY on the same
    // transform, and whichever runs later in the step wins.
    return Start(std::make_shared<Detail::ValueTween<Vector3>>([h] { return h->Position(); },
                                                               [h](Vector3 v) { h->SetPosition(v); }, end, duration),
                 &target);
}

Tween Tweens::MoveX(Transform& target, float end, float duration)
{
    return AxisMove(target, 0, end, duration, false);
}

Tween Tweens::MoveY(Transform& target, float end, float duration)
{
    return AxisMove(target, 1, end, duration, false);
}

Tween Tweens::LocalMove(Transform& target, Vector3 end, float duration)
{
    Handle<Transform> h(target);
    return Start(std::make_shared<Detail::ValueTween<Vector3>>(
                     [h] { return h->LocalPosition(); }, [h](Vector3 v) { h->SetLocalPosition(v); }, end, duration),
                 &target);
}

Tween Tweens::LocalMoveX(Transform& target, float end, float duration)
{
    return AxisMove(target, 0, end, duration, true);
}

Tween Tweens::LocalMoveY(Transform& target, float end, float duration)
{
    return AxisMove(target, 1, end, duration, true);
}

Tween Tweens::Rotate(Transform& target, Vector3 endEuler, float duration, RotateMode mode)
{
    Handle<Transform> h(target);
    // The angles go through RotationTween rather than being blended as quaternions, which is what
    // allows turns of more than 360 degrees.
    return Start(std::make_shared<Detail::RotationTween>(
                     [h] { return h->Rotation(); }, [h](Quaternion q) { h->SetRotation(q); }, endEuler, duration, mode),
                 &target);
}

Tween Tweens::LocalRotate(Transform& target, Vector3 endEuler, float duration, RotateMode mode)
{
    Handle<Transform> h(target);
    return Start(std::make_shared<Detail::RotationTween>([h] { return h->LocalRotation(); },
                                                         [h](Quaternion q) { h->SetLocalRotation(q); }, endEuler,
                                                         duration, mode),
                 &target);
}

Tween Tweens::Scale(Transform& target, Vector3 end, float duration)
{
    Handle<Transform> h(target);
    return Start(std::make_shared<Detail::ValueTween<Vector3>>([h] { return h->LocalScale(); },
                                                               [h](Vector3 v) { h->SetLocalScale(v); }, end, duration),
                 &target);
}

Tween Tweens::Scale(Transform& target, float end, float duration)
{
    // The three axes share an end but keep their own starts: from (1, 2, 4) to 2, a linear ease is
    // at (1.5, 2, 3) halfway.
    return Scale(target, Vector3(end, end, end), duration);
}

int Tweens::Kill(const Object& target, bool complete)
{
    int count = TweenRunner::Main().Kill(target.Id(), complete);
    // Tweens made on a component carry that component's id, so the game object's own id would miss
    // them. The component count is read again on each pass, as OnKill callbacks run in between.
    if (const auto* go = dynamic_cast<const GameObject*>(&target)) {
        for (int i = 0; i < go->ComponentCount(); ++i) {
            count += TweenRunner::Main().Kill(go->GetComponentAt(i).Id(), complete);
        }
    }
    return count;
}

int Tweens::KillAll(bool complete)
{
    return TweenRunner::Main().KillAll(complete);
}

int Tweens::ActiveCount()
{
    return TweenRunner::Main().ActiveCount();
}

} // namespace Engine
