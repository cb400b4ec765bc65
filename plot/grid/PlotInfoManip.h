#pragma once
// A change that reaches every plot of a grid: GridLayout::ForEach hands the
// command the grid first and then each plot information of it and of its
// sub-grids. The same object applies to one plot when called directly.
#include <memory>
#include <string>
#include <vector>

#include "platform/window/WinDefs.h"

class GridLayout;
class PlotInfo;

class PlotInfoManip {
public:
  virtual void operator()(GridLayout*) const {}
  virtual void operator()(PlotInfo* info) const = 0;

protected:
  PlotInfoManip() = default;
  PlotInfoManip(const PlotInfoManip&) = default;
  PlotInfoManip& operator=(const PlotInfoManip&) = default;
  ~PlotInfoManip() = default;
};

// Every plot zooms out one step of its own history.
class ZoomOutManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

// Every plot forgets its zoom.
class ClearZoomManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class Plot;
// Shows or hides every plot but one (except may be null).
class HideShowPlotsManip : public PlotInfoManip {
public:
  HideShowPlotsManip(bool visible, const Plot* except) : m_visible(visible), m_except(except) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_visible;
  const Plot* m_except;
};

// The screen reader's marks on every plot of a linked grid, at one pixel:
// both crosshair lines (the reader's label taken off first), the label of
// each plot's own values there, or neither.
class ShowMarkerManip : public PlotInfoManip {
public:
  explicit ShowMarkerManip(const CPoint& point) : m_point(point) {}
  void operator()(PlotInfo* info) const override;

private:
  CPoint m_point;
};

class ShowPixelLabelManip : public PlotInfoManip {
public:
  explicit ShowPixelLabelManip(const CPoint& point) : m_point(point) {}
  void operator()(PlotInfo* info) const override;

private:
  CPoint m_point;
};

class HideMarkerManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class RemovePixelLabelManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

// The same data ranges on every 2D plot (a zoom in a linked grid).
class ZoomScaleManip : public PlotInfoManip {
public:
  ZoomScaleManip(double x0, double x1, double y0, double y1) : m_x0(x0), m_x1(x1), m_y0(y0), m_y1(y1) {}
  void operator()(PlotInfo* info) const override;

private:
  double m_x0, m_x1, m_y0, m_y1;
};

// The same for the 3D plots, with the z range.
class Zoom3DScaleManip : public PlotInfoManip {
public:
  Zoom3DScaleManip(double x0, double x1, double y0, double y1, double z0, double z1)
      : m_x0(x0), m_x1(x1), m_y0(y0), m_y1(y1), m_z0(z0), m_z1(z1) {}
  void operator()(PlotInfo* info) const override;

private:
  double m_x0, m_x1, m_y0, m_y1, m_z0, m_z1;
};

// Counts the 2D plots that can show a regression line, by whether they do.
class HasLinearRegressionManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
  bool Any() const { return m_any; }
  int Visible() const { return m_visible; }
  int Hidden() const { return m_hidden; }

private:
  mutable bool m_any = false;
  mutable int m_visible = 0;
  mutable int m_hidden = 0;
};

class LinearRegressionManip : public PlotInfoManip {
public:
  explicit LinearRegressionManip(bool show) : m_show(show) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_show;
};

// Every plot maximises its plot area, or restores it.
class MaximizePlotAreaManip : public PlotInfoManip {
public:
  explicit MaximizePlotAreaManip(bool maximize) : m_maximize(maximize) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_maximize;
};

// Every plot shows or hides its chart border (GridLayout::SetBorders and
// ClearBorders).
class ShowBorderPlotManip : public PlotInfoManip {
public:
  explicit ShowBorderPlotManip(bool show) : m_show(show) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_show;
};

// Every plot shown or hidden, none excepted.
class ShowSubPlotsManip : public PlotInfoManip {
public:
  explicit ShowSubPlotsManip(bool show) : m_show(show) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_show;
};

// Details a grid of small plots can do without. Each hides its own choice
// of footer, header and legend; the legend only on the kind of plot named
// (2D or 3D), the titles on every plot.
class HideLegendManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class HideFooterLegendManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class Hide2DDetailsManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

// Footer and header only, the legends left as they are.
class Hide2DDetailsManip1 : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class HideDetails3DManip1 : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
};

class HideDetails3DManip : public HideDetails3DManip1 {
public:
  void operator()(PlotInfo* info) const override;
};

// The title of the x axis (xAxis) or of the y axis of every 2D plot.
class ShowAxisManip : public PlotInfoManip {
public:
  ShowAxisManip(bool xAxis, bool show) : m_xAxis(xAxis), m_show(show) {}
  void operator()(PlotInfo* info) const override;

private:
  bool m_xAxis, m_show;
};

// Collects the smallest z minimum and the largest z maximum of the grid's
// surface plots; -99 while none had a value.
class CalcZMinMaxManip : public PlotInfoManip {
public:
  void operator()(PlotInfo* info) const override;
  double GetZMin() const { return m_zmin; }
  double GetZMax() const { return m_zmax; }

private:
  mutable double m_zmin = -99, m_zmax = -99;
};

// Every surface plot's levels over min .. max, as many as it has.
class SetZLevelsManip : public PlotInfoManip {
public:
  SetZLevelsManip(double min, double max) : m_min(min), m_max(max) {}
  void operator()(PlotInfo* info) const override;

private:
  double m_min, m_max;
};

// Every surface plot gets exactly these levels. The vector is the caller's
// and must outlive the command.
class SetExactZLevelsManip : public PlotInfoManip {
public:
  explicit SetExactZLevelsManip(const std::vector<double>& levels) : m_levels(levels) {}
  void operator()(PlotInfo* info) const override;

private:
  const std::vector<double>& m_levels;
};

// Every surface plot gets levels count levels over min .. max and the colour
// range first .. last; with colours (levels + 1 of them, the caller's) the
// bands take those, else the range is spread over them.
class SetContourLevelsManip : public PlotInfoManip {
public:
  SetContourLevelsManip(unsigned long first, unsigned long last, double min, double max, int levels,
                        const unsigned long* colours)
      : m_first(first), m_last(last), m_min(min), m_max(max), m_levels(levels), m_colours(colours) {}
  void operator()(PlotInfo* info) const override;

private:
  unsigned long m_first, m_last;
  double m_min, m_max;
  int m_levels;
  const unsigned long* m_colours;
};

// The regression-line command over a grid: shown on every plot when fewer
// show it than hide it, else hidden on every plot.
void ToggleLinearRegression(GridLayout& grid);

// Every plot loads the named plot settings ("" the default configuration);
// whether all of them did is kept for the caller.
class LoadPlotSettingsManip : public PlotInfoManip {
public:
  explicit LoadPlotSettingsManip(const char* name) : m_name(name ? name : "") {}
  void operator()(PlotInfo* info) const override;
  bool AllLoaded() const { return m_allLoaded; }

private:
  std::string m_name;
  mutable bool m_allLoaded = true;
};

class PlotSettingsHandler;

// Every plot and sub-grid shares the given settings handler.
class PlotSettingsHandlerManip : public PlotInfoManip {
public:
  explicit PlotSettingsHandlerManip(std::shared_ptr<PlotSettingsHandler> handler) : m_handler(std::move(handler)) {}
  void operator()(GridLayout* grid) const override;
  void operator()(PlotInfo* info) const override;

private:
  std::shared_ptr<PlotSettingsHandler> m_handler;
};
