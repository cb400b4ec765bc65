// Saving the appearance of a 2D plot into a configuration section and
// loading it back: the chart's own look (written by the chart layer), the
// named line styles of the auxiliary lines, named limits, ellipses, labels
// and alarm zones, the marking styles and the two scaling options.
#include <memory>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/ConfigDataLabels.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/LabelFunctors.h"
#include "plot/plots/NamedLineStyle.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/NamedSeriesStyles.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Entry "<entryName>" of list whose "Name" is name, else a new one at
// count + 1 with that "Name".
std::unique_ptr<ConfigurationSection> NamedEntry(ConfigurationSection& list, const char* entryName, const CString& name) {
  int k = 1;
  for (; list.HasSection(entryName, k); ++k) {
    std::unique_ptr<ConfigurationSection> entry(list.CopyAndChangeSubSection(entryName, k));
    CString stored;
    if (entry && entry->ReadKey("Name", stored) && stored == name) return entry;
  }
  std::unique_ptr<ConfigurationSection> entry(list.CreateSubSection(entryName, k));
  if (entry) entry->WriteKey("Name", name.GetString());
  return entry;
}

// The first stored entry of list named name, or null.
std::unique_ptr<ConfigurationSection> FindEntry(const ConfigurationSection* section, const char* listName,
                                                const char* entryName, const CString& name) {
  if (!section) return nullptr;
  std::unique_ptr<ConfigurationSection> list(section->CopyAndChangeSubSection(listName));
  if (!list) return nullptr;
  for (int k = 1; list->HasSection(entryName, k); ++k) {
    std::unique_ptr<ConfigurationSection> entry(list->CopyAndChangeSubSection(entryName, k));
    CString stored;
    if (entry && entry->ReadKey("Name", stored) && stored == name) return entry;
  }
  return nullptr;
}

}  // namespace

bool Plot2DImp::HasSavedAppearance(const ConfigurationSection* section) {
  if (!section) return false;
  std::unique_ptr<ConfigurationSection> area(section->CopyAndChangeSubSection("ChartArea"));
  return area && area->HasSection("X", 1);
}

Chart* Plot2DImp::GetConfigChart(ConfigurationSection* section) {
  if (!m_xrt || !HasSavedAppearance(section)) return nullptr;
  return new ConfigDataChart(*section, 1, Group1().GetChartType());
}

// ---- saving ------------------------------------------------------------------------------

bool Plot2DImp::SavePlotSettings(ConfigurationSection* section, bool saveTitles) {
  if (!m_xrt || !section) return false;
  AdoptSettingsSection(*section);
  ConfigurationSection* own = m_settings.get();
  XrtChart& live = *m_xrt;
  const bool bars = IsBarChart();

  ConfigDataChart stored(*section, 1, Group1().GetChartType());
  double origin = 0;
  const int placement = bars ? stored.GetChartArea().GetAxis(2).GetOriginPlacement(&origin) : 0;

  // The live look, part by part.
  stored.GetBorder().CopyFrom(live.GetBorder());
  if (saveTitles) {
    stored.GetHeader().CopyFrom(live.GetHeader());
    stored.GetFooter().CopyFrom(live.GetFooter());
  }
  stored.GetInterior().CopyFrom(live.GetInterior());
  stored.GetLegend().CopyFrom(live.GetLegend());
  if (m_saveSeries) {
    stored.GetChartGroup(1).CopyFrom(live.GetChartGroup(1), true);
    m_named->SaveSeriesStyles(&Group1(), &stored.GetChartGroup(1));
  }
  stored.GetChart2DArea().CopyFrom(live.GetChart2DArea());
  ChartLabels& labels = live.GetChartLabels();
  // Asked for in any case: a load reads the stored labels, which makes
  // their sections, and a save after a load must give the same section.
  ChartLabels& storedLabels = stored.GetChartLabels();
  if (labels.HasDefaultLabel()) storedLabels.CopyFrom(labels);
  // Whether point labels take their series' colour is stored in any case:
  // left out, it reads back as taken, and the plot's black labels would
  // come back in their series' colour from its own saved look.
  storedLabels.SetUseSymbolColor(labels.GetUseSymbolColor());
  stored.GetChartGroup(2).CopyFrom(live.GetChartGroup(2), true);

  // The first series' first data label gives the stored default label.
  if (labels.GetNumLabels() > 0)
    for (int s = 1; s <= GetNSeries(); ++s) {
      CString name;
      name.Format("l%d,%d", s, 1);
      Chart2DLabel label;
      if (labels.FindLabel(name, &label) == 0) continue;
      stored.GetChartLabels().SetDefaultLabel(label);
      break;
    }

  SaveZeroLineStyle();
  XrtChartGroup& group2 = live.Group(2);
  if (!m_ellipses.empty()) {
    std::unique_ptr<ConfigurationSection> named;
    for (const EllipseEntry& entry : m_ellipses) {
      if (entry.set == 0) continue;
      const Line& line = group2.GetChartStyle(Group2SeriesOf(entry.set)).GetLine();
      if (entry.name.IsEmpty()) {
        WriteNamedLineStyle(own, "Ellipse", line);
        continue;
      }
      if (!named) named.reset(own->CreateSubSection("NamedEllipses"));
      if (!named) continue;
      if (auto stored = NamedEntry(*named, "Ellipse", entry.name)) WriteNamedLineStyle(stored.get(), "", line);
    }
  }
  if (m_clusterSets.size() > 1)
    WriteNamedLineStyle(own, "Cluster", group2.GetChartStyle(Group2SeriesOf(m_clusterSets[1])).GetLine());
  if (m_dropSets.size() > 1)
    WriteNamedLineStyle(own, "Dropline", group2.GetChartStyle(Group2SeriesOf(m_dropSets[1])).GetLine());
  if (m_errorBars) WriteNamedLineStyle(own, "ErrorBar", group2.GetChartStyle(1).GetLine());
  if (m_regressionSet != 0)
    WriteNamedLineStyle(own, "Regression", group2.GetChartStyle(Group2SeriesOf(m_regressionSet)).GetLine());

  Chart2DLabel info;
  if (labels.FindLabel("DataInfo", &info) > 0) {
    Chart2DLabel storedInfo(new ConfigDataChartLabelImp(*own, "InfoLabel"));
    storedInfo.Get2DImp()->CopyFrom(info);
  }

  // A save must not change the stored origin of a bar chart's y axis.
  if (bars) stored.GetChartArea().GetAxis(2).SetOriginPlacement(placement, 0);

  for (int k = 1; k <= NumMarkingStyles(); ++k) WriteMarkingStyle(own, k, m_markingStyles[static_cast<size_t>(k - 1)]);
  own->WriteInt("AlwaysRecalcScale", m_alwaysRecalc ? 1 : 0);
  own->WriteFloat("AutoscaleMargin", m_margin);

  if (!m_xLimits.empty() || !m_yLimits.empty()) {
    std::unique_ptr<ConfigurationSection> named(own->CreateSubSection("NamedLimits"));
    if (named)
      for (const auto* limits : {&m_xLimits, &m_yLimits})
        for (const EllipseEntry& limit : *limits) {
          std::unique_ptr<ConfigurationSection> entry = NamedEntry(*named, "Limit", limit.name);
          if (!entry) continue;
          WriteNamedLineStyle(entry.get(), "", group2.GetChartStyle(Group2SeriesOf(limit.set)).GetLine());
          Chart2DLabel label;
          if (labels.FindLabel(LimitLabelName(limit.set), &label) > 0) {
            ConfigDataFont font(*entry, "Font");
            font.CopyFrom(label.Get2DImp()->GetFont());
          }
        }
  }
  SaveNamedLabels();
  SaveAlarmZoneStyles();
  return own->Flush();
}

void Plot2DImp::SaveLookAside(ConfigurationSection& section) {
  const std::shared_ptr<ConfigurationSection> kept = m_settings;
  const bool keptDefault = m_defaultSettings, keptSeries = m_saveSeries;
  // The series' looks belong to it, whether or not saves keep them.
  m_saveSeries = true;
  try {
    SavePlotSettings(&section, true);
  } catch (const Exception&) {
    // A section in memory has no file to flush to; everything is written.
  }
  m_saveSeries = keptSeries;
  m_settings = kept;
  m_defaultSettings = keptDefault;
  m_named->SetSettingsSection(m_settings);
}

void Plot2DImp::SaveNamedLabels() {
  if (!m_settings) return;
  std::unique_ptr<ConfigurationSection> named(m_settings->CreateSubSection("NamedLabels"));
  if (!named) return;
  SaveUniqueLabelsFunctor save(named.get());
  m_xrt->GetChartLabels().ForEach(save);
}

// ---- loading -----------------------------------------------------------------------------

bool Plot2DImp::LoadPlotSettings(ConfigurationSection* section) {
  std::unique_ptr<Chart> stored(GetConfigChart(section));
  if (!stored) return false;
  ChartDrawingHold hold(*m_xrt);
  XrtChart& live = *m_xrt;
  live.CopyFrom(*stored, true);
  AdoptSettingsSection(*section);
  m_named->ApplySeriesStyles(&Group1(), &stored->GetChartGroup(1));

  // Any stored value but 1 switches the option off; a margin must stay
  // positive, as the setter has it, or every automatic scale collapses.
  int recalc = 0;
  if (m_settings->ReadInt("AlwaysRecalcScale", recalc)) m_alwaysRecalc = recalc == 1;
  double margin = 0;
  if (m_settings->ReadDouble("AutoscaleMargin", margin) && margin > 0) m_margin = margin;

  if (IsBarChart()) AxisOf(2).SetOriginPlacement(3, 0);
  XrtChartGroup& group2 = live.Group(2);
  if (m_errorBars) LookupNamedLineStyle("ErrorBar", group2.GetChartStyle(1).GetLine());
  ApplyLimitStyles(true);
  ApplyLimitStyles(false);
  if (m_regressionShown && m_regressionSet != 0) {
    ChartStyle& style = group2.GetChartStyle(Group2SeriesOf(m_regressionSet));
    ReadNamedLineStyle(m_settings.get(), "Regression", style.GetLine());
    style.SetSymbolShape(0);
  }
  ApplyEllipseStyles();
  if (m_clusterShown)
    for (size_t i = 1; i < m_clusterSets.size(); ++i)
      if (m_clusterSets[i] != 0) LookupNamedLineStyle("Cluster", group2.GetChartStyle(Group2SeriesOf(m_clusterSets[i])).GetLine());
  if (m_zeroSetX != 0) LookupZeroLineStyle(2, group2.GetChartStyle(Group2SeriesOf(m_zeroSetX)).GetLine());
  if (m_zeroSetY != 0) LookupZeroLineStyle(1, group2.GetChartStyle(Group2SeriesOf(m_zeroSetY)).GetLine());
  ApplyAlarmZoneStyles();
  ApplyNamedLabelStyles();
  SetLegend(GetLegendVisibility());
  ApplyPointStylesToGroup2();
  FireLoadPlotSettings();
  return true;
}

void Plot2DImp::ApplyLimitStyles(bool vertical) {
  const std::vector<EllipseEntry>& limits = vertical ? m_xLimits : m_yLimits;
  if (limits.empty()) return;
  std::unique_ptr<ConfigurationSection> defaults;
  ChartLabels& labels = m_xrt->GetChartLabels();
  for (const EllipseEntry& limit : limits) {
    Line& line = m_xrt->Group(2).GetChartStyle(Group2SeriesOf(limit.set)).GetLine();
    std::unique_ptr<ConfigurationSection> entry;
    if (!limit.name.IsEmpty()) {
      entry = FindEntry(m_settings.get(), "NamedLimits", "Limit", limit.name);
      if (!entry) {
        if (!defaults) defaults.reset(DefaultPlot2DSettings::Instance()->GetPlotConfig());
        entry = FindEntry(defaults.get(), "NamedLimits", "Limit", limit.name);
      }
    }
    if (!entry) {
      // The loaded look has nothing for this limit: the plain limit line,
      // not whatever colour the caller once gave it.
      line.SetPattern(0);
      line.SetWidth(1);
      line.SetColor(0);
      continue;
    }
    ReadNamedLineStyle(entry.get(), "", line);
    Chart2DLabel label;
    if (entry->HasSection("Font", 1) && labels.FindLabel(LimitLabelName(limit.set), &label) > 0) {
      ConfigDataFont font(*entry, "Font");
      label.Get2DImp()->GetFont().CopyFrom(font);
    }
  }
}

bool Plot2DImp::LoadNamedLabelStyle(const ConfigurationSection* section, Chart2DLabel& label, const char* uniqueName) {
  if (!label.Get2DImp()) return false;
  std::unique_ptr<ConfigurationSection> entry = FindEntry(section, "NamedLabels", "Label", uniqueName ? uniqueName : "");
  if (!entry) return false;
  Chart2DLabel stored(new ConfigDataChartLabelImp(*entry, "Label"));
  label.Get2DImp()->CopyFrom(stored);
  return true;
}

void Plot2DImp::ApplyNamedLabelStyles() {
  ChartLabels& labels = m_xrt->GetChartLabels();
  std::unique_ptr<ConfigurationSection> defaults;
  for (int i = 1; i <= labels.GetNumLabels(); ++i) {
    Chart2DLabel label;
    if (!labels.GetLabel(i, &label)) continue;
    const CString unique = label.GetUniqueName();
    if (unique.IsEmpty()) {
      labels.ApplyDefaultLabel(label);
      if (label.GetAttachType() == 2 && labels.GetUseSymbolColor()) {
        int set = 0, point = 0;
        label.GetAttachDataIndex(&set, &point);
        const int series = Group1().GetNumChartStyles() > 0 ? (set + m_setsPerSeries - 1) / m_setsPerSeries : 0;
        if (series >= 1 && series <= Group1().GetNumChartStyles())
          label.Get2DImp()->GetInterior().SetForegroundColor(Group1().GetChartStyle(series).GetSymbolColor());
      }
      continue;
    }
    if (LoadNamedLabelStyle(m_settings.get(), label, unique) || m_defaultSettings) continue;
    if (!defaults) defaults.reset(DefaultPlot2DSettings::Instance()->GetPlotConfig());
    LoadNamedLabelStyle(defaults.get(), label, unique);
  }
}
