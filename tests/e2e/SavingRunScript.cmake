# The one place where the saving runs (KillWhileSaving.cmake, CommandLine.cmake's unwritable data folder) meet the
# game's flow: which input script wins the level at the player's frontier from the executable's launch, and how
# many frames a run needs to win it and start the next level. Everything else those runs check is files and log
# lines that do not depend on the flow.
#
# The flow now: a first launch goes from the logo loading straight into the level at the frontier; a returning
# player (one whose record is stored) starts at home, where Play (tapped at frame PlayTapFrame, when the home screen
# is up) opens the game scene. Either way the level is playable once the game loading is over, before frame
# SolutionShift; the level's stored solution (tests/data/levels/solutions, counted from the level's build) is
# played from there, shifted by SolutionShift frames, and Next is tapped on the win popup. On a first launch the Play
# tap falls on the game loading screen, which takes no taps. The script is written to WORK/saving-scripts/.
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
  set(solution "${SOLUTIONS}/classic_${padded}.json")
  if(NOT EXISTS "${solution}")
    message(FATAL_ERROR "No stored solution of classic level ${frontier} (${solution})")
  endif()
  if(NOT DEFINED WORK)
    message(FATAL_ERROR "saving_run_script needs WORK, the folder its scripts are written to")
  endif()
  set(PlayTapFrame 440)
  set(SolutionShift 620)
  file(READ "${solution}" entries)
  string(JSON entry_count LENGTH "${entries}")
  math(EXPR last_entry "${entry_count} - 1")
  math(EXPR tap_up "${PlayTapFrame} + 2")
  set(shifted "[{\"frame\": ${PlayTapFrame}, \"type\": \"down\", \"x\": 540, \"y\": 1110},\n")
  string(APPEND shifted " {\"frame\": ${tap_up}, \"type\": \"up\", \"x\": 540, \"y\": 1110}")
  foreach(e RANGE ${last_entry})
    string(JSON entry GET "${entries}" ${e})
    string(JSON frame GET "${entry}" frame)
    math(EXPR frame "${frame} + ${SolutionShift}")
    string(JSON entry SET "${entry}" frame ${frame})
    string(REPLACE "\n" "" entry "${entry}")
    string(APPEND shifted ",\n ${entry}")
  endforeach()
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
  # Next on the win popup (NextTapAfterWin frames after the win, once the popup is up); the popup's coins take a
  # few seconds, then the next level is built.
  set(NextTapAfterWin 150)
  math(EXPR next_down "${win_frame} + ${SolutionShift} + ${NextTapAfterWin}")
  math(EXPR next_up "${next_down} + 2")
  string(APPEND shifted ",\n {\"frame\": ${next_down}, \"type\": \"down\", \"x\": 760, \"y\": 1320}")
  string(APPEND shifted ",\n {\"frame\": ${next_up}, \"type\": \"up\", \"x\": 760, \"y\": 1320}]\n")
  set(script "${WORK}/saving-scripts/classic_${padded}.json")
  file(WRITE "${script}" "${shifted}")
  math(EXPR run_frames "${win_frame} + ${SolutionShift} + ${NextTapAfterWin} + 600")
  set(${script_variable} "${script}" PARENT_SCOPE)
  set(${frames_variable} ${run_frames} PARENT_SCOPE)
endfunction()
