#pragma once
// The toolkit's popup window: a small borderless window of items (texts
// and pictures) placed by its bottom-right corner, with a transparency,
// a theme that paints its background, and a life of four states run by
// window timers: expanding (the first timing value, the animation delay),
// shown (the second, the show delay; -1 stays until hidden), collapsing
// (the animation delay again) and closed, when the window goes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

struct HICON__;
typedef HICON__* HICON;

class CDC;
class CXTPPopupControl;

enum XTPPopupAnimation { xtpPopupAnimationNone, xtpPopupAnimationFade, xtpPopupAnimationSlide, xtpPopupAnimationUnfold };
enum XTPPopupState { xtpPopupStateClosed, xtpPopupStateExpanding, xtpPopupStateShow, xtpPopupStateCollapsing };
enum XTPPopupPaintTheme { xtpPopupThemeOffice2000, xtpPopupThemeOffice2003, xtpPopupThemeOffice2007, xtpPopupThemeCustom };

class CXTPPopupItem {
public:
  explicit CXTPPopupItem(LPCRECT rect, LPCTSTR caption = nullptr, COLORREF background = static_cast<COLORREF>(-1),
                         COLORREF border = static_cast<COLORREF>(-1));
  virtual ~CXTPPopupItem() = default;
  CRect GetRect() const { return m_rect; }
  CString GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption) { m_caption = caption; }
  void SetBold(BOOL bold) { m_bold = bold != FALSE; }
  BOOL IsBold() const { return m_bold ? TRUE : FALSE; }
  void SetTextColor(COLORREF colour) { m_textColor = colour; }
  COLORREF GetTextColor() const { return m_textColor; }
  // DrawText flags (DT_CENTER, DT_VCENTER, DT_WORDBREAK ...).
  void SetTextAlignment(UINT flags) { m_align = flags; }
  UINT GetTextAlignment() const { return m_align; }
  void SetHyperLink(BOOL link) { m_link = link != FALSE; }
  BOOL IsHyperLink() const { return m_link ? TRUE : FALSE; }
  // Pictures: an icon, or a bitmap drawn with a transparent colour.
  void SetIcon(HICON icon) { m_icon = icon; }
  HICON GetIcon() const { return m_icon; }
  void SetBitmap(HBITMAP bitmap, COLORREF transparent = static_cast<COLORREF>(-1));
  HBITMAP GetBitmap() const { return m_bitmap; }
  void SetID(UINT id) { m_id = id; }
  UINT GetID() const { return m_id; }
  virtual void Draw(CDC& dc);

private:
  CRect m_rect;
  CString m_caption;
  COLORREF m_background, m_border, m_textColor = RGB(0, 0, 0), m_transparent = static_cast<COLORREF>(-1);
  UINT m_align = 0;  // DT_LEFT
  bool m_bold = false, m_link = false;
  HICON m_icon = nullptr;
  HBITMAP m_bitmap = nullptr;
  UINT m_id = 0;
};

// Paints the popup's background; derive for a theme of your own.
class CXTPPopupPaintManager {
public:
  virtual ~CXTPPopupPaintManager() = default;
  virtual void DrawBackground(CDC& dc, CXTPPopupControl& control, CRect rect);
  COLORREF m_background = RGB(255, 255, 255);
  COLORREF m_border = RGB(0, 0, 0);
};

class CXTPPopupControl : public CWnd {
public:
  CXTPPopupControl();
  ~CXTPPopupControl() override;

  void SetPopupSize(CSize size) { m_size = CSize(std::max<LONG>(1, size.cx), std::max<LONG>(1, size.cy)); }
  CSize GetPopupSize() const { return m_size; }
  // The bottom-right corner, in screen coordinates.
  void SetPopupPos(CPoint bottomRight) { m_pos = bottomRight; }
  CPoint GetPopupPos() const { return m_pos; }
  // The window's rectangle on the screen for the size and position.
  CRect GetPopupRect() const { return CRect(m_pos.x - m_size.cx, m_pos.y - m_size.cy, m_pos.x, m_pos.y); }
  void SetTransparency(int alpha) { m_transparency = std::clamp(alpha, 0, 255); }
  int GetTransparency() const { return m_transparency; }
  // The alpha the window has now: it ramps up while expanding and down
  // while collapsing in the fade animation.
  int GetCurrentAlpha() const;
  void SetTheme(XTPPopupPaintTheme theme);
  void SetTheme(CXTPPopupPaintManager* manager);  // takes ownership
  CXTPPopupPaintManager* GetPaintManager() const { return m_paint.get(); }
  void SetPopupAnimation(XTPPopupAnimation animation) { m_animation = animation; }
  XTPPopupAnimation GetPopupAnimation() const { return m_animation; }
  // The first timing value (animation) and the second (how long it stays
  // shown; -1: until hidden).
  void SetAnimateDelay(int ms) { m_animateDelay = std::max(0, ms); }
  int GetAnimateDelay() const { return m_animateDelay; }
  void SetShowDelay(int ms) { m_showDelay = ms; }
  int GetShowDelay() const { return m_showDelay; }

  CXTPPopupItem* AddItem(CXTPPopupItem* item);  // takes ownership
  void RemoveAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPPopupItem* GetItem(int index) const;
  void RedrawControl();

  BOOL Show(CWnd* parent = nullptr);
  // Starts collapsing (with the fade, over the animation delay).
  void Hide();
  // Closes at once.
  void Close();
  XTPPopupState GetPopupState() const { return m_state; }

protected:
  void DrawDefault(CDC& dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual void OnStateChanged(XTPPopupState) {}

private:
  void SetState(XTPPopupState state);
  void OnTimerTick(UINT_PTR id);
  CSize m_size{170, 130};
  CPoint m_pos;
  int m_transparency = 255;
  std::unique_ptr<CXTPPopupPaintManager> m_paint;
  XTPPopupAnimation m_animation = xtpPopupAnimationNone;
  int m_animateDelay = 500, m_showDelay = 3000;
  std::vector<std::unique_ptr<CXTPPopupItem>> m_items;
  XTPPopupState m_state = xtpPopupStateClosed;
  std::uint64_t m_stateStart = 0;
};
