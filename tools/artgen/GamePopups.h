#pragma once

#include "tools/artgen/Atlas.h"

namespace ArtGen {

// "gamepopup": the pieces of the game's own popups that the shared UI atlas lacks: the sparkle of the light
// behind an offered item, the frame around the offered item, and the smiling lantern of the rate popup.
Atlas BuildGamePopups();

} // namespace ArtGen
