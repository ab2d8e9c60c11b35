/*
 * Implements the two ways an object ends and the token that tells its dependents. Destroy and
 * DestroyImmediate check their argument here, then hand the work to Detail::ObjectAccess.
 */
#include "engine/scene/Object.h"

#include "engine/core/Exceptions.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneRuntime.h"

namespace Engine {

namespace {
const LifetimeToken& EndedToken()
{
    // The Lifetime dies when the lambda returns, so the token taken from it has already ended.
    static const LifetimeToken ended = [] {
        Lifetime lifetime;
        return lifetime.Token();
    }();
    return ended;
}
} // namespace

Object::~Object() = default;

LifetimeToken Object::Token() const
{
    if (destroyed) {
        return EndedToken();
    }
    // Created on the first request, so an object never asked for a token carries no Lifetime.
    if (!lifetime) {
        lifetime.emplace();
    }
    return lifetime->Token();
}

void Destroy(Object* object)
{
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    Detail::ObjectAccess::RequestDestroy(*object);
}

void DestroyImmediate(Object* object)
{
    // Tests DestructionRan, not IsDestroyed, so an object already passed to Destroy can still be
    // finished now; Dequeue runs first to withdraw that pending request.
    if (object == nullptr || Detail::ObjectAccess::DestructionRan(*object)) {
        return;
    }
    if (dynamic_cast<Scene*>(object) != nullptr) {
        throw InvalidOperationException("Scenes are unloaded through the SceneManager, not destroyed");
    }
    if (auto* c = dynamic_cast<Component*>(object); c != nullptr && c->TypeInfo().IsTransform()) {
        throw InvalidOperationException("A Transform can't be destroyed; destroy its game object instead");
    }
    Detail::BusyScope busy;
    Detail::ObjectAccess::Dequeue(*object);
    Detail::ObjectAccess::DestroyNow(*object);
}

void RunDeferredDestruction()
{
    Detail::ObjectAccess::RunDeferred();
}

namespace Detail {
void ThrowNullHandle(const char* typeName)
{
    throw NullReferenceException("The " + DemangleName(typeName) + " of this handle was destroyed or never set");
}
} // namespace Detail

} // namespace Engine
