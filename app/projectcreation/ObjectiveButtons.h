#pragma once
// The objective buttons of the create-project page with the questions they
// ask: the Y columns for relationships, the group column for group
// differences, a saved template that fits the data; and the objective
// summary under the buttons. Each handler works on slot 0's data and does
// nothing without it.
#include <functional>
#include <map>
#include <vector>

#include "platform/classlib/CString.h"

class CreateProjectView;
class TemplateConfiguration;

void OnObjectivePca(CreateProjectView& page);
void OnObjectivePls(CreateProjectView& page);
void OnObjectivePlsDa(CreateProjectView& page);
void OnObjectiveCustom(CreateProjectView& page);

// Fits a template's objective to the data, asking where needed (the group
// column of a discriminant template, the Y columns of a relationships
// template); false when the user cancelled or the data cannot serve it.
bool ApplyTemplateObjective(CreateProjectView& page, TemplateConfiguration& configuration, const char* label,
                            bool objectiveChanged);

// A button of the selected application's templates ("Objective<n>"; null:
// the chosen one again): the template, fitted to the data, becomes the
// page's configuration.
void OnApplicationObjective(CreateProjectView& page, const char* element);
// Template n of the page's application (the user's installed copy of its
// kind when there is one); false without an application or such a template.
bool LoadApplicationTemplate(CreateProjectView& page, int n, TemplateConfiguration& configuration, CString* label);
// The application block and the objective buttons of the page's
// application (the fixed ones for the generic page).
void ShowApplicationObjectives(CreateProjectView& page);

// "ObjectiveSummary" from the first loaded data and the configuration.
void UpdateObjectiveSummary(CreateProjectView& page);
// "CustomObjectiveBlock" with the number of saved templates that fit.
void UpdateUserTemplateCount(CreateProjectView& page);

// The saved templates of an application that fit the columns, by path
// (the template registry's by default; tests give their own).
typedef std::function<std::map<CString, TemplateConfiguration>(const std::vector<CString>& columns,
                                                               const char* application)>
    UserTemplateSource;
void SetUserTemplateSource(UserTemplateSource source);
