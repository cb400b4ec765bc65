/*
 * Shows a tree beside a set of property sheets that share one place, and keeps the visible sheet
 * in step with the tree's selection. Sheets are registered under tree items with AddSheet, and an
 * item without one uses the sheet of its nearest ancestor. A selection change runs from the tree
 * through its EditItem to ShowSelectedSheet, which ends in the OnSheetSelected hook. A selection
 * with no sheet, or with two different ones, brings up the default sheet instead. The tree also
 * edits labels itself, with an edit box laid over the item.
 */
#include "plot/pages/PropertiesDialog.h"

#include <algorithm>
#include <string>

#include "guicomponents/GuiUtilities.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CmdUIUpdate.h"
#include "platform/window/DialogTemplate.h"
#include "plot/grid/GridLayout.h"
#include "plot/info/PlotInfo.h"
#include "plot/pages/PlotPageTemplates.h"

using namespace PlotPageIds;

namespace {
constexpr unsigned kNoHelpTopic = 0xFFFFFFFFu;
constexpr UINT kTreeBackground = 12003;
constexpr COLORREF kInactiveCaption = RGB(191, 205, 219);
constexpr DWORD kExControlParent = 0x00010000;
constexpr UINT kLabelEditId = 1;
}  // namespace

// ---- OvPlotTreeCtrl ----

// The box over a label while it is edited.
class OvPlotTreeCtrl::LabelEdit : public CEdit {
public:
  explicit LabelEdit(OvPlotTreeCtrl& tree) : m_tree(tree) {}

  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      // The comparison doubles as the cancel flag: Escape passes true and drops the text, Enter
      // passes false and keeps it.
      m_tree.FinishLabelEdit(wParam == VK_ESCAPE);
      return 0;
    }
    const LRESULT result = CEdit::DefWindowProc(message, wParam, lParam);
    // Losing the focus commits the text, just as Enter does. The base class handles the message
    // first, so the box has finished its own focus work before it is hidden.
    if (message == WM_KILLFOCUS && m_tree.IsEditingLabel()) m_tree.FinishLabelEdit(false);
    return result;
  }

private:
  OvPlotTreeCtrl& m_tree;
};

OvPlotTreeCtrl::OvPlotTreeCtrl() = default;
OvPlotTreeCtrl::~OvPlotTreeCtrl() = default;

// The tree takes ownership, so the item must come from new; the one set before is released.
void OvPlotTreeCtrl::SetEditItem(EditItem* item) { m_editItem.reset(item); }

bool OvPlotTreeCtrl::CanEdit(HTREEITEM item) { return m_editItem != nullptr && m_editItem->CanEdit(item); }

bool OvPlotTreeCtrl::EndLabelEdit(HTREEITEM item, const char* text) {
  if (m_editItem == nullptr || item == nullptr || text == nullptr) return false;
  // The handler hears of the new name before the tree shows it, and also when the tree has no
  // window. Empty text is passed on; only a null pointer is refused.
  m_editItem->ItemRenamed(item, text);
  if (m_hWnd != nullptr) SetItemText(item, text);
  return true;
}

bool OvPlotTreeCtrl::EditLabel(HTREEITEM item) {
  if (m_hWnd == nullptr || item == nullptr || !CanEdit(item)) return false;
  // An edit still open on another item is committed, not cancelled, before the new one starts.
  if (IsEditingLabel()) FinishLabelEdit(false);
  // Scrolling comes first because it moves the item, and the rectangle read next decides where the
  // box goes.
  EnsureVisible(item);
  CRect label;
  if (!GetItemRect(item, &label, TRUE)) return false;
  // In a client area 200 wide, a label from 20 to 60 gets a box reaching 140, and one from 120 to
  // 150 a box reaching 200. A label already longer than that keeps its own right edge.
  CRect client;
  GetClientRect(&client);
  // Room to type a longer name than the current one, within the tree.
  label.right = std::max<LONG>(label.right, std::min<LONG>(client.right, label.left + 120));
  // The box is made at the first edit and then reused; between edits it is only hidden.
  if (!m_labelEdit) m_labelEdit = std::make_unique<LabelEdit>(*this);
  if (m_labelEdit->GetSafeHwnd() == nullptr &&
      !m_labelEdit->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, label, this, kLabelEditId))
    return false;
  m_labelEdit->MoveWindow(label);
  m_labelEdit->SetWindowText(GetItemText(item));
  m_labelEdit->SetSel(0, -1);
  m_labelItem = item;
  m_labelEdit->ShowWindow(SW_SHOW);
  m_labelEdit->SetFocus();
  return true;
}

CEdit* OvPlotTreeCtrl::GetEditControl() const { return IsEditingLabel() ? m_labelEdit.get() : nullptr; }

void OvPlotTreeCtrl::FinishLabelEdit(bool cancel) {
  if (!IsEditingLabel()) return;
  HTREEITEM item = m_labelItem;
  // Cleared before the box is hidden and the focus moves, since both can send WM_KILLFOCUS to the
  // box, whose handler would otherwise finish the same edit again. The local copy still names the
  // item for the rename below.
  m_labelItem = nullptr;
  CString text;
  m_labelEdit->GetWindowText(text);
  m_labelEdit->ShowWindow(SW_HIDE);
  // The focus returns to the tree only if the box still has it. When the user ended the edit by
  // clicking another control, the focus stays there.
  if (GetFocus() == m_labelEdit.get()) SetFocus();
  if (!cancel) EndLabelEdit(item, text);
  Invalidate();
}

BOOL OvPlotTreeCtrl::PreTranslateMessage(void* message) {
  MSG* msg = static_cast<MSG*>(message);
  // Enter and Escape end the edit; the dialog around would take them for
  // OK and Cancel.
  if (msg != nullptr && IsEditingLabel() && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    // The box's own window procedure ends the edit; returning TRUE marks the key as handled, so it
    // goes no further.
    m_labelEdit->SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    return TRUE;
  }
  return OvTreeCtrl::PreTranslateMessage(message);
}

void OvPlotTreeCtrl::OnSelectionChanged() {
  OvTreeCtrl::OnSelectionChanged();
  if (m_editItem) m_editItem->SelectionChanged();
}

// ---- CColorStatic ----

CColorStatic::CColorStatic() : m_colour(kInactiveCaption) {}

// ---- PropertiesDialog ----

class PropertiesDialog::PropertiesEditItem : public OvPlotTreeCtrl::EditItem {
public:
  explicit PropertiesEditItem(PropertiesDialog& dialog) : m_dialog(dialog) {}
  // Refuses every item, so EditLabel and the context menu do nothing while this EditItem is the
  // one set.
  bool CanEdit(HTREEITEM) override { return false; }
  void ItemRenamed(HTREEITEM, const CString&) override {}
  void SelectionChanged() override { m_dialog.ShowSelectedSheet(); }

private:
  PropertiesDialog& m_dialog;
};

BEGIN_MESSAGE_MAP(PropertiesDialog, OvDialog)
  ON_COMMAND(kApply, &PropertiesDialog::OnApplyCommand)
  ON_COMMAND(kApplyToAll, &PropertiesDialog::OnApplyToAllCommand)
  ON_COMMAND(kHelp, &PropertiesDialog::OnHelpCommand)
  ON_COMMAND(kSaveSettings, &PropertiesDialog::OnSaveSettingsCommand)
  ON_COMMAND(kRename, &PropertiesDialog::OnRename)
  ON_UPDATE_COMMAND_UI(kHelp, &PropertiesDialog::OnUpdateHelpCommand)
  ON_UPDATE_COMMAND_UI(kSaveSettings, &PropertiesDialog::OnUpdateSaveSettings)
  ON_UPDATE_COMMAND_UI(kApply, &PropertiesDialog::OnUpdateApply)
  ON_UPDATE_COMMAND_UI(kApplyToAll, &PropertiesDialog::OnUpdateApplyToAll)
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

PropertiesDialog::PropertiesDialog(PlotInfo* info, CWnd* parent)
    : OvDialog((OvRegisterPlotPageTemplates(), kPropertiesDialog), parent, kNoHelpTopic),
      m_info(info),
      m_defaultSheet(""),
      m_defaultPage(kDefaultPage, 0, nullptr, kNoHelpTopic) {
  // The tree owns the item and is itself a member of this dialog, so the reference the item holds
  // does not outlive the dialog.
  m_tree.SetEditItem(new PropertiesEditItem(*this));
}

PropertiesDialog::~PropertiesDialog() = default;

void PropertiesDialog::DoDataExchange(CDataExchange* dx) {
  OvDialog::DoDataExchange(dx);
  DDX_Control(dx, kPlaceholder, m_placeholder);
  DDX_Control(dx, kTree, m_tree);
}

void PropertiesDialog::CreateChildSheet(CPropertySheet& sheet) {
  // A sheet that already has a window is left as it is, so passing it in again does no harm.
  if (sheet.m_hWnd != nullptr) return;
  sheet.Create(this, WS_CHILD | WS_VISIBLE, kExControlParent);
  // As a control parent the sheet lets Tab move into the controls of its pages; without WS_TABSTOP
  // it is not a stop of its own.
  sheet.ModifyStyleEx(0, kExControlParent);
  sheet.ModifyStyle(0, WS_TABSTOP);
}

BOOL PropertiesDialog::OnInitDialog() {
  OvDialog::OnInitDialog();
  ShowMaximiseButton();
  // TVS_SHOWSELALWAYS keeps the selection visible while the focus is in a page, so the user still
  // sees which item is being edited.
  m_tree.ModifyStyle(0, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS);
  m_tree.SetBkImage(kTreeBackground);
  // The placeholder is never shown; LayoutSheets reads its rectangle to place the sheets.
  m_placeholder.ShowWindow(SW_HIDE);
  m_defaultSheet.AddPage(&m_defaultPage);
  CreateChildSheet(m_defaultSheet);
  // Widening the dialog by 100 widens the tree by 50 and moves the placeholder's left edge by 50
  // and its right edge by 100. The placeholder does not grow in height, which is why LayoutSheets
  // takes the height from the tree.
  AddAnchor(kTree, TOP_LEFT, BOTTOM_CENTER);
  AddAnchor(kPlaceholder, TOP_CENTER, TOP_RIGHT);
  for (UINT id : {kHelp, kApplyToAll, kApply, static_cast<unsigned>(IDCANCEL), static_cast<unsigned>(IDOK)})
    AddAnchor(id, BOTTOM_RIGHT);
  AddAnchor(kSaveSettings, BOTTOM_LEFT);
  AddAnchor(kSeparator, BOTTOM_LEFT, BOTTOM_RIGHT);
  return TRUE;
}

// Needs the dialog's window, as the sheet becomes its child. The map keeps only the pointer, so
// the sheet must live as long as the dialog uses it. A second sheet for the same item replaces the
// first entry. The new window starts out visible and stays so until a layout or a selection hides
// it.
void PropertiesDialog::AddSheet(CPropertySheet* sheet, HTREEITEM item, bool singlePage) {
  if (sheet == nullptr) return;
  CreateChildSheet(*sheet);
  m_sheets[item] = SheetEntry{sheet, singlePage};
}

void PropertiesDialog::LayoutSheets() {
  if (m_placeholder.m_hWnd == nullptr) return;
  CRect place, tree;
  m_placeholder.GetWindowRect(&place);
  ScreenToClient(&place);
  m_tree.GetWindowRect(&tree);
  // A sheet whose largest page is taller than the room above the button
  // row makes the dialog taller by what is missing (the anchors move the
  // buttons down and stretch the tree), so no page is cut off.
  int needed = 0;
  for (auto& [item, entry] : m_sheets)
    if (entry.sheet->m_hWnd != nullptr) needed = std::max<int>(needed, entry.sheet->GetChildSheetSize().cy);
  if (m_defaultSheet.m_hWnd) needed = std::max<int>(needed, m_defaultSheet.GetChildSheetSize().cy);
  // With a tree 400 high and a sheet needing 450, the limit is 412, so the dialog grows by 38 and
  // the anchors stretch the tree to 438. The resize can come back here through OnSize, but 438 +
  // 12 is then no longer below 450, so the growth stops.
  if (needed > tree.Height() + 12) {
    CRect whole;
    GetWindowRect(&whole);
    SetWindowPos(nullptr, 0, 0, whole.Width(), whole.Height() + needed - (tree.Height() + 12),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_tree.GetWindowRect(&tree);
  }
  const int height = std::max<int>(tree.Height() + 12, needed);
  for (auto& [item, entry] : m_sheets) {
    if (entry.sheet->m_hWnd == nullptr) continue;
    // Each left offset is matched by twice as much width, so the sheet overhangs the placeholder
    // equally on both sides: for a placeholder from 100 to 300, a single page sheet spans 91 to
    // 309 and the others 93 to 307.
    if (entry.singlePage)
      entry.sheet->SetWindowPos(nullptr, place.left - 9, place.top - 4, place.Width() + 18, height,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    else
      entry.sheet->SetWindowPos(nullptr, place.left - 7, place.top - 6, place.Width() + 14, height,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    entry.sheet->ShowWindow(SW_HIDE);
  }
  if (m_defaultSheet.m_hWnd) {
    m_defaultSheet.SetWindowPos(nullptr, place.left - 7, place.top - 6, place.Width() + 14, height,
                                SWP_NOZORDER | SWP_NOACTIVATE);
    m_defaultSheet.ShowWindow(SW_HIDE);
  }
  // All sheets with a window were hidden above, so just the one for the selection comes back.
  if (CWnd* shown = GetSelectedSheet(); shown && shown->m_hWnd) shown->ShowWindow(SW_SHOW);
}

// Starts at the item itself, so a child's own sheet wins over its parent's. Returns null when no
// item up to the root has a sheet; without a tree window only the item itself is looked up.
const PropertiesDialog::SheetEntry* PropertiesDialog::FindSheetEntry(HTREEITEM item) const {
  for (HTREEITEM at = item; at != nullptr; at = m_tree.m_hWnd ? m_tree.GetParentItem(at) : nullptr) {
    auto it = m_sheets.find(at);
    if (it != m_sheets.end()) return &it->second;
  }
  return nullptr;
}

CWnd* PropertiesDialog::FindSheet(HTREEITEM item) const {
  const SheetEntry* entry = FindSheetEntry(item);
  return entry ? entry->sheet : nullptr;
}

// Works from the selection, not from what is visible, and never returns null, as the default sheet
// stands in for none or for a conflict. Selected items without a sheet are ignored, and items that
// resolve to the same sheet agree.
CWnd* PropertiesDialog::GetSelectedSheet() const {
  CPropertySheet* found = nullptr;
  if (m_tree.m_hWnd)
    for (HTREEITEM item = m_tree.GetFirstSelectedItem(); item != nullptr; item = m_tree.GetNextSelectedItem(item)) {
      const SheetEntry* entry = FindSheetEntry(item);
      if (entry == nullptr) continue;
      if (found != nullptr && found != entry->sheet)
        return const_cast<PlotSettingsPropertySheet*>(&m_defaultSheet);
      found = entry->sheet;
    }
  if (found) return found;
  return const_cast<PlotSettingsPropertySheet*>(&m_defaultSheet);
}

// Goes by real window visibility, so while the dialog itself is hidden the result is null even if
// a sheet has been chosen.
CWnd* PropertiesDialog::GetShownSheet() const {
  if (m_defaultSheet.m_hWnd && m_defaultSheet.IsWindowVisible())
    return const_cast<PlotSettingsPropertySheet*>(&m_defaultSheet);
  for (const auto& [item, entry] : m_sheets)
    if (entry.sheet->m_hWnd && entry.sheet->IsWindowVisible()) return entry.sheet;
  return nullptr;
}

// Leaves the default sheet alone; the caller has to show or hide it.
void PropertiesDialog::HideAllSheets() {
  for (auto& [item, entry] : m_sheets)
    if (entry.sheet->m_hWnd) entry.sheet->ShowWindow(SW_HIDE);
}

void PropertiesDialog::ShowSelectedSheet() {
  HideAllSheets();
  CPropertySheet* found = nullptr;
  std::vector<HTREEITEM> items;
  for (HTREEITEM item = m_tree.GetFirstSelectedItem(); item != nullptr; item = m_tree.GetNextSelectedItem(item)) {
    const SheetEntry* entry = FindSheetEntry(item);
    if (entry == nullptr) continue;
    if (found != nullptr && found != entry->sheet) {
      // Pages of two sheets cannot be edited together.
      if (m_defaultSheet.m_hWnd) m_defaultSheet.ShowWindow(SW_SHOW);
      return;
    }
    found = entry->sheet;
    // Collects the selected item, not the ancestor that owns the sheet, so the hook learns which
    // items are edited together. The fallbacks to the default sheet return without calling the
    // hook.
    items.push_back(item);
  }
  if (found == nullptr) {
    if (m_defaultSheet.m_hWnd) m_defaultSheet.ShowWindow(SW_SHOW);
    return;
  }
  if (m_defaultSheet.m_hWnd) m_defaultSheet.ShowWindow(SW_HIDE);
  if (found->m_hWnd) found->ShowWindow(SW_SHOW);
  OnSheetSelected(found, items);
}

// Selects one item from code and shows its sheet. An item that resolves to no sheet changes
// nothing, neither the selection nor the visible sheet.
void PropertiesDialog::SelectItem(HTREEITEM item) {
  const SheetEntry* entry = FindSheetEntry(item);
  if (entry == nullptr) return;
  for (auto& [other, e] : m_sheets)
    if (e.sheet != entry->sheet && e.sheet->m_hWnd) e.sheet->ShowWindow(SW_HIDE);
  if (m_defaultSheet.m_hWnd) m_defaultSheet.ShowWindow(SW_HIDE);
  if (entry->sheet->m_hWnd) entry->sheet->ShowWindow(SW_SHOW);
  if (m_tree.m_hWnd) {
    // Cleared first so that items of an earlier multiple selection do not stay selected beside
    // this one.
    m_tree.ClearSelection();
    m_tree.SelectItem(item);
    m_tree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
  }
  OnSheetSelected(entry->sheet, {item});
}

void PropertiesDialog::OnSheetSelected(CWnd*, const std::vector<HTREEITEM>&) {}

// Closes the gap left by the hidden button: Apply moves to the place of Apply to All, Cancel to
// that of Apply, and OK to that of Cancel. If one of the four buttons is missing, nothing is
// changed.
void PropertiesDialog::HideApplyToAll() {
  CWnd* toAll = GetDlgItem(kApplyToAll);
  CWnd* apply = GetDlgItem(kApply);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  CWnd* ok = GetDlgItem(IDOK);
  if (!toAll || !apply || !cancel || !ok) return;
  CRect first, second, third;
  toAll->GetWindowRect(&first);
  ScreenToClient(&first);
  apply->GetWindowRect(&second);
  ScreenToClient(&second);
  toAll->ShowWindow(SW_HIDE);
  apply->MoveWindow(&first);
  // The place of Cancel must be read before Cancel moves, since OK takes it over.
  cancel->GetWindowRect(&third);
  ScreenToClient(&third);
  cancel->MoveWindow(&second);
  ok->MoveWindow(&third);
  // An anchor remembers the position its control had when it was added. The moved buttons are
  // therefore anchored anew; with the old anchors the next resize would put them back.
  RemoveAnchor(kApplyToAll);
  for (UINT id : {kApply, static_cast<unsigned>(IDCANCEL), static_cast<unsigned>(IDOK)}) {
    RemoveAnchor(id);
    AddAnchor(id, BOTTOM_RIGHT);
  }
}

void PropertiesDialog::HideSaveSettings() {
  if (CWnd* save = GetDlgItem(kSaveSettings)) save->ShowWindow(SW_HIDE);
}

CPropertyPage* PropertiesDialog::ShownPageOf(HTREEITEM item) const {
  const SheetEntry* entry = FindSheetEntry(item);
  return entry ? entry->sheet->GetActivePage() : nullptr;
}

void PropertiesDialog::OnHelp() {
  HTREEITEM item = m_tree.GetSelectedItem();
  // With nothing selected, help falls back to the root item. OnUpdateHelp picks its page the same
  // way, so the button's state matches the page that would answer.
  if (item == nullptr) item = m_tree.GetRootItem();
  if (auto* page = dynamic_cast<OvPropertyPage*>(ShownPageOf(item))) page->OnHelp();
}

void PropertiesDialog::OnUpdateHelp(CCmdUI* cmdUI) {
  if (m_tree.m_hWnd == nullptr) return;
  HTREEITEM item = m_tree.GetSelectedItem();
  if (item == nullptr) item = m_tree.GetRootItem();
  auto* page = dynamic_cast<OvPropertyPage*>(ShownPageOf(item));
  cmdUI->Enable(page != nullptr && page->GetHelpTopicID() != kNoHelpTopic);
}

// Saving works on the plot's settings, which lack edits still waiting in the pages, so the command
// is enabled only when there is nothing to apply.
void PropertiesDialog::OnUpdateSaveSettings(CCmdUI* cmdUI) { cmdUI->Enable(!CanApply()); }
void PropertiesDialog::OnUpdateApply(CCmdUI* cmdUI) { cmdUI->Enable(CanApply()); }
void PropertiesDialog::OnUpdateApplyToAll(CCmdUI* cmdUI) { cmdUI->Enable(CanApplyToAll()); }

// An empty name stands for the default configuration and gets its own question. Only Yes returns
// true; closing the box counts as No.
bool PropertiesDialog::AskSaveSettings(const std::string& name) {
  CString question;
  if (name.empty())
    question = "Save current settings as default?";
  else
    question = CString("Save current settings to the \"") + name.c_str() + "\" configuration";
  return ::OvMessageBox(this, question, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void PropertiesDialog::OnSaveSettings() {
  if (m_info == nullptr) return;
  const std::string name = m_info->GetConfigName();
  if (AskSaveSettings(name)) m_info->SavePlotSettings(name.c_str(), true);
}

void PropertiesDialog::SaveGridSettings(GridLayout& grid) {
  const std::string name = grid.GetConfigName();
  if (AskSaveSettings(name)) grid.SavePlotSettings(name.c_str(), true);
}

void PropertiesDialog::OnRename() {
  if (HTREEITEM item = m_tree.GetSelectedItem()) m_tree.EditLabel(item);
}

void PropertiesDialog::OnSize(UINT type, int cx, int cy) {
  // The anchors must move the tree and the placeholder first, because LayoutSheets reads their new
  // rectangles. A size message that comes before the controls exist is harmless, as LayoutSheets
  // then returns at once.
  CResizableDialog::OnSize(type, cx, cy);
  LayoutSheets();
}

void PropertiesDialog::OnContextMenu(CWnd* window, CPoint point) {
  if (window != &m_tree || m_tree.m_hWnd == nullptr) return;
  CPoint local = point;
  // The point arrives in screen coordinates, while HitTest expects those of the tree.
  m_tree.ScreenToClient(&local);
  HTREEITEM item = m_tree.HitTest(local);
  if (item == nullptr || !m_tree.CanEdit(item)) return;
  // The right-clicked item must be selected before the menu opens, because OnRename edits
  // whichever item is selected.
  m_tree.SelectItem(item);
  // The window manager places the dialog, so its model knows no screen
  // place of its own and the point is the dialog's: the menu goes where the
  // pointer is, at the right click (a zero point asks for that).
  GUI::DisplayContextMenu(this, kRenameMenu, CPoint(0, 0), true, nullptr);
}
