#pragma once

#include "engine/di/Installer.h"

namespace Installers {

// The game's composition root: fills the project container, which lives for the whole run, with the game's
// services, the publishing components over the desktop stand-ins of the phone's SDKs (which behave as
// assets/settings/SdkStandIn.json, or the file $LANTERNFALL_SDK_SETTINGS names, says), the framework root
// (KelvaneInstaller), the game's scene director and table loader in place of the framework's, the start-up
// sequence (LoadingSceneManager), the player's records and the game's signals. Templates come from the asset
// catalog ("AppOpenAdLauncher", "InAppReview", "QuenbyStudio_Lib"); a missing one fails the build. Making the
// installer sets the target frame rate to 60.
class CasualProjectInstaller : public Engine::Installer {
public:
    static constexpr int TargetFrameRate = 60;

    CasualProjectInstaller();

    void InstallBindings() override;
};

} // namespace Installers
