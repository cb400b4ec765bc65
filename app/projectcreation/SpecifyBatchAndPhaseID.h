#pragma once
// The dialog that asks which columns of a table imported into a batch
// project hold the batch and the phase identifiers and, when one column
// holds both, which part of its text is which (dialog 209, "Batch and
// Phase ID"). The Result fields show a sample identifier with the chosen
// part selected; selecting in them sets the part.
#include "app/projectcreation/BatchPhaseColumnLocator.h"
#include "platform/window/BasicControls.h"
#include "winframework/controls/OvEdit.h"
#include "winframework/dialogs/OvDialog.h"

class OzmiraProject;
class OzmiraSpreadSheet;

class SpecifyBatchAndPhaseID : public OvDialog {
public:
  static constexpr UINT kTemplateId = 209;
  enum Control : UINT {
    kBatchList = 1087,
    kPhaseList = 1103,
    kInstruction = 1109,
    kBatchGroup = 1110,
    kBatchStart = 1097,
    kBatchLength = 1104,
    kBatchResult = 1108,
    kPhaseGroup = 1117,
    kPhaseStart = 1105,
    kPhaseLength = 1106,
    kPhaseResult = 1107,
    // The labels of the part editors.
    kBatchStartLabel = 1200,
    kBatchLengthLabel,
    kBatchResultLabel,
    kPhaseStartLabel,
    kPhaseLengthLabel,
    kPhaseResultLabel
  };

  SpecifyBatchAndPhaseID(const OzmiraSpreadSheet& table, CWnd* parent = nullptr);

  // In: the entries to preselect (0-based); out: the chosen column numbers.
  int batchColumn = 0;
  int phaseColumn = 0;
  int batchStart = 0, batchLength = -1;
  int phaseStart = 0, phaseLength = -1;
  bool showPhase = true;

  // The dialog as the locator's question; the preselection is the
  // project's stored import columns.
  static BatchPhaseAsker MakeAsker(OzmiraProject* project);

  // Handlers (public so that the page's scripts can drive them).
  void OnBatchColumnCloseUp();
  void OnPhaseColumnCloseUp();
  void OnBatchPartChanged();
  void OnPhasePartChanged();
  LRESULT OnResultSelection(WPARAM wParam, LPARAM lParam);
  bool IsFullLayout() const { return m_full; }

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  DECLARE_MESSAGE_MAP()

private:
  CString SampleText(int column) const;
  void ColumnsChanged();
  void GuessIdParts();
  void UpdateLayout(bool equal);
  void SelectPart(OvEdit& result, int start, int length);

  const OzmiraSpreadSheet& m_table;
  CComboBox m_batchList, m_phaseList;
  OvEdit m_batchStartEdit, m_batchLengthEdit, m_batchResult;
  OvEdit m_phaseStartEdit, m_phaseLengthEdit, m_phaseResult;
  int m_fullHeight = 0;
  CPoint m_okPosition, m_cancelPosition;
  bool m_full = true;
  bool m_exchanging = false;
};
