// The named plot settings of a grid: its plots load and save their own
// styles; the grid keeps its header and footer bands in the same
// configuration through the 2D settings over the shared handler.
#include <memory>
#include <string>

#include "plot/grid/GridLayout.h"
#include "utilities/config/ConfigurationSection.h"
#include "plot/grid/PlotInfoManip.h"
#include "plot/info/PlotInfo.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/PlotSettingsHandler.h"

void GridLayout::SetPlotSettingsHandler(std::shared_ptr<PlotSettingsHandler> handler) {
  m_handler = std::move(handler);
  for (unsigned r = 1; r <= m_rows; ++r)
    for (unsigned c = 1; c <= m_columns; ++c) {
      if (PlotInfo* plot = GetPlot(c, r))
        plot->SetPlotSettingsHandler(m_handler);
      else if (GridLayout* sub = GetGridLayout(c, r))
        sub->SetPlotSettingsHandler(m_handler);
    }
}

bool GridLayout::LoadDefaultPlotSettings() {
  if (!m_handler) SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  m_handler->SetDefaultPath();
  return LoadPlotSettings("");
}

bool GridLayout::LoadPlotSettings(const char* name) {
  LoadPlotSettingsManip load(name);
  ForEach(load);
  LoadGridPlotSettings();
  return load.AllLoaded();
}

void GridLayout::SavePlotSettings(const char* name, bool withTitles) {
  // The shared handler is pointed at the target first: a plot holding a
  // handler saves wherever it points, so "" would otherwise land in the
  // last named configuration instead of the default one, and the bands
  // of a grid without an active plot in the wrong configuration.
  if (m_handler) {
    if (name && *name)
      m_handler->SetCustomConfig(name);
    else
      m_handler->SetDefaultPath();
  }
  if (PlotInfo* plot = GetActivePlot()) {
    plot->SavePlotSettings(name, withTitles);
    // A plot without a handler of the grid's made one for the save; the
    // grid's bands belong in the same configuration.
    if (!m_handler) m_handler = plot->GetPlotSettingsHandler(name);
  }
  SaveGridPlotSettings();
}

void GridLayout::LoadGridPlotSettings() {
  // A configuration that holds nothing yet (a fresh profile) would hand
  // out a font without a face and one pixel high: the grid keeps its own
  // bands then, as a plot keeps its built-in look.
  {
    std::unique_ptr<ConfigurationSection> stored(m_handler ? m_handler->GetConfigSection()
                                                           : PlotSettingsHandler().GetConfigSection());
    if (!stored || stored->IsEmpty()) return;
  }
  DefaultPlot2DSettings settings(m_handler);
  LOGFONT font;
  settings.GetDefaultFooterFont(font);
  if (font.lfFaceName[0]) SetFooterFont(font);
  settings.GetDefaultHeaderFont(font);
  if (font.lfFaceName[0]) SetHeaderFont(font);
  SetFooterBackgroundColor(settings.GetFooterBackgroundColor());
  SetFooterTextColor(settings.GetFooterTextColor());
  SetHeaderBackgroundColor(settings.GetHeaderBackgroundColor());
  SetHeaderTextColor(settings.GetHeaderTextColor());
  SetHeaderAdjustment(settings.GetHeaderAdjustment());
  SetFooterAdjustment(settings.GetFooterAdjustment());
  SetIsHeaderVisible(settings.IsHeaderVisible());
  SetIsFooterVisible(settings.IsFooterVisible());
}

bool GridLayout::SaveGridPlotSettings() {
  if (!m_handler) SetPlotSettingsHandler(std::make_shared<PlotSettingsHandler>());
  DefaultPlot2DSettings settings(m_handler);
  settings.SetDefaultFooterFont(GetFooterFont());
  settings.SetDefaultHeaderFont(GetHeaderFont());
  settings.SetFooterBackgroundColor(GetFooterBackgroundColor());
  settings.SetFooterTextColor(GetFooterTextColor());
  settings.SetHeaderBackgroundColor(GetHeaderBackgroundColor());
  settings.SetHeaderTextColor(GetHeaderTextColor());
  settings.SetHeaderAdjustment(GetHeaderAdjustment());
  settings.SetFooterAdjustment(GetFooterAdjustment());
  settings.SetIsHeaderVisible(IsHeaderVisible());
  settings.SetIsFooterVisible(IsFooterVisible());
  return m_handler->Save();
}
