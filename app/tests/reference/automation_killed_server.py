#!/usr/bin/env python3
"""The client of a server that is killed while it creates a project.

    automation_killed_server.py MODULE_DIR DATA_CSV PROJECT MODE

MODE "made": waits for the server that the test started to take the bus
name, then creates PROJECT through it and lets go of everything;
"killed": the same, the server being killed during the creation, so the
call ends without an answer; "started": lets the bus start the registered
server and makes one object through it.

Exits 0 when every expectation holds; prints what failed otherwise."""
import csv
import os
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from automation_support import S_OK, Builder, expect, finish, obj  # noqa: E402
from bus_expectations import connect  # noqa: E402

DATA_CSV, PROJECT, MODE = sys.argv[2:5]
connection = connect()

if MODE != "started":
    # The server was started by the test, not by the bus: its name is
    # waited for, as it comes.
    loop = GLib.MainLoop()
    watch = Gio.bus_watch_name_on_connection(connection, oz.BUS_NAME, Gio.BusNameWatcherFlags.NONE,
                                             lambda *appeared: loop.quit(), None)
    loop.run()
    Gio.bus_unwatch_name(watch)

app = obj(oz.IOzmira, connection, oz.create_object(connection, "Ozmira.Ozmira"), "create application")
if MODE == "started":
    expect("a vector from the started server", oz.IStringVector(connection, app.CreateStringVector(1)[1]).GetSize(),
           (S_OK, 1))
else:
    expect("silent", app.SetSilentMode(1), (S_OK,))
    with open(DATA_CSV) as source:
        table = list(csv.reader(source))
    header, body = table[0], table[1:]
    imp = Builder(oz, connection, app).make_import("cars", [row[0] for row in body], header[1:],
                                                   [row[1:] for row in body])
    try:
        hr, made = app.CreateProject(PROJECT, "[ Generic Template ]", imp.path, "/")
        expect("creation", (MODE, hr), ("made", S_OK))
    except GLib.Error as error:
        # The server went during the call.
        expect("creation ended by the kill: " + error.message, MODE, "killed")
connection.close_sync(None)
finish()
