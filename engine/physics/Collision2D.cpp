/*
 * Gives a collision's receiver access to the other side's object and its contact points.
 */
#include "engine/physics/Collision2D.h"

#include "engine/core/Exceptions.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"

namespace Engine {

// Goes through `collider`, the other side, so that pointer must be set; `otherCollider` is the
// receiver.
GameObject& Collision2D::gameObject() const
{
    return collider->gameObject();
}

Transform& Collision2D::transform() const
{
    return collider->transform();
}

const ContactPoint2D& Collision2D::GetContact(int index) const
{
    // The array has two slots whatever the count, so the check uses contactCount: with 1 contact,
    // index 1 throws.
    if (index < 0 || index >= contactCount) {
        throw ArgumentOutOfRangeException("index", "contact " + std::to_string(index) + " of a collision with " +
                                                       std::to_string(contactCount) + " contact points");
    }
    return contacts[static_cast<size_t>(index)];
}

} // namespace Engine
