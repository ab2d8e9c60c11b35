/*
 * Walks a scene's root list in its stored order, leaving out roots that are marked destroyed but
 * still listed.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"

namespace Engine {

Scene::Scene(std::string name, std::string sourceName, bool keptAcrossLoads)
    : name(std::move(name)), sourceName(std::move(sourceName)), keptAcrossLoads(keptAcrossLoads)
{
}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    // Can be shorter than RootCount(), which also counts the destroyed roots still in the list.
    std::vector<GameObject*> result;
    for (Transform* t : roots) {
        if (!t->gameObject().IsDestroyed()) {
            result.push_back(&t->gameObject());
        }
    }
    return result;
}

GameObject* Scene::FindRoot(std::string_view rootName) const
{
    for (Transform* t : roots) {
        if (!t->gameObject().IsDestroyed() && t->gameObject().Name() == rootName) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

} // namespace Engine
