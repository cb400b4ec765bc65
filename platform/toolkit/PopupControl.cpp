/*
 * Runs a popup window as a small state machine and paints what it holds. Show creates or moves the
 * window and enters the expanding state; from there one timer carries it through showing and
 * collapsing until Close destroys the window. SetState is the hub: it stamps the start time, from
 * which GetCurrentAlpha works out the fade, and arms the timer whose tick asks for the next state.
 * Painting goes through the paint manager for the background, then through the items in the order
 * they were added.
 */
#include "platform/toolkit/PopupControl.h"

#include <algorithm>

#include "platform/toolkit/ToolkitMetrics.h"
#include "platform/window/CDC.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/ImageResources.h"
#include "platform/window/UiContext.h"

namespace {
// One id serves all phases: SetState kills the pending timer before arming the next, so two phases
// never run at once.
constexpr UINT_PTR kStateTimer = 0x7F01;
}

CXTPPopupItem::CXTPPopupItem(LPCRECT rect, LPCTSTR caption, COLORREF background, COLORREF border)
    : m_rect(rect ? CRect(*rect) : CRect()), m_caption(caption), m_background(background), m_border(border) {}

void CXTPPopupItem::SetBitmap(HBITMAP bitmap, COLORREF transparent) {
  // Only the handle is kept, so the bitmap must stay valid for as long as the item is drawn.
  m_bitmap = bitmap;
  m_transparent = transparent;
}

void CXTPPopupItem::Draw(CDC& dc) {
  // A colour of -1 means none: the fill or the border is left out.
  if (m_background != static_cast<COLORREF>(-1)) dc.FillSolidRect(&m_rect, m_background);
  if (m_border != static_cast<COLORREF>(-1)) dc.Draw3dRect(&m_rect, m_border, m_border);
  if (m_icon) DrawIconEx(dc.GetSafeHdc(), m_rect.left, m_rect.top, m_icon, m_rect.Width(), m_rect.Height(), 0, nullptr, 0);
  if (m_bitmap) {
    if (CBitmap* bitmap = CBitmap::FromHandle(m_bitmap)) {
      CDC memory;
      memory.CreateCompatibleDC(&dc);
      CBitmap* old = memory.SelectObject(bitmap);
      BITMAP info{};
      bitmap->GetBitmap(&info);
      // White (or the given colour) stays transparent: copy the other pixels.
      for (int y = 0; y < std::min<int>(info.bmHeight, m_rect.Height()); ++y)
        for (int x = 0; x < std::min<int>(info.bmWidth, m_rect.Width()); ++x) {
          // Pixels are copied unscaled from the top left corner: a 32x32 bitmap in a 20x16 item
          // shows only its first 20 columns and 16 rows.
          const COLORREF c = memory.GetPixel(x, y);
          if (c != m_transparent) dc.SetPixel(m_rect.left + x, m_rect.top + y, c);
        }
      // The bitmap has to leave the memory DC before that DC is deleted.
      memory.SelectObject(old);
      memory.DeleteDC();
    }
  }
  if (!m_caption.IsEmpty()) {
    // The fonts live only in this block, so the old font is selected back before it ends.
    toolkit::FontSet fonts;
    CFont* old = dc.SelectObject(&fonts.Font(m_bold ? toolkit::FontRole::Bold : toolkit::FontRole::Body));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_link ? RGB(0, 0, 255) : m_textColor);
    CRect r = m_rect;
    UINT format = m_align | DT_NOPREFIX;
    // A vertically centred wrapped text: centre the block it makes.
    if ((format & DT_VCENTER) && (format & DT_WORDBREAK)) {
      // DrawText honours DT_VCENTER only for single lines, so the wrapped height is measured
      // first. Text 26 high in a rectangle 60 high starts (60 - 26) / 2 = 17 lower; text taller
      // than the rectangle starts at its top.
      CRect measure(0, 0, r.Width(), 0);
      dc.DrawText(m_caption, &measure, (format & ~DT_VCENTER) | DT_CALCRECT);
      r.top += std::max<int>(0, (r.Height() - measure.Height()) / 2);
      format &= ~DT_VCENTER;
    }
    dc.DrawText(m_caption, &r, format);
    dc.SelectObject(old);
  }
}

void CXTPPopupPaintManager::DrawBackground(CDC& dc, CXTPPopupControl&, CRect rect) {
  dc.FillSolidRect(&rect, m_background);
  dc.Draw3dRect(&rect, m_border, m_border);
}

CXTPPopupControl::CXTPPopupControl() : m_paint(std::make_unique<CXTPPopupPaintManager>()) {}

CXTPPopupControl::~CXTPPopupControl() {
  if (GetSafeHwnd()) DestroyWindow();
}

void CXTPPopupControl::SetTheme(XTPPopupPaintTheme theme) {
  auto manager = std::make_unique<CXTPPopupPaintManager>();
  switch (theme) {
    case xtpPopupThemeOffice2003:
      manager->m_background = RGB(227, 239, 255);
      manager->m_border = RGB(0, 45, 150);
      break;
    case xtpPopupThemeOffice2007:
      manager->m_background = RGB(240, 246, 253);
      manager->m_border = RGB(101, 147, 207);
      break;
    default:
      manager->m_background = RGB(212, 208, 200);
      manager->m_border = RGB(64, 64, 64);
      break;
  }
  m_paint = std::move(manager);
  RedrawControl();
}

void CXTPPopupControl::SetTheme(CXTPPopupPaintManager* manager) {
  // Null is ignored so that m_paint always has a manager for DrawDefault; any other pointer
  // becomes owned by the control.
  if (manager == nullptr) return;
  m_paint.reset(manager);
  RedrawControl();
}

CXTPPopupItem* CXTPPopupControl::AddItem(CXTPPopupItem* item) {
  if (item == nullptr) return nullptr;
  // The control now owns the item; the returned pointer is valid until RemoveAllItems or the
  // control's end.
  m_items.emplace_back(item);
  RedrawControl();
  return item;
}

void CXTPPopupControl::RemoveAllItems() {
  m_items.clear();
  RedrawControl();
}

CXTPPopupItem* CXTPPopupControl::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_items[index].get() : nullptr;
}

void CXTPPopupControl::RedrawControl() {
  if (GetSafeHwnd()) Invalidate(FALSE);
}

int CXTPPopupControl::GetCurrentAlpha() const {
  if (m_state == xtpPopupStateClosed) return 0;
  if (m_animation != xtpPopupAnimationFade || m_animateDelay <= 0 || m_state == xtpPopupStateShow)
    return m_transparency;
  const std::uint64_t now = ui::Context::Get().GetClock().NowMs();
  // Capping the elapsed time keeps a late timer from pushing the fade past its end. With
  // m_transparency 200 and a delay of 500 ms, 125 ms gives 50 while expanding and 150 while
  // collapsing.
  const int elapsed = static_cast<int>(std::min<std::uint64_t>(now - m_stateStart, m_animateDelay));
  const int rising = m_transparency * elapsed / m_animateDelay;
  return m_state == xtpPopupStateExpanding ? rising : m_transparency - rising;
}

void CXTPPopupControl::SetState(XTPPopupState state) {
  m_state = state;
  m_stateStart = ui::Context::Get().GetClock().NowMs();
  if (GetSafeHwnd()) KillTimer(kStateTimer);
  switch (state) {
    case xtpPopupStateExpanding:
      // Without animation the phase is skipped, and the early return means OnStateChanged reports
      // only the state that follows.
      if (m_animation == xtpPopupAnimationNone || m_animateDelay == 0) return SetState(xtpPopupStateShow);
      SetTimer(kStateTimer, static_cast<UINT>(m_animateDelay));
      break;
    case xtpPopupStateShow:
      // A negative delay sets no timer, so the popup stays until Hide or Close; zero is raised to
      // 1 ms.
      if (m_showDelay >= 0) SetTimer(kStateTimer, static_cast<UINT>(std::max(1, m_showDelay)));
      break;
    case xtpPopupStateCollapsing:
      if (m_animation == xtpPopupAnimationNone || m_animateDelay == 0) return Close();
      SetTimer(kStateTimer, static_cast<UINT>(m_animateDelay));
      break;
    case xtpPopupStateClosed:
      break;
  }
  OnStateChanged(m_state);
  RedrawControl();
}

BOOL CXTPPopupControl::Show(CWnd* parent) {
  if (!GetSafeHwnd()) {
    if (!CreateEx(0, "OvPopupControl", "", WS_POPUP, GetPopupRect(), parent, 0)) return FALSE;
  } else {
    SetWindowPos(nullptr, GetPopupRect().left, GetPopupRect().top, m_size.cx, m_size.cy, SWP_NOZORDER);
  }
  // Shown without activation, so the focus stays where it was. The window must exist before
  // SetState, which sets a timer on it.
  ShowWindow(SW_SHOWNOACTIVATE);
  SetState(xtpPopupStateExpanding);
  return TRUE;
}

void CXTPPopupControl::Hide() {
  // A second Hide during the collapse is ignored, otherwise the fade would start again.
  if (!GetSafeHwnd() || m_state == xtpPopupStateClosed || m_state == xtpPopupStateCollapsing) return;
  SetState(xtpPopupStateCollapsing);
}

void CXTPPopupControl::Close() {
  if (m_state == xtpPopupStateClosed && !GetSafeHwnd()) return;
  // The state changes before the window goes, so messages handled during its destruction already
  // find the popup closed. OnStateChanged comes last, when the window is gone.
  m_state = xtpPopupStateClosed;
  if (GetSafeHwnd()) {
    KillTimer(kStateTimer);
    DestroyWindow();
  }
  OnStateChanged(xtpPopupStateClosed);
}

void CXTPPopupControl::OnTimerTick(UINT_PTR id) {
  if (id != kStateTimer) return;
  switch (m_state) {
    case xtpPopupStateExpanding:
      SetState(xtpPopupStateShow);
      break;
    case xtpPopupStateShow:
      SetState(xtpPopupStateCollapsing);
      break;
    case xtpPopupStateCollapsing:
      Close();
      break;
    default:
      break;
  }
}

LRESULT CXTPPopupControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    OnTimerTick(static_cast<UINT_PTR>(wParam));
    return 0;
  }
  // Going back to the show state restores the full alpha at once and starts the whole show delay
  // again.
  if (message == WM_MOUSEMOVE && m_state == xtpPopupStateCollapsing) {
    // A hand over a fading popup brings it back.
    SetState(xtpPopupStateShow);
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CXTPPopupControl::DrawDefault(CDC& dc) {
  const CRect r(0, 0, m_size.cx, m_size.cy);
  // The background covers the full popup, so it must come first; items use coordinates relative to
  // the popup's corner, and later ones cover earlier ones.
  m_paint->DrawBackground(dc, *this, r);
  for (auto& item : m_items) item->Draw(dc);
}
