/*
 * Keeps one process-wide function that turns a sprite reference into a sprite, and turns its null
 * results into exceptions. Set and Clear replace the function, and Resolve calls whichever is
 * current, so Set has to come first.
 */
#include "engine/render/SpriteResolver.h"

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
SpriteResolver::Function& Storage()
{
    // Built on first use, so static initializers in other source files can already call Set.
    static SpriteResolver::Function function;
    return function;
}
} // namespace

void SpriteResolver::Set(Function function)
{
    Storage() = std::move(function);
}

void SpriteResolver::Clear()
{
    Storage() = nullptr;
}

bool SpriteResolver::IsSet()
{
    return static_cast<bool>(Storage());
}

std::shared_ptr<Sprite> SpriteResolver::Resolve(const std::string& reference)
{
    if (!Storage()) {
        throw InvalidOperationException("No sprite resolver is set; cannot resolve sprite '" + reference + "'");
    }
    auto sprite = Storage()(reference);
    if (!sprite) {
        auto [atlas, name] = Split(reference);
        if (atlas.empty()) {
            throw KeyNotFoundException("No sprite '" + reference + "'");
        }
        throw KeyNotFoundException("No sprite '" + name + "' in atlas '" + atlas + "' (reference '" + reference + "')");
    }
    return sprite;
}

std::pair<std::string, std::string> SpriteResolver::Split(const std::string& reference)
{
    // The last slash splits, so "a/b/c" gives "a/b" and "c".
    size_t slash = reference.rfind('/');
    if (slash == std::string::npos) {
        return {"", reference};
    }
    return {reference.substr(0, slash), reference.substr(slash + 1)};
}

} // namespace Engine
