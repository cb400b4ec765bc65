/*
 * Carries out the objective buttons of the project creation page and writes the page's summary of
 * the choice. A button handler first makes sure that input slot 0 holds a sheet, then asks for
 * what its objective still needs, applies the objective and rewrites the summary. The template
 * buttons work on a local configuration that ApplyTemplateObjective completes, and it becomes the
 * page's own only after that succeeded, so Cancel leaves the page's template as it was. The page
 * carries the state the functions share: the input sheets, the template in force and the element
 * id of the selected objective.
 */
#include "app/projectcreation/ObjectiveButtons.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/core/Lingo.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SpreadsheetLayout.h"
#include "app/projectcreation/BatchProjectColumns.h"
#include "app/projectcreation/CreateProjectView.h"
#include "app/projectcreation/ObjectiveSelection.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplateRegistry.h"
#include "platform/classlib/AppModule.h"
#include "platform/html/HtmlDocument.h"
#include "utilities/files/OvPath.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/win/MessageBox.h"
#include "platform/window/WinDefs.h"
#include "utilities/strings/OvString.h"

namespace {

// Created on first use, so it exists however early SetUserTemplateSource is called.
UserTemplateSource& TemplateSource() {
  static UserTemplateSource source;
  return source;
}

// The page's input slot keeps ownership of the sheet. Fetch the pointer again after anything that
// may load data, as CommonStart does after AskForData.
OzmiraSpreadSheet* SlotZero(CreateProjectView& page) {
  return page.m_inputs.empty() ? nullptr : page.m_inputs[0].sheet.get();
}

// The common start of every button: slot 0's data with identifiers that
// pass the check (offering to generate missing names).
bool CommonStart(CreateProjectView& page, bool needCheckedIds) {
  OzmiraSpreadSheet* sheet = SlotZero(page);
  if (sheet == nullptr) {
    page.AskForData();
    sheet = SlotZero(page);
  }
  if (sheet == nullptr) return false;
  // The check also runs when its result is not required, so the user still gets the offer to
  // generate names; needCheckedIds only decides whether a failed check stops the button.
  const bool checked = ValidateSpreadsheetIDs(*sheet, true);
  return checked || !needCheckedIds;
}

ColumnNameSet ColumnsOf(const std::map<CString, ColumnInfo>& infos) {
  ColumnNameSet columns;
  for (const auto& [name, info] : infos) columns.insert(name);
  return columns;
}

std::map<CString, int> TypesOf(const std::map<CString, ColumnInfo>& infos) {
  std::map<CString, int> types;
  for (const auto& [name, info] : infos) types[name] = info.type;
  return types;
}

// The data's columns as the group selection offers them.
std::map<CString, GroupingColumn> GroupingColumnsOf(OzmiraSpreadSheet& sheet) {
  std::map<CString, ColumnInfo> infos;
  sheet.GetGroupingColumns(infos);
  std::map<CString, GroupingColumn> out;
  for (const auto& [name, info] : infos) {
    GroupingColumn column;
    // The identifier and categorical types are tested as bits and in this order, so a type with an
    // identifier bit counts as an observation ID whatever else it carries. The excluded type has
    // to match exactly, and a column that fits none of the tests is not offered.
    if ((info.type & (PrimaryObsID | SecondaryObsID | ObsIDGroup)) != 0) column.kind = GroupingColumn::ObservationID;
    else if ((info.type & (CategoricalX | CategoricalGroup)) != 0) column.kind = GroupingColumn::XQualitative;
    else if (info.type == CategoricalExcluded) column.kind = GroupingColumn::OtherQualitative;
    else continue;
    column.values = info.values;
    out.emplace(name, column);
  }
  return out;
}

const char kNoGroupColumn[] =
    "This objective is only available when there is a column in the dataset specifying groups in the data. This "
    "column must either contain observation names or categorical data.";

// The group selection on a copy of the settings; false for no possible
// group column (after saying so) and for Cancel.
bool AskForGroups(OzmiraSpreadSheet& sheet, GroupBySettings& groups) {
  const std::map<CString, GroupingColumn> columns = GroupingColumnsOf(sheet);
  if (!HasGroupingColumn(columns)) {
    OvMessageBox(nullptr, kNoGroupColumn, nullptr, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The dialog edits the caller's groups directly. Callers therefore pass a copy of the page's
  // settings and use it only when this returns true.
  OzmiraVariableSelection dialog(&groups, columns);
  return dialog.DoModal() == IDOK;
}

// The Y question: candidates are the continuous and excluded columns by
// name, as a reader sorts them ("pH" before "Yield", which the map's byte
// order put after it), the Y columns preselected.
bool AskForYVariables(const std::map<CString, ColumnInfo>& infos, std::vector<CString>& chosen) {
  std::vector<std::pair<CString, int>> candidates;
  for (const auto& [name, info] : infos)
    if (info.type == ContinuousX || info.type == ContinuousY || info.type == ContinuousExcluded)
      candidates.emplace_back(name, info.type);
  // Names that differ only in case compare as equal here, and the stable sort keeps those in the
  // map's order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& a, const auto& b) { return a.first.CompareNoCase(b.first) < 0; });
  std::vector<std::string> items;
  std::vector<CString> names;
  std::vector<int> checked;
  // Items, names and the checked positions share one index, which is why this runs after the sort:
  // with "pH" as X and "Yield" as Y, checked becomes {1}.
  for (const auto& [name, type] : candidates) {
    if (type == ContinuousY) checked.push_back(static_cast<int>(items.size()));
    items.emplace_back(name.GetString());
    names.push_back(name);
  }
  if (OvMultiSelectItemDialog(ExpandLingo("Select $(YVariable;Pl) (Y)"),
                              ExpandLingo("This objective requires one or more columns in your spreadsheet to be "
                                          "defined as $(YVariable;pl) (Y). Please select these columns."),
                              "Available Columns", items, &checked, false) != IDOK)
    return false;
  // Emptied only after OK, so Cancel leaves the caller's preselection as it was.
  chosen.clear();
  // Brings the chosen names into the order of the list, whatever order the dialog returned the
  // positions in.
  std::sort(checked.begin(), checked.end());
  for (int i : checked)
    if (i >= 0 && i < static_cast<int>(names.size())) chosen.push_back(names[static_cast<std::size_t>(i)]);
  return true;
}

std::vector<CString> PreselectedY(const std::map<CString, ColumnInfo>& infos) {
  std::vector<CString> names;
  for (const auto& [name, info] : infos)
    if (info.type == ContinuousY) names.push_back(name);
  return names;
}

// An application chosen on the page goes before the one stored in the document. Null stands for
// the generic objectives.
ApplicationPackage* SelectedPackage(CreateProjectView& page) {
  if (page.m_selectedApplicationId != 0) return ApplicationRegistry::Instance().FindById(page.m_selectedApplicationId);
  auto* document = dynamic_cast<OzmiraDoc*>(page.GetDocument());
  return document != nullptr ? ApplicationRegistry::Instance().FindById(document->GetSelectedApplication()) : nullptr;
}

CString ApplicationNameOf(CreateProjectView& page) {
  ApplicationPackage* package = SelectedPackage(page);
  return package != nullptr ? package->GetName() : CString();
}

// The objective buttons the page may show: the fixed ones and those of an
// application's templates.
std::vector<CString> ObjectiveButtonIds() {
  std::vector<CString> ids{"ObjectivePCA", "ObjectivePLS", "ObjectivePLSDA", "ObjectiveCustom"};
  // These ids run from "Objective0" up to one below the maximum and match the buttons that
  // ShowApplicationObjectives writes into the page.
  for (int n = 0; n < CreateProjectView::kMaxApplicationObjectives; ++n) {
    CString id;
    id.Format("Objective%d", n);
    ids.push_back(id);
  }
  return ids;
}

// What the page's mouseclick and unselect do: the chosen button framed and
// with its checked picture, every other one plain.
void MarkSelectedObjective(CreateProjectView& page) {
  for (const CString& id : ObjectiveButtonIds()) {
    std::shared_ptr<HtmlElement> button = page.GetElement(id);
    // The id list is the same for every application, so buttons that the page does not hold at the
    // moment are passed over.
    if (!button) continue;
    const bool chosen = id == page.m_selectedObjective;
    std::wstring picture;
    // The picture changes only when the button names one for its state; the frame set by the class
    // name changes in any case.
    if (button->GetAttribute(chosen ? L"data-checked" : L"data-plain", picture) && !picture.empty())
      button->SetAttribute(L"src", picture);
    button->SetClassName(chosen ? L"objective_button_selected" : L"objective_button");
  }
}

std::map<CString, TemplateConfiguration> FittingTemplates(CreateProjectView& page,
                                                           const std::map<CString, ColumnInfo>& infos) {
  std::vector<CString> names;
  for (const auto& [name, info] : infos) names.push_back(name);
  const CString application = ApplicationNameOf(page);
  // An installed source replaces the registry search entirely; the two results are not merged.
  if (TemplateSource()) return TemplateSource()(names, application);
  return GetTemplateChangeHandler().registry.FindTemplatesForColumns(ColumnsOf(infos), application);
}

// The values are handed on as they are, so callers pass character pointers for %s and cast sizes
// to int for %d.
CString Format(const char* format, auto... values) {
  CString text;
  text.Format(format, values...);
  return text;
}

}  // namespace

// An empty source brings back the registry search in FittingTemplates.
void SetUserTemplateSource(UserTemplateSource source) { TemplateSource() = std::move(source); }

// Here n counts the package's templates from 0, as the number in a button's id does. With no
// application selected or n out of range it returns false and leaves configuration and label
// untouched.
bool LoadApplicationTemplate(CreateProjectView& page, int n, TemplateConfiguration& configuration, CString* label) {
  ApplicationPackage* package = SelectedPackage(page);
  if (package == nullptr || n < 0 || n >= static_cast<int>(package->templates.size())) return false;
  const ApplicationTemplate& entry = package->templates[static_cast<std::size_t>(n)];
  // The user's installed copy of the application's template of that kind
  // wins over the one in the package.
  CString installed;
  bool found = false;
  // The load is tried only when the registry knows an installed copy, and a copy that fails to
  // load falls back to the package's template.
  if (!GetTemplateChangeHandler().registry.FindApplicationDefaultTemplate(package->GetName(), entry.GetModelType(),
                                                                          installed) ||
      !configuration.LoadFromFile(installed, false, found))
    configuration = static_cast<const TemplateConfiguration&>(entry);
  // The label comes from the package's entry even when the installed copy was loaded, so the
  // objective stays the one written on the button.
  if (label != nullptr) *label = entry.GetObjective();
  return true;
}

void OnApplicationObjective(CreateProjectView& page, const char* element) {
  if (!CommonStart(page, false)) return;
  // Without an element id the objective already selected is applied again.
  const CString id = element != nullptr && *element != '\0' ? CString(element) : page.m_selectedObjective;
  // Pressing the selected button again gives false, which makes ApplyTemplateObjective ask its
  // question once more although the template may already hold the answer.
  const bool changed = id != page.m_selectedObjective;
  CString rest = id;
  // Leaves the template's number: "Objective2" becomes "2".
  rest.Replace("Objective", "");
  TemplateConfiguration configuration;
  CString label;
  if (!LoadApplicationTemplate(page, std::atoi(rest), configuration, &label)) return;
  if (!ApplyTemplateObjective(page, configuration, label, changed)) return;
  // From here on the order matters: the template has to be the page's own before its roles go to
  // the sheet's columns, and the column types have to be set before the summary counts them.
  page.m_templateConfig = configuration;
  page.m_selectedObjective = id;
  ApplyTemplateRolesToColumns(page.m_templateConfig, SlotZero(page));
  page.RefreshImportSummary(0);
  UpdateObjectiveSummary(page);
}

void ShowApplicationObjectives(CreateProjectView& page) {
  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  page.ShowElement("SelectedApplicationBlock", !registry.packages.empty());
  ApplicationPackage* package = SelectedPackage(page);
  page.SetElementHtml("SelectedApplication", package != nullptr ? HtmlEscape(package->GetName()) : CString("Generic"));
  // Without an application the fixed buttons are shown and the block for an application's buttons
  // is hidden; below it is the other way round.
  if (package == nullptr) {
    page.ShowElement("CustomApplicationObjectivesBlock", false);
    page.ShowElement("DefaultApplicationObjectiveBlock", true);
    // With data the page shows which objective it holds; without, none is
    // chosen yet (a click then applies its template).
    if (page.m_selectedObjective.IsEmpty() && SlotZero(page) != nullptr) page.m_selectedObjective = "ObjectivePCA";
    return;
  }
  page.ShowElement("DefaultApplicationObjectiveBlock", false);
  if (package->templates.size() > static_cast<std::size_t>(CreateProjectView::kMaxApplicationObjectives))
    OvMessageBox(nullptr,
                 Format("This application contains more templates than currently supported by %s. Only the first "
                        "%d templates are shown here.",
                        OvGetAppName().GetString(), CreateProjectView::kMaxApplicationObjectives),
                 nullptr, MB_OK | MB_ICONINFORMATION);
  CString tables;
  // Stops at the maximum because MarkSelectedObjective looks for no button numbered beyond it.
  for (std::size_t n = 0; n < package->templates.size() &&
                          n < static_cast<std::size_t>(CreateProjectView::kMaxApplicationObjectives);
       ++n) {
    const ApplicationTemplate& entry = package->templates[n];
    const CString label = entry.GetObjective();
    CString heading = entry.objective;
    // A template without a heading of its own is shown under its file title, less the objective
    // suffix.
    if (heading.IsEmpty()) heading = StripTemplateObjectiveSuffix(OvGetFileTitle(entry.file));
    CString help = entry.toolTip;
    if (help.IsEmpty()) help = entry.GetDescription();
    if (help.IsEmpty())
      help = label.Find("DA") >= 0 ? "Group Differences" : label.Find("PLS") < 0 ? "Overview of Data" : "Relationships";
    // The page's own pictures of the three objectives, plain and checked.
    const char* plain = label.Find("DA") >= 0 ? "res:21113" : label.Find("PLS") >= 0 ? "res:21111" : "res:21109";
    const char* checked = label.Find("DA") >= 0 ? "res:21114" : label.Find("PLS") >= 0 ? "res:21112" : "res:21110";
    const CString escapedHelp = HtmlEscape(help);
    // The button starts with its plain picture and carries both in data-plain and data-checked,
    // from which MarkSelectedObjective picks. The id is what OnApplicationObjective takes the
    // template's number from.
    tables += Format(
        "<table class='objective'><tr><td><table>  <thead>     <tr>        <th>%s<br />(%s)</th>        "
        "<th>&nbsp;<a href='app:info' class='help_button' tabindex='-1'><span>%s</span></a></th>     </tr>  "
        "</thead>  <tr>     <td align='center'>        <input id='Objective%d' alt='%s' class='objective_button' "
        "type='image' height='64' width='64' src='%s' data-plain='%s' data-checked='%s' />     </td>     <td />  "
        "</tr></table></td></tr></table>",
        HtmlEscape(heading).GetString(), HtmlEscape(label).GetString(), escapedHelp.GetString(), static_cast<int>(n),
        escapedHelp.GetString(), plain, plain, checked);
  }
  // The buttons can be found by id only once this text is in the page.
  page.SetElementHtml("CustomApplicationObjectivesBlock", tables);
  page.ShowElement("CustomApplicationObjectivesBlock", true);
  if (page.m_selectedObjective.IsEmpty() && SlotZero(page) != nullptr) page.m_selectedObjective = "Objective0";
}

// The one objective button that has no question of its own; the common start may still ask for
// data and names.
void OnObjectivePca(CreateProjectView& page) {
  if (!CommonStart(page, true)) return;
  bool changed = false;
  ApplyOverviewObjective(page, changed);
  UpdateObjectiveSummary(page);
}

void OnObjectivePls(CreateProjectView& page) {
  if (!CommonStart(page, true)) return;
  std::map<CString, ColumnInfo> infos;
  page.GetColumnInfos(infos);
  std::vector<CString> selected = PreselectedY(infos);
  // The question is skipped when the user comes from another objective and the template already
  // names a Y variable among the data's columns. A second press on the button while PLS is
  // selected asks again, which is how the choice is changed.
  const bool known = page.m_selectedObjective != "ObjectivePLS" && page.m_templateConfig.HasAnyYVariable(ColumnsOf(infos));
  if (!known && !AskForYVariables(infos, selected)) return;
  // No column is typed as Y yet, so the template supplies the names: with "Yield" as its Y
  // variable and a "Yield" column still typed as X, selected becomes {"Yield"}.
  if (known && selected.empty())
    for (const auto& [name, info] : infos)
      if (page.m_templateConfig.IsYVariable(name)) selected.push_back(name);
  bool changed = false;
  ApplyRelationshipsObjective(page, selected, changed);
  UpdateObjectiveSummary(page);
}

void OnObjectivePlsDa(CreateProjectView& page) {
  if (!CommonStart(page, true)) return;
  std::map<CString, ColumnInfo> infos;
  page.GetColumnInfos(infos);
  // A copy, so that Cancel in the group selection leaves the page's template unchanged.
  GroupBySettings groups = page.m_templateConfig.groupBy;
  // The same rule as for PLS: ask on a repeated press, or when the template groups by no column of
  // this data.
  const bool ask =
      page.m_selectedObjective == "ObjectivePLSDA" || !page.m_templateConfig.HasGroupByColumn(ColumnsOf(infos));
  if (ask && !AskForGroups(*SlotZero(page), groups)) return;
  bool changed = false;
  ApplyGroupDifferencesObjective(page, groups, changed);
  UpdateObjectiveSummary(page);
}

void OnObjectiveCustom(CreateProjectView& page) {
  if (!CommonStart(page, true)) return;
  std::map<CString, ColumnInfo> infos;
  page.GetColumnInfos(infos);
  const std::map<CString, TemplateConfiguration> templates = FittingTemplates(page, infos);
  if (templates.empty()) {
    OvMessageBox(nullptr, "There are no user templates that matches your data.", nullptr, MB_OK | MB_ICONINFORMATION);
    return;
  }
  // Both lists follow the order of the map, so the position chosen in the dialog also finds the
  // entry. The pointers stay valid because templates is const and outlives them.
  std::vector<std::string> names;
  std::vector<const std::pair<const CString, TemplateConfiguration>*> entries;
  for (const auto& entry : templates) {
    names.emplace_back(entry.second.GetDisplayName(true, false).GetString());
    entries.push_back(&entry);
  }
  int chosen = -1;
  if (OvSingleSelectItemDialog("Select Template", "Select template from one of your templates below.", "", names,
                               &chosen, false) != IDOK ||
      chosen < 0 || chosen >= static_cast<int>(entries.size()))
    return;
  TemplateConfiguration configuration;
  bool found = false;
  // The template is read again from the file under the map's key; the configuration that came with
  // the search serves when the file cannot be loaded or is not found.
  if (!configuration.LoadFromFile(entries[static_cast<std::size_t>(chosen)]->first, false, found) || !found)
    configuration = entries[static_cast<std::size_t>(chosen)]->second;
  // Passing false makes a PLS or DA template ask for its Y variables or groups even when it
  // already names some that are in the data.
  if (!ApplyTemplateObjective(page, configuration, configuration.GetObjectiveName(), false)) return;
  page.m_templateConfig = configuration;
  page.m_selectedObjective = "ObjectiveCustom";
  // ApplyTemplateObjective applied the wording of the template held until now. The chosen
  // template's wording has to be in force before the summary expands its terms.
  ApplyLingo(page.m_templateConfig.lingo);
  ApplyTemplateRolesToColumns(page.m_templateConfig, SlotZero(page));
  page.RefreshImportSummary(0);
  UpdateObjectiveSummary(page);
}

// Completes configuration for the objective that label names and for the columns of the data. A
// label with "DA" needs groups, one with "PLS" but no "DA" needs Y variables, and any other is an
// overview that needs neither. Returns false without a sheet or on Cancel; configuration may be
// partly changed by then, so callers pass a copy that they drop.
bool ApplyTemplateObjective(CreateProjectView& page, TemplateConfiguration& configuration, const char* label,
                            bool objectiveChanged) {
  OzmiraSpreadSheet* sheet = SlotZero(page);
  if (sheet == nullptr) return false;
  std::map<CString, ColumnInfo> infos;
  page.GetColumnInfos(infos);
  const ColumnNameSet columns = ColumnsOf(infos);
  // The group question starts from the groups of the page's present template, not from those in
  // configuration.
  GroupBySettings groups = page.m_templateConfig.groupBy;
  // Comes before the branches, so their tests see the configuration with the roles of the data's
  // columns added.
  AddVariableRolesFromColumns(configuration, TypesOf(infos));
  const CString objective(label != nullptr ? label : "");
  if (objective.Find("DA") >= 0) {
    configuration.SetYVariables({});
    // A newly chosen objective whose template groups by a column of the data goes through without
    // a question and keeps the template's groups.
    if (!objectiveChanged || !configuration.HasGroupByColumn(columns)) {
      if (!AskForGroups(*sheet, groups)) return false;
      configuration.groupBy = groups;
    }
  } else if (objective.Find("PLS") < 0) {
    // An overview uses neither groups nor responses, so whatever the template brought along is
    // cleared.
    configuration.groupBy.Reset();
    configuration.SetYVariables({});
  } else {
    configuration.groupBy.Reset();
    std::vector<CString> selected;
    // The same rule as for the groups: a newly chosen objective asks only when the template names
    // no Y variable found in the data.
    const bool ask = !objectiveChanged || !configuration.HasAnyYVariable(columns);
    if (ask) {
      selected = PreselectedY(infos);
      // Asked before the sheet is touched, so Cancel leaves the column types as they were.
      if (!AskForYVariables(infos, selected)) return false;
    }
    // The group columns are data again.
    for (int& type : sheet->mColumnTypes) {
      if (type == ObsIDGroup) type = ContinuousX;
      else if (type == CategoricalGroup) type = CategoricalX;
    }
    // When nothing was asked, the template's own Y variables stay.
    if (ask) configuration.SetYVariables(selected);
  }
  ApplyLingo(page.m_templateConfig.lingo);
  return true;
}

// Describes the template in force and the sheet's present column types in one paragraph, so it has
// to run after both were updated. Without a loaded sheet it empties the summary and leaves the
// marking of the buttons alone.
void UpdateObjectiveSummary(CreateProjectView& page) {
  std::shared_ptr<OzmiraSpreadSheet> sheet = page.GetFirstLoadedSheet();
  if (!sheet) {
    page.SetElementHtml("ObjectiveSummary", "");
    return;
  }
  const TemplateConfiguration& configuration = page.m_templateConfig;
  int x = 0, y = 0, group = -1;
  sheet->CountXYColumns(x, y, group);
  // The word also serves as the mark for no group column and is tested again before the group text
  // is added.
  CString groupName("none");
  if (group > 0) groupName = sheet->GetVariableName(group);
  const CString objective = SummaryObjective(*sheet, configuration);
  // Adds the variables the template generates to the counts from the sheet: 10 X and 1 Y with two
  // generated names, one of them a Y variable, become 11 and 2.
  for (const CString& name : configuration.generatedVariables.names) {
    if (configuration.IsYVariable(name)) ++y;
    else ++x;
  }
  // A group column that the template lists as a qualitative variable is taken out of the X count
  // again.
  if (configuration.IsQualitativeVariable(groupName)) --x;
  CString text("Summary: ");
  const std::vector<SpectralFilter>& filters = configuration.filterSettings.filters;
  // A single filter is named by its own type, two or more by the common name for chained filters.
  if (!filters.empty())
    text += Format("Filter: <strong>%s</strong>, ",
                   HtmlEscape(GetSpectralFilterName(1, filters.size() > 1 ? static_cast<int>(kFilterChained)
                                                                          : static_cast<int>(filters.front().type)))
                       .GetString());
  // The $(...) terms stay in the text until ExpandLingo at the end; a count of 1 takes the "lc"
  // form, any other count, 0 included, the "pl" form.
  text += Format("%d $(XVariable;%s)", x, x == 1 ? "lc" : "pl");
  if (y > 0) {
    text += Format(", %d $(YVariable;%s)", y, y == 1 ? "lc" : "pl");
    text += Format(" (%s)", HtmlEscape(OvString::JoinWithAnd(configuration.GetYVariables(), 3)).GetString());
  }
  if (groupName != "none")
    text += Format(", group by <strong>%s</strong>", HtmlEscape(configuration.groupBy.GetDescription()).GetString());
  text += Format(", scaling = <strong>%s</strong>", HtmlEscape(configuration.scaling.GetDescription(true)).GetString());
  if (configuration.transform.kind != TransformSettings::None)
    text += Format(", transformation = <strong>%s</strong>",
                   HtmlEscape(TransformSettings::GetKindName(configuration.transform.kind, true)).GetString());
  text += Format(", objective = <strong>%s</strong>.", objective.GetString());
  // A spectral filter gives two projects: the one named on the page keeps
  // the data as they are, and the filtered spectra go into a second one
  // beside it, which is the project opened.
  if (!filters.empty()) {
    const int kind = filters.size() > 1 ? static_cast<int>(kFilterChained) : static_cast<int>(filters.front().type);
    // A made-up project name is run through the path function to get the suffix alone: "project"
    // has 7 characters, so "project_SNV" leaves "_SNV".
    const CString suffix = OvGetFileTitle(GetFilteredProjectPath(kind, "project.otp")).Mid(7);
    text += Format(" The filter makes a second project beside the first: the project named below keeps the data "
                   "unfiltered, and the filtered data go into a project of the same name ending in "
                   "<strong>%s</strong>, which is the one opened.",
                   HtmlEscape(suffix).GetString());
  }
  // Batches make a batch model whatever the objective: it is fitted
  // against the template's maturity, else against each row's place in its
  // batch, and reported with the batch control charts.
  if (FindColumnOfType(*sheet, BatchID) > 0 || !configuration.batchImportSettings.batchColumn.IsEmpty()) {
    const std::vector<CString>& responses = configuration.GetYVariables();
    // With several Y variables only the first is named as the maturity.
    const CString maturity = responses.empty() ? CString("$Time (each row's place in its batch)")
                                               : HtmlEscape(responses.front());
    text += Format(" The batches get a batch model against <strong>%s</strong> and the batch report with its "
                   "control charts.",
                   maturity.GetString());
  }
  text += "<div style='font-style: normal;'><a href='app:TemplateSettings'>View and change the selected "
          "template</a>.</div>";
  // Expanded once over the finished text, so the terms added by the branches above are all
  // covered.
  page.SetElementHtml("ObjectiveSummary", ExpandLingo(text));
  MarkSelectedObjective(page);
}

void UpdateUserTemplateCount(CreateProjectView& page) {
  // Without data there are no columns to match, so the button for user templates is hidden.
  if (SlotZero(page) == nullptr) {
    page.ShowElement("CustomObjectiveBlock", false);
    return;
  }
  std::map<CString, ColumnInfo> infos;
  page.GetColumnInfos(infos);
  // Uses the same search as OnObjectiveCustom, so the number on the page is that of the templates
  // its dialog would list.
  const std::size_t count = FittingTemplates(page, infos).size();
  page.ShowElement("CustomObjectiveBlock", count > 0);
  if (count > 0) page.SetElementHtml("NumCustomObjectives", Format("(%d)", static_cast<int>(count)));
}
