# x11_click, the test scripts' quick click (x11_helpers.sh finds it through X11_CLICK): its
# press and release reach the program in one write of the X server.
include_guard(GLOBAL)
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND AND NOT TARGET x11_click)
    add_executable(x11_click ${CMAKE_CURRENT_LIST_DIR}/x11_click.cpp)
    target_link_libraries(x11_click PRIVATE X11::X11 X11::Xtst)
    arena_warnings(x11_click)
endif()
