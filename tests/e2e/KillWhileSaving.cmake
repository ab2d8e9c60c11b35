# A player's profile survives the process being killed at any moment. The real executable plays, headless, on one
# data folder, run after run; each run plays the level at the stored frontier (SavingRunScript.cmake) and is
# killed with SIGKILL at a random moment (within the time a whole run takes, every other run within its last part),
# while it loads, plays or saves.
# After each run:
#   - the run logged no error about the profile (no record or preference database found unreadable or unwritten);
#   - the preference database passes SQLite's integrity check, holds no backup of a damaged record, and its
#     player record is JSON;
#   - the stored frontier never went down, and is at least every level the run started: a kill loses at most the
#     result of the level being played;
#   - no temporary file of a write is left beside a file of the data folder but the one of the killed run.
# The loop ends with a run that is not killed, which must load the profile without an error. More than a quarter
# of the runs must have been killed, and the profile must have reached level 3, or the loop proved nothing.
#
#   cmake -DEXECUTABLE=... -DSOLUTIONS=... -DWORK=... -DSQLITE3=... -DTIMEOUT=... [-DRUNS=40] [-DSEED=n]
#         -P KillWhileSaving.cmake
# SEED (by default the clock) picks the moments; it is printed, so a failing loop can be run again.
foreach(required EXECUTABLE SOLUTIONS WORK SQLITE3 TIMEOUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "KillWhileSaving.cmake needs -D${required}=...")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/SavingRunScript.cmake)
if(NOT DEFINED RUNS)
  set(RUNS 40)
endif()
if(NOT DEFINED SEED)
  string(TIMESTAMP SEED "%s")
endif()
message(STATUS "kill moments from seed ${SEED} (-DSEED=${SEED} repeats them)")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/logs")
set(data "${WORK}/data")
set(store "${data}/preferences.db")
set(log_file "${data}/logs/lanternfall.log")
set(journal "${data}/sdk/analytics.jsonl")

function(now_ms variable)
  string(TIMESTAMP stamp "%s%f" UTC)
  string(SUBSTRING "${stamp}" 0 13 stamp)
  set(${variable} ${stamp} PARENT_SCOPE)
endfunction()

# sqlite(<output variable> <SQL>): runs SQL on the store, read only; fails the test when sqlite3 does.
function(sqlite variable sql)
  execute_process(COMMAND "${SQLITE3}" -readonly -batch "${store}" "${sql}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${run_name}: sqlite3 cannot read ${store} (${result}): ${err}")
  endif()
  string(STRIP "${out}" out)
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

# check_profile(<frontier variable>): the checks after a run; sets the stored frontier (1 when nothing is stored).
function(check_profile frontier_variable)
  set(frontier 1)
  if(EXISTS "${log_file}")
    file(READ "${log_file}" log)
    file(RENAME "${log_file}" "${WORK}/logs/${run_name}.log")
    # What the saved profile may make a run say: the preference store's errors, a record found unreadable or not
    # written. (A crash shows in the exit code.)
    set(profile_error "\\] \\[(error|critical)\\] (Preferences:|The stored record|Could not write the record|[^\n]*LD-)[^\n]*")
    if(log MATCHES "${profile_error}")
      message(FATAL_ERROR "${run_name} logged an error (${WORK}/logs/${run_name}.log): ${CMAKE_MATCH_0}")
    endif()
  endif()
  file(GLOB kept "${store}.corrupt-*")
  if(kept)
    message(FATAL_ERROR "${run_name}: the preference database was found unreadable and kept aside: ${kept}")
  endif()
  if(EXISTS "${store}")
    sqlite(verdict "PRAGMA quick_check")
    if(NOT verdict STREQUAL "ok")
      message(FATAL_ERROR "${run_name}: the preference database fails its integrity check: ${verdict}")
    endif()
    sqlite(tables "SELECT count(*) FROM sqlite_master WHERE name = 'preferences'")
    if(tables EQUAL 1)
      sqlite(backups "SELECT key FROM preferences WHERE key LIKE '%.corrupt-%'")
      if(NOT backups STREQUAL "")
        message(FATAL_ERROR "${run_name}: a record was found damaged and kept as ${backups}")
      endif()
      sqlite(record "SELECT value FROM preferences WHERE key = 'LD-UserLocalData'")
      if(NOT record STREQUAL "")
        string(JSON frontier ERROR_VARIABLE json_error GET "${record}" ClassicModeData MaxUnlockLevel)
        if(json_error)
          message(FATAL_ERROR "${run_name}: the stored player record is not what the game writes (${json_error}): "
                              "${record}")
        endif()
      endif()
    endif()
  endif()
  if(frontier LESS previous_frontier)
    message(FATAL_ERROR "${run_name}: the stored frontier went back from ${previous_frontier} to ${frontier}")
  endif()
  # The levels this run started (its lines of the analytics journal): each was built after a save.
  set(started 0)
  if(EXISTS "${journal}")
    file(READ "${journal}" lines OFFSET ${journal_offset})
    string(REGEX MATCHALL "\"name\":\"level_start\",\"parameters\":{\"level\":\"[0-9]+\"" starts "${lines}")
    foreach(start IN LISTS starts)
      string(REGEX REPLACE ".*\"([0-9]+)\"$" "\\1" level "${start}")
      if(level GREATER started)
        set(started ${level})
      endif()
    endforeach()
  endif()
  if(frontier LESS started)
    message(FATAL_ERROR "${run_name} started level ${started}, but the stored frontier is ${frontier}: the results "
                        "before that level were lost")
  endif()
  # Only the killed run's own temporary files may be left; a later write removes them.
  file(GLOB_RECURSE temporaries "${data}/*.tmp-*")
  list(LENGTH temporaries temporary_count)
  if(temporary_count GREATER 2)
    message(FATAL_ERROR "${run_name}: temporary files pile up in the data folder: ${temporaries}")
  endif()
  set(${frontier_variable} ${frontier} PARENT_SCOPE)
endfunction()

function(journal_size variable)
  set(size 0)
  if(EXISTS "${journal}")
    file(SIZE "${journal}" size)
  endif()
  set(${variable} ${size} PARENT_SCOPE)
endfunction()

# A whole run first, not killed: it measures how long a run takes (each run that ends before its kill measures it
# again), and its end is a save like any other.
set(previous_frontier 1)
set(run_name "run-0")
saving_run_script(1 script frames)
journal_size(journal_offset)
now_ms(start)
execute_process(COMMAND "${EXECUTABLE}" --headless --frames ${frames} --input-script "${script}" --data-dir "${data}"
                        --seed 0
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE terminal)
now_ms(end)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "run-0 exited with ${result}: ${terminal}")
endif()
math(EXPR whole_ms "${end} - ${start}")
check_profile(previous_frontier)
message(STATUS "a whole run takes ${whole_ms} ms and left the frontier at ${previous_frontier}")

string(RANDOM LENGTH 1 ALPHABET "x" RANDOM_SEED ${SEED} ignored)
set(killed 0)
foreach(run RANGE 1 ${RUNS})
  set(run_name "run-${run}")
  saving_run_script(${previous_frontier} script frames)
  # Odd runs: a moment from the start to a little past a whole run's end. Even runs: one in its last 40 %, where
  # the level is won, saved, and the next one played (the start is mostly loading).
  string(RANDOM LENGTH 4 ALPHABET "0123456789" fraction)
  math(EXPR odd "${run} % 2")
  if(odd)
    math(EXPR from_percent 0)
    math(EXPR span_percent 120)
  else()
    math(EXPR from_percent 60)
    math(EXPR span_percent 45)
  endif()
  # (Never 0: a time-out of 0 would be none.)
  math(EXPR delay_ms
       "${whole_ms} * (${from_percent} * 10000 + ${span_percent} * (1${fraction} - 10000)) / 1000000 + 1")
  math(EXPR seconds "${delay_ms} / 1000")
  math(EXPR millis "1000 + ${delay_ms} % 1000")
  string(SUBSTRING "${millis}" 1 3 millis)
  journal_size(journal_offset)
  now_ms(start)
  execute_process(COMMAND "${TIMEOUT}" --foreground -s KILL "${seconds}.${millis}" "${EXECUTABLE}" --headless --frames ${frames}
                          --input-script "${script}" --data-dir "${data}" --seed ${run}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE terminal)
  if(result EQUAL 137 OR result EQUAL 124)
    math(EXPR killed "${killed} + 1")
    set(how "killed after ${seconds}.${millis} s")
  elseif(result EQUAL 0)
    # Runs get quicker once the data folder is made and warm: the next moments are picked within this one's time.
    now_ms(end)
    math(EXPR whole_ms "${end} - ${start}")
    set(how "ended before its kill, in ${whole_ms} ms")
  else()
    message(FATAL_ERROR "${run_name} exited with ${result}: ${terminal}")
  endif()
  check_profile(frontier)
  message(STATUS "${run_name} at level ${previous_frontier}: ${how}; stored frontier ${frontier}")
  set(previous_frontier ${frontier})
endforeach()

# The profile as the player finds it next time: loads without an error, with everything stored kept.
set(run_name "run-last")
journal_size(journal_offset)
execute_process(COMMAND "${EXECUTABLE}" --headless --frames 2 --data-dir "${data}" --seed 1
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE terminal)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The last run exited with ${result}: ${terminal}")
endif()
check_profile(frontier)

math(EXPR quarter "${RUNS} / 4")
if(killed LESS_EQUAL quarter)
  message(FATAL_ERROR "Only ${killed} of ${RUNS} runs were killed: the kill moments miss the runs")
endif()
if(frontier LESS 3)
  message(FATAL_ERROR "The profile reached only level ${frontier}: too few runs saved a won level to show anything")
endif()
message(STATUS "${killed} of ${RUNS} runs killed; the profile loads at level ${frontier}")
