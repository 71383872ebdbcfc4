# ringhold_library(NAME SOURCES... [DEPS targets...])
# One static library per module; its headers are included as "engine/core/Object.h" etc.
function(ringhold_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ringhold_add_test(NAME SOURCES... LIBS targets... LABELS labels...)
# One GoogleTest executable, registered with CTest as one test per executable so that a
# 2-core machine is not swamped by process start-ups.
function(ringhold_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(test_${name} ${ARG_SOURCES})
    target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gmock)
    set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND test_${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if("unit" IN_LIST ARG_LABELS OR "integration" IN_LIST ARG_LABELS)
        set_property(GLOBAL APPEND PROPERTY RINGHOLD_HEADLESS_TESTS test_${name})
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "RINGHOLD_LOG=off;RINGHOLD_DATA_DIR=${RINGHOLD_DATA_DIR};RINGHOLD_BIN_DIR=${CMAKE_BINARY_DIR}/bin;RINGHOLD_EMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
    # Windows on one display take the focus from each other, and a battle pauses when its window
    # loses it: desktop tests take turns.
    if("desktop" IN_LIST ARG_LABELS)
        set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
    endif()
endfunction()

# ringhold_add_bench(NAME SOURCES... LIBS targets... [OWN_MAIN])
# One Google Benchmark program, printing as bench/common/Run.h says; without OWN_MAIN it gets the
# shared main, with it its main calls rh::bench::RunBenchmarks itself.
function(ringhold_add_bench name)
    cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_OWN_MAIN)
        list(APPEND ARG_SOURCES ${CMAKE_SOURCE_DIR}/bench/common/Main.cpp)
    endif()
    add_executable(bench_${name} ${ARG_SOURCES})
    target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} bench_common benchmark::benchmark)
endfunction()
