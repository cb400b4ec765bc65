// The mouse tools take their places in the plot factory's tool table when
// the library loads, before any view can ask for a tool by name.
#include "plot/factory/PlotFactory.h"
#include "plot/tools/AlarmZoneTool.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/tools/RotateTool.h"
#include "plot/tools/ScreenReaderTool.h"
#include "plot/tools/TextTool.h"
#include "plot/tools/ZoomTools.h"

namespace {
struct InstallMouseTools {
  InstallMouseTools() {
    OvPlot::SetToolInstance("ZoomXYTool", ZoomXYTool::Instance());
    OvPlot::SetToolInstance("ZoomXTool", ZoomXTool::Instance());
    OvPlot::SetToolInstance("ZoomYTool", ZoomYTool::Instance());
    OvPlot::SetToolInstance("ZoomSubPlotTool", ZoomSubPlotTool::Instance());
    OvPlot::SetToolInstance("AlarmZoneTool", AlarmZoneTool::Instance());
    OvPlot::SetToolInstance("ScreenReader", ScreenReaderTool::Instance());
    OvPlot::SetToolInstance("TextTool", TextTool::Instance());
    OvPlot::SetToolInstance("RotateTool", RotateTool::Instance());
    OvPlot::SetToolInstance("SelectTool", FreeMarkAreaPlotTool::Instance());
    OvPlot::SetToolInstance("SelectXYTool", FreeMarkAreaPlotTool::MarkXYInstance());
    OvPlot::SetToolInstance("SelectXTool", FreeMarkAreaPlotTool::MarkXInstance());
    OvPlot::SetToolInstance("SelectYTool", FreeMarkAreaPlotTool::MarkYInstance());
    OvPlot::SetToolInstance("OldSelectTool", FreeMarkAreaPlotTool::OldToolInstance());
  }
} installMouseTools;
}  // namespace
