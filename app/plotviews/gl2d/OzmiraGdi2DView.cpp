/*
 * Opens a plot window in two steps: the frame creates an empty view from its runtime class, then
 * SetScatter gives that view its points, axis titles and drawable item. Tool commands from the
 * ribbon and from the context menu take the same way, through the message map into one switch that
 * calls the engine view's handlers; a second switch sets the state of the commands.
 * OpenGdi2DScoresFrame only builds a data series and leaves the opening to OpenGdi2DPlotFrame.
 */
#include "app/plotviews/gl2d/OzmiraGdi2DView.h"

#include <memory>
#include <string>

#include "app/core/CurrentDocument.h"
#include "app/core/MainWindow.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/document/ChildFrames.h"
#include "app/plotviews/gl2d/Gdi2DScatter.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/projectdata/OzProjectData.h"
#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/styles/OvMultiLineLabel.h"
#include "glplot/tools/PlotToolControl.h"
#include "glplot/tools/PlotTools.h"
#include "glplotviews/gdi2d/MarkSignalTool.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/docking/TabClientWnd.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/system/OvSystemInfo.h"

namespace {

// The plot tools' command numbers of the program's plot windows.
constexpr UINT kGdiToolSelect = 12653, kGdiToolZoom = 12661, kGdiToolZoomX = 12660, kGdiToolZoomY = 12662;
constexpr UINT kGdiToolReader = 12663, kGdiToolBlockMark = 12696, kGdiToolXMark = 12697, kGdiToolYMark = 12698;
constexpr UINT kGdiToolZoomOut = 12667;
// The message map of this class has no entries for these three, so choosing them in the context
// menu passes them on to the base class's map.
constexpr UINT kGdiViewCopyCommand = 57634, kGdiViewSettingsCommand = 15124, kGdiViewSaveAsCommand = 57604;

}  // namespace

// Lets OpenChildFrame create the view by its runtime class. That takes the default constructor,
// which is why the points can only arrive afterwards, through SetScatter.
IMPLEMENT_DYNCREATE(OzmiraGdi2DView, CView)

// clang-format off
BEGIN_MESSAGE_MAP(OzmiraGdi2DView, OvPlot::GDI2DView)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_EX(kGdiToolSelect, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolZoom, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolZoomX, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolZoomY, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolReader, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolBlockMark, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolXMark, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolYMark, &OzmiraGdi2DView::OnToolCommandEx)
  ON_COMMAND_EX(kGdiToolZoomOut, &OzmiraGdi2DView::OnToolCommandEx)
  ON_UPDATE_COMMAND_UI(kGdiToolSelect, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolZoom, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolZoomX, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolZoomY, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolReader, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolBlockMark, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolXMark, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolYMark, &OzmiraGdi2DView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kGdiToolZoomOut, &OzmiraGdi2DView::OnUpdateToolCommand)
END_MESSAGE_MAP()
// clang-format on

OzmiraGdi2DView::OzmiraGdi2DView() : GDI2DView(boost::shared_ptr<OvPlot::Plot2D>(new OvPlot::Plot2D)) {}

OzmiraGdi2DView::~OzmiraGdi2DView() = default;

// Can be called before the view has a window. Without a plot or a table it leaves everything as it
// was.
void OzmiraGdi2DView::SetScatter(const boost::shared_ptr<DataSeriesPlot3DData>& table) {
  const boost::shared_ptr<OvPlot::Plot2D> plot = GetPlot();
  if (!plot || !table) return;
  auto data = boost::shared_ptr<Gdi2DScatterData>(new Gdi2DScatterData(table));
  plot->GetHeaderLabel()->SetVisible(false);
  plot->GetFooterLabel()->SetVisible(false);
  plot->SetPlotData(data);
  // These rows must match xRow_ and yRow_ of the table: the last row is x and the one before it y.
  // With 3 rows, row 3 names the horizontal axis and row 2 the vertical one.
  if (ProjectData* rows = table->GetProjectData()) {
    plot->GetAxis()->GetAxis(0).SetTitle(table->VectorName(rows->SizeRows()).GetString());
    plot->GetAxis()->GetAxis(1).SetTitle(table->VectorName(rows->SizeRows() - 1).GetString());
  }
  // The item gets the plot's own marking handler, so points marked with the plot's tools are the
  // ones it draws in the marking colour.
  plot->SetPlotItem(boost::shared_ptr<OvPlot::PlotItem>(new Gdi2DScatterItem(data, plot->GetMarkingHandler())));
  // Cached graphics go first, so that the repaint requested next does not start from the former
  // contents.
  ClearGraphicsCache();
  if (GetSafeHwnd()) Invalidate(TRUE);
}

// TRUE ends the routing of the command here; FALSE would offer it to further handlers.
BOOL OzmiraGdi2DView::OnToolCommandEx(UINT id) {
  OnToolCommand(id);
  return TRUE;
}

// A new tool command needs a case here and in OnUpdateToolCommand, and an entry in both halves of
// the message map; without the map entry the switch is never reached from the ribbon or the menu.
void OzmiraGdi2DView::OnToolCommand(UINT id) {
  switch (id) {
    case kGdiToolSelect:
      OnSelectTool();
      // Before a mark mode was ever chosen the select command has no tool
      // to go back to: block marking, the one the plot starts with.
      if (!OvPlot::SelectToolSwitcher::Instance().IsSelectToolActive()) OnMarkmodeXYMark();
      break;
    case kGdiToolZoom: OnZoomScale(); break;
    case kGdiToolZoomX: OnZoomXScale(); break;
    case kGdiToolZoomY: OnZoomYScale(); break;
    case kGdiToolReader: OnScreenReader(); break;
    case kGdiToolBlockMark: OnMarkmodeXYMark(); break;
    case kGdiToolXMark: OnMarkmodeXmark(); break;
    case kGdiToolYMark: OnMarkmodeYmark(); break;
    case kGdiToolZoomOut: OnZoomBack(); break;
    default: break;
  }
}

void OzmiraGdi2DView::OnUpdateToolCommand(CCmdUI* ui) {
  switch (ui->m_nID) {
    case kGdiToolSelect: OnUpdateSelectTool(ui); break;
    case kGdiToolZoom: OnUpdateZoomXYScale(ui); break;
    case kGdiToolZoomX: OnUpdateZoomXScale(ui); break;
    case kGdiToolZoomY: OnUpdateZoomYScale(ui); break;
    case kGdiToolReader: OnUpdateScreenReader(ui); break;
    case kGdiToolBlockMark: OnUpdateMarkmodeXYMark(ui); break;
    case kGdiToolXMark: OnUpdateMarkmodeXmark(ui); break;
    case kGdiToolYMark: OnUpdateMarkmodeYmark(ui); break;
    case kGdiToolZoomOut: OnUpdateZoomBack(ui); break;
    default: break;
  }
}

// The menu is built anew each time, so its check marks and the grey state of zoom out show the
// moment it opens.
void OzmiraGdi2DView::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  menu.CreatePopupMenu();
  struct Entry {
    UINT id;
    const char* text;
  };
  static const Entry kEntries[] = {{kGdiToolSelect, "&Select"},       {kGdiToolZoom, "&Zoom"},
                                   {kGdiToolZoomOut, "Zoom &out"},    {kGdiToolReader, "Screen &reader"},
                                   {0, nullptr},                      {kGdiViewCopyCommand, "&Copy\tCtrl+C"},
                                   {kGdiViewSettingsCommand, "Plot Settings..."}, {kGdiViewSaveAsCommand, "Sa&ve As..."}};
  for (const Entry& e : kEntries) {
    // An entry without text stands for a separator.
    if (e.text == nullptr) {
      menu.AppendMenu(MF_SEPARATOR);
      continue;
    }
    UINT flags = MF_STRING;
    // Zoom out is greyed when there is no plot or its axis is not zoomed.
    if (e.id == kGdiToolZoomOut && !(GetPlot() && GetPlot()->GetAxis()->IsZoomed())) flags |= MF_GRAYED;
    const OvPlot::Plot2DTool* active = OvPlot::PlotToolControl::Instance().GetActive2DTool();
    if ((e.id == kGdiToolSelect && OvPlot::SelectToolSwitcher::Instance().IsSelectToolActive()) ||
        (e.id == kGdiToolZoom && active == &OvPlot::Zoom2DTool::Instance()) ||
        (e.id == kGdiToolReader && active == &OvPlot::ScreenReaderTool::Instance()))
      flags |= MF_CHECKED;
    menu.AppendMenu(flags, e.id, e.text);
  }
  // A menu opened from the keyboard reports (-1, -1) instead of a mouse position. It then opens at
  // the middle of the view: a client area of 400 by 300 gives (200, 150), which still has to be
  // turned into screen coordinates for TrackPopupMenu.
  if (point.x == -1 && point.y == -1) {
    CRect client;
    GetClientRect(&client);
    point = client.CenterPoint();
    ClientToScreen(&point);
  }
  // TPM_RETURNCMD makes the call return the chosen number instead of sending it; 0 means that the
  // menu was closed without a choice. Sending WM_COMMAND then takes the choice through the message
  // map, like a ribbon command.
  const UINT chosen = menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, point.x, point.y, this);
  if (chosen != 0) SendMessage(WM_COMMAND, chosen, 0);
}

CFrameWnd* OpenGdi2DPlotFrame(OzDataSeries* series, const char* title) {
  // Taken over before anything can fail, so that each early return also deletes the series. Later
  // the table shares it.
  std::shared_ptr<OzDataSeries> owned(series);
  OzmiraMainWindow* main = GetOzmiraMainWindow();
  OzmiraDoc* document = GetOrCreateCurrentDocument();
  if (!owned || main == nullptr || document == nullptr) return nullptr;
  boost::shared_ptr<DataSeriesPlot3DData> table;
  try {
    // The points are fetched before the workspace changes or a frame opens, so a series without
    // data costs the user a message and nothing else. The constructor throws when it gets no
    // table.
    table.reset(new DataSeriesPlot3DData(owned));
  } catch (const Exception& e) {
    OvMessageBox(nullptr, e.Why(), OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
    return nullptr;
  }
  if (main->GetWorkspaceMode() != 3) main->SetWorkspaceMode(3, 0);
  CFrameWnd* frame = OpenChildFrame(nullptr, RUNTIME_CLASS(OzmiraGdi2DView), document, title, nullptr, nullptr);
  // The view sits in the frame as its first pane. The cast gives null for any other kind of
  // window, and the frame is then destroyed rather than left open without a plot.
  auto* view = frame != nullptr ? dynamic_cast<OzmiraGdi2DView*>(frame->GetDlgItem(AFX_IDW_PANE_FIRST)) : nullptr;
  if (view == nullptr) {
    if (frame != nullptr) frame->DestroyWindow();
    return nullptr;
  }
  view->SetScatter(table);
  main->GetTabClient().UpdateContents();
  return frame;
}

// Shows no message when one of the vectors cannot be created; it returns null without opening a
// window.
CFrameWnd* OpenGdi2DScoresFrame() {
  auto series = std::make_unique<OzDataSeries>(OzDataSeries::Default, nullptr);
  auto request = [](int component) {
    OzProjectData* r = OzProjectDataRegistry::Instance().Create("t");
    if (r != nullptr) r->miComponent1 = component;
    return r;
  };
  OzProjectData* x = request(1);
  OzProjectData* y = request(2);
  // Needed although it is never drawn: the table counts its points by the rows beyond x and y.
  // With only two rows size() would be 0 and the plot empty; with this third row there is one
  // point for each column.
  OzProjectData* z = request(2);
  // The requests are not yet part of the series, so those that were created are deleted here;
  // deleting a null one does nothing.
  if (x == nullptr || y == nullptr || z == nullptr) {
    delete x;
    delete y;
    delete z;
    return nullptr;
  }
  // The table's third-axis row is the plot's y; the plotted row is not shown.
  series->SetXAxisSeries(0, x);
  series->AddSeries(z, 0);
  series->SetAxis3DSeries(y);
  // release() hands the series over, since OpenGdi2DPlotFrame becomes its owner even when it
  // fails.
  return OpenGdi2DPlotFrame(series.release(), "Scores t[1] vs. t[2] (GDI+)");
}
