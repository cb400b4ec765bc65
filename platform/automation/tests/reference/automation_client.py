#!/usr/bin/env python3
"""A client of the test automation server over the per-user bus, through the
generated client module (written by the C++ test into MODULE_DIR).

    automation_client.py MODULE_DIR SCENARIO

Exits 0 when every expectation of the scenario holds; prints what failed
otherwise. The bus address comes from DBUS_SESSION_BUS_ADDRESS."""
import subprocess
import sys

sys.path.insert(0, sys.argv[1])
import ozmira_automation as oz  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from bus_expectations import connect, expect, failures  # noqa: E402

E_INVALIDARG = -2147024809
E_OUTOFMEMORY = -2147024882
DISP_E_MEMBERNOTFOUND = -2147352573
def bus_error(call):
    try:
        call()
    except GLib.Error as error:
        return Gio.DBusError.get_remote_error(error) or error.message
    return None


def calls():
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.TestCounter")
    expect("create", hr, 0)
    counter = oz.TestCounter(connection, path)
    expect("increment", counter.Increment(), (0, 1))
    expect("increment again", counter.Increment(), (0, 2))
    expect("set name", counter.SetName("été"), (0,))
    expect("name", counter.Name(), (0, "été"))
    expect("set values", counter.SetValues([1.0, 2.0, 3.5]), (0, 3))
    expect("sum", counter.Sum(), (0, 6.5))
    expect("join", counter.Join(["a", "b", "c"]), (0, "a,b,c"))
    hr, child_path = counter.Child()
    expect("child", hr, 0)
    child = oz.TestCounter(connection, child_path)
    child.Increment()
    expect("adopt", counter.Adopt(child_path), (0, 1))
    expect("adopt none", counter.Adopt("/"), (0, -1))
    expect("count", counter.Count(), (0, 2))
    # Introspection of the object, as another tool sees it.
    listing = subprocess.run(["gdbus", "introspect", "--session", "--dest", oz.BUS_NAME, "--object-path", path],
                             capture_output=True, text=True).stdout
    for member in ("Increment", "SetName", "Name", "SetValues", "Sum", "Join", "Child", "Adopt", "Fire",
                   "Release", "Advise", "Unadvise", oz.TestCounter.INTERFACE):
        if member not in listing:
            failures.append("introspection lacks " + member)
    # Another connection may not drive this one's objects.
    other = oz.TestCounter(connect(), path)
    expect("foreign path", other.Increment(), (E_INVALIDARG, 0))
    expect("foreign object argument", oz.TestCounter(connect(), path).Adopt(child_path)[0], E_INVALIDARG)
    expect("release child", child.Release(), (0,))
    expect("release", counter.Release(), (0,))
    expect("released path", bus_error(lambda: counter.Increment()) is not None, True)


def bad():
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.TestCounter")
    counter = oz.TestCounter(connection, path)
    invalid = "org.freedesktop.DBus.Error.InvalidArgs"
    expect("too many arguments", bus_error(lambda: oz._call(connection, path, counter.INTERFACE, "Increment", "i", [5])),
           invalid)
    expect("wrong type", bus_error(lambda: oz._call(connection, path, counter.INTERFACE, "SetName", "i", [42])), invalid)
    # The test server takes arrays of at most 1000 cells.
    expect("array beyond the bound", counter.SetValues([0.5] * 2000), (E_OUTOFMEMORY, 0))
    expect("unknown path", bus_error(lambda: oz.TestCounter(connection, "/org/ozmira/TestCounter/999").Increment())
           is not None, True)
    expect("unknown member", bus_error(lambda: oz._call(connection, path, counter.INTERFACE, "Explode", "", []))
           is not None, True)
    expect("unknown class", oz.create_object(connection, "No.Such.Class")[0] != 0, True)
    expect("still serving", counter.Increment(), (0, 1))
    counter.Release()


SINK_XML = """<node><interface name="org.ozmira.Automation.TestCounterEvents">
<method name="Changed"><arg name="text" type="s" direction="in"/></method></interface></node>"""


def events():
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.TestCounter")
    counter = oz.TestCounter(connection, path)
    heard = []
    info = Gio.DBusNodeInfo.new_for_xml(SINK_XML).interfaces[0]

    def sink(name):
        def on_call(conn, sender, object_path, interface, method, parameters, invocation):
            heard.append((name, parameters.unpack()[0]))
            invocation.return_value(None)
        return on_call

    registrations = {}
    for name in ("first", "second", "vanished"):
        registrations[name] = connection.register_object("/sink/" + name, info, sink(name), None, None)
        hr, cookie = counter.Advise("/sink/" + name)
        expect("advise " + name, hr, 0)
    connection.unregister_object(registrations["vanished"])
    # Where the client serves nothing, and where it serves no events.
    expect("advise where nothing is served", counter.Advise("/sink/nothing"), (E_INVALIDARG, 0))
    expect("advise where no events are served", counter.Advise("/sink"), (E_INVALIDARG, 0))
    loop = GLib.MainLoop()
    result = []

    def done(conn, answer):
        result.append(conn.call_finish(answer).unpack())
        loop.quit()

    # Asynchronous: the server calls the sinks while this call waits.
    connection.call(oz.BUS_NAME, path, counter.INTERFACE, "Fire", GLib.Variant("(s)", ("hello",)), None,
                    Gio.DBusCallFlags.NONE, -1, None, done)
    loop.run()
    expect("fire", result, [(0, 2)])
    expect("heard", heard, [("first", "hello"), ("second", "hello")])
    counter.Release()


def leave():
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.TestCounter")
    counter = oz.TestCounter(connection, path)
    counter.Child()
    counter.Child()
    # Ends without Release: the server must drop all three.


def activate():
    connection = connect()
    hr, path = oz.create_object(connection, "Ozmira.TestCounter")
    expect("activated create", hr, 0)
    counter = oz.TestCounter(connection, path)
    expect("activated increment", counter.Increment(), (0, 1))
    expect("activated release", counter.Release(), (0,))


{"calls": calls, "bad": bad, "events": events, "leave": leave, "activate": activate}[sys.argv[2]]()
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
