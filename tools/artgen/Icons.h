#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace ArtGen {

// White glyphs for buttons: undo, replay, skip, settings, home, close, back, next, sound_on, sound_off, music_on,
// music_off, vibrate_on, vibrate_off, hint, store, play, levels, check, plus, rate.
const std::vector<std::string>& GlyphNames();
// Draws a glyph filling a size x size box at the current origin, in white with a soft shadow drawn by the caller.
void PaintGlyph(cairo_t* cr, const std::string& name, double size);

} // namespace ArtGen
