#pragma once

#include "tools/artgen/Atlas.h"

namespace ArtGen {

// "popup": the framework notice popup's card, its title plate, its confirm and cancel buttons and its question
// badge, at on-screen pixel size.
Atlas BuildPopups();

} // namespace ArtGen
