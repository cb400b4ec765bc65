#pragma once
// The implementation behind the 2D plot handles: the series in chart group
// 1 of a 2D chart, the data ranges, the automatic and fixed scales with the
// zoom history, the axes and their annotation, and the scale notifications
// to the plot's listeners.
#include <array>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "plot/plots/PlotImp.h"
#include "plot/plots/PlotPointTable.h"
#include "plot/plots/ScalingSubject.h"

class AlarmZone;
class AlarmZones;
class CDC;
struct LOGFONT;
class Chart2DLabel;
class LabelInfo;
class CWnd;
class Axis;
class ConfigurationSection;
class Line;
class NamedSeriesStyles;
class XrtChart;
class XrtChartGroup;

class Plot2DImp : public PlotImp, public ScalingListener, public ScalingSubject {
public:
  // Creates the chart window in parent; throws Exception when it cannot.
  Plot2DImp(CWnd* parent, const CRect& rect, unsigned int id, unsigned long style);
  ~Plot2DImp() override;

  // ---- PlotImp ----
  void ClearZoom() override;
  // Drops the chart window; the plot then answers IsLegal with false.
  void Destroy() override;
  int GetChartRegion(const CPoint& pixel) override;
  PlotSettingsEnum::SettingsType GetRegion(const CPoint& pixel) override;
  bool IsZoomed() override { return !m_zoom.empty(); }
  void ShowAutomaticLegend() override;
  void SetupPlot() override;
  void SetUpdatePlot(bool on, bool transfer) override;
  void SetXScale(double min, double max, double step) override;
  void TransferData() override;
  void ZoomOut() override;
  void ShowMarker(const CPoint& pixel, MarkerType type) override;
  void HideMarker() override;

  // ---- ScalingListener ----
  void ScaleUpdated(ScalingSubject* subject) override;

  // ---- type and values ----
  void SetType(int type);
  int GetType();
  void SetValuesAsVector(PlotValueType type);
  PlotValueType GetValueType() const { return m_valueType; }
  int SetsPerSeries() const { return m_setsPerSeries; }
  int FirstSet(int series) const { return (series - 1) * m_setsPerSeries + 1; }

  virtual void SetNumSeries(int n);
  virtual void SetNumRows(int series, int rows);
  virtual void SetXVal(int series, int row, double x);
  virtual void SetYVal(int series, int row, double y);
  virtual void SetXVector(int series, const float* values);
  void SetYVector(int series, const float* values);
  double GetXVal(int series, int row);
  virtual double GetYVal(int series, int row);
  int GetNRows(int series);
  int GetNSeries();
  int GetXVector(int series, float* values, int count);
  virtual int GetYVector(int series, float* values, int count);
  double GetXMin();
  double GetXMax();
  virtual double GetYMin();
  virtual double GetYMax();
  double GetMinXVal();
  double GetMaxXVal();
  double GetMinYVal();
  double GetMaxYVal();
  // Walks series' y values: the first value found, replaced by each later
  // v unless keep(result, v).
  double GetSeriesYExtreme(int series, bool (*keep)(double result, double v));
  void SetSeriesVisible(int series, bool visible);
  void SetSeriesName(int series, const char* label, const char* extra);
  CString GetSeriesName(int series, bool extra);
  virtual void SetSizeVector(int series, const float* sizes);
  virtual void SetSizeVal(int series, int row, float size);
  float GetSizeVal(int series, int row);

  // ---- coordinates ----
  virtual bool GetPixel(const double& x, const double& y, CPoint& pixel);
  virtual bool GetCoord(const CPoint& pixel, double& x, double& y);
  bool GetCoord(int x, int y, CString& xText, CString& yText);
  bool GetIndex(const CPoint& pixel, int& series, int& row, const int& distance);
  int GetIndexVector(const CPoint& pixel, int distance, std::vector<OvPlotIndexData>& out);

  // ---- scales and zoom ----
  void GetIdealXScale(double& low, double& high);
  virtual void GetIdealYScale(double& low, double& high);
  void SetIdealXScale();
  void SetIdealYScale();
  virtual void SetYScale(double min, double max, double step);
  void ZoomScale(double xLow, double xHigh, double yLow, double yHigh);
  void SetReverseXAxis(bool reversed);
  void SetReverseYAxis(bool reversed);
  void ScaleXSymmetrical(bool on) { m_symmetricX = on; }
  void ScaleYSymmetrical(bool on) { m_symmetricY = on; }
  void ScaleXYEqual(bool on) { m_equalXY = on; }
  void SetMinimalXScale(double low, double high);
  void SetMinimalYScale(double low, double high);
  void SetAutoscaleMargin(double margin);
  double GetAutoscaleMargin() const { return m_margin; }
  void SetAlwaysRecalcScale(bool on) { m_alwaysRecalc = on; }
  bool IsAlwaysRecalcScale() const { return m_alwaysRecalc; }
  void ResetScales() { m_resetScales = true; }
  void SendScaleListenerUpdates(bool send) { m_hold = !send; }
  void HasDefaultAxisScales(bool& xMin, bool& xMax, bool& yMin, bool& yMax, bool beforeZoom) const;
  void SetAxisProportions(double ratio);
  double GetAxisProportions();
  void ClearDataRanges();
  void SetXValuesGiven() { m_xGiven = true; }
  void WidenDataRangeY(double y) { WidenY(y); }

  // ---- axes ----
  void SetXAxisNumbers(double start, double step, int count);
  void SetYAxisNumbers(double start, double step, int count);
  void SetXAxisLabel(double value, const char* text);
  void RemoveXAxisLabels();
  void SetXAxisNumeric();
  bool IsXAxisNumeric();
  bool IsXAxisTime();
  void SetXLabel(int row, const char* text);
  CString GetXLabel(int row);
  void RemoveXLabels();
  void SetXLabelRotation(int degrees);
  CString GetXAxis();
  CString GetYAxis();
  void ShowXAxisTitle(bool show);
  void ShowYAxisTitle(bool show);
  void ShowXAxis(bool show);
  void ShowYAxis(bool show);
  bool IsXAxisReversed();
  bool IsYAxisReversed();
  void SetYTick(double numberSpacing, double tickSpacing);
  void SetXAxisTime(std::int64_t base, int unit, int setting);
  void SetXAxisTimeFormat(const CString& format);
  bool IsXAxisTimeUserDefined();
  CString GetFormattedTime(double value);
  float GetValueFromTime(const CString& text);
  void SetColumnClusterWidth(unsigned char percent);
  void SetColumnOutlines(bool show, COLORREF colour);

  // ---- settings section and named styles ----
  // Takes a copy of the section last saved to or loaded from; a section
  // without "Name" is the default configuration, which is the only place
  // looked in then.
  void AdoptSettingsSection(const ConfigurationSection& section);
  ConfigurationSection* SettingsSection() const { return m_settings.get(); }
  // Whether a save writes the series styles of chart group 1 (and the
  // named series); on at creation.
  void SetSaveSeriesSettings(bool save) { m_saveSeries = save; }
  bool IsSaveSeriesSettings() const { return m_saveSeries; }
  bool IsDefaultSettings() const { return m_defaultSettings; }
  // The named line style from the plot's section, else (for a named
  // configuration or before any save or load) from the default plot
  // configuration.
  bool LookupNamedLineStyle(const char* name, Line& line);
  NamedSeriesStyles& NamedStyles() const { return *m_named; }
  bool SetNamedSeries(int series, const char* name, bool apply, int styleNumber, const char* styleName);
  void LoadNamedSeries();
  void ClearNamedSeries();
  void ResetToDefaultSeriesStyles();
  CString GetSeriesNameAt(int n) const;

  // ---- chart group 2: auxiliary sets and ellipses ----
  // Adds one series' worth of data sets (points each) to chart group 2;
  // returns the first new set (from 1).
  int NewGroup2DataSet(int points);
  int Group2SetsInUse() const { return m_group2Sets; }
  // The group-2 series that draws data set set.
  int Group2SeriesOf(int set) const { return (set + m_setsPerSeries - 1) / m_setsPerSeries; }
  // Ellipse n (from 1): a closed 480-point outline, clockwise from the top.
  void SetEllipse(int n, double rx, double ry, double cx, double cy, const char* name);
  // Reads ellipse n back from its points; false (outputs untouched) when
  // n is no drawn ellipse.
  bool GetEllipse(int n, double& right, double& top, double& cx, double& cy);
  bool HasEllipses();
  void ApplyEllipseStyles();
  void SetEllipseVisible(int n, bool visible);
  int NumEllipses() const { return static_cast<int>(m_ellipses.size()); }
  // The group-2 set of ellipse n, 0 for a placeholder or an unknown n.
  int EllipseSet(int n) const;
  // Forgets every group-2 set (ellipses included) and empties chart group 2.
  void RemoveGroup2Sets();
  static constexpr int kEllipsePoints = 480;
  // ---- error bars (chart group 2 as high-low items, one series at a time) ----
  // up above and down (up when -99) below y of (series, row); up 0 or -99,
  // or a missing y, removes the row's bar.
  void SetYErr(int series, int row, float up, float down);
  bool HasErrorBars() const { return m_errorBars; }
  double GetYErr(int series, int row);
  void RemoveYErr();
  void SetYErrColor(COLORREF colour);

  // ---- limit lines ----
  // Limit n (from 1, at most one past the last): a vertical line at an x
  // value (SetXLimit) or a horizontal one at a y value (SetYLimit), styled
  // by name from the settings, else with colour (COLORREF) and width; a label
  // text gives it the label "Limit <series>". Throws Exception "Limit out
  // of bounds" for any other n.
  void SetXLimit(int n, double position, const char* labelText, const char* name, unsigned long colour, int width);
  void SetYLimit(int n, double position, const char* labelText, const char* name, unsigned long colour, int width);
  // Everything in chart group 2 goes: limits, ellipses, zero and regression lines.
  void RemoveLimits();
  int GetXLimitSeries(int n);
  int GetYLimitSeries(int n);
  // Re-spans the limit lines over the shown ranges widened four times and
  // re-places their labels.
  void UpdateLimitLines();
  int NumXLimits() const { return static_cast<int>(m_xLimits.size()); }
  int NumYLimits() const { return static_cast<int>(m_yLimits.size()); }
  // The name limit n (from 1) was set with; OutOfRange for an unknown n.
  CString GetXLimitName(int n) const;
  CString GetYLimitName(int n) const;

  // Lines at x = 0 (vertical) and y = 0 (horizontal) across the shown range.
  bool SetZeroLineX(bool show);
  bool SetZeroLineY(bool show);
  bool SetZeroLine(bool show);
  // Axis 2 re-spans the vertical line, axis 1 the horizontal one.
  void UpdateZeroLine(int axis);
  // Axis 1: the group-2 series of the vertical line, 2: of the horizontal
  // one; 0 when that line does not exist.
  int GetZeroLineSeries(int axis) const;
  void SaveZeroLineStyle();
  // The look of the zero line of axis (2 the vertical line, 1 the
  // horizontal one, as UpdateZeroLine): the horizontal line's own stored
  // style first, then "Zero".
  bool LookupZeroLineStyle(int axis, Line& line);
  static constexpr const char* kHorizontalZeroStyle = "ZeroY";
  // The least-squares line through every series' points, with the
  // "Regression Label" giving its equation.
  void ShowRegressionLine(bool show, bool showLabel);
  bool IsRegressionLineVisible() const { return m_regressionShown; }
  // The group-2 set of the regression line, 0 before it was first drawn.
  int GetRegressionLineSet() const { return m_regressionSet; }
  CString GetRegressionLineLabel();

  // ---- chart labels ----
  // A user label at data coordinates or at a pixel: named by name (when
  // free) or "%s %d" of the name, or of "User Defined", and a counter.
  void AddLabel(double x, double y, const char* text, const char* name, int rotation);
  void AddLabel(const CPoint& pixel, const char* text, const char* name, int rotation);
  void RemoveAddedLabels();
  void RemoveLabels(const CString& prefix);
  // The data label "l<series>,<row>" of a point; anchor 0 keeps the one it has.
  virtual void SetYLabel(int series, int row, const char* text, int anchor);
  CString GetYLabel(int series, int row);
  virtual void RemoveYLabel(const std::vector<std::pair<int, int>>& points);
  virtual void RemoveYLabels();
  // Removes labels by position (from 1) and renumbers the point table.
  void RemoveLabelsByPosition(std::vector<int> positions);
  // Labels described by a LabelInfo: placed or changed, removed, and the
  // label under a pixel described.
  void SetLabel(const LabelInfo& info);
  bool RemoveLabel(const LabelInfo& info);
  bool LabelAtPixel(const CPoint& pixel, LabelInfo& info);
  // The label position of point (series, row), 0 without a data label.
  int LabelIdOf(int series, int row) const;

  // ---- point table and marked points ----
  // The look of one marking group; a colour of -1 or 0xFF000000 is automatic
  // (the system highlight colour).
  struct MarkingStyle {
    COLORREF symbolColor = 0xFFFFFFFFu;
    int symbol = 10;
    int size = 12;
    int fillPattern = 13;
    COLORREF fillColor = 0xFFFFFFFFu;
  };
  static int GetDefaultMarkedSymbol();
  static void SetDefaultMarkedSymbol(int shape);
  // A new style (the default marked symbol) changed by "MarkedStyle" k of
  // section; true only when colour, fill style and symbol were all there.
  static bool ReadMarkingStyle(const ConfigurationSection* section, int k, MarkingStyle& style);
  static void WriteMarkingStyle(ConfigurationSection* section, int k, const MarkingStyle& style);
  virtual void SetValueInfo(int series, int row, int info);
  int GetValueInfo(int series, int row) const;
  // group -1: a new group. Returns the group used (from 0); 0 for no points.
  int AddMarkedPoints(int group, const std::vector<std::pair<int, int>>& points);
  // Appends the points of group (-1: of every group).
  void GetMarkedPoints(int group, std::vector<std::pair<int, int>>& out) const;
  void ClearMarkedPoints(int group);
  bool HasMarkedPoints(int group) const;
  int NumberOfMarkings() const { return m_markings; }
  int NumMarkingStyles() const { return static_cast<int>(m_markingStyles.size()); }
  // Style of group (from 0); OutOfRange outside the styles made so far.
  MarkingStyle& GetMarkingStyle(int group);
  void ApplyMarkingStyles();
  void ApplyPointStylesToGroup2();
  // Where the copy of a marked point lies in chart group 2 (series, point);
  // false when it has none.
  bool GetMarkedCopy(int series, int row, int& copySeries, int& copyPoint) const;

  // ---- alarm zones (zone n is "AlarmZone n", its caption the label of that name) ----
  // A hidden zone with the default look; a style name is kept as its text
  // and picks its stored look ("NamedAlarmZones"). Returns its number.
  int AddAlarmZone(const char* styleName);
  // Null or empty removes the caption.
  void SetAlarmZoneText(int n, const char* text);
  void ApplyAlarmZoneStyles();
  void SaveAlarmZoneStyles();
  // A negative width or height is turned round; the zone becomes visible.
  void SetAlarmZoneLocation(int n, double x, double width, double y, double height);
  void GetAlarmZoneLocation(int n, double& x, double& width, double& y, double& height);
  CString GetAlarmZoneText(int n);
  void SetAlarmZoneFillColor(int n, COLORREF colour);
  COLORREF GetAlarmZoneFillColor(int n);
  int GetNumAlarmZones();
  void SetAlarmZoneMovable(int n, bool movable);
  // The highest-numbered movable, visible zone holding (x, y), edges included.
  bool GetAlarmZone(double x, double y, int& n);
  void SelectAlarmZone(int n);
  void DeselectAlarmZone();
  // Removes zone n and its caption; the later zones move down one number.
  void RemoveAlarmZone(int n);
  void RemoveAlarmZones();
  void Draw(HDC dc, const CRect& rect) override;
  static CString AlarmZoneName(int n);

  // ---- saving and loading the appearance ----
  // Writes the appearance into section (and keeps a copy of it as the plot's
  // settings section); the result is that of flushing it.
  bool SavePlotSettings(ConfigurationSection* section, bool saveTitles) override;
  // False, with nothing changed, when section holds no saved 2D appearance.
  bool LoadPlotSettings(ConfigurationSection* section) override;
  // Writes the appearance into section as SavePlotSettings does (titles
  // included) but keeps the plot's own settings section: a look put aside
  // to come back to, not a configuration the plot now follows.
  void SaveLookAside(ConfigurationSection& section);
  // A stored chart over section (the caller deletes it), or null when the
  // section has no "ChartArea" with an "X" axis.
  Chart* GetConfigChart(ConfigurationSection* section) override;
  static bool HasSavedAppearance(const ConfigurationSection* section);
  // The named line styles (and label fonts) of the x or the y limits.
  void ApplyLimitStyles(bool vertical);
  // The stored look of a label's unique name ("NamedLabels"); false when none.
  bool LoadNamedLabelStyle(const ConfigurationSection* section, Chart2DLabel& label, const char* uniqueName);
  void ApplyNamedLabelStyles();
  void SaveNamedLabels();

  // ---- label fonts, the default label and the pixel label ----
  // The font (and, unless colour is -1, the text colour) of the data label
  // of (series, row); false when the point has none.
  bool SetYLabelFont(int series, int row, const LOGFONT& font, COLORREF colour);
  bool GetYLabelFont(int series, int row, LOGFONT& font, COLORREF& colour);
  void SetDefaultYLabel(const LOGFONT& font);
  // The default label and every label get the font and text colour.
  void SetDefaultFont(const LOGFONT& font, COLORREF colour);
  bool GetDefaultFont(LOGFONT& font);
  // One label of that name at the pixel, opening towards the middle of the
  // plot rectangle.
  void SetPixelLabel(const char* name, const CPoint& pixel, const char* text) override;
  bool RemovePixelLabel(const char* name) override;

  // ---- cluster dividers, drop lines and smoothed curves ----
  // Vertical lines between the clusters of a bar chart.
  void ShowClusterDividers(bool show);
  bool AreClusterDividersShown() const { return m_clusterShown; }
  // A line from the bottom of the plot to each data point (not for bar charts).
  void ShowDropLines(bool show);
  bool AreDropLinesShown() const { return m_dropShown; }
  // The set of special line i (1 is the regression line), made with two
  // points on first use.
  int GetSpecialLineSet(int i);
  // Whether any special line (the regression line among them) has a set.
  bool HasSpecialLines() const { return m_specialSets.size() > 1 || m_regressionSet != 0; }
  // A natural cubic spline per series in place of its straight line.
  bool SetSpline(bool on);
  bool IsSpline() const { return m_spline; }
  void BuildSmoothedCurves();
  // The group-2 sets of the dividers, drop lines and curves (entry 0 a placeholder).
  const std::vector<int>& ClusterDividerSets() const { return m_clusterSets; }
  const std::vector<int>& DropLineSets() const { return m_dropSets; }
  const std::vector<int>& CurveSets() const { return m_curveSets; }

  // ---- the plot area alone ----
  // Hides header, footer, legend and axis titles and moves the chart area
  // to the corner with narrow margins, saving exactly what it changes.
  void MaximizePlotArea() override;
  bool IsMaximizedPlotArea() override { return m_maximized != nullptr; }
  // Brings back what the last MaximizePlotArea saved; nothing without it.
  void RestoreMaximizePlotArea() override;

  XrtChart& Xrt() const { return *m_xrt; }
  XrtChartGroup& Group1() const;
  Axis& AxisOf(int id) const;

private:
  void WidenX(double x);
  void WidenY(double y);
  void ApplyAxisRange(int axis, double min, double max, double step);
  void HandleScaleChange();
  void FollowReversedAxis();
  bool ComputeAutomaticXScale(bool resetZoom, double& low, double& high);
  bool ComputeAutomaticYScale(bool resetZoom, double& low, double& high);
  void PadBarRange(double& low, double& high);
  void HoldDrawing(bool& was);
  void RestoreDrawing(bool was);
  void SetValueLabels(int axis, double start, double step, int count);
  int PointsOfFirstSet();
  bool ApplyEllipseStyle(const ConfigurationSection* section, int set, const CString& name);
  void StyleNewEllipse(int set, const CString& name);
  // Grows [low, high] with the outline points of every ellipse.
  void GrowByEllipses(bool x, double& low, double& high);
  // Limits (both points), error-bar ends and shown smoothed curves.
  void GrowByDrawnLines(bool x, double& low, double& high);

  XrtChart* m_xrt;
  bool m_xGiven = false;
  std::vector<std::array<double, 4>> m_zoom;
  double m_unzoomed[4] = {-99, -99, -99, -99};
  bool m_savedAuto[4] = {true, true, true, true};
  PlotValueType m_valueType = 0;
  bool m_auto[4] = {true, true, true, true};  // x min, x max, y min, y max
  double m_cache[4] = {-99, -99, -99, -99};   // x min, x max, y min, y max
  bool m_missingX = false;
  bool m_symmetricX = false, m_symmetricY = false, m_equalXY = false;
  bool m_hold = false, m_savedHold = false, m_pending = false;
  bool m_resetScales = true;
  double m_minimalY[2] = {-99, -99}, m_minimalX[2] = {-99, -99};
  bool m_alwaysRecalc = false;
  double m_margin = 1.1;
  int m_setsPerSeries = 1;
  bool m_timeAxis = false;
  std::shared_ptr<ConfigurationSection> m_settings;
  bool m_defaultSettings = false;
  bool m_saveSeries = true;
  std::unique_ptr<NamedSeriesStyles> m_named;
  int m_group2Sets = 0;
  int m_zeroSetX = 0, m_zeroSetY = 0;  // the vertical and the horizontal line
  bool SetZeroLineOf(int axis, bool show);
  int m_regressionSet = 0;
  bool m_errorBars = false;
  bool m_regressionShown = false;
  bool m_inRegression = false;  // its own axis changes must not refit it again
  void CollectRegressionPairs(std::vector<float>& x, std::vector<float>& y);
  struct EllipseEntry {
    int set = 0;  // 0: a placeholder
    CString name;
  };
  std::vector<EllipseEntry> m_ellipses;
  std::vector<EllipseEntry> m_xLimits, m_yLimits;  // the same {set, name}
  void SetLimit(bool vertical, int n, double position, const char* labelText, const char* name, unsigned long colour,
                int width);
  bool ApplyNamedLimitStyle(const ConfigurationSection* section, int set, const CString& name, const char* labelText);
  // A named limit's new label also takes the label look stored for its name
  // in section (where the limit's style was found).
  void SetLimitLabel(int set, const char* labelText, const char* uniqueName,
                     const ConfigurationSection* section = nullptr);
  CString LimitLabelName(int set) const;
  int LimitSeries(bool vertical, int n);
  AlarmZones* m_zones = nullptr;  // the chart area's, fetched on first use
  AlarmZones& Zones();
  bool ApplyAlarmZoneStyle(const ConfigurationSection* section, int i);
  void DrawZoneOutline(CDC& dc, AlarmZone& zone);
  // Cluster dividers, drop lines and smoothed curves: group-2 sets, entry 0
  // a placeholder; the special-line table's entry 1 is the regression line.
  std::vector<int> m_specialSets{0};
  std::vector<int> m_clusterSets, m_dropSets, m_curveSets;
  bool m_clusterShown = false, m_dropShown = false, m_spline = false;
  struct MaximizedState {
    bool header = true, footer = true, legend = true;
    RECT location{};
    bool locationDefault[4] = {true, true, true, true};  // x, y, width, height
    RECT margins{};
    bool marginDefault[4] = {true, true, true, true};  // left, right, top, bottom
    bool xTitle = true, yTitle = true;
  };
  std::unique_ptr<MaximizedState> m_maximized;
  // Point table beside the label positions: value info, marking group and
  // the copy in chart group 2, per (series, row).
  PlotPointTable m_points;
  std::vector<MarkingStyle> m_markingStyles;
  std::vector<int> m_markedSets;  // first group-2 set of each marking group
  int m_markings = 0;
  bool IsBarChart() const;
  MarkingStyle LoadMarkingStyle(int k);
  void AllocateMarkedSet(int group, int points, int firstSeries);
  // Drops point records of series above n, or of series' rows above rows.
  void ForgetPointsBeyond(int series, int rows);
  // Point table: the label position of each labelled point.
  std::map<std::pair<int, int>, int> m_labelIds;
  int m_userLabels = 0;
  CString NextUserLabelName(const char* name);
  // The data label of (series, row): the one the point table names (made
  // visible) or a new "l<series>,<row>" with the default label's look.
  Chart2DLabel DataLabel(int series, int row);
  void AddUserLabel(bool pixel, double x, double y, const char* text, const char* name, int rotation);
};
