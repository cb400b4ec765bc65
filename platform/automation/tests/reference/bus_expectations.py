"""What the bus clients of the automation tests share: the record of failed
expectations and a connection of their own to the per-user bus that
DBUS_SESSION_BUS_ADDRESS names."""
import os

from gi.repository import Gio

failures = []


def expect(label, got, wanted):
    if got != wanted:
        failures.append("%s: got %r, wanted %r" % (label, got, wanted))


def connect():
    address = os.environ["DBUS_SESSION_BUS_ADDRESS"]
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    return Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
