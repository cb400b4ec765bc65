/*
 * Carries one change to a plot at a time: a command gets a PlotInfo, takes the plot from it,
 * narrows it to the 2D or 3D kind where the operation needs one, and otherwise leaves the plot
 * alone. Parameters travel in the command's members. Since the call operator is const, commands
 * that gather something (regression counts, the z range, whether loading worked) write to mutable
 * members, which the caller reads after the walk; such a command has to be a named object that
 * outlives it. ToggleLinearRegression shows the pattern with two walks, one to count and one to
 * set.
 */
#include "plot/grid/PlotInfoManip.h"

#include "plot/info/PlotInfo.h"
#include "plot/plots/Plot.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/xrt3d/XrtChart3D.h"
#include "plot/grid/GridLayout.h"

void ZoomOutManip::operator()(PlotInfo* info) const {
  if (info && info->GetPlot()) info->GetPlot()->ZoomOut();
}

void ClearZoomManip::operator()(PlotInfo* info) const {
  if (info && info->GetPlot()) info->GetPlot()->ClearZoom();
}

void HideShowPlotsManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  // The excepted plot is recognised by its implementation and not by the address of the handle, so
  // another handle on the same implementation is spared too.
  if (m_except && m_except->GetImp() == plot->GetImp()) return;
  plot->SetVisible(m_visible);
}

void ZoomScaleManip::operator()(PlotInfo* info) const {
  // A 3D plot or a missing plot fails the cast and is passed over.
  if (auto* plot = info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr) plot->ZoomScale(m_x0, m_x1, m_y0, m_y1);
}

namespace {
// The label is set and removed under this one name, so the commands that place it and those that
// take it off must share it, or the label would stay on the plot.
const char* const kReaderLabel = "screenreader";
}

void ShowMarkerManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  plot->RemovePixelLabel(kReaderLabel);
  plot->ShowMarker(m_point, MarkerBoth);
}

void ShowPixelLabelManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  CString text;
  // The brief form gives this plot's own reading at the shared pixel, for example "x = 2, y = 5"
  // on a 2D plot. GetValue returns false where the pixel has no coordinates, and then nothing is
  // set.
  if (info->GetValue(m_point, &text, true) && !text.IsEmpty()) plot->SetPixelLabel(kReaderLabel, m_point, text);
}

void HideMarkerManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  plot->HideMarker();
  plot->RemovePixelLabel(kReaderLabel);
}

void RemovePixelLabelManip::operator()(PlotInfo* info) const {
  if (Plot* plot = info ? info->GetPlot() : nullptr) plot->RemovePixelLabel(kReaderLabel);
}

void Zoom3DScaleManip::operator()(PlotInfo* info) const {
  if (auto* plot = info ? dynamic_cast<Plot3DBase*>(info->GetPlot()) : nullptr)
    plot->ZoomScale(m_x0, m_x1, m_y0, m_y1, m_z0, m_z1);
}

void MaximizePlotAreaManip::operator()(PlotInfo* info) const {
  Plot* plot = info ? info->GetPlot() : nullptr;
  if (!plot) return;
  if (m_maximize) plot->MaximizePlotArea();
  else plot->RestoreMaximizePlotArea();
}

namespace {
// Null for a missing plot, for one that is not 2D, and for a 2D plot that cannot have a regression
// line. Counting and setting both go through here, so they agree on which plots take part.
Plot2DImp* Imp2DOf(PlotInfo* info) {
  auto* plot = info ? dynamic_cast<Plot2D*>(info->GetPlot()) : nullptr;
  if (!plot || !plot->IsRegressionLineAvailable()) return nullptr;
  return dynamic_cast<Plot2DImp*>(plot->GetImp());
}
}  // namespace

void HasLinearRegressionManip::operator()(PlotInfo* info) const {
  Plot2DImp* imp = Imp2DOf(info);
  if (!imp) return;
  m_any = true;
  if (imp->IsRegressionLineVisible())
    ++m_visible;
  else
    ++m_hidden;
}

void LinearRegressionManip::operator()(PlotInfo* info) const {
  if (Plot2DImp* imp = Imp2DOf(info)) imp->ShowRegressionLine(m_show, true);
}

void ToggleLinearRegression(GridLayout& grid) {
  HasLinearRegressionManip count;
  // The counts must be complete before the second walk, which sets all these plots to one common
  // state.
  grid.ForEach(count);
  if (!count.Any()) return;
  // With 2 shown and 3 hidden, 2 < 3 shows the line everywhere; with 2 and 2 the comparison is
  // false, so a tie hides it.
  grid.ForEach(LinearRegressionManip(count.Visible() < count.Hidden()));
}

void LoadPlotSettingsManip::operator()(PlotInfo* info) const {
  Plot* plot = info->GetPlot();
  if (!plot) {
    // A PlotInfo without a plot is still asked, because the call also points its settings handler
    // at the name and tells its listeners.
    if (!info->LoadPlotSettings(m_name.c_str())) m_allLoaded = false;
    return;
  }
  // The grid decides which titles and legends its plots show; a loaded
  // configuration brings the look, not those three.
  plot->SetUpdatePlot(false, false);
  // The three settings are read before the load, since the load may overwrite them.
  const bool header = plot->IsHeaderVisible(), footer = plot->IsFooterVisible();
  const LegendVisibility legend = plot->GetLegendVisibility();
  // One failure lowers the flag for the whole walk; no later success raises it again.
  if (!info->LoadPlotSettings(m_name.c_str())) m_allLoaded = false;
  if (plot->IsHeaderVisible() != header) plot->ShowHeader(header);
  if (plot->IsFooterVisible() != footer) plot->ShowFooter(footer);
  plot->SetLegend(legend);
  plot->SetUpdatePlot(true, false);
}

void PlotSettingsHandlerManip::operator()(GridLayout* grid) const {
  // The grid hands the handler down itself; a grid that holds it already is
  // the one that started this walk.
  if (grid->GetPlotSettingsHandler() != m_handler) grid->SetPlotSettingsHandler(m_handler);
}

void PlotSettingsHandlerManip::operator()(PlotInfo* info) const { info->SetPlotSettingsHandler(m_handler); }

// ---- showing and hiding ----------------------------------------------------------

namespace {
Plot* PlotOf(PlotInfo* info) { return info ? info->GetPlot() : nullptr; }
// A null from PlotOf passes through the cast as null, so callers need one test for a missing plot
// and for the wrong kind.
Plot2D* Plot2DOf(PlotInfo* info) { return dynamic_cast<Plot2D*>(PlotOf(info)); }
Plot3D* Plot3DOf(PlotInfo* info) { return dynamic_cast<Plot3D*>(PlotOf(info)); }
}  // namespace

void ShowBorderPlotManip::operator()(PlotInfo* info) const {
  if (Plot* plot = PlotOf(info)) plot->ShowBorder(m_show);
}

void ShowSubPlotsManip::operator()(PlotInfo* info) const {
  if (Plot* plot = PlotOf(info)) plot->SetVisible(m_show);
}

void HideLegendManip::operator()(PlotInfo* info) const {
  if (Plot2D* plot = Plot2DOf(info)) plot->SetLegend(LegendHidden);
}

void HideFooterLegendManip::operator()(PlotInfo* info) const {
  Plot* plot = PlotOf(info);
  if (!plot) return;
  plot->ShowFooter(false);
  // The footer went from either kind of plot; the legend goes from 2D plots alone.
  if (Plot2DOf(info)) plot->SetLegend(LegendHidden);
}

void Hide2DDetailsManip::operator()(PlotInfo* info) const {
  HideFooterLegendManip()(info);
  if (Plot* plot = PlotOf(info)) plot->ShowHeader(false);
}

void Hide2DDetailsManip1::operator()(PlotInfo* info) const {
  Plot* plot = PlotOf(info);
  if (!plot) return;
  plot->ShowFooter(false);
  plot->ShowHeader(false);
}

void HideDetails3DManip1::operator()(PlotInfo* info) const {
  Plot* plot = PlotOf(info);
  if (!plot) return;
  plot->ShowFooter(false);
  if (Plot3DOf(info)) plot->SetLegend(LegendHidden);
}

void HideDetails3DManip::operator()(PlotInfo* info) const {
  HideDetails3DManip1::operator()(info);
  if (Plot* plot = PlotOf(info)) plot->ShowHeader(false);
}

void ShowAxisManip::operator()(PlotInfo* info) const {
  Plot2D* plot = Plot2DOf(info);
  if (!plot) return;
  if (m_xAxis) plot->ShowXAxisTitle(m_show);
  else plot->ShowYAxisTitle(m_show);
}

// ---- z ranges and contour levels -------------------------------------------------

void CalcZMinMaxManip::operator()(PlotInfo* info) const {
  Plot3D* plot = Plot3DOf(info);
  if (!plot) return;
  const double low = plot->GetZMinValue(), high = plot->GetZMaxValue();
  // -99 stands for "no value yet" in the result and for "no value" in a plot. Plots with the
  // ranges -99 .. -99, 2 .. 8 and -5 .. 6 give -5 and 8: the first leaves the start values, the
  // second replaces them, the third lowers the minimum.
  if (m_zmin == -99 || (low != -99 && low < m_zmin)) m_zmin = low;
  if (m_zmax == -99 || (high != -99 && high > m_zmax)) m_zmax = high;
}

void SetZLevelsManip::operator()(PlotInfo* info) const {
  if (Plot3D* plot = Plot3DOf(info)) plot->SetContourLevels(m_min, m_max, -99);
}

void SetExactZLevelsManip::operator()(PlotInfo* info) const {
  if (Plot3D* plot = Plot3DOf(info))
    plot->SetContourLevels(m_levels.data(), static_cast<int>(m_levels.size()));
}

void SetContourLevelsManip::operator()(PlotInfo* info) const {
  Plot3D* plot = Plot3DOf(info);
  if (!plot) return;
  Plot3DImp* imp = plot->Imp();
  // Declared ahead of the changes so that its scope covers them all, the label update at the end
  // included.
  ChartDrawingHold hold(*imp->Chart3D());
  Contour& contour = imp->GetContour();
  // The number of levels comes first, because the size of the colour array below is worked out
  // from it.
  contour.SetNumLevels(m_levels);
  imp->SetContourColors(m_first, m_last, false);
  if (m_colours) {
    // Levels divide the range into one more band than there are levels: 4 levels need 5 colours,
    // and 5 entries are copied from the caller's array.
    const int count = contour.GetNumLevels() + 1;
    contour.SetLevelsAndColors(std::vector<COLORREF>(m_colours, m_colours + count), m_min, m_max, -99);
  } else {
    imp->SetContourLevels(m_min, m_max, -99);
  }
  // Last, so that the labels are made from the new levels.
  if (imp->IsUseContourLabels()) imp->UpdateContourLabels();
}
