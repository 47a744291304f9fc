# The programs the test scripts start, on a cross build: each through the build's emulator
# (CMAKE_CROSSCOMPILING_EMULATOR, which CMake itself puts in front of GoogleTest's binaries and
# their discovery). The scripts are given a wrapper in their stead, so they start, copy and
# watch it as they would the program: the wrapper execs the emulator, whose process is then the
# one they started.

# The tests need a way to run what they build: without an emulator a cross build has none.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(arena_tests_runnable OFF)
else()
    set(arena_tests_runnable ${PROJECT_IS_TOP_LEVEL})
endif()

# The toolchain file as an absolute path, for the tests that configure builds of their own.
set(arena_toolchain_file "")
if(CMAKE_TOOLCHAIN_FILE)
    get_filename_component(arena_toolchain_file ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE
                           BASE_DIR ${CMAKE_BINARY_DIR})
    if(NOT EXISTS ${arena_toolchain_file})
        get_filename_component(arena_toolchain_file ${CMAKE_TOOLCHAIN_FILE} ABSOLUTE
                               BASE_DIR ${CMAKE_SOURCE_DIR})
    endif()
endif()

# arena_run_path(OUT TARGET): the path a test script runs the executable TARGET by: its own
# file, or on a cross build the wrapper BUILD/emulated/TARGET.
function(arena_run_path out target)
    if(NOT CMAKE_CROSSCOMPILING)
        set(${out} $<TARGET_FILE:${target}> PARENT_SCOPE)
        return()
    endif()
    set(wrapper ${CMAKE_BINARY_DIR}/emulated/${target})
    get_property(made GLOBAL PROPERTY arena_emulated_wrappers)
    if(NOT target IN_LIST made)
        set(emulator "")
        foreach(word ${CMAKE_CROSSCOMPILING_EMULATOR})
            string(APPEND emulator "'${word}' ")
        endforeach()
        file(GENERATE OUTPUT ${wrapper}
             CONTENT "#!/bin/sh\nexec ${emulator}'$<TARGET_FILE:${target}>' \"$@\"\n"
             FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE)
        set_property(GLOBAL APPEND PROPERTY arena_emulated_wrappers ${target})
    endif()
    set(${out} ${wrapper} PARENT_SCOPE)
endfunction()

# arena_tests_cross_environment(): on a cross build, gives every test of the calling directory
# defined so far ARENA_EMULATOR (the emulator's command, for the programs a script builds or
# installs itself, and for the tests that cannot run under it) and CMAKE_TOOLCHAIN_FILE (which
# CMake takes as the default of each new build, so that the builds a test configures are cross
# builds too).
function(arena_tests_cross_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(NOT CMAKE_CROSSCOMPILING OR NOT tests)
        return()
    endif()
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT "ARENA_EMULATOR=${emulator}")
    if(arena_toolchain_file)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT
                     CMAKE_TOOLCHAIN_FILE=${arena_toolchain_file})
    endif()
endfunction()
