#pragma once
// The objective of the create-project page: which default template an
// objective loads, how the roles of the page's template configuration
// become the column types of the loaded data, and which model the page's
// summary names. The selection dialogs belong to the page; these functions
// take what the user chose.
#include <vector>

#include "platform/classlib/CString.h"

class CreateProjectView;
class OzmiraSpreadSheet;
class TemplateConfiguration;
struct GroupBySettings;

// Default templates by resource id.
enum DefaultTemplateResource : int {
  kPcaTemplate = 147,
  kPlsTemplate = 148,
  kOplsTemplate = 145,
  kPlsDaTemplate = 150,
  kOplsDaTemplate = 146
};

// Relationships: OPLS for exactly one Y column, PLS otherwise.
int RelationshipsTemplateResource(std::size_t yColumns);

// The template's roles as the types of the sheet's columns (generated
// variables left out, the group column, identifiers, qualitative, Y,
// excluded, else X); nothing without a row of names.
void ApplyTemplateRolesToColumns(const TemplateConfiguration& configuration, OzmiraSpreadSheet* sheet);

// The page's objectives on slot 0's data; changed tells whether the
// configuration changed. False when the page has no data.
bool ApplyOverviewObjective(CreateProjectView& page, bool& changed);
bool ApplyRelationshipsObjective(CreateProjectView& page, const std::vector<CString>& yColumns, bool& changed);
bool ApplyGroupDifferencesObjective(CreateProjectView& page, const GroupBySettings& groups, bool& changed);

// "PCA", "PLS", "OPLS", "PLS-DA" or "OPLS-DA" for the sheet's column types.
CString SummaryObjective(const OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration);
