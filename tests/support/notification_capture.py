#!/usr/bin/python3
"""A stand-in desktop notification service for tests.

Owns org.freedesktop.Notifications on the session bus and appends every
Notify call to the file named as the only argument, one JSON object per line:
app name, summary, body, the icon name and whether (and how wide) an image
was sent. The line is written before the call is answered, so a caller that
got its answer can read it at once.
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"
IMAGE_HINTS = ("image-data", "image_data", "icon_data")


class Notifications(dbus.service.Object):
    def __init__(self, bus, capture):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.capture = capture
        self.last_id = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        image = next((hints[key] for key in IMAGE_HINTS if key in hints), None)
        record = {
            "app_name": str(app_name),
            "summary": str(summary),
            "body": str(body),
            "app_icon": str(app_icon),
            "image": image is not None or "image-path" in hints,
            "image_width": int(image[0]) if image is not None else 0,
        }
        with open(self.capture, "a", encoding="utf-8") as out:
            out.write(json.dumps(record, ensure_ascii=False) + "\n")
        self.last_id += 1
        return dbus.UInt32(self.last_id)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body", "icon-static"]

    @dbus.service.method(INTERFACE, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("notification-capture", "tavonix-tests", "1.0", "1.2")

    @dbus.service.method(INTERFACE, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        pass


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: notification_capture.py CAPTURE_FILE")
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    service = Notifications(bus, sys.argv[1])
    # Both must stay referenced while the loop runs.
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
