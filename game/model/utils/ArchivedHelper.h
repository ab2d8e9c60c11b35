#pragma once

#include "engine/di/Inject.h"
#include "game/model/localdata/UserLocalData.h"

#include <memory>

namespace Utils {

// Holds the player's record for whoever is given it; one for the application, made at start. It has no
// behaviour of its own.
class ArchivedHelper {
public:
    using InjectInit = Engine::Inject<GameData::UserLocalData>;

    // Keeps the player's record (injected).
    void Init(std::shared_ptr<GameData::UserLocalData> localData) { this->localData = std::move(localData); }

    const std::shared_ptr<GameData::UserLocalData>& LocalData() const { return localData; }

private:
    std::shared_ptr<GameData::UserLocalData> localData;
};

} // namespace Utils
