# check_terminal_is_the_games(<what> <terminal>): fails naming <what> when a line of <terminal> is not one of the
# game's own. The console's log lines start "[hh:mm:ss.mmm] [level] "; a line starting otherwise came from a
# library.
function(check_terminal_is_the_games what terminal)
  string(REGEX MATCH "(^|\n)([^[\n]|\\[[^0-9\n])[^\n]*" foreign "${terminal}")
  if(NOT foreign STREQUAL "")
    string(STRIP "${foreign}" foreign)
    message(FATAL_ERROR "${what}: a line on the terminal that is not the game's: ${foreign}")
  endif()
endfunction()
