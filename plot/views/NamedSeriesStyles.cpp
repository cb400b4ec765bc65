/*
 * Keeps series looks under names and copies them between a plot's settings section and a live
 * chart group. m_names and m_styleNames run in parallel, index s - 1 belonging to series s.
 * SetSettingsSection has to come first, as no named style is found or stored without a section.
 * GetNamedStyle finds a stored style or adds one, and the methods that store, save, reset and
 * apply copy to or from its result. LoadNamedSeries goes through ApplyNamedStyles instead, which
 * adds no series entries.
 */
#include "plot/views/NamedSeriesStyles.h"

#include <map>
#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/plots/PlotSettings.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

const char kNamedSeries[] = "NamedSeries";
const char kSeries[] = "Series";
const char kStyle[] = "Style";
const char kName[] = "Name";

// The symbol part for every chart but bars, whose fill part is copied.
bool KeepSymbols(ChartGroup* group) { return group->GetChartType() != 2; }

// An entry without a "Name" key reads as "", so it matches no series that has a name.
std::string SeriesEntryName(const ConfigurationSection& section) {
  std::string name;
  if (section.HasKey(kName)) section.ReadKey(kName, name);
  return name;
}

}  // namespace

NamedSeriesStyles::NamedSeriesStyles() = default;
NamedSeriesStyles::~NamedSeriesStyles() = default;

// Resizes both vectors together, since other methods check only the size of m_names before they
// index m_styleNames. Growing adds unnamed series, shrinking forgets the names at the end, and a
// negative n counts as 0.
void NamedSeriesStyles::SetNumSeries(int n) {
  if (n < 0) n = 0;
  m_names.resize(static_cast<size_t>(n));
  m_styleNames.resize(static_cast<size_t>(n));
}

CString NamedSeriesStyles::GetSeriesName(int s) const {
  if (s < 1 || s > static_cast<int>(m_names.size())) return CString();
  return m_names[s - 1];
}

int NamedSeriesStyles::FindSeries(const char* name) const {
  if (!name) return 0;
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_names[i] == name) return static_cast<int>(i) + 1;
  return 0;
}

// A null section leaves m_noFallback false, but GetNamedStyle then returns null at once and
// LoadNamedSeries looks only in the defaults.
void NamedSeriesStyles::SetSettingsSection(std::shared_ptr<ConfigurationSection> section) {
  m_section = std::move(section);
  m_noFallback = m_section && !m_section->HasKey(kName);
}

// Chart type 7 takes two data sets for a series, and an odd last set still counts as one: 5 sets
// make (5 + 1) / 2 = 3 series.
int NamedSeriesStyles::SeriesCount(ChartGroup* group) {
  const int sets = group->GetData().GetNumSets();
  return group->GetChartType() == 7 ? (sets + 1) / 2 : sets;
}

// Sources are tried in order: the section's own entry, the default settings unless m_noFallback is
// set, then a style derived from seriesNumber. A seriesNumber of 0 skips that last step, so a
// caller that only wants to look up a name gets null for an unknown one. StoreNamedStyles writes
// into the result and then deletes it, so the style has to stay bound to the entry's "Style"
// section.
ConfigDataChartStyle* NamedSeriesStyles::GetNamedStyle(const char* styleName, int seriesNumber) {
  if (!m_section || !styleName) return nullptr;
  std::unique_ptr<ConfigurationSection> list;
  int count = 0;
  // Asked before CreateSubSection, which addEntry also uses to make a missing list; a mere lookup
  // thus leaves no empty list behind.
  if (m_section->HasSection(kNamedSeries, -1)) {
    list.reset(m_section->CreateSubSection(kNamedSeries));
    count = list->NumSubSections(kSeries);
    for (int i = 1; i <= count; ++i) {
      std::unique_ptr<ConfigurationSection> entry(list->CreateSubSection(kSeries, i));
      if (SeriesEntryName(*entry) == styleName) return new ConfigDataChartStyle(entry->CreateSubSection(kStyle), 1);
    }
  }
  // Appends behind the counted entries, so existing ones keep their numbers. Without a list count
  // is still 0 and the entry becomes number 1.
  auto addEntry = [&]() -> ConfigDataChartStyle* {
    if (!list) list.reset(m_section->CreateSubSection(kNamedSeries));
    std::unique_ptr<ConfigurationSection> entry(list->CreateSubSection(kSeries, count + 1));
    entry->WriteKey(kName, styleName);
    return new ConfigDataChartStyle(entry->CreateSubSection(kStyle), 1);
  };
  DefaultPlot2DSettings* defaults = DefaultPlot2DSettings::Instance();
  SeriesData data;
  if (!m_noFallback && defaults->GetNamedSeriesData(&data, styleName)) {
    ConfigDataChartStyle* style = addEntry();
    ChartUtilities::SetSeriesData(*style, data, SeriesData::GroupType2);
    return style;
  }
  // The stored styles repeat when there are fewer than series: with k = 3, series 5 gets style (5
  // - 1) % 3 + 1 = 2. Only when the group has none does the default series list serve, wrapped the
  // same way.
  if (seriesNumber > 0) {
    ConfigDataChartGroup stored(*m_section, 1);
    const int k = stored.GetNumChartStyles();
    ConfigDataChartStyle* style = addEntry();
    if (k > 0) {
      style->CopyFrom(stored.GetChartStyle((seriesNumber - 1) % k + 1), true);
    } else if (defaults->NumberOfSeries() > 0 &&
               defaults->GetSeriesDataIndex(data, (seriesNumber - 1) % defaults->NumberOfSeries() + 1)) {
      ChartUtilities::SetSeriesData(*style, data, SeriesData::GroupType2);
    }
    return style;
  }
  return nullptr;
}

// Records the name even when nothing can be drawn yet: no group, no section or a series beyond the
// data still gives true, and LoadNamedSeries can apply the style later. False means s is below 1
// or no style was found for the name.
bool NamedSeriesStyles::SetNamedSeries(ChartGroup* group, int s, const char* name, bool apply, int styleNumber,
                                       const char* styleName) {
  if (s < 1) return false;
  if (static_cast<int>(m_names.size()) < s) SetNumSeries(s);
  const CString wanted = name ? name : "";
  if (m_names[s - 1] == wanted) return true;
  m_names[s - 1] = wanted;
  // Without a style name of its own the series is stored under its visible name.
  m_styleNames[s - 1] = styleName ? CString(styleName) : wanted;
  if (!apply || !name) return true;
  if (!group || s > SeriesCount(group) || !m_section) return true;
  std::unique_ptr<ConfigDataChartStyle> style(GetNamedStyle(m_styleNames[s - 1], styleNumber));
  if (!style) return false;
  group->GetChartStyle(s).CopyFrom(*style, KeepSymbols(group));
  return true;
}

// Takes out of pending the series it has styled and those without a name. What remains had no
// entry here, so the caller can try another section with the same list.
void NamedSeriesStyles::ApplyNamedStyles(const ConfigurationSection* section, ChartGroup* group,
                                         std::vector<int>& pending) {
  if (!section || !group) return;
  std::map<std::string, std::unique_ptr<ConfigurationSection>> byName;
  if (section->HasSection(kNamedSeries, -1)) {
    std::unique_ptr<ConfigurationSection> list(section->CreateSubSection(kNamedSeries));
    const int count = list->NumSubSections(kSeries);
    for (int i = 1; i <= count; ++i) {
      std::unique_ptr<ConfigurationSection> entry(list->CreateSubSection(kSeries, i));
      const std::string name = SeriesEntryName(*entry);
      // The first entry of a repeated name wins, as it does in GetNamedStyle.
      if (!byName.count(name)) byName[name] = std::move(entry);
    }
  }
  for (auto it = pending.begin(); it != pending.end();) {
    const CString name = GetSeriesName(*it);
    if (name.IsEmpty()) {
      // erase returns the next element, so the iterator moves on only where a series stays
      // pending.
      it = pending.erase(it);
      continue;
    }
    auto found = byName.find(std::string(static_cast<const char*>(name)));
    if (found == byName.end()) {
      ++it;
      continue;
    }
    std::unique_ptr<ConfigurationSection> styleSection(found->second->CreateSubSection(kStyle));
    ConfigDataChartStyle style(*styleSection, 1);
    group->GetChartStyle(*it).CopyFrom(style, KeepSymbols(group));
    it = pending.erase(it);
  }
}

void NamedSeriesStyles::LoadNamedSeries(ChartGroup* group) {
  if (!group) return;
  std::vector<int> pending;
  const int n = std::min(SeriesCount(group), static_cast<int>(m_names.size()));
  for (int s = 1; s <= n; ++s) pending.push_back(s);
  ApplyNamedStyles(m_section.get(), group, pending);
  // The plot's own section has gone first, so the defaults only reach names it lacks.
  if (!m_noFallback && !pending.empty()) {
    std::unique_ptr<ConfigurationSection> defaults(DefaultPlot2DSettings::Instance()->GetPlotConfig());
    ApplyNamedStyles(defaults.get(), group, pending);
  }
}

void NamedSeriesStyles::StoreNamedStyles(ChartGroup* live) {
  if (!live) return;
  const int n = std::min(SeriesCount(live), static_cast<int>(m_names.size()));
  for (int s = 1; s <= n; ++s) {
    if (m_names[s - 1].IsEmpty()) continue;
    // Passing s, not 0, lets a name without an entry get one here.
    std::unique_ptr<ConfigDataChartStyle> style(GetNamedStyle(m_styleNames[s - 1], s));
    if (style) style->CopyFrom(live->GetChartStyle(s), KeepSymbols(live));
  }
}

void NamedSeriesStyles::ClearNamedSeries(ChartGroup* group) {
  // Must precede the clearing, because it finds the styles to store by these names.
  StoreNamedStyles(group);
  for (CString& n : m_names) n = "";
  for (CString& n : m_styleNames) n = "";
}

void NamedSeriesStyles::ResetToDefaultSeriesStyles(ChartGroup* live) {
  if (!m_section || !live) return;
  ConfigDataChartGroup stored(*m_section, 1);
  const int k = stored.GetNumChartStyles();
  // Series beyond the k stored styles keep their present look, named or not.
  const int n = std::min(SeriesCount(live), k);
  for (int s = 1; s <= n; ++s) {
    std::unique_ptr<ConfigDataChartStyle> named;
    if (s <= static_cast<int>(m_names.size()) && !m_names[s - 1].IsEmpty())
      named.reset(GetNamedStyle(m_styleNames[s - 1], 0));
    if (named) live->GetChartStyle(s).CopyFrom(*named, KeepSymbols(live));
    else live->GetChartStyle(s).CopyFrom(stored.GetChartStyle((s - 1) % k + 1), KeepSymbols(live));
  }
}

void NamedSeriesStyles::SaveSeriesStyles(ChartGroup* live, ChartGroup* stored) {
  if (!live || !stored) return;
  const int n = SeriesCount(live);
  for (int s = 1; s <= n; ++s) {
    std::unique_ptr<ConfigDataChartStyle> named;
    // A named series saves to its named entry only, which leaves the numbered style in the stored
    // group as it was.
    if (s <= static_cast<int>(m_names.size()) && !m_names[s - 1].IsEmpty())
      named.reset(GetNamedStyle(m_styleNames[s - 1], s));
    if (named) named->CopyFrom(live->GetChartStyle(s), KeepSymbols(live));
    else stored->GetChartStyle(s).CopyFrom(live->GetChartStyle(s), KeepSymbols(live));
  }
}

void NamedSeriesStyles::ApplySeriesStyles(ChartGroup* live, ChartGroup* stored) {
  if (!live || !stored) return;
  const int k = stored->GetNumChartStyles();
  const bool bars = live->GetChartType() == 2;
  DefaultPlot2DSettings* defaults = DefaultPlot2DSettings::Instance();
  const int n = SeriesCount(live);
  for (int s = 1; s <= n; ++s) {
    std::unique_ptr<ConfigDataChartStyle> named;
    // The 0 keeps applying from inventing entries: an unknown name falls through to the numbered
    // styles.
    if (s <= static_cast<int>(m_names.size()) && !m_names[s - 1].IsEmpty())
      named.reset(GetNamedStyle(m_styleNames[s - 1], 0));
    ChartStyle& style = live->GetChartStyle(s);
    if (named) {
      style.CopyFrom(*named, !bars);
    } else if (s <= k) {
      ChartStyle& own = stored->GetChartStyle(s);
      SeriesData data;
      // A stored style counts as set only if it has the colour its chart type shows, fill for bars
      // and symbol for the rest. Otherwise the default list supplies the look: with 8 defaults,
      // series 10 takes number 9 % 8 + 1 = 2.
      const bool hasOwn = bars ? own.HasFillColor() : own.HasSymbolColor();
      if (hasOwn) {
        style.CopyFrom(own, !bars);
      } else if (defaults->NumberOfSeries() > 0 &&
                 defaults->GetSeriesDataIndex(data, (s - 1) % defaults->NumberOfSeries() + 1)) {
        ChartUtilities::SetSeriesData(style, data, bars ? SeriesData::WithLine : SeriesData::NoLine);
      }
      if (bars) continue;
    } else {
      // Neither a name nor a stored style, so the series is left untouched, visibility included.
      continue;
    }
    if (!bars) {
      // Done after the copying, so hidden lines or symbols in the source do not carry over to the
      // chart.
      style.GetLine().SetVisible(true);
      style.SetSymbolVisible(true);
    }
  }
}
