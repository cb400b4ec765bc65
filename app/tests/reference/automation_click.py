# A client that asks for a custom action on scores plots and listens for
# its Clicked event: argv = folder with ozmira_automation.py, file with the
# event interface's introspection XML. It reports what it heard once the
# test writes a line to its standard input, which the test does after the
# click in the program has returned (every event call is synchronous, so
# all of them have been answered by then).
import os
import sys

sys.path.insert(0, sys.argv[1])
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ozmira_automation as oz  # noqa: E402
from gi.repository import Gio, GLib  # noqa: E402
from automation_support import connect_application  # noqa: E402

AC_SCORES = 0
connection, app = connect_application(oz)

heard = []
info = Gio.DBusNodeInfo.new_for_xml(open(sys.argv[2]).read()).interfaces[0]


def on_call(conn, sender, object_path, interface, method, parameters, invocation):
    heard.append((method, parameters.unpack()[0]))
    invocation.return_value(None)


connection.register_object("/sink/clicks", info, on_call, None, None)
hr, cookie = app.Advise("/sink/clicks")
if hr != 0:
    sys.exit("advise: %x" % (hr & 0xFFFFFFFF))
# The test waits for this action to reach the program's task pane.
if app.AddPlotListAction("Send to LIMS", 7, AC_SCORES)[0] != 0:
    sys.exit("AddPlotListAction refused")

loop = GLib.MainLoop()


def on_input(channel, condition):
    loop.quit()
    return False


GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
loop.run()
# Events still queued behind the test's line are delivered before the
# verdict.
while GLib.MainContext.default().iteration(False):
    pass
app.Unadvise(cookie)
app.Release()
if heard != [("Clicked", 7)]:
    sys.exit("heard %r, wanted one Clicked(7)" % heard)
