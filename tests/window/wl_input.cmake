# wl_input, a player's clicks and keys in a Wayland session through sway's virtual pointer and
# keyboard, for the Wayland tests and benchmarks (x11_helpers.sh finds it through WL_INPUT).
# Defined once per build, by the tests or by a benchmark build of its own, where
# libwayland-client is found.
include_guard(GLOBAL)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
    pkg_check_modules(ARENA_WL_INPUT QUIET IMPORTED_TARGET GLOBAL wayland-client)
endif()
if(ARENA_WL_INPUT_FOUND AND NOT TARGET wl_input)
    add_executable(wl_input ${CMAKE_CURRENT_LIST_DIR}/wl_input.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/wl_virtual_devices.cpp)
    target_link_libraries(wl_input PRIVATE PkgConfig::ARENA_WL_INPUT)
    arena_warnings(wl_input)
endif()
