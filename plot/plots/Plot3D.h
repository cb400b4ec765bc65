#pragma once
// A grid of z values over x (rows) and y (columns) shown as a 3D surface
// or, seen from above, as a contour plot with coloured level bands. The
// grid is filled value by value or computed from a function over a region.
// Levels follow the data's z range until the caller sets levels itself;
// their colours run from a begin to an end colour.
#include <memory>
#include <vector>

#include "plot/plots/Plot3DBase.h"

// Supplied by the caller: z for each (x[i], y[i]), -99 where there is none.
class Function3D {
public:
  virtual ~Function3D() = default;
  virtual void Evaluate(int count, const double* x, const double* y, double* z) = 0;
};

class Contour;
class Data3D;

class Plot3DImp : public Plot3DBaseImp {
public:
  Plot3DImp(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  ~Plot3DImp() override;

  void SetupPlot() override;
  void SetUpdatePlot(bool on, bool transfer) override;
  void TransferData() override;
  void ShowAutomaticLegend() override;
  // A section without 3D axes is refused (false). Levels the caller set
  // survive a load and take the loaded begin and end colours; a contour
  // plot stays a contour plot.
  bool LoadPlotSettings(ConfigurationSection* section) override;
  // The chart's look and the begin and end colours of the level ramp.
  bool SavePlotSettings(ConfigurationSection* section, bool withAxisText) override;
  void SetXScale(double min, double max, double step) override;
  void SetYScale(double min, double max, double step) override;
  void SetZScale(double min, double max, double step) override;
  double GetZMaxValue() override { return m_zmax; }
  double GetZMinValue() override { return m_zmin; }
  bool In2DMode() override { return IsContoured(); }

  int GetNumColumn();
  int GetNumRow();
  // Indexes from 0.
  double GetZVal(int column, int row);
  bool IsContoured();
  bool IsZoned();
  void SetColumnDelta(double delta);
  void SetRowDelta(double delta);
  void GetContourLevels(std::vector<double>& out);
  void GetContourLevels(double& first, double& last);
  // count levels and count + 1 bands; the band above the last level
  // repeats the last colour. Nothing for a count below 1.
  void SetContourLevels(const double* levels, int count);
  // step -99: the current number of levels over min .. max, rounded.
  void SetContourLevels(double min, double max, double step);
  // -1 for either: the same as the other.
  void SetMeshSize(int columns, int rows);
  // Indexes from 1; widens the data z range unless z is -99.
  void SetZVal(int column, int row, double z);
  void SetContoured(bool contoured);
  void SetZoned(bool zoned);
  double GetZValue(double x, double y);
  virtual void FillPlotMatrix();
  void SetContourColors(COLORREF begin, COLORREF end, bool apply);
  void GetContourColors(COLORREF& begin, COLORREF& end) const;
  void SetDefaultContourLevels(bool follow) { m_customLevels = !follow; }
  bool IsCustomContourLevels() const { return m_customLevels; }
  void SetFunction(Function3D* function) { m_function.reset(function); }
  Function3D* GetFunction() const { return m_function.get(); }
  void SetFunctionRegion(double xmin, double xmax, double ymin, double ymax);
  void SetLegendLevels(const std::vector<CString>& texts);
  // The legend text of the band that holds z.
  CString GetLegendLevel(double z);

  Data3D& Grid();
  Contour& GetContour();

  // One label "cntlev<n>" on each contour line, at its middle point, with
  // the line's level as its text.
  virtual void UpdateContourLabels();
  // Off removes the level labels and keeps every other label.
  void SetUseContourLabels(bool on);
  bool IsUseContourLabels() const { return m_useContourLabels; }

protected:
  // Removes the "cntlev" labels and keeps every other label.
  void FilterContourLabels();
  void SetZRange(double min, double max) {
    m_zmin = min;
    m_zmax = max;
  }

private:
  double m_fxmin = 0, m_fxmax = 1, m_fymin = 0, m_fymax = 1;
  double m_zmin = -99, m_zmax = -99;
  bool m_autoX = true, m_autoY = true, m_autoZ = true;
  COLORREF m_begin, m_end;
  bool m_customLevels = false;
  bool m_useContourLabels = false;
  bool m_updatingLabels = false;
  double m_hole = -99;
  std::unique_ptr<Function3D> m_function;
};

class Plot3D : public Plot3DBase {
public:
  Plot3D(CWnd* parent, const CRect& rect, UINT id, DWORD style);
  Plot3D(Plot3D& other);
  ~Plot3D() override;
  Plot* copy() override;

  Plot3DImp* Imp() const { return m_imp; }
  int GetNumColumn() { return m_imp->GetNumColumn(); }
  int GetNumRow() { return m_imp->GetNumRow(); }
  double GetZVal(int column, int row) { return m_imp->GetZVal(column, row); }
  void SetZVal(int column, int row, double z) { m_imp->SetZVal(column, row, z); }
  void SetMeshSize(int columns, int rows) { m_imp->SetMeshSize(columns, rows); }
  void SetColumnDelta(double delta) { m_imp->SetColumnDelta(delta); }
  void SetRowDelta(double delta) { m_imp->SetRowDelta(delta); }
  void SetContoured(bool contoured) { m_imp->SetContoured(contoured); }
  bool IsContoured() { return m_imp->IsContoured(); }
  void SetZoned(bool zoned) { m_imp->SetZoned(zoned); }
  bool IsZoned() { return m_imp->IsZoned(); }
  void SetIsMeshed(bool meshed);
  bool IsMeshed();
  void ShowContourLines(bool show);
  bool IsContourLinesVisible();
  void SetContourLevels(double min, double max, double step) { m_imp->SetContourLevels(min, max, step); }
  void SetContourLevels(const double* levels, int count) { m_imp->SetContourLevels(levels, count); }
  void GetContourLevels(double& first, double& last) { m_imp->GetContourLevels(first, last); }
  void GetContourLevels(std::vector<double>& out) { m_imp->GetContourLevels(out); }
  void SetUseContourLabels(bool on) { m_imp->SetUseContourLabels(on); }
  bool IsUseContourLabels() const { return m_imp->IsUseContourLabels(); }
  void UpdateContourLabels() { m_imp->UpdateContourLabels(); }
  void SetNumberOfContourLevels(int n);
  int GetNumberOfContourLevels();
  void SetDefaultContourLevels(bool follow) { m_imp->SetDefaultContourLevels(follow); }
  void SetContourColors(COLORREF begin, COLORREF end, bool apply) { m_imp->SetContourColors(begin, end, apply); }
  void GetContourColors(COLORREF& begin, COLORREF& end) { m_imp->GetContourColors(begin, end); }
  double GetZMaxValue() { return m_imp->GetZMaxValue(); }
  double GetZMinValue() { return m_imp->GetZMinValue(); }
  void SetFunction(Function3D* function) { m_imp->SetFunction(function); }
  Function3D* GetFunction() { return m_imp->GetFunction(); }
  void SetFunctionRegion(double xmin, double xmax, double ymin, double ymax) {
    m_imp->SetFunctionRegion(xmin, xmax, ymin, ymax);
  }
  double GetZValue(float x, float y) { return m_imp->GetZValue(x, y); }
  void SetLegendLevels(const std::vector<CString>& texts) { m_imp->SetLegendLevels(texts); }
  CString GetLegendLevel(double z) { return m_imp->GetLegendLevel(z); }
  void SetLegendDistribRangeAll(bool all);
  bool HasLegendDistribRangeAll();

protected:
  explicit Plot3D(Plot3DImp* imp);
  void FillPlotMatrix() { m_imp->FillPlotMatrix(); }

private:
  Plot3DImp* m_imp;
};
