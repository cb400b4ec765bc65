/*
 * Fills the Sort popup from the active holder's data series and writes the choice back into it. An
 * entry carries only an index, not a pointer to the series. The click therefore looks the active
 * series up again and checks that it can still be sorted, then sets the sort and has the holder
 * refresh.
 */
#include "app/shell/mainframe/SortByControl.h"

#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/project/OzmiraProject.h"
#include "app/shell/mainframe/OzmiraTabClientWnd.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"

namespace {

constexpr int kObservationWise = 1;
constexpr int kVariableWise = 2;

OzDataSeries* SortableSeries() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  return series != nullptr && series->CanSortData() ? series : nullptr;
}

// The ID labels the series can be sorted by.
std::vector<CString> SortLabels(const OzDataSeries& series) {
  OzmiraProject* project = GetCurrentProject(false);
  if (project == nullptr) return {};
  // Observation labels win when the series has parts of both kinds.
  if (series.HasSeriesOfKind(kObservationWise)) return project->GetObservationIDLabels();
  if (series.HasSeriesOfKind(kVariableWise)) return project->GetVariableIDLabels();
  return {};
}

}  // namespace

IMPLEMENT_DYNCREATE(SortByControl, PopupFillingButton)

void SortByControl::RemoveEntries() {
  CXTPControls* controls = GetControls();
  // Runs backwards so that a removal does not shift the controls still to be visited.
  for (int i = controls->GetCount() - 1; i >= 0; --i)
    if (controls->GetAt(i)->GetID() == kEntryId) controls->Remove(i);
}

bool SortByControl::HasContent() const { return SortableSeries() != nullptr; }

void SortByControl::AddEntries() {
  // Needs the state that HasContent reports, since the series is dereferenced unchecked below.
  OzDataSeries* series = SortableSeries();
  const std::vector<CString> labels = SortLabels(*series);
  if (labels.empty()) return;
  // The heading shares kEntryId so that RemoveEntries takes it away together with the entries.
  if (CXTPControl* heading = AddLabel("Sort by...")) heading->SetID(kEntryId);
  auto entry = [&](int index, const char* caption) {
    if (CXTPControl* c = AddEntry(new SortByControlButton(index), kEntryId, caption))
      c->SetChecked(series->SortBy == index ? 1 : 0);
  };
  entry(0, "Series values");
  // Index 0 belongs to the series values, so labels count from 1: two labels get the indexes 1 and
  // 2.
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) entry(i + 1, labels[i]);
}

IMPLEMENT_DYNCREATE(SortByControlButton, CXTPControlButton)

void SortByControlButton::Copy(CXTPControl* from, BOOL recursive) {
  CXTPControlButton::Copy(from, recursive);
  if (auto* other = dynamic_cast<SortByControlButton*>(from)) m_index = other->m_index;
}

void SortByControlButton::OnExecute() {
  OzDataSeriesHolder* holder = GetActiveDataSeriesHolder();
  OzDataSeries* series = holder != nullptr ? holder->GetDataSeries() : nullptr;
  if (series == nullptr || !series->CanSortData()) return;
  if (series->SortData == 0) series->SortData = 1;
  // An entry with index -1 leaves the sort key as it was.
  if (m_index >= 0) series->SortBy = m_index;
  holder->RefreshOrClose();
}
