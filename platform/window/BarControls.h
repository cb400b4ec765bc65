#pragma once
// Strips along a window's edge: the status bar (panes of text, each
// standing for a command id) and the tab strip (items with text and data,
// one selected; a change goes through TCN_SELCHANGING, which the parent may
// refuse, and TCN_SELCHANGE).
#include <vector>

#include "platform/window/CWnd.h"

constexpr UINT ID_SEPARATOR = 0;
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_STRETCH = 0x0800;
constexpr UINT SBPS_DISABLED = 0x04000000;

class CStatusBar : public CWnd {
public:
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = 0xE801);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::StatusBar; }

  // One pane per id; a pane's first text is the string resource of its id.
  BOOL SetIndicators(const UINT* ids, int count);
  int GetCount() const { return static_cast<int>(m_panes.size()); }
  int CommandToIndex(UINT id) const;
  UINT GetItemID(int index) const;
  BOOL SetPaneText(int index, LPCTSTR text, BOOL update = TRUE);
  CString GetPaneText(int index) const;
  void SetPaneInfo(int index, UINT id, UINT style, int width);
  void GetPaneInfo(int index, UINT& id, UINT& style, int& width) const;

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Pane {
    UINT id = 0;
    UINT style = SBPS_NORMAL;
    int width = 0;
    CString text;
  };
  std::vector<Pane> m_panes;
};

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_IMAGE = 0x0002;
constexpr UINT TCIF_PARAM = 0x0008;

struct TCITEM {
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPTSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

// Where the tab control's row stands: TCS_BOTTOM under the display area;
// with TCS_VERTICAL at its left, or at its right with TCS_RIGHT (the same
// bit as TCS_BOTTOM); at the top otherwise. TCS_BUTTONS draws the tabs as
// buttons in the same place.
constexpr DWORD TCS_BOTTOM = 0x0002;
constexpr DWORD TCS_RIGHT = 0x0002;
constexpr DWORD TCS_VERTICAL = 0x0080;
constexpr DWORD TCS_BUTTONS = 0x0100;
constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// A caption's letters (its UTF-8 sequences), for tab rows at a side, where
// they stand one under the other.
std::vector<CString> CaptionLetters(const CString& caption);

class CTabCtrl : public CWnd {
public:
  enum class RowSide { Top, Bottom, Left, Right };
  // The side the style puts the row on.
  static RowSide SideOf(DWORD style);
  // The row's depth (its height, or its width at a side).
  static constexpr int kRowDepth = 22;

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::TabCtrl; }

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int InsertItem(int index, LPCTSTR text);
  int InsertItem(int index, TCITEM* item);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, TCITEM* item);
  CString GetItemText(int index) const;
  int GetCurSel() const { return m_cur; }
  // Selects without notifying, as the control does for its owner's calls.
  int SetCurSel(int index);
  // What a click on a tab does: TCN_SELCHANGING, the change, TCN_SELCHANGE.
  void ClickTab(int index);
  // Where the tab is drawn in the client area, in the row on the side the
  // style gives; FALSE for no such tab.
  BOOL GetItemRect(int index, LPRECT rect) const;
  // larger FALSE: the display area left of rect (a window rectangle for
  // the control) once the row is taken off the side the style gives;
  // larger TRUE: the window rectangle whose display area rect is.
  void AdjustRect(BOOL larger, LPRECT rect) const;

  // The focus mark comes and goes with the focus; Left and Right choose the
  // tab before or after the shown one, as a click on it does.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Tab {
    CString text;
    int image = -1;
    LPARAM data = 0;
  };
  std::vector<Tab> m_items;
  int m_cur = -1;
};
