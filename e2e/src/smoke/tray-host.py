"""A tray host on the session bus for the desktop smoke test.

Owns org.kde.StatusNotifierWatcher and prints "registered <service>" for each
item that registers. Reads commands from standard input, one per line:
"click <label>" sends the dbusmenu "clicked" event to the registered item's
menu entry with that label and prints "clicked <label>" (or "error <text>").
Prints "ready" once it owns the watcher name.
"""

import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER = "org.kde.StatusNotifierWatcher"
ITEM = "org.kde.StatusNotifierItem"
MENU = "com.canonical.dbusmenu"


def say(line):
    print(line, flush=True)


class Watcher(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.items = []

    @dbus.service.method(WATCHER, in_signature="s", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item may name its bus name or only its object path.
        name = service if not service.startswith("/") else sender
        self.items.append(str(name))
        say(f"registered {name}")


def labels(layout):
    """Yields (id, label) of every entry of a GetLayout answer."""
    entry_id, properties, children = layout
    if "label" in properties:
        yield int(entry_id), str(properties["label"])
    for child in children:
        yield from labels(child)


def click(bus, watcher, label):
    if not watcher.items:
        return "error no item registered"
    item = bus.get_object(watcher.items[-1], "/StatusNotifierItem")
    menu_path = item.Get(ITEM, "Menu", dbus_interface=dbus.PROPERTIES_IFACE)
    menu = bus.get_object(watcher.items[-1], menu_path)
    _, layout = menu.GetLayout(0, -1, dbus.Array([], signature="s"), dbus_interface=MENU)
    for entry_id, entry_label in labels(layout):
        if entry_label == label:
            menu.Event(
                entry_id,
                "clicked",
                dbus.Int32(0, variant_level=1),
                dbus.UInt32(int(time.time())),
                dbus_interface=MENU,
            )
            return f"clicked {label}"
    return f"error no menu entry {label!r}"


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    watcher = Watcher(bus)
    # The name is released when this object goes, so keep it for the run.
    name = dbus.service.BusName(WATCHER, bus)
    loop = GLib.MainLoop()

    def on_input(source, _condition):
        line = source.readline()
        if not line:
            loop.quit()
            return False
        command, _, argument = line.strip().partition(" ")
        if command == "click":
            try:
                say(click(bus, watcher, argument))
            except dbus.DBusException as error:
                say(f"error {error.get_dbus_message()}")
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    say("ready")
    loop.run()
    del name


main()
