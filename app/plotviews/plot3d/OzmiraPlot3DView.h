#pragma once
// The program's window of one 3D scatter plot: the OpenGL engine's 3D plot
// view drawing a Plot3D assembled from a data series (DataSeriesPlot3DData), the
// Hotelling T2 ellipsoid (ProjectDataPlot3DRegion), the colouring of the
// points and the marking handler that shares marks through the project's
// store; plus the data-series holder through which the shell, the task
// pane, linked views and reports reach the series. User-interface thread
// only.
#include <memory>
#include <string>

#include <boost/shared_ptr.hpp>

#include "app/dataseries/OzDataSeriesHolder.h"
#include "glplotviews/view/GLPlot3DView.h"
#include "platform/classlib/CString.h"

class ColorObservationData;
class DataSeriesPlot3DData;
class Oz3DMarkingHandler;
class ProjectData;
class ProjectDataPlot3DRegion;
namespace OvPlot {
class ConfigHandler;
class Plot3D;
}

class OzmiraPlot3DView : public OvPlot::GLPlot3DView, public OzDataSeriesHolder {
  DECLARE_DYNCREATE(OzmiraPlot3DView)

public:
  // Needs an open project (the holder part connects to it).
  OzmiraPlot3DView();
  ~OzmiraPlot3DView() override;

  // Builds the plot over data and installs it; lets the data's Exception
  // pass.
  void CreatePlot3D(const boost::shared_ptr<DataSeriesPlot3DData>& data);
  // Marking handler, colouring, style mapper, legend and tooltips (null:
  // the view's plot).
  void SetupColoring(boost::shared_ptr<OvPlot::Plot3D> plot = boost::shared_ptr<OvPlot::Plot3D>());
  void SetEqualAxisProportions(boost::shared_ptr<OvPlot::Plot3D> plot = boost::shared_ptr<OvPlot::Plot3D>());
  // The refresh after the series or the settings changed; may throw.
  bool Update() override;
  ProjectData* GetProjectData() const;
  // The base's, then the plot takes the handler's settings when they load.
  void SetConfigHandler(const boost::shared_ptr<OvPlot::ConfigHandler>& handler) override;

  const boost::shared_ptr<DataSeriesPlot3DData>& GetData() const { return data_; }
  const boost::shared_ptr<ProjectDataPlot3DRegion>& GetRegion() const { return region_; }
  const boost::shared_ptr<Oz3DMarkingHandler>& GetMarkingHandler() const { return marker_; }
  ColorObservationData* GetColoring() const { return coloring_.get(); }

  // The picture the window shows, drawn now, as a PNG file; false (with
  // the reason) when there is no window, no GL or the file cannot be made.
  bool SavePicture(const char* path, CString* error = nullptr, bool* notWritten = nullptr);

  // The holder part.
  void SetDataSeries(OzDataSeries* series) override;
  OzDataSeries* GetDataSeries() override;
  // Update, then DataSeriesChanged; an Exception closes the window and is
  // shown with "\nThe plot has been closed.".
  void Refresh() override;
  void Close() override;
  // The "Plot3D" description on one line, double quotes as apostrophes.
  bool SaveToPlaceholder(PlaceholderItem* item) override;
  void SetReportState(int state) override { reportState_ = state; }
  int GetReportState() override { return reportState_; }
  void SetTitle(const char* title) override { title_ = title ? title : ""; }
  void GetTitle(CString& title) override { title = title_; }
  void WriteXML(ConfigurationSection& section) override;
  // False when the holder part or the series does not read; else the plot
  // is made from the series read.
  bool ReadXML(ConfigurationSection& section) override;

  // Announces ViewActivated with this view, or with null on deactivation.
  void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
  // A double click no tool takes opens the contribution plot of the marks.
  bool MouseDoubleClickEvent(OvPlot::OvMouseEvent* e) override;

public:
  // The pop-up bar of the context menu (built by the main frame) and the
  // commands of its menu that the view handles.
  enum : UINT { kContextPopup = 130 };
  enum : UINT { kSavePlotAs = 33064, kPlotSettings = 32771, kSaveDefaultPlotSettings = 32772 };
  // The plots' tool commands of the ribbon and the mini tool bar that a 3D
  // plot takes: Select, Zoom (and its XY entry: the 3D zoom scales every
  // axis) and Zoom Out.
  enum : UINT { kSelectTool = 12653, kZoomTool = 12666, kZoomToolXY = 12661, kZoomOut = 12667 };

protected:
  int OnCreate(void* createStruct);
  // The mini tool bar with the plot's menu; nothing without one.
  void OnContextMenu(CWnd* window, CPoint point);
  void OnPlotSettingsCommand() { OnPlotSettings(); }
  void OnSavePlotSettingsCommand() { OnSavePlotSettings(); }
  void OnSelectToolCommand() { OnSelectTool(); }
  void OnUpdateSelectToolCommand(CCmdUI* ui);
  void OnZoomToolCommand() { OnZoomScale(); }
  void OnUpdateZoomToolCommand(CCmdUI* ui);
  // One step back in the axes' zoom history.
  void OnZoomOutCommand();
  void OnUpdateZoomOutCommand(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

private:
  void PlaceCamera();

  boost::shared_ptr<DataSeriesPlot3DData> data_;
  boost::shared_ptr<ProjectDataPlot3DRegion> region_;
  std::shared_ptr<ColorObservationData> coloring_;
  boost::shared_ptr<Oz3DMarkingHandler> marker_;
  int reportState_ = 0;
  CString title_;
};
