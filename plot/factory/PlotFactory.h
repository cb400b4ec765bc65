#pragma once
// The single entry through which the application makes the plot layer's
// objects without knowing their classes: plots over the chart controls,
// document templates and frames of plot windows, and the table of mouse
// tools with their activation by name.
#include "platform/classlib/CString.h"
#include "platform/window/WinDefs.h"

class CCJToolBar;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CWnd;
class GridLayout;
class OvSubplotBar;
class Plot2D;
class Plot3D;
class PlotBoxWhisker;
class PlotInfo;
class PlotNormProb;
class PlotTool;
class PlotTrigContour;
struct CRuntimeClass;

class PlotFactory {
public:
  virtual CDocTemplate* CreatePlotDocTemplate(CRuntimeClass* document, CRuntimeClass* view) = 0;
  virtual OvSubplotBar* GetSubplotBar() = 0;
  virtual void RegisterDocTemplates(CRuntimeClass* document) = 0;
  virtual PlotBoxWhisker* CreatePlotBoxWhisker(CWnd* parent, const CRect& rect, UINT id, DWORD style) = 0;
  virtual Plot2D* CreatePlot2D(CWnd* parent, const CRect& rect, UINT id, DWORD style) = 0;
  virtual PlotNormProb* CreatePlotNormProb(CWnd* parent, const CRect& rect, UINT id, DWORD style) = 0;
  virtual Plot3D* CreatePlot3D(CWnd* parent, const CRect& rect, UINT id, DWORD style) = 0;
  virtual PlotTrigContour* CreatePlotTrigContour(CWnd* parent, const CRect& rect, UINT id, DWORD style) = 0;
  virtual CFrameWnd* OpenPlotView(const char* title, CDocument* document, CDocTemplate* docTemplate, PlotInfo* info,
                                  UINT icon) = 0;
  virtual CFrameWnd* OpenPlotView(const char* title, CDocument* document, PlotInfo* info) = 0;
  virtual bool CreatePlotFrame(const char* title, PlotInfo* info, UINT icon) = 0;
  virtual bool CreateChildFrame(const char* title, CFrameWnd* frame, UINT icon) = 0;
  virtual CFrameWnd* OpenMultiPlotView(const char* title, CDocument* document, CDocTemplate* docTemplate,
                                       GridLayout* layout, UINT icon) = 0;
  virtual CFrameWnd* OpenMultiPlotView(const char* title, CDocument* document, GridLayout* layout) = 0;
  virtual bool CreateMultiPlotChildFrame(const char* title, CFrameWnd* frame, UINT icon) = 0;
  virtual bool CreateMultiPlotFrame(const char* title, GridLayout* layout, UINT icon) = 0;
  // Sets up the plot toolbar (when given) and the tool table, and makes
  // "SelectTool" the default and active tool.
  virtual bool InitializeTools(CCJToolBar* toolbar, CWnd* parent) = 0;
  virtual void SetDefaultToolName(const CString& name) = 0;
  virtual CString GetDefaultToolName() = 0;
  // A name already registered keeps its command; only the tool changes.
  virtual void RegisterTool(const CString& name, PlotTool* tool, UINT command) = 0;
  // Unknown names are ignored; the active tool's name again gives the default.
  virtual void ActivateTool(const CString& name) = 0;
  virtual CString GetActiveToolName() = 0;
  virtual PlotTool* GetActiveTool() = 0;
  virtual bool IsActiveCommand(UINT command) = 0;
  // Frames made while hidden are made but not shown; returns the visible flag.
  virtual bool SetHidden(bool hidden) = 0;

protected:
  ~PlotFactory() = default;
};

PlotFactory* GetPlotFactory();

namespace OvPlot {
// The instance the tool table registers under name. The mouse tools install
// theirs; until a tool is installed its name holds a tool of its own that
// does nothing.
void SetToolInstance(const char* name, PlotTool* tool);
PlotTool* GetToolInstance(const char* name);
}  // namespace OvPlot
