# Shared helpers for the project's targets.

set(LANTERNFALL_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

if(LANTERNFALL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # Line tables are enough for sanitizer reports and keep the test build small.
  add_compile_options(-O1 -g1)
  # Every test executable links the whole instrumented stack; a position-dependent link drops the dynamic
  # relocations of the sanitizers' check data and compressed line tables halve what is left.
  add_link_options(-no-pie -Wl,--compress-debug-sections=zlib)
  # The tests', benchmarks' and art generator's own code is compiled unoptimised: it is more than half of the
  # build's compile time and little of the suite's run time; the code under test stays at -O1.
  set(LANTERNFALL_HARNESS_OPTIONS -O0)
endif()

if(LANTERNFALL_FUZZ)
  # Instrument every library for coverage; the fuzz targets add the fuzzer driver. Every sanitizer report stops
  # the run (undefined behaviour would otherwise be printed and the input counted as fine). Clang 14 cannot emit
  # coroutines (engine/async) under the function-type check together with coverage instrumentation
  # ("Cannot represent a difference across sections"), so that one check is left out of fuzz builds.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# lanternfall_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; the repository root is the include root, so a
# header is included by its path: #include "engine/core/Log.h".
function(lanternfall_module target)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${M_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${target} PRIVATE ${LANTERNFALL_WARNINGS})
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
endfunction()

# lanternfall_test(<target> SOURCES ... DEPS ...)
# One test executable per module, registered with ctest as a single test.
function(lanternfall_test target)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_compile_options(${target} PRIVATE ${LANTERNFALL_WARNINGS} ${LANTERNFALL_HARNESS_OPTIONS})
  target_link_libraries(${target} PRIVATE ${T_DEPS} test_support GTest::gtest GTest::gmock)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;LANTERNFALL_ASSETS=${PROJECT_SOURCE_DIR}/assets"
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# lanternfall_bench(<target> SOURCES ... DEPS ...)
function(lanternfall_bench target)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_compile_options(${target} PRIVATE ${LANTERNFALL_WARNINGS} ${LANTERNFALL_HARNESS_OPTIONS})
  target_link_libraries(${target} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()

# Adds every direct subfolder of `dir` that has a CMakeLists.txt, in name order.
function(lanternfall_add_subfolders dir)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# lanternfall_fuzz(<target> SOURCES ... DEPS ...): a libFuzzer target, built only
# in the fuzz build (clang). Every such target joins `fuzz_all`.
if(NOT TARGET fuzz_all)
  add_custom_target(fuzz_all)
endif()
function(lanternfall_fuzz target)
  if(NOT LANTERNFALL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${F_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize=function)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${F_DEPS})
  add_dependencies(fuzz_all ${target})
endfunction()
