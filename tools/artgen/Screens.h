#pragma once

#include "tools/artgen/Canvas.h"

namespace ArtGen {

// Full-screen 1080 x 1920 pictures behind the home and loading screens.
Canvas PaintHomeBackground();
Canvas PaintLoadingBackground();

} // namespace ArtGen
