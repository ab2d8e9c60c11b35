# Runs the real executable headless, optionally playing an input script, and checks how the run went:
#   lanternfall --headless --frames FRAMES --screenshot SCREENSHOT [--input-script SCRIPT] [--network NETWORK]
#               --data-dir DATA_DIR --seed 1
# exits 0, writes a PNG, logs no error, and, when EXPECT is given, its log file (DATA_DIR/logs/lanternfall.log) has a
# line matching each regular expression of EXPECT (a file, one expression a line), in that order. The picture is
# left for people to look at.
# With -DWINDOWED=ON the run is the player's: no --headless, under the display DISPLAY names (WithXServer.sh), on
# the sound device there is or none. It must then open its window (the log names the renderer SDL chose), save the
# window's own frame, and put nothing on the terminal but the game's own log lines: no line of SDL's, the sound
# library's or the display's. Its log must have a line matching RENDER (by default the window's line: on x11, the
# renderer SDL chose), and the terminal RENDER_WARNINGS warnings of the renderer's (by default none: a fallback
# says which in one).
foreach(required EXECUTABLE FRAMES SCREENSHOT DATA_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunScripted.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE "${SCREENSHOT}")
file(REMOVE_RECURSE "${DATA_DIR}")
# The executable checks the screenshot's folder before its first frame.
get_filename_component(screenshot_folder "${SCREENSHOT}" DIRECTORY)
file(MAKE_DIRECTORY "${screenshot_folder}")
set(script_option)
if(DEFINED SCRIPT)
  set(script_option --input-script "${SCRIPT}")
endif()
if(DEFINED NETWORK)
  list(APPEND script_option --network "${NETWORK}")
endif()
set(mode_option --headless)
if(WINDOWED)
  set(mode_option)
endif()
execute_process(
  COMMAND "${EXECUTABLE}" ${mode_option} --frames ${FRAMES} --screenshot "${SCREENSHOT}" ${script_option}
          --data-dir "${DATA_DIR}" --seed 1
  RESULT_VARIABLE result
  OUTPUT_VARIABLE terminal
  ERROR_VARIABLE terminal)
message("${terminal}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lanternfall exited with ${result}")
endif()
if(WINDOWED)
  string(REGEX MATCHALL "\\] \\[warning\\] \\[Render\\] [^\n]*" render_warnings "${terminal}")
  list(LENGTH render_warnings render_warning_count)
  if(NOT DEFINED RENDER_WARNINGS)
    set(RENDER_WARNINGS 0)
  endif()
  if(NOT render_warning_count EQUAL RENDER_WARNINGS)
    message(FATAL_ERROR "${render_warning_count} warnings of the renderer's on the terminal, not ${RENDER_WARNINGS}")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/TerminalLines.cmake)
  check_terminal_is_the_games("lanternfall" "${terminal}")
endif()

if(NOT EXISTS "${SCREENSHOT}")
  message(FATAL_ERROR "lanternfall wrote no screenshot at ${SCREENSHOT}")
endif()
file(READ "${SCREENSHOT}" signature LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${SCREENSHOT} is not a PNG file (it starts with ${signature})")
endif()

set(log_file "${DATA_DIR}/logs/lanternfall.log")
if(NOT EXISTS "${log_file}")
  message(FATAL_ERROR "lanternfall wrote no log file at ${log_file}")
endif()
file(READ "${log_file}" log)
if(log MATCHES "\\] \\[(error|critical)\\] [^\n]*")
  message(FATAL_ERROR "lanternfall logged an error: ${CMAKE_MATCH_0}")
endif()

if(WINDOWED)
  if(NOT DEFINED RENDER)
    set(RENDER "\\[Render\\] A [0-9]+ x [0-9]+ window on x11, drawn by SDL's [^\n]*")
  endif()
  string(REGEX MATCH "${RENDER}" window "${log}")
  if(window STREQUAL "")
    message(FATAL_ERROR "No line matching '${RENDER}' in ${log_file}:\n${log}")
  endif()
  message(STATUS "found: ${window}")
endif()

set(expectations)
if(DEFINED EXPECT)
  file(STRINGS "${EXPECT}" expectations)
endif()
set(rest "${log}")
foreach(expected IN LISTS expectations)
  string(REGEX MATCH "${expected}" found "${rest}")
  if(found STREQUAL "")
    message(FATAL_ERROR "No line matching '${expected}' (in order) in ${log_file}:\n${log}")
  endif()
  string(FIND "${rest}" "${found}" at)
  string(LENGTH "${found}" length)
  math(EXPR after "${at} + ${length}")
  string(SUBSTRING "${rest}" ${after} -1 rest)
  message(STATUS "found: ${found}")
endforeach()
message(STATUS "lanternfall ran ${FRAMES} frames and saved ${SCREENSHOT}")
