/*
 * Carries out the model commands on the current project's active model and keeps the matching menu
 * items enabled, checked or visible. Handlers look up the project and model afresh on every call
 * and keep nothing in the class between calls. Autofit and adding a component go through
 * ModelCmdFit, which judges success by the component count; scaling and transformation go through
 * ModelCmdRebuild, which rebuilds the model and then records the new kind in the document's
 * template configuration. The scaling and transformation check marks are read back from that
 * configuration, so the recording has to follow a successful rebuild.
 */
#include "app/shell/mainframe/commands/ModelCommands.h"

#include "app/core/DialogCommands.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/ChangeModelDialog.h"
#include "app/dialogs/IndividualTransformDialog.h"
#include "app/modeledits/ModelEdits.h"
#include "app/document/OzmiraDoc.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/ModelChange.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/feedback/OzmiraWaitPopup.h"
#include "app/plotviews/CommandOutlets.h"
#include "app/templates/ModelSettings.h"
#include "app/templates/SelectScalingDialog.h"
#include "app/templates/TemplateApply.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateSettingsFromData.h"
#include "guicomponents/dialogs/SelectItemDialog.h"
#include "model/projection/ProjectionModel.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// The project and model a command works on, looked up together. The project pointer is borrowed,
// while the shared pointer keeps the model alive as long as the handler holds this object. The
// model is only reached through the project, so a non-null model, or a non-null fitted(), implies
// a non-null project; several update handlers use the project on the strength of that.
struct ModelCmdActive {
  OzmiraProject* project = nullptr;
  std::shared_ptr<OzmiraModel> model;
  // Null both without an active model and when the model has no fitted projection model, so one
  // test covers the two cases.
  ProjectionModel* fitted() const { return model != nullptr ? model->GetModel() : nullptr; }
};

// Both members stay null when no project is open; callers test the member they need instead of an
// error code.
ModelCmdActive ModelCmdCurrent() {
  ModelCmdActive active;
  active.project = GetCurrentProject(false);
  if (active.project != nullptr) active.model = active.project->GetActiveModel();
  return active;
}

// The main window owns the box. The result is the id of the pressed button, which lets
// OnDeleteModels compare it with IDYES.
int ModelCmdMessage(const char* text, UINT type) {
  return OvMessageBox(AfxGetMainWnd(), text, OvSystemInfo::GetApplicationName(), type);
}

// Does nothing when the update request does not come from a command bar control, because
// visibility is set on the control and not on the CCmdUI.
void ModelCmdSetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

// The quiet popup that says a fit changed nothing: it goes at once.
void ModelCmdQuietNote(const char* text) { OzmiraWaitPopup note(text, true); }

// One fitting step of the active model; refit gives the count afterwards.
template <typename Refit>
void ModelCmdFit(Refit refit, const char* unchangedText, const char* reportText) {
  // The snapshot lives until the function ends, so the model that handed out the raw fitted
  // pointer is still held while refit runs and while the count is read again.
  ModelCmdActive active = ModelCmdCurrent();
  ProjectionModel* fitted = active.fitted();
  if (fitted == nullptr) return;
  const int before = OzmiraModelUtilities::GetComponents(fitted);
  refit(fitted);
  const int after = OzmiraModelUtilities::GetComponents(fitted);
  // The count is the sole sign of success. With 3 components before and 4 after, the report is
  // refreshed; with 3 before and 3 after, it is left alone, and the user gets the note unless the
  // change was declined.
  if (after == before) {
    // The user said no to the change: nothing to tell.
    if (OzmiraModelUtilities::WasComponentChangeDeclined(fitted)) return;
    ModelCmdQuietNote(unchangedText);
    return;
  }
  UpdateCommandReport(reportText);
}

// The document's template is locked by a password.
bool ModelCmdTemplateLocked() {
  // Without a document there is no template to lock, so the answer is false. OnUpdateChangeModel
  // has its own test for the missing document.
  OzmiraDoc* document = GetCurrentDocument(false);
  return document != nullptr && !document->GetTemplateConfiguration().password.IsEmpty();
}

// The range 80 to 95 is 0x50 to 0x5F: the upper four bits are 5 and the lower four, which hold the
// method, may be anything. Type 84 (0x54) is therefore discriminant with method 4.
bool ModelCmdIsDiscriminant(int type) { return type >= 80 && type <= 95; }

// A scaling or transformation change of the active model under the wait
// popup; the report is refreshed once it is built. Once built, record()
// writes the new kind into the document's template configuration: the check
// marks and the report's "Scaling" and "Transform" lines read it there, and
// the Change Model dialog applies it again, which would otherwise undo the
// change.
template <typename Apply, typename Record>
void ModelCmdRebuild(OzmiraModel& model, const CString& waitText, Apply apply, Record record) {
  // The configuration belongs to the document and may be missing. The rebuild then still runs with
  // a null configuration, and just the recording is skipped.
  OzmiraDoc* document = GetCurrentDocument(false);
  TemplateConfiguration* configuration = document != nullptr ? &document->GetTemplateConfiguration() : nullptr;
  // These two results are declared outside the block because they are needed after the change
  // object and the popup are gone.
  bool applied = false;
  CString replaced;
  {
    // The popup is declared before the change, so it is destroyed after it and stays up for the
    // whole of the change's lifetime. The early return below closes it too.
    OzmiraWaitPopup popup(waitText);
    ModelChange change(model, configuration);
    // When the workset cannot be prepared, nothing has been applied or recorded and the report is
    // left as it is.
    if (!change.PrepareWorkset(true, false)) return;
    apply(change);
    // The low four bits of the type give the method. Type 84 gives 84 & 0x0F = 4, so the first
    // argument of Apply is true; type 82 gives 2 and it is false.
    const int method = model.GetModelType(false) & 0x0F;
    applied = change.Apply(method == 4 || method == 8, 0, false, false, nullptr, false);
    // Fetched while the change object still exists; the text is shown further down, once the popup
    // has closed.
    replaced = change.GetReplacementNote();
  }
  // After a failed Apply, record() must not run: the check marks would otherwise show a kind that
  // the model was not built with.
  if (!applied) return;
  // Comes before the report refresh because the report reads its scaling and transformation lines
  // from the configuration.
  if (configuration != nullptr) record(*configuration);
  UpdateCommandReport(nullptr);
  // The wait and the report's refresh end with the bar's "Ready": the
  // model's new name is told once they are over.
  if (!replaced.IsEmpty()) SetMessageBarText(replaced);
}

}  // namespace

// MFC takes the first entry that matches an id, so order matters here. The entries for
// kScaleIndividual (32937) and kTransformIndividual (33015) stand before the range entries 32936
// to 32941 and 33013 to 33016 that also contain them; placed after, OnUpdateIndividual would not
// be reached. The ranges depend on the numeric values of the ids, so a renumbered command can fall
// out of its range.
BEGIN_MESSAGE_MAP(ModelCommands, CCmdTarget)
ON_COMMAND(ModelCommands::kAutofit, &ModelCommands::OnAutofit)
ON_COMMAND(ModelCommands::kAddComponent, &ModelCommands::OnAddComponent)
ON_COMMAND(ModelCommands::kRemoveComponent, &ModelCommands::OnRemoveComponent)
ON_COMMAND(ModelCommands::kChangeModel, &ModelCommands::OnChangeModel)
ON_COMMAND(ModelCommands::kChangeTitle, &ModelCommands::OnChangeTitle)
ON_COMMAND(ModelCommands::kDeleteModels, &ModelCommands::OnDeleteModels)
ON_COMMAND(ModelCommands::kReincludeObservations, &ModelCommands::OnReincludeObservations)
ON_COMMAND(ModelCommands::kExcludeAndRefit, &ModelCommands::OnExcludeAndRefit)
ON_COMMAND(ModelCommands::kGroupDifferences, &ModelCommands::OnGroupDifferences)
ON_UPDATE_COMMAND_UI(ModelCommands::kExcludeAndRefit, &ModelCommands::OnUpdateExcludeAndRefit)
ON_UPDATE_COMMAND_UI(ModelCommands::kGroupDifferences, &ModelCommands::OnUpdateGroupDifferences)
ON_COMMAND_RANGE(ModelCommands::kOverviewTemplate, ModelCommands::kGroupDifferencesTemplate,
                 &ModelCommands::OnObjectiveTemplate)
ON_COMMAND_RANGE(ModelCommands::kScaleCenter, ModelCommands::kScaleUnitVariance, &ModelCommands::OnScaling)
ON_COMMAND_RANGE(ModelCommands::kTransformAutomatic, ModelCommands::kTransformNone, &ModelCommands::OnTransform)
ON_UPDATE_COMMAND_UI(ModelCommands::kAutofit, &ModelCommands::OnUpdateFitting)
ON_UPDATE_COMMAND_UI(ModelCommands::kAddComponent, &ModelCommands::OnUpdateFitting)
ON_UPDATE_COMMAND_UI(ModelCommands::kRemoveComponent, &ModelCommands::OnUpdateRemoveComponent)
ON_UPDATE_COMMAND_UI(ModelCommands::kChangeModel, &ModelCommands::OnUpdateChangeModel)
ON_UPDATE_COMMAND_UI(ModelCommands::kChangeTitle, &ModelCommands::OnUpdateChangeModel)
ON_UPDATE_COMMAND_UI(ModelCommands::kDeleteModels, &ModelCommands::OnUpdateDeleteModels)
ON_UPDATE_COMMAND_UI(ModelCommands::kReincludeObservations, &ModelCommands::OnUpdateReinclude)
ON_UPDATE_COMMAND_UI_RANGE(ModelCommands::kOverviewTemplate, ModelCommands::kGroupDifferencesTemplate,
                           &ModelCommands::OnUpdateObjectiveTemplate)
ON_UPDATE_COMMAND_UI(ModelCommands::kScaleIndividual, &ModelCommands::OnUpdateIndividual)
ON_UPDATE_COMMAND_UI(ModelCommands::kTransformIndividual, &ModelCommands::OnUpdateIndividual)
ON_UPDATE_COMMAND_UI_RANGE(ModelCommands::kScaleCenter, ModelCommands::kScaleUnitVariance,
                           &ModelCommands::OnUpdateScaling)
ON_UPDATE_COMMAND_UI_RANGE(ModelCommands::kTransformAutomatic, ModelCommands::kTransformNone,
                           &ModelCommands::OnUpdateTransform)
ON_UPDATE_COMMAND_UI(ModelCommands::kSelectPhase, &ModelCommands::OnUpdateSelectPhase)
END_MESSAGE_MAP()

// The commands above that open a dialog.
const dialogcommands::Registrar kModelDialogCommands{
    {32795, dialogcommands::Needs::Project},  // Change model
    {32794, dialogcommands::Needs::Project},  // Change model title
    {33086, dialogcommands::Needs::Project},  // Delete Models
    {32940, dialogcommands::Needs::Project},  // Percent of Mean
    {33015, dialogcommands::Needs::Project},  // Individual transformations and lags
};

// An id added to the scaling range of the message map needs a case here as well. Without one it
// yields -1, and OnScaling returns without doing anything.
int ModelCommands::ScalingKindOf(UINT id) {
  switch (id) {
    case kScaleUnitVariance: return ScalingSettings::UnitVariance;
    case kScalePercentOfMean: return ScalingSettings::PercentOfMean;
    case kScaleCenter: return ScalingSettings::Center;
    case kScalePareto: return ScalingSettings::Pareto;
    case kScaleNone: return ScalingSettings::None;
    case kScaleIndividual: return ScalingSettings::Individual;
    default: return -1;
  }
}

// The counterpart for transformations. OnTransform acts on the result and OnUpdateTransform
// compares it with the configured kind, so a missing case leaves a command both idle and
// unchecked.
int ModelCommands::TransformKindOf(UINT id) {
  switch (id) {
    case kTransformNone: return TransformSettings::None;
    case kTransformAutomatic: return TransformSettings::Automatic;
    case kTransformConditional: return TransformSettings::AutomaticConditional;
    case kTransformIndividual: return TransformSettings::Individual;
    default: return -1;
  }
}

// Supplies just the fitting step and the texts; ModelCmdFit decides by the component count whether
// the note or the report refresh follows.
void ModelCommands::OnAutofit() {
  ModelCmdFit([](ProjectionModel* model) { OzmiraModelUtilities::AutoFit(-1, model); },
              "Auto-fit resulted in the same number of components being calculated.", "Updating report after auto-fit.");
}

void ModelCommands::OnAddComponent() {
  // The try block spans all of ModelCmdFit, so an Exception from the refresh of the report is
  // shown in the same way as one from the fit itself.
  try {
    ModelCmdFit([](ProjectionModel* model) { OzmiraModelUtilities::FitNextComponent(model); },
                "No more components can be calculated.", "Updating report after adding a component.");
  } catch (const Exception& e) {
    ModelCmdMessage(e.Why(), MB_OK | MB_ICONERROR);
  }
}

// Does not compare component counts as ModelCmdFit does: unless the user declined, the report is
// refreshed after the deletion.
void ModelCommands::OnRemoveComponent() {
  ModelCmdActive active = ModelCmdCurrent();
  if (active.fitted() == nullptr) return;
  OzmiraModelUtilities::DeleteComponent(active.fitted());
  // Has to be asked after DeleteComponent, since it tells how that call ended. After a no the
  // components are unchanged and the report still matches them.
  if (OzmiraModelUtilities::WasComponentChangeDeclined(active.fitted())) return;
  UpdateCommandReport("Updating report after removing a component.");
}

void ModelCommands::OnChangeModel() {
  ModelCmdActive active = ModelCmdCurrent();
  // The dialog edits the active model's workset: without one there is
  // nothing to show.
  if (active.model == nullptr) return;
  // The dialog gets a bare pointer. The shared pointer in the local snapshot keeps the model alive
  // while the dialog runs its own message loop.
  ChangeModelDialog dialog(active.model.get(), nullptr, AfxGetMainWnd());
  dialog.DoModal();
}

void ModelCommands::OnChangeTitle() {
  ModelCmdActive active = ModelCmdCurrent();
  if (active.model == nullptr) return;
  try {
    // Editing starts from the trimmed description, but the later comparison uses the stored text.
    // If the stored text has a trailing space, OK without typing still counts as a change and
    // stores the trimmed form.
    CString title = active.model->GetModelDescription(0);
    title.Trim();
    OvInputDialog dialog(AfxGetMainWnd(), "Model Title", "Enter the new model title in the edit field below.",
                         "Model title", title, 1024);
    if (dialog.DoModal() != IDOK) return;
    // Compared with the stored text as it is now: a change of letter case
    // alone is a change.
    if (title == active.model->GetModelDescription(0)) return;
    active.model->SetModelDescription(title);
    // Sent after the new text is stored, so that listeners find the new title when they ask for
    // it. An exception from the line above skips the signal.
    ApplicationSignals::Instance().ModelTitleChanged();
  } catch (const Exception& e) {
    // The general message comes first, then after a blank line the reason that the exception
    // carries.
    CString text("Internal Error: the model could not be updated.");
    CString failed;
    failed.Format("\n\n%s failed.", static_cast<const char*>(e.Why()));
    ModelCmdMessage(text + failed, MB_OK | MB_ICONERROR);
  }
}

void ModelCommands::OnDeleteModels() {
  ModelCmdActive active = ModelCmdCurrent();
  NCProject* nc = active.project != nullptr ? active.project->GetProject() : nullptr;
  if (nc == nullptr) return;
  // Stays 0 when no model is active; the comparison in the loop then tests against 0.
  const int activeNumber = active.model != nullptr ? active.model->GetModelNumber() : 0;
  std::vector<int> numbers;
  std::vector<std::string> titles;
  // The project counts its models from 1, so the last index is included. The index is a position
  // and GetModelNumber turns it into the model's number; the two need not agree.
  for (int i = 1; i <= nc->GetNumModels(); ++i) {
    const int number = nc->GetModelNumber(i);
    if (number == activeNumber) continue;
    // numbers and titles grow in step, so a position in the dialog's list is also a position in
    // numbers. With models 1, 2 and 3 and model 2 active, numbers is {1, 3}, and choosing position
    // 1 means model 3.
    numbers.push_back(number);
    titles.emplace_back(static_cast<const char*>(active.model != nullptr ? active.model->GetModelTitle(number)
                                                                         : CString()));
  }
  if (numbers.empty()) {
    ModelCmdMessage("There are no models to delete. The currently active model cannot be deleted.",
                    MB_OK | MB_ICONINFORMATION);
    return;
  }
  std::vector<int> chosen;
  // The dialog fills chosen with zero-based positions. Cancelling and pressing OK with nothing
  // selected both end the command here.
  if (OvMultiSelectItemDialog("Delete Models",
                              "Select the models you want to delete. The currently active model cannot be deleted "
                              "and is not listed in this dialog.",
                              "", titles, &chosen, false, AfxGetMainWnd()) != IDOK ||
      chosen.empty())
    return;
  std::vector<CString> chosenTitles;
  // Positions outside the list are dropped from the question, and the deletion loop applies the
  // same bounds, so what is asked about is what gets deleted.
  for (int position : chosen)
    if (position >= 0 && position < static_cast<int>(titles.size()))
      chosenTitles.emplace_back(titles[static_cast<size_t>(position)].c_str());
  if (chosenTitles.empty()) return;
  CString question;
  if (chosenTitles.size() == 1)
    question.Format("Are you sure you want to delete model %s?", static_cast<const char*>(chosenTitles.front()));
  else
    question.Format("Are you sure you want to delete models %s?",
                    static_cast<const char*>(OvString::FormatStringVector(chosenTitles, ", ", " and ", -1)));
  // Last point at which nothing has happened yet; any answer but Yes leaves the project untouched.
  if (ModelCmdMessage(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Through the project object, so the model's stored report and settings
  // go with it and a later model of that number starts afresh. A model
  // with batch-level projects built from it asks once whether their links
  // may go; a no keeps it and the models not deleted yet.
  bool batchLevelAsked = false;
  // Runs from the last chosen position to the first. Because of the short-circuit, an out-of-range
  // position is skipped, while a false from DeleteModel ends the loop. With numbers {1, 3, 5} and
  // chosen {0, 2}, model 5 goes first; if that is refused, model 1 is kept too. The flag is shared
  // by the calls so that the question is not repeated.
  for (auto position = chosen.rbegin(); position != chosen.rend(); ++position)
    if (*position >= 0 && *position < static_cast<int>(numbers.size()) &&
        !active.project->DeleteModel(numbers[static_cast<size_t>(*position)], &batchLevelAsked))
      break;
}

void ModelCommands::OnReincludeObservations() {
  ModelCmdActive active = ModelCmdCurrent();
  // The same condition under which OnUpdateReinclude disables the command, checked again here.
  if (active.model == nullptr || active.model->IsBatchModel()) return;
  ReincludeObservations();
}

// These four forward to free functions that do the work; the members exist because the message map
// needs methods of this class.
void ModelCommands::OnExcludeAndRefit() { ExcludeAndRefit(); }
void ModelCommands::OnGroupDifferences() { ShowGroupDifferences(); }
void ModelCommands::OnUpdateExcludeAndRefit(CCmdUI* ui) { UpdateExcludeAndRefit(ui); }
void ModelCommands::OnUpdateGroupDifferences(CCmdUI* ui) { UpdateGroupDifferences(ui); }

void ModelCommands::OnObjectiveTemplate(UINT id) {
  // The message map passes just the three template ids, so the last branch stands for
  // kGroupDifferencesTemplate. The resource numbers do not run on: 147, 148, then 150.
  const int resource = id == kOverviewTemplate ? 147 : id == kRelationshipsTemplate ? 148 : 150;
  ApplyTemplate(resource, true, true, nullptr);
}

// Applies one scaling kind to the model. The current settings are read from the workset first,
// then changed, then handed to ModelCmdRebuild.
void ModelCommands::OnScaling(UINT id) {
  const int kind = ScalingKindOf(id);
  ModelCmdActive active = ModelCmdCurrent();
  // The individual kind has no single setting to apply, so its command ends here along with
  // unknown ids.
  if (kind < 0 || kind == ScalingSettings::Individual || active.model == nullptr) return;
  ScalingSettings scaling;
  {
    // The block lets go of the workset before the rebuild begins. Reading the settings first means
    // that values such as the percentage carry over when the kind alone changes.
    OzmiraModel::WorksetPtr workset = active.model->GetWorksetSpec();
    if (!workset.Get()) return;
    ReadWorksetScaling(workset.Get(), scaling);
  }
  // Asked before the test for an unchanged kind: a model already scaled by percent of mean can
  // still be given another percentage, so the dialog opens in either case.
  if (kind == ScalingSettings::PercentOfMean) {
    SelectScalingDialog dialog(scaling, AfxGetMainWnd());
    if (dialog.DoModal() != IDOK) return;
  } else if (scaling.kind == kind) {
    // Choosing the kind that is already in force ends with a message instead of a rebuild with the
    // same result.
    CString text;
    if (kind == ScalingSettings::None) text = "The current model is already un-scaled.";
    else
      text.Format("The current model is already %s scaled.",
                  static_cast<const char*>(ScalingSettings::GetKindName(kind, true, scaling.percent)));
    ModelCmdMessage(text, MB_OK | MB_ICONINFORMATION);
    return;
  } else {
    scaling.kind = kind;
  }
  CString wait;
  if (kind == ScalingSettings::None) wait = "Please wait while data is being unscaled.";
  else
    wait.Format("Please wait while the %s scaling is being applied.",
                static_cast<const char*>(scaling.GetDescription(true)));
  // Both lambdas capture the local scaling by reference. That works because ModelCmdRebuild calls
  // them before it returns; they must not be stored for later.
  ModelCmdRebuild(
      *active.model, wait, [&scaling](ModelChange& change) { change.ApplyScaling(scaling); },
      [&scaling](TemplateConfiguration& configuration) {
        // Just these two fields are written; whatever else the configuration's scaling holds keeps
        // its value.
        configuration.scaling.kind = scaling.kind;
        configuration.scaling.percent = scaling.percent;
      });
}

// Called from OnTransform rather than from the message map. It checks the model and the batch
// project itself, since OnTransform calls it before making its own checks.
void ModelCommands::OnIndividualTransforms() {
  ModelCmdActive active = ModelCmdCurrent();
  if (active.model == nullptr || active.project == nullptr || active.project->IsBatchProject()) return;
  IndividualTransformDialog dialog(active.model.get(), AfxGetMainWnd());
  if (dialog.DoModal() != IDOK) return;
  // Each variable's own transformation; the workset gives its lagged copies
  // the same one.
  TransformSettings transform;
  transform.kind = TransformSettings::Individual;
  for (const IndividualTransformDialog::Row& row : dialog.GetRows()) {
    const TransformE::Transform type = row.transform.GetTransform();
    // Variables without a transformation are left out of the map. They still take part in the
    // rebuild through rows, because their lags may have changed.
    if (type == TransformE::TransformNone || type == TransformE::TransformUndefined) continue;
    transform.variables[row.name] = row.transform;
  }
  const std::vector<IndividualTransformDialog::Row> rows = dialog.GetRows();
  ModelCmdRebuild(
      *active.model, "Please wait while the transformations and lags are being applied.",
      [&transform, &rows](ModelChange& change) {
        // Lags are set before the transformations, so the lagged copies are settled when the
        // transformations are handed over. A row whose variable number is not positive sets no
        // lags.
        for (const IndividualTransformDialog::Row& row : rows)
          if (row.variable > 0) change.SetLags(row.variable, row.lags);
        change.ApplyTransforms(transform);
      },
      [&transform](TemplateConfiguration& configuration) { configuration.transform = transform; });
}

void ModelCommands::OnTransform(UINT id) {
  const int kind = TransformKindOf(id);
  ModelCmdActive active = ModelCmdCurrent();
  // Tested first because the individual kind is collected in its own dialog and cannot be applied
  // by changing the kind alone.
  if (kind == TransformSettings::Individual) {
    OnIndividualTransforms();
    return;
  }
  if (kind < 0 || active.model == nullptr) return;
  TransformSettings transform;
  {
    // Read in a block of its own, as in OnScaling, so that the workset is released before the
    // rebuild.
    OzmiraModel::WorksetPtr workset = active.model->GetWorksetSpec();
    if (!workset.Get()) return;
    ReadWorksetTransforms(workset.Get(), transform);
  }
  // Compares exact kinds: going from automatic to automatic conditional is a change and rebuilds
  // the model. The message uses the same words for both.
  if (transform.kind == kind) {
    ModelCmdMessage(kind != TransformSettings::None ? "The current model is already using automatic transform."
                                                    : "The current model has no transformed variables.",
                    MB_OK | MB_ICONINFORMATION);
    return;
  }
  transform.kind = kind;
  const char* wait = kind != TransformSettings::None ? "Please wait while the automatic transform is being applied."
                                                     : "Please wait while the transformations are being removed.";
  // Records the kind alone and leaves the configuration's per-variable entries in place, whereas
  // OnIndividualTransforms replaces the whole transformation setting.
  ModelCmdRebuild(
      *active.model, wait, [&transform](ModelChange& change) { change.ApplyTransforms(transform); },
      [kind](TemplateConfiguration& configuration) { configuration.transform.kind = kind; });
}

void ModelCommands::OnUpdateFitting(CCmdUI* ui) {
  ModelCmdActive active = ModelCmdCurrent();
  // The order matters: the project is used only after fitted() has shown that there is a model and
  // thus a project.
  bool enabled = active.fitted() != nullptr && !active.project->IsBatchProject();
  // The handler also serves kAddComponent, which does not have this extra condition.
  if (enabled && ui->m_nID == kAutofit) enabled = OzmiraModelUtilities::CanAutoFit(active.fitted());
  ui->Enable(enabled);
}

void ModelCommands::OnUpdateRemoveComponent(CCmdUI* ui) {
  ModelCmdActive active = ModelCmdCurrent();
  // CanDeleteComponent comes last, so it is not called with a null model.
  ui->Enable(active.fitted() != nullptr && !active.project->IsBatchProject() &&
             OzmiraModelUtilities::CanDeleteComponent(active.fitted()));
}

// Serves both Change Model and the model title. It goes through the document because the template
// lock belongs to it.
void ModelCommands::OnUpdateChangeModel(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  ui->Enable(project != nullptr && !ModelCmdTemplateLocked() && !project->IsBatchProject());
}

void ModelCommands::OnUpdateDeleteModels(CCmdUI* ui) {
  OzmiraProject* project = GetCurrentProject(false);
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  // More than one model is required because the active one cannot be deleted: with a single model,
  // OnDeleteModels would have nothing to list.
  ui->Enable(nc != nullptr && nc->GetNumModels() > 1 && !project->IsBatchProject());
}

// A model with 40 of the project's 50 observations enables the command; one with all 50 disables
// it.
void ModelCommands::OnUpdateReinclude(CCmdUI* ui) {
  ModelCmdActive active = ModelCmdCurrent();
  if (active.model == nullptr || active.model->IsBatchModel()) {
    ui->Enable(FALSE);
    return;
  }
  // Something to include: the model leaves observations of the dataset out.
  ui->Enable(active.model->GetNumObservations() < active.project->GetNumObservations());
}

void ModelCommands::OnUpdateObjectiveTemplate(CCmdUI* ui) {
  ModelCmdActive active = ModelCmdCurrent();
  ui->Enable(active.model != nullptr);
  // Without a model, 255 stands in. Its low four bits give 15, which is none of the methods tested
  // below, and it lies outside 80 to 95, so no template matches.
  const int type = active.model != nullptr ? active.model->GetModelType(false) : 255;
  // Type 84 has method 4 but lies in the discriminant range, so it checks the group differences
  // template and not the relationships one. A type with method 4 outside that range does the
  // opposite.
  const int method = type & 0x0F;
  bool checked = false;
  if (ui->m_nID == kOverviewTemplate) checked = method == 1;
  else if (ui->m_nID == kRelationshipsTemplate)
    checked = (method == 2 || method == 4 || method == 8) && !ModelCmdIsDiscriminant(type);
  else
    checked = ModelCmdIsDiscriminant(type);
  ui->SetCheck(active.model != nullptr && checked ? 1 : 0);
}

void ModelCommands::OnUpdateScaling(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  if (project == nullptr || project->IsBatchProject()) {
    ui->Enable(FALSE);
    return;
  }
  ui->Enable(TRUE);
  // Reads the configuration, not the workset, so the mark moves when ModelCmdRebuild has recorded
  // the new kind.
  ui->SetCheck(document->GetTemplateConfiguration().scaling.kind == ScalingKindOf(ui->m_nID) ? 1 : 0);
}

void ModelCommands::OnUpdateTransform(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  OzmiraProject* project = document != nullptr ? document->GetProject() : nullptr;
  // An open project is enough to enable the item; OnTransform itself checks for an active model.
  ui->Enable(project != nullptr);
  if (project != nullptr)
    ui->SetCheck(document->GetTemplateConfiguration().transform.kind == TransformKindOf(ui->m_nID) ? 1 : 0);
}

// Serves two items with different rules: the transformation item is a working command, the scaling
// item only shows a state.
void ModelCommands::OnUpdateIndividual(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (ui->m_nID == kTransformIndividual) {
    // The way to a variable's own transformation and lags: always offered,
    // checked while the model's variables carry their own.
    ModelCmdActive active = ModelCmdCurrent();
    ModelCmdSetVisible(ui, true);
    ui->Enable(active.model != nullptr && !active.project->IsBatchProject());
    ui->SetCheck(document != nullptr &&
                         document->GetTemplateConfiguration().transform.kind == TransformSettings::Individual
                     ? 1
                     : 0);
    return;
  }
  bool individual = false;
  if (document != nullptr && document->GetProject() != nullptr) {
    const TemplateConfiguration& configuration = document->GetTemplateConfiguration();
    individual = ui->m_nID == kScaleIndividual ? configuration.scaling.kind == ScalingSettings::Individual
                                               : configuration.transform.kind == TransformSettings::Individual;
  }
  // The item is hidden unless the individual kind is in force, so whenever it can be seen its
  // check mark is right and can be set without a condition.
  ModelCmdSetVisible(ui, individual);
  ui->SetCheck(1);
}

void ModelCommands::OnUpdateSelectPhase(CCmdUI* ui) {
  ModelCmdActive active = ModelCmdCurrent();
  ModelCmdSetVisible(ui, active.project != nullptr && active.project->IsBatchProject());
  // Clears the low four method bits and compares the rest with 64. Type 66 (0x42) gives 64 and
  // enables the selector; type 82 (0x52) gives 80 and does not.
  ui->Enable(active.model != nullptr && (active.model->GetModelType(true) & ~0x0F) == 64);
}
