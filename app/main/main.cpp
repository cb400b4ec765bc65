// The program: hands its command line to the application object, gives it
// the toolkit backend as its way to a screen, runs the message loop when
// start-up leaves a window open, and ends with the application's exit
// status.
#include <signal.h>

#include <string>
#include <vector>

#include <algorithm>

#include "app/automation/AutomationServer.h"
#include "app/plotviews/gl2d/OzmiraGdi2DView.h"
#include "app/shell/CommandLineProjects.h"
#include "app/shell/OzmiraApp.h"
#include "app/templates/TemplateImport.h"
#include "fileimport/screen/ImportScreenUserInterface.h"
#include "glplot/view/GLView.h"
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  // "/gdi2d" shows the opened project's scores in the GDI+ 2D plot window
  // as well (the engine's 2D plot on screen, for trying it out).
  const auto gdi2d = std::find(arguments.begin() + 1, arguments.end(), std::string("/gdi2d"));
  const bool showGdi2D = gdi2d != arguments.end();
  if (showGdi2D) arguments.erase(gdi2d);
  AfxSetCommandLine(arguments);
  ::signal(SIGINT, &OnInterrupt);

  int status = 0;
  {
    OzmiraApp app;
    app.SetScreenInstaller([](std::string& error) {
      if (!ui::wx::InstallBackend(error)) return false;
      // OpenGL plots draw into a window of the screen instead of off screen.
      OvPlot::GLView::SetNativeWindowFactory(&ui::wx::CreateGLWindow);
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
      ui::wx::RunMainLoop();
    }
    else if (automation.IsServing())
      automation.Serve();
    status = app.ExitInstance();
  }
  if (ui::wx::IsBackendInstalled()) ui::wx::UninstallBackend();
  return status;
}
