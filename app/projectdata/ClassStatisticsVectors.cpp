/*
 * Computes statistics of the active model's variables per class, each as a table with variables as
 * columns. The average, deviation and count go through PerClass, which lets Prepared resolve
 * classes, variables and values and then fills one row per selected class, or a single row for a
 * model without classes. The p values use the same Prepared but make a row per pair of classes.
 * The factor of change and its uncertainty fetch the averages through the registry under the name
 * "VarAvg" and continue only with exactly two rows. Throughout, -99 marks a missing value, on
 * input as well as in the results.
 */
#include "app/projectdata/ClassStatisticsVectors.h"

#include <cmath>
#include <vector>

#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/projectdata/VectorSupport.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/Sta.h"

using namespace ozvectors;

namespace classstatisticsvectors_local {

// The && chain stops at the first registration that returns false, so those after it would not
// run. The last two classes depend on the first, because they create "VarAvg" through the
// registry.
const bool registered = RegisterPrototype<ProjectVariableAverageVector>(2, VECT_X_VAR, 2, OzProjectData::UsesIndexes2) &&
                        RegisterPrototype<ProjectStdDevVector>(2, VECT_X_VAR, 2, OzProjectData::UsesIndexes2) &&
                        RegisterPrototype<ProjectNVector>(2, VECT_X_VAR, 2, OzProjectData::UsesIndexes2) &&
                        RegisterPrototype<ProjectpValuesVector>(2, VECT_X_VAR, 2, OzProjectData::UsesIndexes2) &&
                        RegisterPrototype<ProjectMoCVector>(2, VECT_X_VAR, 2, 0, false, true) &&
                        RegisterPrototype<ProjectUncertVector>(2, VECT_X_VAR, 2, 0, false, true);

// Exactly representable as float and as double, so the == and != tests against it hold after
// conversion either way.
constexpr float kMissing = -99.0f;

// A measured value of exactly -99 counts as missing too.
bool Present(float v) { return v != kMissing && std::isfinite(v); }

// A finite value, or -99 (a zero division or a spread of one value).
float Checked(double v) { return std::isfinite(v) ? static_cast<float>(v) : kMissing; }

// Present values of one column of a class matrix (rows observations).
std::vector<double> ColumnValues(const NCDataMatrix<float>& m, int j) {
  // Column j is tested against the matrix width, so a class matrix that is too narrow gives an
  // empty list instead of a read out of range. Rows and columns count from 1.
  std::vector<double> out;
  for (int i = 1; i <= m.SizeRows(); ++i)
    if (j <= m.SizeColumns() && Present(m[i][j])) out.push_back(m[i][j]);
  return out;
}

// Present values of one row of the accessor's table (rows variables).
std::vector<double> RowValues(const ProjectData& t, int i) {
  std::vector<double> out;
  for (int j = 1; j <= t.SizeColumns(); ++j)
    if (Present(t.GetData(i, j))) out.push_back(t.GetData(i, j));
  return out;
}

// The -99 for an empty list is finite, so it passes through Checked unchanged and arrives in the
// table as a missing value.
double Mean(const std::vector<double>& v) {
  if (v.empty()) return kMissing;
  double s = 0.0;
  for (double x : v) s += x;
  return s / v.size();
}

// The sample standard deviation (n - 1); -99 below two values.
double StdDev(const std::vector<double>& v) {
  if (v.size() < 2) return kMissing;
  const double m = Mean(v);
  // For 2, 4 and 6 the mean is 4, the squared deviations sum to 8, and the result is sqrt(8 / 2) =
  // 2.
  double ss = 0.0;
  for (double x : v) ss += (x - m) * (x - m);
  return std::sqrt(ss / (v.size() - 1));
}

// The values index the labels array in PerClass, so the order here and there must agree.
enum Statistic { Average, Deviation, Count };

// What the four per-class vectors share: the project, the active model
// object with its classes, the selected classes and variables and their
// values.
struct Prepared {
  // Throws when there is no project object or no active model, so the code after construction can
  // use model without a test. The classes are read here because the p values check their number
  // before calling Select.
  explicit Prepared(const OzProjectData& request) : context(request, kLookup) {
    object = request.GetProjectObject();
    if (object == nullptr || !object->GetActiveModel()) throw Exception(kLookup);
    model = object->GetActiveModel();
    classes = model->GetClasses(false);
  }

  // Steps shared by all four: class selection, variables, values. False
  // for a request that asks for nothing ({0} as classes).
  bool Select(const OzProjectData& request, bool takeY) {
    const int classCount = static_cast<int>(classes.size());
    if (!classes.empty()) {
      // Keeps the order and the repeats of the request. With three classes, {2, 5} selects class 2
      // only, while {0, 1} throws, because 0 is accepted only as the sole entry; that entry makes
      // Select return false further down. A model without classes skips this loop.
      for (int c : request.mIndexes2) {
        if (c > classCount) continue;
        if (c < 1 && !(request.mIndexes2.size() == 1 && c == 0))
          throw Exception("The class index is out of range.");
        selection.push_back(c);
      }
    }
    ProjectionModel* held = context.TakeModel();
    if (held == nullptr) throw Exception(kLookup);
    const ColumnTerms* x = held->GetXTerms();
    const PredictiveModel* predictive = held->GetPredictiveModel();
    const ColumnTerms* y = predictive != nullptr ? predictive->GetYTerms() : nullptr;
    const int xCount = x != nullptr ? x->Size() : 0;
    const int yCount = y != nullptr ? y->Size() : 0;
    // Y variables are added only for a model without classes, and only if the caller wants them.
    const bool withY = takeY && classes.empty();
    if (request.mIndexes1.empty()) {
      for (int k = 1; k <= xCount; ++k) xTerms.AppendTerm((*x)[k]);
      if (withY)
        for (int k = 1; k <= yCount; ++k) yTerms.AppendTerm((*y)[k]);
    } else {
      // Indexes count the X variables first and the Y variables after them. With 5 X and 2 Y
      // variables, 6 means the first Y variable, and 8 is dropped without an error. X and Y are
      // collected apart, so {6, 2} gives the X variable 2 before the first Y variable.
      for (int k : request.mIndexes1) {
        if (k >= 1 && k <= xCount) xTerms.AppendTerm((*x)[k]);
        else if (withY && k > xCount && k - xCount <= yCount) yTerms.AppendTerm((*y)[k - xCount]);
      }
    }
    // Tests the request and not selection: a list whose entries were all skipped as too large
    // stays an empty selection and does not turn into all classes.
    if (request.mIndexes2.empty())
      for (int c = 1; c <= classCount; ++c) selection.push_back(c);
    if (request.mIndexes2.size() == 1 && request.mIndexes2.front() == 0) return false;
    GetProjectData data(context.project, nullptr);
    // A table is fetched only if it has terms, so xValues and yValues can stay null after a
    // successful Select, and callers must test them.
    if (xTerms.Size() > 0) xValues = data.GetXVar(context.activeModel, true, true, &xTerms, -1);
    if (yTerms.Size() > 0) yValues = data.GetYVar(context.activeModel, true, true, &yTerms, -1);
    return true;
  }

  // X before Y, the order in which PerClass fills its columns; otherwise the column identifiers
  // would label the wrong values.
  ColumnTerms AllTerms() const {
    ColumnTerms all;
    for (int k = 1; k <= xTerms.Size(); ++k) all.AppendTerm(xTerms[k]);
    for (int k = 1; k <= yTerms.Size(); ++k) all.AppendTerm(yTerms[k]);
    return all;
  }

  Context context;
  OzmiraProject* object = nullptr;
  std::shared_ptr<OzmiraModel> model;
  std::vector<CString> classes;
  std::vector<int> selection;
  ColumnTerms xTerms, yTerms;
  std::unique_ptr<ProjectData> xValues, yValues;
};

// With no present values the count is 0, while the average and the deviation give -99.
double StatisticOf(Statistic statistic, const std::vector<double>& values, int observations) {
  switch (statistic) {
    case Average: return Mean(values);
    case Deviation: return StdDev(values);
    default: return static_cast<double>(values.size());
  }
  (void)observations;
}

std::unique_ptr<ProjectData> PerClass(const OzProjectData& request, Statistic statistic) {
  Prepared p(request);
  if (!p.Select(request, true)) return nullptr;
  const char* const labels[] = {"Average", "Std.Dev", "N"};
  const int rows = p.selection.empty() ? 1 : static_cast<int>(p.selection.size());
  const int columns = p.xTerms.Size() + p.yTerms.Size();
  NCDataMatrix<float> values(rows, columns, kMissing);
  std::vector<CString> names;
  if (!p.classes.empty()) {
    for (int c : p.selection) {
      CString name;
      name.Format("%s (%s)", labels[statistic], p.classes[c - 1].GetString());
      names.push_back(name);
    }
  } else {
    names.push_back(labels[statistic]);
  }
  // Offset of the current table's columns. With 3 X and 2 Y variables, the Y values land in
  // columns 4 and 5.
  int column = 0;
  for (const std::unique_ptr<ProjectData>* table : {&p.xValues, &p.yValues}) {
    if (!*table) continue;
    const ProjectData& t = **table;
    if (!p.selection.empty()) {
      // The accessor's table has variables as rows, but the class matrices have them as columns,
      // so variable i is column i of each split matrix.
      const std::vector<NCDataMatrix<float>> split = request.SplitByClass(t.GetMatrix());
      for (std::size_t r = 0; r < p.selection.size(); ++r) {
        const int c = p.selection[r];
        // The row of a class that has no split matrix keeps its initial -99.
        if (c < 1 || c > static_cast<int>(split.size())) continue;
        for (int i = 1; i <= t.SizeRows(); ++i)
          values(static_cast<int>(r) + 1, column + i,
                 Checked(StatisticOf(statistic, ColumnValues(split[c - 1], i), split[c - 1].SizeRows())));
      }
    } else {
      for (int i = 1; i <= t.SizeRows(); ++i)
        values(1, column + i, Checked(StatisticOf(statistic, RowValues(t, i), t.SizeColumns())));
    }
    column += t.SizeRows();
  }
  // A selection that names no class leaves no row name for the value row:
  // the table reports the mismatch.
  if (!p.classes.empty() && p.selection.empty()) names.clear();
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(names), p.context.project, nullptr),
                                       ColumnIDs(p.AllTerms(), p.context.project, p.context.activeModel), values);
}

}  // namespace classstatisticsvectors_local
using namespace classstatisticsvectors_local;

// The name "VarAvg" is also the key with which the factor of change and the uncertainty create
// their averages, so it must change in all three places together.
OZ_VECTOR_NAME(ProjectVariableAverageVector, "VarAvg")
OZ_VECTOR_NAME(ProjectStdDevVector, "StdDev")
OZ_VECTOR_NAME(ProjectNVector, "N")
OZ_VECTOR_NAME(ProjectpValuesVector, "pValues")
OZ_VECTOR_NAME(ProjectMoCVector, "MoC")
OZ_VECTOR_NAME(ProjectUncertVector, "Uncert")
OZ_SINGLE_INDEX_LIST(ProjectVariableAverageVector)
OZ_SINGLE_INDEX_LIST(ProjectStdDevVector)
OZ_SINGLE_INDEX_LIST(ProjectpValuesVector)
OZ_SINGLE_INDEX_NONE(ProjectMoCVector)
OZ_SINGLE_INDEX_NONE(ProjectUncertVector)
bool ProjectNVector::NeedsSingleIndex() const { return mIndexes2.size() != 1; }

std::unique_ptr<ProjectData> ProjectVariableAverageVector::GetData() { return PerClass(*this, Average); }
std::unique_ptr<ProjectData> ProjectStdDevVector::GetData() { return PerClass(*this, Deviation); }
std::unique_ptr<ProjectData> ProjectNVector::GetData() { return PerClass(*this, Count); }

// One row per unordered pair of selected classes, one column per X variable. The result is null if
// fewer than two classes are selected or there are no X values.
std::unique_ptr<ProjectData> ProjectpValuesVector::GetData() {
  Prepared p(*this);
  if (p.classes.size() < 2) throw Exception("p Values are only available for models with at least two groups.");
  if (!p.Select(*this, false) || p.selection.size() < 2 || !p.xValues) return nullptr;
  const ProjectData& t = *p.xValues;
  const std::vector<NCDataMatrix<float>> split = SplitByClass(t.GetMatrix());
  std::vector<std::pair<int, int>> pairs;
  // Classes 1, 2 and 3 give the pairs (1, 2), (1, 3) and (2, 3).
  for (std::size_t a = 0; a < p.selection.size(); ++a)
    for (std::size_t b = a + 1; b < p.selection.size(); ++b) pairs.emplace_back(p.selection[a], p.selection[b]);
  NCDataMatrix<float> values(static_cast<int>(pairs.size()), t.SizeRows(), kMissing);
  std::vector<CString> names;
  for (const auto& [a, b] : pairs) {
    CString name;
    name.Format("p (%s / %s)", p.classes[a - 1].GetString(), p.classes[b - 1].GetString());
    names.push_back(name);
  }
  for (int j = 1; j <= t.SizeRows(); ++j) {
    for (std::size_t r = 0; r < pairs.size(); ++r) {
      const int a = pairs[r].first, b = pairs[r].second;
      if (a > static_cast<int>(split.size()) || b > static_cast<int>(split.size())) continue;
      const std::vector<double> va = ColumnValues(split[a - 1], j), vb = ColumnValues(split[b - 1], j);
      // Two values on each side make n at least 4, so the division by n - 2 below cannot be by
      // zero.
      if (va.size() < 2 || vb.size() < 2) continue;
      // One-way analysis of variance of the two classes.
      double sa = 0, sb = 0, qa = 0, qb = 0, wa = 0, wb = 0;
      for (double x : va) sa += x, qa += x * x;
      for (double x : vb) sb += x, qb += x * x;
      const double ma = sa / va.size(), mb = sb / vb.size();
      for (double x : va) wa += (x - ma) * (x - ma);
      for (double x : vb) wb += (x - mb) * (x - mb);
      const double n = static_cast<double>(va.size() + vb.size());
      const double w = wa + wb;
      const double within = w / (n - 2);
      const double between = qa + qb - (sa + sb) * (sa + sb) / n - w;
      // With two classes the between part has one degree of freedom, so its sum of squares is also
      // its mean square. For {1, 3} and {5, 7}, w is 4, within is 4 / 2 = 2 and between is 84 -
      // 256 / 4 - 4 = 16, tested with 1 and 2 degrees of freedom.
      values(static_cast<int>(r) + 1, j,
             Sta::PFTest(static_cast<float>(between), 1.0f, static_cast<float>(within), static_cast<float>(n - 2)));
    }
  }
  return std::make_unique<ProjectData>(RowIDs(NCStringVector(names), p.context.project, nullptr),
                                       ColumnIDs(p.xTerms, p.context.project, p.context.activeModel), values);
}

std::unique_ptr<ProjectData> ProjectMoCVector::GetData() {
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("VarAvg"));
  request->CopySettings(*this);
  // Cleared after the copy, so that the averages cover all classes whatever classes this request
  // carries.
  request->mIndexes2.clear();
  std::unique_ptr<ProjectData> averages = request->GetData();
  Context context(*this, kLookup);
  if (!averages || averages->SizeRows() != 2) return nullptr;
  OzmiraProject* object = GetProjectObject();
  int columns = averages->SizeColumns();
  if (object != nullptr && object->GetActiveModel() && object->GetActiveModel()->oplsdaGenerated) --columns;
  if (columns < 1) return nullptr;
  NCDataMatrix<float> values(1, columns, kMissing);
  // The order of the classes does not matter for positive averages: 2 and 6 give 3, as do 6 and 2.
  // A zero divisor leaves -99.
  for (int i = 1; i <= columns; ++i) {
    const float a = averages->GetData(1, i), b = averages->GetData(2, i);
    if (!Present(a) || !Present(b)) continue;
    // The larger average over the smaller.
    if (a <= b)
      values(1, i, a == 0.0f ? kMissing : Checked(static_cast<double>(b) / a));
    else
      values(1, i, b == 0.0f ? kMissing : Checked(static_cast<double>(a) / b));
  }
  // The identifiers must shrink with the values: if the last column was left out above, its
  // position is removed here as well.
  ColumnIDs ids(averages->GetColumnIDs());
  if (columns < averages->SizeColumns()) {
    ColumnIDs::Positions beyond;
    for (int j = columns + 1; j <= averages->SizeColumns(); ++j) beyond.push_back(j);
    ids.Remove(beyond);
  }
  return std::make_unique<ProjectData>(RowIDs("Factor of Change", context.project), ids, values);
}

std::unique_ptr<ProjectData> ProjectUncertVector::GetData() {
  Context context(*this, kLookup);
  OzmiraProject* object = GetProjectObject();
  if (object == nullptr || !object->GetActiveModel()) throw Exception(kLookup);
  std::shared_ptr<OzmiraModel> model = object->GetActiveModel();
  const int type = model->GetModelType(false);
  if (type < 80 || type > 95) throw Exception("The model is not a DA model.");
  ProjectionModel* held = context.TakeModel();
  const ColumnTerms* x = held != nullptr ? held->GetXTerms() : nullptr;
  const int xCount = x != nullptr ? x->Size() : 0;
  ColumnTerms terms;
  // The same rule for X indexes as in Select, since row i of xValues and column i of the averages
  // are combined below and must mean the same variable.
  if (mIndexes1.empty()) {
    for (int k = 1; k <= xCount; ++k) terms.AppendTerm((*x)[k]);
  } else {
    for (int k : mIndexes1)
      if (k >= 1 && k <= xCount) terms.AppendTerm((*x)[k]);
  }
  if (terms.Size() == 0) return nullptr;
  std::unique_ptr<ProjectData> xValues =
      GetProjectData(context.project, nullptr).GetXVar(context.activeModel, true, true, &terms, -1);
  const std::vector<int>& classes = model->GetObservationClasses();
  if (classes.empty()) throw Exception("The model is not a DA model.");
  if (!xValues) return nullptr;
  // Observations of class 1 and class 2, variables as columns.
  std::vector<int> first, second;
  // Class entries count from 0 and table columns from 1, hence the + 1. The loop ends at the
  // shorter of the two, so every collected number is a valid column.
  for (std::size_t i = 0; i < classes.size() && static_cast<int>(i) < xValues->SizeColumns(); ++i) {
    if (classes[i] == 1) first.push_back(static_cast<int>(i) + 1);
    if (classes[i] == 2) second.push_back(static_cast<int>(i) + 1);
  }
  // Without observations in both classes there is no ratio, and the result is a row of -99 instead
  // of null.
  if (first.empty() || second.empty()) {
    ColumnIDs ids = GetProjectData(context.project, nullptr).GetPColumnIDs(context.activeModel, TriState::No);
    NCDataMatrix<float> missing(1, ids.Size(), kMissing);
    return std::make_unique<ProjectData>(RowIDs("Uncertainty", context.project), ids, missing);
  }
  std::unique_ptr<OzProjectData> request(OzProjectDataRegistry::Instance().Create("VarAvg"));
  request->CopySettings(*this);
  request->mIndexes2.clear();
  std::unique_ptr<ProjectData> averages = request->GetData();
  if (!averages || averages->SizeRows() != 2) return nullptr;
  const int columns = std::min(averages->SizeColumns(), xValues->SizeRows());
  NCDataMatrix<float> values(1, averages->SizeColumns(), kMissing);
  for (int i = 1; i <= columns; ++i) {
    const auto spread = [&](const std::vector<int>& observations) {
      std::vector<double> v;
      for (int o : observations)
        if (Present(xValues->GetData(i, o))) v.push_back(xValues->GetData(i, o));
      // A deviation is never negative, so -99 can only mean fewer than two present values; it is
      // passed on undivided for the caller to recognise.
      const double s = StdDev(v);
      return s == kMissing ? s : s / std::sqrt(static_cast<double>(observations.size()));
    };
    const double ea = spread(first), eb = spread(second);
    const double ma = averages->GetData(1, i), mb = averages->GetData(2, i);
    // With averages 6 and 2 and errors 0.4 and 0.1, the terms are 0.16 / 4 = 0.04 and 36 * 0.01 /
    // 16 = 0.0225, and the root of their sum is 0.25. A zero mb would divide by zero, so that
    // column stays -99.
    if (mb == 0.0 || ea == kMissing || eb == kMissing || !Present(ma) || !Present(mb)) continue;
    // Error propagation of the ratio ma / mb with both errors squared.
    values(1, i, Checked(std::sqrt(ea * ea / (mb * mb) + ma * ma * eb * eb / (mb * mb * mb * mb))));
  }
  return std::make_unique<ProjectData>(RowIDs("Uncertainty", context.project), averages->GetColumnIDs(), values);
}
