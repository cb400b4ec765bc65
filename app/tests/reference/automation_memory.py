# A client that calls the program's automation server many times, for the
# test that weighs the server's heap: argv = folder with
# ozmira_automation.py, then phases as NAME:COUNT. Before each phase it
# writes "NAME" on a line of its standard output and waits for a line on
# its standard input, so that the test weighs the heap while nothing is
# being called; "end" after the last phase, and then it releases its
# objects and leaves.
import os
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from automation_support import connect_application  # noqa: E402

connection, app = connect_application(oz)
if app.SetSilentMode(1)[0] != 0:
    sys.exit("SetSilentMode refused")


def last_error():
    if app.GetLastError()[0] != 0:
        sys.exit("GetLastError refused")


def description():
    if app.GetErrorDescription(-2147217407)[0] != 0:
        sys.exit("GetErrorDescription refused")


def silent():
    app.SetSilentMode(1)


def vector():
    hr, made = app.CreateFloatVector(3)
    if hr != 0:
        sys.exit("CreateFloatVector refused")
    oz.IFloatVector(connection, made).Release()


def bad_import():
    # A refused call: the server records its error for GetLastError.
    app.CreateImport("/nowhere/at/all.csv")
    app.GetLastError()


CALLS = {"GetLastError": last_error, "GetErrorDescription": description, "SetSilentMode": silent,
         "CreateFloatVector": vector, "CreateImport": bad_import}


def handshake(name):
    sys.stdout.write(name + "\n")
    sys.stdout.flush()
    if not sys.stdin.readline():
        sys.exit("the test went away")


for phase in sys.argv[2:]:
    name, count = phase.split(":")
    handshake(name)
    call = CALLS[name.split("/")[0]]
    for _ in range(int(count)):
        call()
handshake("end")
app.Release()
