/*
 * Hosts one plot in a window and connects it with the plot tools, the zoom scroll bars, the
 * clipboard, files and the printer. The view owns the plot's information, and the plot lives and
 * dies with that. Mouse, key and timer messages go to the shared PlotToolControl along with the
 * information. Scroll bars reach the plot through an adaptor, and scale changes come back through
 * ScaleUpdated. OnInitialUpdate makes these connections once the plot exists, and OnDestroy undoes
 * them before the plot goes. Copying with a size, saving and printing resize the view for the
 * output and then give its size back.
 */
#include "plot/window/PlotView.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/InputDelivery.h"
#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/factory/PlotFactory.h"
#include "plot/factory/PlotTool.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/Plot3DBase.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/tools/FreeMarkAreaPlotTool.h"
#include "plot/views/PlotSettingsHandler.h"
#include "plot/window/PlotSettingsSelectorDialog.h"
#include "plot/window/PlotWindowHelpers.h"
#include "utilities/Exception.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/dialogs/DetailsDialog.h"

IMPLEMENT_DYNCREATE(PlotView, BasePlotView)

namespace {

// Both numbers lead to OnChartRepainted, which treats 2D and 3D charts alike.
constexpr UINT kChartRepainted2D = 4025;
constexpr UINT kChartRepainted3D = 5025;
constexpr UINT kCopy = 57634;
constexpr UINT kViewSaveAs = 57604;
constexpr UINT kPrint = 57607;
constexpr UINT kPlotId = 1;

}  // namespace

// ---- PlotZoomable ----

Plot2D* PlotZoomable::Plot() const {
  // The plot is looked up at each call instead of being kept, so this adaptor holds no plot
  // pointer that could outlive the plot. It gives null when there is no information or the plot is
  // not a Plot2D.
  const PlotInfo* info = m_listener.GetPlotInfo();
  return info ? dynamic_cast<Plot2D*>(const_cast<PlotInfo*>(info)->GetPlot()) : nullptr;
}

// Axis 0 is x and every other value is y. Without a plot, min and max keep what the caller put in
// them.
void PlotZoomable::GetRange(int axis, float& min, float& max) {
  Plot2D* plot = Plot();
  if (!plot) return;
  min = static_cast<float>(axis == 0 ? plot->GetXMin() : plot->GetYMin());
  max = static_cast<float>(axis == 0 ? plot->GetXMax() : plot->GetYMax());
}

void PlotZoomable::GetIdealRange(int axis, float& min, float& max) {
  Plot2D* plot = Plot();
  if (!plot) return;
  double low = 0, high = 0;
  if (axis == 0)
    plot->GetIdealXScale(low, high);
  else
    plot->GetIdealYScale(low, high);
  min = static_cast<float>(low);
  max = static_cast<float>(high);
}

bool PlotZoomable::IsReversed(int axis) {
  Plot2D* plot = Plot();
  if (!plot) return false;
  return axis == 0 ? plot->IsXAxisReversed() : plot->IsYAxisReversed();
}

void PlotZoomable::SetPlotSize(int x, int y, int width, int height) {
  Plot2D* plot = Plot();
  // A view shrunk to nothing leaves the chart at its last size.
  if (!plot || width == 0 || height == 0) return;
  plot->SetPlotSize(CRect(x, y, x + width, y + height));
}

void PlotZoomable::SetZoomRange(float xmin, float xmax, float ymin, float ymax) {
  if (Plot2D* plot = Plot()) OvPlot::SetPlot2DZoomRange(plot, xmin, xmax, ymin, ymax);
}

// Unlike the 2D adaptor this one keeps the plot pointer itself, so it has to be disconnected
// before the plot is deleted; PlotView::OnDestroy does that.
void Plot3DZoomable::GetRange(int axis, float& min, float& max) {
  if (!m_plot) return;
  min = static_cast<float>(axis == 0 ? m_plot->GetXMin() : m_plot->GetYMin());
  max = static_cast<float>(axis == 0 ? m_plot->GetXMax() : m_plot->GetYMax());
}

void Plot3DZoomable::GetIdealRange(int axis, float& min, float& max) {
  if (!m_plot) return;
  double low = 0, high = 0;
  if (axis == 0)
    m_plot->GetOriginalXRange(low, high);
  else
    m_plot->GetOriginalYRange(low, high);
  min = static_cast<float>(low);
  max = static_cast<float>(high);
}

void Plot3DZoomable::SetPlotSize(int x, int y, int width, int height) {
  if (!m_plot || width == 0 || height == 0) return;
  m_plot->SetPlotSize(CRect(x, y, x + width, y + height));
}

void Plot3DZoomable::SetZoomRange(float xmin, float xmax, float ymin, float ymax) {
  if (!m_plot) return;
  // Drawing and listener messages are held back while the two axes change, so that ScaleUpdated is
  // not called with the new x range and the old y range. Both are switched on again at the end.
  m_plot->SetUpdatePlot(false, false);
  m_plot->SendScaleListenerUpdates(false);
  // A plot that is already zoomed only gets its two scales replaced; one that is not enters the
  // zoom through ZoomScale.
  if (m_plot->IsZoomed()) {
    m_plot->SetXScale(xmin, xmax, -99);
    m_plot->SetYScale(ymin, ymax, -99);
  } else {
    m_plot->ZoomScale(xmin, xmax, ymin, ymax, -99, -99);
  }
  m_plot->SendScaleListenerUpdates(true);
  m_plot->SetUpdatePlot(true, false);
}

// ---- PlotView ----

BEGIN_MESSAGE_MAP(PlotView, BasePlotView)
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
ON_MESSAGE(WM_KEYUP, &PlotView::OnKeyUpMessage)
ON_MESSAGE(WM_MOUSEWHEEL, &PlotView::OnMouseWheelMessage)
ON_MESSAGE(WM_XBUTTONDOWN, &PlotView::OnXButtonDown)
ON_MESSAGE(WM_XBUTTONUP, &PlotView::OnXButtonUp)
ON_MESSAGE(WM_XBUTTONDBLCLK, &PlotView::OnXButtonDblClk)
ON_MESSAGE(WM_MOUSELEAVE, &PlotView::OnMouseLeaveMessage)
ON_MESSAGE(WM_SETCURSOR, &PlotView::OnSetCursorMessage)
ON_NOTIFY_EX(TTN_NEEDTEXT, 1, &PlotView::OnToolTipNeedText)
ON_MESSAGE(kChartRepainted2D, &PlotView::OnChartRepainted)
ON_MESSAGE(kChartRepainted3D, &PlotView::OnChartRepainted)
ON_COMMAND(kCopy, &PlotView::OnPlotviewPopupCopy)
ON_COMMAND(kViewSaveAs, &PlotView::OnFileSaveAs)
ON_COMMAND(kPrint, &PlotView::OnFilePrintCommand)
ON_COMMAND(12656, &PlotView::OnPlotviewPopupPlotsettings)
ON_COMMAND(12670, &PlotView::OnPopupPlotsettingsAxis)
ON_COMMAND(12671, &PlotView::OnPopupPlotsettingsHeaderandfooter)
ON_COMMAND(12672, &PlotView::OnPopupPlotsettingsPlotarea)
ON_COMMAND(12673, &PlotView::OnPopupSaveasdefaultplotsettings)
ON_COMMAND(PlotSettingsSelectorDialog::kSaveSettingsAsCommand, &PlotView::OnSaveplotsettingsOther)
ON_COMMAND(PlotSettingsSelectorDialog::kSwitchSettingsCommand, &PlotView::OnPlotviewSwitchplotsettingsOther)
ON_COMMAND(21505, &PlotView::OnPlotviewPopupProperties)
ON_COMMAND(12667, &PlotView::OnZoomOutCommand)
ON_COMMAND(12652, &PlotView::OnPlotviewLinearregression)
ON_UPDATE_COMMAND_UI(kCopy, &PlotView::OnUpdateCopy)
ON_UPDATE_COMMAND_UI(21505, &PlotView::OnUpdateProperties)
ON_UPDATE_COMMAND_UI(12652, &PlotView::OnUpdateRegression)
ON_UPDATE_COMMAND_UI(12659, &PlotView::OnUpdateRotation)
ON_UPDATE_COMMAND_UI(12649, &PlotView::OnUpdateAlarmZone)
ON_UPDATE_COMMAND_UI(12667, &PlotView::OnUpdateZoomOut)
ON_UPDATE_COMMAND_UI(12708, &PlotView::OnUpdateMaximisePlotArea)
ON_UPDATE_COMMAND_UI_RANGE(12695, 12699, &PlotView::OnUpdateMarkMode)
END_MESSAGE_MAP()

PlotView::PlotView(PlotInfo* info)
    : m_info(info), m_zoomable(new PlotZoomable), m_scroll(new ZoomScrollBarViewer(m_zoomable)) {
  m_scroll->EnableScrollBars(true, true);
}

PlotView::~PlotView() {
  delete m_scroll;  // with the adaptor
  // Null after OnDestroy, so this frees only the information of a view whose window was never
  // destroyed that way.
  delete m_info;
}

// One format for the whole program: the size and file format chosen in one plot view are what the
// next copy, save or print of any view starts from.
CopyFormat& PlotView::GetCopyFormat() {
  static CopyFormat format;
  return format;
}

void PlotView::CloseFrame() {
  // SendMessage returns only after the close has been handled, and the view may be gone by then.
  // Callers therefore do nothing but throw afterwards, without touching a member.
  if (CFrameWnd* frame = GetFrameParent()) frame->SendMessage(WM_CLOSE, 0, 0);
}

// Takes ownership of info and deletes the one held before. An empty rectangle means the whole
// client area. When the plot cannot be made, the frame is closed and the error goes on as a
// PlotFailure with the same text.
Plot* PlotView::CreatePlot(PlotInfo* info, const CRect& requested) {
  CRect rect = requested;
  if (rect.IsRectEmpty()) GetClientRect(&rect);
  // OnCreate passes m_info itself; without this test it would be deleted just before its use.
  if (info != m_info) {
    delete m_info;
    m_info = info;
  }
  if (!m_info) return nullptr;
  try {
    m_plot = m_info->CreatePlot(this, rect, kPlotId);
  } catch (const Exception& e) {
    CloseFrame();
    throw PlotFailure(e.Why());
  }
  return m_plot;
}

int PlotView::OnCreate(void* createStruct) {
  if (BasePlotView::OnCreate(createStruct) == -1) return -1;
  // Only a view constructed with its information gets its plot here. One made without it receives
  // the plot from a later call of CreatePlot.
  if (m_info && !m_plot) {
    CRect client;
    GetClientRect(&client);
    CreatePlot(m_info, client);
  }
  m_scroll->OnCreateScrollBars(this);
  EnableToolTips(TRUE);
  return 0;
}

void PlotView::OnInitialUpdate() {
  BasePlotView::OnInitialUpdate();
  // A 2D plot works with the adaptor made in the constructor, which only needs the information. A
  // 3D plot needs an adaptor of its own in the scroll bar viewer.
  if (auto* plot2D = dynamic_cast<Plot2D*>(m_plot)) {
    plot2D->ConnectScaleListener(this);
    if (m_zoomable) m_zoomable->Connect(m_info);
  } else if (auto* plot3D = dynamic_cast<Plot3DBase*>(m_plot)) {
    // The scroll bars follow a zoomed 3D plot too, and size its chart with
    // the view.
    plot3D->ConnectScaleListener(this);
    m_scroll->ConnectZoomable(new Plot3DZoomable(plot3D));
    // Null from here on means that the viewer holds a 3D adaptor; OnDestroy relies on this to know
    // that it must disconnect it.
    m_zoomable = nullptr;
  }
  CRect client;
  GetClientRect(&client);
  // Comes after the adaptor is connected, because the bars take their ranges from it.
  m_scroll->UpdateScrollBars(false, client);
}

void PlotView::OnUpdate(CView*, LPARAM, CObject*) {
  if (!m_plot || !m_info) return;
  // A plot that can no longer be filled takes its window with it: the frame closes first, then the
  // exception reports it.
  if (!m_info->Update()) {
    CloseFrame();
    throw Exception(CString("Failed to create the plot"));
  }
}

void PlotView::ScaleUpdated(ScalingSubject*) {
  // The points under a resting pointer are others now: a tip shown or
  // waiting would name the ones of the view before.
  OvHideToolTipOf(this);
  CRect client;
  GetClientRect(&client);
  m_scroll->UpdateScrollBars(false, client);
}

void PlotView::EnableScrollBars(bool horizontal, bool vertical) { m_scroll->EnableScrollBars(horizontal, vertical); }

void PlotView::SetHasCopyrightNotice(bool shown) {
  m_notice = shown;
  // The notice may be switched before the window exists; the first painting then takes it into
  // account.
  if (GetSafeHwnd()) Invalidate();
}

void PlotView::OnSize(UINT type, int cx, int cy) {
  BasePlotView::OnSize(type, cx, cy);
  m_scroll->UpdateScrollBars(true, CRect(0, 0, cx, cy));
  // A minimised window reports 0 x 0, which is not passed to the tools.
  if (cx > 0 && cy > 0 && m_plot) PlotToolControl::Instance()->Resize(m_info, type, cx, cy);
}

void PlotView::OnDestroy() {
  // The tools are told first, while the information and its plot still exist.
  PlotToolControl::Instance()->Destroy(m_info, nullptr);
  // The plot goes with its information; the adaptor's reference clears itself.
  PlotInfo* info = m_info;
  // Both members are cleared before the delete, so that a message arriving while the plot is torn
  // down finds null in handlers such as OnChartRepainted and OnUpdate, and returns.
  m_info = nullptr;
  m_plot = nullptr;
  // A 3D adaptor holds the plot itself, which goes with its information.
  if (!m_zoomable) m_scroll->ConnectZoomable(nullptr);
  // Must follow the disconnection above, or the 3D adaptor would be left with a pointer to a
  // deleted plot.
  delete info;
  BasePlotView::OnDestroy();
}

void PlotView::OnTimer(UINT_PTR id) {
  PlotToolControl::Instance()->Timer(this, static_cast<UINT>(id));
  BasePlotView::OnTimer(id);
}

void PlotView::OnContextMenu(CWnd* window, CPoint point) { ShowContextMenu(window, point); }

// Turns the mouse message's key flags into the tools' bits: Ctrl is 1, Shift is 2, both together
// 3.
short PlotView::Modifiers(UINT flags) const {
  short modifiers = 0;
  if (flags & MK_CONTROL) modifiers |= 1;
  if (flags & MK_SHIFT) modifiers |= 2;
  return modifiers;
}

void PlotView::OnMouseMove(UINT flags, CPoint point) {
  PlotToolControl::Instance()->MouseMove(m_info, point, nullptr);
  BasePlotView::OnMouseMove(flags, point);
}

void PlotView::OnLButtonDown(UINT flags, CPoint point) {
  ActivateView();
  ActivateParent();
  // The tools number the buttons 1 for left, 2 for right and 3 for both: pressing left while right
  // is held gives 3.
  const short button = static_cast<short>((flags & MK_RBUTTON) ? 3 : 1);
  // m_capture names the button that holds the mouse: 0 none, 1 left, 2 right. The tools see every
  // press because MouseDown is called first in the condition; the mouse is captured only when a
  // tool takes the press and no other button has it, so that a drag goes on outside the view.
  if (PlotToolControl::Instance()->MouseDown(m_info, button, Modifiers(flags), point, nullptr) && m_capture == 0) {
    m_capture = 1;
    SetCapture();
  }
  BasePlotView::OnLButtonDown(flags, point);
}

void PlotView::OnLButtonUp(UINT flags, CPoint point) {
  // Only the button that took the capture gives it back: during a left drag, a right click in
  // between leaves it alone. GetCapture is asked because another window may have taken the mouse
  // since.
  if (m_capture == 1) {
    if (GetCapture() == this) ReleaseCapture();
    m_capture = 0;
  }
  const short button = static_cast<short>((flags & MK_RBUTTON) ? 3 : 1);
  PlotToolControl::Instance()->MouseUp(m_info, button, Modifiers(flags), point, nullptr);
  BasePlotView::OnLButtonUp(flags, point);
}

void PlotView::OnLButtonDblClk(UINT flags, CPoint point) {
  PlotToolControl::Instance()->DoubleClick(m_info, point, nullptr);
  // m_capture keeps its value here; the button-up that follows the double click sets it to 0.
  if (m_capture == 1 && GetCapture() == this) ReleaseCapture();
  BasePlotView::OnLButtonDblClk(flags, point);
}

void PlotView::OnRButtonDown(UINT flags, CPoint point) {
  ActivateParent();
  // The mirror of the left button: 2 alone, 3 while left is held as well.
  const short button = static_cast<short>((flags & MK_LBUTTON) ? 3 : 2);
  if (PlotToolControl::Instance()->MouseDown(m_info, button, Modifiers(flags), point, nullptr) && m_capture == 0) {
    m_capture = 2;
    SetCapture();
  }
  BasePlotView::OnRButtonDown(flags, point);
}

void PlotView::OnRButtonUp(UINT flags, CPoint point) {
  // Capture is released before the tools hear of the button, as with the left one, so a tool that
  // opens a window or menu on MouseUp does not find the mouse still held.
  if (m_capture == 2) {
    if (GetCapture() == this) ReleaseCapture();
    m_capture = 0;
  }
  const short button = static_cast<short>((flags & MK_LBUTTON) ? 3 : 2);
  PlotToolControl::Instance()->MouseUp(m_info, button, Modifiers(flags), point, nullptr);
  BasePlotView::OnRButtonUp(flags, point);
}

void PlotView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  PlotToolControl::Instance()->KeyDown(m_info, static_cast<short>(key), 0, nullptr);
  BasePlotView::OnKeyDown(key, repeat, flags);
}

LRESULT PlotView::OnKeyUpMessage(WPARAM key, LPARAM) {
  PlotToolControl::Instance()->KeyUp(m_info, static_cast<short>(key), 0, nullptr);
  return Default();
}

LRESULT PlotView::XButton(UINT message, WPARAM wParam, LPARAM lParam) {
  PlotInfo* plot = m_info;
  if (!plot) return 0;
  // The casts to short keep the sign. Left of the view the low word may be 0xFFF6, which is -10
  // and not 65526.
  const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  // For these messages the high word of wParam tells which extra button it is, and the low word
  // carries the key flags.
  const short button = static_cast<short>(HIWORD(wParam)), modifiers = Modifiers(LOWORD(wParam));
  PlotToolControl* tools = PlotToolControl::Instance();
  bool handled = false;
  if (message == WM_XBUTTONDOWN) handled = tools->MouseXButtonDown(plot, button, modifiers, point, nullptr);
  else if (message == WM_XBUTTONUP) handled = tools->MouseXButtonUp(plot, button, modifiers, point, nullptr);
  else handled = tools->MouseXButtonDblClk(plot, button, modifiers, point, nullptr);
  // The result goes straight back to the sender: 1 when a tool used the button, otherwise 0,
  // without the default handling.
  return handled ? 1 : 0;
}

LRESULT PlotView::OnXButtonDown(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONDOWN, wParam, lParam); }
LRESULT PlotView::OnXButtonUp(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONUP, wParam, lParam); }
LRESULT PlotView::OnXButtonDblClk(WPARAM wParam, LPARAM lParam) { return XButton(WM_XBUTTONDBLCLK, wParam, lParam); }

LRESULT PlotView::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam) {
  CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  // The wheel message carries screen coordinates, unlike the button messages, while the tools
  // expect those of the view.
  ScreenToClient(&point);
  // One notch is 120. The cast to short makes turning back negative: a high word of 0xFF10 is
  // -240, thus -2 notches.
  const int notches = static_cast<short>(HIWORD(wParam)) / 120;
  if (PlotToolControl::Instance()->MouseWheel(m_info, notches, point, nullptr)) return TRUE;
  return Default();
}

LRESULT PlotView::OnMouseLeaveMessage(WPARAM, LPARAM) {
  PlotToolControl::Instance()->MouseLeaveEvent(m_info, nullptr);
  return 0;
}

LRESULT PlotView::OnSetCursorMessage(WPARAM under, LPARAM) {
  // The chart takes no mouse of its own (its messages come to the view),
  // so the window under the mouse is the chart or the view over it; over
  // the zoom scroll bars the bars choose.
  HWND chart = m_plot ? m_plot->GetPlotWnd() : nullptr;
  const auto window = reinterpret_cast<HWND>(under);
  if (m_info && chart && (window == chart || window == m_hWnd))
    if (PlotToolControl::Instance()->SetCursor(m_info, CWnd::FromHandle(chart))) return TRUE;
  return Default();
}

BOOL PlotView::OnToolTipNeedText(UINT, NMHDR* header, LRESULT* result) {
  // Answers for the tool with identifier 1 only, the one named in the message map.
  if (!header || header->idFrom != 1) return FALSE;
  // The reply points into a buffer that outlives the notification.
  static char tipText[1025];
  auto* reply = reinterpret_cast<NMTTDISPINFO*>(header);
  // The reply is emptied before the tools are asked, so that a refusal leaves an empty tip and not
  // the text of the previous one.
  reply->hinst = nullptr;
  reply->szText[0] = '\0';
  tipText[0] = '\0';
  reply->lpszText = tipText;
  // The notification brings no position, so the pointer's present one is used.
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  CString text;
  if (!PlotToolControl::Instance()->TooltipNotify(m_info, point, text)) {
    if (result) *result = 0;
    return FALSE;
  }
  // Leaves the last of the 1025 bytes for the terminator: a text of 1500 characters is cut to 1024
  // and tipText[1024] ends it.
  const int length = std::min(text.GetLength(), 1024);
  std::memcpy(tipText, text.GetString(), static_cast<size_t>(length));
  tipText[length] = '\0';
  if (result) *result = 1;
  return TRUE;
}

void PlotView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) { m_scroll->HScroll(code, pos, bar); }
void PlotView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) { m_scroll->VScroll(code, pos, bar); }

LRESULT PlotView::OnChartRepainted(WPARAM, LPARAM record) {
  if (!m_plot || !m_info) return 0;
  CWnd* chart = CWnd::FromHandle(m_plot->GetPlotWnd());
  if (!chart) return 0;
  CRect plotRect;
  m_plot->GetPlotRect(plotRect);
  CClientDC dc(chart);
  m_plot->Draw(dc.GetSafeHdc(), plotRect);
  m_info->Draw(dc.GetSafeHdc(), plotRect);
  PlotToolControl::Instance()->Repaint(m_info, dc.GetSafeHdc(), plotRect);
  if (m_notice) {
    // The record holds the repainted rectangle after its first 4-byte member.
    CRect repainted;
    if (record) std::memcpy(&repainted, reinterpret_cast<const char*>(record) + 4, sizeof repainted);
    CRect client;
    GetClientRect(&client);
    LOGFONT font;
    OvPlot::CreateFontA(dc.GetSafeHdc(), "Arial", 7, font);
    // The notice is first asked for its size only, with the drawing flag false, and drawn below if
    // needed.
    const CSize size = OvPlot::DisplayCopyrightNotice(dc, client, font, false, false, m_info->CustomCopyrightNotice());
    const CPoint corner(client.right - 1, client.bottom - 1);
    const CPoint inner(client.right - size.cx, client.bottom - size.cy);
    // The notice sits in the lower right corner and is drawn again only when the repaint touched
    // its outer or inner corner. In a client area of 400 x 300 with a notice of 100 x 10 these are
    // (399, 299) and (300, 290).
    if (repainted.PtInRect(corner) || repainted.PtInRect(inner))
      OvPlot::DisplayCopyrightNotice(dc, client, font, true, false, m_info->CustomCopyrightNotice());
  }
  return 1;
}

void PlotView::Print(HDC hdc, const CRect& deviceRect) {
  if (!m_info || !m_plot) return;
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return;
  // The chart draws in device pixels: the fitted rectangle is where it goes.
  const int saved = dc->SaveDC();
  dc->SetMapMode(MM_TEXT);
  dc->SetViewportOrg(0, 0);
  CRect plotRect = deviceRect;
  CRect noticeRect = deviceRect;
  LOGFONT font;
  if (m_notice) {
    OvPlot::CreateFontA(hdc, "Arial", 7, font);
    const CSize size = OvPlot::DisplayCopyrightNotice(*dc, deviceRect, font, false, false, m_info->CustomCopyrightNotice());
    // Room for the notice is taken from the plot. With a device rectangle ending at 1000 and a
    // notice 20 high, the plot ends at 960 and the notice's rectangle at 980, so the two do not
    // overlap.
    plotRect.bottom -= 2 * size.cy;
    noticeRect.bottom -= size.cy;
    OvPlot::DisplayCopyrightNotice(*dc, noticeRect, font, true, false, m_info->CustomCopyrightNotice());
  }
  m_info->Print(hdc, plotRect, 2);
  // Gives the caller back its mapping mode and origin, which were replaced above.
  dc->RestoreDC(saved);
}

// Settles the output size for CopyWithSize, SaveAs and Print and leaves it in the shared
// CopyFormat, where the callers read it after true. False means the user cancelled and nothing may
// be changed.
bool PlotView::AskSize(UINT templateId, const char* title, int originalWidth, int originalHeight) {
  CopyFormat& format = GetCopyFormat();
  format.originalWidth = originalWidth;
  format.originalHeight = originalHeight;
  // With the dialog switched off, the width, height and file format already in the shared format
  // are used again; only the original size has been renewed.
  if (sbHideDialog) return true;
  CopyClipboardDialog dialog(templateId, format, this);
  if (title) dialog.SetTitle(title);
  if (dialog.DoModal() != IDOK) return false;
  // Taken over only after OK, so a cancelled dialog cannot switch itself off. The one flag holds
  // for copy, save and print together.
  sbHideDialog = dialog.GetDontShowAgain();
  return true;
}

void PlotView::CopyToClipboard(FileFormat format) {
  if (m_info) m_info->CopyToClipboard(format);
}

// The plot has the view's client area less the zoom scroll bars shown in
// it; a picture is the plot's, so its size is the plot's.
CSize PlotView::PlotSize() {
  CRect rect;
  if (m_plot) m_plot->GetPlotRect(rect);
  else GetClientRect(&rect);
  return rect.Size();
}

// The view's window size that gives the plot width x height: the room the
// frame and the scroll bars take now is added, as they stay at a resize.
CSize PlotView::ViewSizeForPlot(int width, int height) {
  CRect window;
  GetWindowRect(&window);
  const CSize plot = PlotSize();
  // With a window of 620 x 420 around a plot of 600 x 400, asking for 800 x 600 gives 820 x 620.
  return CSize(width + window.Width() - plot.cx, height + window.Height() - plot.cy);
}

bool PlotView::CopyWithSize() {
  if (!m_plot || !m_info) return false;
  // Measured before the dialog, which offers the plot's present size as the original one.
  const CSize own = PlotSize();
  if (!AskSize(CopyClipboardDialog::IDD, nullptr, own.cx, own.cy)) return false;
  const CopyFormat& format = GetCopyFormat();
  CRect remembered;
  GetWindowRect(&remembered);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&remembered);
  // Drawn at the chosen size out of sight, then put back.
  const CSize room = ViewSizeForPlot(format.width, format.height);
  // Placed its own width to the left: 820 wide, it covers -820 to 0 in the parent and shows
  // nothing. The size message is handled before SetWindowPos returns, so OnSize has run when the
  // copy is taken.
  SetWindowPos(nullptr, -room.cx, 0, room.cx, room.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_info->CopyToClipboard(format.format);
  SetWindowPos(nullptr, 0, 0, remembered.Width(), remembered.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

bool PlotView::SaveAs() {
  if (!m_info) return false;
  const CSize own = PlotSize();
  if (!AskSize(CopyClipboardDialog::IDD_SIZE_ONLY, LanguageString::Get(12441), own.cx, own.cy)) return false;
  const CString path = ShowFileSaveAsDialog();
  const CopyFormat& format = GetCopyFormat();
  // Remembered because the view is hidden while it has the output size, and a view that was hidden
  // before must not appear afterwards.
  const int show = IsWindowVisible() ? SW_SHOW : SW_HIDE;
  ShowWindow(SW_HIDE);
  CRect remembered;
  GetWindowRect(&remembered);
  // Has to be worked out before the resize, since it measures the room that the frame and scroll
  // bars take at the present size.
  const CSize room = ViewSizeForPlot(format.width, format.height);
  SetWindowPos(nullptr, 0, 0, room.cx, room.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  bool saved = false;
  // An empty path means the file dialog was cancelled. Nothing is written then, but the size and
  // visibility are still restored below, and the result is false.
  if (!path.IsEmpty()) saved = m_info->SavePlot(path);
  SetWindowPos(nullptr, 0, 0, remembered.Width(), remembered.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(show);
  if (!path.IsEmpty() && !saved) return false;
  return !path.IsEmpty();
}

bool PlotView::Print() {
  CRect client;
  GetClientRect(&client);
  if (!AskSize(CopyClipboardDialog::IDD_SIZE_ONLY, LanguageString::Get(12442), client.Width(), client.Height()))
    return false;
  const CopyFormat& format = GetCopyFormat();
  // The print dialog runs over the view as it is shown; the job that
  // follows an OK hides the view and gives it the chosen size while it
  // draws the page (OnBeginPrinting), and gives it back afterwards.
  m_printSizing = PrintSizing();
  m_printSizing.size = CSize(format.width, format.height);
  // Tells OnBeginPrinting that a chosen size is waiting. Printing started any other way finds the
  // flag false and leaves the view as it is.
  m_printSized = true;
  OnFilePrint();
  m_printSized = false;
  return true;
}

void PlotView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  BasePlotView::OnBeginPrinting(dc, info);
  // The second test keeps a repeated call from remembering the changed size as the one to restore.
  if (!m_printSized || m_printSizing.sized) return;
  m_printSizing.show = IsWindowVisible() ? SW_SHOW : SW_HIDE;
  ShowWindow(SW_HIDE);
  // Must be read before the resize; OnEndPrinting takes the old width and height from it.
  GetWindowRect(&m_printSizing.remembered);
  SetWindowPos(nullptr, 0, 0, m_printSizing.size.cx, m_printSizing.size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_printSizing.sized = true;
}

void PlotView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
  // Undoes only what OnBeginPrinting did. The size comes back before the view is shown, so the
  // page size is never seen on screen.
  if (m_printSizing.sized) {
    const CRect& r = m_printSizing.remembered;
    SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(m_printSizing.show);
    m_printSizing.sized = false;
  }
  BasePlotView::OnEndPrinting(dc, info);
}

void PlotView::OnPlotviewPopupPlotsettings() {
  // The four settings commands differ only in the first argument: 1 here, then 2 for the axes, 3
  // for header and footer, and 4 for the plot area.
  if (m_info) m_info->ShowPlotSettings(1, CPoint(0, 0));
}
void PlotView::OnPopupPlotsettingsAxis() {
  if (m_info) m_info->ShowPlotSettings(2, CPoint(0, 0));
}
void PlotView::OnPopupPlotsettingsHeaderandfooter() {
  if (m_info) m_info->ShowPlotSettings(3, CPoint(0, 0));
}
void PlotView::OnPopupPlotsettingsPlotarea() {
  if (m_info) m_info->ShowPlotSettings(4, CPoint(0, 0));
}
void PlotView::OnPopupSaveasdefaultplotsettings() {
  if (!m_info) return;
  m_info->SaveDefaultPlotSettings(true);
  // The empty name stands for the default configuration, which the plot uses from now on.
  m_info->SetConfigName("");
}

void PlotView::OnPlotviewPopupProperties() {
  if (!m_info) return;
  try {
    m_info->ShowProperties(this);
  } catch (const Exception& e) {
    DetailsDialog(this, LanguageString::Get(12437), e.Why(), nullptr, MB_ICONERROR);
    // Posted, not sent as in CloseFrame: the frame closes after this handler has returned, so the
    // view is not destroyed under it.
    if (CFrameWnd* frame = GetFrameParent()) frame->PostMessage(WM_CLOSE, 0, 0);
  }
}

void PlotView::OnPlotviewLinearregression() {
  auto* plot = dynamic_cast<Plot2D*>(m_plot);
  if (!m_info || !plot || !plot->IsRegressionLineAvailable()) return;
  Plot2DImp* imp = plot->GetImp2D();
  // Switches the line to the opposite of its present state; OnUpdateRegression shows the same
  // state as the command's check mark.
  imp->ShowRegressionLine(!imp->IsRegressionLineVisible(), true);
}

void PlotView::OnZoomOut() {
  if (m_plot && m_plot->IsZoomed()) m_plot->ZoomOut();
}

void PlotView::OnMaximisePlotArea() {
  if (!m_info || !m_plot) return;
  if (m_plot->IsMaximizedPlotArea()) {
    SetHasCopyrightNotice(true);
    m_plot->RestoreMaximizePlotArea();
  } else {
    SetHasCopyrightNotice(false);
    m_plot->MaximizePlotArea();
  }
}

// Goes one way only, back to the normal layout with its notice, whatever the present state is.
void PlotView::OnRestoreMaximisePlotArea() {
  if (!m_info || !m_plot) return;
  SetHasCopyrightNotice(true);
  m_plot->RestoreMaximizePlotArea();
}

void PlotView::OnUpdateCopy(CCmdUI* cmdUI) { cmdUI->Enable(TRUE); }
void PlotView::OnUpdateProperties(CCmdUI* cmdUI) { cmdUI->Enable(m_info && m_info->HasProperties()); }
void PlotView::OnUpdateRegression(CCmdUI* cmdUI) {
  auto* plot = dynamic_cast<Plot2D*>(m_plot);
  const bool available = m_info && plot && plot->IsRegressionLineAvailable();
  cmdUI->Enable(available);
  // The plot is asked for its line only when available is true, which also guarantees that the
  // cast gave a Plot2D.
  cmdUI->SetCheck(available && plot->GetImp2D()->IsRegressionLineVisible() ? 1 : 0);
}
void PlotView::OnUpdateRotation(CCmdUI* cmdUI) {
  // A contoured surface is seen from above only; it has nothing to turn.
  auto* plot3D = dynamic_cast<Plot3DBase*>(m_plot);
  auto* surface = dynamic_cast<Plot3D*>(m_plot);
  // Any 3D plot that is not a Plot3D passes, as surface is null for it; a Plot3D passes unless it
  // is contoured.
  const bool rotates = m_info && plot3D && !(surface && surface->IsContoured());
  cmdUI->Enable(rotates);
  cmdUI->SetCheck(rotates && GetPlotFactory()->IsActiveCommand(12659) ? 1 : 0);
}
void PlotView::OnUpdateAlarmZone(CCmdUI* cmdUI) {
  PlotTool* tool = OvPlot::GetToolInstance("AlarmZoneTool");
  // Needs a 2D plot and a tool that is both found and enabled. The check mark below depends only
  // on the active command.
  cmdUI->Enable(m_info && dynamic_cast<Plot2D*>(m_plot) && tool && tool->IsEnabled());
  cmdUI->SetCheck(GetPlotFactory()->IsActiveCommand(12649) ? 1 : 0);
}
// Free, block, x, y or no marking: the one in force checked, and only the
// ones the plot allows enabled (a bar plot marks in bands).
void PlotView::OnUpdateMarkMode(CCmdUI* cmdUI) { FreeMarkAreaPlotTool::UpdateMarkModeCommand(cmdUI, m_info); }
void PlotView::OnUpdateZoomOut(CCmdUI* cmdUI) { cmdUI->Enable(m_info && m_plot && m_plot->IsZoomed()); }
void PlotView::OnUpdateMaximisePlotArea(CCmdUI* cmdUI) {
  const bool on = m_info && m_plot;
  cmdUI->Enable(on);
  cmdUI->SetCheck(on && m_plot->IsMaximizedPlotArea() ? 1 : 0);
}

void PlotView::SwitchPlotSettings(const std::string& name) {
  if (!m_info) return;
  ApplyPlotSettings(name);
  PlotSettingsHandler::AddToRecentConfig(name, 5);
}

// The plot in another configuration, as it would open in it: the default
// one ("Default" in the selector) over the built-in look, and the plot
// filled again, so that what its description decides (a scatter's points
// without lines, the colours of its classes, the zero lines) holds over
// what the loaded styles say.
void PlotView::ApplyPlotSettings(const std::string& name) {
  // The callers have made sure that m_info is not null; this function does not test it again.
  m_info->SetConfigName(name);
  // A look stores no spacing of the axes' numbers and ticks: the axes
  // space them again by themselves, as a plot opened in the look does,
  // instead of keeping the increments of the look before.
  if (auto* plot = dynamic_cast<Plot2D*>(m_plot); plot != nullptr && plot->GetChart() != nullptr)
    for (int kind : {1, 2, 5}) {
      // Reset before the settings are loaded, so the load has the last word on the axes. Plots
      // other than 2D ones skip this step.
      Axis& axis = plot->GetChart()->GetChartArea().GetAxis(kind);
      axis.SetDefaultNumberSpacing();
      axis.SetUseTickDefault();
    }
  if (name.empty())
    m_info->LoadDefaultPlotSettings();
  else
    m_info->LoadPlotSettings(name.c_str());
  m_info->Update();
}

void PlotView::OnPlotviewSwitchplotsettingsDefault() {
  if (!m_info) return;
  // Unlike the switch by name, this does not enter anything in the list of recent configurations.
  ApplyPlotSettings("");
}

void PlotView::OnPlotviewSwitchplotsettingsOther() {
  if (!m_info) return;
  std::string name = m_info->GetConfigName();
  // The dialog keeps a reference to name and changes it on OK, so name must live as long as the
  // dialog. Choosing "Default" brings it back empty, which ApplyPlotSettings takes as the default
  // configuration. The last argument allows switching only, without a new name or deletions.
  PlotSettingsSelectorDialog dialog(this, name, m_info->GetPlotSettingsHandler(nullptr), true);
  if (dialog.DoModal() != IDOK) return;
  ApplyPlotSettings(name);
  PlotSettingsHandler::AddToRecentConfig(name, 5);
}

void PlotView::OnSaveplotsettingsOther() {
  if (!m_info) return;
  std::string name = m_info->GetConfigName();
  auto handler = m_info->GetPlotSettingsHandler(nullptr);
  // With false as the last argument the user may type a new name and delete configurations.
  PlotSettingsSelectorDialog dialog(this, name, handler, false);
  if (dialog.DoModal() != IDOK) return;
  // Saved under the new name before the plot is moved to it; a cancelled dialog has returned above
  // and leaves both the file and the plot's name alone.
  m_info->SavePlotSettings(name.c_str(), true);
  m_info->SetConfigName(name);
  // The handler is asked for again by the saved name instead of using the one given to the dialog.
  if (auto current = m_info->GetPlotSettingsHandler(name.c_str())) current->UpdateRecentConfigs();
  PlotSettingsHandler::AddToRecentConfig(name, 5);
}

void PlotView::SavePlotSettings(const CString& name) {
  if (!m_info) return;
  // Follows the same convention as the selector: an empty name means the default configuration.
  if (name.IsEmpty())
    m_info->SaveDefaultPlotSettings(true);
  else
    m_info->SavePlotSettings(name, true);
}
