/*
 * Sets the enabled, visible, checked and icon state of ribbon commands from the current project,
 * its active model or the document's template configuration. The state is looked up afresh on each
 * call and nothing is kept between calls, so the handlers need no order among themselves. Enabling
 * and checking go through CCmdUI, while visibility and icons need the toolkit control behind it.
 * The Marked Points test stands apart: it answers whether the tab is wanted and builds its
 * caption.
 */
#include "app/shell/mainframe/RibbonUpdateRules.h"

#include <iterator>
#include <list>
#include <memory>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/project/FilteredProjects.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/classlib/CCmdUI.h"
#include "app/document/OzmiraDoc.h"
#include "app/core/CurrentDocument.h"
#include "app/core/Lingo.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/SelectedItems.h"
#include "app/shell/mainframe/ModelChoosers.h"
#include "app/templates/TemplateConfiguration.h"

namespace {

// Null covers both no project and no active model, so callers need one test. The shared pointer
// keeps the model alive while a handler reads it.
std::shared_ptr<OzmiraModel> ActiveModel() {
  OzmiraProject* project = GetCurrentProject(false);
  return project != nullptr ? project->GetActiveModel() : nullptr;
}

// Counts 0 when there is no inner model, so the component thresholds below fail without
// dereferencing null.
int Components(const OzmiraModel& model) {
  return model.GetModel() != nullptr ? OzmiraModelUtilities::GetComponents(model.GetModel()) : 0;
}

// Does nothing when the update has no toolkit control behind it.
void SetVisible(CCmdUI* ui, bool visible) {
  if (CXTPControl* control = CXTPControl::FromUI(ui)) control->SetVisible(visible);
}

}  // namespace

void UpdateTwoComponentPlot(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = ActiveModel();
  ui->Enable(model != nullptr && Components(*model) >= 2);
}

void UpdateHotellingRange(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = ActiveModel();
  // Only the low four bits are compared: 0x18 gives 8 and disables the command just as 8 does.
  ui->Enable(model != nullptr && (model->GetModelType(true) & 0x0F) != 8 && Components(*model) >= 1);
}

void UpdateSPlot(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = ActiveModel();
  if (model == nullptr) {
    // Without a model the command is greyed but keeps its last visibility.
    ui->Enable(FALSE);
    return;
  }
  const int method = model->GetModelType(false) & 0x0F;
  const bool orthogonal = method == 4 || method == 8;
  ui->Enable(orthogonal);
  SetVisible(ui, orthogonal);
}

void UpdateVisibleWhenModelHasY(CCmdUI* ui) {
  const std::shared_ptr<OzmiraModel> model = ActiveModel();
  if (model == nullptr) return;
  // One row of names per ID kind; a model without Y has empty rows.
  const OzmiraModel::NameRows& y = model->GetYVariables();
  // The first test guards front(); a single row without names still hides the command.
  SetVisible(ui, !y.empty() && !y.front().empty());
}

void UpdateYPlot(CCmdUI* ui) {
  UpdateVisibleWhenModelHasY(ui);
  const std::shared_ptr<OzmiraModel> model = ActiveModel();
  // A model with Y but no components therefore shows the command greyed.
  ui->Enable(model != nullptr && Components(*model) > 0);
}

void UpdateSpectrumPlot(CCmdUI* ui) {
  // The enabled state is the toolkit's.
  SetVisible(ui, GetCurrentProject(false) != nullptr);
}

namespace {
// The position is the filter kind, so the order must stay. Slots 6 and 7 also serve chains of
// several filters and empty chains.
const int kFilterCommands[] = {32834, 32829, 32827, 32833, 32832, 32828, 32825, 32830};
}  // namespace

// Kind 2 gives 32827; -1 or 8 gives 0, which matches no slot.
int FilterKindCommand(int kind) {
  return kind >= 0 && kind < static_cast<int>(std::size(kFilterCommands)) ? kFilterCommands[kind] : 0;
}

void UpdateChangeSpectralFilter(CCmdUI* ui) {
  OzmiraDoc* document = GetCurrentDocument(false);
  if (document == nullptr) return;
  OzmiraProject* project = document->GetProject();
  const TemplateConfiguration& configuration = document->GetTemplateConfiguration();
  SetVisible(ui, project != nullptr);
  // The null test must come first, as it keeps IsBatchProject from being called without a project.
  ui->Enable(project != nullptr && configuration.password.IsEmpty() && !project->IsBatchProject());
  CXTPControl* control = CXTPControl::FromUI(ui);
  if (control == nullptr) return;
  const std::vector<SpectralFilter>& chain = configuration.filterSettings.filters;
  int image = 0;
  if (chain.empty())
    image = FilterKindCommand(7);
  else if (chain.size() > 1)
    image = FilterKindCommand(6);
  else
    image = FilterKindCommand(chain.front().type);
  // A single filter of a type outside the table gives 0 and leaves the icon as it was.
  if (image != 0) control->SetIconId(image);
}

void UpdateFilterItem(CCmdUI* ui) {
  SetVisible(ui, true);
  ui->Enable(TRUE);
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  // Kind 3 maps to 32833, so only the item with that ID is checked.
  ui->SetCheck(FilterKindCommand(GetSpectralFilterKind(project)) == static_cast<int>(ui->m_nID) ? 1 : 0);
}

bool IsMarkedPointsTabWanted(OzmiraProject* project, const OzDataSeries* series, CString& caption,
                             int listSource) {
  // Set before any return, so a false result leaves the plain caption.
  caption = "Marked Points";
  if (project == nullptr) return false;
  SelectedItems& marks = project->GetMarkedItems();
  constexpr int kObservationWise = 1, kVariableWise = 2;
  const bool variableWise = series == nullptr || series->HasSeriesOfKind(kVariableWise);
  const bool observationWise = series == nullptr || series->HasSeriesOfKind(kObservationWise);
  // Marked variables are enough on their own; observation sources are searched only when these
  // don't settle it.
  bool wanted = variableWise && marks.HasMarkedVariables();
  if (!wanted && observationWise) {
    // The data sources the view shows; 0 is the workset. A list without a
    // series shows the one data source it lists.
    std::list<int> sources = series != nullptr ? series->Predictions : std::list<int>();
    if (series == nullptr) sources = {listSource};
    if (sources.empty()) sources.push_back(0);
    for (int source : sources) wanted = wanted || marks.HasMarkedObservations(source);
  }
  if (!wanted) return false;
  int model = project->GetActiveModelNumber();
  const int variables = static_cast<int>(marks.GetMarkedVariables(model).size());
  model = project->GetActiveModelNumber();
  int observations = static_cast<int>(marks.GetMarkedObservations(0, model).size());
  model = project->GetActiveModelNumber();
  observations += static_cast<int>(marks.GetSecondaryMarkedObservations(0, model).size());
  CString count;
  const bool both = series == nullptr || (variableWise && observationWise);
  // With a null series, 3 variables and 5 observations name both counts; 0 and 5 fall through to "
  // (5)".
  if (both && variables > 0 && observations > 0)
    count.Format(" (%d variables, %d $(Observation;pl))", variables, observations);
  else if (variableWise && variables > 0)
    count.Format(" (%d)", variables);
  else if (observationWise && observations > 0)
    count.Format(" (%d)", observations);
  // Expansion comes last because the count text may hold the $(Observation;pl) token.
  caption = ExpandLingo(caption + count);
  return true;
}
