# x11_shot, the test and benchmark scripts' screenshots and pixel reads (x11_helpers.sh finds it
# through X11_SHOT). Defined once per build, by the tests or by a benchmark build of its own.
include_guard(GLOBAL)
find_package(X11 QUIET)
if(X11_FOUND AND X11_Xext_FOUND AND NOT TARGET x11_shot)
    add_executable(x11_shot ${CMAKE_CURRENT_LIST_DIR}/x11_shot.cpp)
    target_link_libraries(x11_shot PRIVATE X11::X11 X11::Xext)
    arena_warnings(x11_shot)
endif()

# Gives every test of the calling directory defined so far X11_SHOT, the tool's run path.
function(arena_tests_find_x11_shot)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(TARGET x11_shot AND tests)
        arena_run_path(x11_shot x11_shot)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT X11_SHOT=${x11_shot})
    endif()
endfunction()
