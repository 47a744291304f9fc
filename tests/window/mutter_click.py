#!/usr/bin/env python3
"""A player's click under mutter without X: mutter's remote desktop interface, on the session bus
of $DBUS_SESSION_BUS_ADDRESS, moves the pointer to X, Y of the monitor and holds the left button
down for 100 ms. Usage: mutter_click.py X Y. The pointer is moved relatively, from the corner it
is pushed into first: without a screen cast, mutter takes no absolute motion. Exit 0 once mutter
had the release; 1 when mutter offers no remote desktop session."""
import sys
import time

import dbus

NAME = "org.gnome.Mutter.RemoteDesktop"
BTN_LEFT = 0x110


def main():
    x, y = float(sys.argv[1]), float(sys.argv[2])
    bus = dbus.SessionBus()
    try:
        manager = dbus.Interface(bus.get_object(NAME, "/org/gnome/Mutter/RemoteDesktop"), NAME)
        path = manager.CreateSession()
    except dbus.DBusException as error:
        print(f"mutter_click: no remote desktop session: {error}", file=sys.stderr)
        return 1
    # The session lives as long as this connection: one process makes the whole click.
    session = dbus.Interface(bus.get_object(NAME, path), NAME + ".Session")
    session.Start()
    session.NotifyPointerMotionRelative(-1e6, -1e6)
    session.NotifyPointerMotionRelative(x, y)
    time.sleep(0.05)
    session.NotifyPointerButton(BTN_LEFT, True)
    time.sleep(0.1)
    session.NotifyPointerButton(BTN_LEFT, False)
    session.Stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
