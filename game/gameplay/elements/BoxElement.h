#pragma once

#include "engine/core/Math.h"
#include "engine/physics/ICollisionHandler2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Handle.h"
#include "game/gameplay/elements/Element.h"

namespace GamePlay::Elements {

// A box the boy pushes. It rests frozen in place (other bodies stop at it as at a wall); SetMove lets it
// slide without turning at the given velocity until it runs into something that is not the boy (a
// solid contact with a collider not tagged "Player"), where it freezes again. Needs a Rigidbody2D on its
// object.
class BoxElement : public Common::Element, public Engine::ICollisionHandler2D {
public:
    static constexpr const char* PlayerTag = "Player";

    BoxElement() = default;
    BoxElement(const BoxElement& other) : Common::Element(other) {}

    bool IsMove() const { return isMove; }

    // Frozen where it stands.
    void InitElement() override;
    // Slides at (v.x, v.y) units per second.
    void SetMove(Engine::Vector3 v);
    void SetStop();

    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;

private:
    bool isMove = false;
    Engine::Handle<Engine::Rigidbody2D> boxRb;
};

} // namespace GamePlay::Elements
