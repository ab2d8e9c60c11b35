/*
 * Passes the installing container to an installer's default constructor through a thread-local
 * pointer, which a ConstructionScope sets before the construction and puts back afterwards.
 */
#include "engine/di/Installer.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
thread_local DiContainer* pendingContainer = nullptr;
}

Installer::Installer() : Container(PendingContainer()) {}

Installer::ConstructionScope::ConstructionScope(DiContainer& container) : previous(pendingContainer)
{
    pendingContainer = &container;
}

Installer::ConstructionScope::~ConstructionScope()
{
    // Restoring the earlier value instead of null lets scopes nest: once an inner installer is
    // built, the outer container is pending again.
    pendingContainer = previous;
}

DiContainer& Installer::PendingContainer()
{
    if (!pendingContainer) {
        throw InvalidOperationException(
            "An installer is made by DiContainer::Install<T>() or given its container through Installer(DiContainer&)");
    }
    return *pendingContainer;
}

} // namespace Engine
