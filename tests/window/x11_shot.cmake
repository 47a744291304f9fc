# x11_shot, the test and benchmark scripts' screenshots and pixel reads (x11_helpers.sh finds it
# through X11_SHOT). Defined once per build, by the tests or by a benchmark build of its own.
include_guard(GLOBAL)
find_package(X11 QUIET)
if(X11_FOUND AND X11_Xext_FOUND AND NOT TARGET x11_shot)
    add_executable(x11_shot ${CMAKE_CURRENT_LIST_DIR}/x11_shot.cpp)
    target_link_libraries(x11_shot PRIVATE X11::X11 X11::Xext)
    arena_warnings(x11_shot)
endif()
