/*
 * Passes each plot event on to a current tool, choosing the 3D or the 2D one by the type of the
 * plot pointer. With no tool set the answer is false, the same as from a tool that does not want
 * the event. The switcher beside it keeps named 2D tools and remembers the name in use. Both
 * classes hold raw pointers and declare no destructor, so a tool must outlive its use here; the
 * tools' function-local statics fit that.
 */
#pragma once
// The one active tool of each family that every input event of the plot
// views reaches, and the 2D selection tools by name.

#include "glplot/tools/PlotTools.h"

#include <string>
#include <utility>
#include <vector>

namespace OvPlot {

class PlotToolControl {
public:
  static PlotToolControl& Instance();

  PlotTool* GetActiveTool() const { return tool3D_; }
  Plot2DTool* GetActive2DTool() const { return tool2D_; }
  void ChangeState(PlotTool* tool);
  // Always deactivates and reactivates, also for the active tool: a drag in
  // progress ends.
  void Change2DState(Plot2DTool* tool);
  // Sets the 3D family only. SelectTool overrides no handler, so with it each 3D event is answered
  // false and goes back to the view.
  void SetDefaultTool() { ChangeState(&SelectTool::Instance()); }
  void ActivateTool() { if (tool3D_) tool3D_->ActivateTool(); }
  void DeactivateTool() { if (tool3D_) tool3D_->DeactivateTool(); }
  void Activate2DTool() { if (tool2D_) tool2D_->ActivateTool(); }
  void Deactivate2DTool() { if (tool2D_) tool2D_->DeactivateTool(); }

  // The && stops at a null tool, so a handler is never called through a null pointer. The same
  // pattern holds for the forwards below.
  bool MouseDoubleClickEvent(Plot3DPtr plot, OvMouseEvent* e) { return tool3D_ && tool3D_->MouseDoubleClickEvent(plot, e); }
  bool MousePressEvent(Plot3DPtr plot, OvMouseEvent* e) { return tool3D_ && tool3D_->MousePressEvent(plot, e); }
  bool MouseReleaseEvent(Plot3DPtr plot, OvMouseEvent* e) { return tool3D_ && tool3D_->MouseReleaseEvent(plot, e); }
  bool MouseMoveEvent(Plot3DPtr plot, OvMouseEvent* e) { return tool3D_ && tool3D_->MouseMoveEvent(plot, e); }
  bool WheelEvent(Plot3DPtr plot, OvWheelEvent* e) { return tool3D_ && tool3D_->WheelEvent(plot, e); }
  bool KeyPressEvent(Plot3DPtr plot, OvKeyEvent* e) { return tool3D_ && tool3D_->KeyPressEvent(plot, e); }
  bool SetCursor(Plot3DPtr plot, const OvPoint& p) { return tool3D_ && tool3D_->SetCursor(plot, p); }
  bool MouseLeaveEvent() { return tool3D_ && tool3D_->MouseLeaveEvent(); }

  bool MouseDoubleClickEvent(Plot2DPtr plot, OvMouseEvent* e) { return tool2D_ && tool2D_->MouseDoubleClickEvent(plot, e); }
  bool MousePressEvent(Plot2DPtr plot, OvMouseEvent* e) { return tool2D_ && tool2D_->MousePressEvent(plot, e); }
  bool MouseReleaseEvent(Plot2DPtr plot, OvMouseEvent* e) { return tool2D_ && tool2D_->MouseReleaseEvent(plot, e); }
  bool MouseMoveEvent(Plot2DPtr plot, OvMouseEvent* e) { return tool2D_ && tool2D_->MouseMoveEvent(plot, e); }
  bool MouseHoverEvent(Plot2DPtr plot, OvMouseEvent* e) { return tool2D_ && tool2D_->MouseHoverEvent(plot, e); }
  bool WheelEvent(Plot2DPtr plot, OvWheelEvent* e) { return tool2D_ && tool2D_->WheelEvent(plot, e); }
  bool KeyPressEvent(Plot2DPtr plot, OvKeyEvent* e) { return tool2D_ && tool2D_->KeyPressEvent(plot, e); }
  bool SetCursor(Plot2DPtr plot, const OvPoint& p) { return tool2D_ && tool2D_->SetCursor(plot, p); }
  // text is filled by the tool; with no tool set it stays as the caller passed it.
  bool TooltipNotify(Plot2DPtr plot, const OvPoint& p, std::string& text) {
    return tool2D_ && tool2D_->TooltipNotify(plot, p, text);
  }
  bool MouseLeaveEvent2D(Plot2DPtr plot) { return tool2D_ && tool2D_->MouseLeaveEvent(plot); }

private:
  PlotToolControl();
  PlotTool* tool3D_;
  Plot2DTool* tool2D_;
};

class SelectToolSwitcher {
public:
  static SelectToolSwitcher& Instance();

  // Entries keep the order of the calls, and a name added twice is stored twice.
  void AddSelectTool(const std::string& name, Plot2DTool* tool) { tools_.emplace_back(name, tool); }
  bool ActivateTool(const std::string& name);
  void ActivateDefaultTool();
  void ActivateXMark();
  void ActivateYMark();
  void ActivateBlockMark();
  // Changes the remembered name and nothing else: the tool held by PlotToolControl stays as it is.
  void ActivateNomark() { current_ = "OldSelectTool"; }
  bool IsXMarkActive() const;
  bool IsYMarkActive() const;
  bool IsBlockMarkActive() const;
  bool IsSelectToolActive() const;
  const std::string& GetCurrentName() const { return current_; }

private:
  SelectToolSwitcher();
  std::string current_;
  std::vector<std::pair<std::string, Plot2DTool*>> tools_;
};

}  // namespace OvPlot
