// The texts a 2D plot writes on its axes, from the assembled tables of the
// groups of its data series.
#include <iterator>
#include <memory>

#include "app/core/CurrentObjects.h"
#include "app/dataseries/LimitLines.h"
#include "app/dataseries/OzDataSeries.h"
#include "app/dataseries/PlotTitles.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/OzProjectData.h"
#include "app/templates/TemplateConfiguration.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/reconstruction/WeightTypeE.h"
#include "project/seriestables/ProjectData.h"
#include "utilities/strings/OvString.h"

namespace {

// A row name as an axis shows it: made fit for a title as every series
// text is (class placeholders named, model and filter prefixes dropped).
CString ReadableName(const OzDataSeries& series, const ProjectData& table, int row, int alias) {
  // Table rows count from 1. A row outside the table gives an empty text, so callers can pass a
  // computed row without checking it first.
  if (row < 1 || row > table.SizeRows()) return CString();
  return series.GetTitleText(table.GetRowName(row, alias));
}

// Inserts a "c" after the first position characters: "p[1]" with position 1 becomes "pc[1]", and
// "w*[1]" with position 2 becomes "w*c[1]". The titles use it when one axis carries both the plain
// and the "c" series.
CString WithLetter(const CString& text, int position, bool add) {
  if (!add || position > text.GetLength()) return text;
  return text.Left(position) + "c" + text.Mid(position);
}

CString Filled(const char* format, const CString& text) {
  CString out;
  out.Format(format, text.GetString());
  return out;
}

const char* FirstName(const OzDataSeries& s, int group) {
  const OzProjectData* r = s.GetSeries(group, 0);
  return r != nullptr ? static_cast<const char*>(r->GetName()) : "";
}

// Label columns count from 1 while the vector counts from 0; a column outside it gives an empty
// text.
CString IDLabel(const std::vector<CString>& labels, int column) {
  return column >= 1 && column <= static_cast<int>(labels.size()) ? labels[column - 1] : CString();
}

}  // namespace

// The rules below are tried in order and the first that fits decides, so moving one can change the
// title of plots that a later rule handles now. The title is emptied first, so a return without an
// assignment means an axis without text.
void OzDataSeries::GetXAxisTitle(CString& title, const std::list<std::shared_ptr<ProjectData>>& tables) const {
  title.Empty();
  if (!HasSeries() || tables.empty() || !tables.front()) return;
  const OzProjectData* r = GetSeries(0, 0);
  const OzProjectData* xr = GetXAxisSeries(0);
  const CString y = r->GetName();
  const CString x = xr != nullptr ? xr->GetName() : CString();
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  // The low four bits of the model type decide this. When they equal 8, no title below gets the
  // extra "c".
  const bool o2pls = model && (model->GetModelType(true) & 0xF) == 8;
  // With n series, a table of more than n rows has its X values in row n + 1; otherwise the last
  // row is taken. Two series in a three-row table give row 3, in a two-row table row 2.
  const int n = GetSeriesCount(0);
  // The X-axis values follow the series' rows in a group's table.
  const auto xRow = [&](const ProjectData& t) { return t.SizeRows() > n ? n + 1 : t.SizeRows(); };
  const ProjectData& first = *tables.front();
  const CString t = ReadableName(*this, first, xRow(first), 1);

  if (IsSPlot()) {
    title = Filled(x == "p" ? "%s (Loadings)" : x == "CoeffCS" ? "%s (X Effects)" : "%s (Covariance)", t);
    return;
  }
  // A batch chart on the common maturity axis: its points are the grid's
  // maturity values (the observation identifier column names none of them).
  if (r->mbAligned && (r->miRequiredSettings & OzProjectData::UsesAligned) != 0 &&
      first.GetNameSource() == ColumnIDs::AlignedSource) {
    title = first.GetColumnIDs().GetIDName(1, false);
    return;
  }
  // For kinds 1 and 2 the title is the heading of the label column on the points, and it stays
  // empty when no such column is chosen. Other kinds, apart from 3, go on to the rules below.
  if (ViewType == Column || (ViewType == Line && x.CompareNoCase("Num") == 0)) {
    if (r->miKind == 1 || r->miKind == 2) {
      const int column = GetLabelColumn(r->miKind == 1);
      if (column >= 1 && project != nullptr)
        title = IDLabel(r->miKind == 1 ? project->GetObservationIDLabels() : project->GetVariableIDLabels(), column);
      return;
    }
    if (r->miKind == 3) {
      title = "Component";
      return;
    }
  }
  // These are left without a title on purpose of the rule order: a column or line plot of kind 1
  // to 3 has already been settled above and does not get here.
  if (x == "Num" && (y == "t" || y == "T2Range" || y == "DModX" || y == "DModXPS+")) return;
  if (MakeNormalProbabilityPlot) return;
  if (y == "p") {
    title = WithLetter(t, 1, !o2pls && GetGroupCount() >= 2 && CString(FirstName(*this, 1)) == "c");
    return;
  }
  if (x == "WStar") {
    const OzProjectData* x1 = GetGroupCount() >= 2 ? GetXAxisSeries(1) : nullptr;
    title = WithLetter(t, 2, !o2pls && x1 != nullptr && x1->GetName() == "c");
    return;
  }
  // Both tables' X rows are named here, so a missing second table leaves the title empty. The "c"
  // goes into the second name only, and only when there are exactly three groups and the third
  // one's X series is CCorr.
  if (x == "TCorr") {
    if (tables.size() < 2 || !*std::next(tables.begin())) return;
    const ProjectData& second = **std::next(tables.begin());
    const OzProjectData* x2 = GetGroupCount() == 3 ? GetXAxisSeries(2) : nullptr;
    const CString t1 =
        WithLetter(ReadableName(*this, second, xRow(second), 1), 1, !o2pls && x2 != nullptr && x2->GetName().CompareNoCase("CCorr") == 0);
    title = t + ", " + t1;
    return;
  }
  if (IsVariableProfilePlot() && GetLabelColumn(false) >= 1 && project != nullptr) {
    title = IDLabel(project->GetVariableIDLabels(), GetLabelColumn(false));
    return;
  }
  title = t;
}

// Works through ordered rules like GetXAxisTitle, but names the axis after row 1 of the first
// table. That fits only when the axis stands for a single series, so most plots with several
// series end early with an empty title.
void OzDataSeries::GetYAxisTitle(CString& title, const std::list<std::shared_ptr<ProjectData>>& tables) const {
  title.Empty();
  if (!HasSeries() || tables.empty() || !tables.front()) return;
  const OzProjectData* r = GetSeries(0, 0);
  const OzProjectData* xr = GetXAxisSeries(0);
  const CString y = r->GetName();
  const CString x = xr != nullptr ? xr->GetName() : CString();
  OzmiraProject* project = GetCurrentProject(r->mbConnectedProject);
  std::shared_ptr<OzmiraModel> model = project != nullptr ? project->GetActiveModel() : nullptr;
  const bool o2pls = model && (model->GetModelType(true) & 0xF) == 8;
  int n = GetSeriesCount(0);
  // A column view over an X series other than Num counts one more, so even a single series then
  // fails the n > 1 test below and gets no title, unless it is an aligned one.
  if (ViewType == Column && xr != nullptr && x != "Num") ++n;
  // The configured label column is forced into the range the project has: a setting of 5 with 3
  // labels gives 3, and 0 gives 1.
  int k = Configuration->plotSettings.defaultObservationLabel;
  if (project != nullptr && k > project->GetNumObservationIDLabels()) k = project->GetNumObservationIDLabels();
  if (k < 1) k = 1;
  CString t = ReadableName(*this, *tables.front(), 1, k);

  // Aligned series skip the count test, because the part of the name before the colon serves for
  // the axis: "t[1]: B7" becomes "t[1]". A name without a colon gives no title.
  if (r->miRequiredSettings & OzProjectData::UsesAligned) {
    const int colon = t.Find(':');
    if (colon < 0) return;
    t = t.Left(colon);
  } else if (n > 1 || (y == "XObs" && r->mIndexes1.size() != 1)) {
    return;
  }
  if (IsSPlot()) {
    title = Filled(y == "p" ? "%s (Loadings)" : y == "PCorr" ? "%s (Correlation)"
                   : y == "CoeffCS" ? "%s (X Effects)" : "%s (Covariance)", t);
    return;
  }
  const bool secondIsC = GetGroupCount() >= 2 && CString(FirstName(*this, 1)) == "c";
  if (y == "p") {
    title = WithLetter(t, 1, !o2pls && secondIsC);
    return;
  }
  if (y == "WStar") {
    title = WithLetter(t, 2, !o2pls && secondIsC);
    return;
  }
  if (y == "YVarRes" && MakeNormalProbabilityPlot) {
    title = "Probability";
    return;
  }
  // Counts of zero are left out of the brackets: 2 components with 1 X-side and 0 Y-side
  // orthogonal ones give "VIP[2+1]", and with 3 Y-side ones "VIP[2+1+3]". Other models keep the
  // table's own row name.
  if (y == "VIP") {
    const auto* o = model ? dynamic_cast<const NCO2PLSModel*>(model->GetModel()) : nullptr;
    if (o2pls && o != nullptr) {
      title.Format("VIP[%d", o->GetComponents());
      if (o->GetXSideOrthogonalComponents() > 0) title.AppendFormat("+%d", o->GetXSideOrthogonalComponents());
      if (o->GetYSideOrthogonalComponents() > 0) title.AppendFormat("+%d", o->GetYSideOrthogonalComponents());
      title += "]";
    } else {
      title = t;
    }
    return;
  }
  if (IsLoadingsBiPlot()) {
    if (tables.size() < 2 || !*std::next(tables.begin())) return;
    const bool third = GetGroupCount() == 3 && CString(FirstName(*this, 2)) == "CCorr";
    title = t + ", " + WithLetter(ReadableName(*this, **std::next(tables.begin()), 1, k), 1, !o2pls && third);
    return;
  }
  if (GetSeriesCount(0) == 1 && x == "Num" && (y == "ContScores" || y == "ContDModX")) {
    title = ContributionAxisText(*r, model.get());
    return;
  }
  // Several quantities or raw data share these axes, so they stay empty. This has to come before
  // the general fallback, which would name the axis after the first row.
  if (IsR2VQ2VPlot() || IsGoodnessOfFitPlot() || (x == "Num" && IsRawDataSeriesName(y))) return;
  title = t;
}

// Builds the text from the points compared, the reference and the weights. ContDModX has no
// reference part and is finished first; the rest splits into a YPred form for CoeffCS weights and
// a Scores form for others.
CString OzDataSeries::ContributionAxisText(const OzProjectData& r, OzmiraModel* model) const {
  const int components = model != nullptr && model->GetModel() != nullptr ? model->GetModel()->GetComponents() : 0;
  std::list<CString> from, to;
  const auto join = [](const std::vector<CString>& names) {
    return OvString::FormatStringVector(names, ", ", " and ", 4);
  };
  CString text;
  if (r.GetName() == "ContDModX") {
    std::vector<CString> names;
    if (r.mbFromBatchPlot) {
      names = BatchDModXContributionNames(r, Predictions.empty() ? 0 : Predictions.front());
    } else {
      GetContributionNames(from, to, false);
      names.assign(from.begin(), from.end());
    }
    CString weight;
    // The weight type numbered 0 is written without a component, any other with its resolved
    // component in brackets.
    if (r.mType == WeightTypeE::GetWeightName(static_cast<WeightTypeE::WeightType>(0)))
      weight.Format(", Weight = %s", r.mType.GetString());
    else
      weight.Format(", Weight = %s[%d]", r.mType.GetString(), r.ResolveComponent(r.miComponent1));
    text.Format("DModX Contribution (%s)%s", join(names).GetString(), weight.GetString());
    return text;
  }
  std::vector<CString> first, second;
  // When the batch call supplies no parts, the plot's own contribution lists are used. The "to"
  // names become the first part, so the text reads "to - from".
  if (!BatchContributionParts(r, first, second, Predictions.empty() ? 0 : Predictions.front())) {
    GetContributionNames(from, to, false);
    first.assign(to.begin(), to.end());
    second.assign(from.begin(), from.end());
  }
  CString weight;
  // Only the first entry writes the ", Weight = " lead-in and the rest follow directly: type p
  // with components 1 and 2 gives ", Weight = p[1]p[2]". An entry of -1 stands for the model's
  // number of components.
  for (std::size_t i = 0; i < r.mComponents.size(); ++i) {
    const int c = r.mComponents[i] == -1 ? components : r.mComponents[i];
    weight.AppendFormat(i == 0 ? ", Weight = %s[%d]" : "%s[%d]", r.mType.GetString(), c);
  }
  const CString reference = second.empty() ? CString("model average") : join(second);
  if (r.mType == "CoeffCS") {
    const CString yName = model != nullptr ? GetYVariableName(*model, r.miIndex1) : CString();
    text.Format("YPred Contribution (%s - %s)(%s)%s", join(first).GetString(), reference.GetString(),
                yName.GetString(), weight.GetString());
  } else {
    text.Format("Scores Contribution (%s - %s)%s", join(first).GetString(), reference.GetString(),
                weight.GetString());
  }
  return text;
}
