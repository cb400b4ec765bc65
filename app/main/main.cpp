// The program: hands its command line to the application object, gives it
// the toolkit backend as its way to a screen, runs the message loop when
// start-up leaves a window open, and ends with the application's exit
// status. The backend's library is loaded only when a screen is wanted: an
// unattended run starts without the toolkit and its web engine.
#include <dlfcn.h>
#include <signal.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>

#include "app/automation/AutomationServer.h"
#include "app/plotviews/gl2d/OzmiraGdi2DView.h"
#include "app/shell/CommandLineProjects.h"
#include "app/shell/OzmiraApp.h"
#include "app/shell/OzmiraTrayIcon.h"
#include "app/templates/TemplateImport.h"
#include "fileimport/screen/ImportScreenUserInterface.h"
#include "glplot/view/GLView.h"
#include "numeric/containers/AllocatorPolicy.h"
#include "platform/gl/GLSurface.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/ui-wx/WxBackend.h"
#include "plot/pages/PlotPropertyDialogs.h"

namespace {

// Ctrl-C asks the running computation to stop at its next check; a second
// one ends the program at once.
void OnInterrupt(int) {
  if (NCProgress::IsBreakRequested()) {
    ::signal(SIGINT, SIG_DFL);
    ::raise(SIGINT);
    return;
  }
  NCProgress::RequestBreak();
}

// The screen backend's entry table once its library is loaded.
const ui::wx::ScreenBackend* g_screen = nullptr;

// Loads the screen backend's library; false with the reason in error.
bool LoadScreenBackend(std::string& error) {
  if (g_screen != nullptr) return true;
  // Found like the program's other libraries, through its run path.
  void* library = ::dlopen(OZ_SCREEN_BACKEND_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    error = why != nullptr ? why : "The screen backend could not be loaded.";
    return false;
  }
  using Entry = const ui::wx::ScreenBackend* (*)();
  auto entry = reinterpret_cast<Entry>(::dlsym(library, "OzScreenBackend"));
  if (entry == nullptr) {
    error = std::string("The screen backend has no entry: ") + OZ_SCREEN_BACKEND_LIBRARY;
    return false;
  }
  g_screen = entry();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Before the first helper thread: the tables the helpers make reuse what
  // the last ones freed.
  NCMemoryPolicy::ShareOneHeapAmongThreads();
  std::vector<std::string> arguments(argv, argv + argc);
  // "/gdi2d" shows the opened project's scores in the GDI+ 2D plot window
  // as well (the engine's 2D plot on screen, for trying it out).
  const auto gdi2d = std::find(arguments.begin() + 1, arguments.end(), std::string("/gdi2d"));
  const bool showGdi2D = gdi2d != arguments.end();
  if (showGdi2D) arguments.erase(gdi2d);
  // "/tray" keeps an icon in the desktop's notification area whose menu
  // shows the main window, hides it into the tray or ends the program.
  const auto trayArgument = std::find(arguments.begin() + 1, arguments.end(), std::string("/tray"));
  const bool showTray = trayArgument != arguments.end();
  if (showTray) arguments.erase(trayArgument);
  AfxSetCommandLine(arguments);
  ::signal(SIGINT, &OnInterrupt);
  // Under a file-size limit (ulimit -f) a write past it fails with EFBIG,
  // which the savers report and undo like a full disk, instead of the
  // kernel ending the program in the middle of a file.
  ::signal(SIGXFSZ, SIG_IGN);

  int status = 0;
  {
    OzmiraApp app;
    app.SetScreenInstaller([](std::string& error) {
      if (!LoadScreenBackend(error) || !g_screen->install(error)) return false;
      // OpenGL plots draw into a window of the screen instead of off screen.
      OvPlot::GLView::SetNativeWindowFactory(g_screen->createGLWindow);
      // With a screen the import asks its questions in dialogs.
      ImportScreenUserInterface::InstallOnScreen();
      // Clicking a plot's axis or title opens its property dialog.
      OvInstallPlotPropertyDialogs();
      return true;
    });
    app.SetCreateProjectRun([](OzmiraCommandLineInfo& commandLine, OzmiraApp* self) {
      return CreateProjectFromCommandLine(self, commandLine);
    });
    // Opened template and application files are copied into the templates folder.
    app.SetTemplateImporter([](const char* path, bool application) { return ImportTemplateFile(path, application); });
    app.SetOpenProjectRun([](OzmiraCommandLineInfo& commandLine, OzmiraApp* self) {
      return OpenProjectFromCommandLine(commandLine, self, false);
    });
    // The automation server: started for automation ("-Embedding") the
    // program serves its clients until the last one lets go.
    OzCOM::AutomationServer automation;
    app.SetAutomationServer(&automation);
    if (app.InitInstance()) {
      if (showGdi2D) OpenGdi2DScoresFrame();
      // Gone with the loop, while the windows it shows and hides still are.
      std::unique_ptr<OzmiraTrayIcon> tray;
      if (showTray && g_screen != nullptr) {
        tray = std::make_unique<OzmiraTrayIcon>();
        if (!tray->Start()) tray.reset();
      }
      if (g_screen != nullptr) g_screen->runMainLoop();
    }
    else if (automation.IsServing())
      automation.Serve();
    status = app.ExitInstance();
  }
  if (g_screen != nullptr && g_screen->installed()) g_screen->uninstall();
  return status;
}
