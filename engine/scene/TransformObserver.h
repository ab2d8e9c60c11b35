#pragma once

namespace Engine {

class Transform;

// Lets a system that mirrors transforms (physics) hear about the changes it needs instead of
// polling every transform it mirrors. An observer watches one transform at a time and hears
//   OnTransformChanged  when the transform's world pose may have changed: it or one of its
//                       ancestors was moved, rotated or scaled, or it moved in the hierarchy;
//   OnLayerChanged      when the layer of the transform's object changed.
// Both run inside the call that made the change. They only take note (mark something for
// later); they must not change transforms, the hierarchy or observers. Main thread only.
class TransformObserver {
public:
    TransformObserver() = default;
    TransformObserver(const TransformObserver&) = delete;
    TransformObserver& operator=(const TransformObserver&) = delete;

    virtual void OnTransformChanged() = 0;
    virtual void OnLayerChanged() = 0;

protected:
    // Stops watching.
    ~TransformObserver();

    // Watches `transform` (null: nothing), after the one watched before.
    void Observe(Transform* transform);
    Transform* Observed() const { return observed; }

private:
    friend class Transform;
    Transform* observed = nullptr;
};

} // namespace Engine
