#pragma once
// The toolkit's status bar: the class library's panes with the toolkit's
// pane objects (margins, text, width, style), a minimum height, and the key
// indicators (caps lock, num lock, scroll lock) that show their text while
// the key's toggle is on. The first pane (ID_SEPARATOR) is the message pane:
// at idle it takes the frame's message text when that changed.
#include <vector>

#include "platform/window/BarControls.h"

constexpr UINT ID_INDICATOR_CAPS = 0xE701;
constexpr UINT ID_INDICATOR_NUM = 0xE702;
constexpr UINT ID_INDICATOR_SCRL = 0xE703;

class CXTPStatusBar;

class CXTPStatusBarPane {
public:
  UINT GetID() const { return m_id; }
  int GetIndex() const { return m_index; }
  // Pixels kept free inside the pane's box around its text.
  void SetMargins(int left, int top, int right, int bottom) { m_margins = CRect(left, top, right, bottom); }
  CRect GetMargins() const { return m_margins; }
  CString GetText() const;
  void SetText(LPCTSTR text);
  int GetWidth() const;
  void SetWidth(int width);

private:
  friend class CXTPStatusBar;
  CXTPStatusBar* m_bar = nullptr;
  UINT m_id = 0;
  int m_index = 0;
  CRect m_margins{2, 1, 2, 1};
};

class CXTPStatusBar : public CStatusBar {
public:
  CXTPStatusBar();
  ~CXTPStatusBar() override;

  BOOL SetIndicators(const UINT* ids, int count);
  int GetPaneCount() const { return GetCount(); }
  CXTPStatusBarPane* GetPane(int index);
  CXTPStatusBarPane* FindPane(UINT id);

  // The bar is never lower than this, whatever its font needs.
  void SetMinHeight(int height);
  int GetMinHeight() const { return m_minHeight; }
  // The height the bar takes: the font's line with the panes' margins and
  // a border of 2 above and below, at least the minimum height.
  int CalcHeight() const;
  // Each pane's box in client coordinates: fixed panes from the right, the
  // stretching pane the rest.
  std::vector<CRect> GetPaneRects() const;

  // The text of the key indicators for their keys' toggles, and the frame's
  // message text in the message pane.
  void UpdateIndicators();

  // A progress bar at the right end of the message pane while long work
  // runs: percent 0 to 100 (clamped); a negative value removes it.
  void SetProgress(int percent);
  int GetProgress() const { return m_progress; }
  BOOL HasProgress() const { return m_progress >= 0; }
  // The bar's box in client coordinates (empty without progress): 150
  // pixels wide, or the message pane's width when that is less.
  CRect GetProgressRect() const;

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;

private:
  void FitHeight();
  std::vector<CXTPStatusBarPane> m_paneObjects;
  int m_minHeight = 0;
  int m_progress = -1;
  CString m_lastMessage;
};
