/*
 * Builds, refills and describes the 2D plot of one data series. CreatePlot makes the plot;
 * UpdatePlot then clears what the last fill left, chooses a filler by the kind of series, and adds
 * title, scales, ellipses, legend and labels. An Exception during a fill becomes the message that
 * Draw paints in place of the plot. The tables and series counts of a fill also serve the point
 * information, which traces a series of the plot back to its group and table, so they are valid
 * only until the next fill.
 */
#include "app/plotviews/OzmiraPlotInfo.h"

#include <boost/signals2/connection.hpp>
#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "app/core/ApplicationSignals.h"
#include "app/core/CurrentDocument.h"
#include "app/core/CurrentObjects.h"
#include "app/core/Lingo.h"
#include "app/dataseries/ContributionPlots.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/OzDataSeriesHolder.h"
#include "app/document/OzmiraDoc.h"
#include "app/plotviews/PlotWindowHooks.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "model/info/ModelInfo.h"
#include "platform/window/CDC.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWnd.h"
#include "platform/window/SystemServices.h"
#include "plot/factory/PlotFactory.h"
#include "plot/plots/Plot2D.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/plots/PlotExceptions.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/Exception.h"
#include "utilities/datetime/OvTime.h"
#include "utilities/files/OvPath.h"
#include "utilities/identifiers/HtmlUtilities.h"
#include "utilities/strings/OvString.h"
#include "utilities/system/OvSystemInfo.h"

// Defined here so that the header need not include the signal library. The scoped connection
// disconnects when it is destroyed.
struct OzmiraPlotInfo::Connection {
  boost::signals2::scoped_connection marking;
};

namespace {

// A batch-evolution plot that shows one phase model says which phase it
// is: " (phase <name>)" after the title.
CString PlotHeaderPhaseNote(const OzDataSeries& series, const std::vector<std::shared_ptr<ProjectData>>& tables) {
  // The first table stands for the plot: its project and model number lead to the model whose
  // phase is named. Each missing link on the way gives an empty note.
  if (tables.empty() || !tables.front()) return CString();
  const NCProject* nc = tables.front()->GetProject();
  if (nc == nullptr) return CString();
  std::unique_ptr<ModelInfo> info(nc->GetModelInfo(tables.front()->GetModelNumber()));
  if (!info || !info->batchModel) return CString();
  // One request that is missing or not aligned makes the whole plot count as not aligned.
  bool aligned = true;
  for (int g = 0; g < series.GetGroupCount(); ++g)
    for (int k = 0; k < series.GetSeriesCount(g); ++k)
      if (const OzProjectData* request = series.GetSeries(g, k); request == nullptr || !request->mbAligned)
        aligned = false;
  // Tables one phase contributes: one per prediction set when aligned, otherwise two, with an
  // empty prediction list counted as one set. Two unaligned tables without predictions give 2 / 2
  // = 1, so the phase is named; four give 2, and the title stays as it is.
  const std::size_t perPhase = (aligned ? 1 : 2) * std::max<std::size_t>(series.Predictions.size(), 1);
  if (tables.size() / perPhase != 1) return CString();
  std::unique_ptr<ModelInfo> mother(nc->GetMotherModelInfo(info.get()));
  if (!mother || info->classOrPhase <= 0) return CString();
  const CString phase = info->GetClassPhaseName(info->classOrPhase);
  if (phase.IsEmpty()) return CString();
  return ExpandLingo(OvString::Format(" ($(Phase;lc) %s)", phase.GetString()));
}

// Created at the first call, so hooks can be installed at any time during start-up. Until then
// workspaceMode is empty.
PlotWindowHooks& PlotHooks() {
  static PlotWindowHooks hooks;
  return hooks;
}

// The template configuration of the document the plot belongs to, copied
// into the series so that later template changes reach the plot.
void CopyTemplateConfiguration(OzDataSeries& series) {
  // Without a document the series keeps the configuration it already carries.
  if (OzmiraDoc* document = GetOrCreateCurrentDocument())
    series.GetConfiguration() = document->GetTemplateConfiguration();
}

// Used before each refill and when a fill fails, so that limits, error bars and labels of the
// previous data do not stay on the plot.
void RemoveLabelsAndLimits(Plot2D& plot) {
  Plot2DImp* imp = plot.GetImp2D();
  imp->RemoveLimits();
  imp->RemoveYErr();
  plot.RemoveYLabels();
  plot.RemoveXLabels();
  imp->RemoveLabels("Missing");
}

}  // namespace

// After the swap the parameter holds the previous hooks; a caller can pass them back later to
// restore them.
PlotWindowHooks InstallPlotWindowHooks(PlotWindowHooks hooks) {
  std::swap(PlotHooks(), hooks);
  return hooks;
}

// UpdatePlot takes the -1 of a missing hook as a reason to leave the window of a failed plot open.
int GetMainFrameWorkspaceMode() { return PlotHooks().workspaceMode ? PlotHooks().workspaceMode() : -1; }

OzmiraPlotInfo::OzmiraPlotInfo() { Connect(); }

// Takes ownership of series. The configuration is copied first because ApplyTemplatePlotType reads
// the plot settings from the series' own copy.
OzmiraPlotInfo::OzmiraPlotInfo(OzDataSeries* series) : m_series(series) {
  Connect();
  if (m_series == nullptr) return;
  CopyTemplateConfiguration(*m_series);
  ApplyTemplatePlotType();
}

// The series is owned and deleted here. Dropping the connection ends the marking handler, which
// holds a bare pointer to this object.
OzmiraPlotInfo::~OzmiraPlotInfo() {
  m_tables.clear();
  delete m_series;
  m_connection.reset();
}

void OzmiraPlotInfo::Connect() {
  m_connection = std::make_unique<Connection>();
  // The handler captures this, so the connection must not outlive the object.
  m_connection->marking =
      ApplicationSignals::Instance().MarkingChanged.connect([this](OzDataSeriesHolder* h) { UpdateMarkedPoints(h); });
}

// A series left to the default kind and drawn against the point number
// takes the kind the template asks for its first vector.
void OzmiraPlotInfo::ApplyTemplatePlotType() {
  // A kind other than Default is kept, so repeated calls from UpdatePlot do not override a kind
  // set through SetViewType.
  if (m_series->ViewType != OzDataSeries::Default || !m_series->IsPlottedAgainstNum()) return;
  OzProjectData* first = m_series->GetSeries(0, 0);
  if (first == nullptr) return;
  m_series->ViewType = m_series->GetConfiguration().plotSettings.GetPlotType(first->GetName());
}

// Null before CreatePlot, or when the plot is not a Plot2D; the methods that use it return early
// then.
Plot2D* OzmiraPlotInfo::GetPlot2D() { return dynamic_cast<Plot2D*>(GetPlot()); }

Plot* OzmiraPlotInfo::CreatePlot(CWnd* parent, const CRect& rect, UINT id) {
  m_parent = parent;
  PlotFactory* factory = GetPlotFactory();
  Plot2D* plot = nullptr;
  if (m_series != nullptr && m_series->MakeNormalProbabilityPlot)
    plot = reinterpret_cast<Plot2D*>(factory->CreatePlotNormProb(parent, rect, id, WS_VISIBLE));
  else
    plot = factory->CreatePlot2D(parent, rect, id, WS_VISIBLE);
  // Only the Column kind gets plot type 1; every other kind, and a missing series, gets type 0.
  // The data come later, with UpdatePlot.
  const bool column = m_series != nullptr && m_series->ViewType == OzDataSeries::Column;
  plot->SetType(column ? Plot2DTypes(1) : Plot2DTypes(0));
  SetPlot(plot);
  LoadPlotSettings("");
  return plot;
}

// Takes ownership; passing the series already held must not delete it. The plot and the tables
// still belong to the old series until UpdatePlot runs, so a fill has to follow before point
// information is asked for.
void OzmiraPlotInfo::SetDataSeries(OzDataSeries* series) {
  if (series != m_series) delete m_series;
  m_series = series;
}

void OzmiraPlotInfo::SaveToXml(ConfigurationSection& section) const {
  if (m_series != nullptr) m_series->WriteXML(section);
}

// The old series is replaced before reading, so a false result does not bring it back. The
// template configuration is not copied here; UpdatePlot does that.
bool OzmiraPlotInfo::LoadFromXml(ConfigurationSection& section) {
  SetDataSeries(new OzDataSeries(OzDataSeries::Default, nullptr));
  return m_series->ReadXML(section);
}

// A zoomed plot keeps the range the user chose; only the data are filled again.
void OzmiraPlotInfo::Refresh() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return;
  // Against the point number the axis counts the shown observations and
  // the bars' heights follow the model: both are worked out afresh. A
  // scatter keeps its scales while its points stay inside them.
  if (!plot->IsZoomed() && m_series != nullptr && m_series->IsPlottedAgainstNum()) plot->ResetScales();
  UpdatePlot();
}

void OzmiraPlotInfo::ClosePlotWindow() {
  if (m_parent == nullptr) return;
  for (CWnd* w = m_parent->GetParent(); w != nullptr; w = w->GetParent())
    if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
      // SendMessage returns after the close has been handled, when this object may already be
      // destroyed. Nothing may touch a member after it.
      frame->SendMessage(WM_CLOSE);
      return;
    }
}

void OzmiraPlotInfo::SaveSettings(bool asDefault) { SavePlotSettings("", asDefault); }

// The point's position is not passed on, only whether it is (0, 0). The last argument is null when
// the parent window is not a series holder.
bool OzmiraPlotInfo::DefaultAction(const CPoint& point) {
  return OpenContributionPlot(m_series, point.x == 0 && point.y == 0, dynamic_cast<OzDataSeriesHolder*>(m_parent));
}

void OzmiraPlotInfo::SetViewType(int kind, bool reload) {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || m_series == nullptr) return;
  // Redrawing stays off until the end. UpdatePlot finds it off and leaves it so, which gives one
  // redraw for type, settings and data together. With reload false the caller has to fill the
  // plot.
  plot->SetUpdatePlot(false, true);
  plot->ResetType(kind == OzDataSeries::Column ? Plot2DTypes(1) : Plot2DTypes(0));
  m_series->ViewType = kind;
  if (reload) {
    LoadPlotSettings("");
    UpdatePlot();
  }
  plot->SetUpdatePlot(true, true);
}

// An empty text makes the plot valid again; any other text marks it invalid and strips its labels
// and limits, so that they do not show beside the message.
void OzmiraPlotInfo::SetMessage(const CString& text) {
  m_message = text;
  m_valid = text.IsEmpty();
  if (m_valid) return;
  if (Plot2D* plot = GetPlot2D()) RemoveLabelsAndLimits(*plot);
}

void OzmiraPlotInfo::UpdatePlot() {
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr) return;
  // Remembers whether redrawing was on: a caller that switched it off, such as SetViewType,
  // switches it on again itself.
  const bool redrawing = plot->IsUpdate();
  try {
    if (m_series == nullptr || m_series->GetGroupCount() == 0 || m_series->GetSeriesCount(0) == 0)
      throw Exception("The plot is not valid for the current objective and model.");
    OzProjectData* first = m_series->GetSeries(0, 0);
    const CString name = first->GetName();
    if (GetCurrentProject(first->mbConnectedProject) == nullptr) throw Exception("No project is open.");
    // Copied again at each fill, and before the plot type is applied, so that a changed template
    // takes effect.
    CopyTemplateConfiguration(*m_series);
    ApplyTemplatePlotType();
    if (redrawing) plot->SetUpdatePlot(false, true);

    // Clears the message of an earlier failed fill; otherwise Draw would go on covering the plot.
    SetMessage(CString());
    RemoveLabelsAndLimits(*plot);

    // Everything gathered by the previous fill goes first. Tables left over would also defeat the
    // check for an empty result further down.
    m_shownPoints = 0;
    m_seriesCounts.clear();
    m_auxiliarySeries.clear();
    m_tables.clear();
    m_batchMaturities.clear();
    m_numericPointLabels = false;
    // Means that no limit has been recorded; only a value above 0 is used for the scale later.
    m_highestYLimit = -99;
    if (first->miKind == 2 && m_series->IsPlottedAgainstNum()) {
      OzmiraProject* project = GetCurrentProject(first->mbConnectedProject);
      m_numericPointLabels = project->IsNumericVariableID(m_series->GetLabelColumn(false));
    }

    // A batch chart is one by the setting it carries, ticked or not: with
    // "Aligned" unticked it shows the batches as measured, still as batches.
    if (first->miRequiredSettings & OzProjectData::UsesAligned)
      FillBatchPlot();
    else if (m_series->IsColumnOrList())
      name == "BatchVIP" ? FillBatchVIPPlot() : name == "VarAvg" ? FillVariableAveragePlot() : FillTablePlot();
    else if (m_series->GetGroupCount() > 1 || !m_series->Predictions.empty() || m_series->IsColorByApplicable())
      FillGroupedPlot();
    else
      name == "BatchVIP" ? FillBatchVIPPlot() : name == "VarAvg" ? FillVariableAveragePlot() : FillTablePlot();

    // A filler that produced no table has nothing to show; the exception turns this into the
    // plot's message.
    if (m_tables.empty())
      throw Exception("The plot could not be displayed. The data are not compatible with the current objective and model.");

    // Set after the fill because the phase note is worked out from the tables.
    plot->SetHeader(m_series->GetPlotTitle() + PlotHeaderPhaseNote(*m_series, m_tables));

    Plot2DImp* imp = plot->GetImp2D();
    // True for exactly two series in the first group, a fit measure followed by Q2Cum, against the
    // point number. The upper bound of 1.02 leaves a little room above the highest possible value,
    // 1.
    const bool summaryOfFit = m_series->GetSeriesCount(0) == 2 && m_series->IsPlottedAgainstNum() &&
                              (name == "R2X" || name == "R2Y" || name == "R2XCumOrR2YCum" || name == "R2XCum" ||
                               name == "R2YCum") &&
                              m_series->GetSeries(0, 1)->GetName() == "Q2Cum";
    if (summaryOfFit || m_series->IsR2VQ2VPlot()) {
      plot->SetMinimalYScale(-99, 1.02);
    } else if (name == "DModX" || name == "T2Range" || name == "DModXPS" || name == "DModXPS+" ||
               name == "BatchDModX") {
      // The critical distance stays in sight above low bars.
      plot->SetMinimalYScale(0, m_highestYLimit > 0 ? m_highestYLimit : -99);
    } else if (name == "PCorr") {
      // Keeps -1 and 1 just inside the frame, however small the values are.
      plot->SetMinimalYScale(-1.02, 1.02);
    }

    if (m_series->IsPlottedAgainstNum()) {
      plot->SetReverseXAxis(m_series->ReverseXAxis);
      if (name == "YVarRes" && !m_series->MakeNormalProbabilityPlot) imp->SetZeroLine(true);
    } else {
      imp->SetZeroLine(true);
    }

    if (plot->GetType() != Plot2DTypes(1)) {
      std::list<LimitEllipse> ellipses;
      int n = 0;
      for (const LimitEllipse& e : m_series->GetEllipses(ellipses))
        plot->SetEllipse(++n, e.RadiusX, e.RadiusY, e.CenterX, e.CenterY, e.Name);
      // The plot is reused between fills, so a regression line shown for an earlier series has to
      // be switched off here.
      if (m_series->IsObservedVsPredictedPlot())
        imp->ShowRegressionLine(true, true);
      else if (imp->IsRegressionLineVisible())
        imp->ShowRegressionLine(false, true);
    }

    int legend = m_series->Legend;
    // 0 means automatic: 2 when several series have names, 1 otherwise. The series keeps its 0, so
    // the choice is made afresh at each fill.
    if (legend == 0) legend = HasSeveralNamedSeries() ? 2 : 1;
    plot->SetLegend(static_cast<LegendVisibility>(legend));

    if (m_series->ViewType == OzDataSeries::Line) ShowLonePointSymbols();
    UpdateMarkedPoints(nullptr);
    if (m_series->IsPlottedAgainstNum()) SetPointAxisLabels();
    if (HasConfidenceIntervals(name)) UpdateErrorBars();
    if (redrawing) plot->SetUpdatePlot(true, true);

    // Removed even when limits are not shown, so that switching them off also takes the old text
    // away. The new one sits at the smallest X and largest Y, hence after the scales are set.
    imp->RemoveLabels("LimitLabel");
    if (m_series->ShowLimits) {
      CString text;
      m_series->GetStatisticsText(text, imp->GetRegressionLineLabel());
      if (!text.IsEmpty()) plot->AddLabel(plot->GetXMin(), plot->GetYMax(), text, "LimitLabel", 0);
    }
  } catch (const Exception& e) {
    SetMessage(e.Why());
    // In mode 3, or with no mode known (-1), the window stays and shows the message; in the other
    // modes its frame is closed.
    const int mode = GetMainFrameWorkspaceMode();
    if (mode >= 0 && mode != 3) {
      for (CWnd* w = m_parent ? m_parent->GetParent() : nullptr; w != nullptr; w = w->GetParent())
        if (auto* frame = dynamic_cast<CFrameWnd*>(w)) {
          // Posted, not sent: the close is handled after this method has returned, while callers
          // may still be using the object.
          frame->PostMessage(WM_CLOSE);
          break;
        }
    } else if (redrawing) {
      plot->SetUpdatePlot(true, true);
    }
  }
}

// The corner notice of exported pictures: program, version, project file
// and the local time with its true offset from UTC (daylight saving too).
CString OzmiraPlotInfo::CustomCopyrightNotice() const {
  OzProjectData* first = m_series != nullptr ? m_series->GetSeries(0, 0) : nullptr;
  const bool connected = first != nullptr && first->mbConnectedProject;
  CString text;
  text.Format("%s %s - %s ($(ModelName): $(ModelType)) - ", OvSystemInfo::GetApplicationName().GetString(),
              OvSystemInfo::GetApplicationVersion().GetString(),
              OvGetFileName(GetLinkedProjectPath(!connected)).GetString());
  const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
  struct tm local {};
  ovlocaltime_r(&now, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  CString offset;
  // tm_gmtoff is in seconds: 19800 gives "UTC+5.5", -18000 gives "UTC-5". The name and type tokens
  // of the text are expanded last, on the whole string.
  offset.Format(" (UTC%+g)", static_cast<double>(local.tm_gmtoff) / 3600.0);
  return ExpandLingo(text + stamp + offset);
}

// Paints only when there is a message, covering the whole rectangle. The text starts a tenth of
// the height down, at 30 for a height of 300.
void OzmiraPlotInfo::Draw(HDC dc, const CRect& rect) {
  if (m_message.IsEmpty()) return;
  CDC* out = CDC::FromHandle(dc);
  if (out == nullptr) return;
  out->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
  out->SetTextColor(RGB(240, 0, 0));
  CRect box = rect;
  box.top = rect.top + rect.Height() / 10;
  out->DrawText(m_message, &box, DT_CENTER | DT_WORDBREAK);
}


// Finds the source and group of a plot series, numbered from 1, by adding up the counts, which run
// through all groups of one source before the next. With two sources, two groups and counts 2, 1,
// 2, 1, series 4 is reached at the sum 5: position 1, group 0. Auxiliary series belong to no group
// and give false, as do numbers beyond the sum; the outputs are then unchanged.
bool OzmiraPlotInfo::LocatePlotSeries(int plotSeries, int& predictionSet, int& group, int& position) const {
  for (int aux : m_auxiliarySeries)
    if (aux == plotSeries) return false;
  if (m_series == nullptr) return false;
  // A series without a prediction list shows the workset alone.
  std::vector<int> sources(m_series->Predictions.begin(), m_series->Predictions.end());
  if (sources.empty()) sources.push_back(0);
  const int groups = std::max(1, m_series->GetGroupCount());
  size_t next = 0;
  int sum = 0;
  for (size_t j = 0; j < sources.size(); ++j)
    for (int g = 0; g < groups; ++g) {
      if (next >= m_seriesCounts.size()) return false;
      sum += m_seriesCounts[next++];
      if (sum >= plotSeries) {
        predictionSet = sources[j];
        group = g;
        position = static_cast<int>(j);
        return true;
      }
    }
  return false;
}

CString OzmiraPlotInfo::FormatIndexVector(const Plot2D* constPlot, const std::vector<OvPlotIndexData>& points) {
  if (!m_valid) return m_message;
  Plot2D* plot = GetPlot2D();
  if (plot == nullptr || points.empty()) return CString();
  (void)constPlot;
  const char* block = "<TextBlock Padding='6, 6, 30, 6' TextWrapping='Wrap'>%s</TextBlock>";
  CString out, part;
  out.Format("<StackPanel Margin='1'><TextBlock Padding='6, 6, 30, 6' TextWrapping='Wrap'>%s</TextBlock>",
             FormatPointInfo(*plot, points[0].series, points[0].row).GetString());
  int shown = 1;
  // The first point is always described; up to three more follow while their distance equals the
  // first one's exactly. The first different distance ends the list.
  for (size_t i = 1; i < points.size() && shown < 4 && points[i].distance == points[0].distance; ++i, ++shown) {
    part.Format(block, FormatPointInfo(*plot, points[i].series, points[i].row).GetString());
    out += part;
  }
  if (points.size() > 4) {
    part.Format("<TextBlock Padding='6, 6, 30, 6' TextWrapping='Wrap'><LineBreak/>... (+ %d more points)</TextBlock>",
                static_cast<int>(points.size()) - 4);
    out += part;
  }
  return out + "</StackPanel>";
}

CString OzmiraPlotInfo::FormatPointInfo(Plot2D& plot, int series, int row) {
  int predictionSet = 0, group = 0, position = 0;
  if (!LocatePlotSeries(series, predictionSet, group, position)) return CString();
  // Tables lie in the same order as the counts: with 3 groups, position 1 and group 2 give index
  // 5. Columns and lists use the first table.
  const size_t index = m_series->IsColumnOrList() ? 0 : static_cast<size_t>(m_series->GetGroupCount() * position + group);
  if (index >= m_tables.size() || !m_tables[index]) return CString();
  const ProjectData& table = *m_tables[index];
  const int column = plot.GetValueInfo(series, row);
  // The result is markup, so names and labels must be escaped or a "<" or "&" in them would break
  // it.
  auto escaped = [](CString text) {
    HtmlUtilities::EscapeToHtml(text);
    return text;
  };
  CString out;
  // Table columns count from 1; a value outside the range has no identifiers to list, and the text
  // starts with the label or series name.
  if (column >= 1 && column <= table.SizeColumns()) {
    std::vector<CString> names;
    CString item;
    for (int id = 1; id <= table.SizeColumnAliases(); ++id) {
      item.Format("%s = %s", table.GetColumnIDs().GetIDName(id, false).GetString(),
                  m_series->GetColumnDisplayName(table.GetColumnName(column, id)).GetString());
      // An identifier equal to the one just before it is left out.
      if (names.empty() || names.back() != item) names.push_back(item);
    }
    out = escaped(OvString::FormatStringVector(names, ", ", " and ")) + "<LineBreak/>";
  }
  CString xTitle = plot.GetXAxis(), yTitle = plot.GetYAxis();
  // An empty title, or one of 21 characters or more, is replaced by the plain axis letter to keep
  // the lines short.
  if (xTitle.IsEmpty() || xTitle.GetLength() >= 21) xTitle = "X";
  if (yTitle.IsEmpty() || yTitle.GetLength() >= 21) yTitle = "Y";
  xTitle = escaped(xTitle);
  yTitle = escaped(yTitle);
  CString part;
  // A point whose label cannot be fetched is still described by its series and values.
  try {
    const CString label = plot.GetYLabel(series, row);
    if (!label.IsEmpty()) {
      part.Format("%s <LineBreak/>", escaped(label).GetString());
      out += part;
    }
  } catch (const InvalidArgument&) {
  }
  CString seriesName = plot.GetSeriesName(series, true);
  if (seriesName.IsEmpty()) seriesName = plot.GetSeriesName(series, false);
  if (!seriesName.IsEmpty()) {
    part.Format("Series = %s <LineBreak/>", escaped(seriesName).GetString());
    out += part;
  }
  // A text label takes precedence over the value; without one a time axis shows a formatted time,
  // and other axes the number.
  const CString xLabel = plot.GetXLabel(row);
  const double x = plot.GetXVal(series, row);
  if (!xLabel.IsEmpty())
    part.Format("%s = %s <LineBreak/>", xTitle.GetString(), escaped(xLabel).GetString());
  else if (plot.IsXAxisTime())
    part.Format("%s = %s <LineBreak/>", xTitle.GetString(), escaped(plot.GetFormattedTime(x)).GetString());
  else
    part.Format("%s = %g <LineBreak/>", xTitle.GetString(), x);
  out += part;
  part.Format("%s = %g", yTitle.GetString(), plot.GetYVal(series, row));
  return out + part;
}
