#!/usr/bin/env python3
"""Drives the program over the per-user D-Bus: opens a project, reads the
first model's scores t1 and t2 and prints the first rows.

    ozmira /register                      # once: service file and client module
    python3 examples/automation_example.py out/iris.otp

The bus starts the program without a window when the first object is made,
and it ends when the last object is let go."""
import os
import sys

from gi.repository import Gio

# `ozmira /register` writes the client module beside the bus's service file.
data_home = os.environ.get("XDG_DATA_HOME", os.path.expanduser("~/.local/share"))
sys.path.insert(0, os.path.join(data_home, "dbus-1", "services"))
import ozmira_automation as oz  # noqa: E402

S_OK = 0


def checked(what, reply):
    """Most members answer (HRESULT, value); anything but S_OK stops here."""
    hr, *rest = reply if isinstance(reply, tuple) else (reply,)
    if hr != S_OK:
        sys.exit("%s failed with 0x%08x: %s" % (what, hr & 0xFFFFFFFF, app.GetLastError()[1]))
    return rest[0] if rest else None


project_path = os.path.abspath(sys.argv[1])  # the server's working folder is not ours
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
app = oz.IOzmira(bus, oz.create_object(bus, "Ozmira.Ozmira")[1])
checked("SetSilentMode", app.SetSilentMode(1))  # questions get their default answer
project = oz.IProject(bus, checked("OpenProject", app.OpenProject(project_path, "")))

columns = []
for component in (1, 2):
    scores = oz.IProjectData(bus, checked("GetProjectData", project.GetProjectData("t")))
    checked("SetComponents", scores.SetComponents(component, component))
    result = oz.IResultData(bus, checked("GetData", scores.GetData()))
    vector = oz.IFloatVector(bus, checked("GetValues", result.GetValues(1)))
    columns.append([checked("GetData", vector.GetData(i)) for i in range(1, checked("GetSize", vector.GetSize()) + 1)])
    for held in (vector, result, scores):
        held.Release()
print("observations:", len(columns[0]))
for row in list(zip(*columns))[:5]:
    print("  ".join("%9.4f" % value for value in row))
