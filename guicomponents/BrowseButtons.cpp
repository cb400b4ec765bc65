/*
 * Implements two buttons. The browse button sits at the right end of a buddy control and on a
 * click runs a folder or file dialog that fills the buddy, opens a menu, or notifies the parent.
 * The multi button shows one command of a menu and lets the user switch to another through a
 * drop-down arrow. Its setters store the command, TakeFromMenu derives text and image from it, and
 * Apply puts it on the window as control id. DrawItem also records the arrow's rectangle, which
 * OnLButtonDown needs to tell the arrow from the rest.
 */
#include "guicomponents/BrowseButtons.h"

#include "guicomponents/BrowseCtrl.h"

#include <cstdio>

#include "guicomponents/CCJMenu.h"
#include "guicomponents/GuiUtilities.h"
#include "platform/classlib/CMenu.h"
#include "platform/win/Shell.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "utilities/files/OvPath.h"

namespace {
constexpr DWORD kBsCenter = 0x0300;
constexpr DWORD kBsVCenter = 0x0C00;
}  // namespace

// ---------------------------------------------------------------- browse button

CString OvBrowseCtrlTexts::Load(UINT id) {
  CString text;
  if (!text.LoadString(id)) text.Empty();
  return text;
}

OvBrowseButton::OvBrowseButton() = default;
OvBrowseButton::~OvBrowseButton() = default;

// Searches downwards from 32767, the largest positive 16-bit id, to keep away from the low ids
// dialogs normally use. If neither is taken, the first button gets 32767 and the next 32766. 0
// means no parent or no free id.
UINT OvBrowseButton::GetNextID(CWnd* parent) const {
  if (parent == nullptr) return 0;
  for (UINT id = 32767; id >= 2; --id)
    if (parent->GetDlgItem(static_cast<int>(id)) == nullptr) return id;
  return 0;
}

// Returns 1 on success and 0 on failure. The buddy must already have a parent, since the button
// becomes its sibling.
int OvBrowseButton::Create(CWnd* buddy, BROWSE_TYPE type, unsigned menuId, unsigned subMenu) {
  if (buddy == nullptr || buddy->GetParent() == nullptr) return 0;
  if (type < BROWSE_FOLDER || type > BROWSE_NOTIFY) return 0;
  m_buddy = buddy;
  m_parent = buddy->GetParent();
  m_type = type;
  m_menuId = menuId;
  m_subMenu = subMenu;
  const CRect r = buddy->GetRectInParent();
  // The button takes the buddy's last 18 pixels and the buddy gives up 23, which leaves a gap of
  // 5. A buddy from 100 to 300 ends at 277 afterwards, with the button from 282 to 300.
  const CRect mine(r.right - 18, r.top, r.right, r.bottom);
  const char* text = type == BROWSE_MENU ? "8" : "...";
  if (!CButton::Create(text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kBsCenter | kBsVCenter, mine, m_parent,
                       GetNextID(m_parent)))
    return 0;
  // Done only once the button exists, so a failed Create leaves the buddy at its full width.
  buddy->MoveWindow(r.left, r.top, r.Width() - 23, r.Height());
  // Placing the button right behind the buddy in the window order makes Tab go from one to the
  // other.
  SetWindowPos(buddy, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // The enabled state is copied once here; this code does not follow later changes of the buddy.
  EnableWindow(buddy->IsWindowEnabled());
  if (type == BROWSE_MENU) {
    LOGFONT lf{};
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Marlett");
    m_font.CreateFontIndirect(&lf);
    SetFont(&m_font, TRUE);
  } else {
    UpdateFont();
  }
  return 1;
}

// The menu kind's caption is character 56 of the symbol font, its menu
// arrow; the desktop has no such font, so the arrow is drawn as the font
// shows it (a small triangle pointing to where the menu opens) rather than
// the digit the text is.
void OvBrowseButton::DrawDefault(CDC& dc) {
  if (m_type != BROWSE_MENU) {
    CButton::DrawDefault(dc);
    return;
  }
  CRect r;
  GetClientRect(&r);
  // Pushed in while its menu is open: the darker face, the dark edge along
  // the top and left, the arrow a pixel down and right.
  const bool pushed = (GetState() & BST_PUSHED) != 0;
  dc.FillSolidRect(&r, pushed ? PushedFaceColour() : GetSysColor(COLOR_BTNFACE));
  dc.Draw3dRect(&r, GetSysColor(pushed ? COLOR_BTNTEXT : COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
  const COLORREF ink = GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int cx = r.left + r.Width() / 2 + (pushed ? 1 : 0), cy = r.top + r.Height() / 2 + (pushed ? 1 : 0);
  // The tip points right, the side on which OnClicked opens the menu. In an 18 by 20 client area
  // the centre is (9, 10) and the corners are (7, 6), (11, 10) and (7, 14).
  const POINT arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  CPen pen(PS_SOLID, 1, ink);
  CBrush brush(ink);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Polygon(arrow, 3);
  // The old pen and brush go back in before the local ones are destroyed, because GDI objects must
  // not be deleted while selected.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  // The focus shows on it as on the other buttons: Tab stops here.
  if (GetFocus() == this && IsWindowEnabled()) {
    CRect focus = r;
    focus.DeflateRect(2, 2);
    dc.DrawFocusRect(&focus);
  }
}

void OvBrowseButton::UpdateFont() {
  NONCLIENTMETRICS metrics{};
  metrics.cbSize = kNonClientMetricsSize;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsSize, &metrics, 0);
  // The old font has to go before the member can hold a new one. The window still refers to the
  // deleted font until SetFont below, so keep these steps together.
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&metrics.lfMessageFont);
  SetFont(&m_font, TRUE);
}

// The parent hands the button's own WM_COMMAND back to it here. Returning TRUE marks the click as
// handled, so the parent's command handlers do not see it; other notifications take the base
// class's way.
BOOL OvBrowseButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    OnClicked();
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, result);
}

void OvBrowseButton::OnClicked() {
  if (m_buddy == nullptr || m_parent == nullptr) return;
  switch (m_type) {
    case BROWSE_FOLDER: {
      CString text;
      m_buddy->GetWindowText(text);
      char path[MAX_PATH] = "";
      // The buddy's text is the starting folder, cut to MAX_PATH - 1 characters if longer. The
      // buddy is written only when the dialog succeeds, so cancelling keeps its text.
      std::snprintf(path, sizeof path, "%s", text.GetString());
      if (BrowseForFolder(path, m_parent, "", m_dialog.folderTitle)) m_buddy->SetWindowText(path);
      break;
    }
    case BROWSE_FILE: {
      // Empty settings become null, which the file dialog takes as not given. The pointers refer
      // to strings in m_dialog, which must stay unchanged while the dialog runs.
      auto orNull = [](const CString& text) { return text.IsEmpty() ? nullptr : text.GetString(); };
      CFileDialog dialog(TRUE, orNull(m_dialog.defaultExt), orNull(m_dialog.fileName), m_dialog.flags,
                         orNull(m_dialog.filter), m_parent);
      if (dialog.DoModal() == IDOK) m_buddy->SetWindowText(dialog.GetPathName());
      break;
    }
    case BROWSE_MENU: {
      // Drawn pushed while its menu is up; released however it closes.
      const HWND self = m_hWnd;
      SetState(TRUE);
      CMenu menu;
      if (menu.LoadMenu(m_menuId)) {
        if (CMenu* popup = menu.GetSubMenu(static_cast<int>(m_subMenu))) {
          GUIUtilities::EnableMenu(m_parent, popup);
          CRect r;
          GetWindowRect(&r);
          popup->TrackPopupMenu(TPM_LEFTALIGN, r.right, r.top, m_parent);
        }
        menu.DestroyMenu();
      }
      // The button may be destroyed while its menu is up, so the saved handle is looked up instead
      // of reading a member; the state is released only if the handle still belongs to this
      // object.
      if (FromHandle(self) == this) SetState(FALSE);
      break;
    }
    case BROWSE_NOTIFY:
      // The buddy's handle tells a parent with several browse buttons which one was clicked.
      m_parent->SendMessage(WM_OV_BROWSE_NOTIFY, reinterpret_cast<WPARAM>(m_buddy->GetSafeHwnd()), 0);
      break;
  }
}

// ---------------------------------------------------------------- multi button

BEGIN_MESSAGE_MAP(OvMultiButton, CButton)
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

OvMultiButton::OvMultiButton() = default;
OvMultiButton::~OvMultiButton() = default;

// m_images points either to m_owned or to a list obtained from the menu. Only the owned one is
// deleted, and the pointer is cleared because it may refer to the list just freed.
void OvMultiButton::ReleaseImages() {
  m_owned.reset();
  m_images = nullptr;
  m_image = -1;
}

void OvMultiButton::Apply() {
  if (GetSafeHwnd() == nullptr) return;
  // The control id follows the command, so a plain click reaches the parent as that command.
  // Command 0 leaves the id alone.
  if (m_command != 0) SetDlgCtrlID(static_cast<int>(m_command));
  Invalidate();
}

// Rereads text and image for m_command. Without a menu it returns early, which keeps the text and
// image given by SetID. A command the menu does not know is reset to 0 and leaves the button
// blank.
void OvMultiButton::TakeFromMenu() {
  if (m_menu == nullptr || m_command == 0) return;
  m_text.Empty();
  ReleaseImages();
  CString text;
  if (m_menu->GetCommandText(m_command, text)) {
    CImageList* list = nullptr;
    int index = -1;
    if (m_menu->GetCommandImage(m_command, list, index)) {
      m_images = list;
      m_image = index;
    }
    // DrawItem uses TextOut, which would draw the mnemonic's ampersand as a character.
    m_text = StripMnemonics(text);
  } else {
    m_command = 0;
  }
  if (GetSafeHwnd() != nullptr) Invalidate();
}

// Keeps the current command if the new menu contains it and otherwise takes the menu's first. A
// null menu clears the command but leaves the text and image on the button.
void OvMultiButton::SetMenu(CCJMenu* menu) {
  m_menu = menu;
  if (menu == nullptr) {
    m_command = 0;
    return;
  }
  CString text;
  if (m_command == 0 || !menu->GetCommandText(m_command, text)) m_command = menu->FirstCommand();
  const int commands = menu->CountCommands();
  if (commands == 0) {
    m_menu = nullptr;
    m_command = 0;
    return;
  }
  // With a single command there is nothing to switch to, so DrawItem leaves out the arrow.
  m_single = commands == 1;
  TakeFromMenu();
  Apply();
}

void OvMultiButton::SetCtrlID(unsigned long command) {
  m_command = static_cast<unsigned>(command);
  TakeFromMenu();
  Apply();
}

// Sets up a button with a fixed command and no arrow; text and image come from the caller instead
// of a menu.
void OvMultiButton::SetID(unsigned long command, const char* text, CBitmap* bitmap) {
  m_command = static_cast<unsigned>(command);
  m_text = text;
  m_single = true;
  ReleaseImages();
  if (bitmap != nullptr) {
    const CSize size = bitmap->GetBitmapDimension();
    m_owned = std::make_unique<CImageList>();
    m_owned->Create(size.cx, size.cy, ILC_COLOR24 | ILC_MASK, 1, 1);
    // Pixels in the button face colour become the mask, so the button shows through them.
    m_owned->Add(bitmap, GetSysColor(COLOR_BTNFACE));
    m_images = m_owned.get();
    m_image = 0;
  }
  Apply();
}

// Only a press on the arrow of a button with several commands opens the menu; any other press is
// an ordinary button click.
void OvMultiButton::OnLButtonDown(UINT flags, CPoint point) {
  if (m_menu == nullptr || m_single || !m_arrow.PtInRect(point)) {
    CButton::OnLButtonDown(flags, point);
    return;
  }
  SetFocus();
  CRect r;
  GetWindowRect(&r);
  const UINT chosen = static_cast<UINT>(
      m_menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, r.left, r.bottom, GetParent()));
  // TPM_RETURNCMD makes the call return the chosen command instead of sending it; 0 means the menu
  // was dismissed.
  if (chosen == 0) return;
  SetCtrlID(chosen);
  // The choice also runs at once. The zero high word and lParam make it look like a menu command
  // to the parent. This comes last, after the button has taken on the command.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, chosen, 0);
}

void OvMultiButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  CRect r(dis->rcItem);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | (selected ? DFCS_PUSHED : 0));
  r.DeflateRect(1, 1);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
  r.DeflateRect(1, 1);
  if (m_images != nullptr && m_image >= 0) {
    const CSize size = m_images->GetImageSize();
    m_images->Draw(dc, m_image, CPoint(r.left + 1, r.top + (r.Height() - size.cy) / 2), ILD_TRANSPARENT);
    r.left += size.cx + 2;
  }
  CRect textArea = r;
  if (!m_single) {
    // A square as high as the inner area. On a 100 by 24 button the inner area runs from 2 to 98
    // across and 2 to 22 down, so the arrow spans 78 to 98 and the text must end at 77.
    m_arrow = CRect(r.right - r.Height(), r.top, r.right, r.bottom);
    dc->DrawFrameControl(&m_arrow, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_FLAT | (disabled ? DFCS_INACTIVE : 0));
    textArea.right = m_arrow.left - 1;
  } else {
    // An empty rectangle contains no point, so no press can hit an arrow that is not drawn.
    m_arrow = CRect();
  }
  const CSize extent = dc->GetTextExtent(m_text);
  // Text is centred in the whole area, pushed left if it would touch the arrow, and never starts
  // before the left edge. On the 100 pixel button without an image, text 60 wide moves from 20 to
  // 17; text 90 wide starts at 2 and is clipped at 77.
  int left = r.left + (r.Width() - extent.cx) / 2;
  if (left + extent.cx > textArea.right) left = textArea.right - extent.cx;
  if (left < textArea.left) left = textArea.left;
  const int top = r.top + (r.Height() - extent.cy) / 2;
  // RestoreDC at the end undoes the clipping, text colour and background mode together.
  const int saved = dc->SaveDC();
  dc->IntersectClipRect(&textArea);
  if (disabled) {
    // Disabled text gets a copy in the window colour one pixel down and right, with the grey text
    // over it, for an engraved look.
    dc->SetTextColor(GetSysColor(COLOR_WINDOW));
    dc->TextOut(left + 1, top + 1, m_text);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
  }
  // Needed so that the grey text does not paint a background over the offset copy.
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(left, top, m_text);
  dc->RestoreDC(saved);
}
