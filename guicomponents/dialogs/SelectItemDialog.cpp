/*
 * Runs two modal pick dialogs: a list of texts, with single selection or check boxes and optional
 * option buttons, and a combo box for a class or phase. The free functions build the first, run it
 * and return what DoModal gives. Both constructors register the templates in a comma expression
 * before the base class receives the template id. Items and names are held by reference, so the
 * caller's vectors must outlive the dialog. Results are written in OnOK, so a cancelled dialog
 * leaves the caller's variables as they were.
 */
#include "guicomponents/dialogs/SelectItemDialog.h"

#include <algorithm>

#include "guicomponents/dialogs/GuiDialogTemplates.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/MessageBox.h"
#include "platform/window/SystemServices.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/dialogs/DialogHelpers.h"
#include "winframework/dialogs/MessageBoxes.h"
#include "winframework/drawing/LimitLineLength.h"

namespace {

// The message map below repeats these ids as plain numbers, so a change here needs the same change
// there.
constexpr UINT kSelectAllItems = 1025;
constexpr UINT kUnselectAllItems = 1026;
constexpr UINT kSelectComplement = 1027;
constexpr UINT kSelectMarked = 1028;
constexpr UINT kUnselectMarked = 1029;

CRect RectIn(CWnd& parent, int id) {
  CRect r;
  if (CWnd* w = parent.GetDlgItem(id)) {
    w->GetWindowRect(&r);
    parent.ScreenToClient(&r);
  }
  return r;
}

void Place(CWnd& parent, int id, const CRect& r) {
  if (CWnd* w = parent.GetDlgItem(id)) w->MoveWindow(&r);
}

}  // namespace

// Index i belongs to option number i + 1. The ids have gaps, 16261 being followed by 16266, so
// they cannot be computed from the first.
const UINT SelectItemDialog::kOptionIds[6] = {16260, 16261, 16266, 16267, 16268, 16270};

int OvSingleSelectItemDialog(const char* caption, const char* message, const char* header,
                             const std::vector<std::string>& items, int* selected, bool allowEmpty, CWnd* parent) {
  SelectItemDialog dialog(GuiDialogIds::kSelectItems, caption, message, header, items, nullptr, selected, {},
                          nullptr, true, allowEmpty, parent);
  return static_cast<int>(dialog.DoModal());
}

int OvMultiSelectItemDialog(const char* caption, const char* message, const char* header,
                            const std::vector<std::string>& items, std::vector<int>* checked, bool allowEmpty,
                            CWnd* parent) {
  SelectItemDialog dialog(GuiDialogIds::kSelectItems, caption, message, header, items, checked, nullptr, {}, nullptr,
                          false, allowEmpty, parent);
  return static_cast<int>(dialog.DoModal());
}

int OvOptionMultiSelectItemDialog(const char* caption, const char* message, const char* header,
                                  const std::vector<std::string>& items, std::vector<int>* chosen,
                                  const std::vector<std::string>& options, int* option, bool singleSelect,
                                  bool allowEmpty, CWnd* parent) {
  // The first entry of chosen gives the starting row, so {4, 7} starts on row 4; an empty or null
  // chosen starts with none. The answer comes back through chosen, because OnOK writes the row
  // there too.
  int selected = singleSelect && chosen != nullptr && !chosen->empty() ? chosen->front() : -1;
  SelectItemDialog dialog(GuiDialogIds::kSelectItemsOptions, caption, message, header, items, chosen,
                          singleSelect ? &selected : nullptr, options, option, singleSelect, allowEmpty, parent);
  return static_cast<int>(dialog.DoModal());
}

BEGIN_MESSAGE_MAP(SelectItemDialog, OvDialog)
ON_NOTIFY(NM_DBLCLK, 16242, &SelectItemDialog::OnDblClk)
ON_COMMAND(1025, &SelectItemDialog::OnSelectAll)
ON_COMMAND(1026, &SelectItemDialog::OnUnselectAll)
ON_COMMAND(1027, &SelectItemDialog::OnComplement)
ON_COMMAND(1028, &SelectItemDialog::OnSelectMarked)
ON_COMMAND(1029, &SelectItemDialog::OnUnselectMarked)
ON_UPDATE_COMMAND_UI(IDOK, &SelectItemDialog::OnUpdateOK)
ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

SelectItemDialog::SelectItemDialog(UINT templateId, const char* caption, const char* message, const char* header,
                                   const std::vector<std::string>& items, std::vector<int>* checked, int* selected,
                                   std::vector<std::string> options, int* option, bool singleSelect, bool allowEmpty,
                                   CWnd* parent)
    : OvDialog((OvRegisterGuiDialogTemplates(), templateId), OvSafeOwner(parent), 0xFFFFFFFFu),
      m_caption(caption ? caption : ""),
      m_message(message ? message : ""),
      m_header(header ? header : ""),
      m_items(items),
      m_options(std::move(options)),
      m_option(option),
      m_selected(selected),
      m_checked(checked),
      m_allowEmpty(allowEmpty),
      m_singleSelect(singleSelect) {
  // Single-select code can then use m_selected without a caller's variable; m_ownSelected starts
  // at -1, so no row is preselected.
  if (m_singleSelect && m_selected == nullptr) m_selected = &m_ownSelected;
}

void SelectItemDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, GuiDialogIds::kSelectList, m_list);
}

void SelectItemDialog::SizeToMessage() {
  using namespace GuiDialogIds;
  // The wrapped copy, limited to 80 characters a line, serves for measuring; the control receives
  // m_message itself in OnInitDialog.
  std::string wrapped = m_message.str();
  LimitLineLength::ByCharacters(wrapped.data(), 80);
  CWnd* message = GetDlgItem(kSelectMessage);
  if (message == nullptr) return;
  const CRect needed = LimitLineLength::GetBoundsRect(wrapped.c_str(), GetFont());
  CRect client;
  message->GetClientRect(&client);
  // a widens the dialog and is never negative, while b may be: a text needing 20 pixels in a
  // control 32 high gives b = -12, and everything below moves up by 12.
  const int a = std::max(0, static_cast<int>(needed.Width() - client.Width()));
  int b = static_cast<int>(needed.Height() - client.Height());
  if (m_message.IsEmpty()) b -= FromDlgY(4);
  CRect r = RectIn(*this, kSelectMessage);
  Place(*this, kSelectMessage, CRect(r.left, r.top, r.right + a, r.bottom + b));

  int g = 0;
  const int count = static_cast<int>(m_options.size());
  if (count >= 2) {
    CRect first = RectIn(*this, kOptionIds[0]);
    CRect second = RectIn(*this, kOptionIds[1]);
    // The distance between the first two buttons sets the pitch for the rest: with s = 20 the
    // third lands 20 below the second and the fourth 40 below.
    const int s = second.top - first.top;
    first = CRect(first.left, first.top + b, first.right + a, first.bottom + b);
    second = CRect(second.left, second.top + b, second.right + a, second.bottom + b);
    Place(*this, kOptionIds[0], first);
    Place(*this, kOptionIds[1], second);
    for (int i = 2; i < 6; ++i) {
      if (i < count) {
        CRect placed = second;
        placed.OffsetRect(0, s * (i - 1));
        Place(*this, kOptionIds[i], placed);
      } else if (CWnd* w = GetDlgItem(kOptionIds[i])) {
        w->ShowWindow(SW_HIDE);
      }
    }
    // The first two options need no extra room. Each further one pushes the list down by s, so
    // five options with s = 20 give g = 60.
    g = std::min(count - 2, 4) * s;
  } else if (count == 0) {
    for (UINT id : kOptionIds)
      if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  }
  r = RectIn(*this, kSelectList);
  // Room for up to eight rows without scrolling: a row of a list with check
  // boxes takes about 17 dialog units of height on the desktop, its header
  // 14 (the template's height showed four of five to eight rows).
  const int rows = std::min(static_cast<int>(m_items.size()), 8);
  // The list may grow but not shrink here: three items ask for 14 + 17 * 3 = 65 dialog units,
  // eight or more for 150, and e is 0 if the list is already that tall.
  const int e = std::max(0, static_cast<int>(FromDlgY(14 + 17 * rows) - r.Height()));
  Place(*this, kSelectList, CRect(r.left, r.top + b + g, r.right + a, r.bottom + b + g + e));
  for (int id : {IDOK, IDCANCEL}) {
    r = RectIn(*this, id);
    r.OffsetRect(a, b + g + e);
    Place(*this, id, r);
  }
  CRect window;
  GetWindowRect(&window);
  const CSize size(window.Width() + a, window.Height() + b + g + e);
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
  SetMinTrackSize(size);
}

BOOL SelectItemDialog::OnInitDialog() {
  using namespace GuiDialogIds;
  // Runs before the base class call, which attaches m_list through DoDataExchange, so
  // SizeToMessage has to reach the controls by id. It must also precede the AddAnchor calls, which
  // start from the positions laid out here.
  SizeToMessage();
  OvDialog::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  if (m_header.IsEmpty()) {
    // A list without a caption shows no header: its rows start at its top,
    // where a header left standing would cover the first of them (a single
    // template offered then showed as an empty list).
    m_list.ModifyStyle(0, LVS_NOCOLUMNHEADER);
    if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) header->ShowWindow(SW_HIDE);
  }
  m_list.AddColumn(m_header, client.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4, LVCFMT_LEFT);
  m_list.EnableColumnAutoSize(true, 10);
  for (const std::string& item : m_items) m_list.AddItem(item.c_str());

  // *m_option counts from 1, so a value of 2 checks the second button; a null pointer or a number
  // without a button checks none.
  for (std::size_t i = 0; i < m_options.size() && i < 6; ++i) {
    SetDlgItemText(kOptionIds[i], m_options[i].c_str());
    CheckDlgButton(kOptionIds[i], m_option != nullptr && *m_option == static_cast<int>(i) + 1 ? 1 : 0);
  }
  SetWindowText(m_caption.IsEmpty() ? OvSystemInfo::GetApplicationName() : m_caption);
  SetDlgItemText(kSelectMessage, m_message);

  const int count = static_cast<int>(m_items.size());
  if (m_singleSelect) {
    m_list.ModifyStyle(0, LVS_SINGLESEL);
    if (m_selected != nullptr && *m_selected >= 0 && *m_selected < count) {
      m_list.SetSelIndex(*m_selected);
      m_list.SetTopIndex(*m_selected);
    }
  } else {
    // The style has to be on before SetCheckedIndexes, because the list keeps check marks in state
    // images that this style adds. Rows outside the list are dropped from the caller's choice.
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    if (m_checked != nullptr) {
      std::vector<int> valid;
      for (int row : *m_checked)
        if (row >= 0 && row < count) valid.push_back(row);
      m_list.SetCheckedIndexes(valid, true);
    }
  }
  AddAnchor(kSelectMessage, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kSelectList, TOP_LEFT, BOTTOM_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  m_list.SetFocus();
  return FALSE;
}

// Check-box mode counts check marks, not highlighted rows, so a row that is highlighted but
// unchecked does not enable OK.
bool SelectItemDialog::CanFinish() {
  if (m_allowEmpty) return true;
  if (m_singleSelect) return m_list.GetSelIndex() >= 0;
  return m_list.GetCheckedItemCount() > 0;
}

void SelectItemDialog::OnUpdateOK(CCmdUI* cmdUI) { cmdUI->Enable(CanFinish() ? TRUE : FALSE); }

void SelectItemDialog::OnOK() {
  const int count = static_cast<int>(m_options.size());
  if (count >= 2) {
    // chosen stays 0 if no button is checked. The dialog then remains open with no result written,
    // because the outputs are filled after this test.
    int chosen = 0;
    for (int i = 0; i < 6 && i < count; ++i)
      if (IsDlgButtonChecked(kOptionIds[i])) chosen = i + 1;
    if (chosen < 1 || chosen > count) {
      OvMessageBox(this, "No option is selected", nullptr, MB_OK);
      return;
    }
    if (m_option != nullptr) *m_option = chosen;
  }
  if (!m_singleSelect) {
    if (m_checked != nullptr) m_list.GetCheckedIndexes(*m_checked);
  } else {
    const int row = m_list.GetSelIndex();
    if (m_selected != nullptr) *m_selected = row;
    // No row chosen (allowed empty) leaves no row rather than -1.
    if (m_checked != nullptr) *m_checked = row >= 0 ? std::vector<int>{row} : std::vector<int>{};
  }
  OvDialog::OnOK();
}

void SelectItemDialog::OnDblClk(NMHDR*, LRESULT* result) {
  if (result) *result = 0;
  if (m_singleSelect && m_list.GetSelIndex() >= 0) OnOK();
}

void SelectItemDialog::OnContextMenu(CWnd* window, CPoint point) {
  if (m_singleSelect || window != &m_list) return;
  CMenu menu;
  menu.CreatePopupMenu();
  // Marked rows are the highlighted ones; with none highlighted, the two entries that act on them
  // are left out.
  if (m_list.GetSelectedCount() > 0) {
    menu.AppendMenu(MF_STRING, kSelectMarked, "Select All Marked Items");
    menu.AppendMenu(MF_STRING, kUnselectMarked, "Unselect All Marked Items");
    menu.AppendMenu(MF_SEPARATOR);
  }
  menu.AppendMenu(MF_STRING, kSelectAllItems, "Select All Items");
  menu.AppendMenu(MF_STRING, kUnselectAllItems, "Unselect All Items");
  menu.AppendMenu(MF_STRING, kSelectComplement, "Select Complement");
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  menu.DestroyMenu();
}

void SelectItemDialog::OnSelectAll() {
  m_list.CheckAllItems(true);
  m_list.SelectAllItems(true);
}

void SelectItemDialog::OnUnselectAll() {
  m_list.CheckAllItems(false);
  m_list.SelectAllItems(false);
}

void SelectItemDialog::OnComplement() {
  // The complement is taken of the highlighted rows, not of the checked ones, and the checks are
  // then made to match: with rows 0 and 1 of four highlighted, rows 2 and 3 end up highlighted and
  // checked.
  m_list.ComplementSelection();
  m_list.CheckAllItems(false);
  std::vector<int> rows;
  m_list.GetSelIndexes(rows);
  m_list.SetCheckedIndexes(rows, true);
}

void SelectItemDialog::OnSelectMarked() {
  std::vector<int> rows;
  m_list.GetSelIndexes(rows);
  m_list.SetCheckedIndexes(rows, true);
}

void SelectItemDialog::OnUnselectMarked() {
  std::vector<int> rows;
  m_list.GetSelIndexes(rows);
  m_list.SetCheckedIndexes(rows, false);
}

// The class-name dialog.

SelectNewClassDialog::SelectNewClassDialog(const std::vector<std::string>& names, bool phase, CWnd* parent)
    : OvDialog((OvRegisterGuiDialogTemplates(), GuiDialogIds::kSelectClass), OvSafeOwner(parent), 0xFFFFFFFFu),
      m_names(names),
      m_phase(phase) {}

BOOL SelectNewClassDialog::OnInitDialog() {
  using namespace GuiDialogIds;
  OvDialog::OnInitDialog();
  const UINT used = m_phase ? kClassList : kClassEditable;
  if (CWnd* other = GetDlgItem(m_phase ? kClassEditable : kClassList)) other->ShowWindow(SW_HIDE);
  SetDlgItemText(kClassLabel, m_phase ? "Phase:" : "Class:");
  SetDlgItemText(kClassInstruction,
                 m_phase ? "Select an existing phase." : "Select an existing class or enter a new name.");
  m_combo.SubclassDlgItem(used, this);
  // OnOK takes index 0 to mean no class, so this line has to be added first and must stay on top.
  m_combo.AddString("No Class");
  int highest = 0;
  for (const std::string& name : m_names) {
    m_combo.AddString(name.c_str());
    int number = 0;
    if (OvString::ToInt(name.c_str(), number)) highest = std::max(highest, number);
  }
  // A number is proposed if there are at least as many names as the highest number: 1, 2 and 3
  // propose 4, while 1 and 5 propose nothing, as two names are fewer than 5. An empty list
  // proposes 1, and names without a number among them propose nothing.
  if (m_names.empty() || (highest > 0 && static_cast<long long>(m_names.size()) >= highest)) {
    const int index = m_combo.AddString(OvString::ToString(highest + 1, "%d"));
    m_combo.SetCurSel(index);
  }
  m_combo.SetEditSel(0, -1);
  AddAnchor(kClassInstruction, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kClassEditable, TOP_LEFT, TOP_RIGHT);
  AddAnchor(kClassList, TOP_LEFT, TOP_RIGHT);
  AddAnchor(IDOK, BOTTOM_RIGHT);
  AddAnchor(IDCANCEL, BOTTOM_RIGHT);
  m_combo.SetFocus();
  return FALSE;
}

void SelectNewClassDialog::OnOK() {
  // A typed name leaves the combo with no current selection, which is -1 and not 0, so its text is
  // taken like that of a picked line.
  if (m_combo.GetCurSel() != 0) {
    m_combo.GetWindowText(m_selected);
  } else {
    m_selected.Empty();
  }
  OvDialog::OnOK();
}
