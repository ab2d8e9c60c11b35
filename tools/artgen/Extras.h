#pragma once

#include "tools/artgen/Atlas.h"

namespace ArtGen {

// "extras": the daily-reward mission screen's cards and reward chest, the mode chooser's mode badges and
// highlight, and the glow of the debug loading bar, at on-screen pixel size.
Atlas BuildExtras();

} // namespace ArtGen
