/*
 * Keeps one active tool and one current activator for the whole process: SwitchActivator chooses
 * the activator, whose Activate hands its tool to PlotToolControl::ChangeState.
 */
#include "plot/factory/PlotTool.h"

namespace {

ActivateTool* gCurrent = nullptr;
ActivateTool* gDefault = nullptr;

}  // namespace

PlotTool::~PlotTool() = default;

PlotTool* PlotTool::Instance() {
  static PlotTool neutral;
  return &neutral;
}

PlotToolControl::PlotToolControl() : m_tool(PlotTool::Instance()) {}

PlotToolControl* PlotToolControl::Instance() {
  static PlotToolControl control;
  return &control;
}

void PlotToolControl::ChangeState(PlotTool* t) {
  m_tool->DeactivateTool();
  if (t) m_tool = t;
  if (t) t->ActivateTool();
}

void ActivatePlotTool::Activate() {
  PlotToolControl::Instance()->ChangeState(m_tool);
  m_active = true;
}

void SwitchActivator(ActivateTool* a) {
  if (a && a == gCurrent) {
    if (gDefault == a) return;
    a = gDefault;
  }
  // For an ActivatePlotTool, Deactivate only clears its flag; the old tool itself is stopped in
  // ChangeState, when the new activator runs.
  if (gCurrent) gCurrent->Deactivate();
  if (a) a->Activate();
  gCurrent = a;
}

void SetDefaultActivator(ActivateTool* a) { gDefault = a; }
ActivateTool* GetCurrentActivator() { return gCurrent; }
ActivateTool* GetDefaultActivator() { return gDefault; }
void ActivateDefaultActivator() { SwitchActivator(gDefault); }
