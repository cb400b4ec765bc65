// The point table of a 2D plot (value info, marking group and the copy of a
// marked point in chart group 2) and the marking groups with their styles.
// Marked points get point styles in chart group 1; where a series draws no
// line, a copy of the point in chart group 2 puts the mark on top of the data.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/window/SystemServices.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/DummyChartParts.h"
#include "plot/chart/xrt2d/XrtChart.h"
#include "plot/chart/xrt2d/XrtChartGroup.h"
#include "plot/plots/ChartDrawingHold.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotExceptions.h"
#include "plot/plots/PlotSettings.h"
#include "utilities/config/ConfigurationSection.h"

namespace {

// Shared by all plots. LoadMarkingStyle reads it when a style is loaded, so a change doesn't reach
// styles a plot already holds.
int g_defaultMarkedSymbol = 10;  // Square
constexpr int kLastShape = 15;        // ShapeEnum::OpenInvertedTriangle
constexpr int kLastFillPattern = 16;  // the model's fill patterns are 0..16

// Both values have a non-zero top byte, which a plain RGB COLORREF doesn't have, so no real colour
// is mistaken for automatic.
bool IsAutomatic(COLORREF colour) { return colour == 0xFFFFFFFFu || colour == 0xFF000000u; }

// The point style a marking style gives: symbols shown, no line.
void MakePointStyle(const Plot2DImp::MarkingStyle& mark, DummyChartStyle& style) {
  // The system colour is asked for on each call, so a changed colour scheme takes effect the next
  // time styles are built.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  style.SetFillColor(IsAutomatic(mark.fillColor) ? highlight : mark.fillColor);
  style.SetFillStyle(mark.fillPattern);
  style.SetSymbolShape(mark.symbol);
  style.SetSymbolColor(IsAutomatic(mark.symbolColor) ? highlight : mark.symbolColor);
  style.SetSymbolSize(mark.size);
  style.SetSymbolVisible(true);
  style.GetLine().SetVisible(false);
}

}  // namespace

int Plot2DImp::GetDefaultMarkedSymbol() { return g_defaultMarkedSymbol; }
void Plot2DImp::SetDefaultMarkedSymbol(int shape) { g_defaultMarkedSymbol = shape; }

// The result is true when colour, fill pattern and symbol were all present and in range; the size
// is optional. Valid values are stored even when the result is false: with a fill pattern of 17
// and symbol 3, the symbol is taken, the old pattern stays and the call returns false.
bool Plot2DImp::ReadMarkingStyle(const ConfigurationSection* section, int k, MarkingStyle& style) {
  if (!section || k < 1) return false;
  std::unique_ptr<ConfigurationSection> entry(const_cast<ConfigurationSection*>(section)->CopyAndChangeSubSection("MarkedStyle", k));
  if (!entry) return false;
  // Values outside their ranges count as missing: the start values stay.
  int colour = 0, fill = 0, symbol = 0, size = 0;
  const bool hasColour = entry->ReadInt("MarkedPointColor", colour);
  const bool hasFill = entry->ReadInt("MarkedPointFillStyle", fill) && fill >= 0 && fill <= kLastFillPattern;
  const bool hasSymbol = entry->ReadInt("MarkedPointSymbol", symbol) && symbol >= 0 && symbol <= kLastShape;
  if (hasColour) style.symbolColor = style.fillColor = static_cast<COLORREF>(colour);
  if (hasFill) style.fillPattern = fill;
  if (hasSymbol) style.symbol = symbol;
  if (entry->ReadInt("MarkedPointSize", size) && size >= 0) style.size = size;
  return hasColour && hasFill && hasSymbol;
}

void Plot2DImp::WriteMarkingStyle(ConfigurationSection* section, int k, const MarkingStyle& style) {
  if (!section || k < 1) return;
  std::unique_ptr<ConfigurationSection> entry(section->CreateSubSection("MarkedStyle", k));
  if (!entry) return;
  // An automatic colour is stored as a missing key. Deleting it matters when the section still
  // holds a colour from an earlier save, which would otherwise come back on loading.
  if (!IsAutomatic(style.symbolColor)) entry->WriteInt("MarkedPointColor", static_cast<int>(style.symbolColor));
  else entry->DeleteKey("MarkedPointColor");
  entry->WriteInt("MarkedPointFillStyle", style.fillPattern);
  entry->WriteInt("MarkedPointSymbol", style.symbol);
  entry->WriteInt("MarkedPointSize", style.size);
}

bool Plot2DImp::IsBarChart() const { return Group1().GetChartType() == 2; }

// A complete style in the plot's settings wins, then a complete one from the defaults, and last
// whatever part the plot's settings gave. The two sources are not mixed: if the plot stores just a
// size and the defaults are complete, that size is dropped. With m_defaultSettings set, the first
// reading is final.
Plot2DImp::MarkingStyle Plot2DImp::LoadMarkingStyle(int k) {
  MarkingStyle style;
  style.symbol = g_defaultMarkedSymbol;
  if (ReadMarkingStyle(m_settings.get(), k, style) || m_defaultSettings) return style;
  std::unique_ptr<ConfigurationSection> defaults(DefaultPlot2DSettings::Instance()->GetPlotConfig());
  MarkingStyle fallback;
  fallback.symbol = g_defaultMarkedSymbol;
  if (defaults && ReadMarkingStyle(defaults.get(), k, fallback)) return fallback;
  return style;
}

// Groups count from 0. The reference points into the vector, so it must not be kept across
// AddMarkedPoints, which may append styles and move them.
Plot2DImp::MarkingStyle& Plot2DImp::GetMarkingStyle(int group) {
  if (group < 0 || group >= NumMarkingStyles()) throw OutOfRange("Plot2DImp::GetMarkingStyle: no such marking group");
  return m_markingStyles[static_cast<size_t>(group)];
}

// ---- value info -------------------------------------------------------------------------

void Plot2DImp::SetValueInfo(int series, int row, int info) { m_points.At(series, row).valueInfo = info; }

// A point without a record gives -1.
int Plot2DImp::GetValueInfo(int series, int row) const {
  const PlotPointRecord* record = m_points.Find(series, row);
  return record ? record->valueInfo : -1;
}

// A copySeries of 0 stands for no copy; the two output values are then left untouched.
bool Plot2DImp::GetMarkedCopy(int series, int row, int& copySeries, int& copyPoint) const {
  const PlotPointRecord* record = m_points.Find(series, row);
  if (!record || record->copySeries == 0) return false;
  copySeries = record->copySeries;
  copyPoint = record->copyPoint;
  return true;
}

void Plot2DImp::ForgetPointsBeyond(int series, int rows) { m_points.ForgetBeyond(series, rows); }

// ---- marking groups -----------------------------------------------------------------------

void Plot2DImp::AllocateMarkedSet(int group, int points, int firstSeries) {
  // The caller must have grown m_markedSets to hold this group, as the entry is written without a
  // check.
  const int set = NewGroup2DataSet(points);
  m_markedSets[static_cast<size_t>(group)] = set;
  XrtChartGroup& group2 = m_xrt->Group(2);
  ChartStyle& style = group2.GetChartStyle(Group2SeriesOf(set));
  // The copies start with the look of the first marked point's series. A series number outside the
  // group's styles leaves the new set's own style in place.
  if (firstSeries >= 1 && firstSeries <= Group1().GetNumChartStyles()) style.CopyFrom(Group1().GetChartStyle(firstSeries), true);
  style.GetLine().SetVisible(false);
}

// A negative group means the next one, numbered m_markings, and the number used is returned. An
// empty list returns 0 without marking anything, so that 0 doesn't prove that group 0 exists.
int Plot2DImp::AddMarkedPoints(int group, const std::vector<std::pair<int, int>>& points) {
  if (points.empty()) return 0;
  ChartDrawingHold hold(*m_xrt);
  if (group < 0) group = m_markings;
  const bool bars = IsBarChart();
  const int count = static_cast<int>(points.size());
  const int firstSeries = points.front().first;
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data2 = group2.Data2D();
  const int type = Group1().GetChartType();

  int start = 0;  // points of the group's set before these
  if (group < NumMarkingStyles()) {
    if (!bars) {
      if (static_cast<int>(m_markedSets.size()) <= group) m_markedSets.resize(static_cast<size_t>(group) + 1, 0);
      // Lower groups without a set get an empty one first, so the sets of new groups are created
      // in group order.
      for (int g = 0; g < group; ++g)
        if (m_markedSets[static_cast<size_t>(g)] == 0) AllocateMarkedSet(g, 0, firstSeries);
      int& set = m_markedSets[static_cast<size_t>(group)];
      if (set == 0) {
        AllocateMarkedSet(group, count, firstSeries);
      } else {
        // New points go behind those already in the set: with 3 present and 2 added, start is 3,
        // the set grows to 5 and the new points take positions 4 and 5.
        start = data2.GetNumPoints(set);
        data2.SetNumPoints(set, start + count);
        // Chart type 7 keeps a second y value per point in the following set, so both sets must
        // have the same length.
        if (type == 7) data2.SetNumPoints(set + 1, start + count);
      }
    }
    m_markings = std::max(m_markings, group + 1);
  } else {
    // Groups that were skipped are filled in too. With one style loaded and group 3 asked for,
    // groups 1 to 3 get styles from the stored entries 2 to 4, and just group 3 receives points.
    for (int g = NumMarkingStyles(); g <= group; ++g) {
      m_markingStyles.push_back(LoadMarkingStyle(g + 1));
      if (bars) continue;
      if (static_cast<int>(m_markedSets.size()) <= g) m_markedSets.resize(static_cast<size_t>(g) + 1, 0);
      if (m_markedSets[static_cast<size_t>(g)] == 0) {
        AllocateMarkedSet(g, g == group ? count : 0, firstSeries);
      } else if (g == group) {
        const int set = m_markedSets[static_cast<size_t>(g)];
        start = data2.GetNumPoints(set);
        data2.SetNumPoints(set, start + count);
        if (type == 7) data2.SetNumPoints(set + 1, start + count);
      }
    }
    m_markings = NumMarkingStyles();
  }

  DummyChartStyle style;
  // The styles must be loaded by now, or GetMarkingStyle throws.
  MakePointStyle(GetMarkingStyle(group), style);
  const int markedSet = bars ? 0 : m_markedSets[static_cast<size_t>(group)];
  XrtChartGroup& group1 = Group1();
  Xrt2DData& data1 = group1.Data2D();
  int position = start;
  for (const auto& [series, row] : points) {
    // The position advances even for a point whose coordinates are not copied, so the third point
    // of the list is at start + 3 in any case.
    ++position;
    const int set = FirstSet(series);
    group1.SetPointStyle(set, row, style, bars ? 0 : 1);
    PlotPointRecord& record = m_points.At(series, row);
    // A record holds one group, so marking a point again moves it to the new group.
    record.group = group;
    if (bars) continue;
    if (series >= 1 && series <= group1.GetNumChartStyles() && !group1.GetChartStyle(series).GetLine().IsVisible()) {
      data2.SetX(markedSet, position, data1.GetX(set, row));
      data2.SetY(markedSet, position, data1.GetY(set, row));
      if (type == 7) data2.SetY(markedSet + 1, position, data1.GetY(set + 1, row));
      // What chart group 1 now draws for the point (its point style holds
      // the mark above the style it covers).
      group2.SetPointStyle(Group2SeriesOf(markedSet), position, style, 1);
    }
    // The later style updates and ClearMarkedPoints find the copy through these two numbers.
    record.copySeries = Group2SeriesOf(markedSet);
    record.copyPoint = position;
  }
  return group;
}

// Points are appended to out without clearing it first. A group of -1 collects the marked points
// of all groups.
void Plot2DImp::GetMarkedPoints(int group, std::vector<std::pair<int, int>>& out) const {
  if (group != -1 && group >= m_markings) return;
  m_points.ForEach([&](int series, int row, const PlotPointRecord& record) {
    if (record.group >= 0 && (group == -1 || record.group == group)) out.emplace_back(series, row);
  });
}

void Plot2DImp::ClearMarkedPoints(int group) {
  if (m_markings == 0) return;
  ChartDrawingHold hold(*m_xrt);
  XrtChartGroup& group2 = m_xrt->Group(2);
  Xrt2DData& data2 = group2.Data2D();
  const int type = Group1().GetChartType();
  // The set is emptied but not removed, so the number in m_markedSets stays valid and the next
  // marking starts again at position 1. A set number of 0, for a group that has none, is ignored.
  auto emptySet = [&](int set) {
    if (set <= 0 || set > data2.GetNumSets()) return;
    data2.SetNumPoints(set, 0);
    if (type == 7 && set + 1 <= data2.GetNumSets()) data2.SetNumPoints(set + 1, 0);
  };
  if (group == -1) {
    for (int set : m_markedSets) emptySet(set);
    Group1().ApplyPointStyles();
    group2.ApplyPointStyles();
    // The records themselves stay, because they also carry the value info.
    m_points.ForEach([](int, int, PlotPointRecord& record) {
      record.group = -1;
      record.copySeries = record.copyPoint = 0;
    });
    m_markings = 0;
    return;
  }
  if (group >= 0 && group < static_cast<int>(m_markedSets.size())) emptySet(m_markedSets[static_cast<size_t>(group)]);
  bool changed = false;
  m_points.ForEach([&](int series, int row, PlotPointRecord& record) {
    if (record.group != group) return;
    Group1().RestorePointStyle(FirstSet(series), row);
    // The copy's style must be restored before the two numbers that locate it are reset below.
    if (!m_markedSets.empty() && record.copySeries != 0) group2.RestorePointStyle(record.copySeries, record.copyPoint);
    record.group = -1;
    record.copySeries = record.copyPoint = 0;
    changed = true;
  });
  if (changed) --m_markings;
}

bool Plot2DImp::HasMarkedPoints(int group) const {
  if (m_markings == 0) return false;
  if (group == -1) return true;
  return m_points.Any([group](const PlotPointRecord& record) { return record.group == group; });
}

// This restyles the points in chart group 1; the copies in chart group 2 are handled by
// ApplyPointStylesToGroup2.
void Plot2DImp::ApplyMarkingStyles() {
  ChartDrawingHold hold(*m_xrt);
  const bool bars = IsBarChart();
  DummyChartStyle style;
  int styled = -1;
  m_points.ForEach([&](int series, int row, const PlotPointRecord& record) {
    if (record.group < 0 || record.group >= NumMarkingStyles()) return;
    // The style is rebuilt when the group differs from that of the previous marked point, which
    // saves work on runs of points from one group. Starting from a fresh object keeps settings of
    // the earlier group from carrying over.
    if (record.group != styled) {
      style = DummyChartStyle();
      MakePointStyle(m_markingStyles[static_cast<size_t>(record.group)], style);
      styled = record.group;
    }
    Group1().SetPointStyle(FirstSet(series), row, style, bars ? 0 : 1);
  });
}

void Plot2DImp::ApplyPointStylesToGroup2() {
  if (m_markedSets.empty()) return;
  ChartDrawingHold hold(*m_xrt);
  XrtChartGroup& group1 = Group1();
  XrtChartGroup& group2 = m_xrt->Group(2);
  DummyChartStyle mark;
  m_points.ForEach([&](int series, int row, const PlotPointRecord& record) {
    // Each copy takes the first style that applies: the mark of its group, then the point style in
    // chart group 1, then the style of the whole series.
    if (record.copySeries == 0) return;
    const int set = FirstSet(series);
    if (record.group >= 0 && record.group < NumMarkingStyles()) {
      // A marked point shows its mark over the style it covers.
      mark = DummyChartStyle();
      MakePointStyle(m_markingStyles[static_cast<size_t>(record.group)], mark);
      group2.SetPointStyle(record.copySeries, record.copyPoint, mark, 1);
    } else if (group1.HasPointStyle(set, row))
      group2.SetPointStyle(record.copySeries, record.copyPoint, group1.GetPointStyle(set, row), 1);
    else if (series >= 1 && series <= group1.GetNumChartStyles())
      group2.SetPointStyle(record.copySeries, record.copyPoint, group1.GetChartStyle(series), 1);
  });
}
