#pragma once
// A change that reaches every plot of a grid: GridLayout::ForEach hands the
// command the grid first and then each plot information of it and of its
// sub-grids. The same object applies to one plot when called directly.
#include <memory>
#include <string>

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

// The same data ranges on every 2D plot (a zoom in a linked grid).
class ZoomScaleManip : public PlotInfoManip {
public:
  ZoomScaleManip(double x0, double x1, double y0, double y1) : m_x0(x0), m_x1(x1), m_y0(y0), m_y1(y1) {}
  void operator()(PlotInfo* info) const override;

private:
  double m_x0, m_x1, m_y0, m_y1;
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
