#pragma once

#include "tools/artgen/Atlas.h"

namespace ArtGen {

// "gameresult": the pieces of the in-level screen and of the win and lose popups that the shared UI atlas lacks:
// the plate behind the level title, the pill behind the clock, the glow behind the character, the spinning coin
// of the coin shower and the gift mark at the end of the gift bar.
Atlas BuildGameResult();

} // namespace ArtGen
