// The Report tab's two document-wide controls: the label columns of every
// plot of the report ("Labels ") and what they are coloured by. A choice
// changes the document's settings, lets every plot placeholder of the
// report follow the document again and regenerates the report.
#pragma once

#include <memory>

#include <boost/signals2/connection.hpp>

#include "platform/toolkit/commandbars/XTPControlComboBox.h"

class ReportColorByComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(ReportColorByComboBox)

public:
  ReportColorByComboBox();
  ~ReportColorByComboBox() override;
  // "Default", "None", the secondary observation ID columns and the
  // variables (the model's Y variables when the template hides X).
  void Refill();
  void OnExecute() override;
  // The colour-by number of item (0 default, -1 none, else the column).
  int GetItemNumber(int item) const;

private:
  boost::signals2::scoped_connection m_modelConnection;
};

class ReportLabelComboBox : public CXTPControlComboBox {
  DECLARE_DYNCREATE(ReportLabelComboBox)

public:
  ReportLabelComboBox();
  ~ReportLabelComboBox() override;
  // "Primary ID; Name": the effective observation and variable labels.
  CString GetListBoxText() const override;
  // The gallery's choice by its id (-1 no observation labels, -(n + 1)
  // observation column n, 1 no variable labels, n + 1 variable row n):
  // false when nothing changed (the same label, or No to the question of
  // a large project).
  bool ChooseLabel(int id);
  // The drop-down gallery of label choices afresh (ProjectOpened).
  void RebuildGallery();
  // The gallery's pick: a label, or "Configure..." for the label limits.
  void OnExecute() override;

private:
  boost::signals2::scoped_connection m_projectConnection;
  bool m_refused = false;  // the large-project question was answered No
};
