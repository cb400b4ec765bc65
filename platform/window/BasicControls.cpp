/*
 * Implements the basic dialog controls: labels, buttons, scroll bars, edit fields, combo boxes and
 * list boxes. In most of them input arrives in DefWindowProc and changes the control's own state.
 * The change then goes to the peer through NotifyPeer, to the screen through Invalidate and to the
 * owner through NotifyParentCommand. An owner may destroy the control while it handles a
 * notification, so several methods save the window handle and check that it still leads to this
 * object before going on. Combo and list boxes hold their entries in a StringListModel, beside
 * indices that must move with insertions and deletions.
 */
#include "platform/window/BasicControls.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/window/CDC.h"
#include "platform/window/CheckedEntries.h"
#include "platform/window/CtlColorReflect.h"
#include "platform/window/ComboDropList.h"
#include "platform/window/Clipboard.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/StaticStyles.h"
#include "platform/window/SystemServices.h"

namespace {

// The grounds are the system's (on screen the toolkit theme's), so that a
// control sits on the ground its dialog shows.
COLORREF FaceColour() { return GetSysColor(COLOR_BTNFACE); }
COLORREF WindowColour() { return GetSysColor(COLOR_WINDOW); }
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kGreyTextColour = RGB(109, 109, 109);
constexpr COLORREF kSelectedTextColour = RGB(255, 255, 255);
constexpr COLORREF kShadowColour = RGB(160, 160, 160);
constexpr COLORREF kHighlightColour = RGB(0, 120, 215);
// A group box's caption lies this far in from the box's left edge, its
// frame's top edge broken this far either side of it.
constexpr int kGroupCaptionIndent = 8;
constexpr int kGroupCaptionGap = 2;

// A caption's "&" marks are taken out unless the format asks for them to be
// drawn as they stand.
void DrawControlText(CDC& dc, const CString& text, CRect r, UINT format, COLORREF colour) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  // The marks are already gone at this point, so DT_NOPREFIX goes to DrawText in either case.
  // Without it, an "&" left over from "&&" would be taken for a mark again.
  dc.DrawText((format & DT_NOPREFIX) ? text : RemoveMnemonicMarks(text), &r, format | DT_NOPREFIX);
}

void DrawControlText(CDC& dc, const CString& text, CRect r, UINT format, bool enabled) {
  DrawControlText(dc, text, r, format, enabled ? kTextColour : kGreyTextColour);
}

// What the parent answers when the control asks for its colours: the ground
// when it gives a brush (else ground is left), and the text colour it set on
// the device context (else text is left).
void AskParentForColours(CWnd& control, CDC& dc, UINT message, COLORREF& ground, COLORREF& text) {
  CWnd* parent = control.GetParent();
  // The caller's colour is put on the context first, so that a handler that sets none hands the
  // same colour back at the end.
  dc.SetTextColor(text);
  // The control's own colours come first (a reflected request), as the
  // parent's message handling asks the child before its own handler.
  const UINT kind = message == 0x0133 ? CTLCOLOR_EDIT : message == 0x0136 ? CTLCOLOR_DLG : CTLCOLOR_STATIC;
  LRESULT answer = control.SendMessage(kReflectedCtlColor, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), kind);
  if (answer == 0 && parent != nullptr)
    answer = parent->SendMessage(message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                 reinterpret_cast<LPARAM>(control.GetSafeHwnd()));
  CBrush* brush = answer != 0 ? CBrush::FromHandle(reinterpret_cast<HBRUSH>(answer)) : nullptr;
  // Without a brush both outputs stay as the caller set them, even if a handler changed the
  // context's text colour.
  if (brush == nullptr) return;
  // A brush marked m_null leaves the ground alone, but the text colour set along with it still
  // counts.
  if (!brush->m_null) ground = brush->m_color;
  text = dc.GetTextColor();
}

// The dotted frame round a check box's or radio button's caption that shows
// the keyboard focus on it.
void DrawCaptionFocus(CDC& dc, const CString& text, const CRect& t) {
  const CString shown = RemoveMnemonicMarks(text);
  if (shown.IsEmpty()) return;
  const CSize extent = dc.GetTextExtent(shown);
  // The frame goes round the text, not the whole rectangle, and is centred in height as the
  // caption is. A text 40 wide that starts at 17 is framed from 16 to 58, or up to the right edge
  // if that comes first.
  const int top = t.top + (t.Height() - extent.cy) / 2;
  CRect frame(t.left - 1, top - 1, std::min(static_cast<int>(t.right), static_cast<int>(t.left + extent.cx + 1)),
              top + extent.cy + 1);
  dc.DrawFocusRect(&frame);
}

// current with its characters [start, end) replaced by insert, cut to the
// room a limit of limit characters leaves (0: no limit), as a text field
// takes typing; caret is set where the insert ends.
CString SplicedText(const CString& current, int start, int end, CString insert, int limit, int& caret) {
  const int len = current.GetLength();
  // The selection may be older than the text, so both ends are brought inside it, and the end is
  // not let before the start.
  const int a = std::clamp(start, 0, len), b = std::clamp(end, a, len);
  // With "abcdef", a selection from 1 to 3 and a limit of 6, four characters stay, so the insert
  // is cut to two. A text already over its limit leaves room for nothing, not a negative count.
  if (limit > 0) insert = insert.Left(std::max(limit - (len - (b - a)), 0));
  caret = a + insert.GetLength();
  return current.Left(a) + insert + current.Mid(b);
}

}  // namespace

CString RemoveMnemonicMarks(const CString& caption) {
  const std::string text = caption.str();
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // "&Save" becomes "Save" and "A&&B" becomes "A&B". For a pair the index moves on to the second
    // mark, which is appended below; a single mark at the end is dropped.
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') ++i;
      else continue;
    }
    shown += text[i];
  }
  return CString(shown.c_str());
}

// ---- CStatic ----

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, text, style, rect, parent, id);
}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The label's type is a number in the low five bits, not a set of flags, so it is masked out and
  // compared whole.
  if (message == WM_DRAWITEM && (GetStyle() & 0x1F) == SS_OWNERDRAW) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

namespace {

void DrawEtchedLine(CStatic& rule, CDC& dc, const CRect& client) {
  // The labels laid over the line (a group's heading) keep their place
  // clear of it, as labels on their own ground do.
  std::vector<std::pair<int, int>> gaps;
  if (CWnd* parent = rule.GetParent()) {
    // The line and the labels have different parents' coordinates, so both are compared on the
    // screen. Only the two pixel rows that get drawn count, not the rule's full height.
    CRect line = client;
    rule.ClientToScreen(&line);
    line.bottom = line.top + 2;
    for (CWnd* sibling : parent->GetChildren()) {
      if (sibling == &rule || dynamic_cast<CStatic*>(sibling) == nullptr || (sibling->GetStyle() & WS_VISIBLE) == 0)
        continue;
      CString text;
      sibling->GetWindowText(text);
      CRect label;
      sibling->GetWindowRect(&label);
      CRect overlap;
      if (text.IsEmpty() || !overlap.IntersectRect(&label, &line)) continue;
      // A gap is stored relative to the rule's left edge, which is the coordinate the segments are
      // drawn in.
      gaps.emplace_back(label.left - line.left, label.right - line.left);
    }
  }
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  int x = client.left;
  std::sort(gaps.begin(), gaps.end());
  auto segment = [&](int from, int to) {
    // A label that starts at or before the place already reached leaves nothing to draw.
    if (to <= from) return;
    dc.FillSolidRect(CRect(from, client.top, to, client.top + 1), shadow);
    dc.FillSolidRect(CRect(from, client.top + 1, to, client.top + 2), light);
  };
  // The gaps come sorted by their left edge, and x does not move back, so overlapping labels
  // merge. On a line from 0 to 200 with gaps 10 to 60 and 40 to 90, the pieces drawn are 0 to 10
  // and 90 to 200.
  for (const auto& [from, to] : gaps) {
    segment(x, std::min(from, static_cast<int>(client.right)));
    x = std::max(x, to);
  }
  segment(x, client.right);
}

}  // namespace

void CStatic::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  const DWORD align = GetStyle() & 0x1F;
  if (align == SS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_STATIC, static_cast<UINT>(GetDlgCtrlID()), 0, ODA_DRAWENTIRE,
                       IsWindowEnabled() ? 0u : ODS_DISABLED, m_hWnd, dc.GetSafeHdc(), r, 0};
    // Owner drawing goes through the parent, so a label without one draws nothing here.
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (align == SS_ETCHEDHORZ) {
    DrawEtchedLine(*this, dc, r);
    return;
  }
  // A label lies on its parent's ground unless the parent gives it one.
  constexpr COLORREF kNoGround = 0xFFFFFFFFu;
  // RGB leaves the top byte zero, so this marker cannot be confused with a colour the parent
  // gives.
  COLORREF ground = kNoGround;
  COLORREF colour = IsWindowEnabled() != FALSE ? kTextColour : kGreyTextColour;
  AskParentForColours(*this, dc, WM_CTLCOLORSTATIC, ground, colour);
  if (ground != kNoGround) dc.FillSolidRect(&r, ground);
  if (align == SS_BITMAP) {
    CBitmap* bitmap = m_bitmap != nullptr ? CBitmap::FromHandle(m_bitmap) : nullptr;
    // A bitmap label without a bitmap shows only its ground.
    if (bitmap == nullptr) return;
    const CSize size = bitmap->GetBitmapDimension();
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* before = memory.SelectObject(bitmap);
    dc.BitBlt(0, 0, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // The former bitmap is put back before the memory context ends, since a bitmap should not stay
    // selected into a context that goes away.
    memory.SelectObject(before);
    return;
  }
  CString text;
  GetWindowText(text);
  const UINT format = align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  const UINT prefix = (GetStyle() & SS_NOPREFIX) ? DT_NOPREFIX : 0u;
  // In the font the label was given (a heading's larger or bolder one).
  CFont* font = GetFont();
  // The context belongs to the caller, so its former font is remembered and selected again after
  // the text is drawn.
  CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
  DrawControlText(dc, text, r, format | DT_WORDBREAK | prefix, colour);
  if (font != nullptr) dc.SelectObject(old);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap) {
  // The former handle is returned and neither bitmap is deleted, so freeing them remains the
  // caller's business.
  const HBITMAP before = m_bitmap;
  m_bitmap = bitmap;
  if (CBitmap* shown = bitmap != nullptr ? CBitmap::FromHandle(bitmap) : nullptr) {
    // The label takes the bitmap's size but keeps its position. A null bitmap leaves the size as
    // it was.
    const CSize size = shown->GetBitmapDimension();
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Invalidate();
  return before;
}

// ---- CButton ----

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, text, style, rect, parent, id);
}

void CButton::SetCheck(int check) {
  // Setting the same state again tells nobody anything. A real change reaches the peer but not the
  // parent: BN_CLICKED comes from Click alone.
  if (check == m_check) return;
  m_check = check;
  NotifyPeer(ui::Change::Check);
  Invalidate();
}

void CButton::SetState(BOOL highlight) {
  // A BOOL may hold any non-zero value, so it is reduced to true or false before the comparison.
  if ((highlight != FALSE) == m_pushed) return;
  m_pushed = highlight != FALSE;
  NotifyPeer(ui::Change::Check);
  Invalidate();
}

COLORREF CButton::PushedFaceColour() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Four fifths of each part: a face of 240, 240, 240 becomes 192, 192, 192. Multiplying before
  // dividing keeps the fraction from being lost.
  return RGB(GetRValue(face) * 4 / 5, GetGValue(face) * 4 / 5, GetBValue(face) * 4 / 5);
}

UINT CButton::GetState() const {
  // The check state fills the low two bits, and the pushed and focus flags are added to it.
  UINT state = static_cast<UINT>(m_check) & 3u;
  if (m_pushed) state |= BST_PUSHED;
  if (GetFocus() == this) state |= BST_FOCUS;
  return state;
}

void CButton::SetButtonStyle(UINT style, BOOL redraw) {
  // The type is a number, so its old bits are cleared as a whole before the new ones are set;
  // adding bits alone could produce a different type.
  ModifyStyle(BS_TYPEMASK, style & BS_TYPEMASK);
  if (redraw) Invalidate();
}

void CButton::Click() {
  // A click on a disabled or hidden button is dropped, whether it came from the mouse, the Space
  // key or BM_CLICK.
  if (!IsWindowEnabled() || !IsWindowVisible()) return;
  const HWND self = m_hWnd;
  const DWORD type = GetButtonStyle();
  if (type == BS_AUTOCHECKBOX) {
    // Whatever is not checked becomes checked, so a box in the third state goes to checked.
    SetCheck(m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  } else if (type == BS_AUTO3STATE) {
    // The state runs 0, 1, 2 and back to 0, one step for each click.
    SetCheck((m_check + 1) % 3);
  } else if (type == BS_AUTORADIOBUTTON) {
    // The group runs from the nearest WS_GROUP sibling at or before this
    // button to the next one after it.
    CWnd* parent = GetParent();
    if (parent != nullptr) {
      const std::vector<CWnd*> siblings = parent->GetChildren();
      // The search starts at the button itself, so a button that has WS_GROUP is the first of its
      // group. When no sibling before it has the style, the group starts at the parent's first
      // child.
      auto self_it = std::find(siblings.begin(), siblings.end(), this);
      auto first = self_it;
      while (first != siblings.begin() && ((*first)->GetStyle() & WS_GROUP) == 0) --first;
      for (auto it = first; it != siblings.end(); ++it) {
        if (it != first && ((*it)->GetStyle() & WS_GROUP) != 0) break;
        auto* b = dynamic_cast<CButton*>(*it);
        // Controls of another kind inside the group are passed over and do not end it.
        if (b != nullptr && b != this && b->GetButtonStyle() == BS_AUTORADIOBUTTON) b->SetCheck(BST_UNCHECKED);
      }
    }
    SetCheck(BST_CHECKED);
  }
  // The check states are settled before the owner hears of the click, so its handler reads the new
  // ones. The types without "AUTO" in their name are not changed here, only reported. Clearing and
  // setting can run other code, hence the handle check.
  if (FromHandle(self) == this) NotifyParentCommand(BN_CLICKED);
}

LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return m_check;
    case BM_SETCHECK: SetCheck(static_cast<int>(wParam)); return 0;
    case BM_CLICK: Click(); return 0;
    // A press takes the focus, as a desktop button or check box does: the
    // keys (Space, Tab) then go on from the control the user clicked, not
    // from the one that had the focus before (a role button, a field).
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Only a button in the tab order takes the focus, and one that already has it does not ask
      // for it again.
      if (GetButtonStyle() != BS_GROUPBOX && (GetStyle() & WS_TABSTOP) != 0 && IsWindowEnabled() &&
          IsWindowVisible() && GetFocus() != this)
        SetFocus();
      return 0;
    case WM_LBUTTONUP: Click(); return 0;
    // Space clicks as the key goes down. Other keys are taken here as well and do not reach the
    // base class.
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) Click();
      return 0;
    // The focus is drawn on the button that has it.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate(FALSE);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

CRect CButton::GetGroupCaptionRect() const {
  CString text;
  GetWindowText(text);
  const CString shown = RemoveMnemonicMarks(text);
  // The rectangle is empty for other button types and for a blank caption, which DrawDefault takes
  // as the sign to draw an unbroken frame.
  if (GetButtonStyle() != BS_GROUPBOX || shown.IsEmpty()) return CRect();
  // Measured on a context of its own in the box's font, as its picture is
  // painted.
  CDC measure;
  measure.CreateCompatibleDC(nullptr);
  if (CFont* font = GetFont()) measure.SelectObject(font);
  const CSize extent = measure.GetTextExtent(shown);
  measure.DeleteDC();
  CRect r;
  GetClientRect(&r);
  const int left = r.left + kGroupCaptionIndent;
  // In a box 200 wide a caption of 60 runs from 8 to 68, and one of 300 is cut at 192. In a very
  // narrow box the right edge would fall before the left one, so it is held at the left and the
  // width becomes 0.
  return CRect(left, r.top, std::max(left, std::min<int>(r.right - kGroupCaptionIndent, left + extent.cx)), r.top + extent.cy);
}

void CButton::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  CString text;
  GetWindowText(text);
  const bool enabled = IsWindowEnabled() != FALSE;
  // The focus frame needs an enabled button; the owner-draw state further down reports the focus
  // without that condition.
  const bool focused = enabled && GetFocus() == this;
  const DWORD type = GetButtonStyle();
  if (type == BS_OWNERDRAW) {
    UINT state = enabled ? 0u : ODS_DISABLED;
    if (GetFocus() == this) state |= ODS_FOCUS;
    if (m_pushed) state |= ODS_SELECTED;
    DRAWITEMSTRUCT dis{ODT_BUTTON, static_cast<UINT>(GetDlgCtrlID()), 0, ODA_DRAWENTIRE, state, m_hWnd,
                       dc.GetSafeHdc(), r, 0};
    // The parent is asked to draw. Only a button without a parent calls its own DrawItem directly.
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_DRAWITEM, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&dis));
    else
      DrawItem(&dis);
    return;
  }
  if (type == BS_GROUPBOX) {
    const CRect caption = GetGroupCaptionRect();
    // The frame's top edge runs through the middle of the caption's height, or 6 pixels below the
    // top when there is no caption.
    const int edge = caption.IsRectEmpty() ? r.top + 6 : (caption.top + caption.bottom) / 2;
    CRect frame(r.left, edge, r.right, r.bottom);
    dc.Draw3dRect(&frame, kShadowColour, kShadowColour);
    if (!caption.IsRectEmpty()) {
      // The edge stops short of the caption on either side, as the
      // desktop's framed groups draw it: a caption on its line reads as
      // struck through.
      dc.FillSolidRect(caption.left - kGroupCaptionGap, edge, caption.Width() + 2 * kGroupCaptionGap, 1, FaceColour());
      // In the font it was measured in.
      CFont* font = GetFont();
      CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
      DrawControlText(dc, text, caption, DT_LEFT | DT_SINGLELINE, enabled);
      if (font != nullptr) dc.SelectObject(old);
    }
    return;
  }
  const bool checkLike = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
                         type == BS_AUTO3STATE || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  if (checkLike) {
    const int box = 13;
    // The mark is centred in height: in a button 20 high the 13-pixel box starts at 3.
    const int top = r.top + (r.Height() - box) / 2;
    CRect b(r.left, top, r.left + box, top + box);
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      // A radio button is round, with a dot when it is chosen.
      CPen rim(PS_SOLID, 1, kShadowColour);
      CBrush face(WindowColour()), dot(kTextColour);
      CPen* oldPen = dc.SelectObject(&rim);
      CBrush* oldBrush = dc.SelectObject(&face);
      dc.Ellipse(&b);
      if (m_check != BST_UNCHECKED) {
        CRect mark(b);
        // Four pixels off each side leave a dot 5 across inside the 13-pixel ring.
        mark.DeflateRect(4, 4);
        dc.SelectObject(&dot);
        dc.Ellipse(&mark);
      }
      // The former pen and brush go back before rim, face and dot are destroyed at the end of this
      // block, so the context does not keep hold of deleted objects.
      dc.SelectObject(oldPen);
      dc.SelectObject(oldBrush);
      CRect t(r.left + box + 4, r.top, r.right, r.bottom);
      DrawControlText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
      if (focused) DrawCaptionFocus(dc, text, t);
      return;
    }
    dc.FillSolidRect(&b, WindowColour());
    dc.Draw3dRect(&b, kShadowColour, kShadowColour);
    if (m_check == BST_CHECKED) {
      // A tick, as the desktop marks a checked box: a filled square reads
      // as the third, undecided state.
      const POINT tick[] = {{b.left + 3, b.top + 6}, {b.left + 5, b.top + 9}, {b.left + 10, b.top + 3}};
      CPen pen(PS_SOLID, 2, enabled ? kTextColour : kShadowColour);
      CPen* oldPen = dc.SelectObject(&pen);
      dc.Polyline(tick, 3);
      dc.SelectObject(oldPen);
    } else if (m_check != BST_UNCHECKED) {
      // A state that is neither checked nor unchecked is shown as a grey square, which sets it
      // apart from the tick.
      CRect mark(b);
      mark.DeflateRect(3, 3);
      dc.FillSolidRect(&mark, kShadowColour);
    }
    CRect t(r.left + box + 4, r.top, r.right, r.bottom);
    if (GetStyle() & BS_MULTILINE) {
      // Broken at spaces to the width, the lines centred on the box's row
      // as one block.
      CRect measure(t);
      // DT_CALCRECT draws nothing and only fits the rectangle to the wrapped lines, so the block's
      // height is known before it is placed.
      dc.DrawText(RemoveMnemonicMarks(text), &measure, DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
      // Half of the spare height goes above the text. A text taller than the button starts at the
      // top and loses its end, not its first line.
      t.top += std::max(0, (t.Height() - measure.Height()) / 2);
      DrawControlText(dc, text, t, DT_LEFT | DT_WORDBREAK, enabled);
      return;
    }
    DrawControlText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (focused) DrawCaptionFocus(dc, text, t);
    return;
  }
  if (m_pushed) {
    // Pressed in: a darker face, the shadow along the top and left, the
    // text a pixel down and right.
    dc.FillSolidRect(&r, PushedFaceColour());
    dc.Draw3dRect(&r, kTextColour, kShadowColour);
    CRect t(r);
    t.OffsetRect(1, 1);
    DrawControlText(dc, text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  } else {
    dc.FillSolidRect(&r, FaceColour());
    // A default push button differs from an ordinary one only in the highlight colour of its top
    // and left edges.
    dc.Draw3dRect(&r, type == BS_DEFPUSHBUTTON ? kHighlightColour : kShadowColour, kShadowColour);
    DrawControlText(dc, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
  }
  if (focused) {
    CRect inner(r);
    inner.DeflateRect(3, 3);
    dc.DrawFocusRect(&inner);
  }
}

// ---- CScrollBar ----

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

void CScrollBar::Scroll(UINT code, int thumbPos) {
  CWnd* parent = GetParent();
  if (parent == nullptr || !IsWindowEnabled()) return;
  // The style decides which message is sent, so one owner can tell the two directions apart
  // without asking the bar.
  const UINT message = (GetStyle() & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  // The code travels in the low word and the position in the high one, so only the low 16 bits of
  // thumbPos arrive. The bar's handle goes along, so that an owner of several bars knows which one
  // moved.
  parent->SendMessage(message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumbPos)),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- CEdit ----

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL) {
  const int len = GetWindowTextLength();
  // A selection set by the program has its caret at the end, so a later Shift+arrow moves the end
  // and keeps the start.
  m_caretAtStart = false;
  if (start < 0) {
    m_selStart = m_selEnd = len;  // -1 removes the selection, caret at the end
    NotifyPeer(ui::Change::Selection);
    return;
  }
  // A negative end runs to the end of the text, so 0 and -1 select everything. The ends may also
  // come in the wrong order: 5 and 2 select from 2 to 5, and values past the text are cut to its
  // length.
  if (end < 0) end = len;
  m_selStart = std::min(std::min(start, end), len);
  m_selEnd = std::min(std::max(start, end), len);
  NotifyPeer(ui::Change::Selection);
}

void CEdit::GetSel(int& start, int& end) const {
  start = m_selStart;
  end = m_selEnd;
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
  // Read-only applies to calls by the program too, not just to typing; SetWindowText is the way
  // round it.
  if (GetStyle() & ES_READONLY) return;
  CString current;
  GetWindowText(current);
  CString insert(text ? text : "");
  if (GetStyle() & ES_NUMBER) {
    CString digits;
    // Characters other than digits are dropped and the rest kept, so "12a3" is inserted as "123".
    // This covers typing and pasting, since both come through here.
    for (int i = 0; i < insert.GetLength(); ++i)
      if (insert[i] >= '0' && insert[i] <= '9') digits += insert[i];
    insert = digits;
  }
  int caret = 0;
  const CString next = SplicedText(current, m_selStart, m_selEnd, insert, static_cast<int>(m_limit), caret);
  if (next == current) {
    // Nothing changed, but the caret still moves behind the inserted text:
    // replacing a selection by itself is how a caller puts the caret there.
    if (m_selStart != caret || m_selEnd != caret) {
      m_selStart = m_selEnd = caret;
      m_caretAtStart = false;
      NotifyPeer(ui::Change::Selection);
    }
    return;
  }
  const HWND self = m_hWnd;
  SetWindowText(next);
  // The caret is a position in the new text, so it is set after the text has been replaced.
  m_selStart = m_selEnd = caret;
  m_caretAtStart = false;
  m_modified = true;
  // The modified flag, text and caret are in place before the owner hears of the change. EN_UPDATE
  // comes first, and if its handler destroys the field, EN_CHANGE is not sent.
  NotifyParentCommand(EN_UPDATE);
  if (FromHandle(self) == this) NotifyParentCommand(EN_CHANGE);
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
  if (readOnly)
    ModifyStyle(0, ES_READONLY);
  else
    ModifyStyle(ES_READONLY, 0);
  return TRUE;
}

int CEdit::GetLineCount() const {
  CString text;
  GetWindowText(text);
  // Only line feeds count, so an empty text has one line, and lines that are merely wrapped on
  // screen do not add to the number.
  int lines = 1;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == '\n') ++lines;
  return lines;
}

namespace {

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsWordChar(char c) {
  // std::isalnum must not be given a negative value, which a plain char above 0x7F may be. Bytes
  // from 0x80 count as letters, so an accented letter does not break a word in two.
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) != 0 || c == '_';
}

// The next character boundary from at towards the end (or the start), one
// whole UTF-8 character on; with byWord, past the word the way leads over,
// as Ctrl with an arrow moves.
int NextBoundary(const std::string& text, int at, bool forward, bool byWord) {
  const int len = static_cast<int>(text.size());
  auto step = [&](int i) {
    if (forward) {
      if (i >= len) return len;
      ++i;
      while (i < len && IsUtf8Continuation(text[static_cast<std::size_t>(i)])) ++i;
    } else {
      if (i <= 0) return 0;
      --i;
      while (i > 0 && IsUtf8Continuation(text[static_cast<std::size_t>(i)])) --i;
    }
    return i;
  };
  if (!byWord) return step(at);
  // Forward, the way leads over the rest of the word and the gap after it; backward, over the gap
  // and then the word. In "one two" this goes from 0 to 4, and back from 7 to 4 and from 4 to 0.
  int i = at;
  if (forward) {
    while (i < len && IsWordChar(text[static_cast<std::size_t>(i)])) i = step(i);
    while (i < len && !IsWordChar(text[static_cast<std::size_t>(i)])) i = step(i);
  } else {
    while (i > 0 && !IsWordChar(text[static_cast<std::size_t>(i - 1)])) i = step(i);
    while (i > 0 && IsWordChar(text[static_cast<std::size_t>(i - 1)])) i = step(i);
  }
  return i;
}

bool KeyHeld(int key) { return (GetKeyState(key) & 0x8000) != 0; }

}  // namespace

void CEdit::MoveCaret(int to, bool extend) {
  const int len = GetWindowTextLength();
  to = std::clamp(to, 0, len);
  if (!extend) {
    m_selStart = m_selEnd = to;
    m_caretAtStart = false;
  } else {
    // The anchor is the end of the selection away from the caret. With 2 to 5 selected and the
    // caret at the end, moving to 0 keeps 2 and selects 0 to 2. The caret is now at the start, so
    // the next move still keeps 2.
    const int anchor = m_caretAtStart ? m_selEnd : m_selStart;
    m_selStart = std::min(anchor, to);
    m_selEnd = std::max(anchor, to);
    m_caretAtStart = to < anchor;
  }
  NotifyPeer(ui::Change::Selection);
  Invalidate(FALSE);
}

// The editing keys a text field answers on the desktop: the arrows, Home
// and End move the caret (Shift keeps the anchor, Ctrl goes by words),
// Delete takes the character after the caret, Ctrl+A selects everything,
// Ctrl+C, Ctrl+X and Ctrl+V go through the clipboard.
bool CEdit::OnEditKey(UINT key) {
  CString current;
  GetWindowText(current);
  const std::string text = current.str();
  const int len = static_cast<int>(text.size());
  // The modifiers are read once, before anything changes, so one key press is handled under one
  // set of them.
  const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
  const bool readOnly = (GetStyle() & ES_READONLY) != 0;
  auto selected = [&] { return CString(text.substr(static_cast<std::size_t>(m_selStart),
                                                   static_cast<std::size_t>(m_selEnd - m_selStart)).c_str()); };
  auto copy = [&] {
    // With nothing selected the clipboard keeps its old content, and the text of a password field
    // is not copied.
    if (m_selStart == m_selEnd || (GetStyle() & ES_PASSWORD) != 0) return;
    const std::string chosen = selected().str();
    if (!::OpenClipboard(m_hWnd)) return;
    // Emptying the clipboard also makes this window its owner, which has to happen before data is
    // set.
    EmptyClipboard();
    if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, chosen.size() + 1)) {
      if (void* bytes = GlobalLock(block)) {
        // CF_TEXT data ends with a zero byte, so one byte more than the text is allocated and
        // copied.
        std::memcpy(bytes, chosen.c_str(), chosen.size() + 1);
        GlobalUnlock(block);
        // Once SetClipboardData has succeeded the block belongs to the system and must not be
        // freed; only a refused one is still ours.
        if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
      } else {
        GlobalFree(block);
      }
    }
    CloseClipboard();
  };
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool forward = key == VK_RIGHT;
      // A plain arrow with a selection only collapses it to that side: from 2 to 5, Right goes to
      // 5 and Left to 2. The character beyond is not stepped over.
      if (!shift && !ctrl && m_selStart != m_selEnd) MoveCaret(forward ? m_selEnd : m_selStart, false);
      else MoveCaret(NextBoundary(text, Caret(), forward, ctrl), shift);
      return true;
    }
    case VK_HOME: MoveCaret(0, shift); return true;
    case VK_END: MoveCaret(len, shift); return true;
    case VK_DELETE:
      if (readOnly) return true;
      if (shift) {  // Shift+Delete cuts, as on the desktop
        copy();
      } else if (m_selStart == m_selEnd) {
        // With nothing selected, the selection is first stretched over the next character, or with
        // Ctrl up to the next word, so that ReplaceSel has something to remove.
        m_selEnd = NextBoundary(text, m_selStart, true, ctrl);
      }
      ReplaceSel("");
      return true;
    default: break;
  }
  // Other keys without Ctrl are reported as not used, and their letters arrive separately as
  // WM_CHAR.
  if (!ctrl) return false;
  switch (key) {
    case 'A':
      // The selection is set directly from 0 to the length, with the caret at the end, so that
      // Shift+arrow afterwards shortens it from the end.
      m_selStart = 0;
      m_selEnd = len;
      m_caretAtStart = false;
      NotifyPeer(ui::Change::Selection);
      Invalidate(FALSE);
      return true;
    case 'C': copy(); return true;
    case 'X':
      if (readOnly) return true;
      copy();
      ReplaceSel("");
      return true;
    case 'V': {
      // The key counts as used even when nothing can be pasted, so it does not go on to the base
      // class.
      if (readOnly || !::OpenClipboard(m_hWnd)) return true;
      std::string pasted;
      if (HANDLE block = GetClipboardData(CF_TEXT)) {
        const auto* bytes = static_cast<const char*>(GlobalLock(block));
        // The block's size bounds the search for the zero byte, so a text without one is not read
        // past its end.
        if (bytes != nullptr) pasted.assign(bytes, strnlen(bytes, GlobalSize(block)));
        GlobalUnlock(block);
      }
      // The clipboard is closed before the text changes, since the owner's handlers run then and
      // may want to open it themselves.
      CloseClipboard();
      // A single-line field takes the first line of what was copied.
      if ((GetStyle() & ES_MULTILINE) == 0) pasted = pasted.substr(0, pasted.find_first_of("\r\n"));
      // Pasting goes through ReplaceSel, so the digit filter, the length limit and the change
      // notifications work as they do for typing.
      ReplaceSel(pasted.c_str());
      return true;
    }
    default: return false;
  }
}

int CEdit::PositionAt(int x) const {
  // Never drawn (no screen): the mouse leaves the caret where it is.
  if (m_stops.empty()) return -1;
  // The nearest stop wins, and the earlier one in a tie. With stops at 3, 10 and 18, a click at 15
  // is 12, 5 and 3 away and gives position 2.
  int best = 0;
  for (std::size_t i = 1; i < m_stops.size(); ++i)
    if (std::abs(m_stops[i] - x) < std::abs(m_stops[static_cast<std::size_t>(best)] - x)) best = static_cast<int>(i);
  // The stops date from the last drawing, and the text may have become shorter since, so the
  // result is held to the present length.
  return std::min(best, GetWindowTextLength());
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR: {
      if (wParam == VK_BACK) {
        // With no selection, the character before the caret is selected first, as a whole UTF-8
        // sequence. ReplaceSel then deletes it like any other selection.
        if (m_selStart == m_selEnd && m_selStart > 0) {
          CString current;
          GetWindowText(current);
          m_selStart = NextBoundary(current.str(), m_selStart, false, false);
        }
        ReplaceSel("");
      } else if (wParam >= 0x20 || (wParam == '\n' && (GetStyle() & ES_MULTILINE))) {
        // Codes below 0x20, apart from a line feed in a multi-line field, do not get here, so the
        // control characters that Ctrl with a letter produces are not typed into the text.
        const char ch[2] = {static_cast<char>(wParam), '\0'};
        ReplaceSel(ch);
      }
      Invalidate(FALSE);
      return 0;
    }
    case WM_KEYDOWN:
      // Keys that OnEditKey does not use are left to the base class.
      if (OnEditKey(static_cast<UINT>(wParam))) return 0;
      return CWnd::DefWindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
      Invalidate(FALSE);
      NotifyParentCommand(EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // The caret and the selection are painted only while the field has the focus, so gaining or
      // losing it needs a repaint.
      Invalidate(FALSE);
      NotifyParentCommand(EN_KILLFOCUS);
      return 0;
    // A click into the field puts the caret where it lands (Shift keeps the
    // anchor), a drag with the button held selects, a double click selects
    // the word.
    case WM_LBUTTONDOWN:
      if (IsWindowEnabled()) {
        SetFocus();
        // Taking the focus runs handlers that may destroy the window, so the position is looked up
        // only if the handle still leads here. The cast to short keeps negative coordinates
        // negative.
        const int at = FromHandle(m_hWnd) == this ? PositionAt(static_cast<short>(LOWORD(lParam))) : -1;
        if (at >= 0) MoveCaret(at, (wParam & MK_SHIFT) != 0);
      }
      return 0;
    case WM_MOUSEMOVE:
      // The button may have been pressed in another control and dragged across, so the drag counts
      // only while this field has the focus.
      if ((wParam & MK_LBUTTON) != 0 && GetFocus() == this) {
        const int at = PositionAt(static_cast<short>(LOWORD(lParam)));
        if (at >= 0) MoveCaret(at, true);
      }
      return 0;
    case WM_LBUTTONDBLCLK:
      if (IsWindowEnabled()) {
        CString current;
        GetWindowText(current);
        const std::string text = current.str();
        const int at = PositionAt(static_cast<short>(LOWORD(lParam)));
        if (at < 0) return 0;
        int start = at, end = at;
        while (start > 0 && IsWordChar(text[static_cast<std::size_t>(start - 1)])) --start;
        while (end < static_cast<int>(text.size()) && IsWordChar(text[static_cast<std::size_t>(end)])) ++end;
        // The first move drops the old selection and puts the anchor at the word's start; the
        // second extends from there. A double click at 5 in "one two" selects 4 to 7.
        MoveCaret(start, false);
        MoveCaret(end, true);
      }
      return 0;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CEdit::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  // A read-only field gets the ground of a disabled one and asks for its colours as a label would,
  // but its text stays black unless the window really is disabled.
  const bool enabled = IsWindowEnabled() != FALSE && (GetStyle() & ES_READONLY) == 0;
  COLORREF ground = enabled ? WindowColour() : FaceColour();
  COLORREF colour = IsWindowEnabled() != FALSE ? kTextColour : kGreyTextColour;
  AskParentForColours(*this, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC, ground, colour);
  dc.FillSolidRect(&r, ground);
  dc.Draw3dRect(&r, kShadowColour, kShadowColour);
  // The text, and the caret's places measured on it, in the edit's font.
  if (CFont* font = GetFont()) dc.SelectObject(font);
  CString text;
  GetWindowText(text);
  // The stars replace the text before anything is measured, so the caret and selection are placed
  // on what is shown, and the real text does not reach the context.
  if (GetStyle() & ES_PASSWORD) text = CString('*', text.GetLength());
  CRect t(r.left + m_leftMargin, r.top + 2, r.right - m_rightMargin, r.bottom - 2);
  const bool multiLine = (GetStyle() & ES_MULTILINE) != 0;
  DrawControlText(dc, text, t, DT_NOPREFIX | (multiLine ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER)), colour);
  // A multi-line field leaves the stops empty, and PositionAt then answers -1, so clicks in it do
  // not move the caret.
  m_stops.clear();
  if (multiLine) return;
  // Where each character boundary lies, as drawn: the caret and the
  // selection are shown there, and a click finds its place by them.
  const std::string bytes = text.str();
  // The loop runs one past the last byte, because the caret can also stand behind the text. There
  // is thus one stop more than there are bytes.
  for (std::size_t i = 0; i <= bytes.size(); ++i)
    m_stops.push_back(i == 0 ? t.left : t.left + dc.GetTextExtent(CString(bytes.substr(0, i).c_str())).cx);
  if (GetFocus() != this || !IsWindowEnabled()) return;
  // "Ag" has both a tall letter and one that reaches below the line, so its height suits any text,
  // even an empty one.
  const int lineHeight = std::min(dc.GetTextExtent(CString("Ag")).cy, t.Height());
  const int top = t.top + (t.Height() - lineHeight) / 2;
  // The text can be replaced without the selection being set anew, so both ends are held inside it
  // before they index the stops.
  const int a = std::clamp(m_selStart, 0, static_cast<int>(bytes.size()));
  const int b = std::clamp(m_selEnd, a, static_cast<int>(bytes.size()));
  if (a != b) {
    const int x0 = m_stops[static_cast<std::size_t>(a)], x1 = m_stops[static_cast<std::size_t>(b)];
    // The whole text has been drawn already. The chosen part is covered with the highlight and
    // then drawn again in the selected colour.
    dc.FillSolidRect(x0, top, x1 - x0, lineHeight, kHighlightColour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kSelectedTextColour);
    CRect chosen(x0, t.top, std::max(x1, x0) + 1, t.bottom);
    dc.DrawText(CString(bytes.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)).c_str()), &chosen,
                DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  } else {
    // When the text is wider than the field, the caret stays just inside the right edge instead of
    // disappearing.
    const int x = std::min(m_stops[static_cast<std::size_t>(a)], static_cast<int>(r.right - 2));
    dc.FillSolidRect(x, top, 1, lineHeight, kTextColour);
  }
}

// ---- string lists ----

namespace ui {

int StringListModel::Add(const CString& text, bool sorted) {
  int index = Count();
  if (sorted) {
    // The new entry goes behind those that compare equal, ignoring case: "b" added to "A", "B",
    // "c" gets index 2. The search stops at the first greater entry, so it relies on the list
    // being in order already.
    index = 0;
    while (index < Count() && m_items[static_cast<std::size_t>(index)].text.CompareNoCase(text) <= 0) ++index;
  }
  m_items.insert(m_items.begin() + index, Item{text, 0, false});
  return index;
}

int StringListModel::Insert(int index, const CString& text) {
  // An index out of range appends, so -1 means the end of the list.
  if (index < 0 || index > Count()) index = Count();
  m_items.insert(m_items.begin() + index, Item{text, 0, false});
  return index;
}

int StringListModel::Delete(int index) {
  if (!Valid(index)) return -1;
  m_items.erase(m_items.begin() + index);
  return Count();
}

void StringListModel::Clear() { m_items.clear(); }

int StringListModel::Find(int startAfter, LPCTSTR text, bool exact) const {
  const CString wanted(text ? text : "");
  const int n = Count();
  if (n == 0) return -1;
  // The search begins after startAfter and wraps round, so that entry itself comes last: with 4
  // entries and startAfter 2 the order is 3, 0, 1, 2. An index out of range starts at 0.
  const int first = (startAfter < 0 || startAfter >= n) ? 0 : startAfter + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (first + k) % n;
    const CString& t = m_items[static_cast<std::size_t>(i)].text;
    // Without exact, the entry only has to begin with the text, so an empty text matches the first
    // entry looked at.
    if (exact ? t.CompareNoCase(wanted) == 0 : t.Left(wanted.GetLength()).CompareNoCase(wanted) == 0) return i;
  }
  return -1;
}

}  // namespace ui

// ---- CComboBox ----

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) {
  const CString entry = text ? text : "";
  int index = CB_ERR;
  if ((GetStyle() & CBS_SORT) != 0 && IsOwnerDrawn()) {
    // The owner orders its entries: the new one goes after every entry that
    // does not come after it.
    index = 0;
    for (; index < GetCount(); ++index) {
      const CString& other = m_list.m_items[static_cast<std::size_t>(index)].text;
      // The new text is not in the list yet, so it is passed with the index -1; the strings
      // themselves travel in the data fields, where the comparison reads them.
      COMPAREITEMSTRUCT compare{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID()), m_hWnd, static_cast<UINT>(-1),
                                reinterpret_cast<DWORD_PTR>(entry.GetString()), static_cast<UINT>(index),
                                reinterpret_cast<DWORD_PTR>(other.GetString()), 0};
      // A negative answer means that the new entry sorts before this one, so its place is here.
      // Equal entries are passed, which keeps them in the order they were added.
      if (CompareItem(&compare) < 0) break;
    }
    index = m_list.Insert(index, entry);
  } else {
    index = m_list.Add(entry, (GetStyle() & CBS_SORT) != 0);
  }
  // The selected entry moves down when a new one lands at or before it: with 3 selected, an insert
  // at 1 makes it 4. With nothing selected m_cur is negative and stays so.
  if (m_cur >= index) ++m_cur;
  EntriesChanged();
  return index;
}

int CComboBox::InsertString(int index, LPCTSTR text) {
  // An index past the end is refused here, while a negative one passes and is appended by the
  // model.
  if (index > GetCount()) return CB_ERR;
  const int at = m_list.Insert(index, text ? text : "");
  if (m_cur >= at) ++m_cur;
  EntriesChanged();
  return at;
}

int CComboBox::DeleteString(UINT index) {
  const int i = static_cast<int>(index);
  if (!m_list.Valid(i)) return CB_ERR;
  m_list.Delete(i);
  if (m_cur == i) {
    m_cur = CB_ERR;
    // The combo shows the selected entry's text, so deleting that entry empties the text too.
    SetWindowText("");
  } else if (m_cur > i) {
    --m_cur;
  }
  // The shorter list may end above the present page; scrolling to the same top again brings it
  // back within range.
  if (IsSimple()) SimpleScrollTo(m_top);
  EntriesChanged();
  return GetCount();
}

void CComboBox::ResetContent() {
  m_list.Clear();
  m_cur = CB_ERR;
  // The fields are reset before SetWindowText and EntriesChanged run, so code they reach finds no
  // index into the emptied list.
  m_top = 0;
  SetWindowText("");
  EntriesChanged();
}

int CComboBox::SetCurSel(int index) {
  // An invalid index, such as -1, is how a caller clears the selection: the text is emptied and
  // CB_ERR returned.
  if (!m_list.Valid(index)) {
    m_cur = CB_ERR;
    SetWindowText("");
    NotifyPeer(ui::Change::Selection);
    return CB_ERR;
  }
  m_cur = index;
  SetWindowText(m_list.m_items[static_cast<std::size_t>(index)].text);
  // The chosen entry's text stands selected, so that typing replaces it.
  m_editStart = 0;
  m_editEnd = GetWindowTextLength();
  // The text is remembered as the one this selection belongs to. WM_CHAR compares against it to
  // find out whether the program has put another text there since.
  GetWindowText(m_editedText);
  // The open list of a simple combo shows the chosen row.
  if (IsSimple()) {
    SimpleEnsureVisible(index);
    Invalidate(FALSE);
  }
  NotifyPeer(ui::Change::Selection);
  return index;
}

// ---- the open list of a simple combo ----

CRect CComboBox::SimpleListRect() const {
  CRect r;
  GetClientRect(&r);
  // One pixel is left free between the field and the list. In a combo too short for both, the top
  // is held at the bottom edge and the list is empty.
  r.top = std::min(r.bottom, r.top + kSimpleEditHeight + 1);
  return r;
}

int CComboBox::SimpleRowHeight() const {
  if (!IsOwnerDrawn()) return kSimpleRowHeight;
  // The owner is asked once and the answer kept in m_rowHeight, which is why a const method can
  // end up calling MeasureItem. The range of 1 to 255 also keeps the divisions by the row height
  // from dividing by zero.
  if (m_rowHeight <= 0) {
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID()), 0, 0,
                              static_cast<UINT>(kSimpleRowHeight), 0};
    const_cast<CComboBox*>(this)->MeasureItem(&measure);
    m_rowHeight = std::clamp(static_cast<int>(measure.itemHeight), 1, 255);
  }
  return m_rowHeight;
}

int CComboBox::SimpleVisibleRows() const {
  // The frame takes one pixel above and one below: a list 62 high with rows of 20 shows (62 - 2) /
  // 20 = 3. At least one row is assumed, however small the list.
  return std::max(1, static_cast<int>(SimpleListRect().Height() - 2) / SimpleRowHeight());
}

void CComboBox::SimpleScrollTo(int top) {
  // The last page stays full: 10 entries with 3 rows allow a top of at most 7. A list shorter than
  // its page stays at 0.
  const int last = std::max(0, GetCount() - SimpleVisibleRows());
  const int clamped = std::clamp(top, 0, last);
  if (clamped == m_top) return;
  m_top = clamped;
  Invalidate(FALSE);
}

void CComboBox::SimpleEnsureVisible(int index) {
  if (!m_list.Valid(index)) return;
  // The list scrolls by no more than is needed. With 3 rows and a top of 0, entry 5 gives a top of
  // 3, so that it becomes the last row shown.
  if (index < m_top)
    SimpleScrollTo(index);
  else if (index >= m_top + SimpleVisibleRows())
    SimpleScrollTo(index - SimpleVisibleRows() + 1);
}

int CComboBox::SetTopIndex(int index) {
  if (!m_list.Valid(index)) return CB_ERR;
  SimpleScrollTo(index);
  return 0;
}

int CComboBox::SimpleEntryAt(CPoint point) const {
  if (!IsSimple()) return CB_ERR;
  CRect list = SimpleListRect();
  // The track and the frame are taken off before the row is worked out, so a click on either does
  // not choose an entry.
  if (SimpleHasTrack()) list.right -= kSimpleTrackWidth;
  list.DeflateRect(1, 1);
  if (!list.PtInRect(point)) return CB_ERR;
  // With a top of 4 and rows of 20, a point 45 below the first row's top is in row 2 and means
  // entry 6. Below the last entry there is nothing to choose.
  const int index = m_top + static_cast<int>(point.y - list.top) / SimpleRowHeight();
  return m_list.Valid(index) ? index : CB_ERR;
}

bool CComboBox::SimpleKey(UINT key) {
  constexpr UINT kPageUp = 0x21, kPageDown = 0x22;
  if (GetCount() == 0) return false;
  // With no entry chosen, Up and Down go to the first one, and the paging keys count from it.
  const int from = m_cur;
  int to = from;
  if (key == VK_UP)
    to = from < 0 ? 0 : from - 1;
  else if (key == VK_DOWN)
    to = from < 0 ? 0 : from + 1;
  else if (key == kPageUp)
    to = (from < 0 ? 0 : from) - SimpleVisibleRows();
  else if (key == kPageDown)
    to = (from < 0 ? 0 : from) + SimpleVisibleRows();
  else
    return false;
  to = std::clamp(to, 0, GetCount() - 1);
  // At either end the target equals the present entry, so the owner is not told of a change that
  // did not happen. The key still counts as used.
  if (to != from) ChooseEntry(to);
  return true;
}

int CComboBox::GetLBText(int index, CString& text) const {
  // A bad index leaves the caller's string as it was.
  if (!m_list.Valid(index)) return CB_ERR;
  text = m_list.m_items[static_cast<std::size_t>(index)].text;
  return text.GetLength();
}

int CComboBox::GetLBTextLen(int index) const {
  return m_list.Valid(index) ? m_list.m_items[static_cast<std::size_t>(index)].text.GetLength() : CB_ERR;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
  const int found = FindString(startAfter, text);
  // When nothing matches, the present selection stays; it is not cleared.
  return found < 0 ? CB_ERR : SetCurSel(found);
}

DWORD_PTR CComboBox::GetItemData(int index) const {
  // An entry whose data happens to equal CB_ERR cannot be told from a bad index by this result
  // alone.
  return m_list.Valid(index) ? m_list.m_items[static_cast<std::size_t>(index)].data : static_cast<DWORD_PTR>(CB_ERR);
}

int CComboBox::SetItemData(int index, DWORD_PTR data) {
  if (!m_list.Valid(index)) return CB_ERR;
  m_list.m_items[static_cast<std::size_t>(index)].data = data;
  return 0;
}

CComboBox::~CComboBox() = default;

void CComboBox::EntriesChanged() {
  NotifyPeer(ui::Change::Items);
  // An open list shows the entries as they are now (an owner may rename or
  // add entries as one is toggled).
  if (m_dropped && m_dropList != nullptr) static_cast<ComboDropList*>(m_dropList.get())->Refill();
}

int CComboBox::SetDroppedWidth(UINT width) {
  if (width == 0) return CB_ERR;
  m_droppedWidth = static_cast<int>(width);
  // The answer is the width in effect, not the one stored: asking for 50 on a combo 120 wide
  // returns 120.
  return GetDroppedWidth();
}

int CComboBox::GetDroppedWidth() const {
  CRect r;
  GetWindowRect(&r);
  return std::max(m_droppedWidth, static_cast<int>(r.Width()));
}

void CComboBox::ShowDropDown(BOOL show) {
  if (static_cast<bool>(show) == m_dropped) return;
  // The state changes before the owner is told, so entries added in its handler already count as a
  // change to an open list.
  m_dropped = show != FALSE;
  const HWND self = m_hWnd;
  // The owner may fill the entries as it hears the list open.
  NotifyParentCommand(m_dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
  // Only a combo that is also a CheckedEntries gets a list window of its own here. The others end
  // after the notification, as does a combo that the owner destroyed in its handler.
  if (!m_dropped || FromHandle(self) != this || IsSimple() || dynamic_cast<CheckedEntries*>(this) == nullptr) return;
  // The list window is made on the first opening and used again for later ones, until WM_DESTROY
  // drops it.
  if (m_dropList == nullptr) {
    auto list = std::make_unique<ComboDropList>(*this);
    if (!list->Create(WS_POPUP | WS_VSCROLL, CRect(0, 0, 1, 1), nullptr, 0)) return;
    m_dropList = std::move(list);
  }
  auto* list = static_cast<ComboDropList*>(m_dropList.get());
  // Filling comes after the notification, so entries that the owner added on opening are included.
  list->Fill();
  // Below the combo, as wide as its opened list, up to 8 rows; a backend
  // that shows the list places it where its popup is.
  CRect r;
  GetWindowRect(&r);
  // An empty combo still opens one row high.
  const int rows = std::clamp(GetCount(), 1, 8);
  list->SetWindowPos(nullptr, r.left, r.bottom, GetDroppedWidth(), rows * list->RowHeight(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CComboBox::ChooseEntry(int index) {
  if (!m_list.Valid(index) || !IsWindowEnabled()) return;
  const HWND self = m_hWnd;
  SetCurSel(index);
  // SetCurSel tells only the peer, so a choice made by the user is reported to the owner from
  // here. The selection is already in place when the handler asks for it.
  NotifyParentCommand(CBN_SELCHANGE);
  if (FromHandle(self) == this) NotifyParentCommand(CBN_SELENDOK);
}

bool CComboBox::IsListClickAt(CPoint point) const {
  // A simple combo's list is open already.
  if (IsSimple()) return false;
  // Without an edit field the whole box opens the list; with one, only the arrow's strip at the
  // right does.
  if (!HasEditField()) return true;
  CRect client;
  GetClientRect(&client);
  return point.x >= client.right - kArrowWidth;
}

BOOL CComboBox::LimitText(int maxChars) {
  if (!HasEditField()) return FALSE;
  // The limit holds for later typing and does not shorten the text already there; 0 means no
  // limit.
  m_limit = std::max(maxChars, 0);
  return TRUE;
}

BOOL CComboBox::SetEditSel(int start, int end) {
  if (!HasEditField()) return FALSE;
  const int len = GetWindowTextLength();
  // -1 as the start removes the selection; as the end, it runs to the end.
  if (start < 0) {
    m_editStart = m_editEnd = len;
    // Remembering the text ties this selection to it, so the next key typed replaces this part and
    // not the whole text.
    GetWindowText(m_editedText);
    return TRUE;
  }
  if (end < 0) end = len;
  m_editStart = std::min(std::min(start, end), len);
  m_editEnd = std::min(std::max(start, end), len);
  GetWindowText(m_editedText);
  return TRUE;
}

DWORD CComboBox::GetEditSel() const {
  if (!HasEditField()) return static_cast<DWORD>(CB_ERR);
  // The start is in the low word and the end in the high one: a selection from 2 to 5 gives
  // 0x00050002.
  return MAKELONG(static_cast<WORD>(m_editStart), static_cast<WORD>(m_editEnd));
}

void CComboBox::ReplaceEditSel(const CString& text) {
  CString current;
  GetWindowText(current);
  int caret = 0;
  const CString next = SplicedText(current, m_editStart, m_editEnd, text, m_limit, caret);
  // When the text stays the same, as with Backspace in an empty field, the owner hears nothing.
  if (next == current) return;
  const HWND self = m_hWnd;
  SetWindowText(next);
  m_editStart = m_editEnd = caret;
  // The combo's own edits are remembered too, so the next key is not mistaken for typing over a
  // text set by the program.
  m_editedText = next;
  // The open list of a simple combo follows the typing: the first entry
  // that begins with the text is marked and shown, none when no entry does.
  if (IsSimple()) {
    // The index is set directly, because SetCurSel would replace the typed letters with the whole
    // entry. An empty text is treated apart, since it would match the first entry.
    m_cur = next.IsEmpty() ? CB_ERR : FindString(-1, next);
    SimpleEnsureVisible(m_cur);
    Invalidate(FALSE);
  }
  NotifyParentCommand(CBN_EDITUPDATE);
  if (FromHandle(self) == this) NotifyParentCommand(CBN_EDITCHANGE);
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The list window goes with the combo's window (an owner that hooked it
  // hooks the next one afresh).
  if (message == WM_DESTROY) m_dropList.reset();
  if (IsSimple() && IsWindowEnabled()) {
    // The words are cast to short because a position left of or above the window is negative.
    const CPoint at(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                    static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
    if (message == WM_LBUTTONDOWN) {
      SetFocus();
      const CRect list = SimpleListRect();
      if (SimpleHasTrack() && list.PtInRect(at) && at.x >= list.right - kSimpleTrackWidth) {
        // The track pages towards the click.
        const int rows = SimpleVisibleRows();
        // The thumb's top is worked out as DrawSimple draws it: with 100 pixels inside the frame,
        // 20 entries and a top of 5 it lies 25 below the start. A click above it pages up, any
        // other pages down.
        const int thumbTop = list.top + 1 + (list.Height() - 2) * m_top / GetCount();
        SimpleScrollTo(m_top + (at.y < thumbTop ? -rows : rows));
      } else if (const int entry = SimpleEntryAt(at); entry != CB_ERR) {
        ChooseEntry(entry);
      }
      return 0;
    }
    if (message == WM_MOUSEWHEEL) {
      // One notch of the wheel is 120 and moves three rows. A positive turn goes towards the
      // start, hence the minus.
      SimpleScrollTo(m_top - 3 * (static_cast<short>(HIWORD(wParam)) / 120));
      return 0;
    }
    // Keys that the list does not use, and all keys of an empty list, go on to the code below.
    if (message == WM_KEYDOWN && SimpleKey(static_cast<UINT>(wParam))) return 0;
  }
  // A click into the box puts the typing there.
  if (message == WM_LBUTTONDOWN) {
    if (IsWindowEnabled()) SetFocus();
    return 0;
  }
  // The focus mark shows on the combo that has the keys.
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    Invalidate(FALSE);
    return CWnd::DefWindowProc(message, wParam, lParam);
  }
  if (message == WM_CHAR && HasEditField() && IsWindowEnabled()) {
    // A text the program set since the typing last moved the caret (a value
    // picked from a popup) stands selected, as a chosen entry's does: the
    // typing replaces it, where the old selection would splice the keys
    // into it at a place no one chose.
    CString current;
    GetWindowText(current);
    if (current != m_editedText) {
      m_editStart = 0;
      m_editEnd = current.GetLength();
      m_editedText = current;
    }
    if (wParam == VK_BACK) {
      // With nothing selected, the selection is widened to the left so that the empty replacement
      // has something to delete.
      if (m_editStart == m_editEnd && m_editStart > 0) --m_editStart;
      ReplaceEditSel("");
    } else if (wParam >= 0x20) {
      const char ch[2] = {static_cast<char>(wParam), '\0'};
      ReplaceEditSel(ch);
    }
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CComboBox::DrawSimple(CDC& dc) {
  CRect whole;
  GetClientRect(&whole);
  const bool enabled = IsWindowEnabled() != FALSE;
  // The edit field on top.
  CRect r(whole.left, whole.top, whole.right, std::min(whole.bottom, whole.top + kSimpleEditHeight));
  dc.FillSolidRect(&r, enabled ? WindowColour() : FaceColour());
  dc.Draw3dRect(&r, kShadowColour, kShadowColour);
  CString text;
  GetWindowText(text);
  CRect t(r.left + 3, r.top, r.right - 2, r.bottom);
  DrawControlText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, enabled);
  if (GetFocus() == this && enabled) {
    const int lineHeight = std::min(dc.GetTextExtent(CString("Ag")).cy, static_cast<int>(t.Height()));
    const int x = std::min(static_cast<int>(t.left + dc.GetTextExtent(text).cx), static_cast<int>(t.right - 1));
    dc.FillSolidRect(x, t.top + (t.Height() - lineHeight) / 2, 1, lineHeight, kTextColour);
  }
  // The list below it, always open.
  const CRect list = SimpleListRect();
  // A list that would be nothing but its frame is left out.
  if (list.Height() <= 2) return;
  dc.FillSolidRect(&list, enabled ? WindowColour() : FaceColour());
  dc.Draw3dRect(&list, kShadowColour, kShadowColour);
  const bool track = SimpleHasTrack();
  const int right = list.right - 1 - (track ? kSimpleTrackWidth : 0);
  const int rowHeight = SimpleRowHeight();
  // Only whole rows are drawn: a row that would cross the bottom frame ends the loop, which agrees
  // with the number SimpleVisibleRows counts.
  for (int i = m_top, y = list.top + 1; i < GetCount() && y + rowHeight <= list.bottom - 1; ++i, y += rowHeight) {
    CRect row(list.left + 1, y, right, y + rowHeight);
    const bool chosen = i == m_cur;
    if (IsOwnerDrawn()) {
      // The focus is reported only on the chosen row, so the owner draws one focus mark at most.
      UINT state = chosen ? ODS_SELECTED : 0u;
      if (!enabled) state |= ODS_DISABLED;
      if (chosen && GetFocus() == this) state |= ODS_FOCUS;
      // The owner draws on the list's own colours, as it would be handed them.
      dc.SetBkColor(enabled ? WindowColour() : FaceColour());
      dc.SetTextColor(enabled ? kTextColour : kGreyTextColour);
      DRAWITEMSTRUCT draw{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID()), static_cast<UINT>(i), ODA_DRAWENTIRE, state,
                          m_hWnd, dc.GetSafeHdc(), row, m_list.m_items[static_cast<std::size_t>(i)].data};
      DrawItem(&draw);
      continue;
    }
    // In a disabled combo the chosen row keeps a mark, but in grey.
    if (chosen) dc.FillSolidRect(&row, enabled ? kHighlightColour : kShadowColour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(chosen ? kSelectedTextColour : (enabled ? kTextColour : kGreyTextColour));
    CRect rowText(row.left + 2, row.top, row.right, row.bottom);
    dc.DrawText(m_list.m_items[static_cast<std::size_t>(i)].text, &rowText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (track) {
    CRect bar(right, list.top + 1, list.right - 1, list.bottom - 1);
    dc.FillSolidRect(&bar, FaceColour());
    const int height = bar.Height();
    // With a bar 100 high, 20 entries, 5 rows and a top of 5, the thumb runs from 25 to 50. In a
    // long list it would shrink to nothing, so it is kept at least 6 high.
    const int top = bar.top + height * m_top / GetCount();
    const int bottom = bar.top + height * std::min(GetCount(), m_top + SimpleVisibleRows()) / GetCount();
    CRect thumb(bar.left + 2, top, bar.right - 2, std::max(bottom, top + 6));
    dc.FillSolidRect(&thumb, kShadowColour);
  }
}

void CComboBox::DrawDefault(CDC& dc) {
  if (IsSimple()) {
    DrawSimple(dc);
    return;
  }
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, IsWindowEnabled() ? WindowColour() : FaceColour());
  dc.Draw3dRect(&r, kShadowColour, kShadowColour);
  CString text;
  GetWindowText(text);
  CRect t(r.left + 3, r.top, r.right - kArrowWidth, r.bottom);
  // The combo with the keys shows it as the desktop's do: a drop-down list
  // its chosen text highlighted inside a focus frame, a combo with an edit
  // field the caret after its text.
  const bool focused = GetFocus() == this && IsWindowEnabled();
  // A drop-down list has no caret to show, so its highlight is what tells the user where the keys
  // go.
  if (focused && !HasEditField()) {
    CRect chosen(r.left + 2, r.top + 2, r.right - kArrowWidth, r.bottom - 2);
    dc.FillSolidRect(&chosen, kHighlightColour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kSelectedTextColour);
    dc.DrawText(text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.DrawFocusRect(&chosen);
  } else {
    DrawControlText(dc, text, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, IsWindowEnabled() != FALSE);
  }
  if (focused && HasEditField()) {
    const int lineHeight = std::min(dc.GetTextExtent(CString("Ag")).cy, static_cast<int>(t.Height()));
    const int x = std::min(static_cast<int>(t.left + dc.GetTextExtent(text).cx), static_cast<int>(t.right - 1));
    dc.FillSolidRect(x, t.top + (t.Height() - lineHeight) / 2, 1, lineHeight, kTextColour);
  }
  const POINT arrow[3] = {{r.right - 13, r.top + r.Height() / 2 - 2},
                          {r.right - 5, r.top + r.Height() / 2 - 2},
                          {r.right - 9, r.top + r.Height() / 2 + 2}};
  CBrush black(kTextColour);
  CBrush* oldBrush = dc.SelectObject(&black);
  dc.Polygon(arrow, 3);
  // The former brush goes back before black is destroyed at the end of the method.
  dc.SelectObject(oldBrush);
}

// ---- CListBox ----

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateModel(0, "", style, rect, parent, id);
}

int CListBox::AddString(LPCTSTR text) {
  const int index = m_list.Add(text ? text : "", (GetStyle() & LBS_SORT) != 0);
  // Three indices point into the entries: the selected one, the one with the focus mark and the
  // one that Shift extends from. Each moves down when an entry lands at or before it, so it stays
  // with its entry.
  if (m_cur >= index) ++m_cur;
  if (m_caret >= index) ++m_caret;
  if (m_anchor >= index) ++m_anchor;
  // The number of entries decides whether the scroll bar shows, so it is brought up to date after
  // the list has changed.
  SyncScrollBar();
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return index;
}

int CListBox::InsertString(int index, LPCTSTR text) {
  // Too large an index is refused, while a negative one is appended by the model.
  if (index > GetCount()) return LB_ERR;
  const int at = m_list.Insert(index, text ? text : "");
  if (m_cur >= at) ++m_cur;
  if (m_caret >= at) ++m_caret;
  if (m_anchor >= at) ++m_anchor;
  SyncScrollBar();
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return at;
}

int CListBox::DeleteString(UINT index) {
  const int i = static_cast<int>(index);
  if (!m_list.Valid(i)) return LB_ERR;
  m_list.Delete(i);
  if (m_cur == i) m_cur = LB_ERR;
  else if (m_cur > i) --m_cur;
  // The focus mark stays on the row it was on, or the last one.
  if (m_caret >= GetCount()) m_caret = GetCount() - 1;
  if (m_anchor == i) m_anchor = LB_ERR;
  else if (m_anchor > i) --m_anchor;
  // The top may now lie beyond the last full page, and ScrollTo brings it back. When it need not
  // move, ScrollTo returns early, so the bar is updated separately for the new count.
  ScrollTo(m_top);
  SyncScrollBar();
  NotifyPeer(ui::Change::Items);
  Invalidate();
  return GetCount();
}

void CListBox::ResetContent() {
  m_list.Clear();
  m_cur = m_caret = m_anchor = LB_ERR;
  m_top = 0;
  SyncScrollBar();
  NotifyPeer(ui::Change::Items);
  Invalidate();
}

int CListBox::SetCurSel(int index) {
  // In a list with several selections there is no single current one to set, so the call is
  // refused; SetSel is the counterpart there.
  if (MultiSelect()) return LB_ERR;
  // The selection is held twice, in m_cur and in the entries' own flags. DrawDefault paints from
  // the flags and GoTo compares with m_cur, so both must be changed together.
  for (auto& item : m_list.m_items) item.selected = false;
  if (!m_list.Valid(index)) {
    m_cur = LB_ERR;
    NotifyPeer(ui::Change::Selection);
    return index == -1 ? LB_ERR : LB_ERR;
  }
  // The anchor moves too, so that later keys start from the entry the program chose.
  m_cur = m_caret = m_anchor = index;
  m_list.m_items[static_cast<std::size_t>(index)].selected = true;
  EnsureVisible(index);
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  return index;
}

int CListBox::GetSel(int index) const {
  return m_list.Valid(index) ? (m_list.m_items[static_cast<std::size_t>(index)].selected ? 1 : 0) : LB_ERR;
}

int CListBox::SetSel(int index, BOOL select) {
  if (!MultiSelect()) return LB_ERR;
  // The index -1 stands for the whole list; the focus mark and m_cur stay where they were.
  if (index == -1) {
    for (auto& item : m_list.m_items) item.selected = select != FALSE;
  } else if (m_list.Valid(index)) {
    m_list.m_items[static_cast<std::size_t>(index)].selected = select != FALSE;
    m_cur = m_caret = index;
  } else {
    return LB_ERR;
  }
  NotifyPeer(ui::Change::Selection);
  Invalidate();
  return 0;
}

int CListBox::GetSelCount() const {
  if (!MultiSelect()) return LB_ERR;
  return static_cast<int>(std::count_if(m_list.m_items.begin(), m_list.m_items.end(),
                                        [](const ui::StringListModel::Item& i) { return i.selected; }));
}

int CListBox::GetSelItems(int maxItems, int* items) const {
  if (!MultiSelect()) return LB_ERR;
  int n = 0;
  // The caller's array is filled only up to maxItems, and the result is the number written, which
  // may be less than GetSelCount.
  for (int i = 0; i < GetCount() && n < maxItems; ++i)
    if (m_list.m_items[static_cast<std::size_t>(i)].selected) items[n++] = i;
  return n;
}

int CListBox::GetText(int index, CString& text) const {
  if (!m_list.Valid(index)) return LB_ERR;
  text = m_list.m_items[static_cast<std::size_t>(index)].text;
  return text.GetLength();
}

int CListBox::GetTextLen(int index) const {
  return m_list.Valid(index) ? m_list.m_items[static_cast<std::size_t>(index)].text.GetLength() : LB_ERR;
}

DWORD_PTR CListBox::GetItemData(int index) const {
  return m_list.Valid(index) ? m_list.m_items[static_cast<std::size_t>(index)].data : static_cast<DWORD_PTR>(LB_ERR);
}

int CListBox::SetItemData(int index, DWORD_PTR data) {
  if (!m_list.Valid(index)) return LB_ERR;
  m_list.m_items[static_cast<std::size_t>(index)].data = data;
  return 0;
}

int CListBox::GetItemRect(int index, LPRECT rect) const {
  if (rect == nullptr || !m_list.Valid(index)) return LB_ERR;
  CRect client;
  GetClientRect(&client);
  const int inset = FrameInset();
  // Rows above the top one get positions outside the list, which is how a caller sees that they
  // are scrolled away. With an inset of 1, rows of 16 and a top of 3, entry 5 starts at 1 + 2 * 16
  // = 33.
  const int top = client.top + inset + (index - m_top) * m_itemHeight;
  *rect = CRect(client.left + inset, top, client.right - inset, top + m_itemHeight);
  return 0;
}

int CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  outside = TRUE;
  if (GetCount() == 0) return LB_ERR;
  CRect client;
  GetClientRect(&client);
  const int inset = FrameInset();
  // Points above the rows are sorted out before the division, which rounds towards zero and would
  // put a point 5 pixels above the first row into row 0.
  const int row = point.y >= client.top + inset ? (point.y - client.top - inset) / m_itemHeight : -1;
  const int index = m_top + row;
  outside = (row < 0 || index >= GetCount() || !client.PtInRect(point)) ? TRUE : FALSE;
  // A point off the rows still gets the nearest entry; outside is what tells the caller that it
  // was not hit.
  return std::clamp(index, 0, GetCount() - 1);
}

int CListBox::GetItemHeight(int) const { return m_itemHeight; }

int CListBox::SetItemHeight(int, UINT height) {
  // Zero is refused because the row height is a divisor in several places.
  if (height == 0 || height > 255) return LB_ERR;
  m_itemHeight = static_cast<int>(height);
  SyncScrollBar();
  Invalidate();
  return 0;
}

int CListBox::SetTopIndex(int index) {
  if (!m_list.Valid(index)) return LB_ERR;
  ScrollTo(index);
  return 0;
}

int CListBox::VisibleRows() const {
  CRect client;
  GetClientRect(&client);
  return std::max(1, (client.Height() - 2 * FrameInset()) / m_itemHeight);
}

// The last full page begins here: 20 entries with 5 rows give 15, and a list that fits gives 0.
int CListBox::LastTopIndex() const { return std::max(0, GetCount() - VisibleRows()); }

void CListBox::ScrollTo(int top) {
  const int limit = LastTopIndex();
  const int next = std::clamp(top, 0, limit);
  if (next == m_top) return;
  m_top = next;
  // The bar and the top row change together, so the thumb is right after keys, wheel and program
  // calls alike.
  SyncScrollBar();
  Invalidate();
}

void CListBox::EnsureVisible(int index) {
  if (!m_list.Valid(index)) return;
  if (index < m_top)
    ScrollTo(index);
  else if (index >= m_top + VisibleRows())
    ScrollTo(index - VisibleRows() + 1);
}

// The bar of a list made with WS_VSCROLL shows the rows: its range the
// entries, its page the rows that fit, its position the top row. It shows
// only while some rows do not fit.
void CListBox::SyncScrollBar() {
  if ((GetStyle() & WS_VSCROLL) == 0 || GetSafeHwnd() == nullptr) return;
  CRect outer;
  GetWindowRect(&outer);
  // The window's outer rectangle is used, since its size does not change when the bar comes or
  // goes.
  const int fitting = std::max(1, (outer.Height() - 2 * FrameInset()) / m_itemHeight);
  if (GetCount() <= fitting) {
    if (m_top != 0) {
      // The top is set directly, because ScrollTo would call this method again.
      m_top = 0;
      Invalidate();
    }
    SCROLLINFO none{};
    GetScrollInfo(SB_VERT, &none, SIF_ALL);
    // An old range is cleared only if there is one, so a list that goes on fitting does not write
    // to the bar each time.
    if (none.nPos != 0 || none.nMax != 0) {
      none.fMask = SIF_RANGE | SIF_POS;
      none.nMin = none.nMax = none.nPos = 0;
      SetScrollInfo(SB_VERT, &none, FALSE);
    }
    ShowScrollBar(SB_VERT, FALSE);
    return;
  }
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range ends at the last index, not the count. With 20 entries and a page of 5, the furthest
  // position is 19 - 5 + 1 = 15, the same as LastTopIndex.
  info.nMax = std::max(0, GetCount() - 1);
  info.nPage = static_cast<UINT>(VisibleRows());
  info.nPos = m_top;
  SetScrollInfo(SB_VERT, &info, TRUE);
}

void CListBox::GoTo(int index, bool extend, bool toggle) {
  if (!m_list.Valid(index) || !IsWindowEnabled()) return;
  // The handle is kept for the check at the end, as the steps between can run other code.
  const HWND self = m_hWnd;
  const DWORD style = GetStyle();
  bool changed = false;
  m_caret = index;
  if ((style & LBS_EXTENDEDSEL) != 0 && !toggle) {
    // A plain move sets a new anchor, and one with extend keeps the old. From an anchor of 2,
    // extending to 5 selects 2 to 5, and extending to 1 after that selects 1 to 2.
    if (!extend || !m_list.Valid(m_anchor)) m_anchor = index;
    const int a = std::min(m_anchor, index), b = std::max(m_anchor, index);
    for (int i = 0; i < GetCount(); ++i) {
      auto& item = m_list.m_items[static_cast<std::size_t>(i)];
      const bool on = i >= a && i <= b;
      // Setting the whole range anew could leave it as it was, so real differences are noted and
      // only they reach the owner.
      changed = changed || item.selected != on;
      item.selected = on;
    }
    m_cur = index;
    NotifyPeer(ui::Change::Selection);
  } else if (MultiSelect()) {
    if (toggle) {
      auto& item = m_list.m_items[static_cast<std::size_t>(index)];
      // Toggling changes this one entry and leaves the rest of the selection alone.
      item.selected = !item.selected;
      m_anchor = index;
      changed = true;
    }
    m_cur = index;
    NotifyPeer(ui::Change::Selection);
  } else {
    // The comparison has to come before SetCurSel, which overwrites m_cur.
    changed = m_cur != index;
    SetCurSel(index);
  }
  EnsureVisible(index);
  Invalidate();
  if (changed && FromHandle(self) == this) NotifyParentCommand(LBN_SELCHANGE);
}

void CListBox::ClickAt(CPoint point, UINT keyFlags, bool dbl) {
  if (!IsWindowEnabled()) return;
  const HWND self = m_hWnd;
  if (GetFocus() != this) SetFocus();
  // Taking the focus runs other handlers, which may have destroyed the list.
  if (FromHandle(self) != this) return;
  BOOL outside = TRUE;
  const int index = ItemFromPoint(point, outside);
  // A click on the empty space below the last entry changes nothing, though ItemFromPoint gives
  // the nearest entry.
  if (index == LB_ERR || outside) return;
  const DWORD style = GetStyle();
  if (!dbl) {
    // With LBS_EXTENDEDSEL, Shift extends and Ctrl toggles. With LBS_MULTIPLESEL a plain click
    // toggles, and in a single-selection list the keys have no effect.
    if ((style & LBS_EXTENDEDSEL) != 0)
      GoTo(index, (keyFlags & MK_SHIFT) != 0, (keyFlags & MK_CONTROL) != 0);
    else
      GoTo(index, false, (style & LBS_MULTIPLESEL) != 0);
    return;
  }
  // The first click of the pair selected the entry already.
  if (MultiSelect() ? !GetSel(index) : GetCurSel() != index) GoTo(index, false, (style & LBS_MULTIPLESEL) != 0);
  // Selecting the entry may have sent LBN_SELCHANGE, so the list is checked again before the
  // double click is reported.
  if (FromHandle(self) == this) NotifyParentCommand(LBN_DBLCLK);
}

void CListBox::MoveByKey(UINT key) {
  constexpr UINT kPageUp = 0x21, kPageDown = 0x22;
  if (GetCount() == 0) return;
  const bool extended = (GetStyle() & LBS_EXTENDEDSEL) != 0;
  const bool shift = extended && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  // The keys go on from the focus mark, or from the selected entry when there is no mark. The
  // value -1 lies just before the first entry, so Down reaches entry 0.
  const int from = m_caret != LB_ERR ? m_caret : (m_cur != LB_ERR ? m_cur : -1);
  int to = from;
  switch (key) {
    case VK_UP: to = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: to = from + 1; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = GetCount() - 1; break;
    // A page moves one row less than is shown, so one row stays in sight: with 5 rows, from 10 to
    // 6.
    case kPageUp: to = from - (VisibleRows() - 1); break;
    case kPageDown: to = from + (VisibleRows() - 1); break;
    default: return;
  }
  to = std::clamp(to, 0, GetCount() - 1);
  // At the ends of the list nothing moves and the owner is not told.
  if (to == from) return;
  if ((GetStyle() & LBS_MULTIPLESEL) != 0) {
    // The focus mark moves; Space toggles the entry it is on.
    m_caret = to;
    EnsureVisible(to);
    Invalidate();
    return;
  }
  GoTo(to, shift, false);
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint at(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                  static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
  switch (message) {
    case WM_LBUTTONDOWN: ClickAt(at, static_cast<UINT>(wParam), false); return 0;
    case WM_LBUTTONDBLCLK: ClickAt(at, static_cast<UINT>(wParam), true); return 0;
    case WM_KEYDOWN:
      // A disabled list takes the keys and does nothing with them.
      if (!IsWindowEnabled()) return 0;
      if (wParam == VK_SPACE && MultiSelect()) {
        if (m_list.Valid(m_caret)) GoTo(m_caret, false, true);
        return 0;
      }
      MoveByKey(static_cast<UINT>(wParam));
      return 0;
    case WM_CHAR: {
      // A letter goes to the next entry that starts with it, round the end.
      const int ch = static_cast<int>(wParam);
      // Space is left out because it toggles entries on WM_KEYDOWN. The upper bound keeps the
      // search to plain ASCII letters and signs.
      if (!IsWindowEnabled() || ch <= 0x20 || ch > 0x7E || GetCount() == 0) return 0;
      const int from = m_caret != LB_ERR ? m_caret : m_cur;
      for (int step = 1; step <= GetCount(); ++step) {
        // The search starts one behind the present entry and comes back to it last, so pressing a
        // letter again walks through the entries that share it. With no entry marked it starts at
        // 0.
        const int i = ((from < 0 ? -1 : from) + step) % GetCount();
        const CString& text = m_list.m_items[static_cast<std::size_t>(i)].text;
        if (!text.IsEmpty() && std::tolower(static_cast<unsigned char>(text[0])) == std::tolower(ch)) {
          // In this style typing moves the focus mark only, as the arrow keys do, and the
          // selection stays.
          if ((GetStyle() & LBS_MULTIPLESEL) != 0) {
            m_caret = i;
            EnsureVisible(i);
            Invalidate();
          } else {
            GoTo(i, false, false);
          }
          break;
        }
      }
      return 0;
    }
    case WM_VSCROLL: {
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(m_top - 1); break;
        case SB_LINEDOWN: ScrollTo(m_top + 1); break;
        case SB_PAGEUP: ScrollTo(m_top - VisibleRows()); break;
        case SB_PAGEDOWN: ScrollTo(m_top + VisibleRows()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(static_cast<int>(HIWORD(wParam))); break;
        case SB_TOP: ScrollTo(0); break;
        // The count lies beyond the last top index, and ScrollTo cuts it to the last full page.
        case SB_BOTTOM: ScrollTo(GetCount()); break;
        default: break;
      }
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // A list that shows everything has no use for the wheel, so the message goes on to the base
      // class.
      if (GetCount() <= VisibleRows()) return CWnd::DefWindowProc(message, wParam, lParam);
      const int notches = static_cast<short>(HIWORD(wParam)) / 120;
      // Three rows for one notch of 120; a positive turn goes towards the start.
      ScrollTo(m_top - 3 * notches);
      return 0;
    }
    case WM_SIZE:
      // A new height changes how many rows fit, so the bar is set first and then the marked entry
      // is brought back into view.
      SyncScrollBar();
      EnsureVisible(m_caret);
      return CWnd::DefWindowProc(message, wParam, lParam);
    // The focus mark shows on the list that has the keys.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate(FALSE);
      return CWnd::DefWindowProc(message, wParam, lParam);
    default: return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CListBox::ChooseEntry(int index) {
  if (!m_list.Valid(index) || !IsWindowEnabled()) return;
  // In a list with several selections, choosing an entry toggles it. Unlike GoTo, this reports
  // LBN_SELCHANGE even when the same entry is chosen again.
  if (MultiSelect())
    SetSel(index, GetSel(index) ? FALSE : TRUE);
  else
    SetCurSel(index);
  m_caret = m_anchor = index;
  NotifyParentCommand(LBN_SELCHANGE);
}

void CListBox::DoubleClickEntry(int index) {
  if (!m_list.Valid(index) || !IsWindowEnabled()) return;
  // A pair of clicks has normally selected the entry already; choosing it again in a multiple
  // selection would switch it off.
  if (MultiSelect() ? !GetSel(index) : GetCurSel() != index) ChooseEntry(index);
  NotifyParentCommand(LBN_DBLCLK);
}

void CListBox::DrawDefault(CDC& dc) {
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, IsWindowEnabled() ? WindowColour() : FaceColour());
  dc.Draw3dRect(&r, kShadowColour, kShadowColour);
  const bool focused = GetFocus() == this && IsWindowEnabled();
  // Before the focus mark has been placed, the selected entry carries it.
  const int marked = m_caret != LB_ERR ? m_caret : m_cur;
  int y = r.top + 1;
  // Unlike the simple combo's list, this one also starts a row that only partly fits at the
  // bottom.
  for (int i = m_top; i < GetCount() && y < r.bottom; ++i, y += m_itemHeight) {
    const auto& item = m_list.m_items[static_cast<std::size_t>(i)];
    CRect row(r.left + 1, y, r.right - 1, y + m_itemHeight);
    if (item.selected) dc.FillSolidRect(&row, kHighlightColour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(item.selected ? kSelectedTextColour : kTextColour);
    CRect t(row.left + 2, row.top, row.right, row.bottom);
    dc.DrawText(item.text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focused && i == marked) dc.DrawFocusRect(&row);
  }
  // A list with the keys and no entry marked shows the focus round its rows.
  if (focused && marked == LB_ERR) {
    CRect inner(r);
    inner.DeflateRect(1, 1);
    dc.DrawFocusRect(&inner);
  }
}
