#pragma once
// The mouse and keyboard tools of the chart-control plots. One tool is
// active for the whole process; every plot view hands its window events to
// PlotToolControl, which passes them unchanged to the active tool. Tools
// become active through activators, which the plot factory keeps by name.
//
// Event conventions: button 1 left, 2 right (3 both held); modifiers bit 1
// Control, bit 2 Shift; wheel notches are the delta / 120.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CWnd;
class GridLayout;
class PlotInfo;

class PlotTool {
public:
  PlotTool() = default;
  PlotTool(const PlotTool&) = default;
  PlotTool& operator=(const PlotTool&) = default;
  virtual ~PlotTool();

  // The neutral tool, active until the factory sets up its tools.
  static PlotTool* Instance();

  void Enable(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }

  virtual void ActivateTool() {}
  virtual void DeactivateTool() {}
  virtual void DoubleClick(PlotInfo*, const CPoint&, GridLayout*) {}
  virtual void KeyDown(PlotInfo*, short, short, GridLayout*) {}
  virtual void KeyUp(PlotInfo*, short, short, GridLayout*) {}
  // True asks the view to capture the mouse until the button goes up.
  virtual bool MouseDown(PlotInfo*, short, short, const CPoint&, GridLayout*) { return false; }
  virtual void MouseLeaveEvent(PlotInfo*, GridLayout*) {}
  virtual void MouseUp(PlotInfo*, short, short, const CPoint&, GridLayout*) {}
  virtual bool MouseXButtonUp(PlotInfo*, short, short, const CPoint&, GridLayout*) { return false; }
  virtual bool MouseXButtonDown(PlotInfo*, short, short, const CPoint&, GridLayout*) { return false; }
  virtual bool MouseXButtonDblClk(PlotInfo*, short, short, const CPoint&, GridLayout*) { return false; }
  virtual void MouseMove(PlotInfo*, const CPoint&, GridLayout*) {}
  virtual bool MouseWheel(PlotInfo*, int, const CPoint&, GridLayout*) { return false; }
  virtual void Timer(CWnd*, UINT) {}
  // The plot of info is about to go.
  virtual void Destroy(PlotInfo*, GridLayout*) {}
  virtual void Repaint(PlotInfo*, HDC, const CRect&) {}
  virtual void Resize(PlotInfo*, UINT, int, int) {}
  virtual bool SetCursor(PlotInfo*, CWnd*) { return false; }
  virtual bool TooltipNotify(PlotInfo*, const CPoint&, CString&) { return false; }

private:
  bool m_enabled = true;
};

// The dispatcher that holds the active tool (never null).
class PlotToolControl {
public:
  static PlotToolControl* Instance();

  PlotTool* GetActiveTool() const { return m_tool; }
  // Deactivates the current tool, then activates t (a null t keeps the
  // current one).
  void ChangeState(PlotTool* t);

  void ActivateTool() { m_tool->ActivateTool(); }
  void DeactivateTool() { m_tool->DeactivateTool(); }
  void DoubleClick(PlotInfo* i, const CPoint& p, GridLayout* g) { m_tool->DoubleClick(i, p, g); }
  void KeyDown(PlotInfo* i, short k, short f, GridLayout* g) { m_tool->KeyDown(i, k, f, g); }
  void KeyUp(PlotInfo* i, short k, short f, GridLayout* g) { m_tool->KeyUp(i, k, f, g); }
  bool MouseDown(PlotInfo* i, short b, short m, const CPoint& p, GridLayout* g) { return m_tool->MouseDown(i, b, m, p, g); }
  void MouseLeaveEvent(PlotInfo* i, GridLayout* g) { m_tool->MouseLeaveEvent(i, g); }
  void MouseUp(PlotInfo* i, short b, short m, const CPoint& p, GridLayout* g) { m_tool->MouseUp(i, b, m, p, g); }
  bool MouseXButtonUp(PlotInfo* i, short b, short m, const CPoint& p, GridLayout* g) {
    return m_tool->MouseXButtonUp(i, b, m, p, g);
  }
  bool MouseXButtonDown(PlotInfo* i, short b, short m, const CPoint& p, GridLayout* g) {
    return m_tool->MouseXButtonDown(i, b, m, p, g);
  }
  bool MouseXButtonDblClk(PlotInfo* i, short b, short m, const CPoint& p, GridLayout* g) {
    return m_tool->MouseXButtonDblClk(i, b, m, p, g);
  }
  void MouseMove(PlotInfo* i, const CPoint& p, GridLayout* g) { m_tool->MouseMove(i, p, g); }
  bool MouseWheel(PlotInfo* i, int n, const CPoint& p, GridLayout* g) { return m_tool->MouseWheel(i, n, p, g); }
  void Timer(CWnd* w, UINT id) { m_tool->Timer(w, id); }
  void Destroy(PlotInfo* i, GridLayout* g) { m_tool->Destroy(i, g); }
  void Repaint(PlotInfo* i, HDC dc, const CRect& r) { m_tool->Repaint(i, dc, r); }
  void Resize(PlotInfo* i, UINT type, int cx, int cy) { m_tool->Resize(i, type, cx, cy); }
  bool SetCursor(PlotInfo* i, CWnd* w) { return m_tool->SetCursor(i, w); }
  bool TooltipNotify(PlotInfo* i, const CPoint& p, CString& text) { return m_tool->TooltipNotify(i, p, text); }

private:
  PlotToolControl();
  PlotTool* m_tool;
};

// Something a toolbar button or menu command turns on.
class ActivateTool {
public:
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() = 0;

protected:
  ~ActivateTool() = default;
};

class ActivatePlotTool : public ActivateTool {
public:
  ActivatePlotTool(int command, PlotTool* tool) : m_tool(tool), m_command(command) {}
  virtual ~ActivatePlotTool() = default;

  void Activate() override;
  void Deactivate() override { m_active = false; }
  bool IsActive() override { return m_active; }

  PlotTool* GetTool() const { return m_tool; }
  void SetTool(PlotTool* tool) { m_tool = tool; }
  int GetCommand() const { return m_command; }

private:
  bool m_active = false;
  PlotTool* m_tool;
  int m_command;
};

// The process-wide switch between activators: pressing the active tool's
// button again returns to the default tool.
void SwitchActivator(ActivateTool* a);
void SetDefaultActivator(ActivateTool* a);
ActivateTool* GetCurrentActivator();
ActivateTool* GetDefaultActivator();
void ActivateDefaultActivator();
