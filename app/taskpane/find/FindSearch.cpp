/*
 * Runs the pane's search from a one-shot timer and writes the result into SelectedItems.
 * ConditionChanged restarts the timer, so a burst of edits leads to one search. RunFind drops
 * incomplete conditions, skips a search equal to the last one unless forced, matches by mode and
 * then signals MarkingChanged. LastArguments ties the steps together: a finished search fills it
 * and a marking change from elsewhere empties it.
 */
#include "app/taskpane/find/FindSearch.h"

#include <set>

#include "app/core/ApplicationSignals.h"
#include "app/project/SelectedItems.h"
#include "app/taskpane/find/FindMatching.h"
#include "platform/window/WaitCursor.h"

BEGIN_MESSAGE_MAP(FindSearch, CWnd)
  ON_WM_TIMER()
END_MESSAGE_MAP()

FindSearch::FindSearch() {
  ApplicationSignals& hub = ApplicationSignals::Instance();
  // The connections are scoped, so they end with this object and the lambdas are not called on a
  // destroyed one.
  markingConnection_ = hub.MarkingChanged.connect([this](OzDataSeriesHolder* h) { OnMarkingChanged(h); });
  projectConnection_ = hub.ProjectOpened.connect([this] { OnProjectOpened(); });
}

FindSearch::~FindSearch() = default;

void FindSearch::RestartTimer(UINT delay) {
  if (!GetSafeHwnd()) return;
  if (FindTimerId) KillTimer(FindTimerId);
  FindTimerId = SetTimer(FindTimer, delay);
}

void FindSearch::ConditionChanged() { RestartTimer(static_cast<UINT>(FindDelay)); }

void FindSearch::GroupRemoved() {
  if (AutoFind) RestartTimer(500);
}

void FindSearch::OnTimer(UINT_PTR id) {
  if (!FindTimerId || id != FindTimerId) return;
  // A Windows timer repeats until it is killed; stopping it first makes this one shot.
  KillTimer(FindTimerId);
  FindTimerId = 0;
  if (!AutoFind) return;
  // A timer message that arrives while a search is running tries again after the delay.
  if (FindBusy) {
    RestartTimer(static_cast<UINT>(FindDelay));
    return;
  }
  FindBusy = true;
  try {
    RunFind(false);
  } catch (...) {
    FindBusy = false;
    throw;
  }
  FindBusy = false;
}

bool FindSearch::HasTwoNamedGroups() const {
  if (!CollectConditions) return false;
  int named = 0;
  for (const FindArguments& a : CollectConditions())
    if (!a.FieldName.IsEmpty() && ++named > 2) return false;
  return named == 2;
}

bool FindSearch::RunFind(bool force) {
  if (!CollectConditions) return false;
  std::vector<FindArguments> kept;
  for (const FindArguments& a : CollectConditions())
    if (a.IsComplete()) kept.push_back(a);
  if (kept.empty()) return false;
  // An empty LastArguments means the marks may have changed since, so the search runs again even
  // for the same conditions.
  if (!force && !LastArguments.empty() && SameSearches(LastArguments, kept)) return false;
  // The identifiers come from the project's caches but the values are read
  // from the dataset for each search, which takes a moment on a large one.
  const CWaitCursor wait;
  FindValueSource* source = GetSource ? GetSource() : nullptr;
  SelectedItems* marks = GetMarks ? GetMarks() : nullptr;
  if (!source || !marks) return false;
  auto toSet = [](const std::vector<int>& v) { return std::set<int>(v.begin(), v.end()); };
  if (FindMode == VariableMode) {
    const std::vector<int> found = FindMatchingItems(kept, *source, false);
    marks->ClearMarkedVariables();
    marks->SetMarkedDatasetVariables(toSet(found));
  } else if (TwoGroups && HasTwoNamedGroups()) {
    std::vector<int> group1, group2;
    FindTwoGroups(kept, *source, group1, group2);
    marks->ClearSecondaryMarkedObservations();
    // Group 1 ends as the secondary (blue) marking, group 2 as the primary.
    marks->SetMarkedDatasetObservations(toSet(group1));
    marks->CopyMarksToSecondary();
    marks->SetMarkedDatasetObservations(toSet(group2));
  } else {
    const std::vector<int> found = FindMatchingItems(kept, *source, true);
    marks->ClearSecondaryMarkedObservations();
    marks->SetMarkedDatasetObservations(toSet(found));
  }
  ApplicationSignals::Instance().MarkingChanged(nullptr);
  // Set after the signal: OnMarkingChanged answers this very signal by clearing LastArguments, so
  // arguments stored earlier would be lost and the same search would run again.
  LastArguments = kept;
  return true;
}

void FindSearch::OnMarkingChanged(OzDataSeriesHolder*) { LastArguments.clear(); }

void FindSearch::OnProjectOpened() {
  if (ResetGroups) ResetGroups();
}
