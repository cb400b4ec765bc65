/*
 * Renames a prediction set through an edit control laid over its tab. StartTabRename creates the
 * control, and the keys that end it only move the focus to the tab client, so the work is done on
 * the loss of focus, in Finish. Finish acts once: it gives the name to the list, passes the
 * resulting caption to the view, the tab and the child window, and posts the close after which the
 * object deletes itself.
 */
#include "app/projectcreation/InPlaceEdit.h"

#include "app/core/CurrentDocument.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/lists/OzmiraListView.h"
#include "app/lists/PredictionsetListInterface.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/toolkit/docking/TabControl.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/WinDefs.h"

BEGIN_MESSAGE_MAP(InPlaceEdit, CEdit)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace {

// Goes from the tab's window to the view in its first pane and on to the list behind it. A pane
// without a list view gives null, and view is then set to null as well.
PredictionsetListInterface* ListOfTab(const CXTPTabManagerItem* item, CView** view) {
  CWnd* child = item != nullptr ? CWnd::FromHandle(item->GetHandle()) : nullptr;
  auto* listView = dynamic_cast<OzmiraListView*>(GetFirstPaneView(child));
  if (view != nullptr) *view = listView;
  return listView != nullptr ? dynamic_cast<PredictionsetListInterface*>(listView->GetListInterface()) : nullptr;
}

}  // namespace

CString InPlaceEdit::CleanName(const CString& text) {
  CString name(text);
  name.Trim();
  // Asterisks and blanks may alternate at the end, so one loop takes both: "Set 1 * *" becomes
  // "Set 1". A text of asterisks only becomes empty, which Finish ignores.
  int end = name.GetLength();
  while (end > 0 && (name[end - 1] == '*' || name[end - 1] == ' ' || name[end - 1] == '\t')) --end;
  return name.Left(end);
}

InPlaceEdit* InPlaceEdit::StartTabRename(CXTPTabManagerItem* item, CXTPTabClientWnd* client) {
  if (client == nullptr) return nullptr;
  if (item == nullptr) item = client->GetSelectedItem();
  if (item == nullptr) return nullptr;
  CFont* font = client->GetPaintManager() != nullptr ? client->GetPaintManager()->GetFont() : nullptr;
  int height = 16;
  {
    CClientDC dc(client);
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    height = dc.GetTextExtent("DummyText").cy;
    if (old != nullptr) dc.SelectObject(old);
  }
  const CRect tab = item->GetRect();
  CRect rect(tab.left + 4, 0, tab.right - 3, height);
  // Centres the edit in the tab: a tab from 2 to 26 with a text height of 16 puts it at 2 + (24 -
  // 16) / 2 = 6.
  rect.OffsetRect(0, tab.top + (tab.Height() - height) / 2);
  auto* edit = new InPlaceEdit(item, client);
  if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, client, 1)) {
    delete edit;
    return nullptr;
  }
  if (font != nullptr) edit->SetFont(font);
  edit->SetWindowText(item->GetCaption());
  edit->SetFocus();
  edit->SetSel(0, -1);
  return edit;
}

// Moving the focus sends the kill-focus message at once, so Finish has already run when this
// returns true.
bool InPlaceEdit::EndsEdit(UINT message, WPARAM key) {
  if (message != WM_KEYDOWN || (key != VK_TAB && key != VK_RETURN && key != VK_ESCAPE)) return false;
  // Escape keeps the text too: the edit ends as when it loses the focus.
  if (m_client != nullptr) m_client->SetFocus();
  return true;
}

BOOL InPlaceEdit::PreTranslateMessage(void* msg) {
  const auto* message = static_cast<const MSG*>(msg);
  if (message != nullptr && EndsEdit(message->message, message->wParam)) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

// Catches the same keys when they reach the window without passing through PreTranslateMessage.
LRESULT InPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (EndsEdit(message, wParam)) return 0;
  return CEdit::WindowProc(message, wParam, lParam);
}

void InPlaceEdit::OnKillFocus(CWnd*) { Finish(); }

void InPlaceEdit::Finish() {
  if (m_finished) return;
  // Set before the work starts, so a further loss of focus during the updates below does not
  // rename twice.
  m_finished = true;
  CString typed;
  GetWindowText(typed);
  const CString name = CleanName(typed);
  CView* view = nullptr;
  if (PredictionsetListInterface* list = ListOfTab(m_item, &view); list != nullptr && !name.IsEmpty()) {
    // The prediction set keeps its name when the project refuses the new one.
    list->SetCaption(name);
    const CString caption = list->GetCaption();
    if (auto* holder = dynamic_cast<OzDataSeriesHolder*>(view)) holder->SetTitle(caption);
    if (m_item != nullptr) {
      m_item->SetCaption(caption);
      // The tab asks its frame for the caption again at the next idle pass.
      if (CWnd* child = CWnd::FromHandle(m_item->GetHandle())) child->SetWindowText(caption);
    }
    if (m_client != nullptr) m_client->Refresh();
  }
  // The edit goes once the message that ended it is done with it.
  PostMessage(WM_CLOSE);
}

// Frees the object made with new in StartTabRename; a pointer kept from there is invalid from here
// on.
void InPlaceEdit::PostNcDestroy() { delete this; }
