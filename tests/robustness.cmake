# Robustness tests: an independent model of the checker, random malformed input through
# the binary, valgrind's memcheck and the hardening of the executable. Included from
# tests/CMakeLists.txt.

# The compiled checker against a model built from the puzzle tables alone.
add_executable(model_test model_test.cpp)
target_link_libraries(model_test PRIVATE checker_core GTest::gtest_main)
gtest_discover_tests(model_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

# Random byte strings through the binary: refused silently, or answered with a verdict.
add_executable(malformed_input_test malformed_input_test.cpp)
target_link_libraries(malformed_input_test PRIVATE test_support GTest::gtest_main Threads::Threads)
# A sanitizer build of the checker takes ten times as long to start; the fuzz target
# covers the same ground in-process there.
if(CHECKER_SANITIZE)
  set(malformed_input_runs 300)
else()
  set(malformed_input_runs 2000)
endif()
target_compile_definitions(malformed_input_test PRIVATE CHECKER_PATH="$<TARGET_FILE:checker>"
  MALFORMED_INPUT_RUNS=${malformed_input_runs})
add_dependencies(malformed_input_test checker)
gtest_discover_tests(malformed_input_test PROPERTIES TIMEOUT 600)

# valgrind cannot run a sanitizer build, and finds nothing the sanitizers would not.
# Nor can it watch the heap of a static PIE (it replaces malloc only in a shared libc),
# whose glibc start-up it reports instead; the dynamic build runs memcheck on the same code.
if(NOT CHECKER_SANITIZE AND NOT CHECKER_LINKING STREQUAL "static-pie")
  find_program(CHECKER_VALGRIND valgrind)
  if(CHECKER_VALGRIND)
    add_test(NAME checker_memcheck
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/memcheck.sh ${CHECKER_VALGRIND} $<TARGET_FILE:checker>
        ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/puzzle_data.h)
  else()
    message(STATUS "valgrind not found: the memcheck test is left out")
  endif()
endif()

# Fortified calls are built only outside sanitizer builds, and only with optimisation.
get_property(checker_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT CHECKER_SANITIZE AND NOT checker_multi_config
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  find_program(CHECKER_READELF readelf REQUIRED)
  add_test(NAME checker_hardening
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/check_hardening.sh ${CHECKER_READELF}
      $<TARGET_FILE:checker>)
endif()
