/*
 * Switches a box between frozen and sliding by pairing isMove with the body's constraints.
 * InitElement has to run before SetMove, since it finds the body that both states act on.
 */
#include "game/gameplay/elements/BoxElement.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"

namespace GamePlay::Elements {

void BoxElement::InitElement()
{
    SetElement(Common::ElementType::Box);
    boxRb = GetComponent<Engine::Rigidbody2D>();
    SetStop();
}

void BoxElement::SetMove(Engine::Vector3 v)
{
    isMove = true;
    if (Engine::Rigidbody2D* body = boxRb.Get()) {
        body->SetVelocity({v.x, v.y});
        body->SetConstraints(Engine::RigidbodyConstraints2D::None);
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezeRotation);
    }
}

void BoxElement::SetStop()
{
    isMove = false;
    if (Engine::Rigidbody2D* body = boxRb.Get()) {
        body->SetVelocity({});
        body->SetConstraints(Engine::RigidbodyConstraints2D::FreezeAll);
    }
}

void BoxElement::OnCollisionEnter2D(const Engine::Collision2D& collision)
{
    // A resting box ignores contacts, and the boy's own touch is left out because it would
    // otherwise end the slide he causes.
    if (isMove && collision.collider != nullptr && !collision.collider->CompareTag(PlayerTag)) {
        SetStop();
    }
}

} // namespace GamePlay::Elements
