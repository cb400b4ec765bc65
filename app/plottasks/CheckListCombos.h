// The check-list lists of the settings pane: the data sources, batches and
// phases of batch plots, the observations of a raw-data plot and the
// variables, predicted Y and scores shown together. The observation list
// applies every check at once; the others apply when their list closes.
// The batch and phase lists start with a "Select All" / "Deselect All"
// entry (data -2 / -1) that has no check box.
#pragma once

#include <map>
#include <vector>

#include "app/plottasks/PlotSettingCombos.h"
#include "app/plottasks/SeriesChoices.h"
#include "guicomponents/CheckComboBox.h"

class OzDataSeries;

// The item data of the checked items in item order.
std::vector<int> GetCheckedItemData(const CheckComboBox& list);

class PlotCheckListBase : public CheckComboBox, public PlotSettingComboBase {
protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  bool m_filling = false;
};

// The classes of the active model whose statistics the descriptive
// statistics list compares; empty for other lists.
class ClassComboBox : public PlotCheckListBase {
public:
  void Fill();
  void OnCloseUp() override;
};

class PredictionsetComboBox : public PlotCheckListBase {
public:
  PredictionsetComboBox();
  void Fill(OzDataSeries* series);
  void OnCloseUp() override;
};

// Batch and phase lists: entries {number, text}; the select-all entry.
class SelectAllCheckList : public PlotCheckListBase {
public:
  struct Entry {
    int Number = 0;
    CString Text;
  };
  // Lists entries after the select-all entry ("Deselect All" when
  // allChecked) and checks the listed numbers of checked.
  void FillEntries(const std::vector<Entry>& entries, const std::vector<int>& checked, bool allChecked);
  // The select-all entry was clicked.
  void OnSelChange() override;
  int GetItemOfNumber(int number) const;

protected:
  std::map<int, int> m_positions;  // number -> item
};

class BatchComboBox : public SelectAllCheckList {
public:
  BatchComboBox();
  // The project's batches; the first request's Indexes1 are checked.
  void Fill(OzDataSeries* series);
  void OnCloseUp() override;
};

class PhaseComboBox : public SelectAllCheckList {
public:
  PhaseComboBox();
  // The phase models of the active batch model; the phases of the
  // requests are checked.
  void Fill(OzDataSeries* series);
  void OnCloseUp() override;
};

class MultiObservationCombo : public PlotCheckListBase {
public:
  MultiObservationCombo();
  void Fill(OzDataSeries* series);
  // Items 0 and 1 are "Select all" and "Select none"; every change is
  // applied to the active view at once.
  int SetCheck(int index, bool check) override;
};

class MultiVariableCombo : public PlotCheckListBase {
public:
  MultiVariableCombo();
  void Fill(OzDataSeries* series);
  void OnCloseUp() override;
  const VariableListCounts& GetCounts() const { return m_counts; }

private:
  VariableListCounts m_counts;
};
