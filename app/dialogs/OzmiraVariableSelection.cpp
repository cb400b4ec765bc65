/*
 * Lets the user pick a column and a slice of its values, keeping a working copy of the group-by
 * settings in step with the choice. Typing a start or length, marking part of the sample value and
 * choosing another column all end in RebuildWorking, which refills the combo box for the new slice
 * and sets the buttons by the group count. m_start counts from 0, and an m_length of -1 means up
 * to the end of the value. While m_exchanging is set, change notifications from the two edits are
 * ignored, because the code itself is writing to them.
 */
#include "app/dialogs/OzmiraVariableSelection.h"

#include <algorithm>

#include "app/dialogs/OzmiraObsSelectionDialog.h"
#include "app/project/OzmiraProject.h"
#include "app/templates/TemplateGridItems.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"
#include "utilities/strings/OvString.h"
#include "platform/win/MessageBox.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

const char kNoGroupingColumn[] =
    "This objective is only available when there is a column in the dataset specifying groups in the data. This "
    "column must either contain observation names or categorical data.";

// Runs at load and again in the constructor, before the base class receives the template id. The
// lookup makes a repeated run return at once.
void RegisterSpecifyGroupsTemplate() {
  if (ui::DialogTemplates::Find(OzmiraVariableSelection::kTemplateId) != nullptr) return;
  using ui::WidgetKind;
  typedef OzmiraVariableSelection D;
  ui::DialogTemplate t;
  t.id = D::kTemplateId;
  t.caption = "Specify Groups";
  t.rect = CRect(0, 0, 281, 119);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  // Start takes digits only, but Length has no ES_NUMBER because -1 must be typable there. The
  // sample is read-only, yet its text can still be selected, which is what OnSampleSelection
  // relies on.
  t.controls = {
      {WidgetKind::Static, IDC_STATIC,
       "This objective requires that groups can be specified by a column in your dataset. Please select this column.",
       CRect(7, 7, 274, 25)},
      {WidgetKind::Static, IDC_STATIC, "Group by:", CRect(7, 30, 50, 40)},
      {WidgetKind::ComboBox, D::kGroupById, "", CRect(55, 28, 274, 100), child | CBS_DROPDOWNLIST},
      {WidgetKind::Button, D::kSubstringGroupId, "Specify groups by substring:", CRect(7, 46, 274, 92),
       WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
      {WidgetKind::Static, 1084, "Start", CRect(14, 58, 50, 68)},
      {WidgetKind::Edit, D::kStartId, "", CRect(14, 70, 50, 82), child | ES_NUMBER},
      {WidgetKind::Static, 1085, "Length", CRect(56, 58, 92, 68)},
      {WidgetKind::Edit, D::kLengthId, "", CRect(56, 70, 92, 82), child},
      {WidgetKind::Static, 1086, "Sample selection", CRect(98, 58, 266, 68)},
      {WidgetKind::Edit, D::kSampleId, "", CRect(98, 70, 266, 82), child | ES_READONLY | ES_AUTOHSCROLL},
      {WidgetKind::Button, D::kAdvancedId, "&Advanced...", CRect(7, 98, 67, 112), child},
      {WidgetKind::Button, IDOK, "OK", CRect(170, 98, 220, 112), child | BS_DEFPUSHBUTTON},
      {WidgetKind::Button, IDCANCEL, "Cancel", CRect(224, 98, 274, 112), child},
  };
  ui::DialogTemplates::Register(t);
}
// Named at load, so that the program can list its templates without making the dialog.
OZ_DIALOG_TEMPLATES_AT_LOAD(&RegisterSpecifyGroupsTemplate);

bool IsGroupingKind(int kind) { return kind == 4 || kind == 64 || kind == 512 || kind == 1024; }

// The template grid's group-by item edits its grouping in this dialog.
const bool kGroupByDialogInstalled = [] {
  // The constant exists only so that its initializer runs at load. The dialog holds the column map
  // by reference, so the map must outlive it; here the dialog ends before the call returns. A
  // refusal by DoModal for want of a column reports false, just like a cancel.
  InstallGroupByDialog([](GroupBySettings& settings, const std::map<CString, GroupingColumn>& columns) {
    OzmiraVariableSelection dialog(&settings, columns);
    return dialog.DoModal() == IDOK;
  });
  return true;
}();

}  // namespace

bool HasGroupingColumn(const std::map<CString, GroupingColumn>& columns) {
  for (const auto& column : columns) {
    if (IsGroupingKind(column.second.kind)) return true;
    // The name test is exact, so an identifier column under a different key does count.
    if (column.second.kind == GroupingColumn::ObservationID && column.first != "Primary ID") return true;
  }
  return false;
}

BEGIN_MESSAGE_MAP(OzmiraVariableSelection, CXTPResizeDialog)
  ON_BN_CLICKED(OzmiraVariableSelection::kAdvancedId, &OzmiraVariableSelection::OnAdvanced)
  ON_EN_CHANGE(OzmiraVariableSelection::kStartId, &OzmiraVariableSelection::OnSubstringEdited)
  ON_EN_CHANGE(OzmiraVariableSelection::kLengthId, &OzmiraVariableSelection::OnSubstringEdited)
  ON_MESSAGE(WM_OVEDIT_SELCHANGE, &OzmiraVariableSelection::OnSampleSelection)
  ON_MESSAGE(GroupByComboBox::kGroupColumnChosen, &OzmiraVariableSelection::OnColumnChosen)
END_MESSAGE_MAP()

OzmiraVariableSelection::OzmiraVariableSelection(GroupBySettings* target,
                                                 const std::map<CString, GroupingColumn>& columns, CWnd* parent)
    : CXTPResizeDialog((RegisterSpecifyGroupsTemplate(), kTemplateId), parent),
      m_target(target),
      m_working(*target),
      m_start(target->start),
      m_length(target->length == 0 ? -1 : target->length),
      m_columns(columns) {
  // A stored length of 0 has become -1 in m_length, and the working copy must start with the same
  // value.
  m_working.length = m_length;
}

INT_PTR OzmiraVariableSelection::DoModal() {
  // Checked before a window exists: the caller gets IDCANCEL and the target stays untouched.
  if (!HasGroupingColumn(m_columns)) {
    OvMessageBox(m_pParentWnd, kNoGroupingColumn, OvSystemInfo::GetApplicationName(), MB_OK);
    return IDCANCEL;
  }
  return CXTPResizeDialog::DoModal();
}

// The first exchange also attaches the combo box and the sample edit to their windows, so neither
// can be filled before the base OnInitDialog has run.
void OzmiraVariableSelection::DoDataExchange(CDataExchange* dx) {
  CXTPResizeDialog::DoDataExchange(dx);
  DDX_Control(dx, static_cast<int>(kGroupById), m_groupByBox);
  DDX_Control(dx, static_cast<int>(kSampleId), m_sampleEdit);
  DDX_Text(dx, static_cast<int>(kStartId), m_start);
  DDX_Text(dx, static_cast<int>(kLengthId), m_length);
  DDX_Text(dx, static_cast<int>(kSampleId), m_sampleText);
}

// The notifications our own exchange causes in the Start and Length edits
// are not the user's edits.
void OzmiraVariableSelection::Exchange(BOOL save) {
  // Restoring the earlier value instead of clearing the flag keeps an outer guard in force when
  // calls nest.
  const bool was = m_exchanging;
  m_exchanging = true;
  UpdateData(save);
  m_exchanging = was;
}

BOOL OzmiraVariableSelection::OnInitDialog() {
  // The base class runs the first exchange, whose edit notifications would otherwise reach
  // OnSubstringEdited before the combo box is filled.
  m_exchanging = true;
  CXTPResizeDialog::OnInitDialog();
  m_exchanging = false;
  m_groupByBox.Fill(m_columns, m_working);
  // Read back from the box, so that the working copy names the column actually shown there after
  // the fill.
  m_working.column = GetSelectedColumn();
  m_working.start = m_start;
  m_working.length = m_length > 0 ? m_length : -1;
  SetSampleText();
  SelectSubstring();
  SetResize(kGroupById, SZ_TOP_LEFT, SZ_TOP_RIGHT);
  SetResize(IDOK, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  SetResize(IDCANCEL, SZ_BOTTOM_RIGHT, SZ_BOTTOM_RIGHT);
  UpdateButtons();
  return TRUE;
}

// Before the combo box has a window the answer is an empty name.
CString OzmiraVariableSelection::GetSelectedColumn() const {
  return m_groupByBox.GetSafeHwnd() ? m_groupByBox.GetSelectedColumn() : CString();
}

// Shows the longest value of the column, so that the widest range of positions can be marked;
// among equally long values the first one met stays. An unknown column leaves the sample empty.
void OzmiraVariableSelection::SetSampleText() {
  m_sampleText.Empty();
  const auto found = m_columns.find(GetSelectedColumn());
  if (found != m_columns.end())
    for (const auto& value : found->second.values)
      if (value.first.GetLength() > m_sampleText.GetLength()) m_sampleText = value.first;
  m_sampleEdit.SetWindowText(m_sampleText);
}

void OzmiraVariableSelection::SelectSubstring() {
  CString text;
  m_sampleEdit.GetWindowText(text);
  // With an 8-character sample, start 2 and length 3 mark 2 to 5. Length -1 gives n = 8, and the
  // end is cut from 10 back to 8.
  const int n = m_length == -1 ? text.GetLength() : m_length;
  m_sampleEdit.SetSel(m_start, std::min(m_start + n, text.GetLength()));
}

void OzmiraVariableSelection::UpdateButtons() {
  // A single group divides nothing. The test uses m_length because the working copy stores a
  // length of 0 as -1 and would hide it.
  const bool enable = m_groupByBox.GetSelectedGroupCount() > 1 && m_length != 0;
  for (UINT id : {static_cast<UINT>(IDOK), kAdvancedId})
    if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(enable);
}

// Starts from reset settings, so nothing from an earlier choice lingers. The column is read before
// the box is refilled, and the buttons come last because they depend on the group count of that
// fill.
void OzmiraVariableSelection::RebuildWorking() {
  m_working.Reset();
  m_working.column = GetSelectedColumn();
  m_working.start = m_start;
  m_working.length = m_length > 0 ? m_length : -1;
  m_groupByBox.Fill(m_columns, m_working);
  UpdateButtons();
}

void OzmiraVariableSelection::OnSubstringEdited() {
  if (m_exchanging) return;
  CString startText, lengthText;
  GetDlgItemText(static_cast<int>(kStartId), startText);
  GetDlgItemText(static_cast<int>(kLengthId), lengthText);
  startText.Trim();
  lengthText.Trim();
  // An empty field or a lone minus sign is a number still being typed. Exchanging it would fail
  // the integer conversion, so the buttons are disabled and the last valid values stay.
  if (startText.IsEmpty() || lengthText.IsEmpty() || lengthText == "-") {
    for (UINT id : {static_cast<UINT>(IDOK), kAdvancedId})
      if (CWnd* button = GetDlgItem(static_cast<int>(id))) button->EnableWindow(FALSE);
    return;
  }
  const int oldStart = m_start, oldLength = m_length;
  Exchange(TRUE);
  // Lengths below -1 have no meaning of their own and become -1. The field is rewritten under the
  // guard, then selected so that the next key replaces it.
  if (m_length < -1) {
    m_length = -1;
    m_exchanging = true;
    SetDlgItemText(static_cast<int>(kLengthId), "-1");
    m_exchanging = false;
    if (CEdit* edit = dynamic_cast<CEdit*>(GetDlgItem(static_cast<int>(kLengthId)))) edit->SetSel(0, -1);
  }
  if (m_start != oldStart || m_length != oldLength) SelectSubstring();
  RebuildWorking();
}

LRESULT OzmiraVariableSelection::OnSampleSelection(WPARAM, LPARAM selection) {
  const int s = HIWORD(selection), e = LOWORD(selection);
  // An empty selection, such as a mere caret move, keeps the current slice.
  if (s == e) return 0;
  m_start = s;
  m_length = e - s;
  // A selection reaching the end of the sample becomes open-ended. In a 6-character sample,
  // marking 3 to 6 gives start 3 and length -1, while marking 0 to 2 gives start 0 and length 2.
  if (s + (e - s) >= m_sampleText.GetLength()) m_length = -1;
  // Without the guard, writing Start would trigger an exchange that reads the old Length field
  // back over the new m_length. The signed form of SetDlgItemInt is needed to show -1.
  m_exchanging = true;
  SetDlgItemInt(static_cast<int>(kStartId), static_cast<UINT>(m_start), TRUE);
  SetDlgItemInt(static_cast<int>(kLengthId), static_cast<UINT>(m_length), TRUE);
  m_exchanging = false;
  RebuildWorking();
  return 0;
}

// Start and length carry over to the new column. The sample must be replaced before the slice is
// marked in it.
LRESULT OzmiraVariableSelection::OnColumnChosen(WPARAM, LPARAM) {
  SetSampleText();
  SelectSubstring();
  RebuildWorking();
  return 0;
}

// No exchange is needed here, since the handlers have kept the working copy current.
void OzmiraVariableSelection::OnOK() {
  *m_target = m_working;
  EndDialog(IDOK);
}

// Cuts each value and adds up the counts of equal keys: with start 0 and length 2, "S1a" counted 3
// times and "S1b" twice give "S1" with 5. Values shorter than the start share the empty key.
OzmiraVariableSelection::IdentifierTable OzmiraVariableSelection::BuildIdentifierTable() const {
  IdentifierTable table;
  const auto found = m_columns.find(GetSelectedColumn());
  if (found == m_columns.end()) return table;
  std::map<CString, int> counts;
  std::vector<CString> order;
  for (const auto& value : found->second.values) {
    CString key;
    if (m_start <= value.first.GetLength())
      key = m_length <= 0 ? value.first.Mid(m_start) : value.first.Mid(m_start, m_length);
    if (counts.find(key) == counts.end()) order.push_back(key);
    counts[key] += value.second;
  }
  for (const CString& key : order) table.emplace_back(key, counts[key]);
  // Being stable, the sort leaves keys that compare as equal in the order they were first met.
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
    return OvString::ovstrnumbercmp(a.first, b.first) < 0;
  });
  return table;
}

INT_PTR OzmiraVariableSelection::RunAdvanced(const IdentifierTable& identifiers) {
  OzmiraObsSelectionDialog dialog(*this, identifiers);
  return dialog.DoModal();
}

void OzmiraVariableSelection::OnAdvanced() {
  if (m_columns.find(GetSelectedColumn()) == m_columns.end()) return;
  // A zero length falls back to whole values, so the start goes back to 0 as well.
  if (m_length == 0) {
    m_start = 0;
    m_length = -1;
  }
  // The advanced dialog writes into the target itself: our working copy
  // must not overwrite what it wrote.
  if (RunAdvanced(BuildIdentifierTable()) == IDOK) EndDialog(IDOK);
}
