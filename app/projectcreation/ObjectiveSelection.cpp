/*
 * Turns a chosen objective into a page configuration and then into column types on slot 0's sheet.
 * The three Apply functions share one path: clear the old roles, load a default template if the
 * objective is new, add the roles the sheet already shows, store the objective's name on the page,
 * then write the roles back as column types and apply the template's wording. The page's
 * m_selectedObjective is the state between calls: it decides whether a template is loaded again
 * and whether its settings are kept. SummaryObjective goes the other way and reads the model name
 * from the column types.
 */
#include "app/projectcreation/ObjectiveSelection.h"

#include <algorithm>

#include "app/projectcreation/CreateProjectView.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/ProjectSettings.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/core/Lingo.h"

namespace {

bool ListHoldsNoCase(const std::vector<CString>& names, const CString& name) {
  return std::any_of(names.begin(), names.end(), [&name](const CString& n) { return n.CompareNoCase(name) == 0; });
}

// Identifier and qualitative columns of the sheet that the configuration
// does not list yet join its lists.
void AddRolesFromSheet(TemplateConfiguration& configuration, const OzmiraSpreadSheet& sheet) {
  // Works on copies of both lists and sets them back at the end. A name already listed in another
  // case is not added twice, and columns without a name are skipped, because roles are matched by
  // name.
  std::vector<CString> ids = configuration.GetIdVariables();
  std::vector<CString> qualitative = configuration.GetQualitativeVariables();
  for (int c = 1; c <= sheet.ColumnCount(); ++c) {
    const int type = sheet.GetColumnType(c);
    const CString name = sheet.GetVariableName(c);
    if (name.IsEmpty()) continue;
    // Column types are tested as bits, so one mask covers several kinds. A group column lands in
    // the identifier or the qualitative list depending on which kind of group it is.
    if ((type & (PrimaryObsID | SecondaryObsID | ObsIDGroup)) != 0 && !ListHoldsNoCase(ids, name)) ids.push_back(name);
    if ((type & (CategoricalX | CategoricalGroup)) != 0 && !ListHoldsNoCase(qualitative, name))
      qualitative.push_back(name);
  }
  configuration.SetIdVariables(ids);
  configuration.SetQualitativeVariables(qualitative);
}

OzmiraSpreadSheet* FirstSheet(CreateProjectView& page) {
  return page.m_inputs.empty() ? nullptr : page.m_inputs[0].sheet.get();
}

// The default template: the user's edited copy of it when there is one,
// else the program's own; the configuration is kept unless the page came
// from a user template.
void LoadDefaultTemplate(CreateProjectView& page, int resource) {
  const bool keep = page.m_selectedObjective != "ObjectiveCustom";
  CString copy;
  bool found = false;
  if (GetDefaultTemplatePath(resource, copy)) {
    // The file is loaded into a copy, so a load that fails or finds nothing leaves the page's
    // configuration as it was, and the built-in template is loaded into that instead.
    TemplateConfiguration edited = page.m_templateConfig;
    if (edited.LoadFromFile(copy, keep, found) && found) {
      page.m_templateConfig = edited;
      return;
    }
  }
  page.m_templateConfig.LoadBuiltIn(resource, keep);
}

}  // namespace

int RelationshipsTemplateResource(std::size_t yColumns) { return yColumns == 1 ? kOplsTemplate : kPlsTemplate; }

void ApplyTemplateRolesToColumns(const TemplateConfiguration& configuration, OzmiraSpreadSheet* sheet) {
  if (sheet == nullptr || sheet->RowCount() == 0) return;
  const int nameRow = sheet->GetPrimaryVariableRow();
  if (nameRow < 1) return;
  // The type list can be shorter than the sheet is wide. It is padded with X first, since the loop
  // below takes a reference to an entry for every column.
  if (static_cast<int>(sheet->mColumnTypes.size()) < sheet->ColumnCount())
    sheet->mColumnTypes.resize(static_cast<std::size_t>(sheet->ColumnCount()), ContinuousX);
  const CString groupColumn = configuration.groupBy.column;
  for (int c = 1; c <= sheet->ColumnCount(); ++c) {
    int& type = sheet->mColumnTypes[static_cast<std::size_t>(c - 1)];
    // A batch or phase column the user marked stays marked: the template's
    // identifier list names it as an identifier, which would turn it into
    // a plain one and make the batch project an ordinary project.
    if (type == ExcludedColumn || type == BatchID || type == PhaseID) continue;
    const CString name = sheet->GetStringValue(c, nameRow);
    // The first match wins, so the order of these tests is the precedence. A name listed both as
    // identifier and as Y becomes an identifier, and the group column is tested before either.
    if (configuration.generatedVariables.Contains(name)) {
      type = ExcludedColumn;
    } else if (!groupColumn.IsEmpty() && name.CompareNoCase(groupColumn) == 0) {
      // A group column that is also an identifier keeps that side of its role as ObsIDGroup;
      // otherwise it counts as a categorical group.
      type = configuration.IsIdVariable(name) ? ObsIDGroup : CategoricalGroup;
    } else if (configuration.IsIdVariable(name) || name.CompareNoCase("Primary ID") == 0 ||
               name.Left(12) == "Obs. Sec. ID" || name.CompareNoCase("OBSNUM") == 0 ||
               name.CompareNoCase("OBSNAM") == 0) {
      type = SecondaryObsID;
    } else if (configuration.IsQualitativeVariable(name)) {
      type = CategoricalX;
    } else if (configuration.IsYVariable(name)) {
      type = ContinuousY;
    } else if (configuration.IsExcludedVariable(name)) {
      type = ContinuousExcluded;
    } else if (type != PrimaryObsID && type != SecondaryObsID) {
      type = ContinuousX;
    }
  }
  // Groupings cached under the old column types must not outlive them.
  sheet->mGroupingCache.clear();
}

bool ApplyOverviewObjective(CreateProjectView& page, bool& changed) {
  changed = false;
  OzmiraSpreadSheet* sheet = FirstSheet(page);
  if (sheet == nullptr) return false;
  // The objective is already active, so the configuration and column types stay untouched and
  // changed stays false.
  if (page.m_selectedObjective == "ObjectivePCA") {
    ApplyLingo(page.m_templateConfig.lingo);
    return true;
  }
  changed = true;
  page.m_templateConfig.ClearVariableRoles();
  LoadDefaultTemplate(page, kPcaTemplate);
  AddRolesFromSheet(page.m_templateConfig, *sheet);
  page.m_selectedObjective = "ObjectivePCA";
  ApplyTemplateRolesToColumns(page.m_templateConfig, sheet);
  ApplyLingo(page.m_templateConfig.lingo);
  return true;
}

bool ApplyRelationshipsObjective(CreateProjectView& page, const std::vector<CString>& yColumns, bool& changed) {
  changed = false;
  OzmiraSpreadSheet* sheet = FirstSheet(page);
  if (sheet == nullptr) return false;
  // The Y columns are noted before any type is rewritten, to be compared with the new choice
  // further down.
  std::vector<CString> preselected;
  for (int c = 1; c <= sheet->ColumnCount(); ++c)
    if (sheet->GetColumnType(c) == ContinuousY) preselected.push_back(sheet->GetVariableName(c));
  // A group column is no group column for relationships.
  bool idGroup = false, categoricalGroup = false;
  for (int& type : sheet->mColumnTypes) {
    if (type == ObsIDGroup && !idGroup) idGroup = true, type = ContinuousX;
    else if (type == CategoricalGroup && !categoricalGroup) categoricalGroup = true, type = ContinuousX;
  }
  if (page.m_selectedObjective != "ObjectivePLS") {
    page.m_templateConfig.ClearVariableRoles();
    LoadDefaultTemplate(page, RelationshipsTemplateResource(yColumns.size()));
    changed = true;
  }
  // Sorted copies are compared, so the order of selection does not matter: B, A against A, B is no
  // change. The configuration still receives the names in the order given.
  std::vector<CString> a = yColumns, b = preselected;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  if (a != b) changed = true;
  AddRolesFromSheet(page.m_templateConfig, *sheet);
  // The template may have brought a group column. It is reset before the roles are written, or it
  // would win over the Y role of a column with the same name.
  page.m_templateConfig.groupBy.Reset();
  page.m_templateConfig.SetYVariables(yColumns);
  page.m_selectedObjective = "ObjectivePLS";
  if (changed) ApplyTemplateRolesToColumns(page.m_templateConfig, sheet);
  ApplyLingo(page.m_templateConfig.lingo);
  return true;
}

bool ApplyGroupDifferencesObjective(CreateProjectView& page, const GroupBySettings& groups, bool& changed) {
  changed = false;
  OzmiraSpreadSheet* sheet = FirstSheet(page);
  if (sheet == nullptr || groups.column.IsEmpty() || sheet->FindColumn(groups.column) < 1) return false;
  // This comparison has to come before groupBy is overwritten below; afterwards the two would be
  // equal every time.
  changed = !(groups == page.m_templateConfig.groupBy);
  if (page.m_selectedObjective != "ObjectivePLSDA") {
    page.m_templateConfig.ClearVariableRoles();
    LoadDefaultTemplate(page, page.m_templateConfig.useOPLS ? kOplsDaTemplate : kPlsDaTemplate);
  }
  // Y names are dropped because the group column takes their place in this objective.
  page.m_templateConfig.SetYVariables({});
  page.m_templateConfig.groupBy = groups;
  AddRolesFromSheet(page.m_templateConfig, *sheet);
  page.m_selectedObjective = "ObjectivePLSDA";
  if (changed) ApplyTemplateRolesToColumns(page.m_templateConfig, sheet);
  ApplyLingo(page.m_templateConfig.lingo);
  return true;
}

CString SummaryObjective(const OzmiraSpreadSheet& sheet, const TemplateConfiguration& configuration) {
  int x = 0, y = 0, group = -1;
  sheet.CountXYColumns(x, y, group);
  CString objective("PCA");
  if (group < 1) {
    if (y > 0) objective = configuration.useOPLS && y == 1 ? "OPLS" : "PLS";
  } else {
    // Either source is enough for two classes: the configured groups number two, or the sheet's
    // group column holds at most two. With useOPLS set, two groups give OPLS-DA and three in both
    // places give PLS-DA.
    const bool two = configuration.groupBy.GetNumberOfGroups() == 2 || sheet.HasAtMostTwoClasses(group);
    objective = configuration.useOPLS && two ? "OPLS-DA" : "PLS-DA";
  }
  // Generated variables are no columns of the sheet, so the count above misses them. One that is a
  // Y replaces the name found so far, even a discriminant one.
  for (const CString& name : configuration.generatedVariables.names)
    if (configuration.IsYVariable(name)) objective = configuration.useOPLS ? "OPLS" : "PLS";
  return objective;
}
