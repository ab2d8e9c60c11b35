# The level tool's command line given a malformed level table: every command that reads the tables names the
# file, the row and the column of the fault and stops with exit status 1, and `solve` writes no solution store.
foreach(required TOOL TABLES WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "LevelTool.cmake needs -D${required}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/tables")
file(GLOB tables "${TABLES}/*.csv")
file(COPY ${tables} DESTINATION "${WORK}/tables")

# run(<name> <expected exit> <regex the output matches> ARGS ...)
function(run name expected pattern)
  cmake_parse_arguments(R "" "" "ARGS" ${ARGN})
  execute_process(COMMAND "${TOOL}" ${R_ARGS} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out
                  TIMEOUT 120)
  if(NOT result STREQUAL "${expected}")
    message(FATAL_ERROR "${name}: exit ${result}, expected ${expected}:\n${out}")
  endif()
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "${name}: the output does not match '${pattern}':\n${out}")
  endif()
  message(STATUS "${name}: ok")
endfunction()

# The shipped tables as they are pass the checks.
run(check-shipped 0 " 0 problems" ARGS check --tables "${WORK}/tables")

# Level 2's size loses its second number: the reader's message, on one line, names the row and the column.
set(classic "${WORK}/tables/ClassicLevelData.csv")
file(READ "${classic}" text)
string(REGEX MATCH "\n2,\"[0-9]+,[0-9]+\"," row "${text}")
if(NOT row)
  message(FATAL_ERROR "no row of level 2 in ${classic}")
endif()
string(REPLACE "${row}" "\n2,\"3,x\"," text "${text}")
file(WRITE "${classic}" "${text}")
# The header is on the file's third line and level 1 on the fourth.
set(fault "ClassicLevelData.csv: [^\n]*LevelSize[^\n]*Row: 5[^\n]*Column: 2")
run(check-malformed 1 "${fault}" ARGS check --tables "${WORK}/tables")
run(solve-malformed 1 "${fault}" ARGS solve --tables "${WORK}/tables" --solutions "${WORK}/solutions" --jobs 1)
if(EXISTS "${WORK}/solutions")
  message(FATAL_ERROR "solve-malformed: a solution store was written")
endif()
run(sheet-malformed 1 "${fault}" ARGS sheet --tables "${WORK}/tables" --out "${WORK}/sheet.png")
if(EXISTS "${WORK}/sheet.png")
  message(FATAL_ERROR "sheet-malformed: a sheet was drawn")
endif()
