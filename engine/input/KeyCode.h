#pragma once

namespace Engine {

// Keys by the codes game code tests. Printable keys use their ASCII code (the
// lower-case letter for a letter key), so `static_cast<KeyCode>('a')` works too.
// Escape doubles as the phone's back button: the desktop's Escape key and the
// platform back key (SDL_SCANCODE_AC_BACK) both report as Escape.
enum class KeyCode : int {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
};

} // namespace Engine
