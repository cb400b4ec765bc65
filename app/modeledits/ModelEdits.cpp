/*
 * Carries out three edits of a project's active model: excluding marked items, making classes from
 * marked groups and taking left-out observations back in; it also enables or disables their
 * commands. Each edit copies the marks and model settings it needs, prepares a ModelChange, adds
 * its changes to that and calls Apply. The order matters because a refit can replace the model and
 * its numbering, so nothing is read from the old model or the marks after that. The report or
 * template is updated once Apply has succeeded, and the note about a replaced model comes last.
 */
#include "app/modeledits/ModelEdits.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/dialogs/GroupDiffDialog.h"
#include "app/dialogs/OzmiraVariableSelection.h"
#include "app/document/OzmiraDoc.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/plotviews/MarksInView.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/SelectedItems.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "dataset/dataset/NCDataSet.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// A refit that gave the model another number says so once its wait and the
// report's refresh (which end with the bar's "Ready") are over.
void ModelEditTellReplacement(const CString& note) {
  if (!note.IsEmpty()) SetMessageBarText(note);
}

// Expands placeholders such as $(YVariable;pl) before showing the text, so callers pass it
// unexpanded. The result is the button pressed, which the yes/no questions compare with IDYES.
int ModelEditMessage(const CString& text, UINT type) {
  return OvMessageBox(AfxGetMainWnd(), ExpandLingo(text), OvSystemInfo::GetApplicationName(), type);
}

bool ModelEditIsDiscriminant(int type) { return type >= 80 && type <= 95; }
bool ModelEditIsOpls(const OzmiraModel& model) {
  // The low four bits give the base type: 88 is 0x58, base 8, and counts as OPLS, while 82 is
  // 0x52, base 2, and does not.
  const int base = model.GetModelType(false) & 0x0F;
  return base == 4 || base == 8;
}

// The pointer leads into the current document, so it is fetched afresh for each use; it is null
// when there is no document.
const TemplateConfiguration* ModelEditConfiguration() {
  OzmiraDoc* document = GetCurrentDocument(false);
  return document != nullptr ? &document->GetTemplateConfiguration() : nullptr;
}

bool ModelEditTemplateLocked() {
  const TemplateConfiguration* configuration = ModelEditConfiguration();
  // A configuration counts as locked when its password is not empty; without a document nothing is
  // locked.
  return configuration != nullptr && !configuration->password.IsEmpty();
}

// A batch project, or the batch level opened as the document's connected
// project.
bool ModelEditIsBatchProject(OzmiraProject* project) {
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  if (nc == nullptr) return false;
  return nc->IsBatchProject() || (nc->IsUpperLevel() && GetCurrentProject(true) == project);
}

// The marks of the workset (source 0) as observation numbers of the active
// model: red first, then blue, each in increasing order.
std::vector<int> ModelEditMarkedObservations(SelectedItems& marks) {
  std::vector<int> out;
  int model = 0;
  for (int obs : marks.GetMarkedObservations(0, model))
    if (obs > 0) out.push_back(obs);
  // Set back to 0 so that the second query starts from the same value as the first, whatever that
  // one left in it.
  model = 0;
  for (int obs : marks.GetSecondaryMarkedObservations(0, model))
    if (obs > 0) out.push_back(obs);
  // The two runs are joined without a check for duplicates, so a number present in both would be
  // listed twice.
  return out;
}

// Workset term positions of the marked variable positions of the model;
// yTerms receives how many of them are Y terms.
std::vector<int> ModelEditMarkedTerms(SelectedItems& marks, OzmiraModel& model, int& yTerms, int& modelYTerms) {
  std::vector<int> out;
  yTerms = 0;
  modelYTerms = 0;
  OzmiraModel::WorksetPtr spec = model.GetWorksetSpec();
  // Both counts are already zero here, so a model without a workset spec yields no terms and does
  // not trip the caller's refusal to exclude all Y terms.
  if (!spec.Get()) return out;
  const auto x = spec->GetModelTerms(BlockE::XBlock, -1);
  const auto y = spec->GetModelTerms(BlockE::YBlock, -1);
  const int nx = x ? static_cast<int>(x->size()) : 0;
  const int ny = y ? static_cast<int>(y->size()) : 0;
  modelYTerms = ny;
  int n = 0;
  // Marked positions run through the X terms first and then the Y terms, both from 1. With 5 X and
  // 2 Y terms, position 3 is the third X term, position 6 the first Y term, and position 8 lies
  // beyond both and is skipped.
  for (int p : marks.GetMarkedVariables(n)) {
    int position = 0;
    if (p >= 1 && p <= nx) position = spec->GetIndex((*x)[static_cast<size_t>(p - 1)]);
    else if (p > nx && p - nx <= ny) {
      position = spec->GetIndex((*y)[static_cast<size_t>(p - nx - 1)]);
      // Counts only Y terms that the workset finds, so that the caller can compare the number with
      // modelYTerms.
      if (position > 0) ++yTerms;
    }
    if (position > 0) out.push_back(position);
  }
  return out;
}

// Shows a failure of a whole edit and regenerates the report.
void ModelEditFailed(const Exception& error) {
  ModelEditMessage(CString("The model could not be updated.\n") + error.Why(), MB_OK | MB_ICONERROR);
  // Updating the report can throw as well. It is caught here because this function runs inside the
  // callers' catch blocks, where a new exception would leave the whole command.
  try {
    UpdateReport(true, nullptr);
  } catch (const Exception& again) {
    // A second failure with the same reason is not shown again.
    if (again.Why() != error.Why())
      ModelEditMessage(CString("Unable to update the report.\n") + again.Why(), MB_OK | MB_ICONERROR);
  }
}

// Removes the generated discriminant columns of the record.
void ModelEditRemoveGenerated(OzmiraProject& project, const CString& oplsda, const CString& plsda, bool generated) {
  // With both names empty there is no column to remove, and the project is not called.
  if (oplsda.IsEmpty() && plsda.IsEmpty()) return;
  project.RemoveColumn(oplsda, plsda, generated);
}

// Null when the active view has no data series holder; ExcludeAndRefit then looks at the kind of
// the active list instead.
OzDataSeries* ActiveSeries() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  return holder != nullptr ? holder->GetDataSeries() : nullptr;
}

}  // namespace

void ExcludeAndRefit() {
  OzDataSeries* series = ActiveSeries();
  ExcludeAndRefitMarks(series, series == nullptr && std::string(GetActiveListKind().type) == "Dataset");
}

// The kinds of the series decide what may be excluded: kind 1 allows observations, kind 2
// variables. The marked numbers are then copied out, the user is asked, and the model is refitted.
// The shared pointer keeps the model alive through the edit even if the project lets go of it.
void ExcludeAndRefitMarks(OzDataSeries* series, bool datasetList) {
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (project == nullptr || model == nullptr) return;
  bool observations = series != nullptr && series->HasSeriesOfKind(1);
  bool variables = series != nullptr && series->HasSeriesOfKind(2);
  int viewKind = series != nullptr ? series->ViewType : OzDataSeries::Default;
  // The dataset list has no series to ask, so it allows both observations and variables, and the
  // List kind selects the plain wording of the question.
  if (series == nullptr && datasetList) {
    observations = variables = true;
    viewKind = OzDataSeries::List;
  }
  if (!observations && !variables) {
    ModelEditMessage("This operation is not available in this plot.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  // This runs before the marks are read, so a locked template refuses the command wherever
  // variables could be excluded, even if only observations are marked.
  if (variables && ModelEditTemplateLocked()) {
    ModelEditMessage("Variables cannot be excluded when the template is locked.", MB_OK | MB_ICONINFORMATION);
    return;
  }
  SelectedItems& marks = project->GetMarkedItems();
  bool rebuilt = false, droppedObservations = false, droppedVariables = false;
  CString replaced;
  try {
    std::vector<int> excludedObservations, excludedTerms;
    if (observations) excludedObservations = ModelEditMarkedObservations(marks);
    if (variables) {
      int yTerms = 0, modelYTerms = 0;
      excludedTerms = ModelEditMarkedTerms(marks, *model, yTerms, modelYTerms);
      // With 2 Y terms in the model, marking one goes on and marking both is refused. The first
      // test lets a model without Y terms pass, where 0 would equal 0.
      if (modelYTerms > 0 && yTerms == modelYTerms) {
        ModelEditMessage("The 'Exclude and Refit' command does not allow all $(YVariable;pl) to be excluded since it "
                         "would change the objective. If you want to change the objective use the Change Model "
                         "dialog.",
                         MB_OK | MB_ICONINFORMATION);
        return;
      }
    }
    // Marks that lead to no observation and no term end the command before any question is asked.
    if (excludedObservations.empty() && excludedTerms.empty()) return;

    CString question;
    // Column plots and lists get the plain wording even when both groups of marks are present.
    if (viewKind == OzDataSeries::Column || viewKind == OzDataSeries::List)
      question = "Are you sure you want to exclude the marked points and refit the model?";
    // The marks are drawn in the colours the plot settings give them (the
    // desktop's highlight by default): the question names no colour.
    else if (observations && marks.HasSecondaryMarkedObservations(0))
      question = "Are you sure you want to exclude all marked points (both groups of marks) and refit the model?";
    else
      question = "Are you sure you want to exclude the marked points and refit the model?";
    // Without a grouping column the classes cannot be rebuilt later; ReincludeObservations meets
    // the same condition and then has to ask for a column.
    if (ModelEditIsDiscriminant(model->GetModelType(false)) && model->groupBy.column.IsEmpty())
      question += "\n\nPlease note: this DA model does not hold any information how the groups were created. If you "
                  "exclude the marked points and wish to re-include them again, it is currently not possible to do "
                  "so without re-creating the model using the 'Change Model' command.\n\nDo you want to continue?";
    if (ModelEditMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    // The numbers are already held in the two vectors, so the marks can go before the refit
    // changes the numbering they refer to.
    marks.ClearAll();
    // These three values are read before Apply, which may change or replace the model they come
    // from.
    const bool opls = ModelEditIsOpls(*model);
    const bool generated = model->oplsdaVariableRead;
    const GroupBySettings groupBy = model->groupBy;
    // The popup ends with the try block, so it is gone before a failure message or the report
    // update.
    OzmiraWaitPopup wait("Please wait while the model is being refitted.");
    ModelChange change(*model, ModelEditConfiguration());
    // The exclusions below work on the prepared workset, so a false result ends the edit without a
    // refit.
    if (!change.PrepareWorkset(true, false)) return;
    change.ExcludeObservations(excludedObservations);
    change.RemoveTerms(excludedTerms);
    // The classes follow the observations that remain.
    if (generated) change.ApplyGroupBy(groupBy);
    rebuilt = change.Apply(opls, 0, true, false, nullptr, false);
    // Taken while the change still exists; the note itself is shown only after the report update.
    replaced = change.GetReplacementNote();
    marks.ClearAll();
    droppedObservations = !excludedObservations.empty();
    droppedVariables = !excludedTerms.empty();
  } catch (const Exception& error) {
    ModelEditFailed(error);
    return;
  }
  // The point numbers of the old model no longer apply: show them all.
  if (series != nullptr && droppedObservations) series->SelectedObservations.clear();
  if (series != nullptr && droppedVariables) series->SelectedVariables.clear();
  if (rebuilt) UpdateCommandReport(nullptr);
  ModelEditTellReplacement(replaced);
}

namespace {

// One label per observation of a dataset: the unmarked name, the group
// names for red and blue marks (dataset numbering) as the two-group rule
// says.
std::vector<CString> GroupDiffLabels(int count, const std::set<int>& red, const std::set<int>& blue,
                                     const GroupDiffDialog& dialog) {
  // A negative count is raised to 0, which gives an empty vector instead of a huge size.
  std::vector<CString> labels(static_cast<size_t>(std::max(count, 0)), dialog.unmarkedName);
  // With two names red takes the second and blue the first; with one name red takes it and blue
  // gets an empty label. For count 3, red {1}, blue {2} and the names A and B, the labels are B, A
  // and the unmarked name. Blue is written last and so wins for an observation in both sets.
  // Numbers outside 1 to count are skipped.
  const bool second = !dialog.secondName.IsEmpty();
  for (int obs : red)
    if (obs >= 1 && obs <= count) labels[static_cast<size_t>(obs - 1)] = second ? dialog.secondName : dialog.firstName;
  for (int obs : blue)
    if (obs >= 1 && obs <= count) labels[static_cast<size_t>(obs - 1)] = second ? dialog.firstName : CString();
  return labels;
}

// Gives 0 both for a missing project and for a missing dataset, so the callers' loops and label
// vectors come out empty.
int GroupDiffObservationCount(NCProject* nc, int set) {
  if (nc == nullptr) return 0;
  // The use count of the dataset goes with the hold.
  const OvPointer<const NCDataSet, MemberFuncDeleter<const NCDataSet>> dataSet(
      static_cast<const NCProject*>(nc)->GetDataSet(set));
  return dataSet.Get() ? dataSet->SizeObservations() : 0;
}

}  // namespace

// Turns the red and blue marks into one class label per observation, stores the labels as an
// identifier column unless an existing one is reused, builds the model from these classes and then
// picks the report template by the type created.
void ShowGroupDifferences() {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;
  try {
    // Copied before anything changes: the old generated columns are removed by these names later,
    // and the previous type decides after Apply which template is used.
    const CString oplsda = model->oplsdaVariable, plsda = model->plsdaVariable;
    const bool generated = model->oplsdaVariableRead, generatedFlag = model->oplsdaGenerated;
    const int previousType = model->GetModelType(false);
    GroupDiffDialog dialog(model.get(), AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;

    // Empty names form no class, in line with the empty labels of observations that belong to
    // none.
    std::vector<CString> classNames{dialog.firstName};
    if (!dialog.secondName.IsEmpty()) classNames.push_back(dialog.secondName);
    if (!dialog.unmarkedName.IsEmpty()) classNames.push_back(dialog.unmarkedName);

    SelectedItems& marks = project->GetMarkedItems();
    NCProject* nc = project->GetProject();
    const int count = GroupDiffObservationCount(nc, 1);
    std::vector<CString> labels =
        GroupDiffLabels(count, marks.PrimaryDatasetMarks[0], marks.GetSecondaryDatasetObservations(), dialog);
    // Observations the model leaves out take no class.
    for (int obs = 1; obs <= count; ++obs)
      if (model->DatasetToModelObservation(obs) < 0) labels[static_cast<size_t>(obs - 1)] = CString();
    // The labels were cleared above for observations outside the model, so their cells in dataset
    // 1 are stored empty. ReincludeObservations looks for such empty cells when it brings
    // observations back.
    if (!dialog.reuseColumn) {
      project->SetObservationIDColumn(1, dialog.columnName, labels);
      const int sets = nc != nullptr ? nc->GetNumDataSets() : 0;
      // The other datasets are labelled from their own marks and sizes, without the model check,
      // which applies to the numbering of dataset 1.
      for (int set = 2; set <= sets; ++set)
        project->SetObservationIDColumn(
            set, dialog.columnName,
            GroupDiffLabels(GroupDiffObservationCount(nc, set), marks.PrimaryDatasetMarks[set],
                            marks.SecondaryDatasetMarks[set], dialog));
    }

    // Declared outside the block because both are needed after the popup and the change have
    // ended.
    bool applied = false;
    CString replaced;
    {
      OzmiraWaitPopup wait("Please wait while the model is being created.");
      ModelChange change(*model, ModelEditConfiguration());
      if (!change.PrepareWorkset(true, false)) return;
      GroupBySettings groupBy;
      groupBy.column = dialog.columnName;
      change.ApplyObservationClasses(labels, classNames, groupBy);
      if (const TemplateConfiguration* configuration = ModelEditConfiguration())
        change.ApplyScalingAndTransforms(*configuration);
      if (generated) ModelEditRemoveGenerated(*project, oplsda, plsda, generatedFlag);
      applied = change.Apply(dialog.createOPLSDA, 0, false, dialog.createNew, dialog.title, false);
      replaced = change.GetReplacementNote();
    }
    // The marks are cleared only after a successful Apply, so a model that was not made leaves
    // them for another try.
    if (!applied) return;
    marks.ClearAll();
    OzmiraDoc* document = GetCurrentDocument(false);
    const CString templateName = document != nullptr ? document->GetTemplateConfiguration().GetName() : CString();
    // For an OPLS-DA result the report is only refreshed if the old base type was 4 or 8 and no
    // oplsda name was recorded. Coming from 82, base 2, the default template for 88 is applied
    // instead.
    const int previousBase = previousType & 0x0F;
    if (dialog.createOPLSDA) {
      if ((previousBase == 4 || previousBase == 8) && oplsda.IsEmpty()) UpdateCommandReport(nullptr);
      else ApplyDefaultTemplateForModel("", templateName, 88);
    } else if (previousType == 82) {
      // The previous type was already 82, so its default template is not applied again.
      UpdateCommandReport(nullptr);
    } else {
      ApplyDefaultTemplateForModel("", templateName, 82);
    }
    ModelEditTellReplacement(replaced);
  } catch (const Exception& error) {
    ModelEditFailed(error);
  }
}

// Makes sure that a discriminant model has a grouping column, gives observations without a class
// the class "re-included", and refits with classes built anew from that column.
void ReincludeObservations() {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) return;
  try {
    // A model with as many observations as dataset 1 has none to bring back;
    // UpdateReincludeObservations makes the same comparison.
    if (model->GetNumObservations() >= GroupDiffObservationCount(project->GetProject(), 1)) return;
    const CString oplsda = model->oplsdaVariable, plsda = model->plsdaVariable;
    const bool generated = model->oplsdaVariableRead;
    // A copy, because the selection dialog gets its address and the choice made there must not
    // alter the model's own settings.
    GroupBySettings groupBy = model->groupBy;
    int type = model->GetModelType(false);
    if (ModelEditIsDiscriminant(type) && groupBy.column.IsEmpty()) {
      const std::map<CString, GroupingColumn>& columns = project->GetGroupingColumns();
      // Without a candidate column there is nothing to choose from, so the command ends before the
      // question and the dialog.
      if (columns.empty()) {
        ModelEditMessage("This DA model does not hold any information how the groups were created. To re-include "
                         "all $(Observation;pl) you will need to use the 'Change Model' command and re-create your "
                         "model.",
                         MB_OK | MB_ICONINFORMATION);
        return;
      }
      if (ModelEditMessage("This DA model does not hold any information how the groups were created. If you "
                           "continue, you will have to specify how the groups can be created using existing columns "
                           "in the dataset.\n\nDo you want to continue?",
                           MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
      OzmiraVariableSelection selection(&groupBy, columns, AfxGetMainWnd());
      if (selection.DoModal() != IDOK) return;
    }
    // The observations coming back have no class yet: an empty cell of the
    // class column becomes "re-included", and the model a PLS-DA model.
    if ((generated || type == 88) && !groupBy.column.IsEmpty()) {
      // Copies: writing the column drops the project's name caches.
      const std::vector<CString> labels = project->GetObservationIDLabels();
      // Identifier columns are searched first, without regard to case; the name is taken as a
      // variable only when none of them matches.
      const bool idColumn = std::any_of(labels.begin(), labels.end(),
                                        [&](const CString& label) { return label.CompareNoCase(groupBy.column) == 0; });
      // Otherwise the classes are the values of the qualitative variable.
      if (!idColumn && project->FillMissingQualitativeValues(groupBy.column, "re-included")) type = 82;
      for (size_t row = 0; row < labels.size(); ++row) {
        if (labels[row].CompareNoCase(groupBy.column) != 0) continue;
        // The names are indexed like the labels, so row selects the cells that belong to the
        // matching column.
        std::vector<CString> ids = project->GetObservationNames()[row];
        // Cells A, empty, B become A, re-included, B and the type becomes 82. A column without
        // empty cells is not rewritten, and a model of type 88 keeps its type.
        bool filled = false;
        for (CString& id : ids)
          if (id.IsEmpty()) {
            id = "re-included";
            filled = true;
          }
        if (filled) {
          project->SetObservationIDColumn(1, labels[row], ids);
          project->ResetObservationCaches();
          type = 82;
        }
        // The search ends at the first column with this name, whether or not a cell was filled.
        break;
      }
    }
    const bool opls = ModelEditIsOpls(*model);
    CString replaced;
    {
      OzmiraWaitPopup wait("Please wait while the observations are being included.");
      ModelChange change(*model, ModelEditConfiguration());
      if (!change.PrepareWorkset(true, false)) return;
      if (type == 82) change.modelType = 82;
      change.IncludeObservations({-1});
      if (ModelEditIsDiscriminant(type)) {
        // The old class terms go first, so that the classes built by ApplyGroupBy do not end up
        // beside them.
        change.RemoveYTerms();
        change.ApplyGroupBy(groupBy);
      }
      // Stopping here leaves the marks and the old generated columns as they were, since both are
      // dealt with only after a successful Apply.
      if (!change.Apply(opls, 0, true, false, nullptr, false)) return;
      replaced = change.GetReplacementNote();
    }
    if (OzmiraProject* viewProject = GetProjectOfActiveView(nullptr)) viewProject->GetMarkedItems().ClearAll();
    if (generated) ModelEditRemoveGenerated(*project, oplsda, plsda, false);
    UpdateCommandReport(nullptr);
    ModelEditTellReplacement(replaced);
  } catch (const Exception& error) {
    // Shows the reason alone and, unlike ModelEditFailed, does not regenerate the report.
    ModelEditMessage(error.Why(), MB_OK | MB_ICONERROR);
  }
}

namespace {
void ModelEditShow(CCmdUI* ui, bool visible) {
  // A command that comes without a command bar control has nothing to show or hide, so a null
  // control is skipped.
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}
}  // namespace

void UpdateExcludeAndRefit(CCmdUI* ui) {
  OzDataSeries* series = ActiveSeries();
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  // Needed only to receive the result of the search; the handler uses just whether a source was
  // found.
  MarkedObservationSource found;
  const bool visible = HasMarkedVariablesInView(series) ||
                       (FindMarkedObservationSource(series, found) && project != nullptr &&
                        project->GetMarkedItems().HasMarkedObservations(0));
  ModelEditShow(ui, visible);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  const bool r2vPlot = series != nullptr && series->IsR2VQ2VPlot() && model != nullptr &&
                       ModelEditIsDiscriminant(model->GetModelType(false));
  // Marks decide whether the command is visible, while the plot and project limits only disable
  // it, so it can be in sight but greyed.
  ui->Enable(visible && !r2vPlot && !ModelEditIsBatchProject(project));
}

void UpdateGroupDifferences(CCmdUI* ui) {
  OzDataSeries* series = ActiveSeries();
  OzmiraProject* project = GetProjectOfActiveView(nullptr);
  MarkedObservationSource found;
  // Marked variables do not count here, unlike in UpdateExcludeAndRefit, because the groups
  // consist of observations.
  const bool visible = project != nullptr && FindMarkedObservationSource(series, found) &&
                       project->GetMarkedItems().HasMarkedObservations(0);
  ModelEditShow(ui, visible);
  ui->Enable(visible && !ModelEditIsBatchProject(project));
}

void UpdateReincludeObservations(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // The model test comes first because a model is only obtained from an existing project; project
  // is therefore not null when the counts are compared.
  ui->Enable(model != nullptr &&
             model->GetNumObservations() < GroupDiffObservationCount(project->GetProject(), 1));
}
