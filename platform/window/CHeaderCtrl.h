#pragma once
// The header of a report list (or a stand-alone header): its items with
// text, width, format and order. A click on an item tells the parent
// HDN_ITEMCLICK; a width change goes through HDN_ITEMCHANGING, which the
// parent may refuse or adjust, and HDN_ITEMCHANGED.
#include <vector>

#include "platform/window/CWnd.h"

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr UINT HDI_ORDER = 0x0080;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_OWNERDRAW = 0x8000;
constexpr int HDF_STRING = 0x4000;
constexpr int HDF_SORTUP = 0x0400;
constexpr int HDF_SORTDOWN = 0x0200;

struct HDITEM {
  UINT mask;
  int cxy;
  LPTSTR pszText;
  HBITMAP hbm;
  int cchTextMax;
  int fmt;
  LPARAM lParam;
  int iImage;
  int iOrder;
};
typedef HDITEM* LPHDITEM;

struct NMHEADER {
  NMHDR hdr;
  int iItem;
  int iButton;
  HDITEM* pitem;
};
typedef NMHEADER* LPNMHEADER;

class CHeaderCtrl : public CWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::HeaderCtrl; }

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  int InsertItem(int index, HDITEM* item);
  BOOL DeleteItem(int index);
  BOOL GetItem(int index, HDITEM* item) const;
  // Changes of the width go through HDN_ITEMCHANGING (the parent may refuse
  // them or adjust the width) and HDN_ITEMCHANGED.
  BOOL SetItem(int index, HDITEM* item);
  BOOL GetItemRect(int index, LPRECT rect) const;
  // The item under x, -1 when none.
  int HitTestX(int x) const;
  // What a click on an item does: HDN_ITEMCLICK to the parent.
  void ClickItem(int index);
  // The divider (right edge of an item) within reach of x, -1 when none;
  // the later item wins, so a column dragged to no width can be widened.
  int HitTestDivider(int x) const;
  // The item the left button holds down while the mouse is over it (drawn
  // pressed), -1 when none.
  int GetPressedItem() const { return m_pressedInside ? m_pressed : -1; }
  // The height of the header strip.
  static constexpr int kHeight = 20;

  // The model, read by the list that owns this header.
  struct Item {
    CString text;
    int width = 0;
    int fmt = HDF_LEFT | HDF_STRING;
    LPARAM lParam = 0;
  };
  const std::vector<Item>& Items() const { return m_items; }

protected:
  // The mouse: a press and release on one item is its click; a press on a
  // divider drags the width of the item left of it; a double-click there
  // tells the parent HDN_DIVIDERDBLCLICK.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;
  void AdoptModel(CWnd& placeholder) override;

private:
  void EndMouse();

  std::vector<Item> m_items;
  int m_pressed = -1;
  bool m_pressedInside = false;
  int m_tracking = -1;
  int m_trackStartX = 0;
  int m_trackStartWidth = 0;
};
