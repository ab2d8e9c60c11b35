#pragma once

#include "engine/physics/ITriggerHandler2D.h"
#include "engine/scene/Component.h"
#include "game/gameplay/elements/IElement.h"

namespace Engine {
class Collider2D;
}

namespace GamePlay::Elements::Common {

// Base of the level elements that the boy reads by type. Every time the object is enabled (spawned from
// the object pool included) InitElement puts the element back in its initial state and sets its type;
// every trigger contact of its colliders (after the physics step) reaches TriggerPlayer with the other
// collider. The type is Player until an element sets it.
//
// A derived class that needs the enable or trigger callbacks for itself overrides InitElement and
// TriggerPlayer instead.
class Element : public Engine::Component, public IElement, public Engine::ITriggerHandler2D {
public:
    ElementType GetElement() const override { return element; }
    void SetElement(ElementType value) override { element = value; }

    virtual void InitElement() = 0;
    virtual void TriggerPlayer(Engine::Collider2D& other) {}

    void OnEnable() override { InitElement(); }
    void OnTriggerEnter2D(Engine::Collider2D& other) final { TriggerPlayer(other); }

protected:
    Element() = default;
    Element(const Element& other) : Engine::Component(other), element(other.element) {}

private:
    ElementType element = ElementType::Player;
};

} // namespace GamePlay::Elements::Common
