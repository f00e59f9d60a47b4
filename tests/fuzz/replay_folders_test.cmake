# Fails naming each crash folder of tests/fuzz/ that no CTest entry replays: one whose name none of
# the targets of tests/fuzz/CMakeLists.txt replays, or one made since CMake last ran (which the next
# build's CMake run brings in).
# Usage: cmake -DFOLDER=<tests/fuzz> -DREPLAYED=<folder>,<folder>... -P replay_folders_test.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${FOLDER} ${FOLDER}/*-crashes)
string(REPLACE "," ";" replayed "${REPLAYED}")
set(unreplayed)
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY ${FOLDER}/${folder} AND NOT folder IN_LIST replayed)
        list(APPEND unreplayed ${folder})
    endif()
endforeach()
if(unreplayed)
    list(JOIN unreplayed ", " named)
    message(FATAL_ERROR "no CTest entry replays ${named} in ${FOLDER}: build again (a new folder runs "
                        "CMake again), and give a folder the name that its target's fuzz script replays")
endif()
message(STATUS "every crash folder is replayed: ${REPLAYED}")
