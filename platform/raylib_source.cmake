# raylib 5.5 built from its release sources, as part of this build, for -DARENA_WINDOW_BACKEND=RAYLIB
# when no raylib 5.5 is installed or when the builder names local sources:
#   ARENA_RAYLIB_ARCHIVE             a local source archive, checked against
#                                    ARENA_RAYLIB_ARCHIVE_SHA256, or when that is not given
#                                    against the hash raylib-5.5.sha256 lists for its file name
#   FETCHCONTENT_SOURCE_DIR_RAYLIB   CMake's own override: an unpacked source folder
# and otherwise the official release archive, downloaded and checked against its pinned hash.
# raylib is linked statically: the programs then need no private shared library at run time.

# The archives of raylib 5.5 known here, in sha256sum's format: the release archive, and the
# trimmed sources kept for builds without a network.
set(arena_raylib_hashes ${CMAKE_CURRENT_LIST_DIR}/raylib-5.5.sha256)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arena_raylib_hashes})

# arena_raylib_known_hash(OUT NAME): the hash listed for an archive's file name, or "".
function(arena_raylib_known_hash out name)
    file(STRINGS ${arena_raylib_hashes} lines)
    set(found "")
    foreach(line ${lines})
        if(line MATCHES "^([0-9a-f]+)  (.+)$" AND CMAKE_MATCH_2 STREQUAL name)
            set(found ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(ARENA_RAYLIB_URL https://github.com/raysan5/raylib/archive/refs/tags/5.5.tar.gz)
arena_raylib_known_hash(ARENA_RAYLIB_URL_SHA256 raylib-5.5.tar.gz)

set(ARENA_RAYLIB_ARCHIVE "" CACHE FILEPATH
    "A local raylib 5.5 source archive to build the RAYLIB backend from instead of downloading")
set(ARENA_RAYLIB_ARCHIVE_SHA256 "" CACHE STRING
    "SHA-256 of ARENA_RAYLIB_ARCHIVE (default: the one platform/raylib-5.5.sha256 lists for its name)")

# arena_raylib_named_source(OUT): describes the local sources the builder named, or "".
function(arena_raylib_named_source out)
    set(named "")
    if(FETCHCONTENT_SOURCE_DIR_RAYLIB)
        set(named "folder ${FETCHCONTENT_SOURCE_DIR_RAYLIB}")
    elseif(ARENA_RAYLIB_ARCHIVE)
        set(named "archive ${ARENA_RAYLIB_ARCHIVE}")
    endif()
    set(${out} "${named}" PARENT_SCOPE)
endfunction()

# arena_raylib_from_source(): declares and builds raylib 5.5; defines the target raylib and sets
# arena_raylib_origin in the caller's scope (what configure prints).
function(arena_raylib_from_source)
    include(FetchContent)
    if(FETCHCONTENT_SOURCE_DIR_RAYLIB)
        # A folder is not hash-checked: at least make sure it is raylib 5.5.
        set(header ${FETCHCONTENT_SOURCE_DIR_RAYLIB}/src/raylib.h)
        if(NOT EXISTS ${header})
            message(FATAL_ERROR "FETCHCONTENT_SOURCE_DIR_RAYLIB=${FETCHCONTENT_SOURCE_DIR_RAYLIB} "
                "holds no src/raylib.h: name the top folder of raylib 5.5's sources")
        endif()
        file(STRINGS ${header} version_line REGEX "^#define RAYLIB_VERSION +\"")
        if(NOT version_line MATCHES "\"5\\.5\"")
            message(FATAL_ERROR "FETCHCONTENT_SOURCE_DIR_RAYLIB=${FETCHCONTENT_SOURCE_DIR_RAYLIB} "
                "is not raylib 5.5 (its raylib.h says: ${version_line})")
        endif()
        set(origin "folder ${FETCHCONTENT_SOURCE_DIR_RAYLIB}")
        set(url ${ARENA_RAYLIB_URL})
        set(hash ${ARENA_RAYLIB_URL_SHA256})
    elseif(ARENA_RAYLIB_ARCHIVE)
        get_filename_component(url "${ARENA_RAYLIB_ARCHIVE}" ABSOLUTE)
        if(NOT EXISTS ${url})
            message(FATAL_ERROR "ARENA_RAYLIB_ARCHIVE=${ARENA_RAYLIB_ARCHIVE}: no such file")
        endif()
        set(hash ${ARENA_RAYLIB_ARCHIVE_SHA256})
        if(NOT hash)
            get_filename_component(name "${url}" NAME)
            arena_raylib_known_hash(hash ${name})
            if(NOT hash)
                message(FATAL_ERROR "ARENA_RAYLIB_ARCHIVE=${ARENA_RAYLIB_ARCHIVE}: platform/"
                    "raylib-5.5.sha256 lists no archive named ${name}; give its SHA-256 with "
                    "-DARENA_RAYLIB_ARCHIVE_SHA256=HASH")
            endif()
        endif()
        set(origin "archive ${url}, SHA-256 ${hash}")
    else()
        set(url ${ARENA_RAYLIB_URL})
        set(hash ${ARENA_RAYLIB_URL_SHA256})
        set(origin "${url}, SHA-256 ${hash}")
        message(STATUS "raylib 5.5: downloading ${url}, SHA-256 ${hash} (offline, name local sources: "
            "-DARENA_RAYLIB_ARCHIVE=FILE [-DARENA_RAYLIB_ARCHIVE_SHA256=HASH] or "
            "-DFETCHCONTENT_SOURCE_DIR_RAYLIB=FOLDER)")
    endif()
    if(NOT hash MATCHES "^[0-9a-fA-F]+$")
        message(FATAL_ERROR "ARENA_RAYLIB_ARCHIVE_SHA256 is '${hash}': give the archive's SHA-256")
    endif()

    set(timestamp_option)
    if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.24)
        # Unpacked files get the time of unpacking, so a changed archive rebuilds everything.
        set(timestamp_option DOWNLOAD_EXTRACT_TIMESTAMP ON)
    endif()
    FetchContent_Declare(raylib URL ${url} URL_HASH SHA256=${hash} ${timestamp_option})

    # raylib's own settings, as plain variables of this scope: a static library, no examples.
    # raylib asks for CMake 3.5 behaviour, so these need policy CMP0077, and newer CMake would
    # warn that 3.5 is old; neither is the game's to change. raylib also sets up CPack for
    # itself: its configuration goes to raylib's build folder, away from the game's package.
    set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
    set(CMAKE_WARN_DEPRECATED OFF)
    set(BUILD_SHARED_LIBS OFF)
    set(BUILD_EXAMPLES OFF)
    set(CPACK_OUTPUT_CONFIG_FILE ${FETCHCONTENT_BASE_DIR}/raylib-build/CPackConfig.cmake)
    set(CPACK_SOURCE_OUTPUT_CONFIG_FILE
        ${FETCHCONTENT_BASE_DIR}/raylib-build/CPackSourceConfig.cmake)
    FetchContent_MakeAvailable(raylib)
    FetchContent_GetProperties(raylib SOURCE_DIR source_dir)
    # Build only what the programs link, and install none of raylib's files (headers, library,
    # CMake package) with the game.
    set_property(DIRECTORY ${source_dir} PROPERTY EXCLUDE_FROM_ALL ON)
    # raylib's own warnings (it has some with Debian's hardening flags) are raylib's to mend.
    foreach(target raylib glfw)
        if(TARGET ${target})
            target_compile_options(${target} PRIVATE -w)
        endif()
    endforeach()
    # raylib.h as a system header: the game's warning flags are for the game's code.
    get_target_property(include_dirs raylib INTERFACE_INCLUDE_DIRECTORIES)
    set_property(TARGET raylib APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${include_dirs})
    set(ARENA_RAYLIB_SOURCE_DIR ${source_dir} CACHE INTERNAL "the raylib sources built here")
    set(arena_raylib_origin "${origin}" PARENT_SCOPE)
endfunction()
