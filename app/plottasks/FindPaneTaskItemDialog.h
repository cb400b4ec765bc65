// The condition form of one find group: the field list ("where:"), the
// first operator and value, "and"/"or" and the second operator and value,
// laid out as one form that sits in the group as its only item and takes
// the group's background. The pane reads and drives the controls; the
// form passes their notifications on to it.
#pragma once

#include <vector>

#include "app/plottasks/FindItemComboBox.h"
#include "app/plottasks/VarObsIdComboBox.h"
#include "app/projectcreation/OvXtpTaskPanelDialogItem.h"
#include "app/taskpane/find/FindConditionEditor.h"
#include "platform/window/BasicControls.h"

class FindPaneTaskItemDialog : public OvXtpTaskPanelDialogItem {
public:
  enum : UINT {
    kTemplateId = 1187,
    kFieldId = 1193,
    kOperator1Id = 1093,
    kValue1Id = 1087,
    kAndId = 1090,
    kOrId = 1091,
    kOperator2Id = 1092,
    kValue2Id = 1088,
  };

  // fieldKinds: the bit set of the field kinds the field list offers
  // (FindFieldKind): 6 searching observations, 9 searching variables.
  explicit FindPaneTaskItemDialog(int fieldKinds);
  ~FindPaneTaskItemDialog() override;

  VarObsIdComboBox Field;
  CComboBox Operator;
  FindItemComboBox Value;
  CComboBox Operator2;
  CButton And, Or;
  FindItemComboBox Value2;
  FindConditionEditor Editor;
  // The operator codes of the two operator lists' items.
  std::vector<int> OperatorCodes, Operator2Codes;

protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  // The controls' notifications and the value boxes' change messages go
  // on to the pane, which keeps the conditions of all groups.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  void AnchorControls();
  // Moves a row down where the row above it is taller than the template
  // allows (a drop-down on the screen is as high as its font needs), so
  // that no control covers the border of the one above it; the form grows
  // by what its last row moved.
  void StackRows();
  int m_fieldKinds;
  bool m_stackPosted = false;
};
