/*
 * Applies a template to the current document in up to three steps: rebuild the active model,
 * record the template in the document's configuration, and show the report page. The entry points
 * for built-in, file and package templates differ in how they load the configuration, then share
 * PrepareTemplateObjective, TemplateApplyModel and TemplateApplyReportPart. The user is questioned
 * before anything is rebuilt, so a cancelled question leaves model and document as they were. The
 * document's configuration is read again after the rebuild, because a successful rebuild replaces
 * it. Showing the report and making filtered projects go through two function pointers that other
 * modules install, and both are tested for null before use.
 */
#include "app/templates/TemplateApply.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentObjects.h"
#include "app/project/FilteredProjects.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateGridItems.h"
#include "app/templates/TemplateNames.h"
#include "dataset/lists/NCObservations.h"
#include "project/core/NCProject.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/MessageBox.h"
#include "reportgen/TextFile.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// Both pointers stay null until their Install function is called; a later call replaces the
// earlier function.
TemplateReportPage gTemplateReportPage = nullptr;
TemplateFilteredProjectMaker gTemplateFilteredProjectMaker = nullptr;

bool TemplateApplyContains(const std::vector<CString>& list, const CString& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Either pageText or path carries the page; the callers pass null for the other one.
void TemplateApplyReportPart(OzmiraDoc* document, bool applyReport, const char* waitText,
                             const std::wstring* pageText, const char* path) {
  // The installed function gets the first try and receives the wait text itself. When it is absent
  // or returns false, the views are updated here under a popup, and this happens without
  // applyReport too, so that a changed model or colouring is still drawn.
  if (gTemplateReportPage != nullptr && gTemplateReportPage(applyReport, waitText, pageText, path)) return;
  const OzmiraWaitPopup wait(waitText && *waitText ? waitText : nullptr);
  if (document) document->UpdateAllViews(nullptr);
}

// What colouring by a template needs to know of an open project.
class TemplateApplyColorByProject : public ColorByProject {
public:
  // The active model is fetched once and shared, so one resolution sees one model throughout. The
  // project is held by reference and must outlive this object.
  explicit TemplateApplyColorByProject(OzmiraProject& project) : m_project(project), m_model(project.GetActiveModel()) {}
  std::vector<CString> GetObservationIDLabels() const override { return m_project.GetObservationIDLabels(); }
  std::vector<CString> GetVariableNames() const override {
    // The first row of names is the one used for matching; a project without rows gives an empty
    // list.
    const OzmiraProject::NameRows& rows = m_project.GetVariableNames();
    return rows.empty() ? std::vector<CString>() : rows[0];
  }
  bool IsBatchProject() const override { return m_project.IsBatchProject(); }
  int GetBatchID() const override {
    NCProject* layer = m_project.GetProject();
    return layer && layer->GetObservations() ? layer->GetObservations()->GetBatchID() : 0;
  }
  int GetModelType() const override { return m_model ? m_model->GetModelType() : 0; }
  bool HasSpectralFilter() const override { return GetSpectralFilterKind(&m_project) != kFilterNone; }
  CString GetFirstXVariable() const override { return First(m_model ? &m_model->GetXVariables() : nullptr); }
  CString GetFirstYVariable() const override { return First(m_model ? &m_model->GetYVariables() : nullptr); }
  CString GetClassGroupingColumn() const override { return m_model ? m_model->groupBy.column : CString(); }
  int GetNumberOfClassGroups() const override { return m_model ? m_model->groupBy.GetNumberOfGroups() : 0; }

private:
  // Gives the first name of the first row, or an empty string when there is no model, no row or no
  // name in it.
  static CString First(const OzmiraModel::NameRows* rows) {
    return rows && !rows->empty() && !rows->front().empty() ? rows->front().front() : CString();
  }
  OzmiraProject& m_project;
  std::shared_ptr<OzmiraModel> m_model;
};

}  // namespace

bool ResolveColorBy(ColorBySettings& settings, OzmiraProject* project, bool automatic) {
  // Without a project the setting is returned unchanged.
  if (!project) return false;
  const TemplateApplyColorByProject data(*project);
  return settings.Resolve(data, automatic);
}

void InstallTemplateReportPage(TemplateReportPage show) { gTemplateReportPage = show; }

void InstallTemplateFilteredProjectMaker(TemplateFilteredProjectMaker make) { gTemplateFilteredProjectMaker = make; }

// Types 80 to 95 need a group column. Among the others, those whose low four bits are 2, 4 or 8
// need Y variables, and the rest pass without a question.
bool PrepareTemplateObjective(int modelType, TemplateConfiguration& configuration, OzmiraProject* project) {
  OzmiraProject* raw = nullptr;
  try {
    // An exception here counts as having no current project, and the caller's project is used
    // instead.
    raw = GetCurrentProject(true);
  } catch (const std::exception&) {
    raw = nullptr;
  }
  if (!raw) raw = project;
  // With no project at all there is nothing to choose from: types 80 to 95 are turned down, and
  // the others go on without a question.
  if (!raw) return modelType < 80 || modelType > 95 ? true : false;
  if (modelType >= 80 && modelType <= 95) {
    const auto& grouping = raw->GetGroupingColumns();
    // A template that names no group column starts from the active model's grouping, so the
    // selection opens on what the user already has.
    if (configuration.groupBy.column.IsEmpty())
      if (std::shared_ptr<OzmiraModel> model = raw->GetActiveModel())
        configuration.groupBy = model->groupBy;
    // The program's group selection (app/dialogs installs it): a column,
    // optionally a part of its values, or named groups of them; it tells
    // the user itself when no column can define groups.
    if (GroupByDialog dialog = InstalledGroupByDialog()) {
      // The dialog edits a copy, so a cancelled or empty selection does not reach the
      // configuration.
      GroupBySettings chosen = configuration.groupBy;
      if (!dialog(chosen, grouping) || chosen.column.IsEmpty()) return false;
      configuration.groupBy = chosen;
      // For OPLS the group column also becomes the Y variable, replacing any Y variables the
      // template listed.
      if (configuration.useOPLS) configuration.SetYVariables({configuration.groupBy.column});
      return true;
    }
    if (grouping.empty()) {
      OvMessageBox(nullptr,
                   "This objective is only available when there is a column in the dataset specifying groups in the "
                   "data. This column must either contain observation names or categorical data.",
                   OvSystemInfo::GetApplicationName(), MB_OK);
      return false;
    }
    // Used when no group dialog is installed: a plain list that picks one column, without a choice
    // of values within it.
    std::vector<std::string> names;
    int selected = 0;
    for (const auto& [name, column] : grouping) {
      // The size before the push is the index this name is about to get. When no name matches,
      // ignoring case, the first one stays selected.
      if (name.CompareNoCase(configuration.groupBy.column) == 0) selected = static_cast<int>(names.size());
      names.push_back(name.GetString());
    }
    if (OvSingleSelectItemDialog("Select Group Column", "Select the column that defines the groups.", "Column",
                                 names, &selected, false) != IDOK ||
        selected < 0 || selected >= static_cast<int>(names.size()))
      return false;
    configuration.groupBy.column = names[static_cast<std::size_t>(selected)].c_str();
    if (configuration.useOPLS) configuration.SetYVariables({configuration.groupBy.column});
    return true;
  }
  // The low four bits decide: 17 gives 1 and returns without a question, while 18 gives 2 and 20
  // gives 4, which both ask for Y variables.
  const int base = modelType & 0x0F;
  if (base != 2 && base != 4 && base != 8) return true;
  // Qualitative variables are left out, so the list offers the remaining names of the first row.
  std::vector<CString> candidates;
  const OzmiraProject::NameRows& rows = raw->GetVariableNames();
  const std::vector<CString>& qualitative = raw->GetQualitativeVariableNames();
  if (!rows.empty())
    for (const CString& name : rows[0])
      if (!TemplateApplyContains(qualitative, name)) candidates.push_back(name);
  std::vector<int> checked;
  std::vector<std::string> items;
  std::vector<CString> current;
  if (std::shared_ptr<OzmiraModel> model = raw->GetActiveModel()) {
    const OzmiraModel::NameRows& y = model->GetYVariables();
    if (!y.empty()) current = y[0];
  }
  // items and candidates run in parallel, so an index from the dialog fits both. Variables that
  // are already Y in the active model start out ticked.
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    items.push_back(candidates[i].GetString());
    if (TemplateApplyContains(current, candidates[i])) checked.push_back(static_cast<int>(i));
  }
  const CString title = ExpandLingo("Select $(YVariable;pl) (Y)");
  const CString prompt = ExpandLingo(
      "This template requires one or more variables to be defined as $(YVariable;pl) (Y). Please select these "
      "variables.");
  if (OvMultiSelectItemDialog(title, prompt, "Available variables", items, &checked, false) != IDOK) return false;
  std::vector<CString> chosen;
  for (int i : checked)
    if (i >= 0 && i < static_cast<int>(candidates.size())) chosen.push_back(candidates[static_cast<std::size_t>(i)]);
  configuration.SetYVariables(chosen);
  return true;
}

bool ApplyTemplateModelSettings(OzmiraModel& model, const TemplateConfiguration& configuration, bool& changed) {
  changed = false;
  OzmiraProject* project = model.GetProject();
  if (!project) return false;
  const int oldType = model.GetModelType();
  OzmiraDoc* document = GetCurrentDocument(false);
  // This branch returns false on every path, since the open model is not rebuilt with a spectral
  // filter. The caller cannot tell a filtered project being made from a missing raw file; the user
  // is told of the latter here.
  if (configuration.filterSettings.FiltersSpectra()) {
    // A filtered model is made in a project of its own from the raw data.
    const CString raw = GetFilteredProjectPath(7, document ? document->GetPathName().GetString() : "");
    if (!OvFile::FileExists(raw)) {
      TaskDialogRequest request;
      request.caption = OvSystemInfo::GetApplicationName();
      request.mainInstruction = "The chained filter cannot be applied.";
      request.content = "The raw data project could not be found.";
      request.expandedInformation.Format(
          "It is assummed that the raw data is found in a file called <A HREF=\"\">%s</A>. If it exists but under "
          "another name or in a different folder, please rename or move it.",
          raw.GetString());
      ShowTaskDialog(request);
    } else if (gTemplateFilteredProjectMaker != nullptr && !(document && document->IsApplyingCommandLineTemplate())) {
      // A run from the command line keeps to the project it names: it
      // refuses the template rather than open another project.
      gTemplateFilteredProjectMaker(raw, configuration.filterSettings);
    }
    return false;
  }
  // The class column an OPLS-DA model was made with belongs to its grouping:
  // grouped anew, the model leaves it out and the project lets it go.
  const CString oldGroupColumn = model.groupBy.column;
  // Copied as values before the rebuild, because the column is removed after Apply, when the
  // model's own fields may have changed.
  const CString classColumn = model.oplsdaVariable;
  const bool classGenerated = model.oplsdaGenerated;
  bool removeClassColumn = !classColumn.IsEmpty();
  const OzmiraProject::NameRows& rows = project->GetVariableNames();
  // The variables the project had before the template's own are generated
  // are the X candidates.
  const int count = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  const CString& groupColumn = configuration.groupBy.column;
  if (!groupColumn.IsEmpty()) {
    // The class column is kept when the template groups by the model's present column, ignoring
    // case. With another column, or with none, it stays marked for removal.
    if (groupColumn.CompareNoCase(oldGroupColumn) != 0) project->GenerateTemplateVariables(&configuration);
    else removeClassColumn = false;
  }
  ModelChange change(model, &configuration);
  // A false return here ends the rebuild before any variable gets a role and before the document
  // takes the configuration.
  if (!change.PrepareWorkset(true, true)) return false;
  std::vector<int> y, excluded;
  // Variable numbers start at 1, and a name the project does not have is skipped without a
  // message.
  for (const CString& name : configuration.GetYVariables())
    if (int n = project->FindVariable(name); n > 0) y.push_back(n);
  // The group column joins Y even when the template does not list it, but is not added twice.
  if (!groupColumn.IsEmpty())
    if (int n = project->FindVariable(groupColumn); n > 0)
      if (std::find(y.begin(), y.end(), n) == y.end()) y.push_back(n);
  for (const CString& name : configuration.GetExcludedVariables())
    if (int n = project->FindVariable(name); n > 0) excluded.push_back(n);
  // The old class column is still in the project at this point and would otherwise be picked up as
  // an X variable below.
  if (removeClassColumn)
    if (int n = project->FindVariable(classColumn); n > 0 && std::find(excluded.begin(), excluded.end(), n) == excluded.end())
      excluded.push_back(n);
  std::vector<int> x;
  // X is everything left over: with five variables, Y holding 2 and 4 excluded, X becomes 1, 3 and
  // 5. The limit is the count taken before variables were generated, so higher numbers do not
  // enter X. A variable listed both as Y and as excluded stays Y.
  for (int n = 1; n <= count; ++n)
    if (std::find(y.begin(), y.end(), n) == y.end() && std::find(excluded.begin(), excluded.end(), n) == excluded.end())
      x.push_back(n);
  // Block 0 takes the X variables and block 1 the Y variables; without any Y, block 1 is not
  // touched.
  change.AddVariables(0, x);
  if (!y.empty()) change.AddVariables(1, y);
  change.ApplyGroupBy(configuration.groupBy);
  change.ApplyScaling(configuration.scaling);
  change.ApplyTransforms(configuration.transform);
  change.GetTemplateSettings().colorBy = configuration.colorBy;
  const bool opls = configuration.useOPLS && (configuration.IsOPLS() || configuration.IsOPLSDA());
  // A discriminant analysis gets type 88 when OPLS is both requested and supported by the
  // configuration, else 82. Other configurations keep the type that change already has.
  if (configuration.IsOPLSDA() || configuration.IsPLSDA()) change.modelType = opls ? 88 : 82;
  if (!change.Apply(opls, 0, true, false, nullptr, false)) return false;
  // Removed after Apply has succeeded, so that a failed rebuild still finds the column its model
  // was made with.
  if (removeClassColumn) project->RemoveColumn(classColumn, oldGroupColumn, classGenerated);
  // Only now, with the new model in place, the document takes the template.
  if (document) SetDocumentTemplateConfiguration(configuration, document);
  // The active model is fetched anew, as Apply may have put another one in place. A rebuild that
  // keeps the type, say 82 to 82, reports false in changed although the model is new.
  std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  changed = active && active->GetModelType() != oldType;
  return true;
}

namespace {

// The rebuild runs under the wait popup with the caller's text.
void TemplateApplyModel(OzmiraDoc* document, TemplateConfiguration& loaded, const char* waitText) {
  // The shared pointer keeps the old model alive during the rebuild, which works on it by
  // reference. Without a document, project or active model there is nothing to rebuild, and the
  // function returns quietly.
  OzmiraProject* project = document ? document->GetProject() : nullptr;
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  if (!model) return;
  bool changed = false;
  const OzmiraWaitPopup wait(waitText && *waitText ? waitText : nullptr);
  ApplyTemplateModelSettings(*model, loaded, changed);
}

}  // namespace

void ApplyTemplate(int resourceId, bool applyModel, bool applyReport, const char* waitText) {
  OzmiraDoc* document = GetCurrentDocument(true);
  if (!document) return;
  TemplateConfiguration loaded;
  loaded.LoadBuiltIn(resourceId, false);
  if (applyModel) {
    bool batch = false;
    const int type = GetModelTypeFromResourceId(resourceId, batch);
    // Asked before the first change, so that cancelling ends the whole call, report included.
    if (!PrepareTemplateObjective(type, loaded, document->GetProject())) return;
    // The low four bits of the type decide: 20 gives 4 and 88 gives 8, so both use OPLS, while 82
    // gives 2 and does not. It is set before the rebuild, which reads it to choose the model type.
    loaded.useOPLS = (type & 0x0F) == 4 || (type & 0x0F) == 8;
    TemplateApplyModel(document, loaded, waitText);
  }
  // Read after the rebuild, so that the copy starts from the roles, scaling and transforms just
  // applied. Taken earlier, it would put the old ones back when stored below.
  TemplateConfiguration copy = document->GetTemplateConfiguration();
  copy.useOPLS = loaded.useOPLS;
  // A built-in template has no name or package to record, so those of an earlier template are
  // cleared.
  copy.name.Empty();
  copy.application.Empty();
  copy.description = loaded.description;
  copy.colorBy = loaded.colorBy;
  // Resolved against the project as it stands after the rebuild, when columns generated for the
  // template can be found.
  ResolveColorBy(copy.colorBy, document->GetProject(), false);
  if (applyReport) copy.pageText = loaded.pageText;
  SetDocumentTemplateConfiguration(copy, document);
  TemplateApplyReportPart(document, applyReport, waitText, &loaded.pageText, nullptr);
}

void ApplyTemplateFile(const char* path, bool applyModel, bool applyReport, const char* waitText) {
  OzmiraDoc* document = GetCurrentDocument(true);
  if (!document || !path) return;
  TemplateConfiguration loaded;
  bool found = false;
  // A template whose settings cannot be read is refused, naming why, as the
  // command line refuses it: applied as defaults it would rebuild the model
  // from settings nobody chose.
  CString refusal;
  // The file has to load and its settings have to be free of faults; the second test runs when the
  // first has passed and adds the reason to the message.
  if (!loaded.LoadFromFile(path, false, found)) {
    refusal.Format("The template %s could not be read.", path);
  } else if (const CString why = DescribeTemplateSettingsFault(path); !why.IsEmpty()) {
    refusal.Format("The template %s could not be read: %s.", path, why.GetString());
  }
  if (!refusal.IsEmpty()) {
    OvMessageBox(nullptr, refusal, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    return;
  }
  if (applyModel) {
    bool batch = false;
    int type = 17;
    // When the file name gives no model type, the model part is skipped, and the description,
    // colouring and report are still applied.
    if (GetModelTypeFromTemplateName(path, batch, type)) {
      if (!PrepareTemplateObjective(type, loaded, document->GetProject())) return;
      TemplateApplyModel(document, loaded, waitText);
    }
  }
  // Taken after the rebuild for the same reason as in ApplyTemplate: an earlier copy would undo
  // what the rebuild stored.
  TemplateConfiguration copy = document->GetTemplateConfiguration();
  copy.name = StripTemplateObjectiveSuffix(path);
  copy.path = path;
  copy.description = loaded.description;
  copy.colorBy = loaded.colorBy;
  ResolveColorBy(copy.colorBy, document->GetProject(), false);
  SetDocumentTemplateConfiguration(copy, document);
  // The page is passed as a path, and the report view is left to read the file.
  TemplateApplyReportPart(document, applyReport, waitText, nullptr, path);
}

void AddVariableRolesFromColumns(TemplateConfiguration& configuration, const std::map<CString, int>& columnTypes) {
  std::vector<CString> ids = configuration.GetIdVariables();
  std::vector<CString> qualitative = configuration.GetQualitativeVariables();
  for (const auto& [name, flag] : columnTypes) {
    // Flags are compared as whole values, not as bits: 128 makes an identifier and 4 a qualitative
    // column, but 132 is neither and is skipped.
    const bool id = flag == 128 || flag == 256 || flag == 1024;
    const bool qual = flag == 4 || flag == 64 || flag == 512;
    if (!id && !qual) continue;
    // A column already in either list keeps its role: one listed as an identifier stays so even
    // when its flag is 4.
    if (TemplateApplyContains(ids, name) || TemplateApplyContains(qualitative, name)) continue;
    (id ? ids : qualitative).push_back(name);
  }
  configuration.SetIdVariables(ids);
  configuration.SetQualitativeVariables(qualitative);
}

void ApplyApplicationTemplate(ApplicationPackage* package, int templateId, bool applyModel, bool applyReport,
                              const char* waitText) {
  OzmiraDoc* document = GetCurrentDocument(true);
  if (!document) return;
  TemplateConfiguration loaded;
  std::size_t position = 0;
  bool matched = false;
  if (package)
    for (std::size_t i = 0; i < package->templates.size(); ++i)
      if (package->templates[i].commandId == templateId) {
        // Worked on as a copy, so that answers stored by PrepareTemplateObjective do not reach the
        // package's entry. The position is kept because ReadEntryText finds the page by index, not
        // by command id.
        loaded = package->templates[i];
        position = i;
        matched = true;
        break;
      }
  if (applyModel) {
    bool batch = false;
    int type = 17;
    // Batch types, and names that give no type, skip the question, but the rebuild below still
    // runs for them.
    if (GetModelTypeFromTemplateName(loaded.name, batch, type) && !batch)
      if (!PrepareTemplateObjective(type, loaded, document->GetProject())) return;
    TemplateApplyModel(document, loaded, waitText);
  }
  TemplateConfiguration copy = document->GetTemplateConfiguration();
  copy.application = package ? package->GetName() : CString();
  copy.name = loaded.name;
  copy.description = loaded.description;
  copy.colorBy = loaded.colorBy;
  ResolveColorBy(copy.colorBy, document->GetProject(), false);
  SetDocumentTemplateConfiguration(copy, document);
  std::wstring page;
  // matched is true only when package is not null, which the read below relies on. An entry
  // without text falls back to the page loaded with the template.
  if (applyReport && matched) {
    const std::string bytes = package->ReadEntryText(position);
    if (!bytes.empty())
      CTextFileBase::ConvertCharToWstring(bytes.c_str(), page);
    else
      page = loaded.pageText;
  }
  TemplateApplyReportPart(document, applyReport && matched, waitText, &page, nullptr);
}

namespace {

// The three conditions hold together: a batch project with named phases, or one without a
// connected project, is not batch level. A null project gives false.
bool TemplateApplyIsBatchLevel(OzmiraProject* project) {
  // A batch-level project is made from an observation-level one and names
  // no phases.
  return project != nullptr && project->IsBatchProject() && project->HasConnectedProject(nullptr) &&
         project->GetNumBatches() == 0;
}

}  // namespace

// Tries package, file and built-in template in that order and stops at the first that fits. Each
// is applied with applyModel false: the model has just changed and must not be rebuilt from the
// template.
void ApplyDefaultTemplateForModel(const char* applicationName, const char* templateName, int modelType) {
  if (applicationName && *applicationName)
    if (ApplicationPackage* package = ApplicationRegistry::Instance().FindByName(applicationName)) {
      const std::vector<ApplicationTemplate> fitting = package->GetTemplatesForModelType(modelType);
      if (!fitting.empty()) {
        ApplyApplicationTemplate(package, fitting.front().commandId, false, true, nullptr);
        return;
      }
    }
  OzmiraDoc* document = GetCurrentDocument(false);
  // With a document open its own project is used, even when that is null; the current project is
  // asked for when there is no document.
  OzmiraProject* project = document ? document->GetProject() : GetCurrentProject(false);
  // The file name is built from the template's name without its objective suffix, or from the
  // project's name when that leaves nothing.
  CString prefix = StripTemplateObjectiveSuffix(templateName ? templateName : "");
  if (prefix.IsEmpty() && project) prefix = project->GetName();
  std::shared_ptr<OzmiraModel> model = project ? project->GetActiveModel() : nullptr;
  const bool batch = model && model->IsBatchModel();
  const CString file = GetDefaultTemplateFilePath(prefix, modelType, batch, TemplateApplyIsBatchLevel(project));
  // Without a prefix the file is not considered, even if one exists at the path, and the built-in
  // template is used.
  if (!prefix.IsEmpty() && OvFile::FileExists(file)) {
    ApplyTemplateFile(file, false, true, nullptr);
    return;
  }
  ApplyTemplate(GetDefaultTemplateResourceId(false, modelType), false, true, nullptr);
}

int SelectApplicationTemplate(ApplicationPackage* package, int modelType) {
  if (!package) return 0;
  // ids and names are filled together, so the index picked in the list of names also finds the
  // command id.
  std::vector<int> ids;
  std::vector<std::string> names;
  for (const ApplicationTemplate& t : package->templates)
    if (t.FitsModelType(modelType)) {
      ids.push_back(t.commandId);
      names.push_back(t.name.GetString());
    }
  if (ids.empty()) return 0;
  if (ids.size() == 1) return ids.front();
  int selected = 0;
  if (OvSingleSelectItemDialog("Select Template", "Select template from one of your templates below.", "Template",
                               names, &selected, false) != IDOK)
    return 0;
  // An index outside the list, such as -1 for no selection, gives 0 like a cancelled dialog.
  return selected >= 0 && selected < static_cast<int>(ids.size()) ? ids[static_cast<std::size_t>(selected)] : 0;
}
