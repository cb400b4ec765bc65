"""What the automation clients of the program's tests share: the codes, the
expectations and bus connection of the transport's clients, and the
building of vectors, matrices and import objects through an application
object."""
import os
import sys

from gi.repository import Gio, GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "platform", "automation",
                                "tests", "reference"))
from bus_expectations import connect, expect, failures  # noqa: E402

S_OK = 0
E_FAIL = -2147467259
E_INVALIDARG = -2147024809
E_OUTOFMEMORY = -2147024882


def code(value):
    return value - (1 << 32) if value >= (1 << 31) else value


CLASS_E_CLASSNOTAVAILABLE = code(0x80040111)
E_INTERNAL_UNKNOWN = code(0x80041001)
E_INDEX_OUT_OF_BOUNDS = code(0x80041003)
E_INVALID_OBJECT_USED = code(0x80041005)
E_NO_FILE = code(0x80041006)
E_INVALID_TEMPLATE = code(0x80041007)
E_PROJECT_NOT_READY = code(0x80041009)
def connect_application(oz):
    """The session bus connection and a new application object on it; the
    client leaves with the server's code when the object is refused."""
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.Ozmira")
    if hr != 0:
        sys.exit("create application: %x" % (hr & 0xFFFFFFFF))
    return connection, oz.IOzmira(connection, path)


def obj(kind, connection, reply, label):
    hr, path = reply
    expect(label, hr, S_OK)
    return kind(connection, path)


class Builder:
    """Vectors, matrices and imports filled through the application object."""

    def __init__(self, oz, connection, app):
        self.oz, self.connection, self.app = oz, connection, app

    def strings(self, texts):
        vector = obj(self.oz.IStringVector, self.connection, self.app.CreateStringVector(len(texts)), "string vector")
        for i, text in enumerate(texts):
            vector.SetData(i + 1, text)
        return vector

    def matrix(self, rows):
        m = obj(self.oz.IStringMatrix, self.connection, self.app.CreateStringMatrix(len(rows), len(rows[0])),
                "matrix")
        for r, row in enumerate(rows):
            for c, text in enumerate(row):
                m.SetData(r + 1, c + 1, text)
        return m

    def make_import(self, name, observation_names, variable_names, rows):
        imp = obj(self.oz.IImport, self.connection, self.app.CreateImport(name), "import")
        expect("observation names", imp.AddObservationNames("model", self.strings(observation_names).path), (S_OK,))
        expect("variable names", imp.AddVariableNames("Variable", self.strings(variable_names).path), (S_OK,))
        expect("data", imp.AddDataMatrix(self.matrix(rows).path), (S_OK,))
        return imp


def process_of(connection, bus_name):
    return connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                "GetConnectionUnixProcessID", GLib.Variant("(s)", (bus_name,)), None,
                                Gio.DBusCallFlags.NONE, -1, None).unpack()[0]


def finish():
    for failure in failures:
        print(failure)
    raise SystemExit(1 if failures else 0)
