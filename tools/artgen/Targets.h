#pragma once

#include "tools/artgen/Atlas.h"

#include <cairo.h>

#include <string>
#include <vector>

namespace ArtGen {

// The level targets drawn as plain sprites; their names are the characters' `TargetID` values.
const std::vector<std::string>& TargetNames();
// Draws one target in a 128 x 128 box at the current origin; an unknown name draws nothing.
void PaintTarget(cairo_t* cr, const std::string& name);
// "targetImg": one 128 x 128 sprite per target name.
Atlas BuildTargets();

} // namespace ArtGen
