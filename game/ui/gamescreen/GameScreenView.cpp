/*
 * Registers the in-level screen's view type and binds each template field name to the handle
 * behind the matching getter.
 */
#include "game/ui/gamescreen/GameScreenView.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace UI::Screen {

void GameScreenView::RegisterType()
{
    Engine::ComponentType<GameScreenView> type("GameScreenView");
    RegisterViewFields(type);
    // Each string is a key for templates: changing one still compiles, but a template that uses
    // the old name no longer matches it.
    type.Field("homeBtn", &GameScreenView::homeBtn)
        .Field("replayBtn", &GameScreenView::replayBtn)
        .Field("hintBtn", &GameScreenView::hintBtn)
        .Field("undoBtn", &GameScreenView::undoBtn)
        .Field("levelTxt", &GameScreenView::levelTxt)
        .Field("clockTxt", &GameScreenView::clockTxt)
        .Field("bonusNotify", &GameScreenView::bonusNotify)
        .Field("playBtnForBonus", &GameScreenView::playBtnForBonus)
        .Field("skipBtnForBonus", &GameScreenView::skipBtnForBonus)
        .Field("skipBtn", &GameScreenView::skipBtn);
}

} // namespace UI::Screen
