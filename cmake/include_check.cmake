# The include check: clang-tidy's misc-include-cleaner (clang-tidy 17 or later) holds every
# source and header of the project's targets to the standard library headers it uses, so that a
# newer compiler whose headers include less of each other still builds the project. Which
# headers it looks at is set in .clang-tidy. A finding fails the build.
#   ARENA_CHECK_INCLUDES: OFF (the default), AUTO (on when such a clang-tidy is installed) or ON.

set(ARENA_CHECK_INCLUDES OFF CACHE STRING
    "Check that each file includes the standard headers it uses: OFF, AUTO or ON")
set_property(CACHE ARENA_CHECK_INCLUDES PROPERTY STRINGS OFF AUTO ON)
string(TOUPPER "${ARENA_CHECK_INCLUDES}" arena_include_check_request)
if(NOT arena_include_check_request MATCHES "^(OFF|AUTO|ON)$")
    message(FATAL_ERROR
        "ARENA_CHECK_INCLUDES is '${ARENA_CHECK_INCLUDES}'; it must be OFF, AUTO or ON")
endif()

set(arena_include_check OFF)
if(NOT arena_include_check_request STREQUAL "OFF")
    find_program(ARENA_CLANG_TIDY clang-tidy)
    set(arena_include_check_missing "no clang-tidy found")
    if(ARENA_CLANG_TIDY)
        execute_process(COMMAND ${ARENA_CLANG_TIDY} --checks=-*,misc-include-cleaner --list-checks
                        OUTPUT_VARIABLE arena_tidy_checks ERROR_QUIET)
        execute_process(COMMAND ${ARENA_CLANG_TIDY} --version
                        OUTPUT_VARIABLE arena_tidy_version ERROR_QUIET)
        string(REGEX MATCH "version [0-9.]+" arena_tidy_version "${arena_tidy_version}")
        if(arena_tidy_checks MATCHES "misc-include-cleaner")
            set(arena_include_check ON)
        else()
            string(CONCAT arena_include_check_missing "${ARENA_CLANG_TIDY} (${arena_tidy_version}) "
                "has no misc-include-cleaner, which needs clang-tidy 17 or later")
        endif()
    endif()
    if(arena_include_check)
        message(STATUS "Include check: clang-tidy ${arena_tidy_version}, misc-include-cleaner")
    elseif(arena_include_check_request STREQUAL "ON")
        message(FATAL_ERROR "ARENA_CHECK_INCLUDES=ON, but ${arena_include_check_missing}")
    else()
        message(STATUS "Include check: off (${arena_include_check_missing})")
    endif()
endif()

set(arena_include_check_command ${ARENA_CLANG_TIDY} --quiet --checks=-*,misc-include-cleaner
    --warnings-as-errors=*)

# arena_check_includes(TARGET): checks TARGET's sources as they are compiled, and registers it
# for arena_check_headers().
function(arena_check_includes target)
    if(arena_include_check)
        set_property(TARGET ${target} PROPERTY CXX_CLANG_TIDY ${arena_include_check_command})
        set_property(GLOBAL APPEND PROPERTY arena_include_checked_targets ${target})
    endif()
endfunction()

# arena_check_headers(): checks each of the project's headers that a registered target's sources
# include (directly, or through another of the project's headers), with the include paths and
# definitions of that target. Called once, after every target is defined.
function(arena_check_headers)
    if(NOT arena_include_check)
        return()
    endif()
    # The project's headers by file name ("#include" lines name them without their directory),
    # from its own directories: not the build directories, nor what they may hold.
    file(GLOB top_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/*)
    set(headers)
    foreach(dir ${top_dirs})
        get_filename_component(dir_name ${dir} NAME)
        if(IS_DIRECTORY ${dir} AND NOT dir_name MATCHES "^(build.*|out|\\..*)$")
            file(GLOB_RECURSE dir_headers CONFIGURE_DEPENDS ${dir}/*.hpp ${dir}/*.h)
            list(APPEND headers ${dir_headers})
        endif()
    endforeach()
    foreach(header ${headers})
        get_filename_component(name ${header} NAME)
        set(path_of_${name} ${header})
    endforeach()

    set(stamps)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/include_check)
    get_property(targets GLOBAL PROPERTY arena_include_checked_targets)
    foreach(target ${targets})
        get_target_property(sources ${target} SOURCES)
        get_target_property(source_dir ${target} SOURCE_DIR)
        set(queue)
        foreach(source ${sources})
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir})
            list(APPEND queue ${source})
        endforeach()
        # Breadth first through the quoted includes; a header goes to the first target found.
        while(queue)
            list(POP_FRONT queue file)
            file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
            foreach(line ${lines})
                string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" included "${line}")
                get_filename_component(name "${included}" NAME)
                if(DEFINED path_of_${name} AND NOT DEFINED target_of_${name})
                    set(target_of_${name} ${target})
                    list(APPEND queue ${path_of_${name}})
                    list(APPEND stamps ${CMAKE_BINARY_DIR}/include_check/${name}.checked)
                    arena_check_header(${target} ${path_of_${name}}
                                       ${CMAKE_BINARY_DIR}/include_check/${name}.checked)
                endif()
            endforeach()
        endwhile()
    endforeach()
    add_custom_target(arena_include_check ALL DEPENDS ${stamps})
endfunction()

# arena_check_header(TARGET HEADER STAMP): one header, as a C++ header with TARGET's include
# paths and definitions.
function(arena_check_header target header stamp)
    set(includes $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    set(definitions $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${arena_include_check_command} ${header} --
                -x c++-header -std=c++${CMAKE_CXX_STANDARD}
                "$<$<BOOL:${includes}>:-I$<JOIN:${includes},;-I>>"
                "$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},;-D>>"
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${header} ${PROJECT_SOURCE_DIR}/.clang-tidy
        COMMENT "Checking the includes of ${header}"
        COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
