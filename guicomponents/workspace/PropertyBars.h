#pragma once
// Property bars: dockable tool bars of an MDI frame that show and edit
// properties of the active document view. One of them is shown at a time:
// the one the active view (or its child frame) asks for, else the default
// bar 16241. A hook on the frame switches them as the active document
// window changes and puts the new bar where the previous one was.
#include "guicomponents/CCJToolBar.h"
#include "guicomponents/SubclassWnd.h"
#include "platform/classlib/CString.h"
#include "platform/window/BasicControls.h"
#include "winframework/dialogs/PropertyPageHelper.h"

class CFrameWnd;
class CMDIFrameWnd;
class CMDIChildWnd;
class OvPropertyBar;

class OvPropertyBarBase {
public:
  explicit OvPropertyBarBase(int id = -1) : m_id(id) {}
  OvPropertyBarBase(const OvPropertyBarBase&) = default;
  OvPropertyBarBase& operator=(const OvPropertyBarBase&) = default;
  virtual ~OvPropertyBarBase();
  virtual int GetPropertyBarID() { return m_id; }
  virtual CString GetPropertyBarTitle() { return m_title; }
  // The bar reported a change.
  virtual void OnViewUpdateView(OvPropertyBar* bar);
  // The bar is shown or refreshed for this window.
  virtual void OnViewUpdatePropertyBar(OvPropertyBar* bar);
  void SetPropertyBarID(UINT id, const char* title) {
    m_id = static_cast<int>(id);
    m_title = title ? title : "";
  }
  // The active view of the main frame's active child when it takes part,
  // else that child frame when it does, else null.
  static OvPropertyBarBase* GetActiveWindowPropertyBarBase();

private:
  int m_id;
  CString m_title;
};

class OvPropertyBar : public CCJToolBar, public PropertyPageListener {
public:
  OvPropertyBar();
  ~OvPropertyBar() override;
  // The bar window's control id, asked once and then kept.
  int GetPropertyBarID();
  bool IsChanged() const { return m_changed; }
  void Changed() { m_changed = true; }
  void Unchanged() { m_changed = false; }
  // Derived bars fill their controls here.
  virtual void OnUpdatePropertyBar(CFrameWnd* activeFrame);
  void ListenerUpdate() override;

protected:
  // A derived bar calls it after the user changed a property.
  virtual void OnChange();

private:
  int m_id = -1;
  bool m_changed = false;
};

class OvNoPropertiesToolBar : public OvPropertyBar {
public:
  static constexpr UINT kTextId = 16251;
  // After the bar's window and buttons exist: the "No Properties Available"
  // text in place of button 16251.
  void Init();
  CStatic& GetText() { return m_text; }

private:
  CStatic m_text;
};

class OvPropertyBarHook : public CSubclassWnd {
public:
  static constexpr UINT kDefaultBar = 16241;
  OvPropertyBarHook();
  ~OvPropertyBarHook() override;

  bool Attach(CMDIFrameWnd* frame);
  void UpdatePropertyBar(bool forceDefault);
  void LockPropertyBarUpdate(bool locked);
  OvPropertyBar* GetCurrentPropertyBar() const { return m_current; }
  const CString& GetCaptionPrefix() const { return m_prefix; }
  // The frame's active document window changed (null: none is left).
  void OnActiveWindowChanged(CWnd* active);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  OvPropertyBar* m_current = nullptr;
  CMDIFrameWnd* m_frame = nullptr;
  CString m_prefix;
  bool m_locked = false;
  HWND m_lastActive = nullptr;
};
