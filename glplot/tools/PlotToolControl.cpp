/*
 * Holds one active tool for 3D plots and one for 2D plots, and lets select tools be chosen by
 * name. The switcher keeps the last chosen name, so a select tool can be restored after the
 * control was given some other tool. Both classes are singletons, and the tools are held as plain
 * pointers that must stay valid while they are set.
 */
#include "glplot/tools/PlotToolControl.h"

namespace OvPlot {

PlotToolControl::PlotToolControl() : tool3D_(&SelectTool::Instance()), tool2D_(&Select2DTool::Instance()) {}

PlotToolControl& PlotToolControl::Instance() {
  static PlotToolControl control;
  return control;
}

void PlotToolControl::ChangeState(PlotTool* tool) {
  // Setting the same tool again must not interrupt it.
  if (tool == tool3D_) return;
  if (tool3D_) tool3D_->DeactivateTool();
  tool3D_ = tool;
  if (tool3D_) tool3D_->ActivateTool();
}

void PlotToolControl::Change2DState(Plot2DTool* tool) {
  // No check for the same tool here: setting it again deactivates it first, which ends a running
  // drag.
  if (tool2D_) tool2D_->DeactivateTool();
  tool2D_ = tool;
  if (tool2D_) tool2D_->ActivateTool();
}

// Searches stop at the first match, so the order of registration decides between equal names.
SelectToolSwitcher::SelectToolSwitcher() {
  AddSelectTool("SelectTool", &Select2DTool::Instance());
  AddSelectTool("SelectXTool", &Select2DTool::MarkXInstance());
  AddSelectTool("SelectYTool", &Select2DTool::MarkYInstance());
  AddSelectTool("SelectXYTool", &Select2DTool::Instance());
}

SelectToolSwitcher& SelectToolSwitcher::Instance() {
  static SelectToolSwitcher switcher;
  return switcher;
}

bool SelectToolSwitcher::ActivateTool(const std::string& name) {
  for (const auto& [n, tool] : tools_) {
    if (n != name) continue;
    PlotToolControl::Instance().Change2DState(tool);
    // Remembered only on a match; an unknown name changes nothing.
    current_ = name;
    return true;
  }
  return false;
}

// If the remembered name is not registered, the active tool stays as it is.
void SelectToolSwitcher::ActivateDefaultTool() {
  for (const auto& [n, tool] : tools_) {
    if (n != current_) continue;
    PlotToolControl::Instance().Change2DState(tool);
    return;
  }
}

void SelectToolSwitcher::ActivateXMark() {
  // Records the name too, so that ActivateDefaultTool returns to this tool.
  current_ = "SelectXTool";
  PlotToolControl::Instance().Change2DState(&Select2DTool::MarkXInstance());
}

void SelectToolSwitcher::ActivateYMark() {
  current_ = "SelectYTool";
  PlotToolControl::Instance().Change2DState(&Select2DTool::MarkYInstance());
}

void SelectToolSwitcher::ActivateBlockMark() {
  current_ = "SelectXYTool";
  PlotToolControl::Instance().Change2DState(&Select2DTool::Instance());
}

bool SelectToolSwitcher::IsXMarkActive() const {
  return PlotToolControl::Instance().GetActive2DTool() == &Select2DTool::MarkXInstance();
}

bool SelectToolSwitcher::IsYMarkActive() const {
  return PlotToolControl::Instance().GetActive2DTool() == &Select2DTool::MarkYInstance();
}

bool SelectToolSwitcher::IsBlockMarkActive() const {
  return PlotToolControl::Instance().GetActive2DTool() == &Select2DTool::Instance();
}

bool SelectToolSwitcher::IsSelectToolActive() const {
  Plot2DTool* active = PlotToolControl::Instance().GetActive2DTool();
  // Compares tools, not names, so a tool set directly through the control counts as well.
  for (const auto& entry : tools_)
    if (entry.second == active) return true;
  return false;
}

}  // namespace OvPlot
