#pragma once
// Small services of the library: command-state queries through the
// command-update routing, tool-bar creation, context menus with tool-bar
// images, menu enabling and the main frame's MDI child windows.
#include <vector>

#include "platform/classlib/CCmdUI.h"
#include "platform/window/WinDefs.h"

class CCJMenu;
class CMDIChildWnd;
class CMenu;
class CToolBar;
class CFrameWnd;
class CWnd;
class CCmdTarget;

namespace GUI {

class Enabler : public CCmdUI {
public:
  Enabler() = default;
  Enabler(const Enabler& other) : CCmdUI(), m_enabled(other.m_enabled) {}
  Enabler& operator=(const Enabler& other) {
    m_enabled = other.m_enabled;
    return *this;
  }
  void Enable(BOOL on = TRUE) override { m_enabled = on != FALSE; }
  void SetCheck(int) override {}
  void SetRadio(BOOL) override {}
  void SetText(LPCTSTR) override {}
  // Whether the command is enabled for the thread's main window: its update
  // handler decides, else whether it has a command handler.
  bool IsEnable(unsigned id);

private:
  bool m_enabled = true;
};

int CreateToolBar(CFrameWnd* frame, CToolBar* bar, UINT id, UINT bitmapId, const char* title, DWORD style,
                  DWORD barStyle);
int CreateToolBar(CFrameWnd* frame, CToolBar* bar, UINT id, const char* title, DWORD style, DWORD barStyle);

// Shows the menu at the point (screen coordinates; (-1, -1) from the
// keyboard: the client area's corner plus (5, 5)); the chosen command goes
// to the target. False when there was no menu to show.
BOOL DisplayContextMenu(CWnd* window, CPoint point, CCJMenu* menu, bool routeToFrame, CWnd* commandWindow);
BOOL DisplayContextMenu(CWnd* window, UINT menuId, CPoint point, bool routeToFrame, CWnd* commandWindow);
// Where a context menu opens: the point, or for (-1, -1) the window's client corner plus (5, 5).
CPoint ContextMenuPoint(CWnd* window, CPoint point);
// The window that gets the menu's commands.
CWnd* ContextMenuTarget(CWnd* window, bool routeToFrame, CWnd* commandWindow);

}  // namespace GUI

namespace GUIUtilities {
// Brings the menu's items up to date from the target's update handlers.
void EnableMenu(CWnd* target, CMenu* menu);
int GetMDIChildWnds(std::vector<CMDIChildWnd*>* windows, bool visibleOnly);
inline int GetVisibleMDIChildWnds(std::vector<CMDIChildWnd*>* windows) { return GetMDIChildWnds(windows, true); }
}  // namespace GUIUtilities

// The part of a resource text after its first line feed (second = true) or before it.
CString PromptPart(const CString& text, bool second);
// The string resource of a command: its status-bar prompt or (tipText) its tool tip.
CString LoadCommandText(UINT id, bool tipText);
// A bitmap resource with the button colours of the stock grey palette replaced
// by the current system colours; false when the resource is missing.
class CBitmap;
bool LoadSysColorBitmap(CBitmap& bitmap, UINT id);
