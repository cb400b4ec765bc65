/*
 * Serves series styles and the look of header and footer, either from stored configuration or from
 * a live plot with the stored values in reserve. DefaultPlot2DSettings reads its section through a
 * ConfigDataChart built on it. Plot2DPlotSettings adds a plot's implementation and asks the live
 * chart first, turning to the stored series only for those the plot does not have. Series count
 * from 1, while the output arrays fill from 0, and the return value tells how many entries were
 * written.
 */
#include "plot/plots/PlotSettings.h"

#include <string>

#include "plot/chart/ChartModel.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/NamedSeriesStyles.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/XMLSection.h"

PlotSettings::~PlotSettings() = default;

namespace {

// The section of the handler's configuration; a settings file that cannot
// be read leaves the plots on built-in values (an empty section in memory).
ConfigurationSection* SectionOf(const std::shared_ptr<PlotSettingsHandler>& handler) {
  ConfigurationSection* section = nullptr;
  if (handler) {
    section = handler->GetConfigSection();
  } else {
    PlotSettingsHandler defaults;
    section = defaults.GetConfigSection();
  }
  // Tested after both branches, since a handler that was passed in can also come back without a
  // section.
  if (!section) {
    XMLSection empty;
    section = empty.CreateSubSection("Plot");
  }
  return section;
}

// Only 0, 1 and 2 are accepted; a stored 3 or -1 becomes 0. The setters apply the same rule, so
// they pass on no other number.
int Adjustment(int stored) { return stored >= 0 && stored <= 2 ? stored : 0; }

}  // namespace

// ---- DefaultPlot2DSettings -------------------------------------------------------------

DefaultPlot2DSettings::DefaultPlot2DSettings(std::shared_ptr<PlotSettingsHandler> handler)
    : m_section(SectionOf(handler)), m_chart(std::make_unique<ConfigDataChart>(*m_section, 1, 1)),
      m_default(handler ? handler->IsDefault() : false) {}

// Takes its own section and chart instead of sharing the pointers, so each object can release what
// it holds.
DefaultPlot2DSettings::DefaultPlot2DSettings(const DefaultPlot2DSettings& other)
    : PlotSettings(other), m_section(other.m_section->Copy()), m_chart(other.m_chart->Clone()),
      m_default(other.m_default) {}

DefaultPlot2DSettings& DefaultPlot2DSettings::operator=(const DefaultPlot2DSettings& other) {
  if (this != &other) {
    m_section.reset(other.m_section->Copy());
    m_chart.reset(other.m_chart->Clone());
    m_default = other.m_default;
  }
  return *this;
}

DefaultPlot2DSettings::~DefaultPlot2DSettings() = default;

namespace {
// Never destroyed at exit: the XML library that backs the instance's
// sections shuts down at exit before a static holder would release it, and
// the sections must not outlive it.
std::unique_ptr<DefaultPlot2DSettings>& TheInstance() {
  static auto* instance = new std::unique_ptr<DefaultPlot2DSettings>;
  return *instance;
}
}  // namespace

// Built on the first call, without a handler. The object stays owned here, so callers must not
// delete the pointer.
DefaultPlot2DSettings* DefaultPlot2DSettings::Instance() {
  std::unique_ptr<DefaultPlot2DSettings>& instance = TheInstance();
  if (!instance) instance = std::make_unique<DefaultPlot2DSettings>();
  return instance.get();
}

// The new object is complete before the old one is destroyed, so a throw while building it leaves
// the old one in place. Pointers obtained from Instance earlier are dangling afterwards and must
// be fetched again.
void DefaultPlot2DSettings::ReloadInstance() { TheInstance() = std::make_unique<DefaultPlot2DSettings>(); }

int DefaultPlot2DSettings::NumberOfSeries() const { return m_chart->GetChartGroup(1).GetNumChartStyles(); }

// Fills out from the stored styles, starting at series first, and returns how many it wrote. A
// null array, a first below 1 or beyond the last style, or a count of 0 or less gives 0 and leaves
// out untouched.
int DefaultPlot2DSettings::StoredSeriesData(SeriesData* out, int first, int count) const {
  ChartGroup& group = m_chart->GetChartGroup(1);
  const int n = group.GetNumChartStyles();
  if (!out || first < 1 || n < first || count <= 0) return 0;
  // With 5 styles, first = 4 and count = 6, only series 4 and 5 are left, so k is 2.
  const int k = std::min(count, n - first + 1);
  // Stored styles are read with the fixed type NoLine, whereas the live plot's type is worked out
  // from its chart group.
  for (int i = 0; i < k; ++i) ChartUtilities::GetSeriesData(group.GetChartStyle(first + i), out[i], SeriesData::NoLine);
  return k;
}

int DefaultPlot2DSettings::GetSeriesData(SeriesData* out, int first, int count) const {
  return StoredSeriesData(out, first, count);
}

// Searches the "Series" entries of "NamedSeries" in order, and the first with exactly this name
// wins. When it returns false, out is unchanged.
bool DefaultPlot2DSettings::GetNamedSeriesData(SeriesData* out, const char* name) const {
  if (!out || !name || !m_section->HasSection("NamedSeries", -1)) return false;
  std::unique_ptr<ConfigurationSection> list(m_section->CreateSubSection("NamedSeries"));
  const int count = list->NumSubSections("Series");
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<ConfigurationSection> entry(list->CreateSubSection("Series", i));
    std::string stored;
    // An entry without a readable name is passed over, so it does not end the search.
    if (!entry->HasKey("Name") || !entry->ReadKey("Name", stored) || stored != name) continue;
    ConfigDataChartStyle style(entry->CreateSubSection("Style"), 1);
    ChartUtilities::GetSeriesData(style, *out, SeriesData::NoLine);
    return true;
  }
  return false;
}

// Each call makes a new copy, which belongs to the caller; changes to it do not reach m_section.
ConfigurationSection* DefaultPlot2DSettings::GetPlotConfig() const { return m_section->Copy(); }

// The getters and setters below go through these two functions instead of m_chart, so they need no
// knowledge of which chart holds the title.
Title& DefaultPlot2DSettings::HeaderTitle() const { return m_chart->GetHeader(); }
Title& DefaultPlot2DSettings::FooterTitle() const { return m_chart->GetFooter(); }

void DefaultPlot2DSettings::GetDefaultFooterFont(LOGFONT& font) const { FooterTitle().GetFont().GetLogFont(&font); }
void DefaultPlot2DSettings::SetDefaultFooterFont(const LOGFONT& font) { FooterTitle().GetFont().SetLogFont(font); }
COLORREF DefaultPlot2DSettings::GetFooterBackgroundColor() const {
  return FooterTitle().GetInterior().GetBackgroundColor();
}
void DefaultPlot2DSettings::SetFooterBackgroundColor(COLORREF colour) {
  FooterTitle().GetInterior().SetBackgroundColor(colour);
}
COLORREF DefaultPlot2DSettings::GetFooterTextColor() const { return FooterTitle().GetInterior().GetForegroundColor(); }
void DefaultPlot2DSettings::SetFooterTextColor(COLORREF colour) { FooterTitle().GetInterior().SetForegroundColor(colour); }
COLORREF DefaultPlot2DSettings::GetHeaderBackgroundColor() const {
  return HeaderTitle().GetInterior().GetBackgroundColor();
}
void DefaultPlot2DSettings::SetHeaderBackgroundColor(COLORREF colour) {
  HeaderTitle().GetInterior().SetBackgroundColor(colour);
}
COLORREF DefaultPlot2DSettings::GetHeaderTextColor() const { return HeaderTitle().GetInterior().GetForegroundColor(); }
void DefaultPlot2DSettings::SetHeaderTextColor(COLORREF colour) { HeaderTitle().GetInterior().SetForegroundColor(colour); }
void DefaultPlot2DSettings::GetDefaultHeaderFont(LOGFONT& font) const { HeaderTitle().GetFont().GetLogFont(&font); }
void DefaultPlot2DSettings::SetDefaultHeaderFont(const LOGFONT& font) { HeaderTitle().GetFont().SetLogFont(font); }
int DefaultPlot2DSettings::GetHeaderAdjustment() const { return Adjustment(HeaderTitle().GetTextAdjust()); }
// Clamped on the way in as well as on the way out, because the number may also come from the
// configuration.
void DefaultPlot2DSettings::SetHeaderAdjustment(int adjustment) { HeaderTitle().SetTextAdjust(Adjustment(adjustment)); }
int DefaultPlot2DSettings::GetFooterAdjustment() const { return Adjustment(FooterTitle().GetTextAdjust()); }
void DefaultPlot2DSettings::SetFooterAdjustment(int adjustment) { FooterTitle().SetTextAdjust(Adjustment(adjustment)); }
void DefaultPlot2DSettings::SetIsHeaderVisible(bool visible) { HeaderTitle().SetVisible(visible); }
void DefaultPlot2DSettings::SetIsFooterVisible(bool visible) { FooterTitle().SetVisible(visible); }
bool DefaultPlot2DSettings::IsHeaderVisible() const { return HeaderTitle().IsVisible(); }
bool DefaultPlot2DSettings::IsFooterVisible() const { return FooterTitle().IsVisible(); }

// ---- Plot2DPlotSettings ----------------------------------------------------------------

Plot2DPlotSettings::Plot2DPlotSettings(Plot2D* plot, std::shared_ptr<PlotSettingsHandler> handler)
    : DefaultPlot2DSettings(handler), m_imp(plot ? plot->GetImp2D() : nullptr), m_handler(std::move(handler)) {}

// The base class is built first and gets a copy of the pointer, so handler can be moved into
// m_handler afterwards.
Plot2DPlotSettings::Plot2DPlotSettings(Plot2DImp* imp, std::shared_ptr<PlotSettingsHandler> handler)
    : DefaultPlot2DSettings(handler), m_imp(imp), m_handler(std::move(handler)) {}

// Asks the plot, not the handler; without a plot the answer is false.
bool Plot2DPlotSettings::IsDefault() const { return m_imp && m_imp->IsDefaultSettings(); }

int Plot2DPlotSettings::NumberOfSeries() const { return m_imp ? m_imp->GetNSeries() : 0; }

// Takes live styles as far as they go and fills the remainder from the stored ones. With 3 live
// styles, first = 2 and count = 5, series 2 and 3 come from the plot and 4 to 6 are asked of the
// configuration.
int Plot2DPlotSettings::GetSeriesData(SeriesData* out, int first, int count) const {
  if (!out || !m_imp || count <= 0) return 0;
  ChartGroup& live = m_imp->GetChart()->GetChartGroup(1);
  // When first lies beyond the live styles the difference is negative, and the outer max turns it
  // into 0.
  const int k = std::max(0, std::min(count, live.GetNumChartStyles() - first + 1));
  for (int i = 0; i < k; ++i)
    ChartUtilities::GetSeriesData(live.GetChartStyle(first + i), out[i],
                                  ChartUtilities::GetSeriesDataType(live, first + i));
  int rest = 0;
  // Both the array and the series number move on by k, so the stored part continues where the live
  // part ended. It may return fewer than asked, so the sum can be below count.
  if (k < count) rest = StoredSeriesData(out + k, first + k, count - k);
  return k + rest;
}

bool Plot2DPlotSettings::GetNamedSeriesData(SeriesData* out, const char* name) const {
  if (!out || !m_imp || !name) return false;
  ChartGroup& live = m_imp->GetChart()->GetChartGroup(1);
  NamedSeriesStyles& named = m_imp->NamedStyles();
  // FindSeries gives 0 when no series in the plot bears the name. A series that is drawn comes
  // before a style that is only kept under that name.
  if (const int s = named.FindSeries(name)) {
    ChartUtilities::GetSeriesData(live.GetChartStyle(s), *out, ChartUtilities::GetSeriesDataType(live, s));
    return true;
  }
  std::unique_ptr<ConfigDataChartStyle> style(named.GetNamedStyle(name, 0));
  if (!style) return false;
  // A style with no series of its own has no type to ask for, so that of series 1 is used.
  ChartUtilities::GetSeriesData(*style, *out, ChartUtilities::GetSeriesDataType(live, 1));
  return true;
}

// The title of the live chart, so a change made through it applies to the plot itself and not to
// the stored chart. It requires m_imp to be set.
Title& Plot2DPlotSettings::HeaderTitle() const { return m_imp->GetChart()->GetHeader(); }
Title& Plot2DPlotSettings::FooterTitle() const { return m_imp->GetChart()->GetFooter(); }
