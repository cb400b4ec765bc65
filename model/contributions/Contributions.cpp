/*
 * Splits a score or a residual distance of chosen observations into one signed value per variable:
 * a residual, or a difference from a reference, times a weight. The observation side is either
 * averaged over listed positions or, for batches, interpolated at a maturity between the two rows
 * that PlaceBatchPoint picks. RequiredWeights supplies the weight of one component, and
 * CombineComponents merges several into one weight per X term. Positions, components and columns
 * count from 1, and a value that can't be formed becomes the missing value and stays missing
 * through the later products. Weights that don't fit the request end in an NCError.
 */
#include "model/contributions/Contributions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "dataset/batch/BatchUtilities.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/lists/NCObservations.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "platform/ncutil/NCError.h"

namespace Contributions::Detail {

namespace {

using Vector = NCDataVector<float>;
using Matrix = NCDataMatrix<float>;

// Infinities and NaN count as absent too, so one bad cell drops out of a mean instead of spoiling
// the whole sum.
bool ContributionPresent(float v) { return !IsNCMisVal(v) && std::isfinite(v); }

// The type's name, empty for a value outside the table.
std::string WeightName(WeightTypeE::WeightType type) {
  const char* name = WeightTypeE::GetWeightName(type);
  return name != nullptr ? name : "";
}

[[noreturn]] void ThrowWeightForComponentZero(WeightTypeE::WeightType type) {
  std::string text = "Weight type ";
  text += WeightName(type);
  text += " is not available for component 0";
  throw NCError(CString(text.c_str()));
}

[[noreturn]] void ThrowWeightNotAvailable(WeightTypeE::WeightType type) {
  std::string text = "Weight type ";
  text += WeightName(type);
  text += " is not available for this contribution";
  throw NCError(CString(text.c_str()));
}

// Raised where a residual contribution or the model's average batch can't be formed at the asked
// maturity; the plain score contributions report an unplaced point as missing values instead.
[[noreturn]] void ThrowBatchPointNotFound(const char* name, float maturity) {
  char number[64];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(maturity));
  std::string text = "Could not find values for batch ";
  text += name != nullptr ? name : "";
  text += ", maturity ";
  text += number;
  throw NCError(CString(text.c_str()));
}

// The mean of the present values at the given positions (all when null);
// positions outside the vector are skipped.
float PresentMean(const Vector& v, const IntList* positions) {
  // Summed in double and narrowed once at the end. A position listed twice counts twice, so {2, 2,
  // 5} gives the value at 2 double weight.
  double sum = 0;
  int n = 0;
  auto take = [&](int i) {
    if (i >= 1 && i <= v.Size() && ContributionPresent(v[i])) {
      sum += v[i];
      ++n;
    }
  };
  if (positions == nullptr)
    for (int i = 1; i <= v.Size(); ++i) take(i);
  else
    for (int i : *positions) take(i);
  return n > 0 ? NCFiniteOrMisVal<float>(sum / n) : NCMisVal<float>;
}

// avg_L of every column of m (rows observations).
Vector ColumnAverages(const Matrix& m, const IntList* list) {
  const int K = m.SizeColumns(), rows = m.SizeRows();
  Vector result(K, NCMisVal<float>);
  // A list with as many entries as there are rows is taken as all rows without reading its
  // entries, which relies on the list holding distinct, valid positions.
  const bool all = list == nullptr || static_cast<int>(list->size()) == rows;
  // An empty list that isn't null selects nothing and gives missing averages. Callers for whom
  // empty means "use the model's mean" must test for it beforehand, as ReferenceX does.
  if (!all && list->empty()) return result;
  for (int i = 1; i <= K; ++i) {
    // One position copies its cell as it stands, and a position outside the rows gives a missing
    // value.
    if (!all && list->size() == 1) {
      const int r = list->front();
      result(i, r >= 1 && r <= rows ? m[r][i] : NCMisVal<float>);
      continue;
    }
    double sum = 0;
    int n = 0;
    auto take = [&](int r) {
      if (r >= 1 && r <= rows && ContributionPresent(m[r][i])) {
        sum += m[r][i];
        ++n;
      }
    };
    if (all)
      for (int r = 1; r <= rows; ++r) take(r);
    else
      for (int r : *list) take(r);
    // A column without present values in the chosen rows becomes missing, not 0 / 0.
    result(i, n > 0 ? NCFiniteOrMisVal<float>(sum / n) : NCMisVal<float>);
  }
  return result;
}

// savg_L of score row c of T.
float ScoreAverage(const Matrix& T, int c, const IntList* list) {
  // T has one row per component, so an unknown component gives a missing score. In contrast to
  // ColumnAverages, an empty list here means the whole row, just as null does.
  if (c < 1 || c > T.SizeRows()) return NCMisVal<float>;
  const Vector& row = T[c];
  if (list == nullptr || list->empty()) return NCFiniteOrMisVal<float>(row.GetMean());
  if (list->size() == 1) {
    const int r = list->front();
    return r >= 1 && r <= row.Size() ? row[r] : NCMisVal<float>;
  }
  return PresentMean(row, list);
}

// Scales the vector so that its squares sum to its size, which makes weights of different kinds
// comparable. For {3, 4} the sum of squares is 25 and the factor sqrt(2 / 25) = 0.283, giving
// about {0.85, 1.13}, whose squares sum to 2. The size counts missing elements as well.
Vector Normalised(const Vector& v) {
  const int n = v.Size();
  const double ss = v.GetSS();
  Vector result(n, NCMisVal<float>);
  // No factor exists for a sum of squares that is zero, missing or not finite, so the whole vector
  // is returned as missing.
  if (ss == 0.0 || ss == -99.0 || !std::isfinite(ss)) return result;
  const double factor = std::sqrt(static_cast<double>(n) / ss);
  for (int i = 1; i <= n; ++i)
    if (ContributionPresent(v[i])) result(i, NCFiniteOrMisVal<float>(v[i] * factor));
  return result;
}

// Takes its argument by value, so the caller's vector keeps its signs; absent elements pass
// through unchanged.
Vector AbsoluteValues(Vector v) {
  for (int i = 1; i <= v.Size(); ++i)
    if (ContributionPresent(v[i])) v(i, std::fabs(v[i]));
  return v;
}

// A negative element, such as a negative explained variation, becomes missing here rather than a
// NaN.
Vector SquareRoots(Vector v) {
  for (int i = 1; i <= v.Size(); ++i)
    v(i, ContributionPresent(v[i]) && v[i] >= 0.0f ? std::sqrt(v[i]) : NCMisVal<float>);
  return v;
}

// A row outside the matrix turns into missing values of the expected size. The size check in
// RequiredWeights therefore still passes, and the outcome is a missing contribution instead of an
// error.
Vector RowOr(const Matrix& m, int row, int size) {
  if (row >= 1 && row <= m.SizeRows()) return m[row];
  return Vector(size, NCMisVal<float>);
}

// s_i: the model's standard deviation of every pre-processed X term.
Vector VariableScale(DataSource& data) {
  // Sums of squares and residuals at component 0 describe the pre-processed X before any component
  // has explained part of it.
  const Vector ss = data.GetModelSSVarX(0);
  const Matrix X0 = data.GetModelXResiduals(0);
  const int N = data.SizeModelObservations();
  Vector s(ss.Size(), NCMisVal<float>);
  for (int i = 1; i <= ss.Size(); ++i) {
    const int missing = i <= X0.SizeColumns() ? X0.GetColumnMisVal(i) : 0;
    // Each missing cell costs a degree of freedom, with a floor of 1 to keep the division defined.
    // With N = 10, two missing cells and a sum of squares of 28, d is 7 and the deviation is
    // sqrt(28 / 7) = 2.
    const int d = std::max(1, N - 1 - missing);
    if (ContributionPresent(ss[i]) && ss[i] >= 0.0f) s(i, NCFiniteOrMisVal<float>(std::sqrt(ss[i] / d)));
  }
  return s;
}

// W(type, a, c); predictive may be null (then only None, p and RXCum).
Vector ContributionWeights(DataSource& data, PredictiveSource* predictive, WeightTypeE::WeightType type, int a,
                           int yColumn) {
  // None needs no component. The other types read loadings, explained variation or coefficients,
  // so component 0 and a model without components are refused before any of these are requested.
  if (type != WeightTypeE::None) {
    if (a == 0) ThrowWeightForComponentZero(type);
    if (data.GetT().SizeRows() == 0)
      throw NCError(
          CString("The contribution weight can not be calculated because the model doesn't have any components."));
  }
  const int K = data.SizeXTerms();
  // This type is handled apart because it yields one weight per Y term, whereas the types below
  // yield one per X term.
  if (type == WeightTypeE::RYCum) {
    // An empty vector is the signal for "not available"; RequiredWeights turns it into an error.
    if (predictive == nullptr) return Vector();
    const int J = predictive->SizeYTerms();
    Vector r2(J, NCMisVal<float>);
    for (int j = 1; j <= J; ++j) r2(j, predictive->GetR2VYCum(a, j));
    // Square roots of the explained Y variation, normalised, become the numerators; each is then
    // divided by the standard deviation of its Y term. A Y term with a negative or missing sum of
    // squares gets a missing deviation.
    const Vector w = Normalised(SquareRoots(r2));
    const Vector ssY = predictive->GetModelSSVarY(0);
    const int divisor = std::max(1, data.SizeModelObservations() - 1);
    Vector sy(J, NCMisVal<float>);
    for (int j = 1; j <= J && j <= ssY.Size(); ++j)
      if (ContributionPresent(ssY[j]) && ssY[j] >= 0.0f) sy(j, std::sqrt(ssY[j] / divisor));
    return w.DotDivide(sy);
  }
  Vector raw;
  // Chooses between the two divisions at the end: the loop that replaces unusable quotients by 0,
  // or DotDivide for the weights that come from the predictive source.
  bool plainDivision = true;
  switch (type) {
    case WeightTypeE::None:
      // Even None ends up as 1 / s after the division below, so the X contribution is expressed in
      // standard deviations of each term.
      raw = Vector(K, 1.0f);
      break;
    case WeightTypeE::P:
      raw = AbsoluteValues(Normalised(RowOr(data.GetP(), a, K)));
      // The sign of the loading is dropped, so the sign of the contribution comes from the
      // residual or difference alone.
      break;
    case WeightTypeE::RXCum: {
      Vector r2(K, NCMisVal<float>);
      for (int i = 1; i <= K; ++i) r2(i, data.GetR2VXCum(a, i));
      raw = Normalised(SquareRoots(r2));
      break;
    }
    case WeightTypeE::WStar:
    case WeightTypeE::AbsCoeffCS:
    case WeightTypeE::CoeffCS:
    case WeightTypeE::VIP: {
      if (predictive == nullptr) return Vector();
      plainDivision = false;
      if (type == WeightTypeE::WStar) {
        raw = AbsoluteValues(Normalised(RowOr(predictive->GetWStar(), a, K)));
      } else if (type == WeightTypeE::VIP) {
        raw = Normalised(predictive->GetVIP(a));
      } else {
        const Matrix B = predictive->GetCoefficients(a);
        // A Y column outside the coefficient matrix gives missing weights, not an error.
        const Vector column =
            yColumn >= 1 && yColumn <= B.SizeColumns() ? B.GetColumn(yColumn) : Vector(K, NCMisVal<float>);
        // CoeffCS keeps the signs of the coefficients, so a contribution can change sign with
        // them; AbsCoeffCS removes them after the scaling.
        raw = Normalised(column);
        if (type == WeightTypeE::AbsCoeffCS) raw = AbsoluteValues(raw);
      }
      break;
    }
    default:
      return Vector();
  }
  const Vector s = VariableScale(data);
  if (!plainDivision) return raw.DotDivide(s);
  Vector result(raw.Size(), NCMisVal<float>);
  for (int i = 1; i <= raw.Size(); ++i) {
    if (IsNCMisVal(raw[i]) || i > s.Size() || IsNCMisVal(s[i])) continue;
    const float q = raw[i] / s[i];
    // A term with zero deviation would give an infinite or NaN weight and gets weight 0 instead,
    // as does a quotient too small for a normal float. Terms with a missing weight or deviation
    // were skipped above and stay missing.
    result(i, std::isfinite(q) && std::fpclassify(q) != FP_SUBNORMAL ? q : 0.0f);
  }
  return result;
}

// The size comparison catches both the empty vector of an unavailable type and weights of the
// wrong side. With 5 X terms and 2 Y terms, RYCum yields 2 weights and is refused where 5 are
// needed.
Vector RequiredWeights(DataSource& data, PredictiveSource* predictive, WeightTypeE::WeightType type, int a,
                       int yColumn, int size) {
  Vector w = ContributionWeights(data, predictive, type, a, yColumn);
  if (w.Size() != size) ThrowWeightNotAvailable(type);
  return w;
}

// Element-wise product; missing where either is.
Vector Times(const Vector& x, const Vector& w) {
  // The result has the size of x; elements beyond the end of w stay missing, and a product that
  // overflows becomes missing.
  Vector r(x.Size(), NCMisVal<float>);
  for (int i = 1; i <= x.Size() && i <= w.Size(); ++i)
    if (ContributionPresent(x[i]) && ContributionPresent(w[i])) r(i, NCFiniteOrMisVal<float>(x[i] * w[i]));
  return r;
}

Vector Difference(const Vector& x, const Vector& y) {
  Vector r(x.Size(), NCMisVal<float>);
  for (int i = 1; i <= x.Size() && i <= y.Size(); ++i)
    if (ContributionPresent(x[i]) && ContributionPresent(y[i])) r(i, x[i] - y[i]);
  return r;
}

// Turns a component's score variance into its standard deviation. A variance of zero comes back as
// 0, not as missing, so callers must test for it before dividing by the result.
float ModelScoreSpread(const Vector& variance, int c) {
  if (c < 1 || c > variance.Size() || !ContributionPresent(variance[c]) || variance[c] < 0.0f) return NCMisVal<float>;
  return std::sqrt(variance[c]);
}

// The combination of several components: r = (xobs - xref) * g.
Vector CombineComponents(DataSource& data, PredictiveSource* predictive, WeightTypeE::WeightType type,
                         const IntList* components, const Vector& xobs, const Vector& xref, const Vector& tobs,
                         const Vector& tref) {
  // These types are refused for a combination before any weight is calculated. The two coefficient
  // types need a Y column, which this function doesn't receive, and RYCum weights belong to Y
  // terms.
  if (type == WeightTypeE::AbsCoeffCS || type == WeightTypeE::CoeffCS || type == WeightTypeE::RYCum)
    ThrowWeightNotAvailable(type);
  const int K = data.SizeXTerms();
  Vector variance;
  if (type != WeightTypeE::None) data.GetModelTVariance(variance);
  // Starts at 0 because the squared weights are summed. Once an element turns missing it stays so,
  // since the sum below requires both operands to be present.
  Vector acc(K, 0.0f);
  double S = 0;
  int index = 0;
  // A null list acts as an empty one. The loop then does nothing, g is 0 for each term, and the
  // result is 0 wherever both x values are present.
  for (int c : components != nullptr ? *components : IntList()) {
    ++index;
    Vector u = RequiredWeights(data, predictive, type, c, 0, K);
    double l = 0;
    if (type != WeightTypeE::None) {
      const float sigma = ModelScoreSpread(variance, c);
      // tobs and tref are indexed by place in the component list, not by component number. For
      // components {3, 1}, the scores of component 3 must come first.
      const float obs = index <= tobs.Size() ? tobs[index] : NCMisVal<float>;
      const float ref = index <= tref.Size() ? tref[index] : NCMisVal<float>;
      // l is the distance between reference and observation along this component in score standard
      // deviations. If it can't be formed, it is set to missing, which makes u and then the sum
      // missing for all X terms: one unusable component voids the whole combination.
      if (ContributionPresent(sigma) && sigma != 0.0f && ContributionPresent(obs) && ContributionPresent(ref))
        l = (static_cast<double>(ref) - obs) / sigma;
      else
        l = NCMisVal<float>;
      u = Times(u, Vector(K, IsNCMisVal(static_cast<float>(l)) ? NCMisVal<float> : static_cast<float>(l)));
    }
    for (int i = 1; i <= K; ++i)
      acc(i, ContributionPresent(acc[i]) && ContributionPresent(u[i]) ? acc[i] + u[i] * u[i] : NCMisVal<float>);
    // S collects the squared distances that normalise the sum. With None, l stays 0 and so does S.
    if (!IsNCMisVal(static_cast<float>(l))) S += l * l;
  }
  Vector g(K, NCMisVal<float>);
  for (int i = 1; i <= K; ++i) {
    if (!ContributionPresent(acc[i])) continue;
    // Gives the root of the mean squared weight, where components with a larger score distance
    // count more. Weights 0.5 and 1 with distances 2 and 1 give acc = 1 + 1 = 2, S = 4 + 1 = 5 and
    // g = sqrt(0.4) = 0.63. With S = 0 the plain sum is used, which avoids a division by zero.
    const double value = S != 0.0 ? acc[i] / S : acc[i];
    g(i, NCFiniteOrMisVal<float>(std::sqrt(value)));
  }
  return Times(Difference(xobs, xref), g);
}

// The scores of the listed components, as averages over a list.
Vector ScoreAverages(const Matrix& T, const IntList* components, const IntList* list) {
  // Results follow the order of the component list, duplicates included, as the indexing in
  // CombineComponents requires.
  Vector t;
  for (int c : components != nullptr ? *components : IntList()) t.push_back(ScoreAverage(T, c, list));
  return t;
}

// Without reference observations the model's mean scores are the reference. ReferenceX makes the
// same choice for the X values, and the two must keep agreeing, or scores and variables would be
// measured from different points.
Vector ReferenceScores(DataSource& data, const Matrix& T, const IntList* components, const IntList* reference) {
  if (reference != nullptr && !reference->empty()) return ScoreAverages(T, components, reference);
  const Vector mean = data.GetModelTMean();
  Vector t;
  for (int c : components != nullptr ? *components : IntList())
    t.push_back(c >= 1 && c <= mean.Size() ? mean[c] : NCMisVal<float>);
  return t;
}

// The emptiness test has to come first, because ColumnAverages would answer an empty list with
// missing values.
Vector ReferenceX(DataSource& data, const IntList* reference) {
  if (reference != nullptr && !reference->empty()) return ColumnAverages(data.GetPreprocessedX(), reference);
  return data.GetXVarAverage();
}

// Null, empty and all-whitespace names count as blank, which PlaceBatchPoint takes as "don't
// restrict to one batch". The cast is needed because isspace is undefined for negative char
// values.
bool IsBlankName(const char* name) {
  if (name == nullptr) return true;
  for (const char* p = name; *p != '\0'; ++p)
    if (!std::isspace(static_cast<unsigned char>(*p))) return false;
  return true;
}

// Goes from position to observation ID to the text in the batch ID column; a position or an
// observation that can't be found gives an empty name.
const char* BatchNameAt(const NCObservations* observations, const NCIntegralVector<unsigned long, 0>* ids, int p) {
  if (observations == nullptr || ids == nullptr || p < 1 || p > ids->Size()) return "";
  const ObservationInfo* info = (*observations)[(*ids)[p]];
  return info != nullptr ? info->GetUserID(observations->GetBatchID()) : "";
}

Vector InterpolatedRow(const Matrix& rows, const Vector& maturity, std::pair<int, int> at, float x) {
  const int K = rows.SizeColumns();
  const auto [lower, upper] = at;
  // Positions outside the rows or the maturity vector give a missing row. This also absorbs the
  // pair (1, 0) that PlaceBatchPoint returns when there are no observations.
  if (lower < 1 || upper < 1 || lower > rows.SizeRows() || upper > rows.SizeRows() || lower > maturity.Size() ||
      upper > maturity.Size())
    return Vector(K, NCMisVal<float>);
  return NCDataVectorUtilities::InterPolate(maturity[lower], maturity[upper], rows[lower], rows[upper], x, true);
}

// Rows of T' (one per observation, one column per component).
Matrix ScoreColumns(const Matrix& T) {
  // Transposes the scores so that they can be interpolated row by row at the same positions as the
  // X values.
  Matrix result(T.SizeColumns(), T.SizeRows(), NCMisVal<float>);
  for (int c = 1; c <= T.SizeRows(); ++c)
    for (int i = 1; i <= T.SizeColumns(); ++i) result(i, c, T[c][i]);
  return result;
}

Vector MeanOfRows(const std::vector<Vector>& rows, int size) {
  // Starts with no rows but the right number of columns. Averaging then works per column, so a
  // value missing in one row doesn't remove that row from the other columns.
  Matrix m(0, size, 0.0f);
  for (const Vector& row : rows) m.push_back(row);
  if (rows.empty()) return Vector(size, NCMisVal<float>);
  return ColumnAverages(m, nullptr);
}

// The model's average batch at maturity x: one row per model batch,
// interpolated, averaged over the batches.
Vector AverageBatch(DataSource& data, BatchSource& batch, const Matrix& rows, float x) {
  const NCObservations* observations = data.GetObservations();
  // Uses the model's own IDs and maturities even for a prediction source, so the rows passed in
  // must be in model order as well.
  const NCIntegralVector<unsigned long, 0>* ids = data.GetModelObsIDs();
  const Vector maturity = batch.GetModelBatchYVarTreated();
  std::vector<Vector> found;
  const int batchID = observations != nullptr ? observations->GetBatchID() : -1;
  int start = ids != nullptr && ids->Size() > 0 ? 1 : -1;
  while (start > 0) {
    const CString name(BatchNameAt(observations, ids, start));
    // The search starts at the batch being visited, so its own name matches on the first step.
    const std::pair<int, int> at = PlaceBatchPoint(observations, ids, maturity, name, x, start);
    if (at.first < 0) ThrowBatchPointNotFound(name, x);
    found.push_back(InterpolatedRow(rows, maturity, at, x));
    // Steps to the first observation of the next batch. Each batch adds one row, so a batch of 300
    // observations weighs no more in the average than one of 30.
    start = batchID > 0 ? BatchUtilities::FindNextBatchOrPhase(observations, ids, start, false, -1, batchID) : -1;
  }
  return MeanOfRows(found, rows.SizeColumns());
}

// The observation side of the batch score contributions: false when a
// point cannot be placed.
bool PlacePoints(DataSource& data, const Vector& maturity, const BatchPoints& points, const Matrix& X0,
                 const Matrix* scoreColumns, Vector& x, Vector& t) {
  std::vector<Vector> rows, scores;
  for (const BatchPoint& point : points) {
    // PlaceBatchPoint would accept a missing maturity and return the whole range, so it must be
    // turned away here.
    if (IsNCMisVal(point.second)) return false;
    const std::pair<int, int> at =
        PlaceBatchPoint(data.GetObservations(), data.GetObsIDs(), maturity, point.first, point.second, 1);
    if (at.first < 0) return false;
    // X values and scores are interpolated with the same pair of positions, which keeps both
    // describing the same point of the batch.
    rows.push_back(InterpolatedRow(X0, maturity, at, point.second));
    if (scoreColumns != nullptr) scores.push_back(InterpolatedRow(*scoreColumns, maturity, at, point.second));
  }
  x = MeanOfRows(rows, X0.SizeColumns());
  if (scoreColumns != nullptr) t = MeanOfRows(scores, scoreColumns->SizeColumns());
  return true;
}

// A reference point can be of three kinds: an empty name means the model's average batch,
// "$FirstBatch" means the source's observations without a batch restriction, and another name
// means that batch. Returns false when a point of the last two kinds can't be placed; the average
// batch throws instead.
bool PlaceReferencePoints(DataSource& data, BatchSource& batch, const Vector& maturity, const BatchPoints& points,
                          const Matrix& X0, const Matrix* scoreColumns, Vector& x, Vector& t) {
  std::vector<Vector> rows, scores;
  const Vector modelMean = scoreColumns != nullptr ? data.GetModelTMean() : Vector();
  // AverageBatch needs rows in model order, while X0 follows the source's observations. Residuals
  // at component 0 provide the model's pre-processed X in that order.
  const Matrix modelX0 = data.GetModelXResiduals(0);
  for (const BatchPoint& point : points) {
    if (point.first.IsEmpty()) {
      rows.push_back(AverageBatch(data, batch, modelX0, point.second));
      // The average batch gets the model's overall score means, which don't depend on the maturity
      // of the point.
      if (scoreColumns != nullptr) scores.push_back(modelMean);
      continue;
    }
    // Only the exact text stands for the source's own observations.
    const bool firstBatch = std::string(static_cast<const char*>(point.first)) == "$FirstBatch";
    // The marker is replaced by an empty name so that PlaceBatchPoint searches all of the source's
    // observations.
    const std::pair<int, int> at = PlaceBatchPoint(data.GetObservations(), data.GetObsIDs(), maturity,
                                                   firstBatch ? "" : static_cast<const char*>(point.first),
                                                   point.second, 1);
    if (at.first < 0) return false;
    rows.push_back(InterpolatedRow(X0, maturity, at, point.second));
    if (scoreColumns != nullptr) scores.push_back(InterpolatedRow(*scoreColumns, maturity, at, point.second));
  }
  x = MeanOfRows(rows, X0.SizeColumns());
  if (scoreColumns != nullptr) t = MeanOfRows(scores, scoreColumns->SizeColumns());
  return true;
}

// The listed components of a vector with one value per component.
Vector SelectComponents(const Vector& perComponent, const IntList* components) {
  // Rearranges values from component order to list order: components {3, 1} of {0.1, 0.2, 0.3}
  // give {0.3, 0.1}.
  Vector t;
  for (int c : components != nullptr ? *components : IntList())
    t.push_back(c >= 1 && c <= perComponent.Size() ? perComponent[c] : NCMisVal<float>);
  return t;
}

Vector InterpolatedResidualMean(DataSource& data, BatchSource& batch, const BatchPoints& points,
                                const Matrix& residuals) {
  const Vector maturity = batch.GetBatchYVarTreated();
  std::vector<Vector> rows;
  for (const BatchPoint& point : points) {
    // Residual contributions fail with an error that names the batch and maturity, both for a
    // missing maturity and for a point that can't be placed.
    if (IsNCMisVal(point.second)) ThrowBatchPointNotFound(point.first, point.second);
    const std::pair<int, int> at =
        PlaceBatchPoint(data.GetObservations(), data.GetObsIDs(), maturity, point.first, point.second, 1);
    if (at.first < 0) ThrowBatchPointNotFound(point.first, point.second);
    rows.push_back(InterpolatedRow(residuals, maturity, at, point.second));
  }
  return MeanOfRows(rows, residuals.SizeColumns());
}

}  // namespace

// Finds the two positions whose maturities enclose x, within the named batch or over all IDs for a
// blank name. With maturities 0, 1, 2, 3 and x = 1.5 the result is (2, 3); with x = 5 it is (4,
// 4). The first position can be the larger one when x lies outside the known maturities. (-1, -1)
// means not found.
std::pair<int, int> PlaceBatchPoint(const NCObservations* observations, const NCIntegralVector<unsigned long, 0>* ids,
                                    const NCDataVector<float>& m, const char* name, float x, int start) {
  const std::pair<int, int> notFound(-1, -1);
  const int Ns = ids != nullptr ? ids->Size() : 0;
  int lo = 1, hi = Ns;
  if (IsNCMisVal(x)) return {lo, hi};
  if (!IsBlankName(name)) {
    const int batchID = observations != nullptr ? observations->GetBatchID() : -1;
    if (batchID <= 0) return notFound;
    // The walk moves from batch to batch, so start has to be the first position of a batch at or
    // before the wanted one; earlier batches aren't looked at.
    int position = std::max(1, start);
    bool found = false;
    while (position > 0 && position <= Ns) {
      const int next = BatchUtilities::FindNextBatchOrPhase(observations, ids, position, false, -1, batchID);
      if (CString(BatchNameAt(observations, ids, position)).CompareNoCase(name) == 0) {
        lo = position;
        // The batch ends just before the next one begins, or at the last observation when no other
        // follows.
        hi = next > 0 ? next - 1 : Ns;
        found = true;
        break;
      }
      position = next;
    }
    if (!found) return notFound;
  }
  auto present = [&](int p) { return p >= 1 && p <= m.Size() && !IsNCMisVal(m[p]); };
  // j and k become the first and last positions in the range that have a maturity.
  int j = -1, k = -1;
  for (int p = lo; p <= hi; ++p)
    if (present(p)) {
      if (j < 0) j = p;
      k = p;
    }
  // Without a single maturity in the range there is nothing to compare with x, so the ends of the
  // range are returned.
  if (j < 0) return {lo, hi};
  // Lets the same comparisons serve falling maturities. For 5, 3, 1 and x = 4, d is -1: position 1
  // isn't beyond x because -5 < -4, position 2 is because -3 > -4, and the result is (1, 2).
  const float d = m[k] >= m[j] ? 1.0f : -1.0f;
  auto beyond = [&](int p) { return m[p] * d > x * d; };
  // Takes the last position before the first maturity beyond x. A maturity equal to x isn't beyond
  // it, so an exact match becomes the lower position.
  int lower = lo;
  for (int p = lo; p <= hi; ++p) {
    if (!present(p)) continue;
    if (beyond(p)) break;
    lower = p;
  }
  // Scans back from the end for the earliest position of the closing run beyond x, never reaching
  // lower. If none is beyond, upper stays at hi, which may have no maturity.
  int upper = hi;
  for (int p = hi; p > lower; --p) {
    if (!present(p)) continue;
    if (!beyond(p)) break;
    upper = p;
  }
  const bool lowerPresent = present(lower), upperPresent = present(upper);
  // x lies past the known maturities and the range ends in a missing one, so the nearest present
  // position before lower is used. For 1, 2, missing and x = 3 the pair is (2, 1), which gives two
  // known points to extrapolate from. With only one present maturity, both positions are the same.
  if (lowerPresent && !upperPresent) {
    upper = lower;
    for (int p = lower - 1; p >= j; --p)
      if (present(p)) {
        upper = p;
        break;
      }
  } else if (!lowerPresent && upperPresent) {
    // The mirrored case at the beginning: for missing, 2, 3 and x = 1, upper is 2 and lower moves
    // on to 3.
    lower = upper;
    for (int p = upper + 1; p <= k; ++p)
      if (present(p)) {
        lower = p;
        break;
      }
  } else if (!lowerPresent && !upperPresent) {
    return notFound;
  }
  return {lower, upper};
}

// Without a predictive source only None, P and RXCum can be used; other types throw.
NCDataVector<float> GetDModXContribution(DataSource& data, const IntList* observations, WeightTypeE::WeightType type,
                                         int a) {
  const Vector w = RequiredWeights(data, nullptr, type, a, 0, data.SizeXTerms());
  return Times(ColumnAverages(data.GetXResiduals(a), observations), w);
}

NCDataVector<float> GetDModXContribution(DataSource& data, PredictiveSource& predictive, const IntList* observations,
                                         WeightTypeE::WeightType type, int a, int yColumn) {
  const Vector w = RequiredWeights(data, &predictive, type, a, yColumn, data.SizeXTerms());
  return Times(ColumnAverages(data.GetXResiduals(a), observations), w);
}

NCDataVector<float> GetDModYContribution(DataSource& data, PredictiveSource& predictive, const IntList* observations,
                                         WeightTypeE::WeightType type, int a) {
  const Vector r = ColumnAverages(predictive.GetYResiduals(a), observations);
  // Must return before the weights are requested: None yields one weight per X term, which doesn't
  // fit a vector of Y residuals. The averaged residuals are therefore returned unscaled.
  if (type == WeightTypeE::None) return r;
  return Times(r, RequiredWeights(data, &predictive, type, a, 0, r.Size()));
}

NCDataVector<float> GetSingleWeightScoreContribution(DataSource& data, const IntList* reference,
                                                     const IntList* observations, WeightTypeE::WeightType type,
                                                     int a) {
  const Vector w = RequiredWeights(data, nullptr, type, a, 0, data.SizeXTerms());
  // For an observed average of 2.0, a reference of 0.5 and a weight of 0.8, the term contributes
  // (2.0 - 0.5) * 0.8 = 1.2.
  return Times(Difference(ColumnAverages(data.GetPreprocessedX(), observations), ReferenceX(data, reference)), w);
}

NCDataVector<float> GetSingleWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                     const IntList* reference, const IntList* observations,
                                                     WeightTypeE::WeightType type, int a, int yColumn) {
  const Vector w = RequiredWeights(data, &predictive, type, a, yColumn, data.SizeXTerms());
  return Times(Difference(ColumnAverages(data.GetPreprocessedX(), observations), ReferenceX(data, reference)), w);
}

// Works like CombineComponents with P weights, but needs no predictive source and treats an
// unusable component differently.
NCDataVector<float> GetMultiPScoreContribution(DataSource& data, const IntList* reference,
                                               const IntList* observations, const IntList* components) {
  const int K = data.SizeXTerms();
  const Matrix T = data.GetT();
  Vector variance;
  data.GetModelTVariance(variance);
  const Vector tobs = ScoreAverages(T, components, observations);
  const Vector tref = ReferenceScores(data, T, components, reference);
  Vector acc(K, 0.0f);
  double S = 0;
  int index = 0;
  for (int c : components != nullptr ? *components : IntList()) {
    ++index;
    const Vector u = RequiredWeights(data, nullptr, WeightTypeE::P, c, 0, K);
    const float sigma = ModelScoreSpread(variance, c);
    // A component without a usable spread or score gets distance 0 and drops out of both sums,
    // where CombineComponents would make the whole result missing.
    const bool usable = ContributionPresent(sigma) && sigma != 0.0f && ContributionPresent(tobs[index]) &&
                        ContributionPresent(tref[index]);
    const double l = usable ? (static_cast<double>(tref[index]) - tobs[index]) / sigma : 0.0;
    for (int i = 1; i <= K; ++i) {
      // A missing loading weight still makes its X term missing, even when the distance is 0.
      const double ul = ContributionPresent(u[i]) ? u[i] * l : NCMisVal<float>;
      acc(i, ContributionPresent(acc[i]) && ul != NCMisVal<float> ? static_cast<float>(acc[i] + ul * ul)
                                                                  : NCMisVal<float>);
    }
    // Distances enter squared here and in acc, so their sign has no effect; the direction of a
    // contribution comes from the X difference alone.
    S += l * l;
  }
  Vector g(K, NCMisVal<float>);
  for (int i = 1; i <= K; ++i)
    if (ContributionPresent(acc[i])) g(i, NCFiniteOrMisVal<float>(std::sqrt(S != 0.0 ? acc[i] / S : acc[i])));
  const Vector xobs = ColumnAverages(data.GetPreprocessedX(), observations);
  return Times(Difference(xobs, ReferenceX(data, reference)), g);
}

NCDataVector<float> GetMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                    const IntList* reference, const IntList* observations,
                                                    WeightTypeE::WeightType type, const IntList* components) {
  const Matrix T = data.GetT();
  const Vector xobs = ColumnAverages(data.GetPreprocessedX(), observations);
  return CombineComponents(data, &predictive, type, components, xobs, ReferenceX(data, reference),
                           ScoreAverages(T, components, observations),
                           ReferenceScores(data, T, components, reference));
}

NCDataVector<float> GetBatchDModXContribution(DataSource& data, PredictiveSource& predictive, BatchSource& batch,
                                              const BatchPoints& points, WeightTypeE::WeightType type, int a,
                                              int yColumn) {
  const Vector w = RequiredWeights(data, &predictive, type, a, yColumn, data.SizeXTerms());
  return Times(InterpolatedResidualMean(data, batch, points, data.GetXResiduals(a)), w);
}

NCDataVector<float> GetBatchDModYContribution(DataSource& data, PredictiveSource& predictive, BatchSource& batch,
                                              const BatchPoints& points, WeightTypeE::WeightType type, int a) {
  // The residual mean is formed first because its size, the number of Y terms, is what the weights
  // are checked against.
  const Vector r = InterpolatedResidualMean(data, batch, points, predictive.GetYResiduals(a));
  if (type == WeightTypeE::None) return r;
  return Times(r, RequiredWeights(data, &predictive, type, a, 0, r.Size()));
}

NCDataVector<float> GetBatchSingleWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                          BatchSource& batch, const BatchPoints& reference,
                                                          const BatchPoints& points, WeightTypeE::WeightType type,
                                                          int a, int yColumn) {
  const int K = data.SizeXTerms();
  const Vector w = RequiredWeights(data, &predictive, type, a, yColumn, K);
  const Vector maturity = batch.GetBatchYVarTreated();
  const Matrix& X0 = data.GetPreprocessedX();
  Vector xobs, xref, unused;
  // A point that can't be placed gives a full-size vector of missing values, so callers still get
  // one element per X term.
  if (!PlacePoints(data, maturity, points, X0, nullptr, xobs, unused)) return Vector(K, NCMisVal<float>);
  if (!PlaceReferencePoints(data, batch, maturity, reference, X0, nullptr, xref, unused))
    return Vector(K, NCMisVal<float>);
  return Times(Difference(xobs, xref), w);
}

NCDataVector<float> GetBatchMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                         BatchSource& batch, const BatchPoints& reference,
                                                         const BatchPoints& points, WeightTypeE::WeightType type,
                                                         const IntList* components) {
  const int K = data.SizeXTerms();
  const Vector maturity = batch.GetBatchYVarTreated();
  const Matrix& X0 = data.GetPreprocessedX();
  const Matrix scoreColumns = ScoreColumns(data.GetT());
  Vector xobs, xref, tobs, tref;
  if (!PlacePoints(data, maturity, points, X0, &scoreColumns, xobs, tobs)) return Vector(K, NCMisVal<float>);
  if (!PlaceReferencePoints(data, batch, maturity, reference, X0, &scoreColumns, xref, tref))
    return Vector(K, NCMisVal<float>);
  // The interpolated scores hold one value per model component and must be reduced to list order
  // before they are combined.
  return CombineComponents(data, &predictive, type, components, xobs, xref, SelectComponents(tobs, components),
                           SelectComponents(tref, components));
}

NCDataVector<float> GetBatchMultiWeightScoreContribution(DataSource& data, PredictiveSource& predictive,
                                                         BatchSource& batch, int referenceObservation, int observation,
                                                         WeightTypeE::WeightType type, const IntList* components,
                                                         float maturity) {
  const int K = data.SizeXTerms();
  const Matrix& X0 = data.GetPreprocessedX();
  const Matrix scoreColumns = ScoreColumns(data.GetT());
  const Vector xobs = RowOr(X0, observation, K);
  const Vector tobs = RowOr(scoreColumns, observation, scoreColumns.SizeColumns());
  Vector xref, tref;
  // A positive position compares two observations directly and ignores maturity. Otherwise the
  // reference is the model's average batch at the given maturity, together with the model's mean
  // scores.
  if (referenceObservation > 0) {
    xref = RowOr(X0, referenceObservation, K);
    tref = RowOr(scoreColumns, referenceObservation, scoreColumns.SizeColumns());
  } else {
    if (IsNCMisVal(maturity)) return Vector(K, NCMisVal<float>);
    xref = AverageBatch(data, batch, data.GetModelXResiduals(0), maturity);
    tref = data.GetModelTMean();
  }
  return CombineComponents(data, &predictive, type, components, xobs, xref, SelectComponents(tobs, components),
                           SelectComponents(tref, components));
}

}  // namespace Contributions::Detail
