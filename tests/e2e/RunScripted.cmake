# Runs the real executable headless, optionally playing an input script, and checks how the run went:
#   lanternfall --headless --frames FRAMES --screenshot SCREENSHOT [--input-script SCRIPT] [--network NETWORK]
#               --data-dir DATA_DIR --seed 1
# exits 0, writes a PNG, logs no error, and, when EXPECT is given, its log file (DATA_DIR/logs/lanternfall.log) has a
# line matching each regular expression of EXPECT (a file, one expression a line), in that order. The picture is
# left for people to look at.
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
execute_process(
  COMMAND "${EXECUTABLE}" --headless --frames ${FRAMES} --screenshot "${SCREENSHOT}" ${script_option}
          --data-dir "${DATA_DIR}" --seed 1
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "lanternfall exited with ${result}")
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
