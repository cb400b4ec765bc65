#pragma once
// The Report tab's check list of the datasets the report shows predictions
// for: the project's datasets, checked as the project's active prediction
// sets say; closing the list after a change makes the checked ones the
// active prediction sets (of the raw-data project too) and rebuilds the
// report.
#include <memory>
#include <vector>

#include "app/core/controls/OvControlCheckComboBox.h"

class ApplyPredSetComboBox : public OvControlCheckComboBox {
  DECLARE_DYNCREATE(ApplyPredSetComboBox)

public:
  ApplyPredSetComboBox();
  ~ApplyPredSetComboBox() override;
  // The items afresh from the open project.
  void Refresh();
  void OnSetPopup(bool open) override;
  // The dataset numbers the checked items stand for (0: the workset).
  std::vector<int> GetCheckedSets() const;

private:
  struct Connection;
  std::unique_ptr<Connection> m_connection;
};
