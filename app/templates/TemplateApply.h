#pragma once
// Applying a template to the open project: its model specification (the
// active model rebuilt from the template's variable roles, grouping,
// scaling and transforms), its report page, or both. Templates come built
// in (by resource id) or as files. Nothing is returned to the caller as an
// error: what fails is told to the user.
#include <map>

#include "platform/classlib/CString.h"

class ApplicationPackage;
struct ColorBySettings;
struct FilterSettings;
class OzmiraModel;
class OzmiraProject;
class TemplateConfiguration;

// Rebuilds the active model from configuration. The document takes the
// configuration only when the rebuild succeeded, so a failed rebuild leaves
// configuration and model in step. Grouped by another column than the
// model's, the template's generated variables are made first, and the class
// column of an OPLS-DA model is left out and, once rebuilt, removed from
// the project. changed tells whether the model's type changed. False when
// the model was not rebuilt.
bool ApplyTemplateModelSettings(OzmiraModel& model, const TemplateConfiguration& configuration, bool& changed);

// Asks for what the objective needs (the Y variables of a regression, the
// group column of a discriminant analysis) and stores the answer in
// configuration; false when the user cancelled or the project cannot serve
// the objective.
bool PrepareTemplateObjective(int modelType, TemplateConfiguration& configuration, OzmiraProject* project);

void ApplyTemplate(int resourceId, bool applyModel, bool applyReport, const char* waitText);
void ApplyTemplateFile(const char* path, bool applyModel, bool applyReport, const char* waitText);
// A template of an installed application package, by its command id.
void ApplyApplicationTemplate(ApplicationPackage* package, int templateId, bool applyModel, bool applyReport,
                              const char* waitText);

// After the model type changed: the report of the first template of the
// named application that suits the type, else the default template file of
// the type in the templates folder, else the built-in one.
void ApplyDefaultTemplateForModel(const char* applicationName, const char* templateName, int modelType);

// The command id of the package's template for the model type: 0 for none,
// the only one, or the one the user picks among several (0 on Cancel).
int SelectApplicationTemplate(ApplicationPackage* package, int modelType);

// The colour-by setting made a column of the project (its index); with
// automatic set, a setting that names no column becomes the project's
// default colouring. False when the setting names no column of it.
bool ResolveColorBy(ColorBySettings& settings, OzmiraProject* project, bool automatic);

// The report part of a template, shown by the report views (app/report
// installs it when the program loads): waitText (when given) becomes the
// wait text of the report's next generation; with applyReport the page
// (pageText, else the file at path) opens in the document's report view.
// False when no view showed it; the document's views are then updated.
using TemplateReportPage = bool (*)(bool applyReport, const char* waitText, const std::wstring* pageText,
                                    const char* path);
void InstallTemplateReportPage(TemplateReportPage show);

// Makes the filtered project of the raw-data project at rawPath with a
// template's filters and opens it (app/projectcreation installs it when the
// program loads); a filtered model is never rebuilt inside the open project.
using TemplateFilteredProjectMaker = void (*)(const char* rawPath, const FilterSettings& settings);
void InstallTemplateFilteredProjectMaker(TemplateFilteredProjectMaker make);

// Identifier columns (flags 128, 256, 1024) and qualitative columns (4, 64,
// 512) of imported data join the configuration's lists, once each.
void AddVariableRolesFromColumns(TemplateConfiguration& configuration, const std::map<CString, int>& columnTypes);
