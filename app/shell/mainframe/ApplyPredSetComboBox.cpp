/*
 * Mirrors the project's active prediction sets as check marks and writes the user's choice back.
 * Opening the popup, or a PredictionSetsChanged signal, runs Refresh, which refills the list from
 * the current project. Closing it after a change goes the other way: GetCheckedSets turns items
 * into set numbers, and these go to the project and its raw-data counterpart before the report is
 * updated.
 */
#include "app/shell/mainframe/ApplyPredSetComboBox.h"

#include <algorithm>
#include <list>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/shared_connection_block.hpp>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/dataseries/SeriesTexts.h"
#include "app/document/OzmiraDoc.h"
#include "app/project/OzmiraProject.h"
#include "app/report/ReportView.h"

namespace {
// The data-series setting of the sets a plot or list shows.
constexpr int kPredictionsSetting = 3;
}  // namespace

struct ApplyPredSetComboBox::Connection {
  // Disconnects when destroyed, so the lambda that captures this is not called once the control is
  // gone.
  boost::signals2::scoped_connection changed;
};

IMPLEMENT_DYNCREATE(ApplyPredSetComboBox, OvControlCheckComboBox)

ApplyPredSetComboBox::ApplyPredSetComboBox() : m_connection(std::make_unique<Connection>()) {
  m_noneText = "None selected";
  m_allText = "All selected";
  SetFlags(GetFlags() | xtpFlagManualUpdate);
  m_connection->changed = ApplicationSignals::Instance().PredictionSetsChanged.connect([this] { Refresh(); });
}

// Defaulted here, where Connection is a complete type, because unique_ptr needs that to delete it.
ApplyPredSetComboBox::~ApplyPredSetComboBox() = default;

void ApplyPredSetComboBox::Refresh() {
  OvControlCheckComboBoxList* list = GetCheckList();
  if (list == nullptr) return;
  list->ResetContent();
  list->ClearChecks();
  InvalidateText();
  OzmiraProject* project = GetCurrentProject(false);
  if (project != nullptr) {
    const std::vector<int> active = project->GetActivePredictionSets();
    auto has = [&active](int n) { return std::find(active.begin(), active.end(), n) != active.end(); };
    for (int i = 1; i <= project->GetNumPredictionSets(); ++i) {
      list->AddString(project->GetDataSetName(i, true));
      if (has(i)) list->SetCheck(i - 1, true);
    }
    // Sets 0 and 1 share the first item. With active sets 0 and 3, items 0 and 2 are checked, and
    // GetCheckedSets turns them back into 0 and 3.
    if (has(0) && list->GetCount() > 0) list->SetCheck(0, true);
    m_allText = active.size() >= 2 ? "All selected" : "Not available";
  }
  // The text of the sets as the project has them.
  GetListBoxText();
}

std::vector<int> ApplyPredSetComboBox::GetCheckedSets() const {
  std::vector<int> sets;
  if (OvControlCheckComboBoxList* list = GetCheckList())
    for (int item : list->GetChecked()) sets.push_back(item == 0 ? 0 : item + 1);
  return sets;
}

void ApplyPredSetComboBox::OnSetPopup(bool open) {
  if (open) {
    // Drops a change left over from before, so that closing acts only on what was done in this
    // opening.
    TakeChange();
    Refresh();
    return;
  }
  if (!TakeChange()) return;
  GetListBoxText();
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return;
  // The report's plots and lists show the chosen sets: a set list one of
  // them kept of its own would hide the choice.
  if (ReportView* report = FindDocumentReportView()) {
    std::list<SettingKeyPath> keys;
    CString none;
    GetDataSeriesSettingKeys(keys, kPredictionsSetting, none);
    for (const SettingKeyPath& key : keys) report->UpdatePlaceholderXMLData(key, none);
  }
  const std::vector<int> sets = GetCheckedSets();
  {
    // Without the block, a PredictionSetsChanged raised by these calls would run Refresh and
    // rebuild the list in the middle of the update.
    const boost::signals2::shared_connection_block block(m_connection->changed);
    project->SetActivePredictionSets(sets);
    if (OzmiraDoc* document = GetCurrentDocument(false))
      if (OzmiraProject* raw = OzmiraDoc::GetRawDataProject(document); raw != nullptr && raw != project)
        raw->SetActivePredictionSets(sets);
  }
  // The page is filled again where it stands; the other views follow.
  UpdateReport(false, nullptr);
}
