#pragma once

#include "framework/screenflow/managers/BaseSceneInstaller.h"

namespace Lanternfall::App {

// The scene services of the level run's game scene ("LevelRunScene"), until the game's own game scene installer
// exists: the frame dispatcher, the touch reader, the line from its template with the drawer controller and the
// drawing strategy's factory, the tutorial, the level builder and LevelRunSceneManager, which plays the levels.
// Registered for scene files as "LevelRunSceneInstaller".
class LevelRunSceneInstaller : public Kelvane::Scripts::ScreenFlow::Managers::BaseSceneInstaller {
public:
    static constexpr const char* Name = "LevelRunSceneInstaller";
    static constexpr const char* SceneName = "LevelRunScene";

    void InstallBindings() override;

    // Makes the name known to scene files (once).
    static void Register();
};

} // namespace Lanternfall::App
