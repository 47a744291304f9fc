// The game's window and the terminal's on an X11 desktop, through EWMH's root properties and
// i3's IPC.
#include "desktop_x11.hpp"
#include "handover.hpp"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

namespace {

// A property's items of the given type and format (32-bit ones come as longs, as Xlib gives
// them), or none.
template <typename Item>
std::vector<Item> property_items(Display* display, Window window, const char* name, Atom type,
                                 int format) {
    // Each way of failing (name unknown to the server, property absent, wrong type or format)
    // gives the same empty vector, so callers test only for emptiness or size.
    std::vector<Item> items;
    // With True the atom is looked up, not created: None means no client has ever used the name,
    // so no window can carry such a property.
    const Atom property = XInternAtom(display, name, True);
    if (property == None) {
        return items;
    }
    Atom actual = None;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units: 1L << 16 reads at most 65536 items of format 32, or 262144
    // characters of format 8. The call reports Success for a missing or differently typed property
    // too, so the type and format must be compared as well.
    if (XGetWindowProperty(display, window, property, 0, 1L << 16, False, type, &actual,
                           &actual_format, &count, &remaining, &data) == Success &&
        data != nullptr && actual == type && actual_format == format) {
        // Item has to match Xlib's layout in memory, not the one on the wire: format 32 needs
        // unsigned long, which is 8 bytes on 64-bit Linux, and a 4-byte type would split every
        // item in two.
        const auto* values = reinterpret_cast<const Item*>(data);
        items.assign(values, values + count);
    }
    // Xlib may hand back a buffer even when the checks above failed, so freeing it is not tied to
    // them.
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}

std::vector<unsigned long> long_property(Display* display, Window window, const char* name,
                                         Atom type) {
    return property_items<unsigned long>(display, window, name, type, 32);
}

// The mapped children of a window, bottom to top.
std::vector<unsigned long> mapped_children(Display* display, Window parent) {
    std::vector<unsigned long> mapped;
    Window root = None;
    Window parent_of = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parent_of, &children, &count) == 0) {
        return mapped;
    }
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A child may be gone since XQueryTree listed it, hence the status test. IsViewable also
        // requires mapped ancestors: a mapped window inside an unmapped frame is left out.
        if (XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            mapped.push_back(children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return mapped;
}

// The mapped windows of the top level and their children, bottom to top, children after their
// parent: where clients are when no list names them.
std::vector<unsigned long> mapped_windows(Display* display) {
    std::vector<unsigned long> windows;
    for (const unsigned long top : mapped_children(display, DefaultRootWindow(display))) {
        windows.push_back(top);
        // Children come after their frame so that process_window, which keeps the last match,
        // prefers the client where both name the same process.
        const std::vector<unsigned long> inside = mapped_children(display, top);
        windows.insert(windows.end(), inside.begin(), inside.end());
    }
    return windows;
}

// Only queues a request to the window manager, which listens on the root window; the caller has to
// flush it.
void activate(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // a pager's request: the player's own
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

} // namespace

namespace desktop_x11 {

bool window_manager_running(Display* display) {
    return long_property(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
               .size() == 1;
}

bool full_screen_supported(Display* display) {
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (full_screen == None || !window_manager_running(display)) {
        return false;
    }
    for (const unsigned long hint :
         long_property(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
        if (hint == full_screen) {
            return true;
        }
    }
    return false;
}

bool managed(Display* display, Window window) {
    // The property's type is an atom of the same name, so this one serves as the type below. A
    // window of None is ruled out before the query, which would raise BadWindow.
    const Atom wm_state = XInternAtom(display, "WM_STATE", True);
    return window != None && wm_state != None &&
           !long_property(display, window, "WM_STATE", wm_state).empty();
}

void ask_full_screen(Display* display, Window window, bool on) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    // data.l[2], a second state to change in the same request, stays 0 from the initialiser.
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void set_gravity(Display* display, Window window, int gravity) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) {
        return;
    }
    long supplied = 0;
    // Zero means the window has no hints yet: the flags start empty, and only the gravity is
    // marked as set.
    if (XGetWMNormalHints(display, window, hints, &supplied) == 0) {
        hints->flags = 0;
    }
    hints->flags |= PWinGravity;
    hints->win_gravity = gravity;
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
}

Window process_window(Display* display, const std::vector<int>& pids) {
    const Window root = DefaultRootWindow(display);
    std::vector<unsigned long> clients =
        long_property(display, root, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    // _NET_CLIENT_LIST is in order of mapping, not stacking, so the last match from it is the
    // newest window.
    if (clients.empty()) {
        clients = long_property(display, root, "_NET_CLIENT_LIST", XA_WINDOW);
    }
    if (clients.empty()) {
        clients = mapped_windows(display);
    }
    // The order of pids outranks stacking: with pids 30, 20, 10 and clients owned by 20, 20, 10
    // from the bottom up, 30 finds nothing and 20 gives the second client, though 10's is on top.
    for (const int pid : pids) {
        // Bottom to top: the last one found is the topmost.
        Window found = None;
        for (const unsigned long client : clients) {
            const std::vector<unsigned long> owner =
                long_property(display, client, "_NET_WM_PID", XA_CARDINAL);
            if (owner.size() == 1 && owner[0] == static_cast<unsigned long>(pid)) {
                found = client;
            }
        }
        if (found != None) {
            return found;
        }
    }
    return None;
}

bool minimize_offered(Display* display, Window window) {
    const Atom minimize = XInternAtom(display, "_NET_WM_ACTION_MINIMIZE", True);
    if (window == None || minimize == None) {
        return false;
    }
    for (const unsigned long action :
         long_property(display, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM)) {
        if (action == minimize) {
            return true;
        }
    }
    return false;
}

std::string ipc_socket_property(Display* display) {
    // The bytes carry no terminator to rely on, so the string is built from the range.
    const std::vector<char> path =
        property_items<char>(display, DefaultRootWindow(display), "I3_SOCKET_PATH",
                             XInternAtom(display, "UTF8_STRING", False), 8);
    return {path.begin(), path.end()};
}

void make_way(Display* display, Window game) {
    const std::vector<int> ancestors = handover::ancestor_pids();
    const Window terminal = process_window(display, ancestors);
    // What the game asked of the server (leaving full screen) reaches the window manager first.
    XSync(display, False);
    const std::string socket = handover::ipc_socket(ipc_socket_property(display));
    // Window 0x1a00003 becomes "[id=27262979]", in decimal; None becomes an empty string.
    const auto criteria = [](Window window) {
        return window != None ? "[id=" + std::to_string(window) + "]" : std::string();
    };
    if (!socket.empty() &&
        handover::ipc_make_way(socket, criteria(game), criteria(terminal), ancestors)) {
        return;
    }
    // Reached without a socket or when the IPC attempt reports false; this path only passes the
    // keyboard on and does not touch the game's window.
    if (terminal != None) {
        activate(display, terminal);
        XFlush(display);
    }
}

} // namespace desktop_x11
