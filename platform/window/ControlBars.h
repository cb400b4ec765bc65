#pragma once
// Control bars: tool bars docked on the sides of a frame or floating, the
// frame's dock bars, and the dock state kept in the profile.
//
// A frame that called EnableDocking owns one dock bar (a CDockBar child,
// AFX_IDW_DOCKBAR_TOP … RIGHT) per side it allows. A dock bar holds its bars
// in rows (a null entry ends a row); RecalcLayout stacks the rows of the top
// and bottom dock bars across the whole client width, then those of the left
// and right ones in the height that is left, and gives the rest to the view
// (AFX_IDW_PANE_FIRST). A visible status bar keeps the bottom edge below
// everything. Bars in a row sit side by side from the dock bar's start, each
// at its CalcFixedLayout size; a row is as high (or, on the left and right,
// as wide) as its largest visible bar, and a row without visible bars takes
// no room.
//
// A floating bar stays the frame's child but leaves the dock bars: it sits
// at its floating point (screen coordinates) at its fixed size, outside the
// layout, with CBRS_FLOATING in its bar style.
#include <vector>

#include "platform/window/CFrameWnd.h"

class CBitmap;

// Bar styles (the low word and bit 22 of a bar's create style; the rest is
// the window style).
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_FLOATING = 0x00000001;
constexpr DWORD CBRS_SIZE_FIXED = 0x00000002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x00000004;
constexpr DWORD CBRS_HIDE_INPLACE = 0x00000008;
constexpr DWORD CBRS_TOOLTIPS = 0x00000010;
constexpr DWORD CBRS_FLYBY = 0x00000020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x00000040;
constexpr DWORD CBRS_BORDER_LEFT = 0x00000100;
constexpr DWORD CBRS_BORDER_TOP = 0x00000200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x00000400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x00000800;
constexpr DWORD CBRS_BORDER_ANY = 0x00000F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x00001000;
constexpr DWORD CBRS_ALIGN_TOP = 0x00002000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x00004000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x00008000;
constexpr DWORD CBRS_ALIGN_ANY = 0x0000F000;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;

// Tool-bar control styles and button styles.
constexpr DWORD TBSTYLE_BUTTON = 0x0000;
constexpr DWORD TBSTYLE_SEP = 0x0001;
constexpr DWORD TBSTYLE_CHECK = 0x0002;
constexpr DWORD TBSTYLE_GROUP = 0x0004;
constexpr DWORD TBSTYLE_CHECKGROUP = TBSTYLE_GROUP | TBSTYLE_CHECK;
constexpr DWORD TBSTYLE_DROPDOWN = 0x0008;
constexpr DWORD TBSTYLE_TOOLTIPS = 0x0100;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_DROPDOWN = 0x0008;
constexpr UINT TBBS_CHECKED = 0x00010000;
constexpr UINT TBBS_INDETERMINATE = 0x00100000;
constexpr UINT TBBS_DISABLED = 0x00040000;
constexpr UINT TBBS_PRESSED = 0x00020000;
constexpr UINT TB_CHECKBUTTON = WM_USER + 2;
constexpr UINT TB_ISBUTTONCHECKED = WM_USER + 10;
constexpr UINT TB_SETEXTENDEDSTYLE = WM_USER + 84;
constexpr UINT TB_GETEXTENDEDSTYLE = WM_USER + 85;

// Child ids of the frame's bars.
constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

class CDockBar;
class CControlBarInfo;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

public:
  CControlBar();
  ~CControlBar() override;

  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD style);
  // The sides (CBRS_ALIGN_…) the bar may dock on; 0: it only floats.
  void EnableDocking(DWORD dockStyle);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
  CRect GetBorders() const { return m_borders; }
  BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }
  BOOL IsVisible() const { return IsWindowVisible(); }
  BOOL IsDockBar() const { return m_bDockBar; }
  // The frame the bar docks in (the frame that docked or floated it, else
  // its parent frame).
  CFrameWnd* GetDockingFrame() const;
  // The bar's size docked along a side: horz for top and bottom.
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  virtual int GetCount() const { return 0; }
  // The state of the bar in a dock state, and its restoring.
  virtual void GetBarInfo(CControlBarInfo* info);
  virtual void SetBarInfo(CControlBarInfo* info, CFrameWnd* frame);
  // The idle pass's command update of the bar's items against target (the
  // frame it docks in, else its owner); items without an update handler
  // are enabled by whether target handles their command, when
  // disableIfNoHandler is set. The bar runs it on WM_IDLEUPDATECMDUI.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Whether point (client coordinates) may start dragging the bar: not on
  // one of its buttons.
  virtual bool OvIsDragPoint(CPoint point) const;
  // A native bar found no button under a press at screenPoint: the drag
  // starts there (the button's release ends it, as for a press the bar's
  // own hit test let through).
  void OvStartDrag(CPoint screenPoint);
  bool OvIsDragging() const { return m_dragging; }

  CDockBar* m_pDockBar = nullptr;  // the dock bar holding it; null when floating or not docked
  CFrameWnd* m_pDockSite = nullptr;
  int m_nMRUWidth = 32767;         // the width it had when last sized by the user

protected:
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  CRect m_borders;
  bool m_bDockBar = false;


private:
  friend class CFrameWnd;
  // Where a bar dragged by the mouse goes when the button comes up.
  void DropDraggedBar(CPoint screenPoint);
  CPoint m_floatPoint;  // screen coordinates of a floating bar
  bool m_dragging = false;
  CPoint m_dragStart;   // screen point of the press
  CPoint m_dragOrigin;  // the bar's screen top-left at the press
};

// One side's dock bar: its rows of bars (null ends a row).
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

public:
  CDockBar();
  // Its bars outlive it as undocked bars.
  ~CDockBar() override;
  BOOL Create(CFrameWnd* frame, UINT id);
  // Bars in rows; the last row needs no terminating null.
  std::vector<CControlBar*> m_arrBars;
  // Adds bar in a new row, or (with rect, in the frame's client
  // coordinates) in the row whose band holds the rectangle's top or left
  // edge, before the first bar that starts beyond it.
  void DockControlBar(CControlBar* bar, const RECT* rect = nullptr);
  BOOL RemoveControlBar(CControlBar* bar);
  BOOL IsHorizontal() const { return GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_TOP) || GetDlgCtrlID() == static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM); }
  // Places the rows inside band (the frame's client coordinates) and returns
  // the thickness the rows take.
  int Layout(const CRect& band);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // Drops empty rows.
  void Compact();
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)

public:
  CToolBar();
  ~CToolBar() override;
  // A native tool bar on screen (its buttons and images from the model);
  // headless it is drawn through CDC.
  ui::WidgetKind GetWidgetKind() const override { return ui::WidgetKind::ToolBar; }

  // style: window style and bar style (CBRS_…) together.
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD ctrlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
  // The toolbar resource's buttons and the bitmap of the same number; false
  // (the bar unchanged) when either is missing or damaged, or the bitmap
  // holds fewer images than the bar has buttons.
  BOOL LoadToolBar(UINT id);
  BOOL LoadToolBar(LPCTSTR name);
  // Buttons for the commands (0: a separator); null ids give count blank
  // buttons. Images go to the buttons in order.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  CSize GetButtonSize() const { return m_buttonSize; }
  CSize GetImageSize() const { return m_imageSize; }
  int GetCount() const override { return static_cast<int>(m_buttons.size()); }
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const;
  UINT GetButtonStyle(int index) const;
  // Checking a check-group button unchecks the others of its group.
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  // The button's rectangle in the bar (as laid out horizontally or
  // vertically by the bar's alignment).
  void GetItemRect(int index, LPRECT rect) const;
  CBitmap* GetBitmap() const { return m_bitmap; }
  // The user presses the button: a check box toggles, a check-group button
  // becomes the checked one of its group, and the command goes to the
  // docking frame (the owner when floating outside a frame). Disabled
  // buttons and separators do nothing; false then.
  BOOL OvPressButton(int index);

  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Buttons take Enable (TBBS_DISABLED), SetCheck (0, 1, 2 indeterminate)
  // and SetRadio from their update handlers.
  void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
  // The update pass's target when the bar has no frame (a bar in a
  // dialog): its owner.
  void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler);
  // Sets a button's style bits as they are, without the check-group rule
  // of SetButtonStyle (what an update handler says of one button).
  void SetButtonInfoStyle(int index, UINT style);
  bool OvIsDragPoint(CPoint point) const override;

protected:
  void DrawDefault(CDC& dc) override;

private:
  struct Button {
    UINT id = 0;
    UINT style = TBBS_BUTTON;
    int image = -1;
  };
  CSize ButtonExtent(const Button& b, bool horz) const;
  int GroupStart(int index) const;
  std::vector<Button> m_buttons;
  CSize m_buttonSize{23, 22};
  CSize m_imageSize{16, 15};
  CBitmap* m_bitmap = nullptr;
  DWORD m_ctrlStyle = 0;
  DWORD m_extendedStyle = 0;
};

// A bar's entry in a dock state. For a dock bar (m_bDockBar), m_arrBarID
// lists the ids of its bars in order, 0 ending a row; an id above 0xFFFF
// marks the place of a hidden bar (its low 16 bits the id).
class CControlBarInfo {
public:
  UINT m_nBarID = 0;
  BOOL m_bVisible = TRUE;
  BOOL m_bFloating = FALSE;
  BOOL m_bHorz = TRUE;
  BOOL m_bDockBar = FALSE;
  CPoint m_pointPos{-1, -1};  // floating: screen position
  UINT m_nMRUWidth = 32767;
  std::vector<UINT> m_arrBarID;
  CControlBar* m_pBar = nullptr;  // filled while applying
  // The entry as profile values of section.
  BOOL SaveState(LPCTSTR section) const;
  BOOL LoadState(LPCTSTR section);
};

// The frame's bar layout. In the profile: section "<name>-Summary" with
// "Bars" (the entry count), "ScreenCX" and "ScreenCY"; each entry i in
// section "<name>-Bar<i>" with "BarID", "Visible", "Horz", "Floating",
// "XPos", "YPos" (floating ones), "MRUWidth", and for dock bars "Bars" and
// "Bar#<k>". Saving replaces the sections, so entries that went away do
// not come back.
class CDockState {
public:
  CDockState() = default;
  CDockState(const CDockState&) = delete;
  CDockState& operator=(const CDockState&) = delete;
  ~CDockState() { Clear(); }
  void LoadState(LPCTSTR profileName);
  void SaveState(LPCTSTR profileName);
  void Clear();
  std::vector<CControlBarInfo*> m_arrBarInfo;
};
