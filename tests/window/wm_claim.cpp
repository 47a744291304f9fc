// Claims on the root of $DISPLAY that an EWMH window manager runs and supports the hints named,
// whatever manages the windows (or nothing): the root is its own check window
// (_NET_SUPPORTING_WM_CHECK naming itself, as EWMH asks of a check window), and _NET_SUPPORTED
// lists the hints. The properties stay after the program ends.
// Usage: wm_claim [HINT...], such as wm_claim _NET_WM_STATE _NET_ACTIVE_WINDOW.
#include "x11_probe.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

int main(int argc, char** argv) {
    Display* display = x11_probe::open_display("wm_claim");
    if (display == nullptr) {
        return 1;
    }
    Window root = DefaultRootWindow(display);
    std::vector<Atom> hints{XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)};
    for (int i = 1; i < argc; ++i) {
        hints.push_back(XInternAtom(display, argv[i], False));
    }
    XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(hints.data()),
                    static_cast<int>(hints.size()));
    XChangeProperty(display, root, hints[0], XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&root), 1);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
