// Limit lines, ellipses and the limit label of a data series.
#include "app/dataseries/LimitLines.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraModelUtilities.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "numeric/containers/NCDataVector.h"
#include "project/accessors/GetProjectData.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "project/seriestables/ProjectData.h"

namespace {

// Sentinel for "no value": it is exactly representable in float and double, so the plain == tests
// against it are exact, also after a float is widened to double.
constexpr float kMissing = -99.0f;

bool NameIn(const CString& name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

// Equal within 2^-23 of the larger value's binary magnitude (the float
// resolution), so a level stored as float 0.95 counts as 0.95.
bool NearlyEqual(double a, double b) {
  // For 0.95 the binary exponent is 0, so the tolerance is 2^-23, about 1.2e-7. Float 0.95 is off
  // from double 0.95 by about 1.2e-8 and passes, while 0.951 does not.
  int exponent = 0;
  std::frexp(std::max(std::fabs(a), std::fabs(b)), &exponent);
  return std::fabs(a - b) <= std::ldexp(1.0, exponent - 23);
}

// Both fields start as missing and are filled separately, so a caller has to test each one: a row
// with a single usable value has a mean but no deviation.
struct RowStatistics {
  double mean = kMissing;
  double deviation = kMissing;
};

// Mean and standard deviation (N-1) of one row, missing values left out.
RowStatistics StatisticsOfRow(const ProjectData& data, int row) {
  RowStatistics out;
  // Rows count from 1. A row outside the table gives a result with both fields missing instead of
  // an error, so callers may ask for row 2 of a one-row table.
  if (row < 1 || row > data.SizeRows()) return out;
  std::vector<double> values;
  for (int j = 1; j <= data.SizeColumns(); ++j) {
    const float v = data.GetData(row, j);
    if (v != kMissing && std::isfinite(v)) values.push_back(v);
  }
  if (values.empty()) return out;
  double sum = 0.0;
  for (double v : values) sum += v;
  out.mean = sum / values.size();
  // The N-1 divisor needs at least two values. The values 1, 2, 3 give mean 2, squares 2 and
  // deviation sqrt(2/2) = 1.
  if (values.size() < 2) return out;
  double squares = 0.0;
  for (double v : values) squares += (v - out.mean) * (v - out.mean);
  out.deviation = std::sqrt(squares / (values.size() - 1));
  return out;
}

LimitLine MakeLine(double value, const char* name, const char* key) {
  LimitLine line;
  line.Value = static_cast<float>(value);
  line.Name = name;
  line.Key = key;
  return line;
}

// The model the first series of group 0 reads, with its project.
struct ActiveModel {
  // The shared pointer keeps the model alive as long as this struct exists, so the raw pointer
  // from Get() must not outlive it. With no project or model the accessors fall back to null,
  // number 0 and level 0.95.
  OzmiraProject* project = nullptr;
  std::shared_ptr<OzmiraModel> model;
  ProjectionModel* Get() const { return model ? model->GetModel() : nullptr; }
  NCProject* NC() const { return project != nullptr ? project->GetProject() : nullptr; }
  int Number() const { return Get() != nullptr ? Get()->GetModelNumber() : 0; }
  // The stored probability level; a missing one counts as 0.95.
  float Level() const {
    const float level = Get() != nullptr ? Get()->GetModelOptions()->GetProbabilityLevel() : kMissing;
    return level == kMissing ? 0.95f : level;
  }
  // Level() hides a missing level behind 0.95; this tells the two cases apart. The DModX code
  // needs that, because a stored 0.95 gives both a 95% and a 99% limit, and a missing level gives
  // one limit only.
  bool LevelMissing() const { return Get() == nullptr || Get()->GetModelOptions()->GetProbabilityLevel() == kMissing; }
};

ActiveModel ModelOf(const OzProjectData* first) {
  ActiveModel out;
  out.project = GetCurrentProject(first != nullptr && first->mbConnectedProject);
  if (out.project != nullptr) out.model = out.project->GetActiveModel();
  return out;
}

// Rounding matters here: float 0.95 times 100 is about 94.999999, which a plain cast to int would
// turn into 94.
int Percent(float level) { return static_cast<int>(std::lround(level * 100.0)); }

// Takes the significance alpha, not the confidence level: 0.05 gives the 95% limit. DModXCrit and
// EllipseAxis take the level itself, such as 0.95, so the two kinds of argument must not be
// swapped.
float T2Crit(const ActiveModel& m, int components, float alpha) {
  GetProjectDataMatrix matrix(m.NC(), nullptr, false);
  return matrix.GetT2Crit(m.Number(), components, alpha);
}

float DModXCrit(const ActiveModel& m, int component, float level) {
  GetProjectDataMatrix matrix(m.NC(), nullptr, false);
  return matrix.GetDModXCrit(m.Number(), component, level, TriState::FollowOptions);
}

// Half-axis and centre of the scores ellipse along one (resolved) component.
void EllipseAxis(const ActiveModel& m, const OzProjectData& request, float level, double& radius, double& centre) {
  const int component = request.ResolveComponent(request.miComponent1);
  GetProjectDataMatrix matrix(m.NC(), nullptr, false);
  int orthogonal = 0;
  // An orthogonal component has its own numbering, critical value and means, so radius and centre
  // are both looked up with `orthogonal` and not with the resolved component number.
  if (request.GetOrthogonalComponent(m.Get(), request.miComponent1, orthogonal)) {
    radius = matrix.GetToCrit(m.Number(), orthogonal, level);
    const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(m.Get());
    const NCDataVector<float> means = o2pls->GetToMean();
    centre = orthogonal <= means.Size() ? means[orthogonal] : 0.0;
    return;
  }
  radius = matrix.GetTCrit(m.Number(), component, level);
  const NCDataVector<float>* means = m.Get()->GetTMean();
  // Without a stored mean for the component, the ellipse is centred on 0 along this axis.
  centre = means != nullptr && component >= 1 && component <= means->Size() ? (*means)[component] : 0.0;
}

float FirstValue(GetProjectData::Table table) {
  // A null or empty table becomes the missing value, which makes GetLimitLines drop the configured
  // line.
  if (!table || table->SizeRows() < 1 || table->SizeColumns() < 1) return kMissing;
  return table->GetData(1, 1);
}

}  // namespace

bool IsTrendSeriesName(const CString& name) {
  return NameIn(name, {"t", "tPS", "XVar", "XVarPS", "YVar", "YVarPS", "YPred", "YPredPS"});
}

bool IsRawDataSeriesName(const CString& name) {
  return NameIn(name, {"XVar", "XVarPS", "YVar", "YVarPS", "YPred", "YPredPS"});
}

bool OzDataSeries::CanShowCUSUM() const {
  if (ViewType == List || !IsSingleVectorPlot() || CalculateHistogram) return false;
  return IsTrendSeriesName(GetSeries(0, 0)->GetName());
}

std::list<LimitLine>& OzDataSeries::GetLimitLines(std::list<LimitLine>& out, const ProjectData& groupData) const {
  out.clear();
  const OzProjectData* first = GetSeries(0, 0);
  if (first == nullptr) return out;
  CString yName = first->GetName();
  // The name is mapped for prediction sets from 2 up before anything else uses it, so both the
  // template lookup and the choice of default lines see the mapped name.
  if (first->miPredictionSet >= 2) yName = GetPredictionSetVectorName(yName);
  const OzProjectData* xAxis = GetXAxisSeries(0);
  const CString xName = xAxis != nullptr ? xAxis->GetName() : CString("Num");
  const ActiveModel m = ModelOf(first);

  bool wantDefaults = true;
  const std::vector<PlotLimit> configured = Configuration->plotSettings.GetLimits(xName, yName);
  if (!configured.empty()) {
    // The last configured entry alone decides about the built-in lines. The list {StdDev, Default}
    // draws the configured line and the defaults; {Default, StdDev} draws only the configured one.
    // With nothing configured the defaults stay on.
    wantDefaults = configured.back().type == PlotLimit::Default;
    for (const PlotLimit& limit : configured) {
      double base = kMissing;
      switch (limit.type) {
        // The deviation comes from row 2 when the table has one, otherwise from row 1. The average
        // below always reads row 1.
        case PlotLimit::StdDev: base = StatisticsOfRow(groupData, groupData.SizeRows() >= 2 ? 2 : 1).deviation; break;
        case PlotLimit::Average: base = StatisticsOfRow(groupData, 1).mean; break;
        case PlotLimit::RMSEE:
        case PlotLimit::RMSEP: {
          // Leaving the switch here keeps base missing, so an error limit without a model or Y
          // variables is skipped and the loop goes on with the next entry.
          if (m.Get() == nullptr || m.model->GetYVariables().empty()) break;
          int c = first->ResolveComponent(first->miComponent1);
          // When the series resolves to no component, the error is taken at the model's full
          // component count.
          if (c < 1) c = OzmiraModelUtilities::GetComponents(m.Get());
          if (limit.type == PlotLimit::RMSEE) {
            GetProjectData accessor(m.NC(), nullptr);
            const GetProjectData::List components{c};
            base = FirstValue(accessor.GetRMSEE(m.Number(), &components));
          } else if (OzProjectData* request = OzProjectDataRegistry::Instance().Create("RMSEP")) {
            // The registry hands out a raw pointer; wrapping it at once frees the request on every
            // way out of this block.
            std::unique_ptr<OzProjectData> rmsep(request);
            rmsep->miComponent1 = c;
            rmsep->miPredictionSet = first->miPredictionSet;
            std::unique_ptr<ProjectData> values = rmsep->GetData();
            if (values && values->SizeRows() >= 1 && values->SizeColumns() >= 1) base = values->GetData(1, 1);
          }
          break;
        }
        case PlotLimit::Limit: base = limit.limit; break;
        default: break;
      }
      // This test has to come before the multiplication: the sentinel times a multiplier, such as
      // 2 * -99 = -198, would no longer be recognised as missing.
      if (limit.type == PlotLimit::Default || base == kMissing) continue;
      LimitLine line;
      // The product is the position itself and no mean is added: multiplier 3 with deviation 0.5
      // draws the line at 1.5.
      line.Value = static_cast<float>(limit.multiplier * base);
      line.Name = limit.name;
      const int blank = limit.name.Find(' ');
      // The key is the name up to its first blank, so "Upper A" and "Upper B" share the key
      // "Upper". A name without a blank is its own key.
      line.Key = blank >= 0 ? limit.name.Left(blank) : limit.name;
      line.LineWidth = limit.lineWidth;
      line.OnYAxis = limit.axis != 0;
      line.Color = static_cast<int>(limit.color);
      out.push_back(line);
    }
  }
  if (!wantDefaults) return out;

  if (IsSingleVectorPlot()) {
    // A histogram gets no default lines, but the configured ones collected above are still
    // returned.
    if (CalculateHistogram) return out;
    if (yName == "T2Range") {
      // Number of components in the range, both ends included and in either order: 2 to 4 and 4 to
      // 2 both give 3. The ends are resolved first, so the difference is taken between real
      // component numbers.
      const int e = std::abs(first->ResolveComponent(first->miComponent2) - first->ResolveComponent(first->miComponent1)) + 1;
      out.push_back(MakeLine(T2Crit(m, e, 0.05f), "T2 Crit(95%)", "T2Crit(95%)"));
      out.push_back(MakeLine(T2Crit(m, e, 0.01f), "T2 Crit(99%)", "T2Crit(99%)"));
    } else if (NameIn(yName, {"DModX", "DModXPS", "DModXPS+"})) {
      const int a = first->ResolveComponent(first->miComponent1);
      if (!m.LevelMissing() && NearlyEqual(m.Level(), 0.95)) {
        out.push_back(MakeLine(DModXCrit(m, a, 0.95f), "D-Crit(95%)", "D-Crit(95%)"));
        out.push_back(MakeLine(DModXCrit(m, a, 0.99f), "D-Crit(99%)", "D-Crit(99%)"));
      } else {
        CString name;
        name.Format("D-Crit(%d%%)", Percent(m.Level()));
        // The name carries the level but the key does not, so the key stays the same when the user
        // changes the level.
        out.push_back(MakeLine(DModXCrit(m, a, m.Level()), name, "D-Crit"));
      }
    } else if (IsTrendSeriesName(yName)) {
      if (ShowCUSUM && CanShowCUSUM()) {
        // The CUSUM limits lie symmetrically around zero and depend only on the deviation of row
        // 2: a deviation of 2 gives lines at -9, -1, 1 and 9. Fewer than two usable values in that
        // row give no lines.
        const double s = StatisticsOfRow(groupData, 2).deviation;
        if (s == kMissing) return out;
        out.push_back(MakeLine(-4.5 * s, "Action Limit(4.5 SD)", "ActionLimit"));
        out.push_back(MakeLine(-0.5 * s, "Dead Band(SD/2)", "DeadBand"));
        out.push_back(MakeLine(0.5 * s, "Dead Band(SD/2)", "DeadBand"));
        out.push_back(MakeLine(4.5 * s, "Action Limit(4.5 SD)", "ActionLimit"));
      } else {
        const RowStatistics r = StatisticsOfRow(groupData, 1);
        if (r.mean == kMissing) return out;
        // With a single usable value there is no deviation, and only the average line is drawn.
        if (r.deviation != kMissing) {
          out.push_back(MakeLine(r.mean - 3 * r.deviation, "-3 Std. Dev", "-3SD"));
          out.push_back(MakeLine(r.mean - 2 * r.deviation, "-2 Std. Dev", "-2SD"));
          out.push_back(MakeLine(r.mean + 2 * r.deviation, "2 Std. Dev", "2SD"));
          out.push_back(MakeLine(r.mean + 3 * r.deviation, "3 Std. Dev", "3SD"));
        }
        out.push_back(MakeLine(r.mean, "Average", "Average"));
      }
    }
    return out;
  }
  // Single-vector plots have returned already, so this serves the remaining batch plots. A second
  // group is accepted only while the first series is not aligned.
  if (yName == "BatchT2Range" && !CalculateHistogram &&
      (GetGroupCount() == 1 || (GetGroupCount() == 2 && !first->mbAligned))) {
    const int e = std::abs(first->ResolveComponent(first->miComponent2) - first->ResolveComponent(first->miComponent1)) + 1;
    out.push_back(MakeLine(T2Crit(m, e, 0.05f), "T2 Crit(95%)", "T2Crit(95%)"));
    out.push_back(MakeLine(T2Crit(m, e, 0.01f), "T2 Crit(99%)", "T2Crit(99%)"));
  }
  return out;
}

bool OzDataSeries::IsLoadingsBiPlot() const {
  // Only the first two groups are examined below, each needing the same name on both axes; a third
  // group may hold anything.
  if (!HasSeries() || (GetGroupCount() != 2 && GetGroupCount() != 3)) return false;
  const auto named = [this](int group, const char* name) {
    const OzProjectData* y = GetSeries(group, 0);
    const OzProjectData* x = GetXAxisSeries(group);
    return y != nullptr && x != nullptr && y->GetName() == name && x->GetName() == name;
  };
  return named(0, "TCorr") && named(1, "PCorr");
}

std::list<LimitEllipse>& OzDataSeries::GetEllipses(std::list<LimitEllipse>& out) const {
  out.clear();
  const OzProjectData* first = GetSeries(0, 0);
  const OzProjectData* xAxis = GetXAxisSeries(0);
  if (first == nullptr || xAxis == nullptr) return out;
  if (GetSeriesCount(0) == 1 && first->GetName() == "t" && xAxis->GetName() == "t") {
    const ActiveModel m = ModelOf(first);
    if (m.Get() == nullptr) return out;
    LimitEllipse ellipse;
    // The first series supplies the vertical half-axis and centre, the X axis series the
    // horizontal ones. Both use the same level, 0.95 when none is stored.
    ellipse.Name = "TCrit";
    EllipseAxis(m, *first, m.Level(), ellipse.RadiusY, ellipse.CenterY);
    EllipseAxis(m, *xAxis, m.Level(), ellipse.RadiusX, ellipse.CenterX);
    out.push_back(ellipse);
  } else if (IsLoadingsBiPlot()) {
    // Centres keep their default of 0, so the three circles are concentric around the origin.
    const std::pair<double, const char*> circles[] = {{1.0, ""}, {0.5, "50percent"}, {0.75, "75percent"}};
    for (const auto& [radius, name] : circles) {
      LimitEllipse circle;
      circle.RadiusX = circle.RadiusY = radius;
      circle.Name = name;
      out.push_back(circle);
    }
  }
  return out;
}

CString& OzDataSeries::GetStatisticsText(CString& out, const char* lineText) const {
  out.Empty();
  if (ViewType == Scatter3D || ViewType == List) return out;
  const OzProjectData* first = GetSeries(0, 0);
  if (first == nullptr) return out;
  const ActiveModel m = ModelOf(first);
  ProjectionModel* model = m.Get();
  if (model == nullptr) return out;
  // The plain series name is used here, without the prediction-set mapping that GetLimitLines
  // applies.
  const CString yName = first->GetName();
  const OzProjectData* xAxis = GetXAxisSeries(0);
  const bool o2pls = dynamic_cast<const NCO2PLSModel*>(model) != nullptr;

  const auto r2xLines = [&]() {
    const int n = model->GetComponents();
    int cy = first->ResolveComponent(first->miComponent1);
    int cx = xAxis != nullptr ? xAxis->ResolveComponent(xAxis->miComponent1) : 0;
    // Component numbers are clamped to the model's own count. In an O2PLS model higher numbers
    // stand for orthogonal components, and these therefore report the last predictive one.
    cy = std::min(cy, n);
    cx = std::min(cx, n);
    if (o2pls) {
      // O2PLS reports one cumulative value, for the X axis component if there is one, else for the
      // Y axis component.
      const int k = cx > 0 ? cx : cy;
      if (k > 0) out.AppendFormat("R2XCum[%d] = %.4g", k, model->GetR2XCum(k));
      return;
    }
    // The X component comes first and is left out when it equals the Y component, so a plot of
    // component 2 against itself prints R2X[2] once. Without an X axis series cx is 0 and only the
    // Y line appears.
    if (cx > 0 && cx != cy) out.AppendFormat("R2X[%d] = %.4g\n", cx, model->GetR2X(cx));
    if (cy > 0) out.AppendFormat("R2X[%d] = %.4g", cy, model->GetR2X(cy));
  };

  if (IsSingleVectorPlot()) {
    if (yName == "T2Range" || yName == "BatchT2Range") {
      const int e = std::abs(first->ResolveComponent(first->miComponent2) - first->ResolveComponent(first->miComponent1)) + 1;
      out.AppendFormat("T2 Crit(95%%) = %.4g\n", T2Crit(m, e, 0.05f));
      out.AppendFormat("T2 Crit(99%%) = %.4g", T2Crit(m, e, 0.01f));
    } else if (NameIn(yName, {"DModX", "DModXPS", "DModXPS+"})) {
      const int a = first->ResolveComponent(first->miComponent1);
      // Same choice as for the lines in GetLimitLines, so that label and lines show the same
      // limits; change both together.
      if (m.LevelMissing() || !NearlyEqual(m.Level(), 0.95)) {
        out.AppendFormat("D-Crit(%d%%) = %.4g", Percent(m.Level()), DModXCrit(m, a, m.Level()));
      } else {
        out.AppendFormat("D-Crit(95%%) = %.4g", DModXCrit(m, a, 0.95f));
        out.AppendFormat("\nD-Crit(99%%) = %.4g", DModXCrit(m, a, 0.99f));
      }
      if (a > 0) out.AppendFormat("\n1 - R2XCum[%d] = %.4g", a, 1.0 - model->GetR2XCum(a));
    } else if (yName == "t") {
      r2xLines();
    } else if (IsTrendSeriesName(yName)) {
      std::unique_ptr<OzProjectData> request(first->Clone());
      std::unique_ptr<ProjectData> values = request->GetData();
      if (!values) return out;
      const RowStatistics r = StatisticsOfRow(*values, 1);
      out.AppendFormat("Average = %.4g\nStd. Dev. = %.4g", r.mean, r.deviation);
    }
    return out;
  }

  const CString xName = xAxis != nullptr ? xAxis->GetName() : CString();
  if (GetSeriesCount(0) == 1 && yName == "t" && xName == "t") {
    // With a single component there is no pair of scores to span an ellipse, so the label stays
    // empty.
    if (OzmiraModelUtilities::GetComponents(model) <= 1) return out;
    const float level = m.Level();
    const int predictive = model->GetComponents();
    GetProjectDataMatrix matrix(m.NC(), nullptr, false);
    const auto radius = [&](const OzProjectData& request) {
      const int c = request.ResolveComponent(request.miComponent1);
      // Numbers above the predictive count are orthogonal and are renumbered from 1: with 2
      // predictive components, component 3 is orthogonal component 1.
      if (o2pls && c > predictive) return matrix.GetToCrit(m.Number(), c - predictive, level);
      return matrix.GetTCrit(m.Number(), c, level);
    };
    // The escaped bytes are the UTF-8 form of the typographic apostrophe. The half-axes are
    // printed X first, then Y.
    out.AppendFormat("Hotelling\xE2\x80\x99s T2 Ellipse (%d%%) = (%.4g; %.4g)\n", Percent(level), radius(*xAxis),
                     radius(*first));
    r2xLines();
  } else if (yName == "t" || yName == "u" || yName == "p" || yName == "WStar") {
    r2xLines();
  } else if (GetSeriesCount(0) == 1 && yName == "YVar" && xName == "YPred") {
    out += lineText != nullptr ? lineText : "";
    out += "\n";
    const int k = xAxis->ResolveComponent(xAxis->miComponent1);
    bool firstLine = true;
    // Entry 0 asks for RMSEE from the model itself; any other entry is a prediction set number and
    // asks for RMSEP.
    for (int entry : Predictions) {
      float value = kMissing;
      if (entry == 0) {
        GetProjectData accessor(m.NC(), nullptr);
        const GetProjectData::List components{k};
        GetProjectData::Table table = accessor.GetRMSEE(m.Number(), &components);
        const int y = first->miIndex1;
        // Columns are Y variables, chosen by the index of the plotted series. An index outside the
        // table leaves the value missing, and the label then shows "---".
        if (table && table->SizeRows() >= 1 && y >= 1 && y <= table->SizeColumns()) value = table->GetData(1, y);
      } else if (OzProjectData* request = OzProjectDataRegistry::Instance().Create("RMSEP")) {
        std::unique_ptr<OzProjectData> rmsep(request);
        // The settings are copied first so that the component and prediction set assigned next
        // have the last word.
        rmsep->CopySettings(*xAxis);
        rmsep->miComponent1 = k;
        rmsep->miPredictionSet = entry;
        std::unique_ptr<ProjectData> values = rmsep->GetData();
        const int y = first->miIndex1;
        if (values && values->SizeRows() >= 1 && y >= 1 && y <= values->SizeColumns()) value = values->GetData(1, y);
      }
      CString number = "---";
      if (value != kMissing) number.Format("%.4g", value);
      // The break goes before every line but the first, so the label does not end in an empty
      // line.
      if (!firstLine) out += "\n";
      firstLine = false;
      const char* what = entry == 0 ? "RMSEE" : "RMSEP";
      if (o2pls)
        out.AppendFormat("%s = %s", what, number.GetString());
      else
        out.AppendFormat("%s[%d] = %s", what, k, number.GetString());
    }
  }
  return out;
}

// Decides from the plot type, series names and component numbers alone, without computing any
// critical value.
bool OzDataSeries::HasLimits() const {
  if (ViewType == Scatter3D || ViewType == List) return false;
  const OzProjectData* first = GetSeries(0, 0);
  if (first == nullptr) return false;
  const CString yName = first->GetName();
  if (IsSingleVectorPlot()) {
    if (IsTrendSeriesName(yName)) return true;
    if (yName == "T2Range" || yName == "BatchT2Range") {
      const ActiveModel m = ModelOf(first);
      if (m.Get() == nullptr) return false;
      const int count = OzmiraModelUtilities::GetComponents(m.Get());
      // Both ends of the range must exist in the model, otherwise there is no T2 limit to offer.
      return count >= first->ResolveComponent(first->miComponent1) &&
             count >= first->ResolveComponent(first->miComponent2);
    }
    return NameIn(yName, {"DModX", "DModXPS", "DModXPS+", "BatchDModX"});
  }
  const OzProjectData* xAxis = GetXAxisSeries(0);
  if (GetSeriesCount(0) == 1 && xAxis != nullptr) {
    if (yName == "t" && xAxis->GetName() == "t") {
      const ActiveModel m = ModelOf(first);
      if (m.Get() == nullptr) return false;
      const int count = OzmiraModelUtilities::GetComponents(m.Get());
      const int cy = first->ResolveComponent(first->miComponent1), cx = xAxis->ResolveComponent(xAxis->miComponent1);
      // A scores plot qualifies only when both axes resolve to components the model has; a number
      // of 0 or below fails.
      return cy >= 1 && cy <= count && cx >= 1 && cx <= count;
    }
    if (yName == "YVar" && xAxis->GetName() == "YPred") return true;
  }
  // These plots qualify through the R2X text that GetStatisticsText writes for them, even where no
  // line or ellipse is drawn.
  return NameIn(yName, {"t", "u", "p", "WStar"});
}
