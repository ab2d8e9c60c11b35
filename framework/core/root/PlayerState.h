#pragma once

#include "framework/core/root/PlayerData.h"

#include <memory>

namespace Kelvane::Scripts {

// The signed-in player while the application runs; its PlayerData is made with it and never replaced.
class PlayerState {
public:
    PlayerState() : playerData(std::make_shared<Kelvane::Scripts::PlayerData>()) {}

    Kelvane::Scripts::PlayerData& PlayerData() const { return *playerData; }

private:
    std::shared_ptr<Kelvane::Scripts::PlayerData> playerData;
};

} // namespace Kelvane::Scripts
