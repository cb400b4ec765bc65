// The program: hands its command line to the application object, gives it
// the toolkit backend as its way to a screen, runs the message loop when
// start-up leaves a window open, and ends with the application's exit
// status.
#include <signal.h>

#include <string>
#include <vector>

#include "app/automation/AutomationServer.h"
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
    if (app.InitInstance())
      ui::wx::RunMainLoop();
    else if (automation.IsServing())
      automation.Serve();
    status = app.ExitInstance();
  }
  if (ui::wx::IsBackendInstalled()) ui::wx::UninstallBackend();
  return status;
}
