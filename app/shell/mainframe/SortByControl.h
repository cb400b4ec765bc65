#pragma once
// The "Sort by..." entries of the Sort popup: the series values and each ID
// label of the active plot or list's observations (or, for a series of
// variables, of its variables), the one the series sorts by checked.
// Choosing one sorts the series by it (ascending when it was not sorted).
#include "app/shell/mainframe/PopupFillingButton.h"

class OzDataSeriesHolder;

class SortByControl : public PopupFillingButton {
  DECLARE_DYNCREATE(SortByControl)

public:
  enum { kEntryId = 2414 };

protected:
  void RemoveEntries() override;
  bool HasContent() const override;
  void AddEntries() override;
};

class SortByControlButton : public CXTPControlButton {
  DECLARE_DYNCREATE(SortByControlButton)

public:
  // index 0: the series values; -1: made empty by the toolkit.
  explicit SortByControlButton(int index = -1) : m_index(index) {}
  int GetSortByIndex() const { return m_index; }
  void OnExecute() override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;

private:
  int m_index;
};
