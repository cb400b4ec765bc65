#include "plot/views/MultiPlotView.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/ControlBars.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "plot/factory/PlotControl.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/PlotImp.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/views/PlotSettingsHandler.h"
#include "plot/window/PlotSettingsSelectorDialog.h"
#include "plot/window/PlotWindowHelpers.h"
#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "winframework/dialogs/DetailsDialog.h"
#include "utilities/strings/LanguageString.h"

IMPLEMENT_DYNCREATE(MultiPlotView, BasePlotView)

namespace {

constexpr UINT kMultiChartRepainted2D = 4025;
constexpr UINT kMultiChartRepainted3D = 5025;
constexpr UINT kMultiCopy = 57634;
constexpr UINT kMultiSaveAs = 57604;
constexpr UINT kMultiPrint = 57607;
constexpr UINT kMultiSubplotTool = 12664;
constexpr UINT kMultiZoomOut = 12667;
constexpr UINT kMultiSubplotLeft = 12704;
constexpr UINT kMultiSubplotRight = 12701;
constexpr UINT kMultiRegression = 12652;
constexpr UINT kMultiMaximise = 12708;
constexpr UINT kMultiProperties = 21505;
constexpr unsigned kMultiCannotDisplay = 12332;
constexpr unsigned kMultiNotMultiClipboard = 12333;
constexpr unsigned kMultiNotMultiFormat = 12335;
constexpr unsigned kMultiSaveFormatTitle = 12334;
constexpr unsigned kMultiPrintFormatTitle = 12336;
const OvStringResource kMultiViewTexts[] = {
    {kMultiCannotDisplay, "The %s can not be displayed."},
    {kMultiNotMultiClipboard, "This clipboard format is not supported for multiple plots"},
    {kMultiSaveFormatTitle, "Save Format"},
    {kMultiNotMultiFormat, "This file format can not be used with multiple plots."},
    {kMultiPrintFormatTitle, "Print Format"},
};
// Redrawing of every plot of the grid off or on while the layout changes.
class GridRedrawManip : public PlotInfoManip {
public:
  explicit GridRedrawManip(bool on) : m_on(on) {}
  void operator()(PlotInfo* info) const override {
    if (Plot* plot = info ? info->GetPlot() : nullptr) plot->SetUpdatePlot(m_on, false);
  }

private:
  bool m_on;
};

const OvStringResourceRegistrar kMultiRegisterViewTexts(kMultiViewTexts, sizeof kMultiViewTexts / sizeof kMultiViewTexts[0]);

}  // namespace

// ---- GridLayoutZoomable ----

Plot2D* GridLayoutZoomable::Plot() const {
  if (!m_grid) return nullptr;
  PlotInfo* info = m_grid->GetZoomedPlot() ? m_grid->GetZoomedPlot() : m_grid->GetPlot(1, 1);
  return info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr;
}

bool GridLayoutZoomable::IsValid() {
  return m_grid && (m_grid->IsSubplotZoomed() || m_grid->NumPlots() == 1);
}

void GridLayoutZoomable::GetRange(int axis, float& min, float& max) {
  Plot2D* plot = Plot();
  if (!plot) return;
  min = static_cast<float>(axis == 1 ? plot->GetYMin() : plot->GetXMin());
  max = static_cast<float>(axis == 1 ? plot->GetYMax() : plot->GetXMax());
}

void GridLayoutZoomable::GetIdealRange(int axis, float& min, float& max) {
  Plot2D* plot = Plot();
  if (!plot) return;
  double low = 0, high = 0;
  if (axis == 1) plot->GetIdealYScale(low, high);
  else plot->GetIdealXScale(low, high);
  min = static_cast<float>(low);
  max = static_cast<float>(high);
}

bool GridLayoutZoomable::IsReversed(int axis) {
  Plot2D* plot = Plot();
  if (!plot) return false;
  return axis == 1 ? plot->IsYAxisReversed() : plot->IsXAxisReversed();
}

void GridLayoutZoomable::SetPlotSize(int x, int y, int width, int height) {
  if (m_grid && width != 0 && height != 0) m_grid->SetSize(CRect(x, y, x + width, y + height));
}

void GridLayoutZoomable::SetZoomRange(float xmin, float xmax, float ymin, float ymax) {
  if (Plot2D* plot = Plot()) OvPlot::SetPlot2DZoomRange(plot, xmin, xmax, ymin, ymax);
}

// ---- MultiPlotView ----

BEGIN_MESSAGE_MAP(MultiPlotView, BasePlotView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_WM_CONTEXTMENU()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_MESSAGE(WM_KEYUP, &MultiPlotView::OnKeyUpMessage)
ON_MESSAGE(WM_MOUSEWHEEL, &MultiPlotView::OnMouseWheelMessage)
ON_MESSAGE(WM_XBUTTONDOWN, &MultiPlotView::OnXButtonDown)
ON_MESSAGE(WM_XBUTTONUP, &MultiPlotView::OnXButtonUp)
ON_MESSAGE(WM_XBUTTONDBLCLK, &MultiPlotView::OnXButtonDblClk)
ON_MESSAGE(WM_MOUSELEAVE, &MultiPlotView::OnMouseLeaveMessage)
ON_MESSAGE(WM_SETCURSOR, &MultiPlotView::OnSetCursorMessage)
ON_NOTIFY_EX(TTN_NEEDTEXT, 1, &MultiPlotView::OnToolTipNeedText)
ON_MESSAGE(kMultiChartRepainted2D, &MultiPlotView::OnChartRepainted)
ON_MESSAGE(kMultiChartRepainted3D, &MultiPlotView::OnChartRepainted)
ON_COMMAND(kMultiCopy, &MultiPlotView::OnCopyCommand)
ON_COMMAND(kMultiSaveAs, &MultiPlotView::OnFileSaveAs)
ON_COMMAND(kMultiPrint, &MultiPlotView::OnFilePrintCommand)
ON_COMMAND(kMultiSubplotTool, &MultiPlotView::OnSubplotTool)
ON_COMMAND(kMultiZoomOut, &MultiPlotView::OnZoomOutCommand)
ON_COMMAND(kMultiSubplotLeft, &MultiPlotView::OnSubplotLeft)
ON_COMMAND(kMultiSubplotRight, &MultiPlotView::OnSubplotRight)
ON_COMMAND(kMultiRegression, &MultiPlotView::OnLinearRegression)
ON_COMMAND(kMultiMaximise, &MultiPlotView::OnMaximiseCommand)
ON_COMMAND(12656, &MultiPlotView::OnPlotSettings)
ON_COMMAND(12670, &MultiPlotView::OnAxisSettings)
ON_COMMAND(12671, &MultiPlotView::OnHeaderFooterSettings)
ON_COMMAND(12672, &MultiPlotView::OnPlotAreaSettings)
ON_COMMAND(12673, &MultiPlotView::OnSaveAsDefaultPlotSettings)
ON_COMMAND(PlotSettingsSelectorDialog::kSaveSettingsAsCommand, &MultiPlotView::OnSavePlotsettingsOther)
ON_COMMAND(PlotSettingsSelectorDialog::kSwitchSettingsCommand, &MultiPlotView::OnPlotviewSwitchPlotsettingsOther)
ON_COMMAND(kMultiProperties, &MultiPlotView::OnProperties)
ON_UPDATE_COMMAND_UI(kMultiProperties, &MultiPlotView::OnUpdateProperties)
ON_UPDATE_COMMAND_UI(12649, &MultiPlotView::OnUpdateAlarmZone)
ON_UPDATE_COMMAND_UI(12659, &MultiPlotView::OnUpdateRotation)
ON_UPDATE_COMMAND_UI_RANGE(12695, 12699, &MultiPlotView::OnUpdateMarkMode)
ON_UPDATE_COMMAND_UI(kMultiCopy, &MultiPlotView::OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(kMultiSaveAs, &MultiPlotView::OnUpdateEnabled)
ON_UPDATE_COMMAND_UI(kMultiSubplotTool, &MultiPlotView::OnUpdateSubplotTool)
ON_UPDATE_COMMAND_UI(kMultiZoomOut, &MultiPlotView::OnUpdateZoomOut)
ON_UPDATE_COMMAND_UI(kMultiSubplotLeft, &MultiPlotView::OnUpdateSubplotLeft)
ON_UPDATE_COMMAND_UI(kMultiSubplotRight, &MultiPlotView::OnUpdateSubplotRight)
ON_UPDATE_COMMAND_UI(kMultiRegression, &MultiPlotView::OnUpdateRegression)
ON_UPDATE_COMMAND_UI(kMultiMaximise, &MultiPlotView::OnUpdateMaximisePlotArea)
END_MESSAGE_MAP()

MultiPlotView::MultiPlotView(GridLayout* grid)
    : m_grid(grid), m_zoomable(new GridLayoutZoomable), m_scroll(new ZoomScrollBarViewer(m_zoomable)) {
  m_zoomable->SetGridLayout(grid);
  m_scroll->EnableScrollBars(true, true);
}

MultiPlotView::~MultiPlotView() {
  delete m_scroll;  // with the adaptor
  GridLayout* grid = m_grid;
  m_grid = nullptr;
  if (grid) grid->RemoveListener(this);
  delete grid;
}

CopyFormat& MultiPlotView::GetCopyFormat() {
  static CopyFormat format = [] {
    CopyFormat made;
    made.format = 2;
    made.sizeChoice = 4;
    made.width = made.height = 500;
    return made;
  }();
  return format;
}

int& MultiPlotView::CopyType() {
  static int type = 1;
  return type;
}

void MultiPlotView::CloseFrame() {
  if (CFrameWnd* frame = GetFrameParent()) frame->PostMessage(WM_CLOSE, 0, 0);
}

void MultiPlotView::AttachGridLayout(GridLayout* grid) {
  if (grid != m_grid) {
    GridLayout* old = m_grid;
    m_grid = grid;
    if (old) old->RemoveListener(this);
    delete old;
  }
  m_zoomable->SetGridLayout(m_grid);
  if (!m_grid) return;
  m_grid->AddListener(this);
  try {
    CRect client;
    GetClientRect(&client);
    m_grid->CreatePlots(this, client);
    m_grid->SetSize(client);
    m_grid->UpdateGridLayout();
  } catch (const Exception&) {
    CloseFrame();
    throw;
  }
  // Plots added before the view listened get it as their scale listener.
  struct Listen : PlotInfoManip {
    explicit Listen(MultiPlotView* view) : view(view) {}
    void operator()(PlotInfo* info) const override { view->OnAddPlot(info); }
    MultiPlotView* view;
  };
  m_grid->ForEach(Listen(this));
}

int MultiPlotView::OnCreate(void* createStruct) {
  if (BasePlotView::OnCreate(createStruct) == -1) return -1;
  m_scroll->OnCreateScrollBars(this);
  EnableToolTips(TRUE);
  if (m_grid && !m_grid->GetParent()) AttachGridLayout(m_grid);
  return 0;
}

void MultiPlotView::OnInitialUpdate() {
  BasePlotView::OnInitialUpdate();
  CRect client;
  GetClientRect(&client);
  if (m_zoomable->IsValid()) m_scroll->UpdateScrollBars(false, client);
}

void MultiPlotView::OnDraw(CDC* dc) {
  if (!m_grid || !dc) return;
  m_grid->Draw(*dc, m_grid->GetSize());
}

void MultiPlotView::Print(HDC hdc, const CRect& rect) {
  CDC* dc = CDC::FromHandle(hdc);
  if (!m_grid || !dc) return;
  // The charts draw in device pixels: the fitted rectangle is where they go.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  m_grid->OnPrint(*dc, rect);
  dc->RestoreDC(saved);
}

void MultiPlotView::OnAddPlot(PlotInfo* plot) {
  if (auto* plot2D = plot ? dynamic_cast<Plot2D*>(plot->GetPlot()) : nullptr) plot2D->ConnectScaleListener(this);
}

void MultiPlotView::OnZoomSubPlot(PlotInfo*) {
  CRect client;
  GetClientRect(&client);
  m_scroll->UpdateScrollBars(false, client);
  auto* child = dynamic_cast<CMDIChildWnd*>(GetFrameParent());
  auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  if (child && main && child->IsWindowVisible() && main->MDIGetActive() == child) UpdateSubplotBar(true);
}

void MultiPlotView::UpdateSubplotBar(bool show) {
  auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!main || !m_grid) return;
  OvSubplotBar* bar = GetPlotFactory()->GetSubplotBar();
  if (!bar || !bar->GetSafeHwnd()) return;
  if (show && m_grid->NumPlotsAndSubPlots() > 1 && m_grid->IsSubplotZoomed()) {
    if (bar->IsFloating()) {
      CPoint corner(0, 0);
      ClientToScreen(&corner);
      main->FloatControlBar(bar, CPoint(corner.x + 5, corner.y + 5), CBRS_ALIGN_TOP);
    }
    main->ShowControlBar(bar, TRUE, FALSE);
  } else {
    main->ShowControlBar(bar, FALSE, FALSE);
  }
}

BOOL MultiPlotView::OnEraseBackground(CDC* dc) {
  if (!m_grid || !dc) return FALSE;
  return m_grid->EraseBackground(dc) ? TRUE : FALSE;
}

BOOL MultiPlotView::OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result) {
  if (!header || header->idFrom != 1) return FALSE;
  // The reply points into a buffer that outlives the notification.
  static char tipText[1025];
  auto* reply = reinterpret_cast<NMTTDISPINFO*>(header);
  reply->hinst = nullptr;
  reply->szText[0] = '\0';
  tipText[0] = '\0';
  reply->lpszText = tipText;
  PlotInfo* plot = GetActivePlot();
  CString text;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  if (!plot || !PlotToolControl::Instance()->TooltipNotify(plot, ToChart(plot, point), text)) {
    if (result) *result = 0;
    return FALSE;
  }
  const int length = std::min(text.GetLength(), 1024);
  std::memcpy(tipText, text.GetString(), static_cast<size_t>(length));
  tipText[length] = '\0';
  if (result) *result = 1;
  return TRUE;
}

void MultiPlotView::OnZoomOutSubPlot(PlotInfo*) {
  m_scroll->HideScrollBars();
  UpdateSubplotBar(false);
  if (!m_grid) return;
  CRect client;
  GetClientRect(&client);
  m_grid->SetSize(client);
  CClientDC dc(this);
  m_grid->Draw(dc, client);
}

void MultiPlotView::ScaleUpdated(ScalingSubject* subject) {
  OvHideToolTipOf(this);
  if (!m_grid || !m_grid->GetActivePlot()) return;
  if (!m_grid->IsSubplotZoomed() && m_grid->NumPlotsAndSubPlots() > 1) return;
  Plot2D* plot = m_zoomable->Plot();
  if (!plot || dynamic_cast<ScalingSubject*>(plot->GetImp()) != subject) return;
  CRect client;
  GetClientRect(&client);
  m_scroll->UpdateScrollBars(false, client);
}

void MultiPlotView::OnSize(UINT type, int cx, int cy) {
  BasePlotView::OnSize(type, cx, cy);
  if (!m_grid) return;
  if (m_zoomable->IsValid())
    m_scroll->UpdateScrollBars(true, CRect(0, 0, cx, cy));
  else
    m_grid->SetSize(CRect(0, 0, cx, cy));
  if (cx > 0 && cy > 0 && m_grid->GetActivePlot())
    PlotToolControl::Instance()->Resize(m_grid->GetActivePlot(), type, cx, cy);
}

void MultiPlotView::OnDestroy() {
  if (m_grid) PlotToolControl::Instance()->Destroy(m_grid->GetActivePlot(), m_grid);
  GridLayout* grid = m_grid;
  m_grid = nullptr;
  m_zoomable->SetGridLayout(nullptr);
  if (grid) grid->RemoveListener(this);
  delete grid;
  BasePlotView::OnDestroy();
}

void MultiPlotView::OnTimer(UINT_PTR id) {
  PlotToolControl::Instance()->Timer(this, static_cast<UINT>(id));
  BasePlotView::OnTimer(id);
}

void MultiPlotView::OnContextMenu(CWnd* window, CPoint point) { ShowContextMenu(window, point); }

short MultiPlotView::Modifiers(UINT flags) const {
  short modifiers = 0;
  if (flags & MK_CONTROL) modifiers |= 1;
  if (flags & MK_SHIFT) modifiers |= 2;
  return modifiers;
}

CPoint MultiPlotView::ToChart(PlotInfo* plot, const CPoint& point) const {
  CPoint at = point;
  CWnd* chart = plot && plot->GetPlot() ? CWnd::FromHandle(plot->GetPlot()->GetPlotWnd()) : nullptr;
  if (!chart) return at;
  ClientToScreen(&at);
  chart->ScreenToClient(&at);
  return at;
}

PlotInfo* MultiPlotView::GetCurrentPlot(const CPoint& point) {
  if (!m_grid) return nullptr;
  if (m_grid->IsSubGridZoomed()) return m_grid->GetZoomedSubGridLayout()->GetPlotFromPixel(point);
  if (m_grid->IsSubplotZoomed()) return m_grid->GetZoomedPlot();
  return m_grid->GetPlotFromPixel(point);
}

PlotInfo* MultiPlotView::GetPlotFromHWND(HWND window) {
  if (!m_grid || !window) return nullptr;
  struct Find : PlotInfoManip {
    Find(HWND w, PlotInfo** out) : window(w), found(out) {}
    void operator()(PlotInfo* info) const override {
      if (!*found && info && info->GetPlot() && info->GetPlot()->GetPlotWnd() == window) *found = info;
    }
    HWND window;
    PlotInfo** found;
  };
  PlotInfo* found = nullptr;
  m_grid->ForEach(Find(window, &found));
  return found;
}

LRESULT MultiPlotView::OnSetCursorMessage(WPARAM, LPARAM) {
  if (!m_grid) return Default();
  // The pointer is chosen before the move reaches the view, so the plot
  // under the mouse is the one asked, unless a drag holds the active one.
  PlotInfo* plot = m_grid->GetActivePlot();
  if (m_capture == 0) {
    CPoint at;
    ::GetCursorPos(&at);
    ScreenToClient(&at);
    if (PlotInfo* under = GetCurrentPlot(at)) plot = under;
  }
  CWnd* chart = plot && plot->GetPlot() ? CWnd::FromHandle(plot->GetPlot()->GetPlotWnd()) : nullptr;
  if (chart && PlotToolControl::Instance()->SetCursor(plot, chart)) return TRUE;
  return Default();
}

void MultiPlotView::OnMouseMove(UINT flags, CPoint point) {
  if (m_grid) {
    // The plot under the mouse is the active one, unless a drag holds it.
    if (m_capture == 0) m_grid->SetActivePlot(GetCurrentPlot(point));
    if (PlotInfo* plot = m_grid->GetActivePlot()) {
      // A view that is not the active child of its MDI frame leaves the tools alone.
      auto* child = dynamic_cast<CMDIChildWnd*>(GetFrameParent());
      auto* main = child ? dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd()) : nullptr;
      if (!main || main->MDIGetActive() == child) {
        GridLayout* holder = m_grid->GetGridLayoutFromPlotInfo(plot);
        PlotToolControl::Instance()->MouseMove(plot, ToChart(plot, point), holder ? holder : m_grid);
      }
    }
  }
  BasePlotView::OnMouseMove(flags, point);
}

void MultiPlotView::OnLButtonDown(UINT flags, CPoint point) {
  ActivateView();
  if (m_grid && m_capture == 0) m_grid->SetActivePlot(GetCurrentPlot(point));
  if (PlotInfo* plot = GetActivePlot()) {
    ActivateParent();
    const short button = static_cast<short>((flags & MK_RBUTTON) ? 3 : 1);
    if (PlotToolControl::Instance()->MouseDown(plot, button, Modifiers(flags), ToChart(plot, point), m_grid) &&
        m_capture == 0) {
      m_capture = 1;
      SetCapture();
    }
  }
  BasePlotView::OnLButtonDown(flags, point);
}

void MultiPlotView::OnLButtonUp(UINT flags, CPoint point) {
  if (m_capture == 1) {
    if (GetCapture() == this) ReleaseCapture();
    m_capture = 0;
  }
  BasePlotView::OnLButtonUp(flags, point);
  if (PlotInfo* plot = GetActivePlot()) {
    const short button = static_cast<short>((flags & MK_RBUTTON) ? 3 : 1);
    PlotToolControl::Instance()->MouseUp(plot, button, Modifiers(flags), ToChart(plot, point), m_grid);
  }
}

void MultiPlotView::OnLButtonDblClk(UINT flags, CPoint point) {
  if (m_capture == 1) {
    if (GetCapture() == this) ReleaseCapture();
    m_capture = 0;
  }
  if (m_grid)
    if (PlotInfo* plot = m_grid->GetPlotFromPixel(point))
      PlotToolControl::Instance()->DoubleClick(plot, ToChart(plot, point), m_grid);
  BasePlotView::OnLButtonDblClk(flags, point);
}

void MultiPlotView::OnRButtonDown(UINT flags, CPoint point) {
  if (m_grid && m_capture == 0) m_grid->SetActivePlot(GetCurrentPlot(point));
  if (PlotInfo* plot = GetActivePlot()) {
    ActivateParent();
    const short button = static_cast<short>((flags & MK_LBUTTON) ? 3 : 2);
    PlotToolControl::Instance()->MouseDown(plot, button, Modifiers(flags), ToChart(plot, point), m_grid);
  }
  BasePlotView::OnRButtonDown(flags, point);
}

void MultiPlotView::OnRButtonUp(UINT flags, CPoint point) {
  if (PlotInfo* plot = GetActivePlot()) {
    const short button = static_cast<short>((flags & MK_LBUTTON) ? 3 : 2);
    PlotToolControl::Instance()->MouseUp(plot, button, Modifiers(flags), ToChart(plot, point), m_grid);
  }
  BasePlotView::OnRButtonUp(flags, point);
}

void MultiPlotView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  PlotToolControl::Instance()->KeyDown(GetActivePlot(), static_cast<short>(key), 0, m_grid);
  BasePlotView::OnKeyDown(key, repeat, flags);
}

LRESULT MultiPlotView::OnKeyUpMessage(WPARAM key, LPARAM) {
  if (PlotInfo* plot = GetActivePlot()) PlotToolControl::Instance()->KeyUp(plot, static_cast<short>(key), 0, m_grid);
  return Default();
}

LRESULT MultiPlotView::XButton(UINT message, WPARAM wParam, LPARAM lParam) {
  PlotInfo* plot = GetActivePlot();
  if (!plot) return 0;
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  const short button = static_cast<short>(HIWORD(wParam)), modifiers = Modifiers(LOWORD(wParam));
  PlotToolControl* tools = PlotToolControl::Instance();
  bool handled = false;
  if (message == WM_XBUTTONDOWN) handled = tools->MouseXButtonDown(plot, button, modifiers, ToChart(plot, point), m_grid);
  else if (message == WM_XBUTTONUP) handled = tools->MouseXButtonUp(plot, button, modifiers, ToChart(plot, point), m_grid);
  else handled = tools->MouseXButtonDblClk(plot, button, modifiers, ToChart(plot, point), m_grid);
  return handled ? 1 : 0;
}

LRESULT MultiPlotView::OnXButtonDown(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONDOWN, wParam, lParam); }
LRESULT MultiPlotView::OnXButtonUp(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONUP, wParam, lParam); }
LRESULT MultiPlotView::OnXButtonDblClk(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONDBLCLK, wParam, lParam); }

LRESULT MultiPlotView::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam) {
  CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  ScreenToClient(&point);
  if (m_grid && m_capture == 0) m_grid->SetActivePlot(GetCurrentPlot(point));
  if (PlotInfo* plot = GetActivePlot()) {
    const int notches = static_cast<short>(HIWORD(wParam)) / 120;
    if (PlotToolControl::Instance()->MouseWheel(plot, notches, ToChart(plot, point), m_grid)) return TRUE;
  }
  return Default();
}

LRESULT MultiPlotView::OnMouseLeaveMessage(WPARAM, LPARAM) {
  PlotToolControl::Instance()->MouseLeaveEvent(GetActivePlot(), m_grid);
  return 0;
}

void MultiPlotView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { m_scroll->HScroll(code, pos, bar); }
void MultiPlotView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { m_scroll->VScroll(code, pos, bar); }

LRESULT MultiPlotView::OnChartRepainted(WPARAM chartWindow, LPARAM) {
  PlotInfo* info = GetPlotFromHWND(reinterpret_cast<HWND>(chartWindow));
  if (!info || !info->GetPlot()) return 0;
  CWnd* chart = CWnd::FromHandle(info->GetPlot()->GetPlotWnd());
  if (!chart) return 0;
  CRect plotRect;
  info->GetPlot()->GetPlotRect(plotRect);
  CClientDC dc(chart);
  const int saved = dc.SaveDC();
  info->GetPlot()->Draw(dc.GetSafeHdc(), plotRect);
  info->Draw(dc.GetSafeHdc(), plotRect);
  dc.RestoreDC(saved);
  // The repaint wiped what a drag on this plot shows over it (its tinted
  // or inverted area): the tool draws it again, so that the drag's next
  // move takes off what is on the screen.
  PlotToolControl::Instance()->Repaint(info, dc.GetSafeHdc(), plotRect);
  return 1;
}

bool MultiPlotView::AskSize(bool multi, UINT templateId, const char* title) {
  CopyFormat& format = GetCopyFormat();
  CRect client;
  GetClientRect(&client);
  format.originalWidth = client.Width();
  format.originalHeight = client.Height();
  if (sbHideDialog) return true;
  if (multi) {
    unsigned char hide = 0;
    CopyMultiPlotDialog dialog(&CopyType(), &hide, format, this);
    if (dialog.DoModal() != IDOK) return false;
    sbHideDialog = hide != 0;
    return true;
  }
  CopyClipboardDialog dialog(templateId, format, this);
  if (title) dialog.SetTitle(title);
  if (dialog.DoModal() != IDOK) return false;
  sbHideDialog = dialog.GetDontShowAgain();
  return true;
}

template <typename Work>
bool MultiPlotView::AtChosenSize(Work work) {
  const CopyFormat& format = GetCopyFormat();
  const int show = IsWindowVisible() ? SW_SHOW : SW_HIDE;
  ShowWindow(SW_HIDE);
  CRect remembered;
  GetWindowRect(&remembered);
  SetWindowPos(nullptr, 0, 0, format.width, format.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const bool done = work();
  SetWindowPos(nullptr, 0, 0, remembered.Width(), remembered.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(show);
  return done;
}

bool MultiPlotView::Copy() {
  if (!m_grid) return false;
  const bool multi = m_grid->NumPlotsAndSubPlots() > 1;
  if (!AskSize(multi, CopyClipboardDialog::IDD, nullptr)) return false;
  const FileFormat format = GetCopyFormat().format;
  return AtChosenSize([&] {
    if (m_grid->IsSubplotZoomed() || CopyType() == 1) return m_grid->CopyToClipboard(format);
    // Only the active subplot: it fills the grid while it is copied.
    PlotInfo* plot = m_grid->GetActivePlot() ? m_grid->GetActivePlot() : m_grid->GetPlot(1, 1);
    if (!plot) return m_grid->CopyToClipboard(format);
    m_grid->ZoomPlot(GridLayout::SubPlotZoom, plot);
    const bool copied = m_grid->CopyToClipboard(format);
    m_grid->ZoomOut();
    return copied;
  });
}

bool MultiPlotView::SaveAs() {
  if (!m_grid) return false;
  if (!AskSize(false, CopyClipboardDialog::IDD_SIZE_ONLY, LanguageString::Get(kMultiSaveFormatTitle))) return false;
  const CString path = ShowFileSaveAsDialog();
  if (path.IsEmpty()) return false;
  const bool saved = AtChosenSize([&] { return m_grid->SavePlot(path); });
  if (!saved) {
    CString title;
    GetWindowText(title);
    ::OvMessageBox(this, LanguageString::Get(kMultiNotMultiFormat), title, MB_OK | 0x40 /* MB_ICONINFORMATION */);
  }
  return saved;
}

bool MultiPlotView::Print() {
  if (!m_grid) return false;
  if (!AskSize(false, CopyClipboardDialog::IDD_SIZE_ONLY, LanguageString::Get(kMultiPrintFormatTitle))) return false;
  return AtChosenSize([&] {
    OnFilePrint();
    return true;
  });
}

void MultiPlotView::OnZoomOut() {
  if (!m_grid) return;
  if (m_grid->IsSubGridZoomed()) m_grid->ZoomOutGrid();
  else m_grid->ZoomOut();
}

void MultiPlotView::OnSubplotLeft() {
  if (!m_grid || !m_grid->IsSubplotZoomed()) return;
  if (PlotInfo* left = m_grid->GetLeftPlot(m_grid->GetZoomedPlot())) m_grid->ZoomPlot(GridLayout::SubPlotZoom, left);
}

void MultiPlotView::OnSubplotRight() {
  if (!m_grid || !m_grid->IsSubplotZoomed()) return;
  if (PlotInfo* right = m_grid->GetRightPlot(m_grid->GetZoomedPlot()))
    m_grid->ZoomPlot(GridLayout::SubPlotZoom, right);
}

void MultiPlotView::OnLinearRegression() {
  if (m_grid) ToggleLinearRegression(*m_grid);
}

void MultiPlotView::OnSubplotTool() { GetPlotFactory()->ActivateTool("ZoomSubPlotTool"); }

void MultiPlotView::OnMaximisePlotArea() {
  if (!m_grid) return;
  if (m_maximised) {
    OnRestoreMaximisePlotArea();
    return;
  }
  m_maximised = true;
  m_savedHeader = m_grid->IsHeaderVisible();
  m_savedFooter = m_grid->IsFooterVisible();
  m_savedNotice = m_grid->IsCopyrightNoticeVisible();
  m_grid->ForEach(GridRedrawManip(false));
  m_grid->SetIsHeaderVisible(false);
  m_grid->SetIsFooterVisible(false);
  m_grid->ShowCopyrightNotice(false);
  m_grid->ForEach(MaximizePlotAreaManip(true));
  m_grid->SetSize(m_grid->GetSize());
  m_grid->ForEach(GridRedrawManip(true));
}

void MultiPlotView::OnRestoreMaximisePlotArea() {
  if (!m_grid) return;
  m_maximised = false;
  m_grid->ForEach(GridRedrawManip(false));
  m_grid->SetIsHeaderVisible(m_savedHeader);
  m_grid->SetIsFooterVisible(m_savedFooter);
  m_grid->ShowCopyrightNotice(m_savedNotice);
  m_grid->ForEach(MaximizePlotAreaManip(false));
  m_grid->SetSize(m_grid->GetSize());
  m_grid->ForEach(GridRedrawManip(true));
}

void MultiPlotView::OnUpdateEnabled(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }

void MultiPlotView::OnProperties() {
  if (!m_grid) return;
  try {
    m_grid->ShowProperties(this);
  } catch (const Exception& e) {
    CFrameWnd* frame = GetFrameParent();
    CString title;
    if (frame) frame->GetWindowText(title);
    CString message;
    message.Format(LanguageString::Get(kMultiCannotDisplay), static_cast<const char*>(title));
    DetailsDialog(this, message, e.Why(), nullptr, MB_ICONERROR);
    // What could not be shown leaves the window that was to show it.
    CloseFrame();
  }
}

void MultiPlotView::OnUpdateProperties(CCmdUI* cmdUI) { cmdUI->Enable(m_grid && m_grid->HasProperties()); }

void MultiPlotView::OnUpdateZoomOut(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid && (m_grid->IsZoomed() || m_grid->IsSubGridZoomed()));
}

void MultiPlotView::OnUpdateSubplotLeft(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid && m_grid->IsSubplotZoomed() && m_grid->GetLeftPlot(m_grid->GetZoomedPlot()));
}

void MultiPlotView::OnUpdateSubplotRight(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid && m_grid->IsSubplotZoomed() && m_grid->GetRightPlot(m_grid->GetZoomedPlot()));
}

void MultiPlotView::OnUpdateRegression(CCmdUI* cmdUI) {
  if (!m_grid) {
    cmdUI->Enable(FALSE);
    return;
  }
  HasLinearRegressionManip count;
  m_grid->ForEach(count);
  cmdUI->Enable(count.Any());
  cmdUI->SetCheck(count.Any() && count.Visible() >= count.Hidden() ? 1 : 0);
}

void MultiPlotView::OnUpdateMaximisePlotArea(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid != nullptr);
  cmdUI->SetCheck(m_maximised ? 1 : 0);
}

void MultiPlotView::OnUpdateSubplotTool(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid != nullptr);
  cmdUI->SetCheck(GetPlotFactory()->GetActiveToolName() == CString("ZoomSubPlotTool") ? 1 : 0);
}

void MultiPlotView::OnUpdateAlarmZone(CCmdUI* cmdUI) {
  PlotTool* tool = OvPlot::GetToolInstance("AlarmZoneTool");
  cmdUI->Enable(m_grid && tool && tool->IsEnabled());
  cmdUI->SetCheck(GetPlotFactory()->IsActiveCommand(12649) ? 1 : 0);
}

void MultiPlotView::OnUpdateRotation(CCmdUI* cmdUI) {
  cmdUI->Enable(m_grid != nullptr);
  cmdUI->SetCheck(GetPlotFactory()->IsActiveCommand(12659) ? 1 : 0);
}

void MultiPlotView::OnUpdateMarkMode(CCmdUI* cmdUI) {
  FreeMarkAreaPlotTool::UpdateMarkModeCommand(cmdUI, GetActivePlot());
}

void MultiPlotView::ShowActiveSettings(int region) {
  if (PlotInfo* plot = GetActivePlot()) OvPlot::ShowPlotSettingsDialog(plot, region, CPoint(0, 0), m_grid);
}

void MultiPlotView::OnSaveAsDefaultPlotSettings() {
  if (m_grid) m_grid->SavePlotSettings("", true);
}

void MultiPlotView::SwitchPlotSettings(const std::string& name) {
  if (!m_grid) return;
  m_grid->SetConfigName(name);
  m_grid->LoadPlotSettings(name.c_str());
  PlotSettingsHandler::AddToRecentConfig(name, 5);
  m_grid->SetSize(m_grid->GetSize());
}

void MultiPlotView::OnPlotviewSwitchplotsettingsDefault() {
  if (!m_grid) return;
  m_grid->LoadDefaultPlotSettings();
  m_grid->SetConfigName("");
  m_grid->SetSize(m_grid->GetSize());
}

void MultiPlotView::OnPlotviewSwitchPlotsettingsOther() {
  if (!m_grid) return;
  if (!m_grid->GetPlotSettingsHandler()) m_grid->SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  std::string name = m_grid->GetConfigName();
  PlotSettingsSelectorDialog dialog(this, name, m_grid->GetPlotSettingsHandler(), true);
  if (dialog.DoModal() == IDOK) {
    m_grid->SetConfigName(name);
    m_grid->LoadPlotSettings(name.c_str());
  }
  m_grid->SetSize(m_grid->GetSize());
}

void MultiPlotView::OnSavePlotsettingsOther() {
  if (!m_grid) return;
  if (!m_grid->GetPlotSettingsHandler()) m_grid->SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  std::string name = m_grid->GetConfigName();
  auto handler = m_grid->GetPlotSettingsHandler();
  PlotSettingsSelectorDialog dialog(this, name, handler, false);
  if (dialog.DoModal() != IDOK) return;
  m_grid->SavePlotSettings(name.c_str(), true);
  m_grid->SetConfigName(name);
  handler->UpdateRecentConfigs();
  PlotSettingsHandler::AddToRecentConfig(name, 5);
}
