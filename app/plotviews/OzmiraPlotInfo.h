#pragma once
// The program's description of one 2D plot: it owns the data series that
// says what to show and turns it into the contents of a Plot2D (values,
// point labels, axis titles, header, legend, limit lines, ellipses, zero and
// regression lines, error bars) or, when that fails, into a plot message
// drawn in place of the plot. The fillings live in their own files: one
// table (PlotTableFilling.cpp), groups, prediction sets and colour classes
// (GroupedPlotFilling.cpp) and batch control charts (BatchPlotFilling.cpp).
// User-interface thread only.
#include <memory>
#include <utility>
#include <vector>

#include "platform/classlib/CString.h"
#include "plot/info/PlotInfo.h"

class ConfigurationSection;
class OzDataSeries;
class OzDataSeriesHolder;
class OzmiraProject;
class Plot2D;
class ProjectData;
struct ColorByClasses;
struct LabelChoice;

class OzmiraPlotInfo : public PlotInfo {
public:
  // Without a series: LoadFromXml gives it one.
  OzmiraPlotInfo();
  // Takes ownership of series.
  explicit OzmiraPlotInfo(OzDataSeries* series);
  ~OzmiraPlotInfo() override;

  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override;
  bool DefaultAction(const CPoint& point) override;
  void Draw(HDC dc, const CRect& rect) override;
  CString CustomCopyrightNotice() const override;
  void MarkValues(MarkType type, const std::vector<std::pair<int, int>>& points) override;
  void OnPlotSettingsChanged() override {}
  // Never passes an Exception on: it becomes the plot message.
  void UpdatePlot() override;
  CString FormatIndexVector(const Plot2D* plot, const std::vector<OvPlotIndexData>& points) override;

  void SaveToXml(ConfigurationSection& section) const;
  bool LoadFromXml(ConfigurationSection& section);
  void SetDataSeries(OzDataSeries* series);
  OzDataSeries* GetDataSeries() const { return m_series; }
  // Shows the series' current values: unless the user zoomed in, a plot
  // against the point number works its scales out afresh, so a shorter or
  // lower series (another data source, fewer components) does not sit in
  // the old range.
  void Refresh();
  // Sends WM_CLOSE to the frame of the plot's window.
  void ClosePlotWindow();
  void SaveSettings(bool asDefault);
  void SetViewType(int kind, bool reload);

  // An empty text makes the plot valid again; any other text also removes
  // the limit lines, error bars and the point and axis labels.
  void SetMessage(const CString& text);
  const CString& GetMessage() const { return m_message; }
  bool IsValid() const { return m_valid; }

  // What the last refill fetched, in prediction-set-major order.
  const std::vector<std::shared_ptr<ProjectData>>& GetGroupTables() const { return m_tables; }
  const std::vector<int>& GetSeriesCounts() const { return m_seriesCounts; }
  const std::vector<int>& GetAuxiliarySeries() const { return m_auxiliarySeries; }

  // The prediction set, group and prediction-list position a plot series
  // (from 1) was drawn from; false for connecting lines and unknown series.
  bool LocatePlotSeries(int plotSeries, int& predictionSet, int& group, int& position) const;

  // Labels: the label limit (null for the whole label), the identifier
  // column, and whether the points are variables.
  const LabelChoice* GetSeriesLabelSetting(int group, int& idColumn, bool& variables) const;
  bool HasSeveralNamedSeries();
  void ShowLonePointSymbols();
  int CountShownPoints();
  void RefreshPointAxis(bool recount);
  void SetPointAxisLabels();
  void UpdateErrorBars();
  void ShowConfidenceIntervals(bool show);
  bool IsRawDataSeriesPlot() const;

  // Batch plots: the entry of the first request's "Indexes1" that the
  // point's plot series stands for (-1 for none), and the points of a whole
  // batch line in every repeated block of series.
  int GetSeriesIndexEntry(const std::pair<int, int>& point) const;
  void ExpandBatchMark(int series, std::vector<std::pair<int, int>>& points);

  // The fillings.
  void FillTablePlot();
  void FillBatchVIPPlot();
  void FillVariableAveragePlot();
  void FillColourClassPlot();
  void FillGroupedPlot();
  void FillBatchPlot();

  // For every class series, its (X, Y) pairs; gap pairs (X, -99) separate
  // the rows a class takes its points from.
  std::vector<std::vector<std::pair<float, float>>> CollectColourClassPoints(const ProjectData& table,
                                                                             const ColorByClasses& classes) const;

  // Bounds on the colour-class filling (more plot series are refused).
  static constexpr int kMaxColourClassSeries = 64000;

protected:
  Plot2D* GetPlot2D();
  void UpdateMarkedPoints(OzDataSeriesHolder* source);

private:
  void Connect();
  void ApplyTemplatePlotType();
  // The label of point j of table under the label setting; empty when the
  // point is not to be labelled.
  CString PointLabel(const ProjectData& table, int column, int idColumn, const LabelChoice* choice) const;
  bool IsPointLabelled(int point, int predictionSet, int group, bool variables, int idColumn) const;
  CString FormatPointInfo(Plot2D& plot, int series, int row);
  void WriteLimitLines(Plot2D& plot, const ProjectData& table, bool numberSeparately);
  // On the batch level: a line where each phase's variables begin, and every
  // other phase shaded ("PhaseZone"), numbered after the vertical limit lines.
  void WriteBatchPhaseZones(Plot2D& plot, const ProjectData& table);
  // The steps the grouped and batch fillings share.
  void NameGroupedSeries(Plot2D& plot, const std::vector<ColorByClasses>& classes, int totalYRows, bool batch);
  void ColourClassSeries(Plot2D& plot, const std::vector<ColorByClasses>& classes);
  void FinishGroupedPlot(Plot2D& plot);
  void FillGroupedValues(Plot2D& plot, const std::vector<ColorByClasses>& classes, bool batch, int blockSize);
  bool PlacesPointLabels(Plot2D& plot) const;
  // The plot series of one block of group tables (one per prediction set);
  // blocks receives how many tables it takes.
  int BatchBlockSize(int& blocks) const;
  // The view opened below this one follows the marks just made.
  void UpdateConnectedPlot(OzDataSeriesHolder& view, OzmiraProject& project, bool observations,
                           const std::vector<int>& variables, bool batch);

  struct Connection;
  std::unique_ptr<Connection> m_connection;
  std::vector<int> m_auxiliarySeries;
  OzDataSeries* m_series = nullptr;
  std::vector<std::shared_ptr<ProjectData>> m_tables;
  std::vector<int> m_seriesCounts;
  // Batch charts: (series, the earlier series of the same batch, average or
  // limit line) for every line drawn again in a later phase.
  std::vector<std::pair<int, int>> m_batchTwins;
  // The look each such series had of its own before it took its twin's,
  // given back before the chart is filled again.
  struct BatchLineLook {
    int series = 0;
    unsigned long lineColor = 0, symbolColor = 0;
    int linePattern = 0, lineWidth = 0, shape = 0, size = 0;
  };
  std::vector<BatchLineLook> m_batchOwnStyles;
  // An aligned batch chart of one block: each table's points at the
  // maturity of its grid point (the model's aligned Time/Maturity), the
  // numbers its X axis is titled by; empty where the points stay at their
  // numbers.
  std::vector<std::vector<float>> m_batchMaturities;
  CWnd* m_parent = nullptr;
  int m_shownPoints = -1;
  bool m_numericPointLabels = false;
  double m_highestYLimit = -99;  // of the lines WriteLimitLines drew; -99 none
  CString m_message;
  bool m_valid = true;
};

// The number of plot series a grouped table gives: classes x Y rows, plus
// one connecting line per Y row for the line kind; Y rows without classes.
int GroupedSeriesCount(int yRows, int classCount, bool lineKind);
// The colour class of point i (from 1) in a class list used cyclically.
int CyclicClass(const std::vector<int>& pointClasses, int point);
