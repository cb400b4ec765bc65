#pragma once
// Series looks kept under names in a plot's settings: a series named after,
// say, a class of observations shows the same colour and symbol in every
// plot that uses the same settings configuration. The stored form is the
// settings section's "NamedSeries" list of "Series" entries, each with a
// "Name" key and a "Style" sub-section.
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class ChartGroup;
class ConfigDataChartStyle;
class ConfigurationSection;

class NamedSeriesStyles {
public:
  NamedSeriesStyles();
  ~NamedSeriesStyles();

  void SetNumSeries(int n);
  // "" when there are no series.
  CString GetSeriesName(int s) const;
  // The first series of that name (from 1), 0 when none.
  int FindSeries(const char* name) const;
  // Holds the plot's settings section; a section without "Name" (the
  // default configuration) looks nowhere else for names it lacks.
  void SetSettingsSection(std::shared_ptr<ConfigurationSection> section);

  bool SetNamedSeries(ChartGroup* group, int s, const char* name, bool apply, int styleNumber, const char* styleName);
  void LoadNamedSeries(ChartGroup* group);
  void ClearNamedSeries(ChartGroup* group);
  void ResetToDefaultSeriesStyles(ChartGroup* group);
  void SaveSeriesStyles(ChartGroup* live, ChartGroup* stored);
  void ApplySeriesStyles(ChartGroup* live, ChartGroup* stored);
  void StoreNamedStyles(ChartGroup* live);
  // The stored style of styleName (found, or made from the default settings
  // or from the stored group's style seriesNumber); null when none. The
  // caller deletes it.
  ConfigDataChartStyle* GetNamedStyle(const char* styleName, int seriesNumber);

private:
  void ApplyNamedStyles(const ConfigurationSection* section, ChartGroup* group, std::vector<int>& pending);
  static int SeriesCount(ChartGroup* group);

  std::vector<CString> m_names;
  std::vector<CString> m_styleNames;
  std::shared_ptr<ConfigurationSection> m_section;
  bool m_noFallback = false;
};
