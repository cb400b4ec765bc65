/*
 * Turns marking modes into tool names for the plot factory and keeps the last name asked for in
 * one shared instance. The queries ask the factory for the active name on each call, so they also
 * see tools activated elsewhere.
 */
#include "plot/factory/SelectToolSwitcher.h"

#include "plot/factory/PlotFactory.h"

namespace {
const char* const kMarkingTools[] = {"SelectTool", "OldSelectTool", "SelectXTool", "SelectYTool", "SelectXYTool"};
bool ActiveIs(const char* name) { return GetPlotFactory()->GetActiveToolName() == name; }
}  // namespace

SelectToolSwitcher* SelectToolSwitcher::Instance() {
  static SelectToolSwitcher switcher;
  return &switcher;
}

void SelectToolSwitcher::Activate(const char* name) {
  // The name stays remembered even when the factory answers a repeated request by going back to
  // its default tool.
  m_tool = name;
  GetPlotFactory()->ActivateTool(m_tool);
}

void SelectToolSwitcher::ActivateFreemark() { Activate("SelectTool"); }
void SelectToolSwitcher::ActivateNomark() { Activate("OldSelectTool"); }
void SelectToolSwitcher::ActivateXMark() { Activate("SelectXTool"); }
void SelectToolSwitcher::ActivateYMark() { Activate("SelectYTool"); }
void SelectToolSwitcher::ActivateBlockMark() { Activate("SelectXYTool"); }

void SelectToolSwitcher::ActivateDefaultTool() {
  // Once a default name is taken here it counts as the remembered tool, so later changes of the
  // factory's default no longer reach it.
  if (m_tool.IsEmpty()) m_tool = GetPlotFactory()->GetDefaultToolName();
  GetPlotFactory()->ActivateTool(m_tool);
}

bool SelectToolSwitcher::IsSelectToolActive() const {
  const CString active = GetPlotFactory()->GetActiveToolName();
  if (!m_tool.IsEmpty() && active == m_tool) return true;
  for (const char* name : kMarkingTools)
    if (active == name) return true;
  return false;
}

bool SelectToolSwitcher::IsFreemarkToolActive() const { return ActiveIs("SelectTool"); }
bool SelectToolSwitcher::IsXMarkActive() const { return ActiveIs("SelectXTool"); }
bool SelectToolSwitcher::IsYMarkActive() const { return ActiveIs("SelectYTool"); }
bool SelectToolSwitcher::IsBlockMarkActive() const { return ActiveIs("SelectXYTool"); }
