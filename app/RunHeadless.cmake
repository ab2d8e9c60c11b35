# Runs `lanternfall --headless --frames 30 --screenshot SCREENSHOT --data-dir DATA_DIR` and checks that it exits 0
# and writes a PNG file. ctest runs it (lanternfall_headless_run); the picture is left for people to look at.
file(REMOVE "${SCREENSHOT}")
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${EXECUTABLE}" --headless --frames 30 --screenshot "${SCREENSHOT}" --data-dir "${DATA_DIR}" --seed 1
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
file(SIZE "${SCREENSHOT}" size)
message(STATUS "lanternfall saved ${SCREENSHOT} (${size} bytes)")
