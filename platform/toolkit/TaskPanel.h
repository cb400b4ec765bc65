#pragma once
// The toolkit's task panel: a column of groups, each a caption bar (with
// an expand sign drawn in the caption's gripper slot) over its items -
// links, texts and control items that host a child window. The paint
// manager gives the metrics and colours of a theme (RefreshMetrics) and
// draws; a custom theme derives from it. A click on a link posts the
// panel's notification to its owner and runs OnClick.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/window/CWnd.h"

class CDC;
class CXTPTaskPanel;
class CXTPTaskPanelGroup;

constexpr UINT XTPWM_TASKPANEL_NOTIFY = 0x0400 + 9191;
constexpr WPARAM XTP_TPN_CLICK = 1;
constexpr WPARAM XTP_TPN_GROUPEXPANDED = 2;

enum XTPTaskPanelItemType { xtpTaskItemTypeGroup, xtpTaskItemTypeLink, xtpTaskItemTypeText, xtpTaskItemTypeControl };
// What sits at the right end of a group's caption: nothing, the sign that
// opens and closes the group, or a sign whose click removes the group (a
// theme of the owner's decides; a click on either reaches the panel as a
// button release at the sign's box).
enum XTPTaskPanelCaptionSign { xtpTaskCaptionSignNone, xtpTaskCaptionSignExpand, xtpTaskCaptionSignRemove };

enum XTPTaskPanelPaintTheme {
  xtpTaskPanelThemeOfficeXPPlain,
  xtpTaskPanelThemeNativeWinXP,
  xtpTaskPanelThemeShortcutBarOffice2003,
  xtpTaskPanelThemeShortcutBarOffice2007,
  xtpTaskPanelThemeCustom
};

class CXTPTaskPanelItem {
public:
  CXTPTaskPanelItem() = default;
  virtual ~CXTPTaskPanelItem() = default;
  CXTPTaskPanelItem(const CXTPTaskPanelItem&) = delete;
  CXTPTaskPanelItem& operator=(const CXTPTaskPanelItem&) = delete;
  CString GetCaption() const { return m_caption; }
  void SetCaption(LPCTSTR caption);
  UINT GetID() const { return m_id; }
  void SetID(UINT id) { m_id = id; }
  BOOL GetEnabled() const { return m_enabled ? TRUE : FALSE; }
  void SetEnabled(BOOL enabled);
  BOOL IsVisible() const { return m_visible ? TRUE : FALSE; }
  void SetVisible(BOOL visible);
  int GetIconIndex() const { return m_icon; }
  void SetIconIndex(int icon) { m_icon = icon; }
  CString GetTooltip() const { return m_tooltip; }
  void SetTooltip(LPCTSTR tooltip) { m_tooltip = tooltip; }
  DWORD_PTR GetItemData() const { return m_data; }
  void SetItemData(DWORD_PTR data) { m_data = data; }
  XTPTaskPanelItemType GetType() const { return m_type; }
  void SetType(XTPTaskPanelItemType type) { m_type = type; }
  CXTPTaskPanel* GetTaskPanel() const { return m_panel; }
  BOOL IsGroup() const { return m_type == xtpTaskItemTypeGroup ? TRUE : FALSE; }
  // The rectangle the last layout gave it, in the panel's client area.
  CRect GetItemRect() const { return m_rect; }

protected:
  friend class CXTPTaskPanel;
  friend class CXTPTaskPanelGroup;
  CString m_caption, m_tooltip;
  UINT m_id = 0;
  bool m_enabled = true, m_visible = true;
  int m_icon = -1;
  DWORD_PTR m_data = 0;
  XTPTaskPanelItemType m_type = xtpTaskItemTypeLink;
  CXTPTaskPanel* m_panel = nullptr;
  CRect m_rect;
};

class CXTPTaskPanelGroupItem : public CXTPTaskPanelItem {
public:
  CXTPTaskPanelGroup* GetItemGroup() const { return m_group; }
  // The hosted window of a control item (not owned).
  HWND GetControlHandle() const { return m_control; }
  void SetControlHandle(HWND control);
  // The item's background: its own colour once set, else the client
  // colour of its group's kind (special or normal) in the paint manager.
  COLORREF GetBackColor() const;
  void SetBackColor(COLORREF colour) { m_backColor = colour; m_ownBack = true; }
  void SetBold(BOOL bold) { m_bold = bold != FALSE; }
  BOOL IsBold() const { return m_bold ? TRUE : FALSE; }
  // The hosted window's height sets the item's height; a control item
  // may ask for another (0: the window's own).
  void SetControlHeight(int height) { m_controlHeight = height; }

private:
  friend class CXTPTaskPanel;
  friend class CXTPTaskPanelGroup;
  CXTPTaskPanelGroup* m_group = nullptr;
  HWND m_control = nullptr;
  COLORREF m_backColor = 0;
  bool m_ownBack = false, m_bold = false;
  int m_controlHeight = 0;
};

class CXTPTaskPanelGroup : public CXTPTaskPanelItem {
public:
  CXTPTaskPanelGroup() { m_type = xtpTaskItemTypeGroup; }
  CXTPTaskPanelGroupItem* AddLinkItem(UINT id, int image = -1);
  CXTPTaskPanelGroupItem* AddTextItem(LPCTSTR text);
  CXTPTaskPanelGroupItem* AddControlItem(HWND control);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CXTPTaskPanelGroupItem* GetAt(int index) const;
  CXTPTaskPanelGroupItem* FindItem(UINT id) const;
  void RemoveAllItems();
  void SetSpecialGroup(BOOL special = TRUE) { m_special = special != FALSE; }
  BOOL IsSpecialGroup() const { return m_special ? TRUE : FALSE; }
  void SetExpandable(BOOL expandable) { m_expandable = expandable != FALSE; }
  BOOL IsExpandable() const { return m_expandable ? TRUE : FALSE; }
  void SetExpanded(BOOL expanded);
  BOOL IsExpanded() const { return m_expanded ? TRUE : FALSE; }
  void ShowCaption(BOOL show) { m_showCaption = show != FALSE; }
  BOOL IsCaptionVisible() const { return m_showCaption ? TRUE : FALSE; }
  CRect GetCaptionRect() const { return m_captionRect; }

private:
  friend class CXTPTaskPanel;
  CXTPTaskPanelGroupItem* Add(CXTPTaskPanelGroupItem* item);
  std::vector<std::unique_ptr<CXTPTaskPanelGroupItem>> m_items;
  bool m_special = false, m_expandable = true, m_expanded = true, m_showCaption = true;
  CRect m_captionRect;
};

// A colour pair of the paint manager; the second colour may be unset.
struct CXTPPaintManagerColorGradient {
  static constexpr COLORREF kUnset = static_cast<COLORREF>(-1);
  COLORREF clrLight = kUnset;
  COLORREF clrDark = kUnset;
  void SetStandardValue(COLORREF light, COLORREF dark = kUnset) {
    clrLight = light;
    clrDark = dark;
  }
  // The second colour, or the first when the second is not set.
  COLORREF Resolved() const { return clrDark != kUnset ? clrDark : clrLight; }
};

// The colours of a group's client area (normal and special groups differ).
struct XTP_TASKPANEL_GROUPCOLORS {
  CXTPPaintManagerColorGradient clrClient;
  COLORREF clrClientText = RGB(0, 0, 0);
  COLORREF clrClientLink = RGB(33, 93, 198);
};

class CXTPTaskPanelPaintManager {
public:
  CXTPTaskPanelPaintManager();
  virtual ~CXTPTaskPanelPaintManager() = default;
  // Recomputes the theme's metrics and colours.
  virtual void RefreshMetrics();
  // Draws the sign at the right end of a group caption and returns the
  // rectangle left for the caption text.
  virtual CRect DrawCaptionGripper(CDC* dc, CXTPTaskPanelGroup* group, CRect rect);
  virtual int GetCaptionGripperWidth(CXTPTaskPanelGroup* group, CRect rect);
  // The sign a group's caption carries (the opening sign for a group that
  // folds) and its box within the caption rectangle.
  virtual XTPTaskPanelCaptionSign GetCaptionSign(CXTPTaskPanelGroup* group);
  virtual CRect GetCaptionSignRect(CXTPTaskPanelGroup* group, CRect caption);
  virtual void DrawGroupCaption(CDC* dc, CXTPTaskPanelGroup* group, CRect rect);
  virtual void DrawGroupItem(CDC* dc, CXTPTaskPanelGroupItem* item, CRect rect);
  // The room the icon takes before an item's caption.
  static int TextIndent(const CXTPTaskPanelGroupItem& item);
  virtual void FillGroupClientFace(CDC* dc, CXTPTaskPanelGroup* group, CRect rect);
  XTP_TASKPANEL_GROUPCOLORS* GetGroupColors(BOOL special) { return special ? &m_groupSpecial : &m_groupNormal; }
  XTP_TASKPANEL_GROUPCOLORS m_groupNormal, m_groupSpecial;

  int m_captionHeight = 25;
  int m_itemHeight = 20;
  int m_groupSpacing = 15;
  int m_margin = 12;
  int m_groupInnerMargin = 6;
  COLORREF m_panelBack = RGB(214, 223, 247);
  COLORREF m_captionBack = RGB(255, 255, 255);
  COLORREF m_specialCaptionBack = RGB(0, 73, 181);
  COLORREF m_captionText = RGB(33, 93, 198);
  COLORREF m_linkText = RGB(33, 93, 198);
  COLORREF m_text = RGB(0, 0, 0);
  COLORREF m_disabledText = RGB(160, 160, 160);
};

class CXTPTaskPanelShortcutBarOffice2003Theme : public CXTPTaskPanelPaintManager {
public:
  void RefreshMetrics() override;
};

class CXTPTaskPanelShortcutBarOffice2007Theme : public CXTPTaskPanelPaintManager {
public:
  void RefreshMetrics() override;
};

class CXTPTaskPanel : public CWnd {
public:
  CXTPTaskPanel();
  ~CXTPTaskPanel() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  CXTPTaskPanelGroup* AddGroup(UINT id, int image = -1);
  int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
  CXTPTaskPanelGroup* GetAt(int index) const;
  CXTPTaskPanelGroup* FindGroup(UINT id) const;
  // Items of every group, and the groups themselves.
  CXTPTaskPanelItem* FindItem(UINT id) const;
  void RemoveAllGroups();

  void SetTheme(XTPTaskPanelPaintTheme theme);
  XTPTaskPanelPaintTheme GetCurrentTheme() const { return m_theme; }
  // Takes ownership; the theme becomes xtpTaskPanelThemeCustom.
  void SetCustomTheme(CXTPTaskPanelPaintManager* manager);
  CXTPTaskPanelPaintManager* GetPaintManager() const { return m_paint.get(); }
  void SetSelectItemOnFocus(BOOL select) { m_selectOnFocus = select != FALSE; }
  void SetHotTrackStyle(int style) { m_hotTrack = style; }
  void SetAnimation(int animation) { m_animation = animation; }

  // Lays the groups out again (also after a theme change) and places the
  // hosted windows.
  void Reposition();
  // The panel's height for all its groups.
  int GetClientHeight() const { return m_contentHeight; }
  // What the screen takes of the client area's right side for itself (a
  // scroll bar of its own, the frames it draws round the groups): the
  // groups and their windows are laid out in the width left, so that none
  // reaches under it. A change lays the panel out again as a new size does
  // (WM_SIZE), so that an owner placing windows of its own follows.
  void SetLayoutInset(int pixels);
  int GetLayoutInset() const { return m_layoutInset; }
  // The right end of the room the groups are laid out in (client
  // coordinates).
  int GetLayoutRight() const;

  // A click on an item (links; a group caption toggles the group).
  bool ClickItem(CXTPTaskPanelItem* item);
  bool ClickAt(CPoint point);

protected:
  virtual void OnClick(CXTPTaskPanelGroupItem* item);
  // After ClickItem has opened or closed a group and told the owner.
  virtual void OnGroupExpanded(CXTPTaskPanelGroup* group);
  void DrawDefault(CDC& dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  friend class CXTPTaskPanelItem;
  friend class CXTPTaskPanelGroup;
  std::vector<std::unique_ptr<CXTPTaskPanelGroup>> m_groups;
  std::unique_ptr<CXTPTaskPanelPaintManager> m_paint;
  XTPTaskPanelPaintTheme m_theme = xtpTaskPanelThemeNativeWinXP;
  bool m_selectOnFocus = false;
  int m_hotTrack = 0, m_animation = 0, m_contentHeight = 0;
  int m_layoutInset = 0;
};
