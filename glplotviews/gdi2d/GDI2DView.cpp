/*
 * Shows a 2D plot in a window and turns window messages into events for the shared plot tools. The
 * plot is drawn through m_context into an off-screen bitmap, kept as m_cache; painting copies that
 * picture until Repaint or a resize drops it. Mouse, wheel and key messages go to PlotToolControl,
 * and ShowToolFeedback then draws the active tool's marks over the cached picture. OnCreate has to
 * set up the context and the scroll bars before the view can draw. The view's handler supplies the
 * plot and its settings pages, and GDI2DFrame holds a view in an MDI child window and keeps the
 * settings dialog on the active one.
 */
#include "glplotviews/gdi2d/GDI2DView.h"

#include <cairo.h>

#include <cstring>
#include <typeinfo>
#include <vector>

#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/events/OvEvents.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/plots/PlotPartEnum.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/tools/MarkingDataHandler.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplot/tools/PlotTools.h"
#include "glplotviews/config/ConfigSettingsFile.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/gdi2d/GDIDrawingState.h"
#include "glplotviews/gdi2d/GDIGLContext.h"
#include "glplotviews/gdi2d/MarkSignalTool.h"
#include "glplotviews/gdi2d/Plot2DZoomable.h"
#include "glplotviews/handlers/Plot2DPropertiesHandler.h"
#include "glplotviews/settings/OvSettingsHandler.h"
#include "guicomponents/GuiUtilities.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/win/MessageBox.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/Monitor.h"
#include "platform/window/SystemServices.h"
#include "winframework/controls/ZoomScrollBar.h"

namespace OvPlot {

namespace {

constexpr UINT kGdiViewMButtonDown = 0x0207, kGdiViewMButtonUp = 0x0208, kGdiViewMButtonDblClk = 0x0209;
constexpr UINT kGdiViewRButtonDblClk = 0x0206;
constexpr UINT kGdiViewXButtonDown = 0x020B, kGdiViewXButtonUp = 0x020C, kGdiViewXButtonDblClk = 0x020D;
constexpr UINT kGdiViewMkMButton = 0x0010;
constexpr UINT kGdiViewSetCursor = 0x0020;
constexpr UINT kGdiViewContextMenu = 15134;
constexpr UINT kGdiViewPlotSettings = 15124;
constexpr UINT kGdiViewCopy = 57634;
constexpr UINT kGdiViewSaveAs = 57604;
constexpr UINT kGdiViewPrint = 57607, kGdiViewPrintDirect = 57608, kGdiViewPrintPreview = 57609;
constexpr DWORD kGdiViewClipChildren = 0x02000000, kGdiViewClipSiblings = 0x04000000;

// The one tip text buffer of all views.
char g_gdiViewTipText[GDI2DView::kTipLength + 1];

// The result is a mask: with the left and right buttons held, both flags are set.
// ForwardMouseMessage uses it for moves and hovers, where several buttons can be down at once.
int GdiViewButtons(UINT keys) {
  return ((keys & MK_LBUTTON) ? OvMouseEvent::LeftButton : 0) | ((keys & MK_RBUTTON) ? OvMouseEvent::RightButton : 0) |
         ((keys & kGdiViewMkMButton) ? OvMouseEvent::MidButton : 0);
}

// Mouse messages carry flags for Shift and Control but none for Alt, so Alt is reported with key
// events only, where OnKeyDown asks for its state.
int GdiViewModifiers(UINT keys) {
  return ((keys & MK_SHIFT) ? ShiftModifier : 0) | ((keys & MK_CONTROL) ? ControlModifier : 0);
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(GDI2DView, CView)
  ON_WM_CREATE()
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  {WM_LBUTTONDOWN, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONDOWN, a.wParam, a.lParam); return TRUE;)},
  {WM_LBUTTONUP, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONUP, a.wParam, a.lParam); return TRUE;)},
  {WM_LBUTTONDBLCLK, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_LBUTTONDBLCLK, a.wParam, a.lParam); return TRUE;)},
  {WM_RBUTTONDOWN, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_RBUTTONDOWN, a.wParam, a.lParam); return TRUE;)},
  {WM_RBUTTONUP, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_RBUTTONUP, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewRButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewRButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewMButtonDown, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewMButtonDown, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewMButtonUp, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewMButtonUp, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewMButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewMButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewXButtonDown, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewXButtonDown, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewXButtonUp, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewXButtonUp, a.wParam, a.lParam); return TRUE;)},
  {kGdiViewXButtonDblClk, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(kGdiViewXButtonDblClk, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSEMOVE, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_MOUSEMOVE, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSEHOVER, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_MOUSEHOVER, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSELEAVE, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseMessage(WM_MOUSELEAVE, a.wParam, a.lParam); return TRUE;)},
  {WM_MOUSEWHEEL, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnWheelMessage(a.wParam, a.lParam); return TRUE;)},
  {kGdiViewSetCursor, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnSetCursor(a.wParam, a.lParam); return a.result != 0;)},
  {WM_NOTIFY, TTN_NEEDTEXT, 0, 0xFFFF, OZ_THUNK(return OZ_THIS(t)->OnToolTipNotify((UINT)a.wParam, reinterpret_cast<NMHDR*>(a.lParam), &a.result);)},
  ON_COMMAND(kGdiViewPrint, &GDI2DView::OnPrintCommand)
  ON_COMMAND(kGdiViewPrintDirect, &GDI2DView::OnPrintCommand)
  ON_COMMAND(kGdiViewPrintPreview, &GDI2DView::OnPrintPreviewCommand)
  ON_COMMAND(kGdiViewCopy, &GDI2DView::OnEditCopyCommand)
  ON_COMMAND(kGdiViewSaveAs, &GDI2DView::OnSavePlotAsCommand)
  ON_COMMAND(kGdiViewPlotSettings, &GDI2DView::OnPlotSettings)
END_MESSAGE_MAP()
// clang-format on

GDI2DView::GDI2DView(const boost::shared_ptr<Plot2D>& plot)
    : GDI2DView(boost::shared_ptr<Plot2DViewHandler>(new Plot2DPropertiesHandler(plot))) {}

GDI2DView::GDI2DView(const boost::shared_ptr<Plot2DViewHandler>& handler)
    : BasePropertyPageHelper(0), m_handler(handler) {
  PropertyPageListener::Connect(m_handler.get());
}

GDI2DView::~GDI2DView() {
  // The plot keeps the context: it must not go on drawing on this window.
  if (auto* gdi = dynamic_cast<GDIGLContext*>(m_context.get())) gdi->SetGraphics(nullptr);
  m_windowDc.reset();
  m_windowGraphics.reset();
  // The plot can outlive the view, so its redraw signal is cut before the members that a redraw
  // would use are released.
  m_plotConnection.disconnect();
  m_scrollBars.reset();
  m_tip.reset();
  m_cache.reset();
  m_offscreen.reset();
  PropertyPageListener::Disconnect();
  m_settings.reset();
  m_handler.reset();
  m_context.reset();
}

// Null when the handler is gone or has no plot. Most uses below test for it, as the window can
// exist without a plot.
boost::shared_ptr<Plot2D> GDI2DView::GetPlot() const {
  return m_handler ? m_handler->GetPlot() : boost::shared_ptr<Plot2D>();
}

void GDI2DView::InitFromConfig(const ConfigNode& node) {
  if (GetPlot() && node.HasChild("Plot")) GetPlot()->InitFromConfig(node.GetChild("Plot"));
}

void GDI2DView::SaveToConfig(ConfigNode& node) const {
  if (!GetPlot()) return;
  ConfigNode plot = GetOrAddChild(node, "Plot");
  GetPlot()->SaveToConfig(plot);
}

// Both branches name the PlotSettingsFile pointer type, so the call goes to the other overload and
// not back to this one. An empty handler is passed on as an empty settings pointer.
void GDI2DView::SetConfigHandler(const boost::shared_ptr<ConfigHandler>& handler) {
  SetConfigHandler(handler ? boost::shared_ptr<PlotSettingsFile>(new ConfigSettingsFile(*handler))
                           : boost::shared_ptr<PlotSettingsFile>());
}

// Each failure shows its own message and returns before the plot is touched. After a successful
// load the property handlers are updated, since otherwise their pages would go on showing the
// values from before.
void GDI2DView::LoadPlotSettings() {
  if (!m_settings) {
    OvMessageBox(this, "No plot settings to load.", "", MB_OK);
    return;
  }
  if (!m_settings->Load()) {
    OvMessageBox(this, ("Could not load the plot settings file: " + m_settings->GetFile()).c_str(), "", MB_OK);
    return;
  }
  const ConfigNode root = m_settings->GetRootNode();
  if (!root.IsValid()) {
    OvMessageBox(this, "The plot settings file is not formatted correctly.\nPlot settings is not loaded", "", MB_OK);
    return;
  }
  InitFromConfig(root);
  if (GetPlot()) GetPlot()->SetConfig(m_settings->GetConfig());
  m_handler->UpdatePropertyHandlers();
}

// Without settings, or with an unusable root node, nothing is written and no message appears; a
// message is shown when the save itself fails. The plot goes under "Plot", the child that
// InitFromConfig reads.
void GDI2DView::OnSavePlotSettings() {
  if (!m_settings) return;
  ConfigNode root = m_settings->GetRootNode();
  if (!root.IsValid()) return;
  SaveToConfig(root);
  if (!m_settings->Save())
    OvMessageBox(this, ("Failed to save to plot settings at: " + m_settings->GetFile()).c_str(), "", MB_OK);
}

void GDI2DView::InitGLContext(GLContext& context) {
  context.StartScreenCoordinatesSystem(-1, -1, false);
  context.SetClearColor(m_background);
  context.SetColor(m_foreground, 1.0f);
  context.ClearDepth(1.0f);
  context.Enable(0x0DE1);
  // The plot comes last, so it starts from a context with the view's colours and coordinate system
  // already set.
  if (GetPlot()) GetPlot()->InitGLContext(context);
}

void GDI2DView::PreDrawGLContext(GLContext& context) { context.Clear(0x4100); }

void GDI2DView::DrawToGLContext(GLContext& context, const OvRectF& rect) {
  if (GetPlot()) GetPlot()->DrawToGLContext(context, rect);
}

// The handlers are brought up to date before the dialog, which shows what they hold. The dialog is
// refreshed only while visible.
bool GDI2DView::Update() {
  m_handler->UpdatePropertyHandlers();
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  if (dialog->GetSafeHwnd() && dialog->IsWindowVisible()) dialog->UpdatePropertyHandler();
  Repaint();
  return BasePropertyPageHelper::Update();
}

void GDI2DView::AddProperties(OvSettingsDialog* dialog) { m_handler->AddProperties(dialog); }

std::string GDI2DView::GetPreferredActiveHandler() { return m_handler->GetPreferredActiveHandler(); }

void GDI2DView::ClearGraphicsCache() { m_cache.reset(); }

// Invalidate alone would bring the old picture back, because OnDraw copies m_cache whenever there
// is one. Dropping it makes the next paint draw the plot anew.
void GDI2DView::Repaint() {
  ClearGraphicsCache();
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void GDI2DView::GetClientOvRect(OvRectF& rect) const {
  CRect client;
  GetClientRect(&client);
  rect = OvRectF(float(client.left), float(client.top), float(client.Width()), float(client.Height()));
}

// The tip window is made on first use. PreTranslateMessage asks for it, so that is normally the
// first message the view handles there.
InfoTipWnd* GDI2DView::GetInfoTipWnd() {
  if (!m_tip) {
    m_tip = std::make_unique<InfoTipWnd>();
    m_tip->Create(this, true, false);
  }
  return m_tip.get();
}

void GDI2DView::SetQuality(Gdiplus::Graphics& g) {
  g.SetSmoothingMode(Gdiplus::SmoothingModeHighQuality);
  g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
}

int GDI2DView::OnCreate(void* createStruct) {
  if (CView::OnCreate(createStruct) == -1) return -1;
  // The scroll bars share the plot's window area. With these styles, drawing on the view leaves
  // out child and sibling windows instead of painting over them.
  ModifyStyle(0, kGdiViewClipSiblings | kGdiViewClipChildren);
  // The order matters from here on: the plot and Init take the context, and Init makes the
  // m_scrollBars that the line after it uses without a test.
  m_context.reset(new GDIGLContext(m_hWnd));
  if (GetPlot()) GetPlot()->SetDefaultContext(m_context);
  Init();
  m_scrollBars->OnCreateScrollBars(this);
  InitGLContext(*m_context);
  return 0;
}

// Connects the view to its plot. A scale change on axis 0 or 1 reaches OnScaleAdjusted, which
// moves the scroll bars and repaints; the plot's own redraw request goes to ListenerUpdate. An
// earlier redraw connection is cut first, so that a second run doesn't leave the view listening
// twice.
void GDI2DView::Init() {
  const boost::shared_ptr<Plot2D> plot = GetPlot();
  auto* zoomable = new Plot2DZoomable(plot, m_context);
  if (plot) {
    zoomable->SetXConnection(plot->GetAxis()->GetAxis(0).ScaleChanged.connect([this] { OnScaleAdjusted(0); }));
    zoomable->SetYConnection(plot->GetAxis()->GetAxis(1).ScaleChanged.connect([this] { OnScaleAdjusted(1); }));
  }
  m_scrollBars = std::make_unique<ZoomScrollBarViewer>(zoomable);
  m_plotConnection.disconnect();
  if (plot) m_plotConnection = plot->RedrawNeeded.connect([this] { ListenerUpdate(); });
}

void GDI2DView::OnScaleAdjusted(int) {
  if (!GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  if (m_scrollBars) m_scrollBars->UpdateScrollBars(false, client);
  Repaint();
}

// The cached picture has the old size and is dropped first. It is built again by the next paint,
// after the scroll bars have been laid out for the new size.
void GDI2DView::OnSize(UINT, int cx, int cy) {
  ClearGraphicsCache();
  CreateGraphics();
  Default();
  if (m_scrollBars) m_scrollBars->UpdateScrollBars(true, CRect(0, 0, cx, cy));
}

// Takes a fresh drawing surface for the window and makes it the context's target.
// CreateOffScreenGraphics later turns the context to a bitmap, where it stays until this runs
// again.
void GDI2DView::CreateGraphics() {
  m_windowDc = std::make_unique<CClientDC>(this);
  m_windowGraphics.reset(new Gdiplus::Graphics(m_windowDc->GetSafeHdc()));
  SetQuality(*m_windowGraphics);
  if (auto* gdi = dynamic_cast<GDIGLContext*>(m_context.get())) gdi->SetGraphics(m_windowGraphics);
}

// Draws the plot once into a bitmap and keeps it as m_cache, which OnDraw and ShowToolFeedback
// copy to the window without drawing the plot again. When it returns early no cache is made, so
// both callers test m_cache afterwards.
void GDI2DView::CreateOffScreenGraphics(const CRect& rect, Gdiplus::Graphics* target) {
  // A bitmap needs both sides.
  if (rect.Width() <= 0 || rect.Height() <= 0 || !m_context) return;
  m_offscreen = std::make_unique<Gdiplus::Bitmap>(rect.Width(), rect.Height(), Gdiplus::PixelFormat32bppARGB);
  boost::shared_ptr<Gdiplus::Graphics> graphics(new Gdiplus::Graphics(m_offscreen.get()));
  SetQuality(*graphics);
  if (auto* gdi = dynamic_cast<GDIGLContext*>(m_context.get())) gdi->SetGraphics(graphics);
  // The plot goes where the zoom scroll bars leave room for it, which is
  // also where the tools look for it; without bars that is the whole window.
  OvRectF place(float(rect.left), float(rect.top), float(rect.Width()), float(rect.Height()));
  if (const boost::shared_ptr<Plot2D> plot = GetPlot();
      plot && plot->GetDefaultRect().Width() > 0 && plot->GetDefaultRect().Height() > 0)
    place = plot->GetDefaultRect();
  DrawGL(*m_context, place);
  // A CachedBitmap is stored in a form suited to the device of the given target, which makes the
  // repeated copying fast. That is why the window's graphics is needed here and not just the
  // bitmap.
  m_cache = std::make_unique<Gdiplus::CachedBitmap>(m_offscreen.get(), target);
}

void GDI2DView::OnDraw(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // A collapsed window has nothing to show, and no bitmap could be made for it.
  if (client.Width() <= 0 || client.Height() <= 0) return;
  if (!m_windowGraphics) CreateGraphics();
  if (!m_cache) CreateOffScreenGraphics(client, m_windowGraphics.get());
  if (!m_cache) return;
  // The window shows what is painted on the painting context: a client
  // context taken earlier holds an older picture of the window (or none).
  if (dc != nullptr && dc->GetSafeHdc() != nullptr) {
    Gdiplus::Graphics painting(dc->GetSafeHdc());
    if (painting.GetLastStatus() == Gdiplus::Ok) {
      painting.DrawCachedBitmap(m_cache.get(), 0, 0);
      return;
    }
  }
  if (m_windowGraphics) m_windowGraphics->DrawCachedBitmap(m_cache.get(), 0, 0);
}

void GDI2DView::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (m_scrollBars) m_scrollBars->HScroll(code, position, bar);
  Repaint();
}

void GDI2DView::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  if (m_scrollBars) m_scrollBars->VScroll(code, position, bar);
  Repaint();
}

void GDI2DView::OnContextMenu(CWnd*, CPoint point) {
  GUI::DisplayContextMenu(this, kGdiViewContextMenu, point, false, nullptr);
}

// A tip that is still open would otherwise stay on the screen after the view has lost the focus.
// The tip window is not created just to be closed.
void GDI2DView::OnKillFocus(CWnd*) {
  Default();
  if (m_tip) m_tip->Pop();
}

// Turns the marked points into a new label group and opens the settings dialog on that group.
// Without a plot, a marking handler, labels or marked points, nothing happens. The group number
// returned by AddSpecialLabels is what leads to the right page.
void GDI2DView::AddSpecialMarkedLabels() {
  const boost::shared_ptr<Plot2D> plot = m_handler ? m_handler->GetPlot() : boost::shared_ptr<Plot2D>();
  if (!plot || !plot->GetMarkingHandler() || !plot->GetLabels()) return;
  std::vector<unsigned> points;
  plot->GetMarkingHandler()->GetMarkedPoints(0, points);
  if (points.empty()) return;
  const unsigned group = plot->GetLabels()->AddSpecialLabels(points);
  const std::string node = m_handler->GetAreaHandlerString(PlotPartEnum::ToString(PlotPartEnum::Labels));
  const std::shared_ptr<OvSettingsHandler> labels = m_handler->GetSettingsHandler(node);
  if (labels) OvSettingsDialog::Instance()->ShowDialog(m_handler.get(), labels->GetHandlerString(group));
  Repaint();
}

void GDI2DView::OnPlotSettings() { OvSettingsDialog::Instance()->ToggleWindow(m_handler.get(), std::string()); }

// The tool gets the event first, because ShowToolFeedback reads the drag state that the event may
// have changed. The two halves of lParam are signed: with the mouse captured and left of the
// window, 0xFFF6 has to give -10 and not 65526. WM_MOUSELEAVE carries no position, so null is
// passed and no cursor lines are drawn.
LRESULT GDI2DView::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ForwardMouseMessage(message, wParam, lParam);
  const CPoint cursor(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  ShowToolFeedback(message == WM_MOUSELEAVE ? nullptr : &cursor);
  return result;
}

// Turns a window message into a tool event. For presses, releases and double clicks the event
// names the one button concerned; for moves and hovers it holds the mask of the buttons that are
// down. The tool's answer is not used here: most messages go on to Default whether or not a tool
// took them.
LRESULT GDI2DView::ForwardMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  const UINT keys = UINT(wParam & 0xFFFF);
  OvMouseEvent e(x, y, 0, GdiViewModifiers(keys), -1, m_hWnd);
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case kGdiViewMButtonDown:
      e.button = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 4;
      MousePressEvent(&e);
      SetFocus();
      return Default();
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case kGdiViewMButtonUp:
      e.button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 4;
      MouseReleaseEvent(&e);
      return Default();
    case WM_LBUTTONDBLCLK:
    case kGdiViewRButtonDblClk:
    case kGdiViewMButtonDblClk:
      e.button = message == WM_LBUTTONDBLCLK ? 1 : message == kGdiViewRButtonDblClk ? 2 : 4;
      MouseDoubleClickEvent(&e);
      return Default();
    case kGdiViewXButtonDown:
    case kGdiViewXButtonUp:
    case kGdiViewXButtonDblClk:
      e.button = OvMouseEvent::XButton;
      e.xButton = int(HIWORD(wParam));
      if (message == kGdiViewXButtonDown) MousePressEvent(&e);
      else if (message == kGdiViewXButtonUp) MouseReleaseEvent(&e);
      else MouseDoubleClickEvent(&e);
      return TRUE;
    case WM_MOUSEMOVE: {
      e.button = GdiViewButtons(keys);
      MouseMoveEvent(&e);
      // A tracking request is used up once its hover or leave message has been sent, so it is made
      // again on each move. Without that, tools would get one hover and then no more.
      TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, HOVER_DEFAULT};
      TrackMouseEvent(&track);
      return Default();
    }
    case WM_MOUSEHOVER:
      e.button = GdiViewButtons(keys);
      MouseHoverEvent(&e);
      return 0;
    case WM_MOUSELEAVE:
      if (GetPlot()) PlotToolControl::Instance().MouseLeaveEvent2D(GetPlot());
      return 0;
    default: return Default();
  }
}

// Wheel messages give the position in screen coordinates, unlike the other mouse messages, so it
// is converted first. The high word of wParam is the signed rotation: 0xFF88 means -120, a turn
// towards the user.
LRESULT GDI2DView::OnWheelMessage(WPARAM wParam, LPARAM lParam) {
  CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  ScreenToClient(&point);
  const UINT keys = UINT(wParam & 0xFFFF);
  OvWheelEvent e(point.x, point.y, OvMouseEvent::MidButton, GdiViewModifiers(keys),
                 static_cast<short>(HIWORD(wParam)), m_hWnd);
  return WheelEvent(&e) ? 1 : 0;
}

bool GDI2DView::MousePressEvent(OvMouseEvent* e) { return PlotToolControl::Instance().MousePressEvent(GetPlot(), e); }
bool GDI2DView::MouseReleaseEvent(OvMouseEvent* e) { return PlotToolControl::Instance().MouseReleaseEvent(GetPlot(), e); }
bool GDI2DView::MouseMoveEvent(OvMouseEvent* e) { return PlotToolControl::Instance().MouseMoveEvent(GetPlot(), e); }
bool GDI2DView::MouseHoverEvent(OvMouseEvent* e) { return PlotToolControl::Instance().MouseHoverEvent(GetPlot(), e); }
LRESULT GDI2DView::OnSetCursor(WPARAM under, LPARAM) {
  // The tool's pointer belongs to the plot area; over the axes, titles and
  // the zoom scroll bars the arrow stays.
  const boost::shared_ptr<Plot2D> plot = GetPlot();
  // Child windows such as the scroll bars pass this message to their parent first, and the handle
  // tells whose it is. FALSE leaves the message unhandled in the message map, so the default
  // pointer is set.
  if (!plot || reinterpret_cast<HWND>(under) != m_hWnd) return FALSE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  OvRectF area;
  plot->GetPlotAreaRect(area);
  if (!area.Contains(float(cursor.x), float(cursor.y))) return FALSE;
  return PlotToolControl::Instance().SetCursor(plot, OvPoint(cursor.x, cursor.y)) ? TRUE : FALSE;
}

bool GDI2DView::WheelEvent(OvWheelEvent* e) { return PlotToolControl::Instance().WheelEvent(GetPlot(), e); }
bool GDI2DView::KeyPressEvent(OvKeyEvent* e) { return PlotToolControl::Instance().KeyPressEvent(GetPlot(), e); }

// The active tool has the first say. If it doesn't use the click, a left double click opens the
// settings dialog on the part of the plot under the cursor; other buttons do nothing. The capture
// is released in both cases, so that the mouse is not still tied to this window afterwards.
bool GDI2DView::MouseDoubleClickEvent(OvMouseEvent* e) {
  if (PlotToolControl::Instance().MouseDoubleClickEvent(GetPlot(), e)) {
    ReleaseCapture();
    return true;
  }
  if (e == nullptr || e->button != OvMouseEvent::LeftButton || !GetPlot()) return false;
  ReleaseCapture();
  OvRectF area;
  if (m_context) m_context->GetViewport(area);
  // A drawing surface without a viewport of its own: the client area.
  if (!(area.Width() > 0) || !(area.Height() > 0)) GetClientOvRect(area);
  const std::string part = GetPlot()->GetArea(area, OvPoint(e->x, e->y));
  OvSettingsDialog::Instance()->ShowDialog(m_handler.get(), m_handler->GetAreaHandlerString(part));
  return true;
}

// Turns a Windows virtual key code into the code the tools expect.
int GDI2DView::TranslateKey(UINT vk) {
  switch (vk) {
    case 8: case 18: case 19: return Key::Backspace;
    case 9: return Key::Tab;
    case 12: return Key::Clear;
    case 13: return Key::Return;
    case 16: return Key::Shift;
    case 17: return Key::Control;
    case 20: return Key::CapsLock;
    case 27: return Key::Escape;
    case 33: return Key::PageUp;
    case 34: return Key::PageDown;
    case 35: return Key::End;
    case 36: return Key::Home;
    case 37: return Key::Left;
    case 38: return Key::Up;
    case 39: return Key::Right;
    case 40: return Key::Down;
    case 42: return Key::Print;
    case 45: return Key::Insert;
    case 46: return Key::Delete;
    case 47: return Key::Help;
    case 106: return 42;
    case 107: return 43;
    case 108: return 76;
    case 109: return 45;
    case 111: return 47;
    default: break;
  }
  if (vk >= 65 && vk <= 90) return int(vk);
  // The codes 96 to 105 become 48 to 57, so 101 gives 53. The range after it counts on from F1 in
  // the same way: 114 gives F1 + 2.
  if (vk >= 96 && vk <= 105) return int(vk) - 96 + 48;
  if (vk >= 112 && vk <= 135) return Key::F1 + int(vk - 112);
  return 32;
}

void GDI2DView::OnKeyDown(UINT key, UINT repeat, UINT) {
  // GetKeyState returns a negative value while a key is down, because the top bit marks the
  // pressed state.
  const int modifiers = (GetKeyState(VK_SHIFT) < 0 ? ShiftModifier : 0) |
                        (GetKeyState(VK_CONTROL) < 0 ? ControlModifier : 0) |
                        (GetKeyState(VK_MENU) < 0 ? AltModifier : 0);
  OvKeyEvent e(modifiers, TranslateKey(key), repeat);
  KeyPressEvent(&e);
  // Escape may have ended a drag.
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  ShowToolFeedback(&cursor);
  Default();
}

// Draws the active tool's marks straight on the window, over a copy of the cached plot picture, so
// that moving the mouse doesn't draw the plot again. The cursor is in client coordinates; null
// means that the mouse has left.
void GDI2DView::ShowToolFeedback(const CPoint* cursor) {
  const boost::shared_ptr<Plot2D> plot = GetPlot();
  if (!plot || !m_context || !GetSafeHwnd()) return;
  Plot2DTool* tool = PlotToolControl::Instance().GetActive2DTool();
  OvRectF area;
  plot->GetPlotAreaRect(area);
  const bool inside = cursor != nullptr && area.Contains(float(cursor->x), float(cursor->y));
  auto* marker = dynamic_cast<MarkAreaPlot2DTool*>(tool);
  // The selection band belongs to a drag on this view's plot and is drawn wherever the cursor is.
  // The cross and the line follow the cursor and so need it inside the plot area.
  const bool band = marker != nullptr && marker->IsDragMode() && marker->GetConnectedPlot() == plot;
  const bool cross = inside && tool != nullptr && tool == &ScreenReaderTool::Instance();
  const bool line = inside && tool != nullptr && tool == &MarkSignalTool::Instance();
  // m_feedbackShown allows one more pass to wipe the old marks. When the cursor leaves the area,
  // cross turns false while the flag is still true, so the clean picture is copied and the flag
  // cleared; the next move returns here.
  if (!band && !cross && !line && !m_feedbackShown) return;
  // The window's picture as it is shown, made anew when a change of the
  // window (a tip opening over it, say) has let it go since it was painted:
  // drawn on nothing, the feedback would not reach the screen.
  if (ui::GetShownPicture(m_hWnd) == nullptr) {
    cairo_surface_t* shown = ui::PaintWindowPicture(*this);
    ui::KeepShownPicture(m_hWnd, shown);
    // Gives up this function's own reference to the surface; cairo frees it when the last
    // reference is gone.
    cairo_surface_destroy(shown);
  }
  if (!m_cache) {
    CRect client;
    GetClientRect(&client);
    if (!m_windowGraphics) CreateGraphics();
    CreateOffScreenGraphics(client, m_windowGraphics.get());
    if (!m_cache) return;
  }
  CClientDC dc(this);
  Gdiplus::Graphics g(dc.GetSafeHdc());
  if (g.GetLastStatus() != Gdiplus::Ok) return;
  // Copying the plot picture wipes the marks from the previous cursor position before new ones are
  // drawn.
  g.DrawCachedBitmap(m_cache.get(), 0, 0);
  if (band) {
    OvRectF r;
    marker->GetSelectionArea(*m_context, r);
    const unsigned c = SelectionColor();
    Gdiplus::SolidBrush fill(Gdiplus::Color(ToArgb(c, 0.3f)));
    g.FillRectangle(&fill, r.Left(), r.Top(), r.Width(), r.Height());
    Gdiplus::Pen edge(Gdiplus::Color(0x66668080), 2.0f);
    g.DrawRectangle(&edge, r.Left(), r.Top(), r.Width(), r.Height());
  }
  if (cross || line) {
    const float x = float(cursor->x) + 0.5f, y = float(cursor->y) + 0.5f;
    Gdiplus::Pen pen(Gdiplus::Color(cross ? 0xFF000000u : ToArgb(SelectionColor(), 1.0f)), 1.0f);
    g.DrawLine(&pen, area.Left(), y, area.Right(), y);
    if (cross) g.DrawLine(&pen, x, area.Top(), x, area.Bottom());
  }
  m_feedbackShown = band || cross || line;
}

BOOL GDI2DView::PreTranslateMessage(void* msg) {
  // The tip window sees each message before it is dispatched, because it works out from the mouse
  // messages when to open and close.
  InfoTipWnd* tip = GetInfoTipWnd();
  if (tip != nullptr && tip->GetSafeHwnd()) tip->RelayEvent(static_cast<const MSG*>(msg));
  return CView::PreTranslateMessage(msg);
}

// Supplies the tip text for the points near the cursor. The text is set to empty at the start, so
// that the paths returning FALSE leave no text from an earlier tip behind.
BOOL GDI2DView::OnToolTipNotify(UINT, NMHDR* header, LRESULT* result) {
  if (header == nullptr || header->idFrom != 1) return FALSE;
  auto* text = reinterpret_cast<TOOLTIPTEXT*>(header);
  if (result) *result = 0;
  text->szText[0] = 0;
  text->hinst = nullptr;
  g_gdiViewTipText[0] = 0;
  // The tip control reads the text after this function has returned, so a local buffer won't do.
  // As all views share this one, its content lasts until the next request from any of them.
  text->lpszText = g_gdiViewTipText;
  const boost::shared_ptr<Plot2D> plot = GetPlot();
  if (!plot) return FALSE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  std::vector<unsigned> points;
  // Searches a 6 by 6 square around the cursor: at (100, 50) it runs from (97, 47) to (103, 53),
  // so a point need not be hit exactly.
  plot->GetPoints(plot->GetDefaultRect(), OvRectF(float(cursor.x) - 3, float(cursor.y) - 3, 6, 6), points);
  if (points.empty() || !plot->GetInfoLabelFormatter()) return FALSE;
  const std::string tip = plot->GetInfoLabelFormatter()->FormatIndexVector(*plot, points);
  if (tip.empty()) return FALSE;
  // Longer text is cut to kTipLength characters; the buffer has one more for the closing zero.
  const std::size_t n = std::min(tip.size(), kTipLength);
  std::memcpy(g_gdiViewTipText, tip.data(), n);
  g_gdiViewTipText[n] = 0;
  return TRUE;
}

// The active tool belongs to PlotToolControl and not to a view, so choosing one here changes it
// for the other views as well.
void GDI2DView::OnZoomScale() { PlotToolControl::Instance().Change2DState(&Zoom2DTool::Instance()); }
void GDI2DView::OnZoomXScale() { PlotToolControl::Instance().Change2DState(&ZoomX2DTool::Instance()); }
void GDI2DView::OnZoomYScale() { PlotToolControl::Instance().Change2DState(&ZoomY2DTool::Instance()); }

void GDI2DView::OnUpdateZoomScale(CCmdUI* ui) {
  Plot2DTool* tool = PlotToolControl::Instance().GetActive2DTool();
  // dynamic_cast also accepts tools derived from Zoom2DTool, whereas the three updates below
  // compare the exact class with typeid. Their null test has to come first, since typeid on a
  // dereferenced null pointer throws.
  ui->SetCheck(tool != nullptr && dynamic_cast<Zoom2DTool*>(tool) != nullptr);
}
void GDI2DView::OnUpdateZoomXYScale(CCmdUI* ui) {
  Plot2DTool* tool = PlotToolControl::Instance().GetActive2DTool();
  ui->SetCheck(tool != nullptr && typeid(*tool) == typeid(Zoom2DTool));
}
void GDI2DView::OnUpdateZoomXScale(CCmdUI* ui) {
  Plot2DTool* tool = PlotToolControl::Instance().GetActive2DTool();
  ui->SetCheck(tool != nullptr && typeid(*tool) == typeid(ZoomX2DTool));
}
void GDI2DView::OnUpdateZoomYScale(CCmdUI* ui) {
  Plot2DTool* tool = PlotToolControl::Instance().GetActive2DTool();
  ui->SetCheck(tool != nullptr && typeid(*tool) == typeid(ZoomY2DTool));
}
void GDI2DView::OnSelectTool() { SelectToolSwitcher::Instance().ActivateDefaultTool(); }
void GDI2DView::OnUpdateSelectTool(CCmdUI* ui) { ui->SetCheck(SelectToolSwitcher::Instance().IsSelectToolActive()); }
void GDI2DView::OnMarkmodeXYMark() { SelectToolSwitcher::Instance().ActivateBlockMark(); }
void GDI2DView::OnUpdateMarkmodeXYMark(CCmdUI* ui) { ui->SetCheck(SelectToolSwitcher::Instance().IsBlockMarkActive()); }
void GDI2DView::OnMarkmodeXmark() { SelectToolSwitcher::Instance().ActivateXMark(); }
void GDI2DView::OnUpdateMarkmodeXmark(CCmdUI* ui) { ui->SetCheck(SelectToolSwitcher::Instance().IsXMarkActive()); }
void GDI2DView::OnMarkmodeYmark() { SelectToolSwitcher::Instance().ActivateYMark(); }
void GDI2DView::OnUpdateMarkmodeYmark(CCmdUI* ui) { ui->SetCheck(SelectToolSwitcher::Instance().IsYMarkActive()); }
void GDI2DView::OnNoTool() { PlotToolControl::Instance().Change2DState(nullptr); }
void GDI2DView::OnScreenReader() { PlotToolControl::Instance().Change2DState(&ScreenReaderTool::Instance()); }
void GDI2DView::OnUpdateScreenReader(CCmdUI* ui) {
  ui->SetCheck(PlotToolControl::Instance().GetActive2DTool() == &ScreenReaderTool::Instance());
}
void GDI2DView::OnZoomBack() {
  if (GetPlot()) GetPlot()->GetAxis()->ZoomBack();
  Repaint();
}
void GDI2DView::OnUpdateZoomBack(CCmdUI* ui) { ui->Enable(GetPlot() && GetPlot()->GetAxis()->IsZoomed()); }

// clang-format off
BEGIN_MESSAGE_MAP(GDI2DFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()
// clang-format on

GDI2DFrame::GDI2DFrame(const boost::shared_ptr<Plot2D>& plot) : m_plot(plot) {}

GDI2DFrame::~GDI2DFrame() {
  if (m_view && m_view->GetSafeHwnd()) m_view->DestroyWindow();
  delete m_view;
  m_plot.reset();
}

// The view is held by a unique_ptr until its window exists, so it is deleted again if Create
// fails. The -1 then makes the creation of the frame fail too, and m_view is not set.
int GDI2DFrame::OnCreate(void* createStruct) {
  if (CMDIChildWnd::OnCreate(createStruct) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  auto view = std::make_unique<GDI2DView>(m_plot);
  if (!view->Create(nullptr, nullptr, 0x52000000, client, this, 59648)) return -1;
  m_view = view.release();
  SetActiveView(m_view);
  return 0;
}

void GDI2DFrame::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
  MDIActivate(this, activate, activated, deactivated);
}

// Keeps an open settings dialog on the active plot window. The frame is a parameter, so the
// function also serves other child frames. A dialog that is missing or hidden is left alone.
void GDI2DFrame::MDIActivate(CMDIChildWnd* frame, BOOL activate, CWnd* activated, CWnd*) {
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  if (!dialog->GetSafeHwnd() || !dialog->IsWindowVisible() || frame == nullptr) return;
  if (activate) {
    dialog->UpdatePropertyHandlers(dynamic_cast<OvPropertyHandlerAdder*>(frame->GetActiveView()));
    return;
  }
  // When the next window's view can fill the dialog itself, its own activation replaces the
  // contents, and clearing them here would only empty the dialog in between. They are cleared when
  // no such view follows, including when no window is activated, as dynamic_cast on null gives
  // null.
  auto* next = dynamic_cast<CFrameWnd*>(activated);
  if (next == nullptr || dynamic_cast<OvPropertyHandlerAdder*>(next->GetActiveView()) == nullptr)
    dialog->ClearPropertiesHandler();
}

}  // namespace OvPlot
