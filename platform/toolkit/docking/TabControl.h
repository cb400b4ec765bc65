#pragma once
// The toolkit's tabs: a tab manager (items with caption, window, icon,
// colour, tooltip and data; one selected; the tab rectangles laid out along
// a strip), its paint manager (appearance, colour set, position and layout
// numbers kept as given; the headless look is one flat look), and the tab
// control, a window whose tabs show one window each.
#include <functional>
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CFont;
class CXTPTabManager;

// Predefined tab colours: the value 16777216 + n stands for colour n.
constexpr COLORREF xtpTabColorBlue = 0x1000000;
constexpr COLORREF xtpTabColorYellow = 0x1000001;
constexpr COLORREF xtpTabColorGreen = 0x1000002;
constexpr COLORREF xtpTabColorRed = 0x1000003;
constexpr COLORREF xtpTabColorPurple = 0x1000004;
constexpr COLORREF xtpTabColorCyan = 0x1000005;
constexpr COLORREF xtpTabColorOrange = 0x1000006;
constexpr COLORREF xtpTabColorMagenta = 0x1000007;
// No colour of its own: the colour set's.
constexpr COLORREF xtpTabColorNone = 0xFFFFFFFF;

enum XTPTabPosition { xtpTabPositionTop = 0, xtpTabPositionLeft = 1, xtpTabPositionBottom = 2, xtpTabPositionRight = 3 };

class CXTPTabManagerItem {
public:
  int GetIndex() const;
  CString GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption);
  CString GetTooltip() const { return m_tooltip; }
  void SetTooltip(LPCTSTR tooltip) { m_tooltip = tooltip != nullptr ? tooltip : ""; }
  HWND GetHandle() const { return m_handle; }
  void SetHandle(HWND handle) { m_handle = handle; }
  int GetImageIndex() const { return m_image; }
  void SetImageIndex(int image) { m_image = image; }
  DWORD_PTR GetData() const { return m_data; }
  void SetData(DWORD_PTR data) { m_data = data; }
  // The item's own colour (xtpTabColorNone: the colour set's).
  COLORREF GetColor() const { return m_color; }
  void SetColor(COLORREF color);
  // The tab's rectangle in its window's client coordinates.
  CRect GetRect() const { return m_rect; }
  // Shown in the strip (a tab laid out with room); hidden tabs keep
  // their place in the list.
  BOOL IsVisible() const { return m_visible; }
  void SetVisible(BOOL visible);
  BOOL IsSelected() const;
  void Select();
  CXTPTabManager* GetTabManager() const { return m_manager; }

private:
  friend class CXTPTabManager;
  CXTPTabManager* m_manager = nullptr;
  CString m_caption, m_tooltip;
  HWND m_handle = nullptr;
  int m_image = -1;
  DWORD_PTR m_data = 0;
  COLORREF m_color = xtpTabColorNone;
  CRect m_rect;
  bool m_visible = true;
  // The caption's width as last measured, and the caption it was measured
  // for: the strip is laid out at every idle pass, and measuring text is
  // most of that.
  CString m_measuredCaption;
  int m_measuredWidth = -1;
};

class CXTPTabPaintManager {
public:
  CXTPTabPaintManager();
  ~CXTPTabPaintManager();
  void SetAppearance(int appearance) { m_appearance = appearance; }
  int GetAppearance() const { return m_appearance; }
  // The colour set (the toolkit's numbers: 1 default ... 32 Office 2007).
  void SetColor(int colorSet) { m_colorSet = colorSet; }
  int GetColor() const { return m_colorSet; }
  void SetPosition(int position) { m_position = position; }
  int GetPosition() const { return m_position; }
  // 0: each tab as wide as its caption.
  void SetLayout(int layout) { m_layout = layout; }
  int GetLayout() const { return m_layout; }
  void DisableLunaColors(BOOL disable) { m_lunaColorsDisabled = disable != FALSE; }
  BOOL IsLunaColorsDisabled() const { return m_lunaColorsDisabled; }
  // Recomputes fonts and sizes (after a theme change).
  void RefreshMetrics();
  CFont* GetFont();
  int GetStripHeight() const { return 24; }
  // The strip's band within area on the side the position gives (as deep
  // as the strip's height, or less when area is smaller), and what it
  // leaves of area for the tabs' windows.
  CRect GetStripRect(const CRect& area) const;
  CRect GetClientRect(const CRect& area) const;
  // Tabs at the left or right stand one under the other.
  bool IsVertical() const { return m_position == xtpTabPositionLeft || m_position == xtpTabPositionRight; }
  // The colour a tab is filled with for colour value (predefined colours,
  // an RGB value, or the colour set's own for xtpTabColorNone).
  COLORREF ResolveColor(COLORREF value, bool selected) const;
  BOOL m_bHotTracking = FALSE;
  BOOL m_bBoldSelected = FALSE;
  BOOL m_bShowIcons = TRUE;

private:
  int m_appearance = 0, m_colorSet = 1, m_position = xtpTabPositionTop, m_layout = 0;
  bool m_lunaColorsDisabled = false;
  std::unique_ptr<CFont> m_font;
};

class CXTPTabManager {
public:
  CXTPTabManager();
  virtual ~CXTPTabManager();

  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPTabManagerItem* GetItem(int index) const;
  CXTPTabManagerItem* InsertItem(int index, LPCTSTR caption, HWND handle = nullptr, int image = -1);
  void DeleteItem(int index);
  void DeleteAllItems();
  CXTPTabManagerItem* FindItem(HWND handle) const;
  CXTPTabManagerItem* GetSelectedItem() const { return m_selected; }
  virtual void SetSelectedItem(CXTPTabManagerItem* item);
  // The item under point (client coordinates of the tabs' window).
  CXTPTabManagerItem* HitTest(CPoint point) const;
  CXTPTabPaintManager* GetPaintManager() { return &m_paint; }
  // The colour of an item's tab; derived managers decide it per item.
  virtual COLORREF GetItemColor(const CXTPTabManagerItem* item) const;
  // Lays the tabs out along strip; with a filter only the tabs it takes
  // (a group of them sharing one strip), the others keeping their places.
  void LayoutTabs(const CRect& strip, const std::function<bool(const CXTPTabManagerItem&)>& only = nullptr);
  void DrawTabs(CDC& dc, const CRect& strip,
                const std::function<bool(const CXTPTabManagerItem&)>& only = nullptr) const;
  // The area the tabs leave for the items' windows.
  CRect GetClientArea() const { return m_clientArea; }
  // Called after the items or the selection changed.
  virtual void OnItemsChanged() {}

protected:
  std::vector<std::unique_ptr<CXTPTabManagerItem>> m_items;
  CXTPTabManagerItem* m_selected = nullptr;
  CXTPTabPaintManager m_paint;
  CRect m_strip, m_clientArea;
  // A line's height in the tabs' font, once measured.
  int m_lineHeight = -1;
};

// A window of tabs, each showing one window (made a child of the control)
// in the area the strip leaves; a selection by the user or the program is
// told to the parent as TCN_SELCHANGING and TCN_SELCHANGE.
class CXTPTabControl : public CWnd, public CXTPTabManager {
public:
  CXTPTabControl();
  ~CXTPTabControl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetSelectedItem(CXTPTabManagerItem* item) override;
  void OnItemsChanged() override;
  // What a click on tab index does.
  void OvClickTab(int index);

protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DrawDefault(CDC& dc) override;

private:
  void Reposition();
  CRect StripRect() const;
};
