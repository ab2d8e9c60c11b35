# The executable's command line and start-up as a new user meets them, each run checked for its exit code and
# its output (stdout and stderr together):
#   --help and -h print every option and exit 0;
#   a --screenshot into a missing folder and an --input-script that is a folder are refused before any frame
#   (exit 2; the frame count given would take far longer than the test's time-out);
#   a --data-dir under a regular file gives one warning naming it, and the run plays a level through and exits 0;
#   a level record whose cells are not JSON is named by level and column, and the next level plays.
foreach(required EXECUTABLE ASSETS WORK SOLUTIONS)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "CommandLine.cmake needs -D${required}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# run(<name> <expected exit> <regex the output matches> [NOT <regex it must not match>] ARGS ...)
function(run name expected pattern)
  cmake_parse_arguments(R "" "NOT" "ARGS" ${ARGN})
  execute_process(COMMAND "${EXECUTABLE}" ${R_ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out
                  TIMEOUT 60)
  if(NOT result STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: exit ${result}, expected ${expected}:\n${out}")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: the output does not match '${pattern}':\n${out}")
  endif()
  if(DEFINED R_NOT AND out MATCHES "${R_NOT}")
    message(FATAL_ERROR "${name}: the output matches '${R_NOT}':\n${out}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
  message(STATUS "${name}: ok")
endfunction()

run(help 0 "--input-script FILE +play the scripted touches" ARGS --help)
run(short-help 0 "--data-dir DIR +keep preferences" ARGS -h --frames 3)
run(screenshot-folder 2 "--screenshot: the folder [^\n]*/missing does not exist" NOT "Ran [0-9]+ frames"
    ARGS --headless --frames 100000000 --screenshot "${WORK}/missing/shot.png")
run(script-folder 2 "--input-script: [^\n]* is a folder" NOT "JSON"
    ARGS --headless --frames 100000000 --input-script "${WORK}")

# The data folder under a regular file cannot be made, even by root: the game plays the first level through its
# win (SavingRunScript.cmake) with its records in memory. The folder is named in one warning, and in no other line:
# the saves at each level and at the end (three) go on quietly in memory, and nothing else tries to write there.
include(${CMAKE_CURRENT_LIST_DIR}/SavingRunScript.cmake)
saving_run_script(1 script frames)
file(WRITE "${WORK}/not-a-folder" "x")
run(data-dir-file 0 "cannot be used: [^\n]*not-a-folder is not a folder[^\n]*in memory" NOT "\\[(error|critical)\\]"
    ARGS --headless --frames ${frames} --input-script "${script}" --data-dir "${WORK}/not-a-folder/data")
# (A ';' in a line would split it in two list items.)
string(REPLACE ";" "," lines "${last_output}")
string(REGEX MATCHALL "[^\n]*not-a-folder[^\n]*" mentions "${lines}")
list(LENGTH mentions count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "data-dir-file: the data folder is named ${count} times:\n${last_output}")
endif()
string(REGEX MATCHALL "Save Data To File" saves "${last_output}")
list(LENGTH saves count)
if(count LESS 3)
  message(FATAL_ERROR "data-dir-file: the run did not play on past a level's result (${count} saves):\n${last_output}")
endif()
if(NOT last_output MATCHES "Ran ${frames} frames")
  message(FATAL_ERROR "data-dir-file: the run did not play on:\n${last_output}")
endif()

# The shipped assets with a classic level record whose cells are not JSON: every entry links to the real one but
# the built-in tables, copied with the first level's TileData broken. The run names the level and the column once
# and plays the next level.
file(MAKE_DIRECTORY "${WORK}/assets")
file(GLOB entries RELATIVE "${ASSETS}" "${ASSETS}/*")
foreach(entry IN LISTS entries)
  if(NOT entry STREQUAL "Resources")
    file(CREATE_LINK "${ASSETS}/${entry}" "${WORK}/assets/${entry}" SYMBOLIC)
  endif()
endforeach()
file(COPY "${ASSETS}/Resources" DESTINATION "${WORK}/assets")
set(table "${WORK}/assets/Resources/BlueprintData/ClassicLevelData.csv")
file(READ "${table}" rows)
string(REGEX REPLACE "\n1,\"3,1\",false,\"\\[" "\n1,\"3,1\",false,\"{[" rows "${rows}")
file(WRITE "${table}" "${rows}")
set(ENV{LANTERNFALL_ASSETS} "${WORK}/assets")
run(level-record-not-json 0 "Level 1, column TileData: the text is not valid JSON.*\\[GameScene\\] Playing level 2"
    ARGS --headless --frames 600 --data-dir "${WORK}/data")
