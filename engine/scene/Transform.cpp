/*
 * Keeps local position, rotation and scale as the stored truth and derives world values from them
 * on demand. Local setters write a field, then call Invalidate to mark cached world values stale
 * down the subtree, then Touch to stamp the change and tell observers; world setters convert
 * through the parent and end in those local setters. Reads go through EnsureWorld, which rebuilds
 * stale caches from the parent chain. Observer counts are kept along that same chain, so
 * re-parenting has to carry them over together with the sibling lists, scene and activation.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

#include <algorithm>

namespace Engine {

namespace {
// Used when a world scale is turned back into a local one: 6 under a parent scale of 2 gives 3,
// while a parent axis scaled to zero gives 0 instead of infinity or NaN.
float SafeDivide(float a, float b)
{
    return std::fabs(b) < 1e-12f ? 0.0f : a / b;
}
} // namespace

// Observers and the change stamp are not copied either, and the copy starts with worldDirty set,
// so its world values are computed on first use.
Transform::Transform(const Transform& other) noexcept
    : Component(other), localPosition(other.localPosition), localRotation(other.localRotation),
      localScale(other.localScale)
{
}

Transform::~Transform()
{
    // Clearing the back pointers makes a later Observe call on these observers skip
    // RemoveObserver, which would otherwise reach into this freed transform.
    for (TransformObserver* observer : observers) {
        observer->observed = nullptr;
    }
    // Takes off only this transform's own observers, since each descendant subtracts its own in
    // its destructor. The walk goes up through parent, so the ancestors must still be alive here.
    if (!observers.empty() && parent != nullptr) {
        parent->AddObservedBelow(-static_cast<int>(observers.size()));
    }
}

TransformObserver::~TransformObserver()
{
    Observe(nullptr);
}

void TransformObserver::Observe(Transform* transform)
{
    // Observing the same transform again must not register twice, because RemoveObserver erases
    // one entry only.
    if (transform == observed) {
        return;
    }
    if (observed != nullptr) {
        observed->RemoveObserver(*this);
    }
    observed = transform;
    if (transform != nullptr) {
        transform->AddObserver(*this);
    }
}

void Transform::AddObserver(TransformObserver& observer)
{
    observers.push_back(&observer);
    AddObservedBelow(1);
}

void Transform::RemoveObserver(TransformObserver& observer)
{
    auto it = std::find(observers.begin(), observers.end(), &observer);
    if (it != observers.end()) {
        observers.erase(it);
        AddObservedBelow(-1);
    }
}

// Keeps observedBelow equal to the observers in the subtree, for this transform and each ancestor.
// With one observer on C in A/B/C, all three hold 1.
void Transform::AddObservedBelow(int count)
{
    for (Transform* t = this; t != nullptr; t = t->parent) {
        t->observedBelow += count;
    }
}

void Transform::NotifyChanged()
{
    // Walks the live list, so OnTransformChanged must not add or remove observers of this
    // transform, nor change the children walked below.
    for (TransformObserver* observer : observers) {
        observer->OnTransformChanged();
    }
    for (Transform* child : children) {
        if (child->observedBelow > 0) {
            child->NotifyChanged();
        }
    }
}

// Does not descend: a layer change reaches the observers of this one transform, unlike
// NotifyChanged.
void Transform::NotifyLayerChanged()
{
    for (TransformObserver* observer : observers) {
        observer->OnLayerChanged();
    }
}

void Transform::Invalidate()
{
    // A dirty transform's descendants are dirty too, so the walk stops at one.
    if (worldDirty) {
        return;
    }
    worldDirty = true;
    for (Transform* child : children) {
        child->Invalidate();
    }
}

void Transform::Touch()
{
    // Only this transform is stamped; descendants pick the change up through ChangeStamp. The
    // counter is shared by all transforms, so a new stamp is higher than any given before. Callers
    // invalidate first, so an observer that reads world values in its callback gets fresh ones.
    changeStamp = ++Detail::SceneRuntime::Get().stampCounter;
    if (observedBelow > 0) {
        NotifyChanged();
    }
}

void Transform::EnsureWorld() const
{
    if (!worldDirty) {
        return;
    }
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    if (parent != nullptr) {
        // Cleaning the parent first means a clean transform has only clean ancestors, which is
        // what lets Invalidate stop at a dirty one. Example: with an unrotated parent at x = 10
        // and scale 2, a local x of 1 gives world x = 12.
        parent->EnsureWorld();
        localToWorld = parent->localToWorld * local;
        // Normalizing keeps rounding errors from building up along deep chains.
        worldRotation = (parent->worldRotation * localRotation).Normalized();
        worldScale = Vector3::Scale(parent->worldScale, localScale);
    } else {
        localToWorld = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    worldDirty = false;
}

void Transform::SetLocalPosition(Vector3 value)
{
    localPosition = value;
    Invalidate();
    Touch();
}

void Transform::SetLocalRotation(Quaternion value)
{
    localRotation = value.Normalized();
    Invalidate();
    Touch();
}

void Transform::SetLocalScale(Vector3 value)
{
    localScale = value;
    Invalidate();
    Touch();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, Quaternion rotation)
{
    // Both fields are written before the single Touch, so observers are notified once and never
    // see half of the change.
    localPosition = position;
    localRotation = rotation.Normalized();
    Invalidate();
    Touch();
}

Vector3 Transform::Position() const
{
    if (parent == nullptr) {
        return localPosition; // what the world matrix would hold, without building it
    }
    EnsureWorld();
    return localToWorld.Translation();
}

void Transform::SetPosition(Vector3 world)
{
    // Undoes the parent's matrix: under an unrotated parent at x = 10 with scale 2, world x = 14
    // becomes local x = 2.
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const
{
    EnsureWorld();
    return worldRotation;
}

void Transform::SetRotation(Quaternion world)
{
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(parent != nullptr ? Quaternion::Inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation)
{
    // Observers are notified twice here, the first time with the new rotation and the old
    // position.
    SetRotation(rotation);
    SetPosition(position);
}

Vector3 Transform::LossyScale() const
{
    EnsureWorld();
    return worldScale;
}

void Transform::Translate(Vector3 delta, Space relativeTo)
{
    // TransformDirection applies rotation only, so a move in Self space covers the same world
    // distance whatever the scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo)
{
    Quaternion r = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world axes.
        SetLocalRotation(localRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

Vector3 Transform::TransformPoint(Vector3 local) const
{
    return LocalToWorldMatrix().MultiplyPoint(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const
{
    return LocalToWorldMatrix().Inverse().MultiplyPoint(world);
}

Vector3 Transform::TransformVector(Vector3 local) const
{
    return LocalToWorldMatrix().MultiplyVector(local);
}

Vector3 Transform::InverseTransformVector(Vector3 world) const
{
    return LocalToWorldMatrix().Inverse().MultiplyVector(world);
}

const Matrix4x4& Transform::LocalToWorldMatrix() const
{
    EnsureWorld();
    return localToWorld;
}

uint64_t Transform::ChangeStamp() const
{
    uint64_t stamp = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        // The highest stamp in the chain wins: own 5 under a parent with 9 gives 9. Moving to a
        // parent with lower stamps still raises the result, because SetParent ends in Touch.
        stamp = std::max(stamp, t->changeStamp);
    }
    return stamp;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays)
{
    GameObject& self = gameObject();
    if (self.IsDestroyed()) {
        return; // a dying object stays where it is until it is gone
    }
    if (newParent == parent) {
        return;
    }
    // IsChildOf counts the transform itself, so parenting to itself throws as well.
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        throw InvalidOperationException("Can't parent \"" + self.Name() + "\" under its own descendant \"" +
                                        newParent->gameObject().Name() + "\"");
    }
    if (newParent != nullptr && Detail::ObjectAccess::DestructionRan(newParent->gameObject())) {
        Log::Warning("Can't parent \"" + self.Name() + "\" under a destroyed object");
        return;
    }
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 lossy;
    // World values depend on the old parent, so they must be read before the link changes.
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        lossy = LossyScale();
    }
    Detail::ObjectAccess::RemoveFromSiblings(*this);
    // The whole subtree's count leaves the old ancestors and joins the new ones; otherwise
    // NotifyChanged would skip watched branches or walk unwatched ones.
    if (observedBelow > 0 && parent != nullptr) {
        parent->AddObservedBelow(-observedBelow);
    }
    parent = newParent;
    if (observedBelow > 0 && parent != nullptr) {
        parent->AddObservedBelow(observedBelow);
    }
    Scene* movedTo = nullptr;
    if (newParent != nullptr) {
        newParent->children.push_back(this);
        Scene* scene = Detail::ObjectAccess::SceneOf(newParent->gameObject());
        if (scene != Detail::ObjectAccess::SceneOf(self)) {
            movedTo = scene;
        }
    } else {
        Detail::ObjectAccess::Roots(self.GetScene()).push_back(this);
    }
    Invalidate();
    worldDirty = true;
    if (worldPositionStays) {
        if (newParent != nullptr) {
            localPosition = newParent->InverseTransformPoint(worldPos);
            localRotation = (Quaternion::Inverse(newParent->Rotation()) * worldRot).Normalized();
            Vector3 ps = newParent->LossyScale();
            // Divides per axis, the reverse of how EnsureWorld multiplies scales.
            localScale = {SafeDivide(lossy.x, ps.x), SafeDivide(lossy.y, ps.y), SafeDivide(lossy.z, ps.z)};
        } else {
            localPosition = worldPos;
            localRotation = worldRot;
            localScale = lossy;
        }
        for (Transform* child : children) {
            child->Invalidate();
        }
    }
    Touch();
    // Activation callbacks come after the links and local values are final, so they see the object
    // in its new place. The scene move follows last.
    Detail::ObjectAccess::RefreshActivation(self);
    if (movedTo != nullptr) {
        Detail::ObjectAccess::MoveToScene(self, movedTo);
    }
}

Transform& Transform::Root() const
{
    const Transform* t = this;
    while (t->parent != nullptr) {
        t = t->parent;
    }
    return const_cast<Transform&>(*t);
}

Transform& Transform::GetChild(int index) const
{
    if (index < 0 || index >= ChildCount()) {
        throw ArgumentOutOfRangeException("index", "child index " + std::to_string(index) + " of \"" +
                                                       gameObject().Name() + "\" with " + std::to_string(ChildCount()) +
                                                       " children");
    }
    return *children[index];
}

int Transform::GetSiblingIndex() const
{
    auto& siblings = Detail::ObjectAccess::SiblingsOf(const_cast<Transform&>(*this));
    auto it = std::find(siblings.begin(), siblings.end(), this);
    // A transform missing from its sibling list reports 0.
    return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index)
{
    auto& siblings = Detail::ObjectAccess::SiblingsOf(*this);
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) {
        return;
    }
    siblings.erase(it);
    // Clamped after the removal, so the size itself is the last place: moving A to 2 in [A, B, C]
    // leaves [B, C], then gives [B, C, A].
    int at = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + at, this);
    // World values don't depend on sibling order, so there is no Invalidate, but the stamp still
    // changes.
    Touch();
}

Transform* Transform::Find(std::string_view path) const
{
    if (path.empty()) {
        return nullptr;
    }
    const Transform* current = this;
    size_t start = 0;
    // The bound includes path.size() so that a trailing slash yields one last empty segment, which
    // matches only a child with an empty name.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* found = nullptr;
        for (const Transform* child : current->children) {
            // The first match is final, with no backtracking: given two children named A, "A/B"
            // looks for B under the first one only.
            if (!child->gameObject().IsDestroyed() && child->gameObject().Name() == segment) {
                found = child;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        current = found;
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::DetachChildren()
{
    // SetParent removes each child from the live list, so the loop needs a copy. Children already
    // destroyed ignore the call and stay.
    std::vector<Transform*> copy = children;
    for (Transform* child : copy) {
        child->SetParent(nullptr, true);
    }
}

std::string Transform::Path() const
{
    std::vector<const std::string*> names;
    for (const Transform* t = this; t != nullptr; t = t->parent) {
        names.push_back(&t->gameObject().Name());
    }
    std::string path;
    // Names were gathered from the object upwards, so they are joined in reverse.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += **it;
    }
    return path;
}

} // namespace Engine
