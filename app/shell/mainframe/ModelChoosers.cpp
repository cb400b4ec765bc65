/*
 * Fills the drop-downs that choose the active model, phase or batch-level project, and draws the
 * label that sums up the active model. Filling a popup gives its entries a model or project
 * number; a later click looks the current project up again and works from that number. Entries for
 * models and phases end in ActivateModel, which saves the old model, switches, and refreshes the
 * report, while an entry for a batch-level project changes the document's chosen index instead.
 * The summary label is not called by the entries: it listens to the application's model signals
 * and rebuilds its caption from the current project.
 */
#include "app/shell/mainframe/ModelChoosers.h"

#include <boost/signals2/connection.hpp>
#include <ctime>
#include <vector>

#include "app/document/OzmiraDoc.h"
#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/templates/ProjectSettings.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "project/core/NCProject.h"
#include "utilities/Exception.h"
#include "utilities/files/OvPath.h"
#include "utilities/identifiers/HtmlUtilities.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

constexpr int kCommandDeleteModels = 33086;
constexpr UINT kCommandChangeModelTitle = 32794;
// The entries' own ids: distinct, so that the chosen entry of a popup is
// the one that runs.
constexpr int kModelEntryBase = 2434;
// Phase entries add a position that counts from 1, so the first has id 2465, while the model popup
// counts from 0 and starts at 2434 itself.
constexpr int kPhaseEntryBase = 2464;
// Used in two directions: OwnDescription treats it as no description at all, and the summary label
// shows it when a model has none.
const char* const kUntitled = "Untitled";

// Both ends belong to the range: 80 and 95 are in, 96 is not. For these types the Y variables are
// left out of the chooser's description and of the summary's variable count.
bool IsDiscriminant(int type) { return type >= 80 && type <= 95; }
// Also inclusive, 64 to 79. In a batch project these models are reached through their mother's
// entry, so the plain list leaves them out.
bool IsBatchType(int type) { return type >= 64 && type <= 79; }

// Takes ownership of the record that GetModelInfo hands over. The result is null for a null
// project and can be null for a model without a readable record, so callers test it before use.
std::unique_ptr<ModelInfo> InfoOf(const NCProject* project, int model) {
  return std::unique_ptr<ModelInfo>(project != nullptr ? project->GetModelInfo(model) : nullptr);
}

// The trimmed description, empty when it only says the document is untitled.
CString OwnDescription(const ModelInfo& info) {
  CString description = info.GetDescription();
  // Trimming comes before the comparison, so a title padded with blanks still counts as untitled,
  // and one of blanks only comes out empty.
  description.Trim();
  if (description == kUntitled) description.Empty();
  return description;
}

// "M1" with "Trial" gives "M1 - Trial"; with an empty description it gives just "M1", without a
// dangling dash.
CString NameAndDescription(const CString& name, const CString& description) {
  CString text;
  if (description.IsEmpty())
    text = name;
  else
    text.Format("%s - %s", name.GetString(), description.GetString());
  return text;
}

void ShowError(const CString& text) {
  OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
}

// Makes model active (saving the settings of the present one first) and
// refreshes the report; on failure the error is shown and the previous
// model made active again. The document's scaling and transformation
// become the new model's: the check marks and the report show them, and
// Change Model applies them again to this model.
void ActivateModel(OzmiraProject& project, int model) {
  const std::shared_ptr<OzmiraModel> previous = project.GetActiveModel();
  // 0 stands for no previous model and turns the restoring step in the handler off.
  const int previousNumber = previous != nullptr ? previous->GetModelNumber() : 0;
  try {
    if (previous != nullptr) previous->SaveModelData();
    // A refusal is turned into an exception so that it takes the same way out as a failed save or
    // report: message first, then back to the previous model.
    if (!project.SetActiveModel(model)) throw Exception("The model could not be made active.");
    OzmiraDoc* document = GetCurrentDocument(false);
    const std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
    // The document's settings follow only a model of its own project. When the project passed in
    // is another one, such as a connected batch-level project, they stay as they are.
    if (document != nullptr && document->GetProject() == &project && active != nullptr)
      ReadModelScalingAndTransforms(*active, document->GetTemplateConfiguration());
    UpdateReport(false, nullptr);
  } catch (const Exception& e) {
    ShowError(e.Why());
    if (previousNumber != 0) project.SetActiveModel(previousNumber);
  }
}

// Mother models have negative numbers and ordinary ones positive, so 0 is free to mean that the
// model has no mother or its record cannot be read.
int MotherOf(const NCProject* project, int model) {
  std::unique_ptr<ModelInfo> info = InfoOf(project, model);
  if (!info) return 0;
  std::unique_ptr<ModelInfo> mother(project->GetMotherModelInfo(info.get()));
  return mother ? mother->modelNumber : 0;
}

}  // namespace

// Builds the text line by line with $(...) terms left in, and expands them all at the end. The
// active model is needed even when another one is described, because it supplies the type name;
// without it, or without the record, the text is empty. forChooser adds the orthogonal components
// and the warning about few components, and drops the Y line for discriminant types.
CString DescribeModelEntry(OzmiraProject& project, int model, bool forChooser) {
  std::unique_ptr<ModelInfo> info = InfoOf(project.GetProject(), model);
  const std::shared_ptr<OzmiraModel> active = project.GetActiveModel();
  if (!info || active == nullptr) return CString();
  CString text, line;
  line.Format("Model type: %s\n", active->GetModelTypeName(model).GetString());
  text += line;
  // The active model counts its X variables as the Model tab's summary and
  // the report do, a qualitative variable once however many 0/1 columns
  // it gives; another model by its record's columns.
  const int x = active->GetModelNumber() == model && active->GetModel() != nullptr
                    ? active->GetNumXVariables()
                    : static_cast<int>(info->numXColumns);
  line.Format("$(XVariable;Pl): %d\n", x);
  text += line;
  // A model of type 80 with 3 Y columns gets no Y line in the model chooser, but shows 3 in the
  // phase list, which passes forChooser as false.
  if (info->numYColumns > 0 && (!forChooser || !IsDiscriminant(info->modelType))) {
    line.Format("$(YVariable;Pl): %d\n", static_cast<int>(info->numYColumns));
    text += line;
  }
  line.Format("Observations: %d\n", static_cast<int>(info->numObservations));
  text += line;
  int components = info->SizeComponents();
  // With 1 component and 1 X-side orthogonal one, the chooser says 2 and gives no warning below;
  // the phase list says 1 for the same model.
  if (forChooser) components += info->SizeXSideOrthogonalComponents() + info->SizeYSideOrthogonalComponents();
  line.Format("Components: %d\n", components);
  text += line;
  const std::time_t created = static_cast<std::time_t>(info->creationTime);
  // Starts empty so that a time that cannot be converted leaves the date blank instead of printing
  // stray bytes.
  char when[128] = "";
  std::tm local{};
  if (localtime_r(&created, &local) != nullptr) std::strftime(when, sizeof when, "%c", &local);
  line.Format("\nModel created: %s", when);
  text += line;
  if (forChooser && components < 2)
    text += "\n\nPlease note that this model has less than 2 components. Model evaluation might not be possible.";
  return ExpandLingo(text);
}

// ---- model chooser ----

IMPLEMENT_DYNCREATE(ActiveModelButton, PopupFillingButton)

bool ActiveModelButton::HasContent() const {
  // AddEntries uses the project and its active model without testing them, so it may run only
  // while this holds.
  OzmiraProject* project = GetCurrentProject(false);
  return project != nullptr && project->GetActiveModel() != nullptr;
}

// Has two layouts. A batch project at observation level lists one entry per mother model, then the
// models outside the batch types, then the batch-level projects. Any other project gets a flat
// list of its models followed by the delete command.
void ActiveModelButton::AddEntries() {
  OzmiraProject* project = GetCurrentProject(false);
  NCProject* nc = project->GetProject();
  const std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  const int activeNumber = active->GetModelNumber();
  int entry = 0;
  // Shared by both layouts. The entry counter moves on even when adding fails, so an id is not
  // used twice in the popup.
  auto plainEntry = [&](int model) {
    auto* button = new ModelControlButton(model);
    CXTPControl* added = AddEntry(button, kModelEntryBase + entry++, active->GetModelTitle(model));
    if (added == nullptr) return;
    CString reason;
    // An unsupported model stays in the list, greyed, with the reason in place of its description.
    if (project->CheckModelSupported(model, reason)) {
      added->SetDescription(DescribeModelEntry(*project, model, true));
    } else {
      added->SetEnabled(FALSE);
      added->SetDescription(reason);
    }
    added->SetChecked(model == activeNumber ? 1 : 0);
  };
  const int models = nc != nullptr ? nc->GetNumModels() : 0;
  if (project->IsBatchProject() && nc != nullptr && !nc->IsUpperLevel()) {
    AddLabel("Observation level models");
    const int next = nc->GetNextFreeMotherModelNumber();
    const int activeMother = MotherOf(nc, activeNumber);
    int matched = 0;
    // Mother numbers run downwards from -1 to just above the negated next free number: with next
    // at 4 the loop visits -1, -2 and -3, and with next at 1 it does not run.
    for (int mother = -1; next > 1 && mother > -next; --mother) {
      const ModelUtilities::ModelList phases =
          ModelUtilities::FindMatchingModels(nc, mother, true, ModelUtilities::BatchClassModels);
      // Counted before the record is tested, so the total covers the phases of every mother number
      // visited. It decides below whether a second pass over the models is needed.
      matched += phases.Size();
      std::unique_ptr<ModelInfo> info = InfoOf(nc, mother);
      if (!info) continue;
      CString name;
      if (phases.Size() > 0)
        if (std::unique_ptr<ModelInfo> first = InfoOf(nc, phases[1])) name = first->FormatMotherName();
      if (name.IsEmpty()) name = info->FormatMotherName();
      const CString caption = NameAndDescription(name, OwnDescription(*info));
      CXTPControl* added = AddEntry(new ModelControlButton(mother), kModelEntryBase + entry++, caption);
      if (added == nullptr) continue;
      CString description;
      description.Format("Number of phases: %d\n", phases.Size());
      added->SetDescription(description);
      added->SetChecked(mother == activeMother ? 1 : 0);
    }
    // With 6 models and two mothers of 3 phases each, matched is 6 and the pass is skipped; a
    // seventh model outside the groups makes it run.
    if (matched < models)
      for (int i = 1; i <= models; ++i) {
        const int model = nc->GetModelNumber(i);
        std::unique_ptr<ModelInfo> info = InfoOf(nc, model);
        if (info && !IsBatchType(info->modelType)) plainEntry(model);
      }
    // The counter goes by reference, so the ids of the projects continue after those of the
    // models.
    AddBatchLevelProjects(*project, entry);
    return;
  }
  // Without a project record the count is 0, so nc is not touched here.
  for (int i = 1; i <= models; ++i) plainEntry(nc->GetModelNumber(i));
  if (CXTPControl* remove = AddEntry(xtpControlButton, kCommandDeleteModels, nullptr)) {
    remove->SetBeginGroup(TRUE);
    if (remove->GetCaption().IsEmpty()) remove->SetCaption("Delete Models");
  }
}

// Lists the projects by number, counting from 1 as the document's index does. Only the chosen one
// is opened, to show its models in a nested drop-down; the others are known by their path alone
// and stay simple entries.
void ActiveModelButton::AddBatchLevelProjects(OzmiraProject& project, int& entry) {
  std::vector<CString> paths;
  try {
    paths = OzmiraDoc::GetBatchLevelProjectPaths(&project);
  } catch (const Exception&) {
    // Models whose records cannot be read list no batch-level projects.
    return;
  }
  if (paths.empty()) return;
  AddLabel("Batch level projects");
  OzmiraDoc* document = GetCurrentDocument(false);
  const int chosen = document != nullptr ? document->GetBatchLevelProjectIndex() : 0;
  for (int number = 1; number <= static_cast<int>(paths.size()); ++number) {
    const CString& path = paths[static_cast<std::size_t>(number - 1)];
    const CString title = OvGetFileTitle(path);
    // An index of 0 matches no number, so nothing is opened then. If the chosen project cannot be
    // had, it falls through to a simple entry, and clicking that tries to open it again.
    OzmiraProject* connected = number == chosen ? GetCurrentProject(true) : nullptr;
    NCProject* nc = connected != nullptr ? connected->GetProject() : nullptr;
    const std::shared_ptr<OzmiraModel> active = connected != nullptr ? connected->GetActiveModel() : nullptr;
    if (nc == nullptr || active == nullptr) {
      CXTPControl* added = AddEntry(new ConnectedProjectControlButton(number), kModelEntryBase + entry++, title);
      if (added == nullptr) continue;
      added->SetTooltip(path);
      added->SetDescription(path);
      if (FileExist(path) != 2) added->SetEnabled(FALSE);
      continue;
    }
    // The open one: its models in a drop-down of their own.
    CXTPPopupBar* models = CXTPPopupBar::CreatePopupBar(GetParent() != nullptr ? GetParent()->GetCommandBars() : nullptr);
    const int activeNumber = active->GetModelNumber();
    for (int i = 1; i <= nc->GetNumModels(); ++i) {
      const int model = nc->GetModelNumber(i);
      std::unique_ptr<ModelInfo> info = InfoOf(nc, model);
      if (!info) continue;
      CString description = active->GetModelDescription(model);
      description.Trim();
      const CString type = active->GetModelTypeName(model);
      CString caption;
      if (description.IsEmpty())
        caption.Format("%s (%s)", info->name.GetString(), type.GetString());
      else
        caption.Format("%s - %s (%s)", info->name.GetString(), description.GetString(), type.GetString());
      auto* button = new ConnectedProjectModelButton(model);
      // Keeps the frame's automatic command updating away from the entry, so the enabled and
      // checked states set below last. It is set by hand because these buttons go straight into
      // the nested bar and not through AddEntry.
      button->SetFlags(button->GetFlags() | xtpFlagManualUpdate);
      button->SetCaption(caption);
      button->SetTooltip(caption);
      CXTPControl* added = models->GetControls()->Add(button, kModelEntryBase + entry++);
      if (added == nullptr) continue;
      CString reason;
      if (connected->CheckModelSupported(model, reason)) {
        added->SetDescription(DescribeModelEntry(*connected, model, false));
        added->SetChecked(model == activeNumber ? 1 : 0);
      } else {
        added->SetEnabled(FALSE);
        added->SetDescription(reason);
      }
    }
    CXTPControlPopup* dropDown = CXTPControlPopup::CreateControlPopup(xtpControlPopup);
    dropDown->SetCommandBar(models);
    // Gives up the reference held since the bar was created; the drop-down holds its own from
    // SetCommandBar. Released before that call, the bar would be destroyed while still needed.
    models->InternalRelease();
    if (CXTPControl* added = AddEntry(dropDown, kModelEntryBase + entry++, title)) added->SetChecked(1);
  }
}

// ---- entries ----

IMPLEMENT_DYNCREATE(ChooserEntryButton, CXTPControlButton)

void ChooserEntryButton::Copy(CXTPControl* from, BOOL recursive) {
  // The toolkit duplicates controls through Copy, and the base class knows nothing of the number.
  // Without this step a copied entry would have lost the model or project it stands for.
  CXTPControlButton::Copy(from, recursive);
  if (auto* other = dynamic_cast<ChooserEntryButton*>(from)) m_number = other->m_number;
}

IMPLEMENT_DYNCREATE(ModelControlButton, ChooserEntryButton)

void ModelControlButton::OnExecute() {
  OzmiraProject* project = GetCurrentProject(false);
  // -1 is also the number of the first mother model, so the empty caption is what tells an
  // unfilled entry from that one.
  if (project == nullptr || (m_number == -1 && GetCaption().IsEmpty())) return;
  NCProject* nc = project->GetProject();
  const std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  if (nc == nullptr || active == nullptr) return;
  const int activeNumber = active->GetModelNumber();
  int target = m_number;
  if (m_number < 0) {
    // A mother model: the same phase in the chosen group.
    if (m_number == MotherOf(nc, activeNumber)) return;
    const ModelUtilities::ModelList phases =
        ModelUtilities::FindMatchingModels(nc, m_number, true, ModelUtilities::BatchClassModels);
    if (phases.Size() == 0) return;
    std::unique_ptr<ModelInfo> info = InfoOf(nc, activeNumber);
    // If the active model is the second phase of mother -1 and -2 is chosen, this looks for that
    // same phase among the models of -2, with the group's first model as the reference. When there
    // is no match, or the active record cannot be read, the group's first model is taken.
    const int batch = info ? ModelUtilities::FindMatchingBatchModel(nc, info->classOrPhase, phases[1]) : 0;
    target = batch > 0 ? batch : phases[1];
  }
  // Checked after the mother has been resolved, since only then is the real model known. An
  // unfitted target leaves everything unchanged.
  if (target == activeNumber || !nc->IsModelFitted(target)) return;
  ActivateModel(*project, target);
}

IMPLEMENT_DYNCREATE(ConnectedProjectControlButton, ChooserEntryButton)

void ConnectedProjectControlButton::OnExecute() {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (m_number < 1 || document == nullptr || document->GetProject() == nullptr) return;
  try {
    if (m_number != document->GetBatchLevelProjectIndex()) {
      // The new index must be stored before the connected project is fetched again below, and the
      // old project released in between; otherwise the fetch would go on with the project already
      // open.
      document->SetBatchLevelProjectIndex(m_number);
      // The next use of the connected project opens the chosen one.
      document->ReleaseSecondaryProject();
    }
    OzmiraProject* connected = GetCurrentProject(true);
    if (connected == nullptr) {
      OvMessageBox(nullptr, "Could not open connected project.", OvSystemInfo::GetApplicationName(), MB_OK);
      return;
    }
    if (const std::shared_ptr<OzmiraModel> model = connected->GetActiveModel()) model->SaveModelData();
    UpdateReport(false, nullptr);
  } catch (const Exception& e) {
    ShowError(e.Why());
  }
}

IMPLEMENT_DYNCREATE(ConnectedProjectModelButton, ChooserEntryButton)

void ConnectedProjectModelButton::OnExecute() {
  if (m_number <= 0) return;
  // Works on the connected project, not the document's main one, so ActivateModel switches the
  // model there.
  OzmiraProject* connected = GetCurrentProject(true);
  if (connected == nullptr || connected->GetProject() == nullptr) return;
  const std::shared_ptr<OzmiraModel> active = connected->GetActiveModel();
  if (active != nullptr && active->GetModelNumber() == m_number) return;
  ActivateModel(*connected, m_number);
}

// ---- phase chooser ----

IMPLEMENT_DYNCREATE(ActivePhaseButton, PopupFillingButton)

bool ActivePhaseButton::HasContent() const {
  // Also asks for the project record, which AddEntries uses unchecked when it tests whether a
  // phase is fitted.
  OzmiraProject* project = GetCurrentProject(false);
  return project != nullptr && project->GetActiveModel() != nullptr && project->GetProject() != nullptr;
}

void ActivePhaseButton::AddEntries() {
  OzmiraProject* project = GetCurrentProject(false);
  NCProject* nc = project->GetProject();
  const int activeNumber = project->GetActiveModel()->GetModelNumber();
  const int mother = MotherOf(nc, activeNumber);
  // A model that belongs to no mother has no sibling phases, so the popup gets no entries.
  if (mother == 0) return;
  const ModelUtilities::ModelList phases =
      ModelUtilities::FindMatchingModels(nc, mother, true, ModelUtilities::BatchClassModels);
  // The model list counts from 1.
  for (int i = 1; i <= phases.Size(); ++i) {
    const int model = phases[i];
    std::unique_ptr<ModelInfo> info = InfoOf(nc, model);
    if (!info) continue;
    const CString caption = NameAndDescription(info->GetClassPhaseName(info->classOrPhase), OwnDescription(*info));
    // The id follows the position in the list, so a phase skipped for want of a record leaves a
    // gap but no duplicate.
    CXTPControl* added = AddEntry(new PhaseControlButton(model), kPhaseEntryBase + i, caption);
    if (added == nullptr) continue;
    if (nc->IsModelFitted(model)) {
      added->SetDescription(DescribeModelEntry(*project, model, false));
    } else {
      added->SetEnabled(FALSE);
      added->SetDescription("This phase is not fitted and cannot be used in Ozmira.");
    }
    added->SetChecked(model == activeNumber ? 1 : 0);
  }
}

IMPLEMENT_DYNCREATE(PhaseControlButton, ChooserEntryButton)

void PhaseControlButton::OnExecute() {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr || m_number <= 0 || project->GetProject() == nullptr) return;
  const std::shared_ptr<OzmiraModel> active = project->GetActiveModel();
  if (active != nullptr && active->GetModelNumber() == m_number) return;
  // Tested again at the click, because the entry's greyed state dates from when the popup was
  // filled.
  if (!project->GetProject()->IsModelFitted(m_number)) return;
  ActivateModel(*project, m_number);
}

// ---- model summary ----

namespace {

// A centred page of five equal columns and four rows; the seven values
// fill it in this order: the preprocessing caption, type, observations,
// title (a link), components, variables, preprocessing.
const char* const kSummaryTemplate =
    "<Page HorizontalAlignment='Center'>"
    "<Grid>"
    "<Grid.ColumnDefinitions><ColumnDefinition Width='*'/><ColumnDefinition Width='*'/>"
    "<ColumnDefinition Width='*'/><ColumnDefinition Width='*'/><ColumnDefinition Width='*'/>"
    "</Grid.ColumnDefinitions>"
    "<Grid.RowDefinitions><RowDefinition Height='16'/><RowDefinition Height='16'/>"
    "<RowDefinition Height='16'/><RowDefinition Height='16'/></Grid.RowDefinitions>"
    "<TextBlock Grid.Row='3' Grid.Column='0'>%s</TextBlock>"
    "<TextBlock Grid.Row='0' Grid.Column='0'>Model title:</TextBlock>"
    "<TextBlock Grid.Row='1' Grid.Column='0'>Model type:</TextBlock>"
    "<TextBlock Grid.Row='1' Grid.Column='1' TextAlignment='Right' FontWeight='Bold'>%s</TextBlock>"
    "<TextBlock Grid.Row='2' Grid.Column='0'>Observations:</TextBlock>"
    "<TextBlock Grid.Row='2' Grid.Column='1' TextAlignment='Right' FontWeight='Bold'>%d</TextBlock>"
    "<TextBlock Grid.Row='0' Grid.Column='2' Grid.ColumnSpan='2' Margin='10,0,0,0' FontWeight='Bold'>"
    "<Hyperlink Name='title'>%s</Hyperlink></TextBlock>"
    "<TextBlock Grid.Row='1' Grid.Column='2' Margin='10,0,0,0'>Components:</TextBlock>"
    "<TextBlock Grid.Row='1' Grid.Column='3' TextAlignment='Right' FontWeight='Bold'>%d</TextBlock>"
    "<TextBlock Grid.Row='2' Grid.Column='2' Margin='10,0,0,0'>Variables:</TextBlock>"
    "<TextBlock Grid.Row='2' Grid.Column='3' TextAlignment='Right' FontWeight='Bold'>%d</TextBlock>"
    "<TextBlock Grid.Row='3' Grid.Column='2' Grid.ColumnSpan='2' Margin='10,0,0,0' FontWeight='Bold'>%s</TextBlock>"
    "</Grid>"
    "</Page>";

}  // namespace

// Scoped connections disconnect when destroyed. The slots capture the control's bare pointer, so
// they must end with it, or a later signal would call into a dead object.
struct ModelSummaryControl::Connections {
  boost::signals2::scoped_connection modelChanged;
  boost::signals2::scoped_connection titleChanged;
};

IMPLEMENT_DYNCREATE(ModelSummaryControl, CXTPControlMarkupLabel)

ModelSummaryControl::ModelSummaryControl() : m_connections(std::make_unique<Connections>()) {
  // Stops automatic command updating from changing the label, whose caption is set by Refresh
  // alone.
  SetFlags(GetFlags() | xtpFlagManualUpdate);
  m_connections->modelChanged = ApplicationSignals::Instance().ModelChanged.connect([this] { Refresh(); });
  m_connections->titleChanged = ApplicationSignals::Instance().ModelTitleChanged.connect([this] { Refresh(); });
  // The signals report changes only, so a label made while a model is already active has to fill
  // itself once.
  Refresh();
}

// Defined here, where Connections is complete, as the unique_ptr needs the full type to delete it.
ModelSummaryControl::~ModelSummaryControl() = default;

// Rebuilds the whole caption from the current project each time, so it keeps no state between
// signals and can be called at any moment. With no active model the caption is emptied, which also
// makes OnClick do nothing.
void ModelSummaryControl::Refresh() {
  OzmiraProject* project = GetCurrentProject(false);
  const std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  if (model == nullptr) {
    SetCaption("");
    return;
  }
  const bool spectral = OzmiraProject::HasSpectralFilter(project, true);
  CString type = model->GetModelTypeName();
  HtmlUtilities::EscapeToHtml(type);
  CString title = model->GetModelDescription();
  title.Trim();
  if (title.IsEmpty()) title = kUntitled;
  // The title goes into markup, so a "<" in it would otherwise be read as a tag. Escaping comes
  // last, after trimming and the default text, and the type and preprocessing texts are treated
  // likewise.
  HtmlUtilities::EscapeToHtml(title);
  const int components = model->GetModel() != nullptr ? OzmiraModelUtilities::GetComponents(model->GetModel()) : 0;
  const int x = model->GetNumXVariables();
  const OzmiraModel::NameRows& yRows = model->GetYVariables();
  const int y = yRows.empty() ? 0 : static_cast<int>(yRows.front().size());
  // Y variables are counted by the length of the first name row. With 10 X and 2 Y variables the
  // label says 12, or 10 for a discriminant type.
  const int variables = IsDiscriminant(model->GetModelType(false)) ? x : x + y;
  CString preprocessing;
  if (spectral) {
    const int kind = GetSpectralFilterKind(project);
    const std::vector<SpectralFilter>& chain = project->GetFilterSettings().filters;
    // The chain is tested for being empty before its first filter is read. Only that filter's
    // derivative order is shown, placed before the filter's name; other kinds show the name alone.
    if (kind == kFilterDerivatives && !chain.empty())
      preprocessing.Format("%s %s", GetDerivativeOrderName(chain.front().derivativeOrder).GetString(),
                           GetSpectralFilterName(1, kind).GetString());
    else
      preprocessing = GetSpectralFilterName(1, kind);
    HtmlUtilities::EscapeToHtml(preprocessing);
  }
  CString caption;
  // Arguments match the template's placeholders by position in the text, not by place in the grid:
  // the preprocessing caption comes first although it stands in the last row. Moving a block or
  // changing %s to %d there needs the same change here.
  caption.Format(kSummaryTemplate, spectral ? "Preprocessing:" : "", type.GetString(), model->GetNumObservations(),
                 title.GetString(), components, variables, preprocessing.GetString());
  SetCaption(caption);
}

// Acts on a click anywhere in the label, without checking where it fell.
void ModelSummaryControl::OnClick(BOOL, CPoint) {
  // The label holds one link, the model's title.
  if (GetMarkup().IsEmpty()) return;
  if (CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
    app->m_pMainWnd->PostMessage(WM_COMMAND, kCommandChangeModelTitle);
}
