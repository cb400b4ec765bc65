// The search behind the find pane: collects the complete conditions of its
// groups, marks what they find in the project's SelectedItems, tells every
// view through MarkingChanged, and runs automatically a moment after the
// user stops changing a condition.
#pragma once

#include <functional>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "app/taskpane/find/FindArguments.h"
#include "platform/window/CWnd.h"

class FindValueSource;
class SelectedItems;
class OzDataSeriesHolder;

class FindSearch : public CWnd {
public:
  enum { FindTimer = 1025, ObservationMode = 1, VariableMode = 2 };

  FindSearch();
  ~FindSearch() override;

  // The conditions of the pane's groups in group order, complete or not.
  std::function<std::vector<FindArguments>()> CollectConditions;
  // What to match against and where the marks go; null when there is no
  // project of the active view (then nothing is searched).
  std::function<FindValueSource*()> GetSource;
  std::function<SelectedItems*()> GetMarks;

  bool AutoFind = true;
  bool TwoGroups = false;
  UINT_PTR FindTimerId = 0;
  int FindDelay = 100;
  bool FindBusy = false;
  int FindMode = VariableMode;
  std::vector<FindArguments> LastArguments;

  // A condition changed: the automatic search runs FindDelay ms after the
  // last change. Needs the window to exist.
  void ConditionChanged();
  // A group was removed: the automatic search runs after 500 ms.
  void GroupRemoved();
  // True when a search ran and the marks were set.
  bool RunFind(bool force);
  // Exactly two groups have a field.
  bool HasTwoNamedGroups() const;

protected:
  void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

private:
  void RestartTimer(UINT delay);
  void OnMarkingChanged(OzDataSeriesHolder*);
  void OnProjectOpened();

  boost::signals2::scoped_connection markingConnection_;
  boost::signals2::scoped_connection projectConnection_;

public:
  // Called when a project opens: the pane rebuilds its default groups.
  std::function<void()> ResetGroups;
};
