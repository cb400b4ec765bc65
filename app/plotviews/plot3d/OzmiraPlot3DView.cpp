// The 3D plot window of the program.
#include "app/plotviews/plot3d/OzmiraPlot3DView.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "app/core/DialogCommands.h"

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentObjects.h"
#include "app/dataseries/ColorObservationData.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzmiraPlotView.h"
#include "app/plotviews/plot3d/DataSeriesPlot3DData.h"
#include "app/plotviews/plot3d/Oz3DMarkingHandler.h"
#include "app/plotviews/plot3d/Plot3DColoring.h"
#include "app/plotviews/plot3d/Plot3DTitles.h"
#include "app/plotviews/plot3d/ProjectDataInfoLabelFormatter.h"
#include "app/plotviews/plot3d/ProjectDataPlot3DRegion.h"
#include "app/project/OzmiraProject.h"
#include "glplot/axes/Axis.h"
#include "glplot/camera/Camera.h"
#include "glplot/plots/Plot3D.h"
#include "glplotviews/config/ConfigHandler.h"
#include "platform/window/InputDelivery.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/gl/GLContext.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CFrameWnd.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/system/OvSystemInfo.h"

// The class macros paste the base's name: it is named without its
// namespace. The 3D plot view has no runtime class of its own, so the
// runtime chain goes on at the OpenGL view.
using OvPlot::GLPlot3DView;
using OvPlot::GLView;

IMPLEMENT_DYNCREATE(OzmiraPlot3DView, GLView)

BEGIN_MESSAGE_MAP(OzmiraPlot3DView, GLPlot3DView)
ON_WM_CREATE()
ON_WM_CONTEXTMENU()
ON_COMMAND(OzmiraPlot3DView::kSavePlotAs, &OzmiraPlot3DView::OnSavePlotAsCommand)
ON_COMMAND(OzmiraPlot3DView::kPlotSettings, &OzmiraPlot3DView::OnPlotSettingsCommand)
ON_COMMAND(OzmiraPlot3DView::kSaveDefaultPlotSettings, &OzmiraPlot3DView::OnSavePlotSettingsCommand)
ON_COMMAND(OzmiraPlot3DView::kSelectTool, &OzmiraPlot3DView::OnSelectToolCommand)
ON_UPDATE_COMMAND_UI(OzmiraPlot3DView::kSelectTool, &OzmiraPlot3DView::OnUpdateSelectToolCommand)
ON_COMMAND(OzmiraPlot3DView::kZoomTool, &OzmiraPlot3DView::OnZoomToolCommand)
ON_UPDATE_COMMAND_UI(OzmiraPlot3DView::kZoomTool, &OzmiraPlot3DView::OnUpdateZoomToolCommand)
ON_COMMAND(OzmiraPlot3DView::kZoomToolXY, &OzmiraPlot3DView::OnZoomToolCommand)
ON_UPDATE_COMMAND_UI(OzmiraPlot3DView::kZoomToolXY, &OzmiraPlot3DView::OnUpdateZoomToolCommand)
ON_COMMAND(OzmiraPlot3DView::kZoomOut, &OzmiraPlot3DView::OnZoomOutCommand)
ON_UPDATE_COMMAND_UI(OzmiraPlot3DView::kZoomOut, &OzmiraPlot3DView::OnUpdateZoomOutCommand)
END_MESSAGE_MAP()

// The commands of the 3D plot's menu and of the ribbon that open a dialog on a 3D plot.
const dialogcommands::Registrar kPlot3DViewDialogCommands{
    {33064, dialogcommands::Needs::Plot3D},  // Save plot or list as
    {57604, dialogcommands::Needs::Plot3D},  // the menu's Save as
    {57607, dialogcommands::Needs::Plot3D},  // the menu's Print
    {32771, dialogcommands::Needs::Plot3D, true},  // Plot settings, beside the plot
};

OzmiraPlot3DView::OzmiraPlot3DView() = default;

OzmiraPlot3DView::~OzmiraPlot3DView() {
  // The order goes from users to what they use. The marking handler and the region were given
  // plain pointers to the table or series held through data_, so data_ is released last.
  DeleteRC();
  title_ = CString();
  marker_.reset();
  coloring_.reset();
  region_.reset();
  data_.reset();
}

int OzmiraPlot3DView::OnCreate(void* createStruct) {
  // A plot may have been assembled before the window exists, and its colouring is then set up
  // again here. Without data there is nothing to colour yet, and CreatePlot3D does it later.
  if (data_) {
    SetupColoring(GetPlot());
    SetEqualAxisProportions(GetPlot());
  }
  return OvPlot::GLView::OnCreate(createStruct);
}

void OzmiraPlot3DView::OnContextMenu(CWnd*, CPoint point) {
  OzmiraPlotView::ShowContextMiniToolBar(kContextPopup, ui::ContextMenuPoint(*this, point));
}

void OzmiraPlot3DView::OnUpdateSelectToolCommand(CCmdUI* ui) {
  ui->Enable(GetPlot() != nullptr);
  OnUpdateSelectTool(ui);
}

void OzmiraPlot3DView::OnUpdateZoomToolCommand(CCmdUI* ui) {
  ui->Enable(GetPlot() != nullptr);
  OnUpdateZoomScale(ui);
}

void OzmiraPlot3DView::OnZoomOutCommand() {
  const boost::shared_ptr<OvPlot::Plot3D> plot = GetPlot();
  // The command checks the zoom state itself and does not rely on the menu entry having been
  // disabled.
  if (!plot || !plot->GetAxis()->IsZoomed()) return;
  plot->GetAxis()->ZoomBack();
  if (IsWindow()) Invalidate();
}

void OzmiraPlot3DView::OnUpdateZoomOutCommand(CCmdUI* ui) {
  const boost::shared_ptr<OvPlot::Plot3D> plot = GetPlot();
  ui->Enable(plot && plot->GetAxis()->IsZoomed());
}

void OzmiraPlot3DView::PlaceCamera() {
  // The plot's cube spans -1 .. 1 on every axis; titles and tick labels
  // stand outside it.
  OvPlot::Camera* camera = GetCamera();
  // The corners of the cube lie at √3, about 1.73, from the centre, so a radius of 2 leaves a
  // margin for the text around it. The camera stands about 6.3 away, well outside that sphere.
  camera->SetSceneCenter(OvPlot::Vector3D(0, 0, 0));
  camera->SetSceneRadius(2.0f);
  camera->SetPosition(OvPlot::Vector3D(2.5f, 3.0f, 5.0f));
  camera->LookAt(OvPlot::Vector3D(0, 0, 0));
  camera->ShowEntireScene();
}

void OzmiraPlot3DView::CreatePlot3D(const boost::shared_ptr<DataSeriesPlot3DData>& data) {
  // The data is stored first, because SetupColoring returns early without it and the marking
  // handler reaches the series through this view's GetDataSeries.
  data_ = data;
  boost::shared_ptr<OvPlot::Plot3D> plot(new OvPlot::Plot3D(GetCamera()));
  // The settings come first, so that every part finds its node when set.
  boost::shared_ptr<OvPlot::ConfigHandler> settings(new OvPlot::ConfigHandler);
  const bool loaded = settings->Load();
  if (loaded) plot->SetConfig(settings->GetConfig());
  plot->SetData(data_);
  plot->SetStyles(data_);
  plot->SetLabels(data_);
  // The region receives plain pointers to the current table and series. Update has to hand it the
  // new ones after each refresh.
  region_.reset(new ProjectDataPlot3DRegion(data_->GetProjectData(), data_->GetDataSeries()));
  plot->SetRegions(region_);
  plot->SetRegionStyles(region_);
  data_->UpdateStyles();
  region_->UpdateRegionStyles();
  // The new plot is passed explicitly, since GetPlot does not return it until SetPlot has run.
  SetupColoring(plot);
  SetEqualAxisProportions(plot);
  SetPlot(plot);
  // This must follow SetPlot: the override applies the settings to GetPlot's plot, which would
  // otherwise be the previous one or none.
  SetConfigHandler(settings);
  PlaceCamera();
  // A settings file that does not load leaves the plot with its defaults,
  // without a message each time a window opens.
  if (loaded) LoadPlotSettings();
  UpdateDataToStyleMapper();
  if (IsWindow()) Invalidate();
}

void OzmiraPlot3DView::SetConfigHandler(const boost::shared_ptr<OvPlot::ConfigHandler>& handler) {
  OvPlot::GLPlot3DView::SetConfigHandler(handler);
  const boost::shared_ptr<OvPlot::Plot3D> plot = GetPlot();
  // With a null handler, no plot or a failed load, the base still gets the handler, but the plot's
  // configuration stays as it is.
  if (handler && plot && handler->Load()) plot->SetConfig(handler->GetConfig());
}

// Chooses one mapper in a fixed order: a continuous colour ramp if the series has colour-by
// values, then colour classes, then variable blocks, and finally one style per Z series. Marking
// handler, mapper, legend and tooltips are made anew on each call, because they are built around
// the current table and a refresh may replace it.
void OzmiraPlot3DView::SetupColoring(boost::shared_ptr<OvPlot::Plot3D> plot) {
  if (!plot) plot = GetPlot();
  if (!plot || !data_) return;
  ProjectData* table = data_->GetProjectData();
  OzDataSeries* series = data_->GetDataSeries();
  // The constructor reads the shared store straight away, so the marks are known before the mapper
  // receives the handler below.
  marker_.reset(new Oz3DMarkingHandler(this, table));
  std::unique_ptr<ProjectData> values = series->GetColorByValues(*table);
  ColorByClasses record;
  OzmiraProject* project = GetCurrentProject();
  // The class mapper is given a plain pointer to this object, so the view keeps it in a member for
  // as long as the mapper may ask for colours.
  coloring_ = std::make_shared<ColorObservationData>(project != nullptr ? project->GetProject() : nullptr);

  boost::shared_ptr<OvPlot::DataToStyleMapper> mapper;
  if (values) {
    // The missing category has to be added before its colour is read for the ramp below.
    coloring_->AddMissingCategory();
    boost::shared_ptr<OvPlot::ColorByDataStyleMapper> ramp(new OvPlot::ColorByDataStyleMapper);
    ramp->SetBeginColor(EngineColor(coloring_->GetBeginColor()));
    ramp->SetEndColor(EngineColor(coloring_->GetEndColor()));
    ramp->SetMissingColor(EngineColor(coloring_->GetMissingCategory().colour));
    // The colour table moves into the colour data here, so values is empty from this point on.
    ramp->SetColorData(boost::shared_ptr<OvPlot::ColorData>(new ProjectDataColorData(table, std::move(values))));
    data_->SetTitles(boost::shared_ptr<OvPlot::PlotTitles>(new ContinousColoringPlot3DTitles(table, series)));
    // The call fills both record and coloring_, and the mapper, the titles and the legend all draw
    // on that result.
    mapper = ramp;
  } else if (series->CalculateColorBy(0, 0, record, coloring_.get())) {
    boost::shared_ptr<ProjectDataCategoriesMapper> classes(
        new ProjectDataCategoriesMapper(record, coloring_.get(), table, series));
    data_->SetTitles(boost::shared_ptr<OvPlot::PlotTitles>(
        new ProjectDataCategoriesPlot3DTitles(table, series, classes->GetCategorizer())));
    mapper = classes;
  } else if (boost::shared_ptr<IntervalCategoriesMapper> blocks = CreateIntervalCategoriesMapper(*series, *table)) {
    mapper = blocks;
  } else {
    mapper.reset(new ProjectDataStyleMapper(data_));
  }
  mapper->SetMarkingHandler(marker_);
  plot->SetDataToStyleMapper(mapper);
  // ProjectDataStyleMapper builds its entries from the styles present at this moment, so a change
  // in the number or names of the Z series needs another SetupColoring.
  mapper->SetLegend(plot->GetLegend());
  SetInfoLabelFormatter(boost::shared_ptr<OvPlot::InfoLabelFormatter>(new ProjectDataInfoLabelFormatter(table, series)));
}

void OzmiraPlot3DView::SetEqualAxisProportions(boost::shared_ptr<OvPlot::Plot3D> plot) {
  if (!plot) plot = GetPlot();
  if (!plot || !data_) return;
  if (boost::shared_ptr<OvPlot::Axis> axes = plot->GetAxis()) axes->SetAxisProportions(1, 1, 1);
}

// The order matters: the table is fetched first, then styles and region are rebuilt from it, then
// everything that holds a pointer to the table is replaced. Only after that does the base update.
// An Exception from the data passes through to the caller, and Refresh handles it.
bool OzmiraPlot3DView::Update() {
  if (!data_) return OvPlot::GLPlot3DView::Update();
  data_->Refresh();
  data_->UpdateStyles();
  region_->Update(data_->GetProjectData(), data_->GetDataSeries());
  region_->UpdateRegionStyles();
  SetupColoring(GetPlot());
  SetEqualAxisProportions(GetPlot());
  return OvPlot::GLPlot3DView::Update();
}

ProjectData* OzmiraPlot3DView::GetProjectData() const { return data_ ? data_->GetProjectData() : nullptr; }

bool OzmiraPlot3DView::SavePicture(const char* path, CString* error, bool* notWritten) {
  // The flag is cleared first and set only after SavePlot has failed, so a caller can tell a
  // missing window from a picture that was not saved.
  if (notWritten != nullptr) *notWritten = false;
  const auto fail = [error](const CString& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  if (!IsWindow()) return fail("The 3D plot has no window.");
  const std::string file = path != nullptr ? path : "";
  // The picture is the one the window shows: it is drawn first.
  SendMessage(WM_PAINT);
  // Clearing errno keeps an older, unrelated error out of the message.
  errno = 0;
  if (SavePlot(file)) return true;
  // The value is saved at once, because the drawing test below may change errno.
  const int writeError = errno;
  if (notWritten != nullptr) *notWritten = true;
  // Whether the plot could be drawn at all tells a picture that was never
  // made (no off-screen drawing) from a file the system refused.
  if (!CreateBitmap()) {
    const std::string why = OvGL::LastError();
    CString text;
    text.Format("The 3D plot picture %s could not be made: the plot could not be drawn off screen (%s).", file.c_str(),
                why.empty() ? "no OpenGL drawing without a screen is available" : why.c_str());
    return fail(text);
  }
  CString text;
  // A value of 0 means the system gave no reason, so the message names only the file.
  if (writeError != 0)
    text.Format("The 3D plot picture %s could not be written: %s.", file.c_str(), std::strerror(writeError));
  else
    text.Format("The 3D plot picture %s could not be written.", file.c_str());
  return fail(text);
}

void OzmiraPlot3DView::SetDataSeries(OzDataSeries* series) {
  // The view takes ownership in both cases: the data adopts the series, or it is deleted here when
  // no plot exists. The caller must not use the pointer after a call without a plot.
  if (data_) data_->SetDataSeries(series);
  else delete series;
}

OzDataSeries* OzmiraPlot3DView::GetDataSeries() { return data_ ? data_->GetDataSeries() : nullptr; }

void OzmiraPlot3DView::Refresh() {
  try {
    Update();
    // The announcement is made only if Update came through, so listeners never hear of a refresh
    // that threw.
    ApplicationSignals::Instance().DataSeriesChanged(this);
  } catch (const Exception& e) {
    const CString text = CString(e.Why()) + "\nThe plot has been closed.";
    // Closing destroys this view: nothing of it is used afterwards.
    Close();
    // The box has no owner window, because this view may be gone by now. The text is a local copy
    // for the same reason.
    OvMessageBox(nullptr, text, OvSystemInfo::GetApplicationName(), MB_OK | MB_ICONERROR);
  }
}

void OzmiraPlot3DView::Close() {
  for (CWnd* w = GetParent(); w != nullptr; w = w->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
      // SendMessage returns only after the frame has handled the close, which can destroy this
      // view. The loop therefore ends here and touches no member or window afterwards.
      frame->SendMessage(WM_CLOSE);
      return;
    }
}

bool OzmiraPlot3DView::SaveToPlaceholder(PlaceholderItem* item) {
  return OzmiraPlotView::WritePlaceholder(*this, "Plot3D", item);
}

void OzmiraPlot3DView::WriteXML(ConfigurationSection& section) {
  // Holder part first, then the series, both into the same section. ReadXML reads them in the same
  // order.
  OzDataSeriesHolder::WriteXML(section);
  if (OzDataSeries* series = GetDataSeries()) series->WriteXML(section);
}

bool OzmiraPlot3DView::ReadXML(ConfigurationSection& section) {
  if (!OzDataSeriesHolder::ReadXML(section)) return false;
  auto series = std::make_shared<OzDataSeries>(OzDataSeries::Default, nullptr);
  if (!series->ReadXML(section)) return false;
  // The plot is built only after both parts have been read, so a failed read leaves the present
  // plot in place. An Exception from computing the table passes to the caller.
  CreatePlot3D(boost::shared_ptr<DataSeriesPlot3DData>(new DataSeriesPlot3DData(series)));
  return true;
}

void OzmiraPlot3DView::OnActivateView(BOOL activate, CView* activated, CView*) {
  ApplicationSignals::Instance().ViewActivated(activate ? activated : nullptr);
}

bool OzmiraPlot3DView::MouseDoubleClickEvent(OvPlot::OvMouseEvent* e) {
  if (OvPlot::GLPlot3DView::MouseDoubleClickEvent(e)) return true;
  return OpenContributionPlot(GetDataSeries(), true, this);
}
