/*
 * Gathers the test scene's registrations, including the popup kit its settings popup comes from,
 * into one call.
 */
#include "game/publishing/testscene/TestSceneComponentTypes.h"

#include "game/publishing/testscene/GameManager.h"
#include "game/publishing/testscene/Test.h"
#include "game/ui/popupkit/PopupKitComponentTypes.h"

void RegisterTestSceneComponentTypes()
{
    RegisterPopupKitComponentTypes();
    Test::RegisterType();
    GameManager::RegisterType();
}
