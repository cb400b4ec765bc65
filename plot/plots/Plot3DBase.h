#pragma once
// The handle of every plot drawn by the 3D chart control, and its
// implementation: pixels to data coordinates and back, axis ranges with a
// zoom history, axis titles and value labels, the settings region under a
// pixel, the maximised plot area. Scale changes of the three axes reach the
// implementation, which passes them on to its own listeners once per
// change, or once after a held series of changes.
#include <memory>
#include <vector>

#include "plot/plots/Plot.h"
#include "plot/plots/PlotImp.h"
#include "plot/plots/ScalingSubject.h"

class CDC;
class Chart;
class ConfigurationSection;
struct LOGFONT;
class CWnd;
class LabelInfo;
class XrtChart3D;

struct ZoomBox3D {
  double xmin = -99, xmax = -99, ymin = -99, ymax = -99, zmin = -99, zmax = -99;
};

class Plot3DBaseImp : public PlotImp, public ScalingListener, public ScalingSubject {
public:
  Plot3DBaseImp(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  ~Plot3DBaseImp() override;

  XrtChart3D* Chart3D() const { return m_chart3D; }

  void ClearZoom() override;
  int GetChartRegion(const CPoint& pixel) override;
  PlotSettingsEnum::SettingsType GetRegion(const CPoint& pixel) override;
  // The smallest rectangle holding the pixels of the eight corners of the
  // box of the current axis ranges.
  void GetPlotAreaRect(CRect& out) override;
  bool IsZoomed() override { return !m_zooms.empty(); }
  void MaximizePlotArea() override;
  bool IsMaximizedPlotArea() override { return m_maximized != nullptr; }
  void RestoreMaximizePlotArea() override;
  void SetUpdatePlot(bool on, bool transfer) override;
  // The crosshair over the plot area, drawn inverted on the chart window
  // so that drawing it again restores the picture; nothing happens at a
  // pixel off the data. MarkerX is the vertical line, MarkerY the
  // horizontal one.
  void ShowMarker(const CPoint& pixel, MarkerType type) override;
  void HideMarker() override;
  // A repaint of the chart erased the crosshair: the shown lines again.
  void Draw(HDC dc, const CRect& rect) override;
  bool IsMarkerLineShown(bool horizontal) const { return m_cross[horizontal ? 0 : 1].shown; }
  void SetXAxis(const char* title) override;
  void SetXScale(double min, double max, double step) override;
  // The appearance through a configuration section: a stored 3D chart
  // over it, copied into the live chart or written from it. The section's
  // "Plot" part is kept for the information label's look.
  Chart* GetConfigChart(ConfigurationSection* section) override;
  bool LoadPlotSettings(ConfigurationSection* section) override;
  bool SavePlotSettings(ConfigurationSection* section, bool withAxisText) override;
  // Border, the titles when withAxisText, interior, legend, then the 3D
  // chart's fonts flag, group, area and labels (a 2D chart's groups, area
  // and labels otherwise).
  static void CopyChartSettings(Chart* from, Chart* to, bool withAxisText);
  void SetYAxis(const char* title) override;
  void ZoomOut() override;

  ZoomBox3D GetZoomBox() const;
  // False off the data; a coordinate equal to the grid's hole value is -99.
  virtual bool GetCoord(const CPoint& pixel, double& x, double& y, double& z);
  virtual bool GetPixel(double x, double y, double z, CPoint& out);
  double GetXMin() const { return AxisMin(1); }
  double GetYMin() const { return AxisMin(2); }
  double GetZMin() const { return AxisMin(3); }
  double GetXMax() const { return AxisMax(1); }
  double GetYMax() const { return AxisMax(2); }
  double GetZMax() const { return AxisMax(3); }
  virtual double GetZMaxValue() { return -99; }
  virtual double GetZMinValue() { return -99; }
  virtual bool In2DMode() { return false; }
  void RemoveAxisLabels(int axis);
  void SetAxisLabel(int axis, double value, const char* text);
  void SetAxisRanges(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  void SetAxisRange(double min, double max, int axis);
  void SetZAxis(const char* title);
  virtual void SetYScale(double min, double max, double step);
  virtual void SetZScale(double min, double max, double step);
  // -99 keeps the current end of that axis.
  void ZoomScale(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  void ZoomTo(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  void ShowAxis(int axis, bool show);
  void ShowGrid(bool show);
  // Values other than -99 become the plot cube's scales of the view in use.
  void SetAxisProportions(double x, double y, double z);
  void GetOriginalRange(int axis, double& min, double& max);
  void SetHoldScaleUpdates(bool hold) { m_hold = hold; }

  void ScaleUpdated(ScalingSubject* subject) override;

  // A user label at a pixel, identified as "User Defined <n>"; name is the
  // name it is saved under.
  void AddLabel(const CPoint& pixel, const char* text, const char* name) override;
  // A label at data coordinates identified by name.
  virtual void AddCoordLabel(const char* name, double x, double y, double z, const char* text);
  // A user label at data coordinates, identified as "User Defined <n>"
  // (one counter with the pixel form).
  void AddLabel(double x, double y, double z, const char* text);
  // One label per name: a second call moves and rewrites it. The text sits
  // 30 pixels towards the middle of the plot area.
  void SetPixelLabel(const char* name, const CPoint& pixel, const char* text) override;
  bool RemovePixelLabel(const char* name) override;
  // Places the label named in info (made when missing) at its pixel or at
  // its data coordinates (x, y); other attachments are ignored.
  void SetLabel(const LabelInfo& info);
  // The label whose box (as the control draws it) holds the pixel: its
  // names, text, box, font, colours and attachment (pixel, data
  // coordinates, or a grid node as a mesh attachment).
  bool LabelAtPixel(const CPoint& pixel, LabelInfo& info);
  // The font of the label list's default label.
  bool GetDefaultFont(LOGFONT& out);

protected:
  // Takes the "Plot" part of section as the stored settings and copies the
  // stored look into the chart; no hold, no signal (the callers do both).
  void CopyStoredLook(ConfigurationSection* section);
  // The section later labels take their look from ("InfoLabel"); owned.
  void KeepSettingsSection(ConfigurationSection* section);

private:
  double AxisMin(int axis) const;
  double AxisMax(int axis) const;
  void Notify();
  void DrawCrosshair(CDC& dc) const;

  struct CrossLine {
    bool shown = false;
    CPoint from, to;
  };
  struct Maximized;
  XrtChart3D* m_chart3D;
  std::vector<ZoomBox3D> m_zooms;
  ZoomBox3D m_unzoomed;
  bool m_hold = false, m_pending = false, m_savedHold = false;
  std::unique_ptr<Maximized> m_maximized;
  std::unique_ptr<ConfigurationSection> m_settings;
  int m_labelCount = 0;
  // Horizontal, then vertical; pixels of the chart window.
  CrossLine m_cross[2];
};

class Plot3DBase : public Plot {
public:
  Plot3DBase(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  Plot3DBase(Plot3DBase& other);
  ~Plot3DBase() override;
  Plot* copy() override;

  Plot3DBaseImp* Imp3D() const { return m_imp3D; }
  CString GetXAxis();
  CString GetYAxis();
  CString GetZAxis();
  bool GetCoord(const CPoint& pixel, double& x, double& y, double& z) { return m_imp3D->GetCoord(pixel, x, y, z); }
  bool GetPixel(double x, double y, double z, CPoint& out) { return m_imp3D->GetPixel(x, y, z, out); }
  double GetXMin() { return m_imp3D->GetXMin(); }
  double GetYMin() { return m_imp3D->GetYMin(); }
  double GetZMin() { return m_imp3D->GetZMin(); }
  double GetXMax() { return m_imp3D->GetXMax(); }
  double GetYMax() { return m_imp3D->GetYMax(); }
  double GetZMax() { return m_imp3D->GetZMax(); }
  void SetZAxis(const char* title) { m_imp3D->SetZAxis(title); }
  void SetXAxisLabel(double value, const char* text) { m_imp3D->SetAxisLabel(1, value, text); }
  void SetYAxisLabel(double value, const char* text) { m_imp3D->SetAxisLabel(2, value, text); }
  void SetZAxisLabel(double value, const char* text) { m_imp3D->SetAxisLabel(3, value, text); }
  void RemoveXAxisLabels() { m_imp3D->RemoveAxisLabels(1); }
  void RemoveYAxisLabels() { m_imp3D->RemoveAxisLabels(2); }
  void RemoveZAxisLabels() { m_imp3D->RemoveAxisLabels(3); }
  void SetXScale(double min, double max, double step) { m_imp3D->SetXScale(min, max, step); }
  void SetYScale(double min, double max, double step) { m_imp3D->SetYScale(min, max, step); }
  void SetZScale(double min, double max, double step) { m_imp3D->SetZScale(min, max, step); }
  void ShowXAxis(bool show) { m_imp3D->ShowAxis(1, show); }
  void ShowYAxis(bool show) { m_imp3D->ShowAxis(2, show); }
  void ShowZAxis(bool show) { m_imp3D->ShowAxis(3, show); }
  void ShowGrid(bool show) { m_imp3D->ShowGrid(show); }
  void ZoomScale(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
    m_imp3D->ZoomScale(xmin, xmax, ymin, ymax, zmin, zmax);
  }
  bool In2DMode() { return m_imp3D->In2DMode(); }
  void SetAxisProportions(double x, double y, double z) { m_imp3D->SetAxisProportions(x, y, z); }
  void GetOriginalXRange(double& min, double& max) { m_imp3D->GetOriginalRange(1, min, max); }
  void GetOriginalYRange(double& min, double& max) { m_imp3D->GetOriginalRange(2, min, max); }
  void GetOriginalZRange(double& min, double& max) { m_imp3D->GetOriginalRange(3, min, max); }
  using Plot::AddLabel;
  void AddLabel(double x, double y, double z, const char* text) { m_imp3D->AddLabel(x, y, z, text); }
  void AddCoordLabel(const char* name, double x, double y, double z, const char* text) {
    m_imp3D->AddCoordLabel(name, x, y, z, text);
  }
  bool LabelAtPixel(const CPoint& pixel, LabelInfo& info) { return m_imp3D->LabelAtPixel(pixel, info); }
  void SetLabel(const LabelInfo& info) { m_imp3D->SetLabel(info); }
  bool GetDefaultFont(LOGFONT& out) { return m_imp3D->GetDefaultFont(out); }
  void ConnectScaleListener(ScalingListener* listener) { m_imp3D->AddListener(listener); }
  void SendScaleListenerUpdates(bool send) { m_imp3D->SetHoldScaleUpdates(!send); }

protected:
  explicit Plot3DBase(Plot3DBaseImp* imp);

private:
  Plot3DBaseImp* m_imp3D;
};
