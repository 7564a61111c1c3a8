find_package(GTest REQUIRED)
include(GoogleTest)

# verbarium_test(<name> LABEL <unit|peer|gui> SOURCES <files...> [LIBS <libs...>]
#                [LAYERS <targets...>])
# One GoogleTest executable; every test case becomes a CTest test with the label. It links
# every layer (verbarium_core) unless LAYERS names the ones it is limited to.
function(verbarium_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT" "SOURCES;LIBS;LAYERS" ${ARGN})
  if(NOT T_LAYERS)
    set(T_LAYERS verbarium_core)
  endif()
  if(NOT T_LABEL)
    set(T_LABEL unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # Every test carries the program's sanitizer settings.
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE sanitizer_options ${T_LAYERS} test_common GTest::gtest
    GTest::gtest_main ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    VERBARIUM_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VERBARIUM_BINARY_DIR="${CMAKE_BINARY_DIR}"
    TEST_FIXTURE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # A parameterised case is named by its suite's name generator, never by a printed value,
  # so that a test's name stays the same from build to build.
  gtest_discover_tests(${name}
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# Links a benchmark with a test-support library. The benchmark targets are made after the
# tests, so the link is deferred to the end of the top directory, where both exist. A deferred
# call expands its arguments when it runs, so they are written into it now.
function(verbarium_link_bench bench library)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] \
    CALL verbarium_link_bench_now [[${bench}]] [[${library}]])")
endfunction()

function(verbarium_link_bench_now bench library)
  if(TARGET ${bench})
    target_link_libraries(${bench} PRIVATE ${library})
  endif()
endfunction()
