# Plays a session of several launches of the real executable, headless, on one data folder, as a player who quits
# and comes back: SESSION names a JSON file
#   {"launches": [{"name": "home", "frames": 480, "script": [<input script entries>], "expect": ["regex", ...],
#                  "before": "<SQL run on the preference database first>", "allowedError": "regex",
#                  "network": "<a --network schedule>",
#                  "records": {...}},
#                 ...],
#    "records": {"LD-UserLocalData": ["regex", ...]}}
# Each launch runs
#   lanternfall --headless --frames FRAMES --screenshot OUT_DIR/<name>.png [--input-script <its script>]
#               --data-dir DATA_DIR --seed 1
# and must exit 0, log no error (but those matching its "allowedError") and log lines matching its "expect"
# expressions in that order (in what it added to the log). After a launch with "records", and after the last
# launch, each stored record named there (read with sqlite3 from the preference database) must match its
# expressions. The data folder is made fresh at the start; the pictures are left in
# OUT_DIR for people to look at. With -DWINDOWED=ON each launch is the player's: no --headless, in a real window
# under the display DISPLAY names (WithXServer.sh), and every line on the terminal must be the game's own.
foreach(required EXECUTABLE SESSION OUT_DIR DATA_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "RunSession.cmake needs -D${required}=...")
  endif()
endforeach()

find_program(SQLITE3 sqlite3)
include(${CMAKE_CURRENT_LIST_DIR}/TerminalLines.cmake)

# Checks the stored records against the expressions of the JSON object at `path...` of the session.
function(check_records what)
  string(JSON record_count ERROR_VARIABLE no_records LENGTH "${session}" ${ARGN})
  if(no_records OR record_count EQUAL 0)
    return()
  endif()
  if(NOT SQLITE3)
    message(FATAL_ERROR "RunSession.cmake needs sqlite3 to read the records (scripts/setup.sh installs it)")
  endif()
  math(EXPR last_record "${record_count} - 1")
  foreach(r RANGE ${last_record})
    string(JSON key MEMBER "${session}" ${ARGN} ${r})
    execute_process(
      COMMAND "${SQLITE3}" "${DATA_DIR}/preferences.db" "select value from preferences where key = '${key}'"
      RESULT_VARIABLE result
      OUTPUT_VARIABLE stored
      ERROR_VARIABLE problem)
    if(NOT result EQUAL 0 OR stored STREQUAL "")
      message(FATAL_ERROR "${what}: the record ${key} is not stored: ${problem}")
    endif()
    string(JSON expression_count LENGTH "${session}" ${ARGN} ${key})
    math(EXPR last_expression "${expression_count} - 1")
    foreach(e RANGE ${last_expression})
      string(JSON expression GET "${session}" ${ARGN} ${key} ${e})
      if(NOT stored MATCHES "${expression}")
        message(FATAL_ERROR "${what}: the stored ${key} does not match '${expression}':\n${stored}")
      endif()
    endforeach()
  endforeach()
endfunction()

file(READ "${SESSION}" session)
file(REMOVE_RECURSE "${DATA_DIR}" "${OUT_DIR}")
file(MAKE_DIRECTORY "${OUT_DIR}")
set(log_file "${DATA_DIR}/logs/lanternfall.log")
set(log_seen 0)
set(mode_option --headless)
if(WINDOWED)
  set(mode_option)
endif()

string(JSON launch_count LENGTH "${session}" launches)
math(EXPR last_launch "${launch_count} - 1")
foreach(index RANGE ${last_launch})
  string(JSON name GET "${session}" launches ${index} name)
  string(JSON frames GET "${session}" launches ${index} frames)
  set(script_option)
  string(JSON script ERROR_VARIABLE no_script GET "${session}" launches ${index} script)
  if(NOT no_script)
    file(WRITE "${OUT_DIR}/${name}.script.json" "${script}")
    set(script_option --input-script "${OUT_DIR}/${name}.script.json")
  endif()
  string(JSON network ERROR_VARIABLE no_network GET "${session}" launches ${index} network)
  if(NOT no_network)
    list(APPEND script_option --network "${network}")
  endif()
  string(JSON before ERROR_VARIABLE no_before GET "${session}" launches ${index} before)
  if(NOT no_before)
    execute_process(COMMAND "${SQLITE3}" "${DATA_DIR}/preferences.db" "${before}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}: the SQL before the launch failed")
    endif()
  endif()
  execute_process(
    COMMAND "${EXECUTABLE}" ${mode_option} --frames ${frames} --screenshot "${OUT_DIR}/${name}.png" ${script_option}
            --data-dir "${DATA_DIR}" --seed 1
    RESULT_VARIABLE result
    OUTPUT_VARIABLE terminal
    ERROR_VARIABLE terminal)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: lanternfall exited with ${result}\n${terminal}")
  endif()
  if(NOT EXISTS "${OUT_DIR}/${name}.png")
    message(FATAL_ERROR "${name}: no screenshot")
  endif()
  if(WINDOWED)
    check_terminal_is_the_games("${name}" "${terminal}")
  endif()
  # What this launch added to the log.
  file(READ "${log_file}" log OFFSET ${log_seen})
  file(SIZE "${log_file}" log_seen)
  set(checked "${log}")
  string(JSON allowed ERROR_VARIABLE no_allowed GET "${session}" launches ${index} allowedError)
  if(NOT no_allowed)
    string(REGEX REPLACE "[^\n]*\\] \\[error\\] [^\n]*${allowed}[^\n]*" "" checked "${checked}")
  endif()
  if(checked MATCHES "\\] \\[(error|critical)\\] [^\n]*")
    message(FATAL_ERROR "${name}: lanternfall logged an error: ${CMAKE_MATCH_0}")
  endif()
  set(rest "${log}")
  string(JSON expect_count ERROR_VARIABLE no_expect LENGTH "${session}" launches ${index} expect)
  if(NOT no_expect AND expect_count GREATER 0)
    math(EXPR last_expect "${expect_count} - 1")
    foreach(e RANGE ${last_expect})
      string(JSON expression GET "${session}" launches ${index} expect ${e})
      string(REGEX MATCH "${expression}[^\n]*" found "${rest}")
      if(found STREQUAL "")
        message(FATAL_ERROR "${name}: no log line matches '${expression}' (in order) in:\n${log}")
      endif()
      string(FIND "${rest}" "${found}" at)
      string(LENGTH "${found}" found_length)
      math(EXPR after "${at} + ${found_length}")
      string(SUBSTRING "${rest}" ${after} -1 rest)
    endforeach()
  endif()
  check_records("${name}" launches ${index} records)
  message("-- ${name}: ok")
endforeach()

check_records("after the last launch" records)
