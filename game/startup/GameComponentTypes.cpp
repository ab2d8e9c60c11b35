/*
 * Collects the registrations that let text in scene files and templates name C++ types. One
 * function gathers the component types and timeline tracks, mostly by calling a function per area,
 * and the other ties the installer classes to their names. No state is kept here; both must have
 * run before the first scene is read, since reading looks the names up.
 */
#include "game/startup/GameComponentTypes.h"

#include "engine/scene/SceneContext.h"
#include "framework/core/cameralayout/CameraLayoutComponentTypes.h"
#include "framework/screenflow/timeline/CustomTimelineTracks.h"
#include "framework/screenflow/view/ViewComponentTypes.h"
#include "game/gameplay/drawer/DrawerComponentTypes.h"
#include "game/gameplay/elements/ElementComponentTypes.h"
#include "game/gameplay/input/InputComponentTypes.h"
#include "game/gameplay/level/LevelComponentTypes.h"
#include "game/gameplay/player/PlayerComponentTypes.h"
#include "game/gameplay/tutorial/TutorialComponentTypes.h"
#include "game/gameplay/update/UpdateComponentTypes.h"
#include "game/model/attribution/AttributionComponentTypes.h"
#include "game/model/managers/ManagersComponentTypes.h"
#include "game/model/theme/ThemeComponentTypes.h"
#include "game/model/utils/UtilsComponentTypes.h"
#include "game/publishing/PublishingComponentTypes.h"
#include "game/publishing/testscene/TestSceneComponentTypes.h"
#include "game/startup/GameSceneInstaller.h"
#include "game/startup/HomeSceneInstaller.h"
#include "game/startup/LevelSceneInstaller.h"
#include "game/startup/LoadingSceneInstaller.h"
#include "game/ui/checkconnect/CheckConnectPopupView.h"
#include "game/ui/componenttypes/UiComponentTypes.h"
#include "game/ui/home/HomeScreenView.h"
#include "game/ui/level/LevelComponentTypes.h"
#include "game/ui/loading/LoadingScreenView.h"
#include "game/ui/mission/MissionScreenView.h"
#include "game/ui/mode/ModePopupView.h"
#include "game/ui/store/StoreComponentTypes.h"

namespace Installers {

// Most lines cover a whole area, so a new component in such an area goes into that area's
// function. A view with its own static RegisterType needs its own line here.
void RegisterGameComponentTypes()
{
    Kelvane::CustomTimeline::RegisterCustomTimelineTracks();
    Kelvane::Scripts::ScreenFlow::BaseScreen::View::RegisterViewComponentTypes();
    Kelvane::Scripts::Utilities::RegisterCameraLayoutComponentTypes();
    Utils::RegisterUtilsComponentTypes();
    GamePlay::Theme::RegisterThemeComponentTypes();
    Managers::RegisterManagersComponentTypes();
    Publishing::RegisterPublishingComponentTypes();
    // Declared in the Publishing namespace, although its header lies under game/model/attribution.
    Publishing::RegisterAttributionComponentTypes();
    ::RegisterTestSceneComponentTypes();
    GamePlay::RegisterUpdateComponentTypes();
    GamePlay::RegisterInputComponentTypes();
    GamePlay::Drawer::RegisterDrawerComponentTypes();
    GamePlay::Elements::RegisterElementComponentTypes();
    GamePlay::Elements::Player::RegisterPlayerComponentTypes();
    GamePlay::Level::RegisterLevelComponentTypes();
    Tutorial::RegisterTutorialComponentTypes();
    UI::RegisterUiComponentTypes();
    UI::Screen::HomeScreenView::RegisterType();
    UI::Screen::LoadingScreenView::RegisterType();
    UI::Screen::MissionScreenView::RegisterType();
    UI::Popup::ModePopupView::RegisterType();
    // Not the function called for GamePlay::Level above: this one has the same name but belongs to
    // the level-select UI.
    UI::Screen::RegisterLevelComponentTypes();
    UI::Screen::RegisterStoreComponentTypes();
    UI::PopUp::CheckConnectPopupView::RegisterType();
}

void RegisterSceneInstallers()
{
    // The key is the class's own Name constant, here and in the three lines below. Changing a
    // constant means changing the scene files that use the name too, or their lookup no longer
    // finds the installer.
    Engine::SceneContext::RegisterInstaller<LoadingSceneInstaller>(LoadingSceneInstaller::Name);
    Engine::SceneContext::RegisterInstaller<HomeSceneInstaller>(HomeSceneInstaller::Name);
    Engine::SceneContext::RegisterInstaller<LevelSceneInstaller>(LevelSceneInstaller::Name);
    Engine::SceneContext::RegisterInstaller<GameSceneInstaller>(GameSceneInstaller::Name);
}

} // namespace Installers
