// The one-table fillings of OzmiraPlotInfo, the colour-class filling the
// grouped and batch fillings hand over to, and the small operations that
// keep labels, legend, lone symbols and error bars right after a refill.
#include <algorithm>
#include <list>
#include <memory>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/ColorByClasses.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCVariables.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/win/MessageBox.h"
#include "platform/window/CWnd.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/views/NamedColors.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// This value stands for a missing number. It is compared exactly, so a table must hold precisely
// -99 for a gap to be recognised. The colour-class filling also writes it on purpose to break a
// line between two observations.
const float kTableMissing = -99.0f;

std::list<std::shared_ptr<ProjectData>> AsList(const std::vector<std::shared_ptr<ProjectData>>& tables) {
  return std::list<std::shared_ptr<ProjectData>>(tables.begin(), tables.end());
}

// Row r of the table as the plot takes a vector: point j at j - 1.
std::vector<float> TableRow(const ProjectData& table, int row) {
  std::vector<float> values(static_cast<size_t>(table.SizeColumns()), kTableMissing);
  for (int j = 1; j <= table.SizeColumns(); ++j) values[j - 1] = table.GetData(row, j);
  return values;
}

// Zero means the width is unknown. Both callers test for a width above 1, so without a parent each
// point gets its label and error bars are not hidden for lack of room.
int ParentWidth(CWnd* parent) {
  if (parent == nullptr) return 0;
  CRect rect;
  parent->GetClientRect(&rect);
  return rect.Width();
}

}  // namespace

// With fewer than two classes the grouping changes nothing and each Y row is one series. Otherwise
// each class gets its own copy of each row, and the line kind adds one more series per row: 3 rows
// in 4 classes give 12 series, or 15 for lines.
int GroupedSeriesCount(int yRows, int classCount, bool lineKind) {
  if (classCount < 2) return yRows;
  return classCount * yRows + (lineKind ? yRows : 0);
}

// Points count from 1 and the class list repeats when there are more points than entries. With 3
// entries, point 4 gives (4 - 1) % 3 = 0 and so takes the first entry again. An empty list puts
// every point in class 0.
int CyclicClass(const std::vector<int>& pointClasses, int point) {
  if (pointClasses.empty()) return 0;
  return pointClasses[static_cast<size_t>(point - 1) % pointClasses.size()];
}

// The kind of the group's first request decides which settings apply: 1 reads the observation
// labels, 2 the variable labels, and other kinds fall back to column 1. A null result means the
// label is shown whole, which is also the case for start 1 with length -1. The pointer refers into
// m_series and must not outlive it.
const LabelChoice* OzmiraPlotInfo::GetSeriesLabelSetting(int group, int& idColumn, bool& variables) const {
  OzProjectData* first = m_series->GetSeries(group, 0);
  const int kind = first != nullptr ? first->miKind : 0;
  variables = kind == 2;
  if (kind != 1 && kind != 2) {
    idColumn = 1;
    return nullptr;
  }
  idColumn = m_series->GetLabelColumn(kind == 1);
  const LabelChoice& choice = kind == 1 ? m_series->ObservationLabelChoice : m_series->VariableLabelChoice;
  if (choice.LimitStart == 1 && choice.LimitLength == -1) return nullptr;
  return &choice;
}

bool OzmiraPlotInfo::IsPointLabelled(int point, int predictionSet, int group, bool variables, int idColumn) const {
  int column = idColumn;
  return m_series->IsPointInSelection(point, predictionSet, group, variables, column);
}

// A column outside the table's aliases gives an empty label instead of a lookup. The length limit
// is applied last, to the text that GetTitleText returns, not to the raw column name.
CString OzmiraPlotInfo::PointLabel(const ProjectData& table, int column, int idColumn, const LabelChoice* choice) const {
  if (idColumn < 1 || idColumn > table.SizeColumnAliases()) return CString();
  CString label = m_series->GetTitleText(table.GetColumnName(column, idColumn));
  return choice != nullptr ? ApplyLabelLimit(label, *choice) : label;
}

// The flag decides how the lines are numbered. For lines on Y, X, Y the numbers are 1, 2, 3 when
// both axes share one count, and Y 1, X 1, Y 2 when each axis counts its own.
void OzmiraPlotInfo::WriteLimitLines(Plot2D& plot, const ProjectData& table, bool numberSeparately) {
  std::list<LimitLine> lines;
  m_series->GetLimitLines(lines, table);
  Plot2DImp* imp = plot.GetImp2D();
  int k = 0, x = 0, y = 0;
  for (const LimitLine& line : lines) {
    ++k;
    // Keeps the largest horizontal limit met so far, with -99 meaning none yet. A line whose value
    // is -99 does not take part in the maximum, although it is still handed to the plot below. The
    // member is not reset here, so it carries over from earlier calls.
    if (line.OnYAxis && line.Value != -99 && (m_highestYLimit == -99 || line.Value > m_highestYLimit))
      m_highestYLimit = line.Value;
    if (line.OnYAxis)
      imp->SetYLimit(numberSeparately ? ++y : k, line.Value, line.Name, line.Key, line.Color, line.LineWidth);
    else
      imp->SetXLimit(numberSeparately ? ++x : k, line.Value, line.Name, line.Key, line.Color, line.LineWidth);
  }
}

void OzmiraPlotInfo::WriteBatchPhaseZones(Plot2D& plot, const ProjectData& table) {
  const OzProjectData* first = m_series->GetSeries(0, 0);
  OzmiraProject* project = first != nullptr ? GetCurrentProject(first->mbConnectedProject) : nullptr;
  NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
  // Only the batch level's variables carry the phases they summarise.
  if (nc == nullptr || !nc->IsUpperLevel() || !project->IsBatchProject()) return;
  const std::unique_ptr<ColumnTerms> terms = table.GetColumnIDs().GetColumnTerms();
  if (!terms || terms->Size() == 0) return;
  NCIntegralVector<unsigned long, 0> mothers;
  // The mother variables are collected in column order, so the beginnings asked for below belong
  // to the variables in the order they stand along X.
  for (int t = 1; t <= terms->Size(); ++t) mothers.push_back((*terms)[t].GetMotherVariable(1));
  const BatchImportSettings* settings = nc->GetBatchImportSettings();
  if (settings == nullptr) return;
  const std::unique_ptr<NCIntegralVector<int, -99>> beginnings(settings->GetPhaseBeginnings(nc->GetVariables(), &mothers));
  const NCStringVector* names = settings->GetBLPhaseNames();
  if (!beginnings || names == nullptr || names->Size() == 0) return;
  // Names and beginnings are both read by the same 1-based number, so the loop stops at the
  // shorter of the two.
  const int phases = std::min(names->Size(), beginnings->Size());
  // Numbered after the vertical limit lines already drawn: the limit
  // lines' own count may hold horizontal lines, and a number beyond the
  // vertical ones would be refused.
  Plot2DImp* imp = plot.GetImp2D();
  const int base = imp->NumXLimits() + 1;
  const double maxX = plot.GetMaxXVal(), maxY = plot.GetMaxYVal(), minY = plot.GetMinYVal();
  for (int j = 1; j <= phases; ++j) {
    const double begin = (*beginnings)[j];
    imp->SetXLimit(base + j - 1, static_cast<float>(begin), (*names)[j], (*names)[j], 0, 1);
    // Each phase gets a line at its beginning, but only the odd ones get a shaded zone, so that
    // neighbouring phases can be told apart.
    if (j % 2 == 0) continue;
    // A zone ends where the next phase begins, and the last one reaches the largest X. With
    // beginnings 1, 6, 11 and a largest X of 15, phase 1 is shaded from 1 with width 5 and phase 3
    // from 11 with width 4. The test uses the beginnings' own size, because there may be more
    // beginnings than names.
    const double width = j < beginnings->Size() ? (*beginnings)[j + 1] - begin : maxX - begin;
    const int zone = plot.AddAlarmZone("PhaseZone");
    // The zone is placed by its top edge and its height, so it covers the whole range of the data
    // from maxY down to minY.
    plot.SetAlarmZoneLocation(zone, begin, width, maxY, maxY - minY);
  }
}

// The table's last row holds the X values and each row before it is one series, with one point per
// column. A table of 4 rows and 10 columns thus gives three series of ten points. The table is
// stored in m_tables before the titles are asked for, since the title calls read that list.
void OzmiraPlotInfo::FillTablePlot() {
  Plot2D& plot = *GetPlot2D();
  std::shared_ptr<ProjectData> fetched;
  m_series->GetGroupData(fetched, 0, 0, false, true);
  if (!fetched) return;
  const ProjectData& table = *fetched;
  const int n = table.SizeRows(), m = table.SizeColumns();
  m_tables.push_back(fetched);
  m_seriesCounts.push_back(n - 1);
  const int predictionSet = m_series->Predictions.empty() ? 0 : m_series->Predictions.front();
  const bool column = plot.GetType() == Plot2DTypes(1);
  const bool line = m_series->IsLinePlot();

  plot.SetNumSeries(n - 1);
  plot.SetNumRows(1, m);
  plot.SetValuesAsVector(PlotValueType(2));
  plot.RemoveXLabels();
  plot.ResetToDefaultSeriesStyles();
  if (!column) {
    plot.ShowSeriesLines(line);
    plot.ShowSeriesSymbols(!line);
  }
  // A histogram skips the last row here, because its X values are the column centres set further
  // down.
  if (!m_series->CalculateHistogram) plot.SetXVector(1, TableRow(table, n).data());
  for (int i = 1; i < n; ++i) {
    plot.SetYVector(i, TableRow(table, i).data());
    // The column number is kept with each point. Marking reads it back and turns it into a project
    // number, and it skips points whose value is not above zero, so a point without it could be
    // neither marked nor redrawn as marked.
    for (int j = 1; j <= m; ++j) plot.SetValueInfo(i, j, j);
  }

  if (!m_numericPointLabels) {
    int idColumn = 1;
    bool variables = false;
    const LabelChoice* choice = GetSeriesLabelSetting(0, idColumn, variables);
    // In column and line plots the label belongs to the X position and is shared by the series,
    // which write it one after the other. In the other plots each point carries its own label.
    const bool onX = column || line;
    for (int i = 1; i < n; ++i)
      for (int j = 1; j <= m; ++j) {
        if (IsPointLabelled(j, predictionSet, 0, variables, idColumn)) {
          const CString label = PointLabel(table, j, idColumn, choice);
          if (onX)
            plot.SetXLabel(j, label);
          else
            plot.SetYLabel(i, j, label, 0);
        }
        if (column && table.GetData(i, j) == kTableMissing) plot.AddLabel(j, 0, "Missing", "Missing", 1);
      }
  }

  CString title;
  if (m_series->CalculateHistogram) {
    plot.SetColumnClusterWidth(100);
    std::vector<float> centres(static_cast<size_t>(m), 0.0f);
    for (int j = 1; j <= m; ++j) centres[j - 1] = table.GetColumnIDs().GetFloatValue(j, -1);
    plot.SetXVector(1, centres.data());
    if (m >= 2) {
      // The axis numbers start half a bar width before the first centre, so they fall on the bar
      // edges. Centres 2, 4, 6 give a start of 1 and a step of 2. The width comes from the first
      // two centres alone, so the bars are taken to be equally wide, and a single bar leaves the
      // axis as it is.
      const double c1 = centres[0], c2 = centres[1];
      plot.SetXAxisNumbers(c1 - (c2 - c1) * 0.5, c2 - c1, m);
    }
    title = table.GetColumnIDName(1, true);
  } else {
    m_series->GetXAxisTitle(title, AsList(m_tables));
  }
  plot.SetXAxis(title);

  for (int i = 1; i < n; ++i) plot.SetSeriesName(i, m_series->GetColumnDisplayName(table.GetRowName(i, 1)), nullptr);
  WriteLimitLines(plot, table, false);
  // Old zones go first, or a refill would add new ones on top of them. The phase zones must follow
  // WriteLimitLines, because they number their lines after the vertical limits present by then.
  plot.RemoveAlarmZones();
  if (m_series->SortData != 0) WriteBatchPhaseZones(plot, table);
  plot.SetLegendTitle("");
  m_series->GetYAxisTitle(title, AsList(m_tables));
  plot.SetYAxis(title);
}

// Two passes are needed: the first fetches the groups' tables and counts their series, since the
// plot is told the total before it is filled, and the second writes each table behind the one
// before. Tables of 4 and 3 rows give 3 + 2 series, and the second table starts at series 4.
void OzmiraPlotInfo::FillBatchVIPPlot() {
  Plot2D& plot = *GetPlot2D();
  int total = 0;
  for (int g = 0; g < m_series->GetGroupCount(); ++g) {
    std::shared_ptr<ProjectData> table;
    m_series->GetGroupData(table, 0, g, false, true);
    // A group without a table leaves no entry, so a position in m_tables is not necessarily the
    // group's number. The label step below therefore asks LocatePlotSeries for the group.
    if (!table) continue;
    m_tables.push_back(table);
    m_seriesCounts.push_back(table->SizeRows() - 1);
    total += table->SizeRows() - 1;
  }
  if (m_tables.empty()) return;
  plot.SetValuesAsVector(PlotValueType(2));
  plot.SetNumSeries(total);
  plot.RemoveXLabels();
  plot.ResetToDefaultSeriesStyles();
  const bool onX = plot.GetType() == Plot2DTypes(1) || m_series->IsLinePlot();
  int offset = 0;
  for (size_t k = 0; k < m_tables.size(); ++k) {
    const ProjectData& table = *m_tables[k];
    const int n = table.SizeRows(), m = table.SizeColumns();
    // Only the first table sets the number of points and the X values, so the tables are expected
    // to share the same columns.
    if (k == 0) {
      plot.SetNumRows(1, m);
      plot.SetXVector(1, TableRow(table, n).data());
    }
    for (int r = 1; r < n; ++r) {
      plot.SetYVector(offset + r, TableRow(table, r).data());
      for (int j = 1; j <= m; ++j) plot.SetValueInfo(offset + r, j, j);
      plot.SetSeriesName(offset + r, m_series->GetColumnDisplayName(table.GetRowName(r, 1)), nullptr);
    }
    if (!m_numericPointLabels)
      for (int d = 1; d < n; ++d) {
        int predictionSet = 0, group = 0, position = 0;
        if (!LocatePlotSeries(offset + d, predictionSet, group, position)) continue;
        int idColumn = 1;
        bool variables = false;
        const LabelChoice* choice = GetSeriesLabelSetting(0, idColumn, variables);
        for (int j = 1; j <= m; ++j) {
          if (IsPointLabelled(j, predictionSet, group, variables, idColumn)) {
            const CString label = PointLabel(table, j, idColumn, choice);
            if (onX)
              plot.SetXLabel(j, label);
            else
              plot.SetYLabel(offset + d, j, label, 0);
          }
          if (plot.GetType() == Plot2DTypes(1) && table.GetData(d, j) == kTableMissing)
            plot.AddLabel(j, 0, "Missing", "Missing", 1);
        }
      }
    offset += n - 1;
  }
  CString title;
  m_series->GetXAxisTitle(title, AsList(m_tables));
  plot.SetXAxis(title);
  plot.SetLegendTitle("");
  m_series->GetYAxisTitle(title, AsList(m_tables));
  plot.SetYAxis(title);
}

// This filling is turned round compared with FillTablePlot: each column is a series and each row
// except the last is a position on X. A table of 4 rows and 2 columns gives two series of three
// values.
void OzmiraPlotInfo::FillVariableAveragePlot() {
  Plot2D& plot = *GetPlot2D();
  std::shared_ptr<ProjectData> fetched;
  m_series->GetGroupData(fetched, 0, 0, false, true);
  if (!fetched) return;
  const ProjectData& table = *fetched;
  const int n = table.SizeRows(), m = table.SizeColumns();
  m_tables.push_back(fetched);
  m_seriesCounts.push_back(m);
  plot.SetNumSeries(m);
  plot.SetNumRows(1, n - 1);
  plot.SetValuesAsVector(PlotValueType(2));
  plot.ClearPointStyles();
  plot.ClearMarkedPoints(-1);
  plot.ShowClusterDividers(m > 1);
  plot.RemoveXLabels();
  for (int i = 1; i <= m; ++i) {
    for (int k = 1; k < n; ++k) {
      plot.SetYVal(i, k, table.GetData(k, i));
      // The value is the series' own number, not the position's, because the column is what the
      // values of a series have in common. A pick on one of them therefore leads to the same
      // column.
      plot.SetValueInfo(i, k, i);
      plot.SetXLabel(k, m_series->GetTitleText(table.GetRowName(k, 1)));
    }
    plot.SetSeriesName(i, table.GetColumnName(i, 1), nullptr);
  }
  plot.SetXLabelRotation(0);
  plot.SetXAxis("");
}

// Returns one list of (x, y) points per series, with the points of class c at index c counted from
// 0. The values are taken row by row across the table, and the last row supplies X. Without
// columns or classes the lists stay empty, which is what a call with uncalculated classes gets.
std::vector<std::vector<std::pair<float, float>>> OzmiraPlotInfo::CollectColourClassPoints(
    const ProjectData& table, const ColorByClasses& classes) const {
  const int n = table.SizeRows(), m = table.SizeColumns();
  const int classCount = static_cast<int>(classes.ClassNames.size());
  std::vector<std::vector<std::pair<float, float>>> out(static_cast<size_t>(std::max(0, n * classCount)));
  if (m == 0 || classCount == 0) return out;
  const OzProjectData* first = m_series->GetSeries(0, 0);
  const std::vector<int>& indexes = first->mIndexes1;
  // With two or more listed numbers, r is an observation number and not a table row. For the list
  // 2, 5 the limit is 6: number 2 reads row 1, number 5 reads row 2, and 3 is not found and stays
  // missing. The last entry serves as the largest, so the list must be ascending.
  const bool listed = indexes.size() >= 2;
  const int limit = listed ? indexes.back() + 1 : n;
  int e = 0, lastRow = -1;
  for (int c = 0; c < static_cast<int>(classes.ClassCounts.size()); ++c)
    for (int k = 0; k < classes.ClassCounts[c]; ++k, ++e) {
      // The running number e is split into a row and a point, both from 1. With 5 columns, e = 7
      // gives row 2, point 3.
      const int r = e / m + 1, p = e % m + 1;
      const float x = table.GetData(n, p);
      float y = kTableMissing;
      if (r < limit) {
        int row = r;
        if (listed) {
          auto at = std::find(indexes.begin(), indexes.end(), r);
          row = at == indexes.end() ? 0 : static_cast<int>(at - indexes.begin()) + 1;
        }
        if (row >= 1 && row < n) y = table.GetData(row, p);
      }
      // The observation's own class decides the series, and the class being counted steps in when
      // PointClasses is too short. The clamp keeps the index inside the result.
      const size_t target = static_cast<size_t>(
          std::clamp(r - 1 < static_cast<int>(classes.PointClasses.size()) ? classes.PointClasses[r - 1] : c, 0,
                     static_cast<int>(out.size()) - 1));
      // Several observations of one class share a series, so a missing value is put in front of
      // each new observation. Without it a line would run from the end of one observation to the
      // start of the next.
      if (r != lastRow && lastRow != -1) out[target].emplace_back(x, kTableMissing);
      lastRow = r;
      out[target].emplace_back(x, y);
    }
  return out;
}

void OzmiraPlotInfo::FillColourClassPlot() {
  Plot2D& plot = *GetPlot2D();
  std::shared_ptr<ProjectData> fetched;
  m_series->GetGroupData(fetched, 0, 0, false, true);
  if (!fetched) return;
  m_tables.push_back(fetched);
  const ProjectData& table = *fetched;
  const int n = table.SizeRows();
  ColorByClasses classes;
  bool split = false;
  if (n > 1 && m_series->CalculateColorBy(0, 0, classes, nullptr) && classes.ClassNames.size() >= 2) {
    split = true;
    m_seriesCounts.push_back(static_cast<int>(classes.ClassNames.size()) * (n - 1));
  }
  const int count = n > 1 && !m_seriesCounts.empty() ? m_seriesCounts.back() : 0;
  const auto pairs = CollectColourClassPoints(table, classes);
  // The check stands before the first change to the plot, so after the message the plot still has
  // the series it had.
  if (count > kMaxColourClassSeries) {
    OvMessageBox(nullptr, "The plot could not be displayed with the selected coloring. Too many series will be generated.",
                 nullptr, MB_OK);
    return;
  }
  plot.SetNumSeries(count);
  plot.ClearPointStyles();
  plot.SetValuesAsVector(PlotValueType(1));
  if (split)
    for (int i = 1; i <= count; ++i) {
      // There are more series than classes: 3 classes and 4 data rows make 12 series, of which
      // only the first 3 get a name. The others have an empty name, which HasSeveralNamedSeries
      // does not count.
      plot.SetNumRows(i, i <= static_cast<int>(pairs.size()) ? static_cast<int>(pairs[i - 1].size()) : 0);
      plot.SetSeriesName(i, i <= static_cast<int>(classes.ClassNames.size()) ? classes.ClassNames[i - 1] : CString(),
                         nullptr);
    }
  plot.ClearNamedSeries();
  plot.ResetToDefaultSeriesStyles();
  const int classCount = static_cast<int>(classes.ClassNames.size());
  // Classes that form a range get colours running from blue to red in class order, so the colour
  // shows the size. Other classes keep the default colours. This has to follow the style reset
  // above.
  if (classCount >= 2 && classes.IsRange) {
    std::vector<unsigned long> colours(static_cast<size_t>(classCount));
    OvPlot::InterpolateColors(OvPlot::GetRGB(OvPlot::Blue), OvPlot::GetRGB(OvPlot::Red), colours.data(), classCount);
    for (int i = 1; i <= classCount; ++i) plot.SetSeriesColor(i, colours[i - 1]);
  }
  if (split && n >= 2)
    for (int c = 1; c <= classCount && c <= count; ++c) {
      // One shape per class, in the order the chart's symbol shapes come.
      SeriesData style;
      plot.GetSeriesSymbolStyle(c, style, 1);
      plot.SetSeriesSymbolStyle(c, style.shape, style.size);
      int j = 0;
      for (const auto& xy : pairs[c - 1]) {
        ++j;
        plot.SetXVal(c, j, xy.first);
        plot.SetYVal(c, j, xy.second);
        // Here X itself serves as the point number, so 7.0 is stored as 7. The gaps and missing
        // values get no number, as there is nothing to mark at them.
        if (xy.second != kTableMissing) plot.SetValueInfo(c, j, static_cast<int>(xy.first));
      }
    }
  const bool line = m_series->IsLinePlot();
  plot.ShowSeriesLines(line);
  plot.ShowSeriesSymbols(!line);
  CString title;
  m_series->GetYAxisTitle(title, AsList(m_tables));
  plot.SetYAxis(title);
  m_series->GetXAxisTitle(title, AsList(m_tables));
  plot.SetXAxis(title);
}

bool OzmiraPlotInfo::HasSeveralNamedSeries() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return false;
  int named = 0;
  for (int s = 1; s <= plot->GetNSeries(); ++s)
    if (!plot->GetSeriesName(s, false).IsEmpty()) ++named;
  return named >= 2 && named <= 20;
}

// A single point has no second one to draw a line to, so its symbol is switched on. Only series
// with exactly one row are touched.
void OzmiraPlotInfo::ShowLonePointSymbols() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || plot->GetType() != Plot2DTypes(0)) return;
  for (int s = 1; s <= plot->GetNSeries(); ++s)
    if (plot->GetNRows(s) == 1) plot->ShowSeriesSymbols(true, s);
}

// When zoomed, the points inside the X range are added up over the series; otherwise the longest
// series counts. The result is kept in m_shownPoints for the label step and the error bars, so it
// must be counted again when the zoom or the data change.
int OzmiraPlotInfo::CountShownPoints() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return 0;
  int count = 0;
  if (plot->IsZoomed()) {
    const double low = plot->GetXMin(), high = plot->GetXMax();
    for (int s = 1; s <= plot->GetNSeries(); ++s)
      for (int r = 1; r <= plot->GetNRows(s); ++r) {
        const double x = plot->GetXVal(s, r);
        if (x != kTableMissing && x >= low && x <= high) ++count;
      }
  } else if (m_series != nullptr && m_series->GetSeriesCount(0) > 0 && m_series->GetSeries(0, 0)->GetName() == "XObs") {
    // For this request the widest table gives the count, not the rows of the plot's series.
    for (const auto& table : m_tables)
      if (table) count = std::max(count, table->SizeColumns());
  } else {
    for (int s = 1; s <= plot->GetNSeries(); ++s) count = std::max(count, plot->GetNRows(s));
  }
  m_shownPoints = count;
  return count;
}

void OzmiraPlotInfo::RefreshPointAxis(bool recount) {
  if (m_tables.empty() || !m_tables.front()) return;
  // The count comes first because the error bars and the labels both use it. A stored count below
  // 1 means not yet counted.
  if (m_shownPoints < 1 || recount) CountShownPoints();
  if (HasConfidenceIntervals(m_series->GetSeries(0, 0)->GetName())) UpdateErrorBars();
  if (m_series->IsPlottedAgainstNum()) SetPointAxisLabels();
}

void OzmiraPlotInfo::SetPointAxisLabels() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || m_tables.empty() || !m_tables.front()) return;
  if (!m_series->IsPlottedAgainstNum() || m_series->CalculateHistogram) return;
  if (m_series->GetSeries(0, 0)->GetName() == "VarAvg") return;
  if (!(plot->GetType() == Plot2DTypes(1) || m_series->IsLinePlot()) || m_numericPointLabels) return;
  const int width = ParentWidth(m_parent);
  const int count = m_shownPoints < 1 ? CountShownPoints() : m_shownPoints;
  int step = 1;
  // Leaves about 25 pixels for each label. A width of 500 has room for 20, so 200 points give step
  // 10 and labels at 1, 11, 21 and so on. The test of width / 25 prevents a division by zero in a
  // very narrow window, and the step never falls below 1, without which the loops below would not
  // end.
  if (width > 1 && width / 25 > 0 && count >= width / 25 && count != 0) step = count / (width / 25);
  int idColumn = 1;
  bool variables = false;
  const LabelChoice* choice = GetSeriesLabelSetting(0, idColumn, variables);
  if (idColumn <= 0) return;
  const ProjectData& table = *m_tables.front();
  // A batch chart's points are the maturity grid (aligned) or the batch's
  // own maturities, which name each point once: the observations' label
  // column is no column of them, and their one name is what the axis shows.
  if (idColumn > table.SizeColumnAliases() && table.SizeColumnAliases() > 0) {
    idColumn = 1;
    choice = nullptr;
  }
  plot->RemoveXAxisLabels();
  // Points at their maturities: the axis' own numbers tell them.
  if (!m_batchMaturities.empty()) return;
  const OzProjectData* first = m_series->GetSeries(0, 0);
  const int tableCount = static_cast<int>(m_tables.size());
  const int sources = std::max<int>(1, static_cast<int>(m_series->Predictions.size()));
  // An aligned chart holds one table per prediction set for each phase. Six tables from 2 sets
  // make 3 blocks of 2 tables, and the first table of each block names the points.
  const int blocks = first->mbAligned ? tableCount / sources : 0;
  if (blocks > 1) {
    // The phases of an aligned batch chart follow each other along X: each
    // phase's points are named by its own grid, from where its block starts.
    const int blockSize = tableCount / blocks;
    int offset = 0;
    for (int k = 0; k < tableCount; ++k) {
      const ProjectData* phase = m_tables[static_cast<size_t>(k)].get();
      if (phase == nullptr || phase->SizeRows() < 2) continue;
      if (k % blockSize == 0)
        for (int j = 1; j <= phase->SizeColumns(); j += step)
          plot->SetXAxisLabel(offset + j, PointLabel(*phase, j, idColumn, choice));
      // The offset moves on only after the block's last table, as the tables of one block share
      // the same stretch of X. After a phase of 10 columns the next one starts at 11.
      if (k % blockSize == blockSize - 1) offset += phase->SizeColumns();
    }
    return;
  }
  for (int j = 1; j <= table.SizeColumns(); j += step) plot->SetXAxisLabel(j, PointLabel(table, j, idColumn, choice));
}

void OzmiraPlotInfo::UpdateErrorBars() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return;
  const int count = m_shownPoints < 1 ? CountShownPoints() : m_shownPoints;
  bool show = m_series->ShowErrorBars != 0;
  const int width = ParentWidth(m_parent);
  // Setting 2 hides the bars when a point has less than 6 pixels: at a width of 500, 83 points
  // still show them and 84 do not. Other values above zero show them whatever the width.
  if (m_series->ShowErrorBars == 2 && width > 1 && count > 0 && static_cast<double>(width) / count < 6.0) show = false;
  ShowConfidenceIntervals(show);
}

void OzmiraPlotInfo::ShowConfidenceIntervals(bool show) {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return;
  Plot2DImp* imp = plot->GetImp2D();
  if (!show) {
    if (imp->HasErrorBars()) imp->RemoveYErr();
    return;
  }
  // Bars already present are left as they are and not fetched again. To get new values, the old
  // bars must first be removed by a call with false.
  if (imp->HasErrorBars() || m_tables.empty() || !m_tables.front()) return;
  // The bars are the model's cross-validated intervals: a model fitted
  // without cross-validation has none, and its values are drawn without
  // them rather than not at all.
  std::unique_ptr<ProjectData> bars;
  try {
    bars = m_series->GetErrorBars(*m_tables.front());
  } catch (const Exception&) {
    return;
  }
  if (!bars || bars->SizeRows() < 1) return;
  for (int i = 1; i <= m_tables.front()->SizeColumns() && i <= bars->SizeColumns(); ++i) {
    const float value = bars->GetData(1, i);
    // A missing interval becomes a bar of length zero, so that -99 is not drawn as a length.
    imp->SetYErr(1, i, value == kTableMissing ? 0.0f : value, kTableMissing);
  }
}

// The decision rests on the request names alone. With several groups it looks at the first two
// requests of group 0 and the first of group 1; with one group it needs at least two requests. The
// two lists differ in one name each: XVar counts only in first place, YVarPS only in second,
// except that YVarPS may come first when XVar follows.
bool OzmiraPlotInfo::IsRawDataSeriesPlot() const {
  auto in = [](const CString& name, std::initializer_list<const char*> set) {
    for (const char* s : set)
      if (name == s) return true;
    return false;
  };
  const std::initializer_list<const char*> r = {"XVar", "XVarPS", "YPred", "YPredPS", "t", "tPS", "YVar"};
  const std::initializer_list<const char*> r2 = {"XVarPS", "YPred", "YPredPS", "t", "tPS", "YVar", "YVarPS"};
  auto nameOf = [this](int group, int index) {
    // A request that does not exist gives an empty name, which matches none of the lists, so the
    // tests below need no checks of their own.
    OzProjectData* s = index < m_series->GetSeriesCount(group) ? m_series->GetSeries(group, index) : nullptr;
    return s != nullptr ? s->GetName() : CString();
  };
  if (m_series->GetGroupCount() > 1) {
    const CString u = nameOf(0, 0), v = nameOf(1, 0), w = nameOf(0, 1);
    return in(u, r) || (u == "YVarPS" && v == "XVar") || in(w, {"XVarPS", "YPredPS", "tPS", "YVarPS"}) ||
           in(v, {"YPred", "t", "YVar"});
  }
  if (m_series->GetGroupCount() < 1 || m_series->GetSeriesCount(0) < 2) return false;
  const CString p = nameOf(0, 0), q = nameOf(0, 1);
  return in(p, r) || (p == "YVarPS" && q == "XVar") || in(q, r2);
}
