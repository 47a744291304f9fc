# x11_click, the test scripts' quick click (x11_helpers.sh finds it through X11_CLICK): its
# press and release reach the program in one write of the X server.
include_guard(GLOBAL)
find_package(X11 QUIET)
if(X11_FOUND AND X11_XTest_FOUND AND NOT TARGET x11_click)
    add_executable(x11_click ${CMAKE_CURRENT_LIST_DIR}/x11_click.cpp)
    target_link_libraries(x11_click PRIVATE X11::X11 X11::Xtst)
    arena_warnings(x11_click)
endif()

# Gives every test of the calling directory defined so far X11_CLICK, the tool's run path.
function(arena_tests_find_x11_click)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(TARGET x11_click AND tests)
        arena_run_path(x11_click x11_click)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT X11_CLICK=${x11_click})
    endif()
endfunction()
