#pragma once
// The handle through which the application drives a 2D plot: series
// values and names, styles, scales and zoom, axes and time axes, pixels and
// data coordinates. Nearly everything forwards to the shared Plot2DImp.
#include <cstdint>
#include <utility>
#include <vector>

#include "plot/chart/ChartEnums.h"
#include "plot/plots/Plot.h"

class Chart;
class ConfigurationSection;
class CWnd;
class LabelInfo;
class Plot2DImp;
class ScalingListener;
class ScalingSubject;
struct LOGFONT;
struct SeriesData;

class Plot2D : public Plot {
public:
  // Creates the plot's chart window in parent at rect; throws Exception
  // "Failed to create plot window: ..." when it cannot.
  Plot2D(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  Plot2D(Plot2D& other);
  Plot2D& operator=(Plot2D& other);
  ~Plot2D() override;
  Plot* copy() override;

  void SetAvailable(bool available) { m_available = available; }
  bool GetAvailable() const { return m_available; }
  Chart* GetChart();
  Plot2DImp* GetImp2D() const { return m_imp2D; }
  // The chart's redraw flag alone: no transfer, no notification rules.
  void UpdateOff();
  void UpdateOn();

  // ---- values ----
  void SetType(Plot2DTypes type);
  Plot2DTypes GetType();
  void ResetType(Plot2DTypes type);
  void SetValuesAsVector(PlotValueType type);
  PlotValueType GetValueType();
  void SetNumSeries(int n);
  void SetNumRows(int series, int rows);
  void SetXVal(int series, int row, double x);
  void SetXVal(int row, double x) { SetXVal(1, row, x); }
  void SetYVal(int series, int row, double y);
  void SetXVector(int series, const float* values);
  void SetYVector(int series, const float* values);
  double GetXVal(int series, int row);
  double GetXVal(int row) { return GetXVal(1, row); }
  double GetYVal(int series, int row);
  // Copies at most count values into values[1..]; returns how many.
  virtual int GetXVector(int series, float* values, int count);
  int GetYVector(int series, float* values, int count);
  int GetNRows(int series);
  int GetNSeries();
  double GetXMin();
  double GetXMax();
  double GetYMin();
  double GetYMax();
  double GetMinXVal();
  double GetMaxXVal();
  double GetMinYVal();
  double GetMaxYVal();
  void SetSeriesName(int series, const char* label, const char* extra = nullptr);
  CString GetSeriesName(int series, bool extra = false);
  void SetSeriesVisible(int series, bool visible);
  void SetSizeVector(int series, const float* sizes);
  void SetSizeVal(int series, int row, float size);
  float GetSizeVal(int series, int row);

  // ---- styles (series n is chart style n of chart group 1) ----
  COLORREF GetSeriesColor(int series);
  void SetSeriesColor(int series, COLORREF colour);
  void SetSymbolColor(int series, COLORREF colour);
  void SetLineColor(int series, COLORREF colour);
  void SetSeriesLineStyle(int series, int pattern, int width);
  void SetSeriesLineVisible(int series, bool visible);
  bool IsSeriesLineVisible(int series);
  void SetSeriesSymbolStyle(int series, int shape, int size);
  void ShowSeriesLines(bool show);
  void ShowSeriesSymbols(bool show);
  // Reads series' style: type 7 the whole record, else by bits (1 symbol,
  // 2 line, 4 fill).
  void GetSeriesSymbolStyle(int series, SeriesData& out, int type);
  // Writes the styles of chart groups 1 and 2 into section, or reads them back.
  bool SavePlotSeriesStyle(ConfigurationSection* section);
  bool LoadPlotSeriesStyle(ConfigurationSection* section);
  bool IsRegressionLineAvailable();
  void ShowSeriesLines(bool show, int series);
  void ShowSeriesSymbols(bool show, int series);
  // Entry i (from 0) shows or hides the line of chart style i + 1 of group 2.
  void SetLimitsVisible(const std::vector<int>& visible);
  // Ellipse n (from 1) with radii (rx, ry) around (cx, cy); name picks its
  // stored outline style ("NamedEllipses").
  void SetEllipse(int n, double rx, double ry, double cx, double cy, const char* name);
  void SetEllipseVisible(int n, bool visible);
  // The data label of point (series, row); anchor 0 keeps the label's own.
  void SetYLabel(int series, int row, const char* text, int anchor);
  CString GetYLabel(int series, int row);
  void RemoveYLabels();
  // A user label at data coordinates (rotation as the chart model numbers it).
  void AddLabel(double x, double y, const char* text, const char* name, int rotation);
  // A label as described: at a pixel or coordinates (by name), a point's
  // data label, an x-axis label of a row, or a named label at a point.
  void SetLabel(const LabelInfo& info);
  // True when a label went (an x-axis label always; a data label never
  // answers true).
  bool RemoveLabel(const LabelInfo& info);
  // Describes the first label whose box holds the pixel; false for none.
  bool LabelAtPixel(const CPoint& pixel, LabelInfo& info);
  void IsLimitsVisible(std::vector<int>& visible);
  // Copies data set set of chart group group into values[1..]; returns the count.
  int GetSetValues(int group, bool x, int set, float* values);
  // The look of one point (series, row) of chart group 1.
  void SetPointColor(int series, int row, COLORREF colour);
  void SetPointSymbolStyle(int series, int row, int shape, int size);
  void SetPointSymbolSize(int series, int row, int size);
  void GetPointSymbolStyle(int series, int row, SeriesData& out);
  void ClearPointStyles();
  // Gives series a name whose look is kept in the plot settings; with apply
  // Whether section holds a saved 2D appearance (the chart area's axes),
  // the one thing a 2D plot's load needs.
  static bool HasSavedAppearance(const ConfigurationSection* section);
  // The whole appearance written into section, the plot's own settings
  // section kept (Plot2DImp::SaveLookAside).
  void SaveLookAside(ConfigurationSection& section);

  // the series takes the stored look of styleName (the name itself when null).
  bool SetNamedSeries(int series, const char* name, bool apply, int styleNumber, const char* styleName);
  void LoadNamedSeries();
  void ClearNamedSeries();
  void ResetToDefaultSeriesStyles();

  // ---- point table and marked points (groups from 0) ----
  static ShapeEnum::ShapeStyle GetDefaultMarkedSymbol();
  static void SetDefaultMarkedSymbol(ShapeEnum::ShapeStyle shape);
  void SetValueInfo(int series, int row, int info);
  int GetValueInfo(int series, int row);
  int AddMarkedPoints(int group, const std::vector<std::pair<int, int>>& points);
  void GetMarkedPoints(int group, std::vector<std::pair<int, int>>& out);
  void ClearMarkedPoints(int group);
  bool HasMarkedPoints(int group);
  int NumberOfMarkings();
  // Kept for callers of the old interface: the marking styles give the colour.
  void SetMarkedPointColor(COLORREF colour, const std::vector<std::pair<int, int>>* points);

  // ---- alarm zones (numbered from 1) ----
  int AddAlarmZone(const char* styleName);
  void SetAlarmZoneText(int n, const char* text);
  void SetAlarmZoneLocation(int n, double x, double width, double y, double height);
  void GetAlarmZoneLocation(int n, double& x, double& width, double& y, double& height);
  CString GetAlarmZoneText(int n);
  void SetAlarmZoneFillColor(int n, COLORREF colour);
  COLORREF GetAlarmZoneFillColor(int n);
  int GetNumAlarmZones();
  bool GetAlarmZone(double x, double y, int& n);
  void SetAlarmZoneMovable(int n, bool movable);
  void SelectAlarmZone(int n);
  void DeselectAlarmZone();
  void RemoveAlarmZone(int n);
  void RemoveAlarmZones();

  // ---- label fonts ----
  bool SetYLabelFont(int series, int row, const LOGFONT& font, COLORREF colour);
  bool GetYLabelFont(int series, int row, LOGFONT& font, COLORREF& colour);
  void SetDefaultYLabel(const LOGFONT& font);
  void SetDefaultFont(const LOGFONT& font, COLORREF colour);
  bool GetDefaultFont(LOGFONT& font);
  // Whether the chart has a label of that name.
  bool HasLabel(const CString& name);

  // ---- auxiliary lines ----
  void ShowClusterDividers(bool show);
  void ShowDropLines(bool show);
  bool SetSpline(bool on);
  bool IsSpline();

  // ---- coordinates ----
  bool GetPixel(const double& x, const double& y, CPoint& pixel);
  bool GetCoord(const CPoint& pixel, double& x, double& y);
  bool GetCoord(int x, int y, CString& xText, CString& yText);
  bool GetIndex(const CPoint& pixel, int& series, int& row, const int& distance);
  int GetIndexVector(const CPoint& pixel, int distance, std::vector<OvPlotIndexData>& out);

  // ---- scales and zoom ----
  void SetXScale(double min, double max, double step);
  void SetYScale(double min, double max, double step);
  void ZoomScale(double xLow, double xHigh, double yLow, double yHigh);
  void GetIdealXScale(double& low, double& high);
  void GetIdealYScale(double& low, double& high);
  void SetIdealXScale();
  void SetIdealYScale();
  void SetMinimalXScale(double low, double high);
  void SetMinimalYScale(double low, double high);
  void SetAutoscaleMargin(double margin);
  void SetAlwaysRecalcScale(bool on);
  bool IsAlwaysRecalcScale();
  void ResetScales();
  void ScaleXSymmetrical(bool on);
  void ScaleYSymmetrical(bool on);
  void ScaleXYEqual(bool on);
  void HasDefaultAxisScales(bool& xMin, bool& xMax, bool& yMin, bool& yMax, bool beforeZoom);
  void SendScaleListenerUpdates(bool send);
  void ConnectScaleListener(ScalingListener* listener);
  // Whether subject is this plot's own scales (a listener of several plots
  // tells them apart by it).
  bool IsScalingSubject(const ScalingSubject* subject) const;
  // Off: saving the plot settings leaves the stored series styles as they
  // are (on by default).
  void SetIfSavePlotSettingsSeriesSettings(bool save);
  void SetReverseXAxis(bool reversed);
  void SetReverseYAxis(bool reversed);

  // ---- axes ----
  CString GetXAxis();
  CString GetYAxis();
  void ShowXAxisTitle(bool show);
  void ShowYAxisTitle(bool show);
  void ShowXAxis(bool show);
  void ShowYAxis(bool show);
  bool IsXAxisReversed();
  bool IsYAxisReversed();
  void SetXAxisNumbers(double start, double step, int count);
  void SetYAxisNumbers(double start, double step, int count);
  void SetXAxisLabel(double value, const char* text);
  void RemoveXAxisLabels();
  void SetXAxisNumeric();
  bool IsXAxisNumeric();
  bool IsXAxisTime();
  void SetXLabel(int row, const char* text);
  CString GetXLabel(int row);
  // Copies the row text into buffer (size bytes with the terminating zero,
  // cut to fit); false when buffer or size cannot take anything.
  bool GetXLabel(int row, char* buffer, size_t size);
  void RemoveXLabels();
  void SetXLabelRotation(int degrees);
  void SetYTick(double numberSpacing, double tickSpacing);
  void SetXAxisTime(std::int64_t base, int unit, int setting);
  void SetXAxisTimeFormat(const CString& format);
  bool IsXAxisTimeUserDefined();
  CString GetFormattedTime(double value);
  // -99 when the text does not match the time format.
  float GetValueFromTime(const CString& text);
  double GetAxisProportions();
  void SetAxisProportions(double ratio);
  void SetColumnClusterWidth(unsigned char percent);
  void SetColumnOutlines(bool show, COLORREF colour);

protected:
  explicit Plot2D(Plot2DImp* imp);

private:
  Plot2DImp* m_imp2D;
  bool m_available = true;
};
