# A client that calls the program's automation server many times, for the
# test that weighs the server's heap: argv = folder with
# ozmira_automation.py, then phases as NAME:COUNT. Before each phase it
# writes "NAME" on a line of its standard output and waits for a line on
# its standard input, so that the test weighs the heap while nothing is
# being called; "end" after the last phase, and then it releases its
# objects and leaves.
import os
import sys

from gi.repository import Gio, GLib

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import connect_application  # noqa: E402

connection, app = connect_application(oz)
if app.SetSilentMode(1)[0] != 0:
    sys.exit("SetSilentMode refused")


# Calls in flight at once: the client sends the next before the answers to
# the last are in, so that a phase costs the work of its calls and not the
# time each hop between the client, the bus and the server waits for a
# processor, which a busy machine makes long. Well under the bus's limit of
# replies a connection may wait for.
IN_FLIGHT = 16


def call(path, interface, member, signature, args, answered):
    """Sends one call; answered(reply) runs with the reply's values."""
    parameters = GLib.Variant("(" + signature + ")", tuple(args)) if signature else None

    def done(source, result):
        try:
            reply = source.call_finish(result)
        except GLib.Error as error:
            sys.exit("%s refused: %s" % (member, error.message))
        answered(reply.unpack())

    connection.call(oz.BUS_NAME, path, interface, member, parameters, None, Gio.DBusCallFlags.NONE, -1, None, done)


def ok(member, then):
    """An answer checker: leaves on a refused call, else runs then()."""
    def answered(values):
        if values[0] != 0:
            sys.exit(member + " refused")
        then()
    return answered


def last_error(finished):
    call(app.path, app.INTERFACE, "GetLastError", "", [], ok("GetLastError", finished))


def description(finished):
    call(app.path, app.INTERFACE, "GetErrorDescription", "i", [-2147217407], ok("GetErrorDescription", finished))


def silent(finished):
    call(app.path, app.INTERFACE, "SetSilentMode", "i", [1], lambda values: finished())


def vector(finished):
    def made(values):
        hr, path = values
        if hr != 0:
            sys.exit("CreateFloatVector refused")
        call(path, oz.IFloatVector.INTERFACE, "Release", "", [], lambda values: finished())

    call(app.path, app.INTERFACE, "CreateFloatVector", "i", [3], made)


def bad_import(finished):
    # A refused call: the server records its error for GetLastError.
    call(app.path, app.INTERFACE, "CreateImport", "s", ["/nowhere/at/all.csv"],
         lambda values: call(app.path, app.INTERFACE, "GetLastError", "", [], lambda values: finished()))


# A project made and opened again and again, each time in the same file,
# from one import the client made once (its vectors and matrix stay alive,
# so that the calls weigh only the projects).
PROJECT = os.path.join(sys.argv[1], "memory.otp")
GENERIC = "[ Generic Template ]"
made_import = {}


def project_import():
    if "import" not in made_import:
        def strings(texts):
            hr, path = app.CreateStringVector(len(texts))
            if hr != 0:
                sys.exit("CreateStringVector refused")
            vector = oz.IStringVector(connection, path)
            for i, text in enumerate(texts):
                vector.SetData(i + 1, text)
            return vector

        rows, columns = 30, 4
        hr, path = app.CreateStringMatrix(rows, columns)
        if hr != 0:
            sys.exit("CreateStringMatrix refused")
        matrix = oz.IStringMatrix(connection, path)
        for r in range(rows):
            for c in range(columns):
                matrix.SetData(r + 1, c + 1, "%g" % ((r * 7 + c * 3) % 11 + 0.25 * r + c))
        hr, path = app.CreateImport("memory")
        if hr != 0:
            sys.exit("CreateImport refused")
        imp = oz.IImport(connection, path)
        names = strings(["o%d" % (r + 1) for r in range(rows)])
        variables = strings(["v%d" % (c + 1) for c in range(columns)])
        for result in (imp.AddObservationNames("model", names.path), imp.AddVariableNames("Variable", variables.path),
                       imp.AddDataMatrix(matrix.path)):
            if result[0] != 0:
                sys.exit("the import refused its parts")
        made_import["import"] = imp
        made_import["parts"] = (names, variables, matrix)
    return made_import["import"]


def released_project(member):
    def answered(values, finished):
        hr, path = values
        if hr != 0:
            sys.exit("%s refused: %s" % (member, app.GetLastError()))
        call(path, oz.IProject.INTERFACE, "Release", "", [], lambda values: finished())
    return answered


def create_project(finished):
    answered = released_project("CreateProject")
    call(app.path, app.INTERFACE, "CreateProject", "ssoo",
         [PROJECT, GENERIC, project_import().path, "/"], lambda values: answered(values, finished))


def open_project(finished):
    answered = released_project("OpenProject")
    call(app.path, app.INTERFACE, "OpenProject", "ss", [PROJECT, ""], lambda values: answered(values, finished))


CALLS = {"GetLastError": last_error, "GetErrorDescription": description, "SetSilentMode": silent,
         "CreateFloatVector": vector, "CreateImport": bad_import, "CreateProject": create_project,
         "OpenProject": open_project}


def run(kind, count):
    """Makes count calls of kind, IN_FLIGHT at a time, and returns when the
    last has its answer."""
    loop = GLib.MainLoop()
    state = {"sent": 0, "answered": 0}

    def finished():
        state["answered"] += 1
        if state["sent"] < count:
            send()
        elif state["answered"] == count:
            loop.quit()

    def send():
        state["sent"] += 1
        kind(finished)

    if count == 0:
        return
    # Calls that change the one project the server holds go one at a time.
    for _ in range(min(1 if kind in (create_project, open_project) else IN_FLIGHT, count)):
        send()
    loop.run()


def handshake(name):
    sys.stdout.write(name + "\n")
    sys.stdout.flush()
    if not sys.stdin.readline():
        sys.exit("the test went away")


for phase in sys.argv[2:]:
    name, count = phase.split(":")
    handshake(name)
    run(CALLS[name.split("/")[0]], int(count))
handshake("end")
app.Release()
