#pragma once
// The wxWidgets (GTK 3) backend of the window layer. One call installs it:
// from then on every window gets a native widget that shows its model,
// native input becomes the model's messages, timers run on the GLib loop,
// modal dialogs run a nested loop and the clipboard is the system's. A
// program that never installs it runs headless. No toolkit header is seen
// through this header.
#include <functional>
#include <memory>
#include <string>

class CWnd;
class OvGLNativeWindow;

namespace ui::wx {

// Starts the toolkit on the calling thread (which becomes the UI thread)
// and installs the peers, clock, modal runner and clipboard. False, with
// the reason in error, when there is no display to show windows on; the
// process is left as it was and may run headless.
bool InstallBackend(std::string& error);
bool IsBackendInstalled();
// Puts the headless defaults back and shuts the toolkit down; windows
// should be gone by then.
void UninstallBackend();

// Runs the main loop until QuitMainLoop (or the last frame closes);
// returns the exit code.
int RunMainLoop();
void QuitMainLoop(int exitCode = 0);
// Runs work on the UI thread from the loop; may be called from any thread.
void CallOnUiThread(std::function<void()> work);
// Runs done() on the UI thread once ready() says so, asking again after the
// loop has had its turn with the display's events. A posted call that posts
// itself again never lets them in: the toolkit runs what is posted until
// nothing is, so a wait for the window manager's answer would wait forever.
void CallOnUiThreadWhen(std::function<bool()> ready, std::function<void()> done);
// Runs the loop (events, posted messages, idle work) until done() is true
// or capMs have passed; what done() says at the end. For programs and tests
// that wait for something the loop brings (a page loaded, a command posted).
bool RunLoopUntil(const std::function<bool()>& done, int capMs);
// Paints everything that waits to be painted and waits until the display
// server has drawn it, so a screenshot taken next shows the windows.
void FlushDisplay();

// The native widget of a window, as the screen sees it (for tests that
// send real input): false when the window has no widget.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
bool GetScreenRect(const CWnd& window, ScreenRect& rect);
// A dialog the window manager has shown, its client area at its model's
// place: from then on its controls' screen rectangles hold.
bool IsDialogPlacedOnScreen(const CWnd& dialog);
// The native widget's class and what it shows, in words ("none" without
// one), for tests that check the screen against the model.
std::string DescribeWidget(const CWnd& window);

// An OpenGL canvas with a compatibility-profile context over the client
// area of window (a plain child window), for the GL provider's window
// surfaces. Null when the window has no widget.
std::unique_ptr<OvGLNativeWindow> CreateGLWindow(CWnd& window);

// What a program that loads this library at run time takes from it: a run
// without a screen then never loads the toolkit, its web engine and their
// hundreds of libraries. The entry below hands out this table.
struct ScreenBackend {
  bool (*install)(std::string& error);
  bool (*installed)();
  void (*uninstall)();
  int (*runMainLoop)();
  std::unique_ptr<OvGLNativeWindow> (*createGLWindow)(CWnd& window);
};

}  // namespace ui::wx

// The one unmangled name of the library, for dlsym.
extern "C" const ui::wx::ScreenBackend* OzScreenBackend();
