/*
 * Looks up the body and transform through the hit collider, giving null when nothing was hit.
 */
#include "engine/physics/RaycastHit2D.h"

#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace Engine {

Rigidbody2D* RaycastHit2D::Rigidbody() const
{
    return collider != nullptr ? collider->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const
{
    return collider != nullptr ? &collider->transform() : nullptr;
}

} // namespace Engine
