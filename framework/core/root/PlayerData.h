#pragma once

#include <memory>
#include <string>

namespace Engine {
class Texture;
}

namespace Kelvane::Scripts {

// The signed-in player's profile; the login response handler fills it. Held in memory only.
struct PlayerData {
    std::string Email;
    std::string Name;
    std::string Avatar;
    // The avatar picture, none until something loads it.
    std::shared_ptr<Engine::Texture> AvatarTexture;
};

} // namespace Kelvane::Scripts
