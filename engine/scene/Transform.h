#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/TransformObserver.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scene;

enum class Space { World, Self };

// Position, rotation and scale of an object, and its place in the hierarchy: the parent
// and the ordered children (the sibling index is the place among them; a root object's
// sibling index is its place among its scene's roots). Every game object has exactly one,
// made with the object and destroyed with it. World values are computed from the chain of
// parents and cached until something in the chain changes.
class Transform : public Component {
public:
    Transform() = default;
    // Copies the local position, rotation and scale; the copy has no parent or children.
    Transform(const Transform& other) noexcept;
    ~Transform() override;

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 value);
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion value);
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 value);
    void SetLocalPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    // Product of the scales up the chain (exact unless a rotated parent scales unevenly).
    Vector3 LossyScale() const;

    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

    // Local point to world point (position, rotation and scale), and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    // Directions: rotation only.
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    // Vectors: rotation and scale, no position.
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;
    const Matrix4x4& LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    // Grows whenever this transform or one above it changed or moved in the hierarchy;
    // a system that mirrors world positions (physics, rendering) compares it.
    uint64_t ChangeStamp() const;

    Transform* Parent() const { return parent; }
    // Moves under `newParent` (null: a root of the object's scene) as its last child.
    // With worldPositionStays the world position, rotation and scale are kept, otherwise
    // the local ones. Re-parenting may change the object's activation. An ancestor can't
    // become its own descendant's child (InvalidOperationException).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    void SetParent(Transform& newParent, bool worldPositionStays = true) { SetParent(&newParent, worldPositionStays); }
    Transform& Root() const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    // ArgumentOutOfRangeException outside [0, ChildCount()).
    Transform& GetChild(int index) const;
    // The children in order; valid for the current call only.
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    // Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by names separated by "/" ("A/B/C"), inactive ones included; null
    // when there is none. Destroyed objects are skipped.
    Transform* Find(std::string_view path) const;
    // True when `ancestor` is this transform or one above it.
    bool IsChildOf(const Transform& ancestor) const;
    // Makes every child a root of the scene, keeping world positions.
    void DetachChildren();
    // The names from the scene root down to this object, joined by "/".
    std::string Path() const;

private:
    friend struct Detail::ObjectAccess;
    friend class GameObject;
    friend class TransformObserver;
    void Invalidate();
    void Touch();
    void EnsureWorld() const;
    // Observer bookkeeping: every transform counts the observers of its subtree, so a change
    // walks down only into branches that someone watches.
    void AddObserver(TransformObserver& observer);
    void RemoveObserver(TransformObserver& observer);
    void AddObservedBelow(int count);
    void NotifyChanged();
    void NotifyLayerChanged();

    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    Transform* parent = nullptr;
    std::vector<Transform*> children;

    uint64_t changeStamp = 0;
    std::vector<TransformObserver*> observers;
    int observedBelow = 0; // observers of this transform and its descendants
    mutable bool worldDirty = true;
    mutable Matrix4x4 localToWorld;
    mutable Quaternion worldRotation;
    mutable Vector3 worldScale = Vector3::One();
};

} // namespace Engine

#include "engine/scene/GameObject.h"
