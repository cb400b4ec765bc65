/*
 * Implements two push buttons that open a pop-up menu and draw their own faces. Both rely on
 * TrackPopupMenu returning once the menu has closed: the open state is set before the call and
 * cleared after it, and the closing time is noted so that the mouse press that closed the menu
 * does not reopen it. OvDropDownMenuButton keeps that time per button and draws everything afresh
 * in DrawItem. OvMenuButton shares it among its instances and copies faces that MakeFaces has
 * drawn beforehand.
 */
#include "winframework/controls/MenuButtons.h"

#include <algorithm>
#include <cstring>

#include "platform/window/CDC.h"
#include "platform/window/CDialog.h"
#include "platform/window/SystemServices.h"
#include "platform/window/UiContext.h"
#include "utilities/strings/OvString.h"

namespace {

// Values of the platform that the class library headers here do not name.
constexpr UINT kTpmRightAlign = 0x0008;
constexpr UINT kTpmVertical = 0x0040;
// SoonAfter uses half of this. A menu closed at 1000 is stored as 1001; a click at 1249 gives 249
// and is swallowed, one at 1250 gives 250 and opens the menu.
constexpr std::uint64_t kDoubleClickMs = 500;
// OvMenuButton's last close time, shared by every menu button (0: none
// since the last guarded click).
std::uint64_t g_menuButtonClosed = 0;

// Whether a click at now comes within half a double-click time of the
// close at closed (close times are kept one above the clock, so that 0
// stays free for none).
bool SoonAfter(std::uint64_t closed, std::uint64_t now) { return closed != 0 && now + 1 - closed < kDoubleClickMs / 2; }

std::uint64_t Now() { return ui::Context::Get().GetClock().NowMs(); }

// A downward (or upward) triangle four pixels high with its tip at (x, y):
// the tip and rows of 3, 5 and 7 pixels.
void Triangle(CDC& dc, int x, int y, bool up, COLORREF colour) {
  for (int row = 0; row < 4; ++row) {
    const int yy = up ? y + row : y - row;
    dc.FillSolidRect(x - row, yy, 2 * row + 1, 1, colour);
  }
}

}  // namespace

// ---- OvDropDownMenuButton ----

BEGIN_MESSAGE_MAP(OvDropDownMenuButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

OvDropDownMenuButton::OvDropDownMenuButton() : m_menu(&m_ownMenu) { m_ownMenu.CreatePopupMenu(); }

// Destroys whichever menu is current, so a CMenu passed to SetMenu has to outlive the button.
OvDropDownMenuButton::~OvDropDownMenuButton() {
  if (m_menu != nullptr) m_menu->DestroyMenu();
}

BOOL OvDropDownMenuButton::Create(const char* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The type bits hold one number, not separate flags, so the old type must be cleared before
  // BS_OWNERDRAW goes in.
  return CButton::Create(caption, (style & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, parent, id);
}

void OvDropDownMenuButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // A button that comes from a dialog template has not been through Create, so its type is
  // switched here as well.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
  // The owner-draw type replaces the default push button type, so whether this is the default
  // button is asked of the dialog and kept for DrawItem.
  if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
    m_defaultButton = LOWORD(dialog->GetDefID()) == static_cast<WORD>(GetDlgCtrlID());
}

BOOL OvDropDownMenuButton::SetButtonImage(UINT bitmapId, COLORREF mask) {
  m_image.DeleteObject();
  if (!m_image.LoadBitmap(bitmapId)) return FALSE;
  m_image.GetBitmap(&m_imageSize);
  m_imageList.DeleteImageList();
  m_imageList.Create(m_imageSize.bmWidth, m_imageSize.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
  m_imageList.Add(&m_image, mask);
  m_hasImage = TRUE;
  m_mask = mask;
  // The disabled image: the same picture with the mask colour made white.
  m_disabledImage.DeleteObject();
  m_disabledImage.CreateBitmap(m_imageSize.bmWidth, m_imageSize.bmHeight, 1, 32, nullptr);
  CDC source, target;
  source.CreateCompatibleDC(nullptr);
  target.CreateCompatibleDC(nullptr);
  CBitmap* oldSource = source.SelectObject(&m_image);
  CBitmap* oldTarget = target.SelectObject(&m_disabledImage);
  for (int y = 0; y < m_imageSize.bmHeight; ++y)
    for (int x = 0; x < m_imageSize.bmWidth; ++x) {
      // White stands for "leave out" in DrawItem's disabled branch, so turning the mask colour
      // white makes it transparent there.
      const COLORREF c = source.GetPixel(x, y);
      target.SetPixel(x, y, c == mask ? RGB(255, 255, 255) : c);
    }
  // A bitmap can be selected into just one device context at a time, so both are released for
  // later drawing.
  source.SelectObject(oldSource);
  target.SelectObject(oldTarget);
  return TRUE;
}

BOOL OvDropDownMenuButton::AddMenuItem(UINT id, const char* text, UINT flags) {
  if (m_menu == nullptr || !m_menu->AppendMenu(flags, id, text)) return FALSE;
  m_hasMenu = TRUE;
  if (GetSafeHwnd()) Invalidate();
  return TRUE;
}

BOOL OvDropDownMenuButton::SetMenu(CMenu* menu) {
  if (menu == m_menu) return TRUE;
  // The menu held so far is let go, not destroyed; the new one goes with
  // the button.
  m_menu = menu;
  // A menu set here shows the arrow even while it is empty, whereas the button's own menu needs a
  // first AddMenuItem. FALSE means that the button now has no menu.
  m_hasMenu = menu != nullptr;
  if (GetSafeHwnd()) Invalidate();
  return m_hasMenu;
}

void OvDropDownMenuButton::ClearMenu() {
  // The remaining items move up after each deletion, so position 0 is the next one to go. The
  // emptied menu stays usable for AddMenuItem.
  if (m_menu != nullptr)
    while (m_menu->GetMenuItemCount() > 0) m_menu->DeleteMenu(0, MF_BYPOSITION);
  m_hasMenu = FALSE;
  if (GetSafeHwnd()) Invalidate();
}

// Compares in screen coordinates with the right edge excluded: a window from x 100 to 200 has its
// arrow at 184 to 199. Without a menu the whole button is face.
bool OvDropDownMenuButton::OnArrow(CPoint clientPoint) const {
  if (!m_hasMenu) return false;
  CPoint screen = clientPoint;
  ClientToScreen(&screen);
  CRect window;
  GetWindowRect(&window);
  return screen.x >= window.right - kArrowWidth && screen.x < window.right && screen.y >= window.top &&
         screen.y < window.bottom;
}

void OvDropDownMenuButton::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  m_downDefault = false;
  if (m_menuShowing) {
    m_menuShowing = FALSE;
    Invalidate();
    return;
  }
  // A press on the face acts as a normal button press. With m_noPushDown set there is no separate
  // face, and a press anywhere goes on to the menu.
  if (!m_noPushDown && !OnArrow(point)) {
    m_pressed = TRUE;
    Invalidate();
    m_downDefault = true;
    // Capture brings the release to this button even when the mouse has left it.
    SetCapture();
    Default();
    return;
  }
  // The click that closed the menu does not open it again.
  if (SoonAfter(m_lastCloseTime, Now())) {
    // Clearing the time lets the guard swallow one click; the next one opens the menu however soon
    // it comes.
    m_lastCloseTime = 0;
    return;
  }
  TrackMenu();
}

void OvDropDownMenuButton::TrackMenu() {
  m_menuShowing = TRUE;
  Invalidate();
  CRect window;
  GetWindowRect(&window);
  UINT flags = TPM_LEFTALIGN;
  // For a button from x 100 to 200 the menu's left edge goes to 99 or, aligned right, its right
  // edge to 200.
  int x = window.left - 1;
  if (m_alignMenuRight) {
    flags = kTpmRightAlign;
    x = window.right;
  }
  m_lastMenuPoint = CPoint(x, window.bottom);
  m_lastMenuFlags = flags;
  ++m_menusOpened;
  // Does not return until the menu is closed, so m_menuShowing stays set for repaints meanwhile.
  // The parent receives the chosen command.
  if (m_menu != nullptr) m_menu->TrackPopupMenu(flags, x, window.bottom, GetParent(), &window);
  m_menuShowing = FALSE;
  Invalidate();
  m_lastCloseTime = Now() + 1;
}

void OvDropDownMenuButton::OnLButtonUp(UINT, CPoint) {
  // Read before the flags are cleared below. Default comes last because the platform's button may
  // notify the parent from it, and the handler should find this button already up.
  const bool clicked = m_downDefault && m_pressed;
  m_downDefault = false;
  if (m_pressed) {
    m_pressed = FALSE;
    Invalidate();
  }
  if (GetCapture() == this) ReleaseCapture();
  // Only a press on the face ends in a click, as the platform's button
  // clicks only what it pressed.
  if (clicked) Default();
}

void OvDropDownMenuButton::OnMouseMove(UINT, CPoint point) {
  if (m_pressed) {
    CRect client;
    GetClientRect(&client);
    // Leaving the button cancels the press for good: moving back in does not set m_pressed again,
    // and the release will not click.
    if (!client.PtInRect(point)) {
      m_pressed = FALSE;
      m_downDefault = false;
      ReleaseCapture();
      Invalidate();
    }
  }
  Default();
}

void OvDropDownMenuButton::OnSetFocus(CWnd*) {
  Default();
  Invalidate();
}

void OvDropDownMenuButton::OnKillFocus(CWnd*) { Default(); }

void OvDropDownMenuButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis->CtlType != ODT_BUTTON) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr) return;
  CRect item(dis->rcItem);
  dc->FillSolidRect(&item, GetSysColor(COLOR_BTNFACE));
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0 || !IsWindowEnabled();
  // While the menu is open the face is drawn raised, whatever m_pressed says.
  const bool pressedFace = m_pressed && !m_menuShowing;
  // Each rectangle derives from the one before. For a default button of 100 by 24 with a menu,
  // frame is (1,1)-(99,23) and text is (5,5)-(79,19), the arrow's 16 pixels being taken off the
  // right.
  CRect frame(item);
  if (m_defaultButton) frame.DeflateRect(1, 1);
  CRect text(frame);
  text.DeflateRect(4, 4);
  if (pressedFace) text.OffsetRect(1, 1);
  if (m_hasMenu) text.right -= kArrowWidth;
  if (!pressedFace) dc->DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONPUSH);
  // The black outline marks the default button as well as a pressed one; a pressed face gets a
  // second, flat frame in place of the raised one skipped above.
  if ((m_defaultButton || m_pressed) && !disabled) {
    dc->Draw3dRect(&item, RGB(0, 0, 0), RGB(0, 0, 0));
    if (pressedFace) dc->Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));
  }
  if (((dis->itemState & ODS_FOCUS) || m_pressed) && !m_menuShowing) dc->DrawFocusRect(&text);
  const int shift = m_pressed ? 1 : 0;
  if (m_hasImage) {
    if (disabled) {
      CDC memory;
      memory.CreateCompatibleDC(dc);
      CBitmap* old = memory.SelectObject(&m_disabledImage);
      // Greyed: the picture's dark pixels drawn in the shadow colour.
      for (int y = 0; y < m_imageSize.bmHeight; ++y)
        for (int x = 0; x < m_imageSize.bmWidth; ++x) {
          const COLORREF c = memory.GetPixel(x, y);
          // The channels must average below 192: mid grey (128 each, sum 384) is drawn, light grey
          // (192 each, sum 576) is not and lets the button face show.
          if (c != RGB(255, 255, 255) && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 192)
            dc->SetPixel(6 + shift + x, 6 + shift + y, GetSysColor(COLOR_BTNSHADOW));
        }
      memory.SelectObject(old);
    } else {
      m_imageList.Draw(dc, 0, CPoint(6 + shift, 6 + shift), 0);
    }
  }
  CRect caption(text);
  caption.left += (m_hasImage ? m_imageSize.bmWidth : 0) + 2;
  caption.bottom -= 1;
  CString label;
  GetWindowText(label);
  CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
  // Needed for the disabled caption, which is drawn twice: an opaque second pass would wipe out
  // the light copy lying one pixel down and to the right.
  dc->SetBkMode(TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  if (disabled) {
    CRect etched(caption);
    etched.OffsetRect(1, 1);
    dc->SetTextColor(GetSysColor(COLOR_WINDOW));
    dc->DrawText(label, &etched, format);
    dc->SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  } else {
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  }
  dc->DrawText(label, &caption, format);
  if (oldFont) dc->SelectObject(oldFont);
  if (m_hasMenu) {
    CRect part(item);
    part.DeflateRect(2, 2);
    CRect box(part.right - kArrowWidth, part.top, part.right, part.bottom);
    // The dark and light line pair separates the arrow from the face, so it is left out when the
    // whole button opens the menu.
    if (!m_noPushDown) {
      dc->FillSolidRect(box.left, box.top, 1, box.Height(), GetSysColor(COLOR_BTNSHADOW));
      dc->FillSolidRect(box.left + 1, box.top, 1, box.Height(), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    CPoint tip(box.left + box.Width() / 2, box.top + box.Height() / 2);
    if (m_noPushDown) tip.Offset(-1, 1);
    else tip.Offset(shift, shift);
    Triangle(*dc, tip.x, tip.y, false, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    if (m_menuShowing && !disabled && !m_noPushDown) {
      CRect edge(box);
      edge.InflateRect(1, 1);
      dc->DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
    }
  }
}

// ---- OvMenuButton ----

BEGIN_MESSAGE_MAP(OvMenuButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_CONTROL_REFLECT(BN_CLICKED, &OvMenuButton::OnClicked)
  ON_MESSAGE(WM_SETFONT, &OvMenuButton::OnSetFont)
  ON_WM_ENABLE()
  ON_WM_PAINT()
END_MESSAGE_MAP()

OvMenuButton::~OvMenuButton() {
  delete[] m_caption;
  DeleteFaces();
}

void OvMenuButton::Init(const char* caption, CMenu* menu, CWnd* owner) {
  delete[] m_caption;
  m_caption = nullptr;
  // The added space keeps the text off the triangle. It also makes an empty caption one character
  // long, which MakeFace relies on.
  OvString::SetStr(m_caption, (std::string(caption ? caption : "") + " ").c_str());
  // The faces are dropped but not redrawn, since the constructor runs Init before there is a
  // window to measure. PreSubclassWindow makes them.
  DeleteFaces();
  m_menu = menu;
  m_owner = owner;
}

void OvMenuButton::SetMenu(CMenu* menu, CWnd* owner) {
  m_menu = menu;
  m_owner = owner;
}

void OvMenuButton::SetWindowText(const CString& text) {
  DeleteFaces();
  delete[] m_caption;
  m_caption = nullptr;
  OvString::SetStr(m_caption, (text.str() + " ").c_str());
  CButton::SetWindowText(text);
  MakeFaces(GetFont());
  if (m_owner == nullptr) m_owner = GetParent();
  m_shown = 0;
  Invalidate();
}

void OvMenuButton::PreSubclassWindow() {
  CButton::PreSubclassWindow();
  // A caption given through Init takes precedence over the window's own text.
  if (m_caption == nullptr) {
    CString text;
    GetWindowText(text);
    OvString::SetStr(m_caption, (text.str() + " ").c_str());
  }
  MakeFaces(GetFont());
  // Without an owner from Init or SetMenu, the menu's commands go to the parent.
  if (m_owner == nullptr) m_owner = GetParent();
  m_shown = 0;
}

void OvMenuButton::DeleteFaces() {
  delete m_normal;
  delete m_open;
  delete m_disabled;
  m_normal = m_open = m_disabled = nullptr;
}

// Client size, font, caption and system colours are all fixed in the bitmaps. They are redrawn on
// subclassing, on a new caption and on WM_SETFONT.
void OvMenuButton::MakeFaces(CFont* font) {
  DeleteFaces();
  m_normal = MakeFace(font, false, GetSysColor(COLOR_BTNTEXT));
  m_open = MakeFace(font, true, GetSysColor(COLOR_BTNTEXT));
  m_disabled = MakeFace(font, false, GetSysColor(COLOR_GRAYTEXT));
}

CBitmap* OvMenuButton::MakeFace(CFont* font, bool up, COLORREF colour) {
  CRect client;
  GetClientRect(&client);
  // With no area there is no face, and OnPaint then leaves the drawing to the platform.
  if (client.IsRectEmpty()) return nullptr;
  auto* face = new CBitmap;
  face->CreateBitmap(client.Width(), client.Height(), 1, 32, nullptr);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(face);
  CFont* oldFont = font ? dc.SelectObject(font) : nullptr;
  const CString caption(m_caption ? m_caption : "");
  const CSize text = dc.GetTextExtent(caption);
  // The glyph: a triangle in a box as wide as seven pixels and a margin.
  const CSize glyph(9, text.cy > 0 ? text.cy : 13);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  int x;
  // Length 1 is just the added space, so the triangle is drawn alone.
  if (caption.GetLength() > 1) {
    // Centres text and triangle as one group: in a width of 100, a text 41 wide starts at 25, the
    // triangle's box at 66, and its tip is at 70.
    x = (client.Width() - glyph.cx - text.cx) / 2;
    dc.SetTextColor(colour);
    dc.SetBkColor(GetSysColor(COLOR_BTNFACE));
    dc.ExtTextOut(x, (client.Height() - text.cy) / 2, ETO_OPAQUE, &client, caption, nullptr);
    x += text.cx;
  } else {
    x = glyph.cx;
  }
  const int centre = x + glyph.cx / 2;
  const int middle = (client.Height() - glyph.cy) / 2 + glyph.cy / 2;
  // The tip is shifted so that both directions sit around the middle. With middle at 11, the
  // downward triangle covers rows 10 to 13 and the upward one rows 9 to 12.
  Triangle(dc, centre, up ? middle - 2 : middle + 2, up, colour);
  if (oldFont) dc.SelectObject(oldFont);
  // The face must leave this context before OnPaint can select it into another. The caller owns
  // it, and DeleteFaces frees it.
  dc.SelectObject(old);
  return face;
}

void OvMenuButton::OnLButtonDown(UINT, CPoint) { ClickOpen(); }
// The second press of a quick pair arrives as a double click, so it needs the same handling.
// Neither handler calls Default, so the platform's button does not start a press of its own.
void OvMenuButton::OnLButtonDblClk(UINT, CPoint) { ClickOpen(); }

void OvMenuButton::ClickOpen() {
  if (SoonAfter(g_menuButtonClosed, Now())) {
    g_menuButtonClosed = 0;
    return;
  }
  Open();
  // Taken after Open returns, so the time counts from the menu's closing, not its opening.
  g_menuButtonClosed = Now() + 1;
}

// Reached by clicks that the platform's button reports itself, such as from the keyboard. These
// neither check nor set the closing time.
void OvMenuButton::OnClicked() { Open(); }

void OvMenuButton::Open() {
  // OnSetFont derives m_shown from the check state, so the two are changed together here and after
  // the menu.
  SetCheck(BST_CHECKED);
  SetFocus();
  m_shown = 1;
  Invalidate();
  CRect window;
  GetWindowRect(&window);
  ++m_menusOpened;
  if (m_menu != nullptr) m_menu->TrackPopupMenu(kTpmVertical, window.left, window.bottom, m_owner, &window);
  SetCheck(BST_UNCHECKED);
  m_shown = 0;
  Invalidate();
}

LRESULT OvMenuButton::OnSetFont(WPARAM wParam, LPARAM lParam) {
  // The font is taken from the message because GetFont could still give the old one until Default
  // has run.
  MakeFaces(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  m_shown = GetCheck() == BST_CHECKED ? 1 : 0;
  Default();
  (void)lParam;
  return 1;
}

void OvMenuButton::OnEnable(BOOL enable) {
  Default();
  if (!enable) m_shown = 2;
  else if (m_shown == 2) m_shown = 0;
  Invalidate();
}

void OvMenuButton::OnPaint() {
  CDC* dc = GetPaintTarget();
  if (dc == nullptr) return;
  // The window's enabled state decides first; m_shown matters only for choosing between the open
  // and the normal face.
  CBitmap* face = IsWindowEnabled() ? (m_shown == 1 ? m_open : m_normal) : m_disabled;
  if (face == nullptr) {
    Default();
    return;
  }
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(face);
  if (IsWindowEnabled()) {
    dc->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  } else {
    // The disabled face goes on the client area inset by 2 pixels.
    dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    dc->BitBlt(2, 2, client.Width() - 4, client.Height() - 4, &memory, 2, 2, SRCCOPY);
  }
  memory.SelectObject(old);
}
