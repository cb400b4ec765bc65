// The grouped filling of OzmiraPlotInfo: scatter and line plots of several
// groups, prediction sets or colour classes, one table per pair of
// prediction-set entry and group. The steps shared with the batch control
// chart (BatchPlotFilling.cpp) are here too.
#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/ColorByClasses.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/projectdata/OzProjectData.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotSettings.h"
#include "plot/views/NamedColors.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"

namespace {

// GroupRow compares with this value exactly, so it has to equal what the tables store for a
// missing number.
const float kGroupMissing = -99.0f;

// Copies one table row, whose columns count from 1, into a vector that counts from 0, and adds
// offset to the values present. A missing value passes through unshifted: with offset 30 a 5
// becomes 35 but -99 stays -99, because -69 would no longer be recognised as missing.
std::vector<float> GroupRow(const ProjectData& table, int row, float offset = 0.0f) {
  std::vector<float> values(static_cast<size_t>(table.SizeColumns()), kGroupMissing);
  for (int j = 1; j <= table.SizeColumns(); ++j) {
    const float v = table.GetData(row, j);
    values[j - 1] = v == kGroupMissing ? v : v + offset;
  }
  return values;
}

// A single class splits nothing, so it counts as no classes and the row stays one plain series.
// FillGroupedValues tests the same limit as h >= 2; the two must agree or the series numbers drift
// apart.
bool HasClasses(const ColorByClasses& classes) { return classes.ClassNames.size() >= 2; }

bool IsMissingName(const CString& name) { return name.CompareNoCase("Missing") == 0; }

// The grouped plots' series are named by the first identifier: a project
// has at least one identifier column when it has any, so the name needs no
// look at the identifiers themselves (making every observation's names
// cost more than the plot's drawing on a million rows).
constexpr int kSeriesNameIdentifier = 1;

}  // namespace

// Numeric point labels rule out placed labels altogether. Otherwise only column and line plots
// drawn against the point number go without them; the same plot types against another X vector
// still get them.
bool OzmiraPlotInfo::PlacesPointLabels(Plot2D& plot) const {
  if (m_numericPointLabels) return false;
  return !((plot.GetType() == Plot2DTypes(1) || m_series->IsLinePlot()) && m_series->IsPlottedAgainstNum());
}

// First of two walks over m_tables that must number the plot series alike; FillGroupedValues is
// the second. Here s is the running series number, counted from 1. A table row takes one series,
// or with classes one per class, preceded by a connecting line in a line plot. With 3 classes in a
// line plot, row 1 takes series 1 to 4 and row 2 takes 5 to 8.
void OzmiraPlotInfo::NameGroupedSeries(Plot2D& plot, const std::vector<ColorByClasses>& classes, int totalYRows,
                                       bool batch) {
  OzProjectData* first = m_series->GetSeries(0, 0);
  OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
  const CString firstName = first->GetName();
  const bool lineKind = m_series->ViewType == OzDataSeries::Line;
  const bool column = plot.GetType() == Plot2DTypes(1);
  const int groups = std::max(1, m_series->GetGroupCount());
  const std::vector<int> predictions(m_series->Predictions.begin(), m_series->Predictions.end());
  const int identifier = kSeriesNameIdentifier;
  const bool rawData = IsRawDataSeriesPlot();
  const bool severalSources = predictions.size() > 1;
  std::map<CString, int> batches;
  int average = -1, upper = -1, lower = -1;
  // The first series of each batch, average and limit line: the later
  // ones (the same line in the next phases) are drawn in its style.
  std::map<CString, int> firstOfLine;
  m_batchTwins.clear();
  int s = 1;
  for (size_t k = 0; k < m_tables.size(); ++k) {
    const ProjectData& table = *m_tables[k];
    const int r = table.SizeRows(), points = table.SizeColumns();
    // The last row of a table holds the X values, so a table with fewer than two rows has nothing
    // to draw and uses no series number. The filling walk skips it on the same test.
    if (r < 2) continue;
    const size_t p = k / groups;
    // The work set (entry 0) and a table beyond the prediction list both take the short name of
    // dataset 1.
    const int dataset = p < predictions.size() && predictions[p] > 0 ? predictions[p] : 1;
    const CString shortName = GetDataSetShortName(dataset);
    for (int t = 1; t < r; ++t) {
      const CString rowName = table.GetRowName(t, 1);
      if (HasClasses(classes[k])) {
        if (lineKind) {
          plot.SetNumRows(s, points);
          plot.SetSeriesName(s, project != nullptr ? project->GetDataSetName(static_cast<int>(p) + 1, false) : CString(),
                             nullptr);
          ++s;
        }
        // The points of each class are counted beforehand because every class is a series of its
        // own length. For the classes 0, 1, 0 the first class series gets 2 rows and the second
        // gets 1.
        std::vector<int> perClass(classes[k].ClassNames.size(), 0);
        for (int i = 1; i <= points; ++i) {
          const int c = CyclicClass(classes[k].PointClasses, i);
          if (c >= 0 && c < static_cast<int>(perClass.size())) ++perClass[c];
        }
        for (size_t c = 0; c < classes[k].ClassNames.size(); ++c, ++s) {
          const CString& className = classes[k].ClassNames[c];
          plot.SetNumRows(s, perClass[c]);
          CString name;
          // With a single Y row in the whole plot the class name alone is unique. With more rows
          // the name also carries the dataset when there are several sources, and for raw data the
          // variable.
          if (totalYRows < 2) {
            name = className;
          } else {
            if (severalSources) name = shortName + ": ";
            if (rawData) {
              CString part;
              part.Format("%s %s", m_series->GetColumnDisplayName(rowName).GetString(), className.GetString());
              name += part;
            } else {
              name += className;
            }
          }
          plot.SetSeriesName(s, name, nullptr);
          // Points without a class value take the stored style for that name, whatever their place
          // among the classes.
          if (IsMissingName(className)) plot.SetNamedSeries(s, className, true, 0, nullptr);
        }
        continue;
      }
      plot.SetNumRows(s, points);
      // Columns and these four vectors are named after the table row and styled by its category,
      // so equal categories look alike. Batch charts reach this branch only as column plots.
      const bool namedByCategory =
          column || (!batch && (firstName == "p" || firstName == "WStar" || firstName == "WStarC" || firstName == "TCorr"));
      if (namedByCategory) {
        plot.SetSeriesName(s, m_series->GetColumnDisplayName(rowName), nullptr);
        plot.SetNamedSeries(s, m_series->GetColumnCategory(rowName), true, 0, nullptr);
      } else if (!batch) {
        CString name = m_series->GetColumnDisplayName(table.GetRowName(t, identifier));
        if (identifier < 2) {
          CString full;
          full.Format("%s: %s", shortName.GetString(), name.GetString());
          name = full;
        }
        plot.SetSeriesName(s, name, nullptr);
      } else {
        // Batch control charts: one legend entry per batch, average and
        // standard-deviation line; the newest series of each keeps the name.
        const CString legend = table.GetRowName(t, identifier);
        CString name;
        // Blanking the name of the previous average leaves one legend entry, on the newest series.
        // The named style is set on every one of them, so the earlier lines still look like
        // averages.
        if (legend.Find("(Avg)") > 0) {
          plot.SetNamedSeries(s, "Batch Average", true, 0, nullptr);
          if (average > 0) plot.SetSeriesName(average, "", nullptr);
          average = s;
          name = "Average";
        } else if (legend.Find("Std. Dev.") > 0) {
          // A legend that mentions neither 1 nor 2 standard deviations falls through to the style
          // for 3. The sign then decides whether the upper or the lower line gives up its legend
          // name.
          const char* style = legend.Find("1 Std") > 0 ? "1 Std.Dev" : legend.Find("2 Std") > 0 ? "2 Std.Dev" : "3 Std.Dev";
          plot.SetNamedSeries(s, style, true, 0, nullptr);
          int& previous = legend.Find("+") >= 0 ? upper : lower;
          if (previous > 0) plot.SetSeriesName(previous, "", nullptr);
          previous = s;
          name = legend;
        } else {
          // The batch name is what follows the first ": ", so "A: 12" gives "12"; without that
          // separator only the first character is dropped. The fallback style repeats after 20
          // rows: t = 20 looks up "Batch 20" and t = 21 "Batch 1" again.
          const int colon = legend.Find(": ");
          const CString batchName = colon >= 0 ? legend.Mid(colon + 2) : legend.Mid(1);
          CString styleName, lookup;
          styleName.Format("Batch %s", batchName.GetString());
          lookup.Format("Batch %d", (t - 1) % 20 + 1);
          plot.SetNamedSeries(s, styleName, true, 0, lookup);
          auto known = batches.find(batchName);
          if (known != batches.end()) plot.SetSeriesName(known->second, "", nullptr);
          batches[batchName] = s;
          name = styleName;
        }
        // emplace leaves an existing entry alone, so the map keeps the first series of a name
        // while the maps above follow the newest. Each later series is stored in m_batchTwins as
        // the pair (this series, first series).
        const auto first = firstOfLine.emplace(name, s);
        if (!first.second) m_batchTwins.emplace_back(s, first.first->second);
        plot.SetSeriesName(s, name, legend);
      }
      ++s;
    }
  }
}

// Only the classes of the first table are coloured here. FillGroupedPlot later copies these
// colours to the same classes of further rows and tables, so this has to run before that loop.
void OzmiraPlotInfo::ColourClassSeries(Plot2D& plot, const std::vector<ColorByClasses>& classes) {
  plot.ResetToDefaultSeriesStyles();
  if (classes.empty()) return;
  const ColorByClasses& first = classes.front();
  const bool lineKind = m_series->ViewType == OzDataSeries::Line;
  const int classCount = static_cast<int>(first.ClassNames.size());
  int missingShown = 0;
  if (first.IsRange && classCount > 0 && IsMissingName(first.ClassNames[0])) {
    SeriesData missing;
    if (DefaultPlot2DSettings::Instance()->GetNamedSeriesData(&missing, "Missing")) {
      plot.SetSeriesSymbolStyle(1, missing.shape, missing.size);
      plot.SetSeriesColor(1, missing.mainColor);
      missingShown = 1;
    }
  }
  if (classCount >= 2 && first.IsRange) {
    // The blue to red scale covers the real ranges only, so "Missing" does not use up a step. In a
    // scatter plot with 5 classes of which the first is "Missing", n is 4 and series 2 to 5 get
    // the scale.
    const int n = classCount - missingShown;
    if (n > 0) {
      std::vector<unsigned long> colours(static_cast<size_t>(n));
      OvPlot::InterpolateColors(OvPlot::GetRGB(OvPlot::Blue), OvPlot::GetRGB(OvPlot::Red), colours.data(), n);
      for (int i = 1; i <= n; ++i) plot.SetSeriesColor(i + (lineKind ? 1 : 0) + missingShown, colours[i - 1]);
    }
  } else if (classCount >= 2 && lineKind) {
    // The classes keep the default colours after the connecting line.
    for (int s = classCount + 1; s >= 2; --s) plot.SetSeriesColor(s, plot.GetSeriesColor(s - 1));
  }
}

// Second walk over the tables, after NameGroupedSeries has set the number of rows of each series.
// Here n is the number of plot series used by earlier tables, and offset shifts the X values of
// later batch blocks.
void OzmiraPlotInfo::FillGroupedValues(Plot2D& plot, const std::vector<ColorByClasses>& classes, bool batch,
                                       int blockSize) {
  const bool lineKind = m_series->ViewType == OzDataSeries::Line;
  const int l = lineKind ? 1 : 0;
  const int groups = std::max(1, m_series->GetGroupCount());
  const bool placeLabels = PlacesPointLabels(plot);
  int n = 0;
  float offset = 0.0f;
  for (size_t k = 0; k < m_tables.size(); ++k) {
    const ProjectData& table = *m_tables[k];
    const int r = table.SizeRows(), points = table.SizeColumns();
    if (r < 2) continue;
    int idColumn = 1;
    bool variables = false;
    const LabelChoice* choice = GetSeriesLabelSetting(static_cast<int>(k) % groups, idColumn, variables);
    const bool defaultLabel = m_series->UsesDefaultLabel(!variables);
    // plotSeries and rowInSeries say where the text goes, while locateSeries and point say which
    // prediction set, group and observation or variable it belongs to. They differ with classes,
    // where point 3 may be row 2 of a class series.
    auto label = [&](int plotSeries, int locateSeries, int point, int rowInSeries) {
      int predictionSet = 0, group = 0, position = 0;
      if (!placeLabels || !LocatePlotSeries(locateSeries, predictionSet, group, position)) return;
      if (!((defaultLabel && idColumn > 0) || IsPointLabelled(point, predictionSet, group, variables, idColumn))) return;
      int column = idColumn;
      if (!defaultLabel) m_series->IsPointInSelection(point, predictionSet, group, variables, column);
      plot.SetYLabel(plotSeries, rowInSeries, PointLabel(table, point, column, choice), 0);
    };
    std::vector<float> x = GroupRow(table, r, offset);
    // Batch maturities replace the X row only when there is one for each point; otherwise the
    // shifted X row of the table stays. The offset is not added to them.
    if (batch && k < m_batchMaturities.size() && m_batchMaturities[k].size() == x.size()) x = m_batchMaturities[k];
    const int h = static_cast<int>(classes[k].ClassNames.size());
    if (h >= 2) {
      for (int t = 1; t < r; ++t) {
        std::vector<int> counters(static_cast<size_t>(h), 0);
        if (lineKind) {
          // Each Y row takes h + 1 numbers here, the line first. With h = 3 and n = 0 the line of
          // row 2 is series 5, and its classes start at b = 6. FinishGroupedPlot uses the recorded
          // number to draw a line instead of symbols.
          const int line = (t - 1) * (h + 1) + n + 1;
          m_auxiliarySeries.push_back(line);
          plot.SetXVector(line, x.data());
          plot.SetYVector(line, GroupRow(table, t).data());
          for (int i = 1; i <= points; ++i) plot.SetValueInfo(line, i, i);
        }
        const int b = n + 1 + (t - 1) * (h + l) + l;
        for (int i = 1; i <= points; ++i) {
          // A class list shorter than the points repeats, never overruns.
          const int c = std::clamp(CyclicClass(classes[k].PointClasses, i), 0, h - 1);
          // Rows within a class series count from 1 in order of appearance. SetValueInfo keeps the
          // original point number i with row q, as q alone no longer tells which point it is.
          const int q = ++counters[c];
          plot.SetXVal(b + c, q, x[i - 1]);
          plot.SetYVal(b + c, q, table.GetData(t, i));
          plot.SetValueInfo(b + c, q, i);
          label(b + c, n + t, i, q);
        }
      }
      // Must advance by exactly what the naming walk used for this table: with 3 classes, 2 Y rows
      // and connecting lines that is 6 + 2 = 8.
      n += h * (r - 1) + (lineKind ? r - 1 : 0);
    } else if (m_series->MakeNormalProbabilityPlot && r == 2) {
      for (int i = 1; i <= points; ++i) {
        const int at = batch ? static_cast<int>(offset) + i : i;
        if (batch) {
          plot.SetXVal(at, at);
          plot.SetYVal(1, at, table.GetData(1, i));
        } else {
          plot.SetXVal(i, table.GetData(1, i));
        }
        plot.SetValueInfo(1, i, i);
        label(1, 1, i, i);
      }
      n += 1;
    } else {
      for (int t = 1; t < r; ++t) {
        plot.SetXVector(n + t, x.data());
        plot.SetYVector(n + t, GroupRow(table, t).data());
        for (int i = 1; i <= points; ++i) {
          plot.SetValueInfo(n + t, i, i);
          label(n + t, n + t, i, i);
        }
      }
      n += r - 1;
    }
    // The tables of one block share their X range, and the next block starts after it. With
    // blockSize 2 and 30 points per table, tables 0 and 1 are drawn at offset 0 and tables 2 and 3
    // at 30. A blockSize of 0 switches the shift off.
    if (batch && blockSize > 0 && static_cast<int>(k) % blockSize == blockSize - 1) offset += static_cast<float>(points);
  }
}

// Lines and symbols are first set for the whole plot and then reversed for each connecting line,
// so the general calls have to come before the loop.
void OzmiraPlotInfo::FinishGroupedPlot(Plot2D& plot) {
  plot.LoadNamedSeries();
  if (!m_auxiliarySeries.empty()) {
    plot.ShowSeriesLines(false);
    plot.ShowSeriesSymbols(true);
    for (int line : m_auxiliarySeries) {
      if (line < 1 || line > plot.GetNSeries()) continue;
      plot.ShowSeriesLines(true, line);
      plot.ShowSeriesSymbols(false, line);
      plot.SetLineColor(line, 0xC09E7D);
      plot.SetSeriesLineStyle(line, 0, 1);
    }
  } else {
    const bool line = m_series->IsLinePlot();
    plot.ShowSeriesLines(line);
    plot.ShowSeriesSymbols(!line);
  }
  const std::list<std::shared_ptr<ProjectData>> tables(m_tables.begin(), m_tables.end());
  CString title;
  m_series->GetYAxisTitle(title, tables);
  plot.SetYAxis(title);
  m_series->GetXAxisTitle(title, tables);
  plot.SetXAxis(title);
}

// Collects the tables and their classes, counts the series, then names, colours and fills them.
// The order is fixed: the series count comes before the names, the names before the look-up of
// named styles, and the row counts before the values.
void OzmiraPlotInfo::FillGroupedPlot() {
  Plot2D& plot = *GetPlot2D();
  OzProjectData* first = m_series->GetSeries(0, 0);
  const bool lineKind = m_series->ViewType == OzDataSeries::Line;
  if (first->GetName() == "XObs") {
    ColorByClasses xobs;
    if (m_series->CalculateColorBy(0, 0, xobs, nullptr) && xobs.ClassNames.size() > 1) {
      FillColourClassPlot();
      return;
    }
  }

  std::vector<ColorByClasses> classes;
  CString kept;
  int total = 0, yRows = 0;
  const int sources = std::max<int>(1, static_cast<int>(m_series->Predictions.size()));
  for (int p = 0; p < sources; ++p)
    for (int g = 0; g < m_series->GetGroupCount(); ++g) {
      std::shared_ptr<ProjectData> table;
      // A table that cannot be made does not stop the others. Its reason is kept, the last one
      // winning, and is shown only if no series remains at all.
      try {
        m_series->GetGroupData(table, p, g, false, true);
      } catch (const Exception& e) {
        kept = e.Why();
        continue;
      }
      if (!table) continue;
      m_tables.push_back(table);
      // One entry is added per table, even for a table with a single row, because the later walks
      // read classes[k] beside m_tables[k].
      classes.emplace_back();
      if (table->SizeRows() > 1) {
        // Only the first group is split into classes; the tables of the other groups keep an empty
        // entry and are drawn as plain series.
        if (g == 0) m_series->CalculateColorBy(g, p, classes.back(), nullptr);
        if (!HasClasses(classes.back())) classes.back().Clear();
        const int r = table->SizeRows();
        yRows += r - 1;
        // This count must agree with the numbering of both walks, since SetNumSeries gets the
        // total before any series is named or filled.
        const int count = GroupedSeriesCount(r - 1, static_cast<int>(classes.back().ClassNames.size()), lineKind);
        m_seriesCounts.push_back(count);
        total += count;
      }
    }
  if (total == 0) throw Exception(CString("The plot contains invalid settings and cannot be shown. ") + kept);

  plot.SetNumSeries(total);
  plot.ClearPointStyles();
  plot.SetValuesAsVector(PlotValueType(1));
  plot.ClearNamedSeries();
  NameGroupedSeries(plot, classes, yRows, false);
  ColourClassSeries(plot, classes);

  // Symbols: the default styles in turn, larger for the prediction sets.
  std::vector<SeriesData> styles(static_cast<size_t>(std::max(1, yRows)));
  // Fewer styles than asked for may come back, so styleOf wraps around: with m = 4, Y row 5 (j =
  // 4) uses style 0 again.
  const int m = DefaultPlot2DSettings::Instance()->GetDefault2DSeriesData(styles.data(), std::max(1, yRows));
  // Without stored default styles a series keeps the look the chart gave it.
  auto styleOf = [&](int j, int s) {
    SeriesData style;
    if (m > 0)
      style = styles[static_cast<size_t>(j % m)];
    else
      plot.GetSeriesSymbolStyle(s, style, 1);
    return style;
  };
  const int groups = std::max(1, m_series->GetGroupCount());
  int j = 0, s = 1;
  for (size_t k = 0; k < m_tables.size(); ++k) {
    const int r = m_tables[k]->SizeRows();
    for (int t = 1; t < r; ++t, ++j) {
      // j counts Y rows and s plot series, so all classes of one row share a symbol shape and
      // differ in colour. In a line plot with classes s is the connecting line, hence the look at
      // s + 1.
      const SeriesData style = styleOf(j, HasClasses(classes[k]) && lineKind ? s + 1 : s);
      const int size = style.size + (static_cast<int>(k) >= groups ? 3 : 0);
      if (HasClasses(classes[k])) {
        if (lineKind) ++s;
        for (size_t c = 0; c < classes[k].ClassNames.size(); ++c, ++s) {
          plot.SetSeriesSymbolStyle(s, style.shape, size);
          // The first row of the first table already has its class colours. In every other row a
          // class borrows the colour of the same class there: without lines, class index 1 copies
          // series 2.
          if (k > 0 || t > 1) {
            SeriesData firstLook;
            plot.GetSeriesSymbolStyle(static_cast<int>(c) + 1 + (lineKind ? 1 : 0), firstLook, 7);
            plot.SetSeriesColor(s, firstLook.mainColor);
          }
        }
      } else {
        SeriesData named;
        // A stored style for the series name wins over the style in turn, and its size is taken as
        // it is, without the 3 added for later sources.
        if (DefaultPlot2DSettings::Instance()->GetNamedSeriesData(&named, plot.GetSeriesName(s, false))) {
          plot.SetSeriesSymbolStyle(s, named.shape, named.size);
          plot.SetSeriesColor(s, named.mainColor);
        } else {
          plot.SetSeriesSymbolStyle(s, style.shape, size);
        }
        ++s;
      }
    }
  }

  FillGroupedValues(plot, classes, false, 0);
  if (!m_tables.empty()) WriteLimitLines(plot, *m_tables.front(), false);
  FinishGroupedPlot(plot);
}
