// The batch control chart of OzmiraPlotInfo: the tables of the phases laid
// side by side along X with a line and the phase name at each boundary,
// and one legend entry per batch, average and standard-deviation line.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/ColorByClasses.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/plotviews/OzmiraPlotInfo.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "dataset/batch/BatchAlignment.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCDataVector.h"
#include "utilities/OvPointer.h"
#include "plot/chart/ChartUtilities.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ProjectData.h"

namespace {

bool AllAligned(const OzDataSeries& series) {
  for (int g = 0; g < series.GetGroupCount(); ++g)
    for (int i = 0; i < series.GetSeriesCount(g); ++i)
      if (!series.GetSeries(g, i)->mbAligned) return false;
  return true;
}

// The maturity of every point of a batch model's aligned grid; empty when
// the model has no alignment.
std::vector<float> AlignedMaturities(NCProject* project, int modelNumber) {
  if (project == nullptr) return {};
  const OvPointer<ProjectionModel, MemberFuncDeleter<ProjectionModel>> model(project->GetModel(modelNumber));
  const BatchAligner* aligner = model.Get() != nullptr ? model->GetBatchAligner() : nullptr;
  const NCDataVector<float>* grid = aligner != nullptr ? aligner->GetTimeMaturityVector() : nullptr;
  if (grid == nullptr) return {};
  std::vector<float> values;
  for (int i = 1; i <= grid->Size(); ++i) {
    const float v = (*grid)[i];
    if (v == -99.0f) return {};
    values.push_back(v);
  }
  return values;
}

// The look of the average and the standard-deviation lines by the name of
// their style: wider than the batches' lines, the limits dashed and orange,
// so that they stand out of any number of batches (they took the colour of
// the batch style their number had, a batch's red among them).
bool BuiltInLimitLook(const CString& style, COLORREF& colour, int& pattern, int& width) {
  const struct {
    const char* name;
    COLORREF colour;
    int pattern;  // 0 solid, 1 long dashes, 3 short dashes
    int width;
  } looks[] = {{"Batch Average", RGB(0, 128, 0), 0, 3},
               {"3 Std.Dev", RGB(255, 140, 0), 1, 2},
               {"2 Std.Dev", RGB(200, 100, 0), 3, 2},
               {"1 Std.Dev", RGB(150, 100, 50), 3, 2}};
  for (const auto& look : looks)
    if (style == look.name) {
      colour = look.colour;
      pattern = look.pattern;
      width = look.width;
      return true;
    }
  return false;
}

CString PhaseName(NCProject* project, int modelNumber) {
  if (project == nullptr) return CString();
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumber));
  return info ? info->GetClassPhaseName(info->classOrPhase) : CString();
}

// A line's colours, line and symbol from a look of the same fields.
template <class Look>
void SetBatchLineStyle(Plot2D& plot, int series, const Look& style) {
  plot.SetLineColor(series, static_cast<COLORREF>(style.lineColor));
  plot.SetSymbolColor(series, static_cast<COLORREF>(style.symbolColor));
  plot.SetSeriesLineStyle(series, style.linePattern, style.lineWidth);
  plot.SetSeriesSymbolStyle(series, style.shape, style.size);
}

}  // namespace

void OzmiraPlotInfo::FillBatchPlot() {
  Plot2D& plot = *GetPlot2D();
  // The lines that took an earlier phase's look get their own back first:
  // their series numbers may now stand for other batches. Latest first: a
  // series that changed twice gets the look it had before the first change.
  for (auto own = m_batchOwnStyles.rbegin(); own != m_batchOwnStyles.rend(); ++own)
    if (own->series <= plot.GetNSeries()) SetBatchLineStyle(plot, own->series, *own);
  m_batchOwnStyles.clear();
  OzProjectData* first = m_series->GetSeries(0, 0);
  const bool lineKind = m_series->ViewType == OzDataSeries::Line;
  if (first->GetName() == "XObs") {
    ColorByClasses xobs;
    if (m_series->CalculateColorBy(0, 0, xobs, nullptr) && xobs.ClassNames.size() > 1) {
      FillColourClassPlot();
      return;
    }
  }
  const bool aligned = AllAligned(*m_series);
  m_batchMaturities.clear();

  std::vector<ColorByClasses> classes;
  int total = 0, yRows = 0;
  const int sources = std::max<int>(1, static_cast<int>(m_series->Predictions.size()));
  const int groups = m_series->GetGroupCount();
  for (int g = 0; g < groups; ++g)
    for (int p = 0; p < sources; ++p) {
      std::shared_ptr<ProjectData> table;
      m_series->GetGroupData(table, p, g, false, true);
      if (!table) continue;
      m_tables.push_back(table);
      classes.emplace_back();
      if (table->SizeRows() > 1) {
        if (groups <= 1) m_series->CalculateColorBy(g, p, classes.back(), nullptr);
        if (classes.back().ClassNames.size() < 2) classes.back().Clear();
        const int r = table->SizeRows();
        yRows += r - 1;
        const int count = GroupedSeriesCount(r - 1, static_cast<int>(classes.back().ClassNames.size()), lineKind);
        m_seriesCounts.push_back(count);
        total += count;
      }
    }

  const int tableCount = static_cast<int>(m_tables.size());
  const int blocks = tableCount / (sources * (aligned ? 1 : 2));
  const int blockSize = blocks > 0 ? tableCount / blocks : 0;

  // One block of aligned tables: the points at their maturities. Phases
  // side by side keep their points' numbers, each phase's grid naming them.
  if (aligned && blocks == 1) {
    OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
    NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
    for (const std::shared_ptr<ProjectData>& table : m_tables) {
      std::vector<float> maturities = AlignedMaturities(nc, table->GetModelNumber());
      if (static_cast<int>(maturities.size()) != table->SizeColumns()) {
        m_batchMaturities.clear();
        break;
      }
      m_batchMaturities.push_back(std::move(maturities));
    }
  }

  // An empty chart is no error: the batch may simply have no data yet.
  plot.SetNumSeries(total);
  plot.ClearPointStyles();
  plot.SetValuesAsVector(PlotValueType(1));
  plot.ClearNamedSeries();
  NameGroupedSeries(plot, classes, yRows, true);
  ColourClassSeries(plot, classes);
  FillGroupedValues(plot, classes, true, blockSize);

  if (!m_tables.empty()) WriteLimitLines(plot, *m_tables.front(), true);

  if (blocks > 1) {
    Plot2DImp* imp = plot.GetImp2D();
    OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
    NCProject* nc = project != nullptr ? project->GetProject() : nullptr;
    double phaseOffset = 0.0;
    for (int i = 0; i < tableCount; ++i) {
      const CString name = PhaseName(nc, m_tables[i]->GetModelNumber());
      imp->SetXLimit(imp->NumXLimits() + 1, phaseOffset + 0.5, name, name, 0, 1);
      if (i % blockSize == blockSize - 1) phaseOffset += m_tables[i]->SizeColumns();
    }
  }
  FinishGroupedPlot(plot);
  // The average and the limits in their own look; the series' own look comes
  // back before the next filling, where the number may stand for a batch.
  for (int s = 1; s <= plot.GetNSeries(); ++s) {
    COLORREF colour = 0;
    int pattern = 0, width = 0;
    if (!BuiltInLimitLook(plot.GetImp2D()->GetSeriesNameAt(s), colour, pattern, width)) continue;
    SeriesData own;
    plot.GetSeriesSymbolStyle(s, own, 7);
    m_batchOwnStyles.push_back({s, own.lineColor, own.symbolColor, own.linePattern, own.lineWidth, own.shape, own.size});
    plot.SetLineColor(s, colour);
    plot.SetSymbolColor(s, colour);
    plot.SetSeriesLineStyle(s, pattern, width);
  }
  // A batch keeps its colour and line over every phase (the legend names
  // its last line only), and so do the average and the limits.
  for (const auto& [later, first] : m_batchTwins) {
    if (later > plot.GetNSeries() || first > plot.GetNSeries()) continue;
    SeriesData own, style;
    plot.GetSeriesSymbolStyle(later, own, 7);
    m_batchOwnStyles.push_back({later, own.lineColor, own.symbolColor, own.linePattern, own.lineWidth, own.shape,
                                own.size});
    plot.GetSeriesSymbolStyle(first, style, 7);
    SetBatchLineStyle(plot, later, style);
  }
}
