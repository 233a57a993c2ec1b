# The calls with which a folder declares its tests and benchmarks. They do nothing without BRENVOX_BUILD_TESTS.

if(BRENVOX_BUILD_TESTS)
    enable_testing()
    include(GoogleTest)
    find_package(GTest CONFIG REQUIRED)
    find_package(benchmark REQUIRED)
    add_custom_target(benchmarks)
endif()

# A test's time limit catches a hang, and the sanitizers make every program slower: the address sanitizer about three
# times, the thread sanitizer up to eleven times on the paths that save files. The limits grow with them, so that a test
# that holds under the optimised build does not end as a hang under a sanitizer.
if(BRENVOX_SANITIZER MATCHES "thread")
    set(BRENVOX_TEST_TIMEOUT_FACTOR 5)
elseif(BRENVOX_SANITIZER)
    set(BRENVOX_TEST_TIMEOUT_FACTOR 3)
else()
    set(BRENVOX_TEST_TIMEOUT_FACTOR 1)
endif()

# brenvox_test(<library> [QT] [TIMEOUT <seconds>] [SOURCES <file>...] [LINKS <target>...] [EXCEPT <area>...])
#
# A test program for every tests/ folder below the current folder that holds a *_test.cpp, leaving out folders with a
# CMakeLists.txt of their own: <library>_test for tests/ and <library>_<area>_test for <area>/tests/, where an area
# "location/generic" gives location_generic. Each is made of the *_test.cpp, *_fixture.cpp and headers of its folder,
# the SOURCES and the LINKS; a *_test.cpp that lies deeper is an error, since no program would hold it. EXCEPT leaves
# out areas, for one that a configuration cannot build; an area that needs more than the others gets it through
# target_link_libraries on its program, inside if(BRENVOX_BUILD_TESTS). Each test carries the library's name as its
# label and runs in a process and a scratch directory of its own, within TIMEOUT seconds (120 unless given; more under a
# sanitizer). <library> may be an example.
function(brenvox_test library)
    if(NOT BRENVOX_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "TIMEOUT" "SOURCES;LINKS;EXCEPT")
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 120)
    endif()
    math(EXPR arg_TIMEOUT "${arg_TIMEOUT} * ${BRENVOX_TEST_TIMEOUT_FACTOR}")

    _brenvox_own_files(found *_test.cpp)
    set(astray ${found})
    list(FILTER astray EXCLUDE REGEX "(^|/)tests/[^/]+$")
    if(astray)
        message(FATAL_ERROR "brenvox_test(${library}): no program holds ${astray}; a test lies directly in tests/")
    endif()
    list(TRANSFORM found PREPEND ./)
    list(TRANSFORM found REPLACE "/tests/[^/]+$" "")  # leaves "." for the library's own tests/
    list(TRANSFORM found REPLACE "^\\./(.)" "\\1")
    list(REMOVE_DUPLICATES found)
    if(NOT found)
        message(FATAL_ERROR "brenvox_test(${library}): no tests/ folder below ${CMAKE_CURRENT_SOURCE_DIR} holds a test")
    endif()
    foreach(area ${arg_EXCEPT})
        if(NOT area IN_LIST found)
            message(FATAL_ERROR "brenvox_test(${library}): there is no area ${area} to leave out")
        endif()
        list(REMOVE_ITEM found ${area})
    endforeach()

    foreach(area ${found})
        if(area STREQUAL ".")
            set(folder tests)
            set(name ${library}_test)
        else()
            set(folder ${area}/tests)
            string(MAKE_C_IDENTIFIER ${library}_${area}_test name)
        endif()
        file(GLOB sources CONFIGURE_DEPENDS ${folder}/*_test.cpp ${folder}/*_fixture.cpp ${folder}/*.h)
        add_executable(${name} ${sources} ${arg_SOURCES})
        _brenvox_link_subject(${name} ${library})
        target_link_libraries(${name} PRIVATE ${arg_LINKS} brenvox_testing brenvox_testing_main)
        target_compile_options(${name} PRIVATE ${BRENVOX_TEST_FLAGS})
        _brenvox_run_qt_generators(${name} ${arg_QT})
        set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/testing/in_scratch)
        gtest_discover_tests(${name} TEST_PREFIX ${library}. NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${library} TIMEOUT ${arg_TIMEOUT})
    endforeach()
endfunction()

# brenvox_test_program(<name> FOR <test or benchmark>... SOURCES <file>... [LINKS <target>...] [QT])
#
# A program that tests start as a child, compiled as the libraries are. staged_file("<name>") finds it.
function(brenvox_test_program name)
    if(BRENVOX_BUILD_TESTS)
        add_executable(${name} EXCLUDE_FROM_ALL)
        _brenvox_test_aid(${name} ${ARGN})
    endif()
endfunction()

# brenvox_test_module(<name> FOR <test or benchmark>... SOURCES <file>... [LINKS <target>...] [QT])
#
# A library that tests load by name.
function(brenvox_test_module name)
    if(BRENVOX_BUILD_TESTS)
        add_library(${name} SHARED EXCLUDE_FROM_ALL)
        _brenvox_test_aid(${name} ${ARGN})
    endif()
endfunction()

# brenvox_benchmark(<library> [SOURCES <file>...] [LINKS <target>...])
#
# The program <library>_bench, of every *_bench.cpp below the current folder. scripts/bench builds and runs it.
function(brenvox_benchmark library)
    if(NOT BRENVOX_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LINKS")
    _brenvox_own_files(sources *_bench.cpp)
    add_executable(${library}_bench EXCLUDE_FROM_ALL ${sources} ${arg_SOURCES})
    _brenvox_link_subject(${library}_bench ${library})
    target_link_libraries(${library}_bench PRIVATE ${arg_LINKS} brenvox_benchmarking)
    add_dependencies(benchmarks ${library}_bench)
endfunction()

function(_brenvox_link_subject target subject)
    _brenvox_add_guard(${target} PRIVATE)
    get_target_property(type ${subject} TYPE)
    if(type STREQUAL EXECUTABLE)
        add_dependencies(${target} ${subject})
    else()
        target_link_libraries(${target} PRIVATE ${subject})
    endif()
endfunction()

function(_brenvox_test_aid name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "FOR;SOURCES;LINKS")
    target_sources(${name} PRIVATE ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    _brenvox_add_guard(${name} PRIVATE)
    target_link_libraries(${name} PRIVATE ${arg_LINKS})
    _brenvox_run_qt_generators(${name} ${arg_QT})
    foreach(user ${arg_FOR})
        add_dependencies(${user} ${name})
    endforeach()
endfunction()

if(BRENVOX_BUILD_TESTS)
    add_subdirectory(testing)
endif()
