/*
 * Forwards identity queries to the owning game object and keeps the enabled switch; the forwarding
 * calls need an owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneRuntime.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::transform() const
{
    return owner->transform();
}

const std::string& Component::Name() const
{
    return owner->Name();
}

const std::string& Component::Tag() const
{
    return owner->Tag();
}

bool Component::CompareTag(std::string_view tag) const
{
    return owner->CompareTag(tag);
}

void Component::SetEnabled(bool value)
{
    if (enabled == value || (typeInfo != nullptr && typeInfo->IsTransform())) {
        return;
    }
    enabled = value;
    // Without an owner, or once destroyed, only the flag changes and no refresh runs.
    if (owner != nullptr && !IsDestroyed()) {
        Detail::BusyScope busy;
        Detail::ObjectAccess::RefreshComponent(*this);
    }
}

bool Component::IsActiveAndEnabled() const
{
    // The owner is tested first because a detached component has none to ask.
    return owner != nullptr && enabled && !IsDestroyed() && owner->ActiveInHierarchy();
}

} // namespace Engine
