/*
 * Runs each tutorial component's own RegisterType, so a new component type needs its call added
 * here.
 */
#include "game/gameplay/tutorial/TutorialComponentTypes.h"

#include "game/gameplay/tutorial/CheckPointTutorial.h"
#include "game/gameplay/tutorial/LineTrackTimeline.h"

namespace Tutorial {

void RegisterTutorialComponentTypes()
{
    CheckPointTutorial::RegisterType();
    LineTrackTimeline::RegisterType();
}

} // namespace Tutorial
