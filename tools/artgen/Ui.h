#pragma once

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Color.h"

#include <cairo.h>

namespace ArtGen {

// The game title with its lantern, in a w x h box.
void PaintLogo(cairo_t* cr, double w, double h);

// "ui": panels, buttons, icons, level tiles, bars, toggles, store parts and the logo, at on-screen pixel size.
Atlas BuildUi();

// "loading": the logo and the loading bar again, in a small sheet of their own, so the loading screen's first
// frame does not wait for the whole "ui" sheet to decode.
Atlas BuildLoading();

} // namespace ArtGen
