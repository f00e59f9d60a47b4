# Helpers that keep every folder's CMakeLists.txt to a line or two.

set(KM_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
# g++ 12 reports impossible overlaps inside std::string's inlined copies at -O2 (a known false
# positive of its -Wrestrict); the warning says nothing about our code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND KM_WARNINGS -Wno-restrict)
endif()

function(km_warnings target)
    target_compile_options(${target} PRIVATE ${KM_WARNINGS})
    if(KM_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# km_library(<name> [LINKS <lib>...] [PRIVATE_LINKS <lib>...])
# A static library of every .cpp in the calling folder (the folder is the module).
function(km_library name)
    cmake_parse_arguments(ARG "" "" "LINKS;PRIVATE_LINKS;EXTRA_SOURCES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(NOT sources AND NOT ARG_EXTRA_SOURCES)
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
        return()
    endif()
    add_library(${name} STATIC ${sources} ${ARG_EXTRA_SOURCES})
    km_warnings(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
endfunction()

# km_test(<name> LINKS <lib>... [SOURCES ...] [COMMA_LOCALE] [ENTRY_PER_TEST <file>...])
# One test program per module folder: every *_test.cpp in the calling folder, run by CTest with the
# offscreen platform, a fixed locale and time zone, and a time-out so that nothing can hang CI.
# A program of several test files is one CTest entry per file (<name>.<file>, the file's tests
# chosen by a filter), so that the files run side by side and no entry waits on another's slow
# tests; <name>.rest runs whatever test no file's filter names (none, unless a test is written in a
# way the filters miss), so that no test is left out. The files named by ENTRY_PER_TEST (without
# "_test.cpp"), whose every test takes long (a browser engine per test, say), are one entry per test
# (<name>.<file>.<test>).
# COMMA_LOCALE runs the program a second time (<entry>.comma-locale) as a German user would, with
# the C library's numbers in the comma form too; it is skipped where de_DE.UTF-8 is not installed.
# The test main comes from KM_TEST_SUPPORT: km_testsupport (the default) connects and resets the
# program's modules before each test; the platform's folders set platform_testsupport, which links
# none of the program.
function(km_test name)
    cmake_parse_arguments(ARG "COMMA_LOCALE" "TIMEOUT" "LINKS;SOURCES;ENTRY_PER_TEST" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    if(NOT sources AND NOT ARG_SOURCES)
        return()
    endif()
    add_executable(${name} ${sources} ${ARG_SOURCES})
    km_warnings(${name})
    if(NOT KM_TEST_SUPPORT)
        set(KM_TEST_SUPPORT km_testsupport)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} ${KM_TEST_SUPPORT} GTest::gtest GTest::gmock)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    list(LENGTH sources files)
    if(files LESS 2)
        km_test_entry(${name} ${name} "" ${ARG_TIMEOUT} ${ARG_COMMA_LOCALE})
        return()
    endif()
    set(everything "")
    foreach(source ${sources})
        km_test_filter(${source} patterns tests)
        if(NOT patterns)
            continue()
        endif()
        get_filename_component(file ${source} NAME_WE)
        string(REGEX REPLACE "_test$" "" file ${file})
        list(APPEND everything ${patterns})
        if(file IN_LIST ARG_ENTRY_PER_TEST)
            foreach(pattern test IN ZIP_LISTS patterns tests)
                km_test_entry(${name}.${file}.${test} ${name} "--gtest_filter=${pattern}" ${ARG_TIMEOUT}
                              ${ARG_COMMA_LOCALE})
            endforeach()
        else()
            string(REPLACE ";" ":" filter "${patterns}")
            km_test_entry(${name}.${file} ${name} "--gtest_filter=${filter}" ${ARG_TIMEOUT} ${ARG_COMMA_LOCALE})
        endif()
    endforeach()
    string(REPLACE ";" ":" everything "${everything}")
    km_test_entry(${name}.rest ${name} "--gtest_filter=-${everything}" ${ARG_TIMEOUT} ${ARG_COMMA_LOCALE})
endfunction()

# km_test_filter(<source> <patterns> <tests>): the GoogleTest filter patterns that name the tests of
# a test file, one a test (Suite.Test for a plain test, and the names GoogleTest gives the instances
# of a value- or type-parameterized one), and the tests' names in the same order.
function(km_test_filter source patterns_variable tests_variable)
    set(macro "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
    file(STRINGS ${source} lines REGEX "${macro}")
    set(patterns "")
    set(tests "")
    foreach(line IN LISTS lines)
        string(REGEX MATCH "${macro}" found "${line}")
        set(suite ${CMAKE_MATCH_2})
        set(test ${CMAKE_MATCH_3})
        if(CMAKE_MATCH_1 STREQUAL "TEST_P")
            list(APPEND patterns "*/${suite}.${test}/*")
        elseif(CMAKE_MATCH_1 STREQUAL "TYPED_TEST")
            list(APPEND patterns "${suite}/*.${test}")
        elseif(CMAKE_MATCH_1 STREQUAL "TYPED_TEST_P")
            list(APPEND patterns "*/${suite}/*.${test}")
        else()
            list(APPEND patterns "${suite}.${test}")
        endif()
        list(APPEND tests ${test})
    endforeach()
    set(${patterns_variable} "${patterns}" PARENT_SCOPE)
    set(${tests_variable} "${tests}" PARENT_SCOPE)
endfunction()

# km_test_entry(<entry> <program> <filter argument> <timeout> <comma locale>): the CTest entry of a
# test program (of some of its tests when a filter is given), and its comma-locale re-run when
# <comma locale> is true.
function(km_test_entry entry program filter timeout comma_locale)
    add_test(NAME ${entry} COMMAND ${program} ${filter})
    set_tests_properties(${entry} PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;TZ=UTC;KM_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
    if(comma_locale)
        add_test(NAME ${entry}.comma-locale COMMAND ${program} ${filter})
        set_tests_properties(${entry}.comma-locale PROPERTIES
            TIMEOUT ${timeout}
            SKIP_RETURN_CODE 77
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=de_DE.UTF-8;KM_TEST_NUMERIC_LOCALE=de_DE.UTF-8;TZ=UTC;KM_FIXTURES=${PROJECT_SOURCE_DIR}/tests/fixtures")
    endif()
endfunction()

# km_bench(<name> LINKS <lib>...): a Google Benchmark program from the listed sources.
function(km_bench name)
    cmake_parse_arguments(ARG "" "" "LINKS;SOURCES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    km_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt.
function(km_add_subfolders)
    file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
