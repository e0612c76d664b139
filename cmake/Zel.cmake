# Build helpers shared by every folder of the suite.

set(ZEL_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# lld links the many test programs three times faster than the default linker (scripts/deps has it).
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZEL_HAVE_LLD)
if(ZEL_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

if(ZEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZEL_FUZZ)
  # Unoptimised code runs the fuzz targets (and the sanitized suites) several times slower; -O1 keeps
  # the reports exact.
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()

# zel_library(NAME SOURCES ... [DEPS ...]) — one static library of a core folder.
# Headers are included by folder: #include "core/program_file.h".
function(zel_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_generated)
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
endfunction()

# The suites on a serial line wait far longer than they compute. A clean clone has no timings of an
# earlier run, so their cost puts them at the head of the queue, and the short CPU-bound suites fill
# the cores to the end.
set(ZEL_LINE_SUITE_PROPERTIES COST 10)

# zel_gtest(NAME LABEL label SOURCES ... [DEPS ...] [NEEDS programs...] [SERIAL]) — a GoogleTest suite
# run by CTest. LABEL core marks suites without Qt; ./test runs those under the sanitizers only, so
# its normal build turns ZEL_CORE_SUITES off and builds none of them.
# SERIAL marks a suite on a serial line (zelsim, ser2net): its cases spend their time waiting for
# replies and time-outs, not on a core, so they run beside the others and start first. NEEDS names
# the programs the suite starts (zelsim, zelc), built before it.
function(zel_gtest name)
  cmake_parse_arguments(A "SERIAL" "LABEL" "SOURCES;DEPS;NEEDS" ${ARGN})
  if(NOT ZEL_CORE_SUITES AND A_LABEL STREQUAL "core")
    # Still defined, so the folders' own settings of the target hold, but neither built nor run.
    add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  else()
    add_executable(${name} ${A_SOURCES})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEL_INSTALL_DIR="${ZEL_INSTALL_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(A_NEEDS)
    add_dependencies(${name} ${A_NEEDS})
  endif()
  set(props LABELS "${A_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(A_SERIAL)
    list(APPEND props ${ZEL_LINE_SUITE_PROPERTIES})
  endif()
  if(ZEL_CORE_SUITES OR NOT A_LABEL STREQUAL "core")
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30 PROPERTIES ${props})
  endif()
endfunction()

# zel_qtest(NAME SOURCES ... [DEPS ...] [NEEDS programs...] [SERIAL]) — a Qt Test suite for pages, run
# offscreen.
function(zel_qtest name)
  cmake_parse_arguments(A "SERIAL" "" "SOURCES;DEPS;NEEDS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE
    ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEL_INSTALL_DIR="${ZEL_INSTALL_DIR}")
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} Qt6::Test Qt6::Widgets)
  if(A_NEEDS)
    add_dependencies(${name} ${A_NEEDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS gui ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(A_SERIAL)
    set_tests_properties(${name} PROPERTIES ${ZEL_LINE_SUITE_PROPERTIES})
  endif()
endfunction()

# zel_screenshot_tool(NAME SOURCES ... [DEPS ...] [NEEDS programs...]) — not a test: a program run by
# hand under Xvfb to refresh docs/screenshots/. Left out of the default build; `--target
# screenshot_tools` builds them all. NEEDS names the programs it starts (zelsim, zelc).
function(zel_screenshot_tool name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;NEEDS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/_tools)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_compile_definitions(${name} PRIVATE
    ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZEL_INSTALL_DIR="${ZEL_INSTALL_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  if(A_NEEDS)
    add_dependencies(${name} ${A_NEEDS})
  endif()
  if(NOT TARGET screenshot_tools)
    add_custom_target(screenshot_tools)
  endif()
  add_dependencies(screenshot_tools ${name})
endfunction()

# zel_fuzz(NAME SOURCES ... [DEPS ...] [RUNS n]) — a libFuzzer target (clang builds with ZEL_FUZZ only).
# The short bounded run is a CTest case labelled "fuzz"; longer runs are started by hand.
function(zel_fuzz name)
  cmake_parse_arguments(A "" "RUNS" "SOURCES;DEPS" ${ARGN})
  if(NOT ZEL_FUZZ)
    return()
  endif()
  if(NOT A_RUNS)
    set(A_RUNS 20000)
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  # The kept seeds of tests/fuzz/NAME/ are read after a scratch folder of the build tree, which takes
  # what the run finds: the source tree is never written.
  set(corpus)
  if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/fuzz/${name})
    set(scratch ${CMAKE_BINARY_DIR}/tests/fuzz/${name}.found)
    file(MAKE_DIRECTORY ${scratch})
    set(corpus ${scratch} ${CMAKE_SOURCE_DIR}/tests/fuzz/${name})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${corpus} -runs=${A_RUNS} -max_total_time=20 -rss_limit_mb=1024)
  set_tests_properties(${name} PROPERTIES LABELS "core;fuzz")
endfunction()

# zel_bench(NAME SOURCES ... [DEPS ...]) — a Google Benchmark program, built, never run by ./test.
function(zel_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(ZEL_SANITIZE OR NOT ZEL_BENCH)
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE ZEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# zel_program(NAME [DIR subdir] SOURCES ... [DEPS ...]) — a shipped executable of the installation,
# carrying the suite's version in its ELF note.
function(zel_program name)
  cmake_parse_arguments(A "" "DIR" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES} ${ZEL_VERSION_NOTE_SOURCE})
  if(A_DIR)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZEL_INSTALL_DIR}/${A_DIR})
  endif()
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
endfunction()
