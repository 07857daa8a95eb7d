# Helpers shared by every folder of the build.
#
# The engine is one code base built in three variants from the same sources:
#   editor  TESK_BUILD_EDITOR  renderer interface 1.31
#   game    TESK_BUILD_GAME    renderer interface 1.281
#   config  TESK_BUILD_CONFIG  renderer interface 1.281, only what the configuration tool needs
set(TESK_VARIANTS editor game config)
set(TESK_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(tesk_variant_define variant out)
  string(TOUPPER ${variant} up)
  set(${out} TESK_BUILD_${up} PARENT_SCOPE)
endfunction()

# Adds every direct subfolder of <dir> that holds a CMakeLists.txt.
function(tesk_add_existing_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# tesk_module(NAME <module> [DEPENDS <modules>] [LIBS <targets>]
#             [VARIANTS <variants>] [CONFIG_SOURCES <files>])
# One static library per variant, tesk_<module>_<variant>, from Src/<module>/*.cpp.
# The config variant compiles CONFIG_SOURCES alone when they are given.
function(tesk_module)
  cmake_parse_arguments(M "" "NAME" "DEPENDS;LIBS;VARIANTS;CONFIG_SOURCES" ${ARGN})
  if(NOT M_VARIANTS)
    set(M_VARIANTS ${TESK_VARIANTS})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(variant ${M_VARIANTS})
    set(target tesk_${M_NAME}_${variant})
    set(srcs ${sources})
    if(variant STREQUAL "config" AND M_CONFIG_SOURCES)
      set(srcs ${M_CONFIG_SOURCES})
    endif()
    if(srcs)
      add_library(${target} STATIC ${srcs})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()
    tesk_variant_define(${variant} def)
    target_compile_definitions(${target} ${scope} ${def})
    target_include_directories(${target} ${scope} ${TESK_ROOT}/Src ${TESK_ROOT})
    foreach(dep ${M_DEPENDS})
      target_link_libraries(${target} ${scope} tesk_${dep}_${variant})
    endforeach()
    if(M_LIBS)
      target_link_libraries(${target} ${scope} ${M_LIBS})
    endif()
  endforeach()
endfunction()

# Links <target> to tesk_<module>_<variant> for each module name.
function(tesk_link_modules target variant)
  foreach(dep ${ARGN})
    target_link_libraries(${target} PRIVATE tesk_${dep}_${variant})
  endforeach()
endfunction()

# intercept_tls_get_addr=0: with it on, GCC 12's runtime now and then takes a dynamic TLS block
# (Mesa's, Qt's) for an old glibc header and the leak checker's tracer dies at exit with
# "Tracer caught signal 11" after every test passed.
set(TESK_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_odr_violation=0:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${TESK_ROOT}/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "ALSOFT_DRIVERS=null"
  # The software rasteriser otherwise starts a thread a core in every GL test program; with
  # many programs side by side that oversubscribes the machine and starves the frame waits.
  "LP_NUM_THREADS=2"
  "QT_QPA_PLATFORM=offscreen")

# Sets <out> to <command...> run in <build folder>/work/<test>, a working folder emptied
# before each run, so that test programs running side by side (both variants of a suite,
# or any two suites) never read or write each other's files through a relative name:
# the fixtures they write and what the code under test writes beside itself (logs,
# configuration files, screenshots, backups).
function(tesk_fresh_folder_command test out)
  set(${out} ${TESK_ROOT}/tests/in-fresh-folder ${CMAKE_CURRENT_BINARY_DIR}/work/${test} ${ARGN} PARENT_SCOPE)
endfunction()

# tesk_test(NAME <name> [VARIANTS <variants>] [LABELS <labels>] [DEPENDS <modules>]
#           [LIBS <targets>] SOURCES <files> [TIMEOUT <s>])
# One GoogleTest program per variant, <name>_<variant>, registered with CTest.
# Each runs in a fresh working folder of its own (see tesk_fresh_folder_command).
# Tests labelled gl or ui run with the display of the shared Xvfb fixture.
function(tesk_test)
  # SEPARATE name=pattern runs the program's tests matching the GoogleTest pattern as a test of
  # their own (named <target>_<name>) beside the rest: a long suite shares the cores without a
  # second program to link.
  cmake_parse_arguments(T "" "NAME;TIMEOUT;SEPARATE" "VARIANTS;LABELS;DEPENDS;LIBS;SOURCES" ${ARGN})
  if(NOT T_VARIANTS)
    set(T_VARIANTS editor)
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  foreach(variant ${T_VARIANTS})
    set(target ${T_NAME}_${variant})
    add_executable(${target} ${T_SOURCES})
    tesk_variant_define(${variant} def)
    target_compile_definitions(${target} PRIVATE ${def}
      TESK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
      TESK_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}"
      TESK_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    target_include_directories(${target} PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT} ${TESK_ROOT}/tests)
    tesk_link_modules(${target} ${variant} ${T_DEPENDS})
    target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set(cmd $<TARGET_FILE:${target}>)
    set(needs_display OFF)
    if("gl" IN_LIST T_LABELS OR "ui" IN_LIST T_LABELS)
      set(needs_display ON)
      set(cmd ${TESK_ROOT}/tests/with-display ${CMAKE_BINARY_DIR}/xvfb.display ${cmd})
    endif()
    set(tests ${target})
    if(T_SEPARATE)
      string(REGEX REPLACE "=.*" "" part "${T_SEPARATE}")
      string(REGEX REPLACE "^[^=]*=" "" pattern "${T_SEPARATE}")
      tesk_fresh_folder_command(${target}_${part} part_cmd ${cmd} --gtest_filter=${pattern})
      add_test(NAME ${target}_${part} COMMAND ${part_cmd})
      list(APPEND tests ${target}_${part})
      list(APPEND cmd --gtest_filter=-${pattern})
    endif()
    tesk_fresh_folder_command(${target} cmd ${cmd})
    add_test(NAME ${target} COMMAND ${cmd})
    foreach(test ${tests})
      set_tests_properties(${test} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "${TESK_TEST_ENV}")
      if(needs_display)
        set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED xvfb)
      endif()
    endforeach()
  endforeach()
endfunction()

# tesk_fuzz(NAME <name> [VARIANT <variant>] [DEPENDS <modules>] [LIBS <targets>] [SOURCES <extra files>])
# fuzz/<name>.cpp defines LLVMFuzzerTestOneInput; fuzz/corpus/<name>/ holds its seeds.
# The ordinary build links it with a replay main and runs the corpus as a test;
# with TESK_LIBFUZZER it is linked with libFuzzer instead.
function(tesk_fuzz)
  cmake_parse_arguments(F "" "NAME;VARIANT" "DEPENDS;LIBS;SOURCES" ${ARGN})
  if(NOT F_VARIANT)
    set(F_VARIANT editor)
  endif()
  set(target fuzz_${F_NAME})
  if(TESK_LIBFUZZER)
    add_executable(${target} ${TESK_ROOT}/fuzz/${F_NAME}.cpp ${F_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${target} ${TESK_ROOT}/fuzz/${F_NAME}.cpp ${F_SOURCES} ${TESK_ROOT}/fuzz/ReplayMain.cpp)
  endif()
  tesk_variant_define(${F_VARIANT} def)
  target_compile_definitions(${target} PRIVATE ${def})
  target_include_directories(${target} PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT} ${TESK_ROOT}/tests)
  tesk_link_modules(${target} ${F_VARIANT} ${F_DEPENDS})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  set(corpus ${TESK_ROOT}/fuzz/corpus/${F_NAME})
  if(NOT TESK_LIBFUZZER)
    tesk_fresh_folder_command(${target} cmd $<TARGET_FILE:${target}> ${corpus})
    add_test(NAME ${target} COMMAND ${cmd})
    set_tests_properties(${target} PROPERTIES LABELS fuzz TIMEOUT 600 ENVIRONMENT "${TESK_TEST_ENV}")
  endif()
  set_property(GLOBAL APPEND PROPERTY TESK_FUZZ_TARGETS ${target})
endfunction()

# tesk_bench(NAME <name> [VARIANT <variant>] [DEPENDS <modules>] [LIBS <targets>] SOURCES <files>)
function(tesk_bench)
  cmake_parse_arguments(B "" "NAME;VARIANT" "DEPENDS;LIBS;SOURCES" ${ARGN})
  if(NOT B_VARIANT)
    set(B_VARIANT editor)
  endif()
  set(target bench_${B_NAME})
  add_executable(${target} ${B_SOURCES})
  tesk_variant_define(${B_VARIANT} def)
  target_compile_definitions(${target} PRIVATE ${def})
  target_include_directories(${target} PRIVATE ${TESK_ROOT}/Src ${TESK_ROOT} ${TESK_ROOT}/tests)
  tesk_link_modules(${target} ${B_VARIANT} ${B_DEPENDS})
  target_link_libraries(${target} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY TESK_BENCH_TARGETS ${target})
endfunction()
