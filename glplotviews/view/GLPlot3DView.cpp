/*
 * Joins a 3D plot to a window: it passes drawing, settings, printing and mouse input on to the
 * plot, the settings dialog and the active tool. Picking is the central path. Select draws the
 * data with names, SetSelection sorts the hits and fires PointsPicked, and the connection made in
 * UpdateDataToStyleMapper hands the names to the plot's marking handler, whose signals then ask
 * for a repaint. Click and tool tip passes use the same path but block that connection and collect
 * the names themselves. A nonzero m_selectionMode means that a rectangle selection is in progress,
 * and SetSelection ends it.
 */
#include "glplotviews/view/GLPlot3DView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

#include <boost/signals2/shared_connection_block.hpp>
#include <boost/signals2/trackable.hpp>

#include "glplot/camera/Camera.h"
#include "glplot/camera/ManipulatedFrame.h"
#include "glplot/context/GLHelpers.h"
#include "glplot/draw/GLContext.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/plots/Plot3DLabels.h"
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/DataToStyleMapper.h"
#include "glplot/styles/InfoLabelFormatter.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplotviews/config/ConfigHandler.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/handlers/Plot3DPropertiesHandler.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/SystemServices.h"

namespace OvPlot {

namespace {

// Command id under which the message map binds both the save command and its menu update handler.
constexpr UINT kGlPlotSaveAs = 57604;
constexpr UINT kGlPlotSetCursor = 0x0020;

// The one tip text buffer of all 3D views.
char g_glPlotTipText[GLPlot3DView::kTipLength + 1];

// Keeps the names of one picking pass.
class SingleClickMarker : public boost::signals2::trackable {
public:
  // The assignment replaces the earlier names, so only the last pass is kept, in the order in
  // which SetSelection sorted it.
  void Picked(MarkingDataHandler::MarkType, const std::vector<unsigned>& names) { m_names = names; }
  const std::vector<unsigned>& Names() const { return m_names; }

private:
  std::vector<unsigned> m_names;
};

// Keeps the names of one picking pass and writes their tip text.
class TooltipTextBuilder : public boost::signals2::trackable {
public:
  // The formatter is held as a plain pointer and must outlive the builder, while the plot is kept
  // alive by its shared pointer.
  TooltipTextBuilder(const boost::shared_ptr<Plot3D>& plot, InfoLabelFormatter* formatter)
      : m_plot(plot), m_formatter(formatter) {}
  void Picked(MarkingDataHandler::MarkType, const std::vector<unsigned>& names) { m_names = names; }
  const std::vector<unsigned>& Names() const { return m_names; }
  std::string Text() const {
    // Gives an empty string when the plot or the formatter is missing, which OnToolTipNotify
    // treats as no tip.
    return m_plot && m_formatter ? m_formatter->FormatIndexVector(*m_plot, m_names) : std::string();
  }

private:
  boost::shared_ptr<Plot3D> m_plot;
  InfoLabelFormatter* m_formatter;
  std::vector<unsigned> m_names;
};

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(GLPlot3DView, GLView)
  {WM_NOTIFY, TTN_NEEDTEXT, 0, 0xFFFF, OZ_THUNK(return OZ_THIS(t)->OnToolTipNotify((UINT)a.wParam, reinterpret_cast<NMHDR*>(a.lParam), &a.result);)},
  ON_WM_KILLFOCUS()
  ON_COMMAND(kGlPlotSaveAs, &GLPlot3DView::OnSavePlotAsCommand)
  ON_UPDATE_COMMAND_UI(kGlPlotSaveAs, &GLPlot3DView::OnUpdateSavePlotAsCommand)
  {WM_MOUSELEAVE, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnMouseLeave(a.wParam, a.lParam); return TRUE;)},
  {kGlPlotSetCursor, 0, 0, 0, OZ_THUNK(a.result = OZ_THIS(t)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(a.wParam)), UINT(LOWORD(a.lParam)), UINT(HIWORD(a.lParam))); return a.result != 0;)},
END_MESSAGE_MAP()
// clang-format on

GLPlot3DView::GLPlot3DView()
    : BasePropertyPageHelper(0),
      m_propertiesHandler(std::make_unique<Plot3DPropertiesHandler>()),
      m_formatter(new InfoLabelFormatter) {
  // A Shift click belongs to the rectangle selection, not to the camera.
  SetMouseBinding(int(ShiftModifier) | int(OvMouseEvent::LeftButton), ClickActionNone, false, OvMouseEvent::NoButton);
  // The listener gets a plain pointer that the view goes on owning, so the destructor has to
  // disconnect before it releases the handler.
  PropertyPageListener::Connect(m_propertiesHandler.get());
}

// The order matters: the listener lets go of the properties handler before that is destroyed, and
// the signal connections are cut while the view is still whole, because two of their slots hold a
// plain pointer to it.
GLPlot3DView::~GLPlot3DView() {
  m_configHandler.reset();
  PropertyPageListener::Disconnect();
  m_markingConnection.disconnect();
  m_markedConnection.disconnect();
  m_highlightedConnection.disconnect();
  m_propertiesHandler.reset();
  m_tip.reset();
}

// Only stores the handler. SetPlot is what reads the configuration from it, so a plot that is
// already set does not change here.
void GLPlot3DView::SetConfigHandler(const boost::shared_ptr<ConfigHandler>& handler) { m_configHandler = handler; }

boost::shared_ptr<ConfigHandler> GLPlot3DView::GetConfigHandler() { return m_configHandler; }

// The properties handler holds the plot and the view keeps no second pointer, so the dialog pages
// and the view work on the same one. The result may be null.
boost::shared_ptr<Plot3D> GLPlot3DView::GetPlot() const { return m_propertiesHandler->GetPlot(); }

boost::shared_ptr<InfoLabelFormatter> GLPlot3DView::GetInfoLabelFormatter() const { return m_formatter; }

// A null plot is accepted and replaces the current one. A new plot takes over the view's camera,
// and gets the configuration only if a handler is set and its file loads.
void GLPlot3DView::SetPlot(boost::shared_ptr<Plot3D> plot) {
  m_propertiesHandler->SetPlot(plot);
  if (plot) plot->SetCamera(GetCamera());
  if (plot && m_configHandler && m_configHandler->Load()) plot->SetConfig(m_configHandler->GetConfig());
  // A plot can be set before the window or its GL context exists, and then the GL set-up is
  // skipped here. Otherwise the context must be current while InitGL runs.
  if (GetSafeHwnd() && IsContextInitialized()) {
    MakeCurrent();
    InitGL();
    DoneCurrent();
  }
}

void GLPlot3DView::GrowSelectBuffer() {
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot || !plot->GetData()) return;
  // Every hit record of one picked point takes four entries.
  const long long points = plot->GetData()->size();
  // The buffer only grows, with 8 entries to spare. With 1000 points, a buffer of fewer than 4000
  // entries is set to 4008, and a larger one stays as it is. The product is formed in 64 bits so
  // that the comparison does not overflow.
  if (points > 0 && SelectBufferSize() < 4 * points) SetSelectBufferSize(int(4 * points + 8));
}

// The plot engine draws a plot only once it has data.
boost::shared_ptr<Plot3D> GLPlot3DView::DrawablePlot() const {
  boost::shared_ptr<Plot3D> plot = GetPlot();
  return plot && plot->GetData() ? plot : boost::shared_ptr<Plot3D>();
}

// Does nothing until the plot has data. The select buffer is sized first, and the signals are
// connected last, after the plot has been initialized.
void GLPlot3DView::Init() {
  const boost::shared_ptr<Plot3D> plot = DrawablePlot();
  if (!plot) return;
  GrowSelectBuffer();
  plot->Init();
  UpdateDataToStyleMapper();
}

// To be called after the plot or its data changed: the mapper may be a new one and the point count
// higher, so the connections and the buffer size are renewed before the pages and the picture are
// refreshed.
bool GLPlot3DView::Update() {
  UpdateDataToStyleMapper();
  GrowSelectBuffer();
  m_propertiesHandler->UpdatePropertyHandlers();
  OvSettingsDialog* dialog = OvSettingsDialog::Instance();
  // The dialog is one instance for the whole program, so it is refreshed only while its window
  // exists and is visible.
  if (dialog->GetSafeHwnd() && dialog->IsWindowVisible()) dialog->UpdatePropertyHandler();
  Redraw();
  return BasePropertyPageHelper::Update();
}

void GLPlot3DView::Redraw() {
  // Invalidate only queues a paint message, so this can be called from signal slots and several
  // times in a row without drawing each time.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void GLPlot3DView::InitGLContext(GLContext& context) {
  GLView::InitGLContext(context);
  if (const boost::shared_ptr<Plot3D> plot = DrawablePlot()) plot->InitGLContext(context);
}

void GLPlot3DView::Draw() {
  if (const boost::shared_ptr<Plot3D> plot = DrawablePlot()) plot->Draw();
  // Drawn after the plot so that the rectangle lies on top, and also when there is no plot to
  // draw.
  if (m_selectionMode != 0) DrawSelectionRectangle(m_selectionRect, GetSelectionColor());
}

void GLPlot3DView::FastDraw() {
  if (const boost::shared_ptr<Plot3D> plot = DrawablePlot()) plot->FastDraw();
  if (m_selectionMode != 0) DrawSelectionRectangle(m_selectionRect, GetSelectionColor());
}

void GLPlot3DView::DrawToGLContext(GLContext& context) {
  if (const boost::shared_ptr<Plot3D> plot = DrawablePlot()) plot->DrawToGLContext(context);
  if (m_selectionMode != 0) context.DrawSelectionRectangle(m_selectionRect, GetSelectionColor());
}

void GLPlot3DView::DrawWithNames() {
  // The names given out here are the numbers that SetSelection later reads from the select buffer.
  if (const boost::shared_ptr<Plot3D> plot = DrawablePlot()) plot->DrawDataWithNames();
}

// Windows stores a COLORREF as 0x00BBGGRR, while the drawing code gets red in the high position,
// so red and blue change places. A highlight colour of 0x00D77800 becomes 0x000078D7. Two special
// values give opaque white instead.
unsigned GLPlot3DView::GetSelectionColor() const {
  const COLORREF system = GetSysColor(COLOR_HIGHLIGHT);
  if (system == 0xFF000000u || system == 0xFFFFFFFFu) return 0xFFFFFFFFu;
  return ((system & 0xFFu) << 16) | (system & 0xFF00u) | ((system >> 16) & 0xFFu);
}

void GLPlot3DView::SetSelection(int hits) {
  // OpenGL reports a negative count when the hits did not fit into the select buffer. The
  // rectangle mode then ends without a signal, so the marks stay as they were. A count of zero
  // goes on and sends an empty list.
  if (hits < 0) {
    m_selectionMode = 0;
    return;
  }
  // Nearest first (by the middle of each hit's depth range), each name once.
  std::set<std::pair<float, unsigned>> ordered;
  const std::uint32_t* buffer = SelectBuffer();
  const long long entries = SelectBufferSize();
  // Reads a record only if its fourth entry is still inside the buffer, whatever hit count came
  // in. With 4008 entries the last index is 1001, since 4 * 1001 + 3 is 4007.
  for (long long i = 0; i < hits && buffer != nullptr && 4 * i + 3 < entries; ++i) {
    const std::uint32_t minimum = buffer[4 * i + 1], maximum = buffer[4 * i + 2];
    // Depths are unsigned 32-bit values, so the key runs from 0 to about 2. A minimum of
    // 0x40000000 and a maximum of 0x80000000 have their middle at 1610612736, which gives 0.75.
    // Working in double keeps the sum from wrapping around. Hits with equal keys are ordered by
    // name.
    const float key = float((double(minimum) + double(maximum - minimum) / 2.0) * std::ldexp(1.0, -31));
    ordered.emplace(key, buffer[4 * i + 3]);
  }
  std::vector<unsigned> names;
  names.reserve(ordered.size());
  for (const auto& entry : ordered) names.push_back(entry.second);
  // The mode is copied and cleared before the signal goes out, so slots already find the selection
  // finished and a repaint no longer shows the rectangle. Outside a rectangle selection the type
  // sent is 0.
  const int mode = m_selectionMode;
  m_selectionMode = 0;
  PointsPicked(static_cast<MarkingDataHandler::MarkType>(mode), names);
}

// Called from both Init and Update, so the old connections are cut first. Otherwise one pick would
// reach MarkValues twice, or go to the handler of a plot that is no longer shown. Without a plot,
// mapper or handler the view stays disconnected.
void GLPlot3DView::UpdateDataToStyleMapper() {
  m_markingConnection.disconnect();
  m_markedConnection.disconnect();
  m_highlightedConnection.disconnect();
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot || !plot->GetDataToStyleMapper()) return;
  const boost::shared_ptr<MarkingDataHandler> handler = plot->GetDataToStyleMapper()->GetMarkingHandler();
  if (!handler) return;
  // The slot captures the plain view pointer and the handler may outlive the view, so this
  // connection must be cut before the view is gone.
  m_markedConnection =
      handler->MarkedPointsChanged.connect([this](const MarkingDataHandler& h) { OnMarkedPointsUpdated(h); });
  m_highlightedConnection = handler->HighlightedPointsChanged.connect(
      [this](const std::vector<unsigned>& points) { OnHighlightedPointsUpdated(points); });
  // The connection keeps the handler alive as long as it lasts.
  m_markingConnection = PointsPicked.connect(
      [handler](MarkingDataHandler::MarkType type, const std::vector<unsigned>& names) { handler->MarkValues(type, names); });
}

void GLPlot3DView::OnMarkedPointsUpdated(const MarkingDataHandler&) { Redraw(); }

void GLPlot3DView::OnHighlightedPointsUpdated(const std::vector<unsigned>&) { Redraw(); }

// ---- settings file ------------------------------------------------------------------

void GLPlot3DView::InitFromConfig(const ConfigNode& node) {
  GLView::InitFromConfig(node);
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  // A settings tree without a "Plot" child leaves the plot's own settings untouched.
  if (plot && node.HasChild("Plot")) plot->InitFromConfig(node.GetChild("Plot"));
}

void GLPlot3DView::SaveToConfig(ConfigNode& node) const {
  GLView::SaveToConfig(node);
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot) return;
  // Uses an existing "Plot" child again, so repeated saves do not pile up nodes.
  ConfigNode child = GetOrAddChild(node, "Plot");
  plot->SaveToConfig(child);
}

// Each failure shows a message and returns before anything in the view or plot is changed.
void GLPlot3DView::LoadPlotSettings() {
  if (!m_configHandler) {
    OvMessageBox(this, "No plot settings to load.", "", MB_OK);
    return;
  }
  if (!m_configHandler->Load()) {
    OvMessageBox(this, ("Could not load the plot settings file: " + m_configHandler->GetFile()).c_str(), "", MB_OK);
    return;
  }
  const boost::shared_ptr<ConfigNode> root = m_configHandler->GetRootNode();
  if (!root) {
    OvMessageBox(this, "The plot settings file is not formatted correctly.\nPlot settings is not loaded", "", MB_OK);
    return;
  }
  // Updates are switched off while the settings are applied piece by piece. A return added before
  // the matching call below would leave them off.
  SetUpdateGL(false);
  InitFromConfig(*root);
  if (const boost::shared_ptr<Plot3D> plot = GetPlot()) plot->SetConfig(m_configHandler->GetConfig());
  // Comes after both the tree and the configuration are applied, so that the property pages show
  // the final values.
  m_propertiesHandler->UpdatePropertyHandlers();
  SetUpdateGL(true);
}

void GLPlot3DView::OnSavePlotSettings() {
  if (!m_configHandler) return;
  const boost::shared_ptr<ConfigNode> root = m_configHandler->GetRootNode();
  if (!root) return;
  // Writes into the handler's tree in memory first and then saves that to the file, so after a
  // failed save the tree already holds the new values.
  SaveToConfig(*root);
  if (!m_configHandler->Save())
    OvMessageBox(this, ("Failed to save to plot settings at: " + m_configHandler->GetFile()).c_str(), "", MB_OK);
}

// Takes the camera from the handler's settings tree without calling Load, and leaves the other
// settings alone. Without a handler or tree the camera stays as it is.
void GLPlot3DView::ResetToDefaultCamera() {
  if (!m_configHandler) return;
  MakeCurrent();
  if (const boost::shared_ptr<ConfigNode> root = m_configHandler->GetRootNode()) {
    SetUpdateGL(false);
    InitCameraFromConfig(*root);
    SetUpdateGL(true);
    Redraw();
  }
  DoneCurrent();
}

// ---- settings dialog ----------------------------------------------------------------

void GLPlot3DView::OnPlotSettings() { OvSettingsDialog::Instance()->ToggleWindow(m_propertiesHandler.get(), std::string()); }

void GLPlot3DView::ShowProperties(const std::string& node) {
  OvSettingsDialog::Instance()->ShowDialog(m_propertiesHandler.get(), node);
}

void GLPlot3DView::AddProperties(OvSettingsDialog* dialog) { m_propertiesHandler->AddProperties(dialog); }

std::string GLPlot3DView::GetPreferredActiveHandler() { return m_propertiesHandler->GetPreferredActiveHandler(); }

bool GLPlot3DView::RunDefaultAction(OvMouseEvent* e) {
  // False tells the caller that the event was not used. This covers a null event, other buttons
  // and, below, a missing plot.
  if (e == nullptr || e->button != OvMouseEvent::LeftButton) return false;
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot) return false;
  MakeCurrent();
  // The area under the mouse decides which settings page opens. It is looked up with the context
  // current, and the context is released before the dialog is shown.
  const PlotPartEnum::Part part = plot->GetArea(OvPoint(e->x, e->y));
  const std::string node = m_propertiesHandler->GetAreaHandlerString(part);
  DoneCurrent();
  OvSettingsDialog::Instance()->ShowDialog(m_propertiesHandler.get(), node);
  return true;
}

void GLPlot3DView::AddSpecialMarkedLabels() {
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot || !plot->GetDataToStyleMapper() || !plot->GetLabels()) return;
  const boost::shared_ptr<MarkingDataHandler> marking = plot->GetDataToStyleMapper()->GetMarkingHandler();
  if (!marking) return;
  std::vector<unsigned> points;
  // Only the points of marking index 0 get labels, whereas AddSpecialMarkedStyles goes through all
  // the indices.
  marking->GetMarkedPoints(0, points);
  if (points.empty()) return;
  const unsigned group = plot->GetLabels()->AddSpecialLabels(points);
  const std::string node = m_propertiesHandler->GetAreaHandlerString(PlotPartEnum::Labels);
  const std::shared_ptr<OvSettingsHandler> labels = m_propertiesHandler->GetSettingsHandler(node);
  // The number of the new label group selects its own page, so the user lands directly on what was
  // just added.
  if (labels) ShowProperties(labels->GetHandlerString(group));
}

void GLPlot3DView::AddSpecialMarkedStyles() {
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot || !plot->GetDataToStyleMapper()) return;
  const boost::shared_ptr<DataToStyleMapper> mapper = plot->GetDataToStyleMapper();
  const boost::shared_ptr<MarkingDataHandler> marking = mapper->GetMarkingHandler();
  if (!marking) return;
  const int highest = marking->GetMaxMarkingIndex();
  bool added = false;
  unsigned first = 0;
  // Each marking index that has points gets a style of its own. If 0 and 2 have points and 1 is
  // empty, two styles are added and the dialog opens on the one for index 0.
  for (int index = 0; index <= highest; ++index) {
    std::vector<unsigned> points;
    marking->GetMarkedPoints(index, points);
    if (points.empty()) continue;
    const unsigned style = mapper->AddSpecialStyles(points);
    // The separate flag is needed because first starts at 0, so its value alone does not tell
    // whether a style was added.
    if (!added) first = style;
    added = true;
  }
  if (!added) return;
  const std::string node = m_propertiesHandler->GetAreaHandlerString(PlotPartEnum::Symbols);
  const std::shared_ptr<OvSettingsHandler> symbols = m_propertiesHandler->GetSettingsHandler(node);
  if (symbols) ShowProperties(symbols->GetHandlerString(first));
}

CFrameWnd* GLPlot3DView::GetFrameParent() const {
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
    // The search ends at a dialog, so a view inside one gets null even if a frame window lies
    // further up.
    if (dynamic_cast<CDialog*>(parent) != nullptr) return nullptr;
  }
  return nullptr;
}

// ---- tools --------------------------------------------------------------------------

void GLPlot3DView::OnZoomScale() { PlotToolControl::Instance().ChangeState(&ZoomTool::Instance()); }
void GLPlot3DView::OnSelectTool() { PlotToolControl::Instance().ChangeState(&SelectTool::Instance()); }
void GLPlot3DView::OnNoTool() { PlotToolControl::Instance().ChangeState(nullptr); }
// Each tool is a single shared instance, so comparing addresses is enough. The tool control is
// shared as well, so this answer is the same for all views.
bool GLPlot3DView::IsZoomScaleActive() const { return PlotToolControl::Instance().GetActiveTool() == &ZoomTool::Instance(); }
bool GLPlot3DView::IsSelectToolActive() const {
  return PlotToolControl::Instance().GetActiveTool() == &SelectTool::Instance();
}
void GLPlot3DView::OnUpdateZoomScale(CCmdUI* ui) { ui->SetCheck(IsZoomScaleActive()); }
void GLPlot3DView::OnUpdateSelectTool(CCmdUI* ui) { ui->SetCheck(IsSelectToolActive()); }
void GLPlot3DView::OnUpdateSavePlotAs(CCmdUI* ui) {
  ui->Enable(TRUE);
  ui->SetText("Sa&ve Plot As...");
}

// ---- printing -----------------------------------------------------------------------

void GLPlot3DView::PreparePrinting(unsigned width, unsigned height, unsigned dpi) {
  // The base class goes first, so that the pixel ratio below is taken from the camera after the
  // print size has been handed over.
  GLView::PreparePrinting(width, height, dpi);
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot || !GetCamera()) return;
  const float ratio = GetCamera()->PixelGLRatio(Vector3D(2, 0, 0));
  // EndPrinting puts this value back, so the calls must come in pairs. A second preparation in
  // between would store the print scale as the one to restore.
  m_savedFontScale = plot->GetFontScale();
  plot->SetFontScale(ratio);
}

void GLPlot3DView::EndPrinting() {
  GLView::EndPrinting();
  if (const boost::shared_ptr<Plot3D> plot = GetPlot()) plot->SetFontScale(m_savedFontScale);
}

// ---- input --------------------------------------------------------------------------

bool GLPlot3DView::MousePressEvent(OvMouseEvent* e) {
  // The active tool sees the event first, and if it uses it, neither the selection nor the camera
  // gets it. The other input handlers keep the same order.
  if (PlotToolControl::Instance().MousePressEvent(GetPlot(), e)) {
    Redraw();
    return true;
  }
  const OvPointF at(float(e->x), float(e->y));
  // Starts as an empty rectangle at the mouse position, and MouseMoveEvent then moves only its
  // second corner.
  m_selectionRect = OvRectF::CreateRect(at, at);
  const int modifiers = e->modifiers & (ShiftModifier | ControlModifier | AltModifier);
  // The modifiers must match exactly, so Ctrl and Shift together start no selection. Both mark
  // types have to differ from 0, which stands for no selection.
  if (e->button == OvMouseEvent::LeftButton && modifiers == ControlModifier) m_selectionMode = MarkingDataHandler::MarkToggle;
  else if (e->button == OvMouseEvent::LeftButton && modifiers == ShiftModifier)
    m_selectionMode = MarkingDataHandler::MarkIntersect;
  return GLView::MousePressEvent(e);
}

bool GLPlot3DView::MouseMoveEvent(OvMouseEvent* e) {
  if (PlotToolControl::Instance().MouseMoveEvent(GetPlot(), e)) {
    Redraw();
    return true;
  }
  // The rectangle does not follow the mouse while the camera is being moved.
  const bool manipulated = GetCamera() && GetCamera()->GetFrame() && GetCamera()->GetFrame()->IsManipulated();
  if (!manipulated && m_selectionMode != 0) {
    m_selectionRect.SetBottomRight(OvPointF(float(e->x), float(e->y)));
    Redraw();
  }
  return GLView::MouseMoveEvent(e);
}

bool GLPlot3DView::MouseReleaseEvent(OvMouseEvent* e) {
  if (PlotToolControl::Instance().MouseReleaseEvent(GetPlot(), e)) {
    Redraw();
    return true;
  }
  if (m_selectionMode != 0) {
    // A drag up or to the left gives a negative size. From (120, 80) to (100, 60) this yields 20
    // by 20 pixels around (110, 70), and that centre and size describe the pick region.
    m_selectionRect = m_selectionRect.Normalized();
    // A click without dragging still picks in a 4 x 4 pixel square.
    SetSelectRegionWidth(std::max(int(m_selectionRect.Width()), 4));
    SetSelectRegionHeight(std::max(int(m_selectionRect.Height()), 4));
    Select(m_selectionRect.Center());
    Redraw();
    // Select has finished by now, so the small region can be put back. Without this, later click
    // and tool tip picks would use the size of the last rectangle.
    SetSelectRegionWidth(3);
    SetSelectRegionHeight(3);
  }
  return GLView::MouseReleaseEvent(e);
}

bool GLPlot3DView::MouseClickEvent(OvMouseEvent* e) {
  if (e == nullptr || e->button != OvMouseEvent::LeftButton) return false;
  SingleClickMarker marker;
  {
    // This pass only looks: it must not reach the marking handler.
    boost::signals2::shared_connection_block block(m_markingConnection);
    // The scoped connection ends with this block, before the marker goes away. boost::bind also
    // lets the signal see the trackable marker, which a lambda would hide. Select fires the signal
    // before it returns, so the names are ready right after the block.
    boost::signals2::scoped_connection collect = PointsPicked.connect(
        boost::bind(&SingleClickMarker::Picked, &marker, boost::placeholders::_1, boost::placeholders::_2));
    Select(OvPointF(float(e->x), float(e->y)));
  }
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  const boost::shared_ptr<MarkingDataHandler> marking =
      plot && plot->GetDataToStyleMapper() ? plot->GetDataToStyleMapper()->GetMarkingHandler()
                                          : boost::shared_ptr<MarkingDataHandler>();
  if (!marking) return true;
  if (!marker.Names().empty()) {
    // Clicks with Ctrl or Shift are left to the rectangle selection, since MarkNew here would
    // replace its result.
    if ((e->modifiers & (ControlModifier | ShiftModifier)) == 0) marking->MarkValues(MarkingDataHandler::MarkNew, marker.Names());
  } else {
    // A click that hits no point takes away both the highlight and the marks.
    marking->ClearHighlightedPoints();
    marking->ClearMarkedPoints(-1);
  }
  return true;
}

bool GLPlot3DView::MouseDoubleClickEvent(OvMouseEvent* e) {
  if (PlotToolControl::Instance().MouseDoubleClickEvent(GetPlot(), e)) {
    CWnd::ReleaseCapture();
    Redraw();
    return true;
  }
  if (GLView::MouseDoubleClickEvent(e)) return true;
  // The mouse capture is given up before the default action can open the dialog, because mouse
  // messages would otherwise keep coming to this window.
  if (e != nullptr && e->button == OvMouseEvent::LeftButton) CWnd::ReleaseCapture();
  return RunDefaultAction(e);
}

bool GLPlot3DView::WheelEvent(OvWheelEvent* e) {
  if (PlotToolControl::Instance().WheelEvent(GetPlot(), e)) {
    Redraw();
    return true;
  }
  return GLView::WheelEvent(e);
}

bool GLPlot3DView::KeyPressEvent(OvKeyEvent* e) {
  if (PlotToolControl::Instance().KeyPressEvent(GetPlot(), e)) {
    Redraw();
    return true;
  }
  return GLView::KeyPressEvent(e);
}

// ---- tool tips ----------------------------------------------------------------------

InfoTipWnd* GLPlot3DView::GetInfoTipWnd() {
  // The tip window is created on first use, as it needs this view as its parent window.
  if (!m_tip) {
    m_tip = std::make_unique<InfoTipWnd>();
    m_tip->Create(this, true, false);
  }
  return m_tip.get();
}

BOOL GLPlot3DView::PreTranslateMessage(void* msg) {
  InfoTipWnd* tip = GetInfoTipWnd();
  // The tip control learns of mouse movement over the view only through the messages relayed to
  // it.
  if (tip != nullptr && tip->GetSafeHwnd()) tip->RelayEvent(static_cast<const MSG*>(msg));
  return GLView::PreTranslateMessage(msg);
}

void GLPlot3DView::OnKillFocus(CWnd*) {
  Default();
  // Tests the member directly, so that losing the focus does not create a tip window.
  if (m_tip) m_tip->Pop();
}

BOOL GLPlot3DView::OnToolTipNotify(UINT, NMHDR* header, LRESULT* result) {
  const ManipulatedCameraFrame* frame = GetCamera() ? GetCamera()->GetFrame() : nullptr;
  // A pick during a rectangle drag would let SetSelection clear the mode and so end the drag.
  // While the camera moves or spins, no tip is given either.
  if (m_selectionMode != 0 || (frame && (frame->IsManipulated() || frame->IsSpinning()))) return FALSE;
  if (result) *result = 0;
  if (header == nullptr || header->idFrom != 1) return FALSE;
  auto* text = reinterpret_cast<TOOLTIPTEXT*>(header);
  g_glPlotTipText[0] = 0;
  // The control reads the text after this method has returned, so it must lie in a buffer that
  // lasts. It is emptied first, so that each early return below leaves an empty text. The next
  // request from any 3D view overwrites it.
  text->lpszText = g_glPlotTipText;
  text->szText[0] = 0;
  text->hinst = nullptr;
  const boost::shared_ptr<Plot3D> plot = GetPlot();
  if (!plot) return FALSE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  ScreenToClient(&cursor);
  TooltipTextBuilder builder(plot, m_formatter.get());
  {
    // Hovering must not change the marks, so the marking handler is cut off during this pass and
    // only the builder receives the names.
    boost::signals2::shared_connection_block block(m_markingConnection);
    boost::signals2::scoped_connection collect = PointsPicked.connect(
        boost::bind(&TooltipTextBuilder::Picked, &builder, boost::placeholders::_1, boost::placeholders::_2));
    Select(OvPointF(float(cursor.x), float(cursor.y)));
  }
  if (builder.Names().empty()) return FALSE;
  if (plot->GetDataToStyleMapper() && plot->GetDataToStyleMapper()->GetMarkingHandler())
    plot->GetDataToStyleMapper()->GetMarkingHandler()->HighlightPoint(builder.Names().front());
  const std::string tip = builder.Text();
  if (tip.empty()) return FALSE;
  // Longer texts are cut at kTipLength, and the buffer has one more char for the closing zero.
  const std::size_t n = std::min(tip.size(), kTipLength);
  std::memcpy(g_glPlotTipText, tip.data(), n);
  g_glPlotTipText[n] = 0;
  return TRUE;
}

LRESULT GLPlot3DView::OnMouseLeave(WPARAM, LPARAM) {
  MakeCurrent();
  // The tool decides whether leaving the window changes the picture, and only then is a repaint
  // asked for.
  if (PlotToolControl::Instance().MouseLeaveEvent()) Redraw();
  DoneCurrent();
  return 0;
}

BOOL GLPlot3DView::OnSetCursor(CWnd* window, UINT, UINT) {
  if (window == nullptr) return FALSE;
  CPoint cursor;
  ::GetCursorPos(&cursor);
  // The position is converted to the client area of the window named in the message, the
  // coordinates the tool is given.
  window->ScreenToClient(&cursor);
  if (PlotToolControl::Instance().SetCursor(GetPlot(), OvPoint(cursor.x, cursor.y))) return TRUE;
  // If the tool sets no cursor, the default handling chooses the usual one.
  return BOOL(Default());
}

}  // namespace OvPlot
