/*
 * Asks the user which column of a table holds the batch ID and which the phase ID and, when both
 * lists name the same column, which characters of its text belong to each. The asker made here
 * runs the dialog modally and copies its public fields into the caller's choice on OK. Closing a
 * list reads both columns, shows a sample cell and switches between a short layout and a full one
 * with start and length fields. In the full layout the fields and the selection in the sample text
 * follow each other: typing a number moves the selection, and selecting text rewrites the numbers.
 */
#include "app/projectcreation/SpecifyBatchAndPhaseID.h"

#include <cstdlib>

#include "app/project/OzmiraProject.h"
#include "app/sheet/OzmiraSpreadSheet.h"
#include "dataset/batch/BatchImportSettings.h"
#include "platform/window/DialogTemplate.h"
#include "platform/window/WinDefs.h"
#include "project/core/NCProject.h"

namespace {

// Runs at load and again from the constructor, where the comma expression calls it before the base
// class receives the template id. The lookup at the top makes every call after the first a no-op.
void RegisterBatchAndPhaseTemplate() {
  if (ui::DialogTemplates::Find(SpecifyBatchAndPhaseID::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  using S = SpecifyBatchAndPhaseID;
  ui::DialogTemplate t;
  t.id = S::kTemplateId;
  t.caption = "Batch and Phase ID";
  t.rect = CRect(0, 0, 250, 170);
  const DWORD visible = WS_CHILD | WS_VISIBLE;
  const DWORD field = visible | WS_TABSTOP | WS_BORDER;
  t.controls = {
      {WidgetKind::Static, IDC_STATIC, "Batch ID", CRect(7, 7, 120, 15)},
      {WidgetKind::ComboBox, S::kBatchList, "", CRect(7, 17, 120, 80), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, IDC_STATIC, "Phase ID", CRect(128, 7, 243, 15)},
      {WidgetKind::ComboBox, S::kPhaseList, "", CRect(128, 17, 243, 80), field | CBS_DROPDOWNLIST},
      {WidgetKind::Static, S::kInstruction, "Please specify the position of the batch ID and the phase ID",
       CRect(7, 36, 243, 44)},
      {WidgetKind::Button, S::kBatchGroup, "Batch ID", CRect(7, 48, 120, 128), visible | BS_GROUPBOX},
      {WidgetKind::Static, S::kBatchStartLabel, "Start", CRect(13, 60, 50, 68)},
      {WidgetKind::Edit, S::kBatchStart, "", CRect(55, 58, 114, 70), field},
      {WidgetKind::Static, S::kBatchLengthLabel, "Length", CRect(13, 78, 50, 86)},
      {WidgetKind::Edit, S::kBatchLength, "", CRect(55, 76, 114, 88), field},
      {WidgetKind::Static, S::kBatchResultLabel, "Result", CRect(13, 96, 50, 104)},
      {WidgetKind::Edit, S::kBatchResult, "", CRect(55, 94, 114, 106), field | ES_AUTOHSCROLL},
      {WidgetKind::Button, S::kPhaseGroup, "Phase ID", CRect(128, 48, 243, 128), visible | BS_GROUPBOX},
      {WidgetKind::Static, S::kPhaseStartLabel, "Start", CRect(134, 60, 170, 68)},
      {WidgetKind::Edit, S::kPhaseStart, "", CRect(176, 58, 237, 70), field},
      {WidgetKind::Static, S::kPhaseLengthLabel, "Length", CRect(134, 78, 170, 86)},
      {WidgetKind::Edit, S::kPhaseLength, "", CRect(176, 76, 237, 88), field},
      {WidgetKind::Static, S::kPhaseResultLabel, "Result", CRect(134, 96, 170, 104)},
      {WidgetKind::Edit, S::kPhaseResult, "", CRect(176, 94, 237, 106), field | ES_AUTOHSCROLL},
      {WidgetKind::Button, IDOK, "OK", CRect(139, 149, 189, 163), visible | WS_TABSTOP | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(193, 149, 243, 163), visible | WS_TABSTOP},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterBatchAndPhaseTemplate);

// An empty edit reads as the missing value; the missing value shows empty.
void ExchangeOptionalInt(CDataExchange* dx, int id, int& value) {
  CWnd* edit = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    CString text;
    edit->GetWindowText(text);
    text.Trim();
    value = text.IsEmpty() ? -99 : std::atoi(text);
  } else {
    CString text;
    if (value != -99) text.Format("%d", value);
    edit->SetWindowText(text);
  }
}

}  // namespace

// Start and length of one ID share a handler, because either one moves the same selection in the
// sample.
BEGIN_MESSAGE_MAP(SpecifyBatchAndPhaseID, OvDialog)
  ON_EN_CHANGE(SpecifyBatchAndPhaseID::kBatchStart, &SpecifyBatchAndPhaseID::OnBatchPartChanged)
  ON_EN_CHANGE(SpecifyBatchAndPhaseID::kBatchLength, &SpecifyBatchAndPhaseID::OnBatchPartChanged)
  ON_EN_CHANGE(SpecifyBatchAndPhaseID::kPhaseStart, &SpecifyBatchAndPhaseID::OnPhasePartChanged)
  ON_EN_CHANGE(SpecifyBatchAndPhaseID::kPhaseLength, &SpecifyBatchAndPhaseID::OnPhasePartChanged)
  ON_MESSAGE(WM_OVEDIT_SELCHANGE, &SpecifyBatchAndPhaseID::OnResultSelection)
  ON_CBN_CLOSEUP(SpecifyBatchAndPhaseID::kBatchList, &SpecifyBatchAndPhaseID::OnBatchColumnCloseUp)
  ON_CBN_CLOSEUP(SpecifyBatchAndPhaseID::kPhaseList, &SpecifyBatchAndPhaseID::OnPhaseColumnCloseUp)
END_MESSAGE_MAP()

SpecifyBatchAndPhaseID::SpecifyBatchAndPhaseID(const OzmiraSpreadSheet& table, CWnd* parent)
    : OvDialog((RegisterBatchAndPhaseTemplate(), kTemplateId), parent, 0), m_table(table) {}

// The asker keeps the bare project pointer, so a project that is not null must outlive it. Null is
// allowed and means no columns are preselected. On anything but OK the choice is left untouched.
BatchPhaseAsker SpecifyBatchAndPhaseID::MakeAsker(OzmiraProject* project) {
  return [project](const OzmiraSpreadSheet& table, bool showPhase, BatchPhaseChoice& choice) {
    SpecifyBatchAndPhaseID dialog(table);
    dialog.showPhase = showPhase;
    const NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
    if (const BatchImportSettings* stored = nc != nullptr ? nc->GetBatchImportSettings() : nullptr) {
      // Until the dialog opens, the column fields hold list indexes counted from 0, while the
      // stored columns count from 1: stored column 3 becomes index 2, and a stored 0 becomes -1,
      // which selects nothing. Once the dialog has run, the same fields hold columns counted from
      // 1.
      dialog.batchColumn = stored->GetBatchIDImportColumn() - 1;
      dialog.phaseColumn = stored->GetPhaseIDImportColumn() - 1;
    }
    if (dialog.DoModal() != IDOK) return false;
    choice.batchColumn = dialog.batchColumn;
    choice.phaseColumn = dialog.phaseColumn;
    choice.batchStart = dialog.batchStart;
    choice.batchLength = dialog.batchLength;
    choice.phaseStart = dialog.phaseStart;
    choice.phaseLength = dialog.phaseLength;
    return true;
  };
}

// Runs in both directions. The controls are bound first, because the handlers and SelectPart work
// through these members.
void SpecifyBatchAndPhaseID::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, kBatchList, m_batchList);
  DDX_Control(dx, kPhaseList, m_phaseList);
  DDX_Control(dx, kBatchStart, m_batchStartEdit);
  DDX_Control(dx, kBatchLength, m_batchLengthEdit);
  DDX_Control(dx, kBatchResult, m_batchResult);
  DDX_Control(dx, kPhaseStart, m_phaseStartEdit);
  DDX_Control(dx, kPhaseLength, m_phaseLengthEdit);
  DDX_Control(dx, kPhaseResult, m_phaseResult);
  // Writing the edits raises their change notices; those must not read
  // the half-written fields back.
  m_exchanging = true;
  ExchangeOptionalInt(dx, kBatchStart, batchStart);
  ExchangeOptionalInt(dx, kBatchLength, batchLength);
  ExchangeOptionalInt(dx, kPhaseStart, phaseStart);
  ExchangeOptionalInt(dx, kPhaseLength, phaseLength);
  m_exchanging = false;
}

// The steps depend on their order: fill the lists, select the stored columns, measure the full
// layout, and only then run the two close-up handlers, which overwrite the column fields and may
// shrink the window.
BOOL SpecifyBatchAndPhaseID::OnInitDialog() {
  OvDialog::OnInitDialog();
  m_batchStartEdit.SetNumeric(true, false);
  m_batchLengthEdit.SetNumeric(true, true);
  m_phaseStartEdit.SetNumeric(true, false);
  m_phaseLengthEdit.SetNumeric(true, true);
  m_batchResult.SetReadOnly(TRUE);
  m_phaseResult.SetReadOnly(TRUE);
  for (int c = 1; c <= m_table.ColumnCount(); ++c) {
    const int entry = m_batchList.AddString(m_table.GetVariableName(c));
    // The item data carries the table column counted from 1, so entry 0 stands for column 1.
    // ColumnsChanged reads it back from there.
    m_batchList.SetItemData(entry, static_cast<DWORD_PTR>(c));
    // Without a phase to ask for, the phase list stays empty. Its selection is then -1, so the two
    // columns never compare equal and the full layout never appears.
    if (showPhase) {
      const int phase = m_phaseList.AddString(m_table.GetVariableName(c));
      m_phaseList.SetItemData(phase, static_cast<DWORD_PTR>(c));
    }
  }
  // The field is still a list index here. This fits because the list has no sorting style and its
  // entries keep the order of the columns; an index beyond the table selects nothing.
  if (batchColumn >= 0 && batchColumn < m_batchList.GetCount()) m_batchList.SetCurSel(batchColumn);
  if (showPhase && phaseColumn >= 0 && phaseColumn < m_phaseList.GetCount()) m_phaseList.SetCurSel(phaseColumn);
  CRect window;
  GetWindowRect(&window);
  // Has to be taken before the first UpdateLayout, which may cut the window to its short height;
  // the full layout is restored from this value.
  m_fullHeight = window.Height();
  for (auto [id, position] : {std::pair<int, CPoint*>{IDOK, &m_okPosition}, {IDCANCEL, &m_cancelPosition}}) {
    if (CWnd* button = GetDlgItem(id)) {
      CRect rect;
      button->GetWindowRect(&rect);
      // Window rectangles come in screen coordinates, but moving a child window takes client
      // coordinates of its parent.
      ScreenToClient(&rect);
      *position = rect.TopLeft();
    }
  }
  // Brings the samples, the layout and the column fields in line with the preselection: a selected
  // index 2 becomes column 3 from here on.
  OnBatchColumnCloseUp();
  OnPhaseColumnCloseUp();
  return TRUE;
}

// Columns count from 1. The sample comes from row 2, so a table with fewer rows, or a column of -1
// for "nothing selected", gives an empty text.
CString SpecifyBatchAndPhaseID::SampleText(int column) const {
  if (column < 1 || column > m_table.ColumnCount() || m_table.RowCount() < 2) return CString();
  return m_table.GetStringValue(column, 2);
}

// Reads both lists whichever one was closed, since the handlers compare the two columns.
// Afterwards each field is a column counted from 1, or -1 without a selection.
void SpecifyBatchAndPhaseID::ColumnsChanged() {
  const int batch = m_batchList.GetCurSel(), phase = m_phaseList.GetCurSel();
  batchColumn = batch >= 0 ? static_cast<int>(m_batchList.GetItemData(batch)) : -1;
  phaseColumn = phase >= 0 ? static_cast<int>(m_phaseList.GetItemData(phase)) : -1;
}

void SpecifyBatchAndPhaseID::OnBatchColumnCloseUp() {
  ColumnsChanged();
  m_batchResult.SetWindowText(SampleText(batchColumn));
  // Two lists without a selection both give -1; the test for a positive column keeps that from
  // counting as the same column.
  const bool equal = batchColumn > 0 && batchColumn == phaseColumn;
  // Guessing comes before the selections below, which show the new parts. It runs each time a list
  // closes on equal columns, so reopening a list and keeping its entry replaces parts typed by
  // hand.
  if (equal) GuessIdParts();
  UpdateLayout(equal);
  SelectPart(m_batchResult, batchStart, batchLength);
  SelectPart(m_phaseResult, phaseStart, phaseLength);
}

// Mirrors the batch handler. Both samples are selected again, because a guess changes the parts of
// both IDs.
void SpecifyBatchAndPhaseID::OnPhaseColumnCloseUp() {
  ColumnsChanged();
  m_phaseResult.SetWindowText(SampleText(phaseColumn));
  const bool equal = batchColumn > 0 && batchColumn == phaseColumn;
  if (equal) GuessIdParts();
  UpdateLayout(equal);
  SelectPart(m_batchResult, batchStart, batchLength);
  SelectPart(m_phaseResult, phaseStart, phaseLength);
}

// Fills all four parts from the free function of the same name and writes them to the edits. The
// change notices this raises are ignored through m_exchanging, so the callers set the selections
// themselves.
void SpecifyBatchAndPhaseID::GuessIdParts() {
  BatchPhaseChoice choice;
  ::GuessIdParts(m_table, batchColumn, choice);
  batchStart = choice.batchStart;
  batchLength = choice.batchLength;
  phaseStart = choice.phaseStart;
  phaseLength = choice.phaseLength;
  UpdateData(FALSE);
}

// Full only when one column serves both IDs and a phase is asked for. Otherwise the part controls
// are hidden and disabled, the window becomes 140 high and the buttons move up to 85. Width and
// horizontal button positions stay the same in both layouts.
void SpecifyBatchAndPhaseID::UpdateLayout(bool equal) {
  m_full = equal && showPhase;
  static constexpr UINT kPartControls[] = {kInstruction,      kBatchGroup,       kBatchStart,      kBatchLength,
                                           kBatchResult,      kPhaseGroup,       kPhaseStart,      kPhaseLength,
                                           kPhaseResult,      kBatchStartLabel,  kBatchLengthLabel, kBatchResultLabel,
                                           kPhaseStartLabel,  kPhaseLengthLabel, kPhaseResultLabel};
  for (UINT id : kPartControls)
    if (CWnd* control = GetDlgItem(static_cast<int>(id))) {
      control->ShowWindow(m_full ? SW_SHOW : SW_HIDE);
      control->EnableWindow(m_full ? TRUE : FALSE);
    }
  CRect window;
  GetWindowRect(&window);
  const int height = m_full ? m_fullHeight : 140;
  SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER);
  const int buttonsY = m_full ? m_okPosition.y : 85;
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowPos(nullptr, m_okPosition.x, buttonsY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (CWnd* cancel = GetDlgItem(IDCANCEL))
    cancel->SetWindowPos(nullptr, m_cancelPosition.x, buttonsY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Clamps the part to the sample: for "B12-3", start 4 and length 1 select from 4 to 5, while start
// 9 becomes 5 and selects nothing. A missing start (-99) counts as 0. Any negative length, be it
// -1 or the missing value, runs to the end of the text.
void SpecifyBatchAndPhaseID::SelectPart(OvEdit& result, int start, int length) {
  if (result.GetSafeHwnd() == nullptr) return;
  CString text;
  result.GetWindowText(text);
  const int from = std::max(0, std::min(start, text.GetLength()));
  const int to = length < 0 ? text.GetLength() : std::min(text.GetLength(), from + length);
  result.SetSel(from, to);
}

// While DoDataExchange is writing the edits this returns at once; reading back then would replace
// fields not yet written with the old contents of their edits.
void SpecifyBatchAndPhaseID::OnBatchPartChanged() {
  if (m_exchanging) return;
  UpdateData(TRUE);
  SelectPart(m_batchResult, batchStart, batchLength);
}

void SpecifyBatchAndPhaseID::OnPhasePartChanged() {
  if (m_exchanging) return;
  UpdateData(TRUE);
  SelectPart(m_phaseResult, phaseStart, phaseLength);
}

// The reverse path, from a selection in a sample to the numbers. The message carries the sending
// window in wParam and, in lParam, the start in the high word and the end in the low word: 2 and 5
// give start 2, length 3.
LRESULT SpecifyBatchAndPhaseID::OnResultSelection(WPARAM wParam, LPARAM lParam) {
  // Takes over what the edits hold first, since the write at the end puts all four parts back,
  // those of the other ID included.
  UpdateData(TRUE);
  const int start = static_cast<int>(HIWORD(static_cast<DWORD_PTR>(lParam)));
  int length = static_cast<int>(LOWORD(static_cast<DWORD_PTR>(lParam))) - start;
  const HWND from = reinterpret_cast<HWND>(wParam);
  OvEdit* result = from == m_batchResult.GetSafeHwnd() ? &m_batchResult
                   : from == m_phaseResult.GetSafeHwnd() ? &m_phaseResult
                                                        : nullptr;
  if (result == nullptr) return 0;
  CString text;
  result->GetWindowText(text);
  // The whole sample is "to the end" for every identifier.
  if (length == text.GetLength()) length = -1;
  if (result == &m_batchResult) {
    batchStart = start;
    batchLength = length;
  } else {
    phaseStart = start;
    phaseLength = length;
  }
  UpdateData(FALSE);
  return 0;
}
