# The one place where the saving runs (KillWhileSaving.cmake, CommandLine.cmake's unwritable data folder) meet the
# game's flow: which input script wins the level at the player's frontier from the executable's launch, and how
# many frames a run needs to win it and start the next level. Everything else those runs check is files and log
# lines that do not depend on the flow.
#
# The flow now: the executable builds the level at the frontier at once, and a script's frame 0 is the first frame
# after that build, so the level's stored solution (tests/data/levels/solutions, the form they are stored in) plays
# it from launch. A flow with screens before the level (loading, home, play) needs a script that taps through them
# first, followed by the solution shifted by as many frames.
#
#   saving_run_script(<frontier> <script variable> <frames variable>)
#
# SOLUTIONS is the folder of the stored solutions.
function(saving_run_script frontier script_variable frames_variable)
  if(NOT DEFINED SOLUTIONS)
    message(FATAL_ERROR "saving_run_script needs -DSOLUTIONS=<the stored solutions' folder>")
  endif()
  string(LENGTH "${frontier}" digits)
  set(padded "${frontier}")
  while(digits LESS 3)
    set(padded "0${padded}")
    math(EXPR digits "${digits} + 1")
  endwhile()
  set(script "${SOLUTIONS}/classic_${padded}.json")
  if(NOT EXISTS "${script}")
    message(FATAL_ERROR "No stored solution of classic level ${frontier} (${script})")
  endif()
  # The win (the frame the solutions' index gives, counted from the build), the pause after it, the next level's
  # build, its start a second later, and some seconds of it (a kill there must find the won level saved).
  file(READ "${SOLUTIONS}/index.json" index)
  string(JSON count LENGTH "${index}" levels)
  math(EXPR last "${count} - 1")
  set(win_frame "")
  foreach(i RANGE ${last})
    string(JSON table GET "${index}" levels ${i} table)
    string(JSON level GET "${index}" levels ${i} level)
    if(table STREQUAL "ClassicLevelData" AND level EQUAL frontier)
      string(JSON win_frame GET "${index}" levels ${i} winFrame)
      break()
    endif()
  endforeach()
  if(win_frame STREQUAL "")
    message(FATAL_ERROR "The solutions' index has no classic level ${frontier}")
  endif()
  math(EXPR run_frames "${win_frame} + 600")
  set(${script_variable} "${script}" PARENT_SCOPE)
  set(${frames_variable} ${run_frames} PARENT_SCOPE)
endfunction()
