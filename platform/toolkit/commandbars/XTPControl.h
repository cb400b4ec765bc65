#pragma once
// Controls of command bars: each is a model (caption, tooltip and
// description, icon, style, flags, enabled/checked/visible state, width)
// owned by its bar's control list through reference counts, as the kit
// clones them into customised bars and the Quick Access bar. The idle
// update pass sets the state through a CCmdUI whose handler can reach the
// control (CXTPControl::FromUI). Executing a control tells the bar's owner
// (WM_NOTIFY XTP_FN_CLICK) and, unless the owner took that, sends the
// command to the site, through the frame's normal command routing.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/toolkit/commandbars/XTPCommandBarsDefs.h"
#include "platform/window/CCmdTarget.h"

class CXTPCommandBar;
class CXTPControls;
class CXTPRibbonGroup;

class CXTPControl : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControl)

public:
  CXTPControl();
  ~CXTPControl() override;

  // Reference counts: a new control holds one; the last release deletes it.
  void InternalAddRef() { ++m_refs; }
  void InternalRelease();

  // The control a command-update object of the kit's update pass stands
  // for; null for any other CCmdUI.
  static CXTPControl* FromUI(CCmdUI* cmdUI);

  XTPControlType GetType() const { return m_type; }
  int GetID() const { return m_id; }
  void SetID(int id) { m_id = id; }
  const CString& GetCaption() const { return m_caption; }
  virtual void SetCaption(LPCTSTR caption);
  const CString& GetTooltip() const { return m_tooltip; }
  void SetTooltip(LPCTSTR tooltip) { m_tooltip = tooltip; }
  const CString& GetDescription() const { return m_description; }
  void SetDescription(LPCTSTR description) { m_description = description; }
  // Caption and tooltip from the string resource id's text after the line
  // break (all of it without one), description from the text before it.
  void SetCaptionsFromResource(UINT id);
  // The icon's command id (the control's own id until set).
  int GetIconId() const { return m_iconId != 0 ? m_iconId : m_id; }
  void SetIconId(int id) { m_iconId = id; }
  XTPButtonStyle GetStyle() const { return m_style; }
  void SetStyle(XTPButtonStyle style) { m_style = style; }
  DWORD GetFlags() const { return m_flags; }
  void SetFlags(DWORD flags) { m_flags = flags; }
  BOOL GetEnabled() const { return m_enabled; }
  void SetEnabled(BOOL enabled) { m_enabled = enabled; }
  int GetChecked() const { return m_checked; }
  void SetChecked(int checked) { m_checked = checked; }
  BOOL IsVisible() const { return m_visible; }
  void SetVisible(BOOL visible) { m_visible = visible; }
  BOOL GetHideFlags() const { return m_visible ? 0 : 1; }
  BOOL GetBeginGroup() const { return m_beginGroup; }
  void SetBeginGroup(BOOL begin) { m_beginGroup = begin; }
  int GetWidth() const { return m_width; }
  void SetWidth(int width) { m_width = width; }
  int GetHeight() const { return m_height; }
  void SetHeight(int height) { m_height = height; }
  DWORD_PTR GetTag() const { return m_tag; }
  void SetTag(DWORD_PTR tag) { m_tag = tag; }
  const CString& GetParameter() const { return m_parameter; }
  void SetParameter(LPCTSTR parameter) { m_parameter = parameter; }
  BOOL IsTemporary() const { return m_temporary; }

  CXTPCommandBar* GetParent() const { return m_parent; }
  CXTPControls* GetControls() const { return m_controls; }
  CXTPRibbonGroup* GetRibbonGroup() const { return m_group; }
  int GetIndex() const;
  // The bar the control opens (popup kinds, combo boxes); null otherwise.
  virtual CXTPCommandBar* GetCommandBar() const { return nullptr; }

  // The user's click: by default the control executes.
  virtual void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0));
  // Tells the owner and sends the command (see the top of this file).
  virtual void OnExecute();
  // A copy of the same class made through its run-time class, with the
  // state copied; recursive copies the popup's bar too.
  virtual CXTPControl* Clone(BOOL recursive = FALSE);
  virtual void Copy(CXTPControl* from, BOOL recursive = FALSE);

  // What the driver lists for the control: "<kind> <id> <caption>" with
  // " disabled", " checked" and the kind's own details.
  virtual std::string Describe() const;
  // Takes entry index of the control's list (combo boxes, galleries).
  virtual bool ChooseEntry(int index);

protected:
  void SetTypeInternal(XTPControlType type) { m_type = type; }
  // The window told about executions, and the site commands go to.
  CWnd* OwnerWindow() const;
  CWnd* SiteWindow() const;

private:
  friend class CXTPControls;
  friend class CXTPRibbonBar;
  int m_refs = 1;
  XTPControlType m_type = xtpControlButton;
  int m_id = 0;
  CString m_caption, m_tooltip, m_description, m_parameter;
  int m_iconId = 0;
  XTPButtonStyle m_style = xtpButtonAutomatic;
  DWORD m_flags = 0;
  BOOL m_enabled = TRUE;
  int m_checked = 0;
  BOOL m_visible = TRUE;
  BOOL m_beginGroup = FALSE;
  BOOL m_temporary = FALSE;
  int m_width = 0;
  int m_height = 0;
  DWORD_PTR m_tag = 0;
  CXTPCommandBar* m_parent = nullptr;
  CXTPControls* m_controls = nullptr;
  CXTPRibbonGroup* m_group = nullptr;
};

// The update object of a control: what the handler chooses lands on it.
class CXTPControlCmdUI : public CCmdUI {
public:
  explicit CXTPControlCmdUI(CXTPControl& control);
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override;
  void SetText(LPCTSTR text) override;
  CXTPControl* m_pControl;
};

class CXTPControlButton : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlButton)
};

// A drop-down (xtpControlPopup), a drop-down button (xtpControlButtonPopup)
// or a split button (xtpControlSplitButtonPopup): its bar opens from the
// arrow; a split button's main part executes.
class CXTPControlPopup : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlPopup)

public:
  CXTPControlPopup();
  ~CXTPControlPopup() override;
  static CXTPControlPopup* CreateControlPopup(XTPControlType type);
  // The control holds a reference to bar (and releases the one it had).
  void SetCommandBar(CXTPCommandBar* bar);
  // A popup bar made from menu (its items through the create-control
  // request of the bar's command bars).
  void SetCommandBar(CMenu* menu);
  CXTPCommandBar* GetCommandBar() const override { return m_bar; }
  void OnClick(BOOL keyboard = FALSE, CPoint point = CPoint(0, 0)) override;
  void Copy(CXTPControl* from, BOOL recursive = FALSE) override;
  // Opens the popup (update pass, then tracking); the chosen command is
  // executed.
  virtual void OpenPopup();
  // Where the popup opens, when the control's face is drawn by the backend
  // rather than laid out by its bar (the ribbon's system button): the
  // screen point of the popup's top-left corner, false when it cannot be
  // told (the popup then opens where the menu system puts it). Every road
  // that opens the popup, mouse or keyboard, asks it.
  using PopupPlace = std::function<bool(CPoint& screen)>;
  void SetPopupPlace(PopupPlace place) { m_popupPlace = std::move(place); }

protected:
  CXTPCommandBar* m_bar = nullptr;
  PopupPlace m_popupPlace;
};

class CXTPControlLabel : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlLabel)

public:
  CXTPControlLabel();
  void OnClick(BOOL, CPoint) override {}
};

// A label whose caption is markup (platform/toolkit/Markup.h); the plain
// text of the markup is what lists and tips show.
class CXTPControlMarkupLabel : public CXTPControlLabel {
  DECLARE_DYNCREATE(CXTPControlMarkupLabel)

public:
  void SetCaption(LPCTSTR markup) override;
  const CString& GetMarkup() const { return m_markup; }
  // False when the markup does not parse (the caption is then the markup's text as given).
  bool IsMarkupValid() const { return m_valid; }

private:
  CString m_markup;
  bool m_valid = false;
};

// The controls of a bar, in order. Add through a bar with command bars asks
// the site first (WM_XTP_CREATECONTROL).
class CXTPControls : public CCmdTarget {
public:
  explicit CXTPControls(CXTPCommandBar* parent = nullptr);
  ~CXTPControls() override;
  CXTPControl* Add(XTPControlType type, int id, LPCTSTR parameter = nullptr, int before = -1, BOOL temporary = FALSE);
  // Takes over the caller's reference.
  CXTPControl* Add(CXTPControl* control, int id = 0, LPCTSTR parameter = nullptr, int before = -1,
                   BOOL temporary = FALSE);
  CXTPControl* AddClone(CXTPControl* control, int before = -1, BOOL recursive = FALSE);
  int GetCount() const { return static_cast<int>(m_controls.size()); }
  CXTPControl* GetAt(int index) const;
  CXTPControl* FindControl(int id) const;
  CXTPControl* FindControl(XTPControlType type, int id, BOOL visible, BOOL recursive) const;
  int IndexOf(const CXTPControl* control) const;
  void Remove(CXTPControl* control);
  void Remove(int index);
  void RemoveAll();
  CXTPCommandBar* GetParent() const { return m_parent; }
  // Records the present controls as the set a reset returns to.
  void CreateOriginalControls();
  const std::vector<std::pair<int, XTPControlType>>& GetOriginalControls() const { return m_original; }
  bool HasOriginalControls() const { return m_hasOriginal; }
  // Back to the recorded set (made again through Add); nothing when no set
  // was recorded.
  void Reset();
  // A control of type for id, as Add makes it: the site's answer to the
  // request, or the kit's control of the type.
  static CXTPControl* CreateControl(CXTPCommandBar* bar, XTPControlType type, int id);

private:
  friend class CXTPRibbonGroup;
  void Attach(CXTPControl* control, int before);
  CXTPCommandBar* m_parent;
  std::vector<CXTPControl*> m_controls;
  std::vector<std::pair<int, XTPControlType>> m_original;
  bool m_hasOriginal = false;
  // Set for a ribbon group's list: its controls belong to the group.
  CXTPRibbonGroup* m_group = nullptr;
};
