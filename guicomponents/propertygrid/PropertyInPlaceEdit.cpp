/*
 * Editors placed over a row of a property list: a text edit, a drop-down list and three fields
 * with a browse button. They report a new value by sending PLM_SETDATA, without the value itself,
 * to their owner or else their parent. Leaving a text field commits it, so keys that hand the
 * focus back to the list need no commit of their own. The drop-down and browse editors are
 * composites whose child windows report to them, by command or private message, before they report
 * outward.
 */
#include "guicomponents/propertygrid/PropertyInPlaceEdit.h"

#include <algorithm>

#include "guicomponents/GuiWinDefs.h"
#include "platform/window/CDC.h"
#include "platform/window/ColorDialog.h"
#include "platform/window/FolderBrowseDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/WinDefs.h"
#include "platform/window/CFileDialog.h"
#include "platform/win/Shell.h"

// An owner set explicitly takes the notices in place of the parent, so an editor can sit in one
// window and report to another.
CWnd* PropertyEditorOwner(CWnd* editor) {
  if (editor == nullptr) return nullptr;
  CWnd* owner = editor->GetOwner();
  return owner != nullptr ? owner : editor->GetParent();
}

namespace {
// Flat look of a push button (not in the window layer's style list).
constexpr DWORD kButtonFlat = 0x8000;
int TextHeight(CWnd* fontSource) {
  CClientDC dc(fontSource);
  // The height must be measured in the font the text will be drawn with. The earlier font is put
  // back below before the device context is released.
  CFont* old = fontSource != nullptr && fontSource->GetFont() ? dc.SelectObject(fontSource->GetFont()) : nullptr;
  const int height = dc.GetTextExtent("DummyText").cy;
  if (old != nullptr) dc.SelectObject(old);
  return height;
}
// Keys an in-place edit hands to the list instead of handling them.
bool HandOver(CWnd* edit, CWnd* list, const MSG* msg) {
  if (msg == nullptr || msg->message != WM_KEYDOWN) return false;
  const UINT key = static_cast<UINT>(msg->wParam);
  if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE) {
    // Moving the focus makes the edit lose it, and its kill-focus handler then stores the text.
    // The key counts as handled even without a list.
    if (list != nullptr) list->SetFocus();
    return true;
  }
  if (key == VK_UP || key == VK_DOWN) {
    if (list != nullptr) {
      // The focus moves first, which commits the text while the list still stands on the edited
      // row; only then does the arrow key reach the list and change the row.
      list->SetFocus();
      list->SendMessage(msg->message, msg->wParam, msg->lParam);
    }
    (void)edit;
    return true;
  }
  return false;
}
}  // namespace

// ---------------------------------------------------------------- edit

BEGIN_MESSAGE_MAP(PropertyInPlaceEdit, CEdit)
  ON_WM_CREATE()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

PropertyInPlaceEdit::PropertyInPlaceEdit(const CString& initialText) : m_initialText(initialText) {}

// Centres a strip one text line high in rect, with 3 pixels free at each side. For a rect of 10,20
// to 110,40 and a text height of 14 the strip runs from 13,23 to 107,37. The parent only supplies
// the font; the result is in the same coordinates as rect.
CRect PropertyInPlaceEdit::EditBand(CWnd* parent, CRect rect) {
  const int textHeight = TextHeight(parent);
  CRect band(rect.left + 3, 0, rect.right - 3, 0);
  band.top = rect.top + (rect.Height() - textHeight) / 2;
  band.bottom = band.top + textHeight;
  return band;
}

PropertyInPlaceEdit* PropertyInPlaceEdit::CreateInPlaceControl(const char* text, CWnd* parent, CRect rect,
                                                               unsigned long style, ValidateFunc validate,
                                                               void* user) {
  auto* edit = new PropertyInPlaceEdit(CString(text));
  edit->m_validate = validate;
  edit->m_user = user;
  if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, EditBand(parent, rect), parent, 1)) {
    delete edit;
    return nullptr;
  }
  return edit;
}

int PropertyInPlaceEdit::OnCreate(void*) {
  // The font and text can be set only now that the window exists, which is why the constructor
  // merely stores the text.
  if (GetParent() != nullptr) SetFont(GetParent()->GetFont(), FALSE);
  SetWindowText(m_initialText);
  return 0;
}

void PropertyInPlaceEdit::SetText(const CString& text) {
  m_initialText = text;
  SetWindowText(text);
  // Puts the caret behind the last character with nothing selected, so typing adds to the text
  // instead of replacing it.
  SetSel(text.GetLength(), text.GetLength());
}

void PropertyInPlaceEdit::MoveControl(CRect rect) { MoveWindow(EditBand(GetParent(), rect), FALSE); }

void PropertyInPlaceEdit::ProcessData() {
  // Sent, not posted, so the owner has dealt with the new value by the time this returns.
  if (CWnd* owner = PropertyEditorOwner(this)) owner->SendMessage(PLM_SETDATA, 0, 0);
}

BOOL PropertyInPlaceEdit::PreTranslateMessage(void* msg) {
  if (HandOver(this, GetParent(), static_cast<const MSG*>(msg))) return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

void PropertyInPlaceEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // Validation runs before the owner is told, so a text the callback corrects is the one the owner
  // finds.
  if (m_validate != nullptr) m_validate(this, m_user);
  ProcessData();
}

// ---------------------------------------------------------------- drop-down list

BEGIN_MESSAGE_MAP(PropertyInPlaceComboBoxListBox, CListBox)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

void PropertyInPlaceComboBoxListBox::Confirm() {
  CWnd* owner = GetOwner();
  if (owner == nullptr) return;
  // The mouse is let go before the owner hides the list; otherwise clicks would keep going to a
  // hidden window.
  ReleaseCapture();
  const int cur = GetCurSel();
  // The index and the entry's data travel along. With nothing selected the index is -1, which the
  // combo's SetCurSel refuses, so the shown text stays.
  owner->SendMessage(PLM_SELECTIONOK, static_cast<WPARAM>(cur), static_cast<LPARAM>(GetItemData(cur)));
}

// Needed because ToggleList captures the mouse: presses and releases far outside the list arrive
// here too, with points beyond its client area.
bool PropertyInPlaceComboBoxListBox::InClient(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  return client.PtInRect(point) != FALSE;
}

// A press beside the open list takes the highlighted entry; it does not
// cancel.
void PropertyInPlaceComboBoxListBox::OnLButtonDown(UINT, CPoint point) {
  if (InClient(point))
    Default();
  else
    Confirm();
}

void PropertyInPlaceComboBoxListBox::OnLButtonUp(UINT, CPoint point) {
  // Releasing the button over the list takes the entry, while releasing it elsewhere leaves the
  // list open.
  if (InClient(point))
    Confirm();
  else
    Default();
}

void PropertyInPlaceComboBoxListBox::OnMouseMove(UINT flags, CPoint point) {
  if ((flags & MK_LBUTTON) != 0 && InClient(point)) {
    BOOL outside = FALSE;
    const int index = ItemFromPoint(point, outside);
    // Selecting only when the entry changes avoids redrawing the list for each small movement.
    if (!outside && index >= 0 && index != GetCurSel()) SetCurSel(index);
    return;
  }
  Default();
}

void PropertyInPlaceComboBoxButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  CRect r(dis->rcItem);
  // The arrow looks pressed while the list is open. HideList invalidates the button so that it is
  // drawn released again.
  const bool open = m_list != nullptr && m_list->GetSafeHwnd() != nullptr && m_list->IsWindowVisible();
  dc->DrawFrameControl(&r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT | (open ? DFCS_PUSHED : 0));
}

BEGIN_MESSAGE_MAP(PropertyInPlaceComboBoxEdit, CEdit)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void PropertyInPlaceComboBoxEdit::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
  CFont* old = GetFont() != nullptr ? dc.SelectObject(GetFont()) : nullptr;
  dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  dc.SetBkColor(GetSysColor(COLOR_WINDOW));
  CString text;
  GetWindowText(text);
  // The 3 pixel inset equals that of EditBand, so the text keeps its place beside the plain edits.
  CRect t(r.left + 3, r.top, r.right - 3, r.bottom);
  dc.DrawText(text, &t, DT_SINGLELINE | DT_VCENTER);
  if (old != nullptr) dc.SelectObject(old);
}

void PropertyInPlaceComboBoxEdit::OnLButtonDown(UINT, CPoint) {
  // Poses as a click of the arrow button, whose id is 1, so pressing the text opens or closes the
  // list as well. The edit's own mouse handling is not run.
  if (CWnd* composite = GetOwner()) composite->SendMessage(WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
  Invalidate(TRUE);
}

BOOL PropertyInPlaceComboBoxListBox::PreTranslateMessage(void* msg) {
  const MSG* m = static_cast<const MSG*>(msg);
  CWnd* owner = GetOwner();
  if (m != nullptr && m->message == WM_KEYDOWN && owner != nullptr) {
    const UINT key = static_cast<UINT>(m->wParam);
    if (key == VK_RETURN) {
      Confirm();
      return TRUE;
    }
    if (key == VK_ESCAPE || key == VK_TAB) {
      // Released before the message, as in Confirm, because the answer to it hides the list. Keys
      // other than Return, Escape and Tab go on to the list box, so the arrows move its selection.
      ReleaseCapture();
      owner->SendMessage(PLM_SELECTIONCANCEL, 0, 0);
      return TRUE;
    }
  }
  return CListBox::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(PropertyInPlaceComboBox, CWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(PLM_SELECTIONOK, &PropertyInPlaceComboBox::OnSelectionOk)
  ON_MESSAGE(PLM_SELECTIONCANCEL, &PropertyInPlaceComboBox::OnSelectionCancel)
  ON_MESSAGE(PLM_NEWSELECTION, &PropertyInPlaceComboBox::OnNewSelection)
END_MESSAGE_MAP()

PropertyInPlaceComboBox::~PropertyInPlaceComboBox() {
  // The list is a child of the page, not of this window, so it would not be destroyed together
  // with the combo.
  if (m_list.GetSafeHwnd() != nullptr) m_list.DestroyWindow();
}

PropertyInPlaceComboBox* PropertyInPlaceComboBox::CreateInPlaceControl(CWnd* parent, CRect rect) {
  auto* combo = new PropertyInPlaceComboBox;
  if (!combo->Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, 1)) {
    delete combo;
    return nullptr;
  }
  return combo;
}

int PropertyInPlaceComboBox::OnCreate(void*) {
  CWnd* list = GetParent();
  CFont* font = list != nullptr ? list->GetFont() : nullptr;
  CRect client;
  GetClientRect(&client);
  CRect mine = GetRectInParent();
  // The pop-up hangs below the property list, so it is a child of the page.
  CWnd* page = list != nullptr && list->GetParent() != nullptr ? list->GetParent() : list;
  // A first guess at the size; ToggleList sets the real height when it opens the list.
  CRect popup(mine.left, mine.bottom + 1, mine.right, mine.bottom + 128);
  if (list != nullptr && page != list) {
    // The rectangle is relative to the property list but the pop-up's parent is the page, so it is
    // converted by way of the screen. If the property list starts at 10,30 in the page, a corner
    // at 50,20 becomes 60,50.
    list->ClientToScreen(&popup);
    page->ScreenToClient(&popup);
  }
  // Created without WS_VISIBLE, so it stays hidden until ToggleList shows it.
  m_list.Create(WS_CHILD | WS_BORDER | WS_VSCROLL | guiwin::kLbsNotify, popup, page, 3);
  // The parent is the page, so without this owner the list's selection messages would not reach
  // the combo.
  m_list.SetOwner(this);
  if (font != nullptr) m_list.SetFont(font, FALSE);
  // The button is as wide as a scroll bar and the edit gets the rest. With a client width of 100
  // and an arrow of 17 the edit spans 0 to 83 and the button 83 to 100.
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  m_button.SetList(&m_list);
  m_button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(client.right - arrow, 0, client.right, client.bottom),
                  this, 1);
  m_button.SetOwner(this);
  m_edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, CRect(0, 0, client.right - arrow, client.bottom), this, 2);
  m_edit.SetOwner(this);
  if (font != nullptr) m_edit.SetFont(font, FALSE);
  return 0;
}

int PropertyInPlaceComboBox::AddString(const char* text, unsigned long data) {
  // The data is attached at the index the list reports, which need not be the last one should the
  // list sort its entries.
  const int index = m_list.AddString(text);
  return m_list.SetItemData(index, data);
}

void PropertyInPlaceComboBox::ResetContent() { m_list.ResetContent(); }
int PropertyInPlaceComboBox::GetCurSel() const { return m_list.GetCurSel(); }

int PropertyInPlaceComboBox::SetCurSel(int index, bool notify) {
  // An index out of range changes neither the selection nor the shown text.
  if (index < 0 || index >= m_list.GetCount()) return -1;
  const int result = m_list.SetCurSel(index);
  if (result < 0) return -1;
  CString text;
  m_list.GetText(index, text);
  m_edit.SetWindowText(text);
  // Callers that only load a value pass false, so that showing it is not reported back as a
  // change.
  if (notify) {
    if (CWnd* owner = PropertyEditorOwner(this)) owner->SendMessage(PLM_SETDATA, 0, 0);
  }
  return result;
}

int PropertyInPlaceComboBox::ListHeight() const {
  const int n = std::min(m_list.GetCount(), 8);
  if (n < 1) return 100;
  CClientDC dc(const_cast<CListBox*>(static_cast<const CListBox*>(&m_list)));
  if (m_list.GetFont() != nullptr) dc.SelectObject(m_list.GetFont());
  return n * dc.GetTextExtent("Dy").cy + 2;
}

void PropertyInPlaceComboBox::ResetListBoxHeight() {
  CRect client;
  GetClientRect(&client);
  CRect r = m_list.GetRectInParent();
  // Only the size changes: the list stays where it is and gets the combo's width less 1.
  m_list.MoveWindow(r.left, r.top, client.Width() - 1, ListHeight(), FALSE);
}

void PropertyInPlaceComboBox::MoveControl(CRect rect) {
  if (GetParent() != nullptr) {
    // The old area is marked for redrawing first, since the move itself repaints nothing.
    CRect old = GetRectInParent();
    GetParent()->InvalidateRect(&old, TRUE);
  }
  MoveWindow(&rect, FALSE);
  CRect popup(rect.left, rect.bottom + 1, rect.right, rect.bottom + 1 + m_list.GetRectInParent().Height());
  CWnd* list = GetParent();
  CWnd* page = m_list.GetParent();
  if (list != nullptr && page != nullptr && page != list) {
    list->ClientToScreen(&popup);
    page->ScreenToClient(&popup);
  }
  // The list follows the combo with its present size; the next ToggleList fits it to the combo
  // again.
  m_list.MoveWindow(popup.left, popup.top, m_list.GetRectInParent().Width(), popup.Height(), FALSE);
}

void PropertyInPlaceComboBox::ToggleList() {
  if (m_list.IsWindowVisible()) {
    HideList();
    return;
  }
  // Worked out at each opening, because the row may have moved and entries may have been added
  // since.
  CRect mine = GetRectInParent();
  CRect popup(mine.left, mine.bottom + 1, mine.right, mine.bottom + 1 + ListHeight());
  CWnd* list = GetParent();
  CWnd* page = m_list.GetParent();
  if (list != nullptr && page != nullptr && page != list) {
    list->ClientToScreen(&popup);
    page->ScreenToClient(&popup);
  }
  m_list.MoveWindow(&popup, FALSE);
  m_list.ShowWindow(SW_SHOW);
  // The focus brings Return and Escape to the list's PreTranslateMessage. The capture brings it
  // the presses beside the list, which close it.
  m_list.SetFocus();
  m_list.SetCapture();
}

void PropertyInPlaceComboBox::HideList() {
  // Taken before hiding, so that the page can redraw what the list had covered.
  CRect covered = m_list.GetRectInParent();
  m_list.ShowWindow(SW_HIDE);
  m_button.Invalidate(FALSE);
  if (m_list.GetParent() != nullptr) m_list.GetParent()->InvalidateRect(&covered, FALSE);
}

BOOL PropertyInPlaceComboBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both the arrow button and a press on the text arrive with this id.
  if (LOWORD(wParam) == 1) {
    ToggleList();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void PropertyInPlaceComboBox::OnLButtonDblClk(UINT, CPoint) {
  const int count = m_list.GetCount();
  if (count < 2) return;
  const int cur = m_list.GetCurSel();
  // Steps to the next entry and wraps round: of 3 entries, 0 leads to 1 and 2 leads back to 0.
  // Nothing selected, -1, also leads to 0.
  SetCurSel(cur < 0 || cur >= count - 1 ? 0 : cur + 1, true);
}

LRESULT PropertyInPlaceComboBox::OnSelectionOk(WPARAM wParam, LPARAM) {
  HideList();
  // Told not to notify, since the line after it does so. The owner thus hears of the choice once,
  // and also when the index was refused.
  SetCurSel(static_cast<int>(wParam), false);
  if (CWnd* owner = PropertyEditorOwner(this)) owner->SendMessage(PLM_SETDATA, 0, 0);
  return 1;
}

LRESULT PropertyInPlaceComboBox::OnSelectionCancel(WPARAM, LPARAM) {
  HideList();
  return 1;
}

LRESULT PropertyInPlaceComboBox::OnNewSelection(WPARAM wParam, LPARAM) {
  const int count = m_list.GetCount();
  if (count == 0) return 1;
  const int cur = m_list.GetCurSel();
  // VK_UP steps back and any other value steps forward. Unlike the double click this stops at both
  // ends. With nothing selected, up does nothing and down takes entry 0.
  if (wParam == VK_UP) {
    if (cur > 0) SetCurSel(cur - 1, true);
  } else if (cur < count - 1) {
    SetCurSel(cur + 1, true);
  }
  return 1;
}

// ---------------------------------------------------------------- browse editors

BEGIN_MESSAGE_MAP(PropertyInPlaceEditAndBrowse::BrowseEdit, CEdit)
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

BOOL PropertyInPlaceEditAndBrowse::BrowseEdit::PreTranslateMessage(void* msg) {
  // The edit's parent is the composite, so the property list that is to get the key is one level
  // further up.
  CWnd* composite = GetParent();
  if (HandOver(this, composite != nullptr ? composite->GetParent() : nullptr, static_cast<const MSG*>(msg)))
    return TRUE;
  return CEdit::PreTranslateMessage(msg);
}

void PropertyInPlaceEditAndBrowse::BrowseEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  // A private message to the composite, which OnEditDone answers. The edit does not tell the owner
  // itself because m_data has to be brought up to date first.
  if (GetParent() != nullptr) GetParent()->SendMessage(WM_USER + 100, 0, 0);
}

BEGIN_MESSAGE_MAP(PropertyInPlaceEditAndBrowse, CWnd)
  ON_WM_CREATE()
  ON_WM_LBUTTONDBLCLK()
  ON_MESSAGE(WM_USER + 100, &PropertyInPlaceEditAndBrowse::OnEditDone)
END_MESSAGE_MAP()

BOOL PropertyInPlaceEditAndBrowse::CreateComposite(CWnd* parent, CRect rect) {
  return Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, 1);
}

int PropertyInPlaceEditAndBrowse::OnCreate(void*) {
  CRect client;
  GetClientRect(&client);
  CFont* font = GetParent() != nullptr ? GetParent()->GetFont() : nullptr;
  const int button = GetSystemMetrics(SM_CXVSCROLL);
  m_button.Create("...", WS_CHILD | WS_VISIBLE | kButtonFlat,
                  CRect(client.right - button, client.top, client.right, client.bottom), this, 1);
  m_button.SetOwner(this);
  CRect band = PropertyInPlaceEdit::EditBand(GetParent(), client);
  // Leaves 3 pixels between the text and the button: with a client width of 100 and a button of 17
  // the edit ends at 80.
  band.right = client.right - (button + 3);
  m_edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, band, this, 2);
  m_edit.SetOwner(this);
  if (font != nullptr) {
    m_button.SetFont(font, FALSE);
    m_edit.SetFont(font, FALSE);
  }
  return 0;
}

void PropertyInPlaceEditAndBrowse::SetData(const CString& data) {
  // Stored even while there is no edit window, so m_data can be used without one. The owner is not
  // notified from here.
  m_data = data;
  if (m_edit.GetSafeHwnd() != nullptr) {
    m_edit.SetWindowText(data);
    m_edit.SetSel(data.GetLength(), data.GetLength());
  }
}

void PropertyInPlaceEditAndBrowse::MoveControl(CRect rect) {
  if (GetParent() != nullptr) {
    CRect old = GetRectInParent();
    GetParent()->InvalidateRect(&old, TRUE);
  }
  MoveWindow(&rect, FALSE);
}

void PropertyInPlaceEditAndBrowse::Browse() {
  // OnBrowse is where the three kinds differ: it shows a dialog and puts the choice into m_data.
  // When it returns false, the text stays and the owner hears nothing.
  if (!OnBrowse()) return;
  m_edit.SetWindowText(m_data);
  if (CWnd* owner = PropertyEditorOwner(this)) owner->SendMessage(PLM_SETDATA, 0, 0);
}

BOOL PropertyInPlaceEditAndBrowse::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The edit has id 2, so its notifications fall through to the base class.
  if (LOWORD(wParam) == 1 && HIWORD(wParam) == BN_CLICKED) {
    Browse();
    return TRUE;
  }
  return CWnd::OnCommand(wParam, lParam);
}

void PropertyInPlaceEditAndBrowse::OnLButtonDblClk(UINT, CPoint) { Browse(); }

LRESULT PropertyInPlaceEditAndBrowse::OnEditDone(WPARAM, LPARAM) {
  CString text;
  m_edit.GetWindowText(text);
  // m_data takes over the typed text before the owner is told, so a value read in answer to the
  // message is the new one.
  SetData(text);
  if (CWnd* owner = PropertyEditorOwner(this)) owner->SendMessage(PLM_SETDATA, 0, 0);
  return 0;
}

PropertyInPlaceBrowseForFolder* PropertyInPlaceBrowseForFolder::CreateInPlaceControl(CWnd* parent, CRect rect) {
  auto* editor = new PropertyInPlaceBrowseForFolder;
  if (!editor->CreateComposite(parent, rect)) {
    delete editor;
    return nullptr;
  }
  return editor;
}

namespace {
int SelectStartFolder(HWND window, UINT message, LPARAM, LPARAM data) {
  // The dialog can take a selection only once it is initialized. TRUE says that data points to a
  // path string and not to an item list; the string must live until the dialog closes.
  if (message == BFFM_INITIALIZED && data != 0) ::SendMessage(window, BFFM_SETSELECTION, TRUE, data);
  return 0;
}
}  // namespace

bool PropertyInPlaceBrowseForFolder::OnBrowse() {
  // The browser's buffers are MAX_PATH long: a longer path is cut first.
  std::string buffer = m_data.str().substr(0, 259);
  char display[MAX_PATH] = {0};
  BROWSEINFO info{};
  info.hwndOwner = GetSafeHwnd();
  info.pszDisplayName = display;
  info.lpszTitle = "Select Folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = SelectStartFolder;
  info.lParam = reinterpret_cast<LPARAM>(buffer.c_str());
  // Blocks until the dialog is closed, so the local buffers handed over stay valid. Null means
  // that the user cancelled.
  LPITEMIDLIST item = SHBrowseForFolder(&info);
  if (item == nullptr) return false;
  char path[MAX_PATH] = {0};
  const bool ok = SHGetPathFromIDList(item, path) != FALSE;
  // The item list belongs to the caller and is freed before the result is looked at, so a failed
  // conversion frees it as well. In that case m_data keeps its old path.
  CoTaskMemFree(item);
  if (!ok) return false;
  m_data = path;
  return true;
}

PropertyInPlaceBrowseForFile* PropertyInPlaceBrowseForFile::CreateInPlaceControl(CWnd* parent, CRect rect) {
  auto* editor = new PropertyInPlaceBrowseForFile;
  if (!editor->CreateComposite(parent, rect)) {
    delete editor;
    return nullptr;
  }
  return editor;
}

SelectFileDialog::SelectFileDialog(LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent)
    : CFileDialog(FALSE, defExt, fileName, flags, filter, parent) {
  // FALSE above makes this a save dialog, which would call itself that; the title here and the
  // button text in OnInitDone present it as a plain choice of a file.
  m_ofn.lpstrTitle = "Select File";
}

void SelectFileDialog::OnInitDone() {
  CFileDialog::OnInitDone();
  // The button exists only when the dialog has been initialized, so its text cannot be set in the
  // constructor.
  SetControlText(IDOK, "Select");
}

bool PropertyInPlaceBrowseForFile::OnBrowse() {
  SelectFileDialog dialog(nullptr, m_data, OFN_HIDEREADONLY, nullptr, nullptr);
  if (dialog.DoModal() != IDOK) return false;
  m_data = dialog.GetPathName();
  return true;
}

PropertyInPlaceBrowseForColor* PropertyInPlaceBrowseForColor::CreateInPlaceControl(CWnd* parent, CRect rect) {
  auto* editor = new PropertyInPlaceBrowseForColor;
  if (!editor->CreateComposite(parent, rect)) {
    delete editor;
    return nullptr;
  }
  // The text is made from the colour and is not read back into one, so typing is shut off. The
  // edit exists only once CreateComposite has succeeded.
  editor->m_edit.SetReadOnly(TRUE);
  return editor;
}

CString PropertyInPlaceBrowseForColor::FormatEditString(COLORREF color) {
  CString text;
  // The lowest byte of a COLORREF is red, so 0x000080FF gives "R: 255 G: 128 B: 0".
  text.Format("R: %d G: %d B: %d", static_cast<int>(GetRValue(color)), static_cast<int>(GetGValue(color)),
              static_cast<int>(GetBValue(color)));
  return text;
}

void PropertyInPlaceBrowseForColor::SetData(COLORREF color) {
  // The number is the value and the text only shows it; both are set together here and in OnBrowse
  // so that they agree.
  m_color = color;
  PropertyInPlaceEditAndBrowse::SetData(FormatEditString(color));
}

bool PropertyInPlaceBrowseForColor::OnBrowse() {
  // Opens on the present colour. Cancelling returns before m_color or the text is touched.
  CColorDialog dialog(m_color, CC_FULLOPEN, nullptr);
  if (dialog.DoModal() != IDOK) return false;
  m_color = dialog.GetColor();
  m_data = FormatEditString(m_color);
  m_edit.SetWindowText(m_data);
  return true;
}
