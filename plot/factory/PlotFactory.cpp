/*
 * Opens plots in MDI child frames and keeps track of the active plot tool. The Open functions go
 * through a document template, while the Create functions build a frame and view without a
 * document. RegisterDocTemplates must run before the Open forms that take no template, or they
 * delete what they were given and return null. Tools set by name through OvPlot reach the factory
 * when InitializeTools wraps each in an activator, so they should be set before that call.
 * ActivateTool then switches between activators by name.
 */
#include "plot/factory/PlotFactory.h"

#include <map>
#include <memory>
#include <string>

#include "guicomponents/CCJToolBar.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/ImageResources.h"
#include "platform/window/WaitCursor.h"
#include "plot/factory/PlotControl.h"
#include "plot/factory/PlotTool.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/PlotBoxWhisker.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotNormProb.h"
#include "plot/plots/PlotTrigContour.h"
#include "plot/views/MultiPlotView.h"
#include "plot/window/PlotMDIChildWnd.h"
#include "plot/window/PlotView.h"
#include "utilities/strings/LanguageString.h"

namespace {

constexpr UINT kSinglePlotTemplate = 12196;
constexpr UINT kMultiPlotTemplate = 12198;
constexpr UINT kPlotToolbar = 12200;
constexpr UINT kSubplotBar = 12696;
constexpr DWORD kChildFrameStyle = 0x40CF0000;

// Several names can share one command: the five select tools all use 12653, so a command alone
// does not tell which of them is active.
struct ToolEntry {
  const char* name;
  UINT command;
};
// The registration order of the tool table.
const ToolEntry kTools[] = {{"ScreenReader", 12663}, {"SelectTool", 12653},   {"SelectXYTool", 12653},
                            {"SelectXTool", 12653},  {"SelectYTool", 12653},  {"OldSelectTool", 12653},
                            {"ZoomXYTool", 12666},   {"ZoomXTool", 12666},    {"ZoomYTool", 12666},
                            {"ZoomSubPlotTool", 12666}, {"TextTool", 12665}, {"RotateTool", 12659},
                            {"AlarmZoneTool", 12649}};

std::map<std::string, PlotTool*>& InstalledTools() {
  // Made on the first call, so tools can be set during static initialization in any order. The map
  // does not own the tools.
  static std::map<std::string, PlotTool*> tools;
  return tools;
}

void SetIcon(CFrameWnd* frame, UINT icon) {
  // Icon 0 leaves the frame's icon alone, which the short Open forms rely on; so does an icon that
  // cannot be loaded.
  if (icon == 0 || !frame) return;
  if (CWinApp* app = AfxGetApp())
    if (HICON handle = app->LoadIcon(icon))
      frame->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(handle));
}


// Owns the sub-plot bar and the tool activators. The two template pointers are only remembered for
// the short Open forms and are not deleted here.
class OlePlotFactory : public PlotFactory {
public:
  virtual ~OlePlotFactory() { delete m_subplotBar; }

  CDocTemplate* CreatePlotDocTemplate(CRuntimeClass* document, CRuntimeClass* view) override {
    // Each call adds another template to the application; only the one made by
    // RegisterDocTemplates is remembered in m_single.
    auto* made = new CMultiDocTemplate(kSinglePlotTemplate, document, RUNTIME_CLASS(PlotMDIChildWnd), view);
    if (CWinApp* app = AfxGetApp()) app->AddDocTemplate(made);
    return made;
  }

  OvSubplotBar* GetSubplotBar() override {
    // Only the object is made here; its window comes later, in CreateSubplotBar.
    if (!m_subplotBar) m_subplotBar = new OvSubplotBar;
    return m_subplotBar;
  }

  void RegisterDocTemplates(CRuntimeClass* document) override {
    m_single = CreatePlotDocTemplate(document, RUNTIME_CLASS(PlotView));
    m_multi = new CMultiDocTemplate(kMultiPlotTemplate, document, RUNTIME_CLASS(PlotMDIChildWnd),
                                    RUNTIME_CLASS(MultiPlotView));
    if (CWinApp* app = AfxGetApp()) app->AddDocTemplate(m_multi);
  }

  PlotBoxWhisker* CreatePlotBoxWhisker(CWnd* parent, const CRect& rect, UINT id, DWORD style) override {
    return new PlotBoxWhisker(parent, rect, id, style);
  }
  Plot2D* CreatePlot2D(CWnd* parent, const CRect& rect, UINT id, DWORD style) override {
    return new Plot2D(parent, rect, id, style);
  }
  PlotNormProb* CreatePlotNormProb(CWnd* parent, const CRect& rect, UINT id, DWORD style) override {
    return new PlotNormProb(parent, rect, id, style);
  }
  Plot3D* CreatePlot3D(CWnd* parent, const CRect& rect, UINT id, DWORD style) override {
    return new Plot3D(parent, rect, id, style);
  }
  PlotTrigContour* CreatePlotTrigContour(CWnd* parent, const CRect& rect, UINT id, DWORD style) override {
    return new PlotTrigContour(parent, rect, id, style);
  }

  CFrameWnd* OpenPlotView(const char* title, CDocument* document, CDocTemplate* docTemplate, PlotInfo* info,
                          UINT icon) override {
    CWaitCursor wait;
    // The call takes info over: it goes to the view, or is deleted on each path where no PlotView
    // receives it. The caller must not delete it, even after a null return.
    if (!docTemplate) {
      delete info;
      return nullptr;
    }
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, nullptr);
    if (!frame) {
      delete info;
      return nullptr;
    }
    if (auto* view = dynamic_cast<PlotView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)))
      view->CreatePlot(info, CRect());
    else
      delete info;
    if (auto* plotFrame = dynamic_cast<PlotMDIChildWnd*>(frame))
      plotFrame->SetWindowTitle(title);
    else
      frame->SetWindowText(title);
    SetIcon(frame, icon);
    // Comes last, so that the view has its plot and the frame its title and icon before the frame
    // is shown. With m_visible false the frame stays hidden.
    docTemplate->InitialUpdateFrame(frame, document, m_visible);
    return frame;
  }

  CFrameWnd* OpenPlotView(const char* title, CDocument* document, PlotInfo* info) override {
    return OpenPlotView(title, document, m_single, info, 0);
  }

  bool CreatePlotFrame(const char* title, PlotInfo* info, UINT icon) override {
    CWaitCursor wait;
    auto* view = new PlotView(info);
    auto* frame = new PlotMDIChildWnd(view);
    if (!CreateChildFrame(title, frame, icon)) {
      // Only objects that never got a window are deleted here. The frame and the view are tested
      // separately because creation can fail with one window made and the other not.
      if (!frame->GetSafeHwnd()) delete frame;
      if (!view->GetSafeHwnd()) delete view;
      return false;
    }
    view->DeleteWithWindow();
    frame->DeleteWithWindow();
    return true;
  }

  bool CreateChildFrame(const char* title, CFrameWnd* frame, UINT icon) override {
    CWaitCursor wait;
    return MakeChildFrame(title, frame, icon);
  }

  bool MakeChildFrame(const char* title, CFrameWnd* frame, UINT icon) {
    // A frame that is not an MDI child is refused before anything is done to it. On failure the
    // frame is not deleted here, so that remains the caller's task.
    auto* child = dynamic_cast<CMDIChildWnd*>(frame);
    if (!child) return false;
    if (auto* plotFrame = dynamic_cast<PlotMDIChildWnd*>(frame)) plotFrame->SetWindowTitle(title);
    if (!child->Create(nullptr, title, kChildFrameStyle, CRect(0, 0, 600, 400),
                       dynamic_cast<CFrameWnd*>(AfxGetMainWnd())))
      return false;
    SetIcon(frame, icon);
    // There is no document behind these frames, hence the null.
    frame->InitialUpdateFrame(nullptr, m_visible);
    return true;
  }

  // The view owns the grid from here on; without a frame to show it in,
  // the grid is deleted as the single-plot form deletes its plot.
  CFrameWnd* OpenMultiPlotView(const char* title, CDocument* document, CDocTemplate* docTemplate,
                               GridLayout* layout, UINT icon) override {
    CWaitCursor wait;
    if (!docTemplate) {
      delete layout;
      return nullptr;
    }
    CFrameWnd* frame = docTemplate->CreateNewFrame(document, nullptr);
    if (!frame) {
      delete layout;
      return nullptr;
    }
    if (auto* view = dynamic_cast<MultiPlotView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)))
      view->AttachGridLayout(layout);
    else
      delete layout;
    if (auto* plotFrame = dynamic_cast<PlotMDIChildWnd*>(frame))
      plotFrame->SetWindowTitle(title);
    else
      frame->SetWindowText(title);
    SetIcon(frame, icon);
    docTemplate->InitialUpdateFrame(frame, document, m_visible);
    return frame;
  }
  CFrameWnd* OpenMultiPlotView(const char* title, CDocument* document, GridLayout* layout) override {
    return OpenMultiPlotView(title, document, m_multi, layout, 0);
  }
  bool CreateMultiPlotChildFrame(const char* title, CFrameWnd* frame, UINT icon) override {
    return CreateChildFrame(title, frame, icon);
  }
  bool CreateMultiPlotFrame(const char* title, GridLayout* layout, UINT icon) override {
    // The view gets the grid in its constructor, so no separate attach step follows as in
    // OpenMultiPlotView.
    auto* view = new MultiPlotView(layout);
    auto* frame = new PlotMDIChildWnd(view);
    if (!MakeChildFrame(title, frame, icon)) {
      if (!frame->GetSafeHwnd()) delete frame;
      if (!view->GetSafeHwnd()) delete view;
      return false;
    }
    view->DeleteWithWindow();
    frame->DeleteWithWindow();
    return true;
  }

  bool InitializeTools(CCJToolBar* toolbar, CWnd* parent) override {
    // The toolbar is optional: without one, the tools are still registered and the select tool is
    // made active.
    if (toolbar) {
      static const UINT kButtons[] = {12653, 12665, 12666, 12667, 12663, 12652, 12659, 12649};
      toolbar->SetBorders(1, 1, 1, 1);
      // A failure here returns before the tools are registered, so no tool is active afterwards.
      if (!toolbar->Create(parent, 0x50002800, kPlotToolbar) || !toolbar->LoadToolBar(kPlotToolbar) ||
          !toolbar->SetButtons(kButtons, 8))
        return false;
      toolbar->SetBarStyle(toolbar->GetBarStyle() | 0x40003C);
      toolbar->ModifyStyle(0, TBSTYLE_FLAT);
      // Zoom and select get a drop-down arrow; these are the two commands that more than one tool
      // name shares.
      for (UINT command : {12666u, 12653u}) {
        const int index = toolbar->CommandToIndex(command);
        if (index >= 0) toolbar->SetButtonStyle(index, toolbar->GetButtonStyle(index) | TBBS_DROPDOWN);
      }
      // The drop-down style alone does not draw the arrows; the toolbar control needs this
      // extended style as well.
      toolbar->SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
      toolbar->SetWindowText(LanguageString::Get(12369));
      toolbar->EnableDocking(CBRS_ALIGN_ANY);
    }
    // GetToolInstance gives a plain PlotTool for a name nobody has set, so no activator is given a
    // null tool. Running this again only swaps the tools inside the existing activators.
    for (const ToolEntry& entry : kTools) RegisterTool(entry.name, OvPlot::GetToolInstance(entry.name), entry.command);
    ActivatePlotTool* select = Find("SelectTool");
    SetDefaultActivator(select);
    SwitchActivator(select);
    m_current = m_default = "SelectTool";
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return CreateSubplotBar(frame);
    return true;
  }

  virtual bool CreateSubplotBar(CFrameWnd* frame) {
    OvSubplotBar* bar = GetSubplotBar();
    // A bar that already has its window is left where it is, so a second call does no harm to its
    // position.
    if (bar->GetSafeHwnd()) return true;
    if (!bar->Create(frame, 0x40002800, kSubplotBar) || !bar->LoadToolBar(kSubplotBar)) return false;
    bar->SetBarStyle(bar->GetBarStyle() | 0x32);
    // No side is allowed for docking, so the bar stays floating.
    bar->EnableDocking(0);
    bar->ModifyStyle(0, TBSTYLE_FLAT);
    CRect rect;
    frame->GetWindowRect(&rect);
    // Centres the bar's left edge across the frame, a third of the way down: a frame at (100, 50)
    // of 800 by 600 gives the point (500, 250).
    frame->FloatControlBar(bar, CPoint(rect.left + rect.Width() / 2, rect.top + rect.Height() / 3), 0x2000);
    return true;
  }

  void SetDefaultToolName(const CString& name) override {
    ActivatePlotTool* activator = Find(name);
    // An unknown name is ignored, so the default always has an activator behind it. The active
    // tool does not change here.
    if (!activator) return;
    ::SetDefaultActivator(activator);
    m_default = name;
  }
  CString GetDefaultToolName() override { return m_default; }

  void RegisterTool(const CString& name, PlotTool* tool, UINT command) override {
    auto found = m_tools.find(name.str());
    if (found != m_tools.end())
      found->second->SetTool(tool);
    else
      m_tools[name.str()] = std::make_shared<ActivatePlotTool>(static_cast<int>(command), tool);
  }

  void ActivateTool(const CString& name) override {
    if (!Find(name)) return;
    // Choosing the active tool again returns to the default: with ZoomXYTool active and SelectTool
    // as default, asking for ZoomXYTool activates SelectTool.
    const CString used = name == m_current ? m_default : name;
    ActivatePlotTool* activator = Find(used);
    // The default can still be empty if InitializeTools has not run, so the second lookup is
    // checked too.
    if (!activator) return;
    m_current = used;
    SwitchActivator(activator);
  }

  CString GetActiveToolName() override { return m_current; }
  PlotTool* GetActiveTool() override {
    ActivatePlotTool* activator = Find(m_current);
    return activator ? activator->GetTool() : nullptr;
  }
  bool IsActiveCommand(UINT command) override {
    ActivatePlotTool* activator = Find(m_current);
    // Compares commands, not names: with ZoomXTool active, 12666 answers true, as it would for
    // ZoomYTool.
    return activator && activator->GetCommand() == static_cast<int>(command);
  }
  bool SetHidden(bool hidden) override {
    // Applies to frames opened from now on; those already open are not touched. The answer is the
    // new visibility, so hiding returns false.
    m_visible = !hidden;
    return m_visible;
  }

private:
  ActivatePlotTool* Find(const CString& name) {
    auto found = m_tools.find(name.str());
    // The pointer belongs to m_tools. No entry is ever erased, so it stays valid as long as the
    // factory does.
    return found == m_tools.end() ? nullptr : found->second.get();
  }

  std::map<std::string, std::shared_ptr<ActivatePlotTool>> m_tools;
  OvSubplotBar* m_subplotBar = nullptr;
  CDocTemplate* m_single = nullptr;
  CDocTemplate* m_multi = nullptr;
  CString m_current;
  CString m_default;
  bool m_visible = true;
};

}  // namespace

PlotFactory* GetPlotFactory() {
  // Made once and kept to the end of the process: deleting it at exit would
  // delete the sub-plot bar after the window layer's handle tables are gone.
  static OlePlotFactory* const factory = new OlePlotFactory;
  return factory;
}

namespace OvPlot {

// Replaces the entry for that name, with null filed under the empty name. An activator made
// earlier keeps its old tool until the name is registered again.
void SetToolInstance(const char* name, PlotTool* tool) { InstalledTools()[name ? name : ""] = tool; }

PlotTool* GetToolInstance(const char* name) {
  auto& tools = InstalledTools();
  auto found = tools.find(name ? name : "");
  // An entry set to null counts as not set and falls through to the plain tool below.
  if (found != tools.end() && found->second) return found->second;
  // A tool of its own per name, so that the table tells the tools apart.
  static std::map<std::string, std::unique_ptr<PlotTool>> standIns;
  // Kept between calls, so the same name gets the same object each time.
  auto& standIn = standIns[name ? name : ""];
  if (!standIn) standIn = std::make_unique<PlotTool>();
  return standIn.get();
}

}  // namespace OvPlot
