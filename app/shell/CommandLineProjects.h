#pragma once
// Making or opening a project without the user working through the
// create-project page: from the command line ("/i ... /o ... /a ..." and
// "/u ... /p ...") and for the automation server. All run on the
// user-interface thread and use the program's one document.
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/automation/ComTypes.h"

class OzmiraApp;
class OzmiraCommandLineInfo;
class OzmiraSpreadSheet;

// The text that stands for the built-in template chosen by objective.
extern const char kGenericTemplateMarker[];

// True when a project was created and opened (or, with a window, the page
// was shown instead); false after an error that was shown. Without a window
// the page cannot be shown: that ending says why and answers false.
bool CreateProjectFromCommandLine(OzmiraApp* app, OzmiraCommandLineInfo& commandLine);

// True when the project was opened and handled; false after an error that
// was shown (with passErrorsOn the error is thrown instead).
bool OpenProjectFromCommandLine(OzmiraCommandLineInfo& commandLine, OzmiraApp* app, bool passErrorsOn);

// What the automation server's template-settings object says of the data:
// model type (0 default, 1 PLS, 2 OPLS), observation-label and
// variable-data indexes (-1 not set) and the variable types of the last
// columns (5 not set).
struct AutomationTemplateSettings {
  int modelType = 0;
  int observationLabelIndex = -1;
  int variableDataIndex = -1;
  std::vector<int> variableTypes;
};

// The automation server's CreateProject: S_OK on success (or when the page
// was shown), 0x80041007 for a template path that names no template;
// throws Exception with the reason otherwise. An existing project at the
// path leaves the choice to the user on the create-project page, unless
// replaceExisting (a client that wants no questions): then it is replaced
// as "/Y" replaces it, only once the new project is whole.
HRESULT CreateProjectFromData(OzmiraApp* app, const char* projectPath, CString templatePath,
                              OzmiraSpreadSheet* sheet, const AutomationTemplateSettings* settings,
                              bool replaceExisting = false);

// The automation server's OpenProject: 0x80041006 when the project file
// does not exist; otherwise opens it (errors are thrown) and answers 0.
HRESULT OpenProjectForAutomation(OzmiraApp* app, CString templatePath, const char* projectPath);
