/*
 * Connects task panel items to the program's command routing. On idle, UpdateItems wraps each item
 * that has a command in a CTaskPanelCmdUI, whose overrides carry what a handler sets over to the
 * item. Clicks go the other way, as commands posted to the main window.
 */
#include "app/core/controls/OvXtpTaskPanel.h"

#include "platform/window/CCmdTarget.h"
#include "platform/window/CWinApp.h"

OvXtpTaskPanel::CTaskPanelCmdUI::CTaskPanelCmdUI(CXTPTaskPanelGroupItem& item) : m_pItem(&item) {
  m_nID = item.GetID();
}

void OvXtpTaskPanel::CTaskPanelCmdUI::Enable(BOOL on) {
  CCmdUI::Enable(on);
  // Tells UpdateItems that a handler has decided the state, so it does not disable the item
  // afterwards.
  m_bEnableChanged = TRUE;
  m_pItem->SetEnabled(on);
}

void OvXtpTaskPanel::CTaskPanelCmdUI::SetCheck(int check) {
  CCmdUI::SetCheck(check);
  // A checked item is shown in bold: the panel's items have no check mark.
  m_pItem->SetBold(check != 0);
}

void OvXtpTaskPanel::CTaskPanelCmdUI::SetText(LPCTSTR text) {
  CCmdUI::SetText(text);
  CString caption = text != nullptr ? text : "";
  // Captions written for menus mark their access key with "&": "&Open" is shown as "Open".
  caption.Replace("&", "");
  m_pItem->SetCaption(caption);
}

OvXtpTaskPanel::OvXtpTaskPanel() {
  SetTheme(xtpTaskPanelThemeShortcutBarOffice2007);
  SetSelectItemOnFocus(TRUE);
}

void OvXtpTaskPanel::UpdateItems(CWnd* target, BOOL disableIfNoHandler) {
  for (int g = 0; g < GetGroupCount(); ++g) {
    CXTPTaskPanelGroup* group = GetAt(g);
    for (int i = 0; i < group->GetItemCount(); ++i) {
      CXTPTaskPanelGroupItem* item = group->GetAt(i);
      // Items without a command, such as those of AddTaskPanelTextItem, keep their state.
      if (item->GetID() == 0) continue;
      CTaskPanelCmdUI ui(*item);
      // A command the panel handles itself never reaches target.
      if (OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) continue;
      if (target != nullptr && target->OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr))
        continue;
      // Reached only when neither route handled the command.
      if (disableIfNoHandler && !ui.m_bEnableChanged) item->SetEnabled(FALSE);
    }
  }
}

void OvXtpTaskPanel::OnClick(CXTPTaskPanelGroupItem* item) {
  if (item == nullptr) return;
  if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, item->GetID());
}

LRESULT OvXtpTaskPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_IDLEUPDATECMDUI && IsWindowVisible()) {
    // The owner comes before the parent. Passing FALSE leaves items without a handler as they are.
    CWnd* target = GetOwner() != nullptr ? GetOwner() : GetParent();
    UpdateItems(target, FALSE);
  }
  return CXTPTaskPanel::WindowProc(message, wParam, lParam);
}

CXTPTaskPanelGroupItem* AddTaskPanelLinkItem(CXTPTaskPanelGroup* group, const char* text, UINT id, int image) {
  if (group == nullptr) return nullptr;
  CXTPTaskPanelGroupItem* item = group->AddLinkItem(id, image);
  const CString all = text != nullptr ? text : "";
  const int lineBreak = all.Find('\n');
  item->SetCaption(lineBreak >= 0 ? all.Left(lineBreak) : all);
  // "Copy\nCopies the plot" gives the caption "Copy" and the tooltip "Copies the plot"; a break at
  // the very end sets no tooltip.
  if (lineBreak >= 0 && lineBreak + 1 < all.GetLength()) item->SetTooltip(all.Mid(lineBreak + 1));
  return item;
}

CXTPTaskPanelGroupItem* AddTaskPanelTextItem(CXTPTaskPanelGroup* group, const char* text) {
  if (group == nullptr) return nullptr;
  // With the ID 0, UpdateItems passes the item over, so no handler can enable it again.
  CXTPTaskPanelGroupItem* item = group->AddLinkItem(0, -1);
  item->SetCaption(text);
  item->SetEnabled(FALSE);
  return item;
}
