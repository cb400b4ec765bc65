/*
 * Answers questions about observations put through a fitted projection model: their T2, X values,
 * residuals, distances to the model and the probabilities of those distances. The constructor
 * marks which observations the model was fitted to and counts the X values present in incomplete
 * rows; the distance and probability methods depend on both. Raw residuals are turned back to the
 * wanted units, then made into distances that are cached per component before any normalising, and
 * the probabilities start from those unnormalised distances. The model is shared through its use
 * count, taken on construction, copy and assignment and given back on destruction. A null model
 * can be constructed with, but the methods that read the model need one.
 */
#include "model/predictions/NCPredictions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/options/NCModelOptions.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "platform/win/Resources.h"
#include "utilities/strings/LanguageString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// GetTitle asks for this text by the same number, so the two have to change together.
const OvStringResource kPredictionStrings[] = {
    {10205, "Untitled"},
};
const OvStringResourceRegistrar kRegisterPredictionStrings(kPredictionStrings,
                                                           sizeof kPredictionStrings / sizeof kPredictionStrings[0]);

// Every value divided by sqrt(variance); all missing when the variance is
// missing or its root is 0.
void NormalisePredictedDistances(NCDataVector<float>& d, float variance) {
  // The variance is tested before the root is taken, so a negative, NaN or infinite one also ends
  // as missing distances. With variance 4 the root is 2 and a distance of 3 becomes 1.5.
  const bool usable = !IsNCMisVal(variance) && variance > 0 && std::isfinite(variance);
  const double root = usable ? std::sqrt(static_cast<double>(variance)) : 0.0;
  for (int i = 1; i <= d.Size(); ++i) {
    if (root == 0.0)
      d(i, NCMisVal<float>);
    else if (!IsNCMisVal(d[i]))
      d(i, NCFiniteOrMisVal<float>(d[i] / root));
  }
}

// Every column times 1 / (its standard deviation with the divisor the
// function gives for it: below 0 the count of values less one), or missing
// when that divisor is 0 or the deviation cannot divide.
template <class Divisor>
void StandardisePredictedColumns(NCDataMatrix<float>& m, Divisor divisorOf) {
  for (int k = 1; k <= m.SizeColumns(); ++k) {
    const float divisor = divisorOf(k);
    const double sd = divisor != 0 ? m.GetColumnStdDev(k, divisor) : 0.0;
    // The deviation is tested as a float as well, since the missing value is a float. It was
    // computed before the column is overwritten below, so each value is divided by the same
    // number.
    const bool usable = divisor != 0 && std::isfinite(sd) && sd > 0 && !IsNCMisVal(static_cast<float>(sd));
    for (int i = 1; i <= m.SizeRows(); ++i) {
      const float v = m[i][k];
      m(i, k, !usable || IsNCMisVal(v) ? NCMisVal<float> : NCFiniteOrMisVal<float>(v / sd));
    }
  }
}

// inModel(i) set where ids[i] is among the sorted numbers [own, ownEnd).
void MarkKnownObservations(const NCIntegralVector<unsigned long, 0>& ids, const unsigned long* own,
                           const unsigned long* ownEnd, BoolVector& inModel) {
  // Rows in the order of the model's numbers (a block of a large set
  // predicted after another) are found by stepping on from the last one
  // found, doubling the step: a whole search of the model's numbers for
  // every row missed the cache at every step.
  const unsigned long* from = own;
  for (int i = 1; i <= ids.Size(); ++i) {
    const unsigned long id = ids[i];
    // Stepping on from the last position is right only while everything before it is below id. If
    // the ids go back, or the last search ran off the end, the search starts again at the front.
    if (from == ownEnd || (from != own && from[-1] >= id)) from = own;
    std::size_t step = 1;
    const unsigned long* low = from;
    // After each step low itself is below id, so the answer cannot lie before it. In 2, 4, 6, 8,
    // 10, 12 with id 10, low moves to 4 and then to 8; the next step of 4 would pass the end, and
    // the search is left with 8, 10, 12.
    while (static_cast<std::size_t>(ownEnd - low) > step && low[step] < id) {
      low += step;
      step *= 2;
    }
    // The range includes low[step], which may be the match itself, and is cut at ownEnd. Since
    // from stays on the number found, a repeated id is found again at once.
    from = std::lower_bound(low, low + std::min(step + 1, static_cast<std::size_t>(ownEnd - low)), id);
    if (from != ownEnd && *from == id) inModel(i) = true;
  }
}

}  // namespace

// Takes the observation numbers and a copy of the X terms from the data. Null data, or data
// without observation numbers, leaves obsIDs and inModel empty. The scores are not set here.
NCPredictions::NCPredictions(const ProjectionModel* model, int number, const PSData* data, ModelProject* owner,
                             const NCPredictionOptions* givenOptions, const char* givenTitle)
    : modelNumber(number),
      project(owner),
      options(givenOptions != nullptr ? *givenOptions : NCPredictionOptions()),
      projectionModel(model),
      cache(owner) {
  const BlockData* x = data != nullptr ? data->GetXData() : nullptr;
  if (data != nullptr && data->GetObsIDs() != nullptr) obsIDs = *data->GetObsIDs();
  xTerms = std::make_unique<ColumnTerms>(x != nullptr ? x->terms : ColumnTerms());
  inModel = BoolVector(obsIDs.Size(), false);
  if (model != nullptr) {
    cvRounds = model->GetCVRounds();
    // Keeps the model alive for as long as this object points to it; the destructor or an
    // assignment gives the count back.
    model->IncrementUseCount();
    // The model's observations by their sorted numbers (a copy only when
    // they are not in order): a tree of a million nodes took longer than
    // the predictions themselves.
    const NCIntegralVector<unsigned long, 0>& ids = *model->GetObsIDs();
    // Declared outside the if below because own and ownEnd may point into it until
    // MarkKnownObservations returns.
    std::vector<unsigned long> sorted;
    const unsigned long* own = ids.Size() > 0 ? ids.begin() : nullptr;
    const unsigned long* ownEnd = ids.Size() > 0 ? ids.end() : nullptr;
    if (!std::is_sorted(own, ownEnd)) {
      sorted.assign(own, ownEnd);
      std::sort(sorted.begin(), sorted.end());
      own = sorted.data();
      ownEnd = own + sorted.size();
    }
    MarkKnownObservations(obsIDs, own, ownEnd, inModel);
  }
  if (x != nullptr) {
    const NCDataMatrix<float>& X = x->values;
    // Only rows with missing values get an entry; a row without one counts as complete in
    // ProbabilityFromDistances. A row of 10 columns with 2 missing is stored as 8.
    for (int j = 1; j <= X.SizeRows(); ++j) {
      const int missing = X[j].GetNumMisVal();
      if (missing > 0) presentXCount[j] = X.SizeColumns() - missing;
    }
  }
  if (givenTitle != nullptr) title = std::make_unique<CString>(givenTitle);
}

// Terms, title and offsets are owned and therefore cloned, while the project and model pointers
// are shared. A new member has to be added both here and in the assignment operator.
NCPredictions::NCPredictions(const NCPredictions& other)
    : ConstructDestructMessage(other),
      PredictionModelCalculations(other),
      ModelPredictionBase(other),
      modelNumber(other.modelNumber),
      phaseOnly(other.phaseOnly),
      tPrim(other.tPrim),
      project(other.project),
      components(other.components),
      obsIDs(other.obsIDs),
      xTerms(other.xTerms ? std::make_unique<ColumnTerms>(*other.xTerms) : nullptr),
      options(other.options),
      dModXCache(other.dModXCache),
      weightedDModXCache(other.weightedDModXCache),
      tCVSets(other.tCVSets),
      cvSetsPending(other.cvSetsPending),
      projectionModel(other.projectionModel),
      inModel(other.inModel),
      presentXCount(other.presentXCount),
      title(other.title ? std::make_unique<CString>(*other.title) : nullptr),
      xOffsets(other.xOffsets ? std::make_unique<NCDataMatrix<float>>(*other.xOffsets) : nullptr),
      cvRounds(other.cvRounds),
      cache(other.cache) {
  // The copy takes a use count of its own, since its destructor will give one back.
  if (projectionModel != nullptr) projectionModel->IncrementUseCount();
}

NCPredictions& NCPredictions::operator=(const NCPredictions& other) {
  if (this == &other) return *this;
  // The new model's count is taken before the old one's is released, so a model that both objects
  // share cannot drop to zero in between.
  if (other.projectionModel != nullptr) other.projectionModel->IncrementUseCount();
  if (projectionModel != nullptr) projectionModel->DecrementUseCount();
  modelNumber = other.modelNumber;
  phaseOnly = other.phaseOnly;
  tPrim = other.tPrim;
  project = other.project;
  components = other.components;
  obsIDs = other.obsIDs;
  xTerms = other.xTerms ? std::make_unique<ColumnTerms>(*other.xTerms) : nullptr;
  options = other.options;
  dModXCache = other.dModXCache;
  weightedDModXCache = other.weightedDModXCache;
  tCVSets = other.tCVSets;
  cvSetsPending = other.cvSetsPending;
  projectionModel = other.projectionModel;
  inModel = other.inModel;
  presentXCount = other.presentXCount;
  title = other.title ? std::make_unique<CString>(*other.title) : nullptr;
  xOffsets = other.xOffsets ? std::make_unique<NCDataMatrix<float>>(*other.xOffsets) : nullptr;
  cvRounds = other.cvRounds;
  cache = other.cache;
  return *this;
}

NCPredictions::~NCPredictions() {
  if (projectionModel != nullptr) projectionModel->DecrementUseCount();
}

ClassID* NCPredictions::GetClassID() {
  static ClassID id("NCPredictions");
  return &id;
}

// Level 0 is this class; each higher level is passed on with one taken off, so level 1 here is
// level 0 of ConstructDestructMessage.
ClassID* NCPredictions::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

// Deletes the object when the last user lets go, so a caller must not touch it afterwards, and an
// object released this way must have been made with new.
void NCPredictions::DecrementUseCount() const {
  if (--useCount < 1) delete this;
}

int NCPredictions::SizeXTerms() const { return xTerms ? xTerms->Size() : 0; }

// The model's current number comes first; the stored number serves only when there is no model.
int NCPredictions::GetModelNumber() const {
  return projectionModel != nullptr ? projectionModel->GetModelNumber() : modelNumber;
}

CString NCPredictions::GetTitle() const { return title ? *title : CString(LanguageString::Get(10205)); }

NCDataMatrix<float> NCPredictions::GetP(TriState::State reconstruct) const { return projectionModel->GetP(reconstruct); }
float NCPredictions::GetR2VXCum(int a, int k) const { return projectionModel->GetR2VXCum(a, k); }
NCDataVector<float> NCPredictions::GetXVarAverage() const { return projectionModel->GetXVarAverage(); }
int NCPredictions::GetCVStdDevDF(int a) const { return projectionModel->GetCVStdDevDF(a); }

// ---------------------------------------------------------------- T2 and X

NCDataVector<float> NCPredictions::GetT2(int a) const {
  // tPrim has a row per component and a column per observation, so a is capped at its rows. The
  // score means, sums of squares and N - 1 are those of the model's own observations: new
  // observations are measured against the fit, not against each other.
  NCDataVector<float> t2(SizeObservations(), 0.0f);
  CalculateT2(t2, std::min(a, tPrim.SizeRows()), tPrim, *projectionModel->GetTMean(), *projectionModel->GetTSS(),
              static_cast<long double>(projectionModel->SizeObservations() - 1),
              projectionModel->GetModelOptions()->GetT2RangeCenter());
  return t2;
}

// T2 of components a to b as a difference of two cumulative values: components 3 to 5 give
// GetT2(5) - GetT2(2). With a at 1 or below nothing is subtracted. An observation missing in
// either value is missing in the result.
NCDataVector<float> NCPredictions::GetT2Range(int a, int b) const {
  NCDataVector<float> result = GetT2(b);
  if (a <= 1) return result;
  const NCDataVector<float> before = GetT2(a - 1);
  for (int i = 1; i <= result.Size() && i <= before.Size(); ++i)
    result(i, IsNCMisVal(result[i]) || IsNCMisVal(before[i]) ? NCMisVal<float> : result[i] - before[i]);
  return result;
}

NCDataMatrix<float> NCPredictions::GetXResiduals(int a, bool unscale, bool untransform,
                                                 TriState::State standardize) const {
  NCDataMatrix<float> E = GetRawXResiduals(a);
  BackPipeResiduals(E, project, BlockE::XBlock, GetModelNumber(), xTerms.get(), unscale, untransform, xOffsets.get());
  // Without an explicit choice the residuals are standardised unless the model's options ask for
  // raw ones. This comes after the change of units, so the deviations are those of the converted
  // values.
  if (TriState::Resolve(standardize, !projectionModel->GetModelOptions()->IsRawResiduals())) {
    const int centred = projectionModel->IsXCentered() ? 1 : 0;
    StandardisePredictedColumns(E, [&](int k) {
      // Degrees of freedom left in the column: 20 rows, a centred model, a = 3 and 2 missing
      // values give 20 - 1 - 3 - 2 = 14. Zero or less is passed as 0, which makes the column
      // missing; a negative number would be read as a request for the count less one.
      const int D = E.SizeRows() - centred - a - E.GetColumnMisVal(k);
      return D > 0 ? static_cast<float>(D) : 0.0f;
    });
  }
  return E;
}

NCDataMatrix<float> NCPredictions::GetXVariables(bool unscale, bool untransform, TriState::State standardize) const {
  const bool standardise = TriState::Resolve(standardize, !projectionModel->GetModelOptions()->IsRawResiduals());
  // The cache id tells only unscale apart, so it can stand for two results: both conversions done
  // or neither. A standardised or mixed result would share an id with one of these and must stay
  // out of the cache.
  const bool cacheable = !standardise && unscale == untransform;
  const MatrixID id(unscale ? 1 : 2, MatrixID::PredictionXVariables, 0);
  if (cacheable) {
    if (const NCDataMatrix<float>* cached = GetCachedMatrix(id)) return *cached;
  }
  // The residuals after 0 components are the X variables themselves, as nothing has been explained
  // yet.
  NCDataMatrix<float> X = GetRawXResiduals(0);
  BackPipeVariables(X, project, BlockE::XBlock, GetModelNumber(), xTerms.get(), unscale, untransform, xOffsets.get());
  if (standardise) StandardisePredictedColumns(X, [](int) { return -1.0f; });
  if (cacheable) CacheMatrix(&X, id);
  return X;
}

NCDataMatrix<float> NCPredictions::GetCodedXMatrix() const {
  // The coded values are made from fully converted, unstandardised variables. Without X terms the
  // matrix is returned as it is.
  NCDataMatrix<float> X = GetXVariables(true, true, TriState::No);
  if (xTerms) CreateCodedMatrix(X, *xTerms, project);
  return X;
}

NCDataMatrix<float> NCPredictions::GetXPred(int a, TriState::State unscale, TriState::State untransform) const {
  // The two defaults run in opposite directions: the options store "scaled", which is negated to
  // give unscale, but "untransformed", which is used as it stands.
  return CalcXPred(a, TriState::Resolve(unscale, !options.IsScaled()),
                   TriState::Resolve(untransform, options.IsUntransformed()), tPrim,
                   projectionModel->GetP(TriState::No), project, GetModelNumber(), xTerms.get());
}

const NCDataMatrix<float>* NCPredictions::GetTCVSet(int a) const {
  // The sets are made on first request. The flag is cleared first, so a call to this method while
  // they are being made would not start the work again. The pointer returned leads into tCVSets
  // and is valid only while that is unchanged.
  if (cvSetsPending) {
    cvSetsPending = false;
    MakeCVSets();
  }
  if (a < 1 || a > static_cast<int>(tCVSets.size())) return nullptr;
  return &tCVSets[static_cast<std::size_t>(a - 1)];
}

NCDataVector<float> NCPredictions::GetTCVStdDev(int a) const {
  const NCDataMatrix<float>* set = GetTCVSet(a);
  if (set == nullptr) return NCDataVector<float>();
  const int R = set->SizeRows();
  // With a single row the factor below would divide by zero, so each observation gets a missing
  // deviation. An a without a set gives an empty vector instead.
  if (R < 2) return NCDataVector<float>(set->SizeColumns(), NCMisVal<float>);
  return CalcColumnStdDev(set, static_cast<float>(R) / static_cast<float>(R - 1));
}

// Gives each observation its own row of X offsets: the pipe's offsets as a base, overwritten where
// the caller supplies a value for the same term. GetXResiduals and GetXVariables hand the result
// to the conversion of units.
void NCPredictions::SetOffsets(const NCDataMatrix<float>& offsets, const ColumnTerms* terms) {
  const PSPipe* pipe = project != nullptr ? project->GetPSPipe(GetModelNumber()) : nullptr;
  if (pipe == nullptr) throw NCError(CString("Could not read data from the model's workset."));
  // Gives the pipe's use count back on every way out, including an exception from the calls below.
  struct PipeUse {
    const PSPipe* pipe;
    ~PipeUse() { pipe->DecrementUseCount(); }
  } use{pipe};
  const NCDataVector<float> base = pipe->GetTermOffsets(xTerms.get(), BlockE::XBlock);
  auto result = std::make_unique<NCDataMatrix<float>>(0, base.Size(), 0.0f);
  for (int j = 1; j <= SizeObservations(); ++j) result->push_back(base);
  if (terms != nullptr && xTerms) {
    // Terms are matched by equality, not position: if the caller's second term equals X term 5,
    // column 2 of offsets goes to column 5. Rows or columns that offsets lacks keep the pipe's
    // values.
    for (int i = 1; i <= terms->Size(); ++i) {
      for (int b = 1; b <= xTerms->Size(); ++b) {
        if (!((*xTerms)[b] == (*terms)[i])) continue;
        for (int j = 1; j <= result->SizeRows() && j <= offsets.SizeRows(); ++j)
          if (i <= offsets.SizeColumns()) (*result)(j, b, offsets[j][i]);
      }
    }
  }
  // Stored last, so the earlier offsets stay in place if anything above throws.
  xOffsets = std::move(result);
}

// ---------------------------------------------------------------- distances

NCDataVector<float> NCPredictions::GetRawDModX(int a, const NCDataVector<float>* mpow) const {
  // The residuals are taken in the model's own scaled and transformed units. inModel lets the
  // calculation treat observations the model was fitted to differently from new ones.
  return CalculateDMod(GetXResiduals(a, false, false, TriState::No), a, projectionModel->IsXCentered(),
                       projectionModel->SizeObservations(), &inModel, mpow);
}

NCDataVector<float> NCPredictions::GetDModX(int a, TriState::State weighted, TriState::State normalized) const {
  const NCModelOptions& modelOptions = *projectionModel->GetModelOptions();
  const bool weigh = TriState::Resolve(weighted, modelOptions.IsDModXWeightedByModelingPower());
  const bool normalise = TriState::Resolve(normalized, modelOptions.IsNormalizedDModX());
  NCDataVector<float> d;
  if (!weigh) {
    // The cache holds distances before normalising. d is a copy, so the division below does not
    // change the cached values and both forms can be served from one entry.
    auto found = dModXCache.find(a);
    if (found == dModXCache.end()) found = dModXCache.emplace(a, GetRawDModX(a, nullptr)).first;
    d = found->second;
    if (normalise) NormalisePredictedDistances(d, projectionModel->GetXResidualVariance(a));
    return d;
  }
  const NCDataVector<float> mpow = projectionModel->GetModelingPower(a);
  // Weighted distances have a map of their own, because the same component count gives other
  // values once modelling power enters.
  auto found = weightedDModXCache.find(a);
  if (found == weightedDModXCache.end()) found = weightedDModXCache.emplace(a, GetRawDModX(a, &mpow)).first;
  d = found->second;
  if (normalise) {
    // The variance has to be weighted like the distances, so it is formed from the same modelling
    // power and from model residuals in the same units.
    const NCDataMatrix<float> modelResiduals = projectionModel->GetXResiduals(a, false, false, TriState::No, TriState::No);
    NormalisePredictedDistances(d, projectionModel->GetMpowWeightedXResidualVariance(a, &mpow, &modelResiduals));
  }
  return d;
}

NCDataVector<float> NCPredictions::GetDModXCombined(int a, TriState::State weighted,
                                                    TriState::State normalized) const {
  const NCModelOptions& modelOptions = *projectionModel->GetModelOptions();
  const bool weigh = TriState::Resolve(weighted, modelOptions.IsDModXWeightedByModelingPower());
  const bool normalise = TriState::Resolve(normalized, modelOptions.IsNormalizedDModX());
  // Asked for without normalising, because the addition for scores outside the model's range is
  // made to the squared raw distance. Normalising follows at the end.
  NCDataVector<float> d = GetDModX(a, weigh ? TriState::Yes : TriState::No, TriState::No);
  NCDataVector<float> variance;
  projectionModel->GetTVariance(variance, nullptr, nullptr);
  const int A = std::min(a, tPrim.SizeRows());
  // Each component's terms and score range once, not once per row.
  struct Component {
    const float* t;
    float v, V;
    double hi, lo;
    bool used;
  };
  std::vector<Component> parts;
  for (int j = 1; j <= A && j <= variance.Size(); ++j) {
    Component part{tPrim[j].GetVector(), variance[j], projectionModel->GetXResidualVariance(j), 0.0, 0.0, false};
    // A component without a positive score variance or with a missing residual variance is left
    // out; the sum below divides by v.
    part.used = !IsNCMisVal(part.v) && part.v > 0 && !IsNCMisVal(part.V);
    if (part.used) {
      const double s = std::sqrt(static_cast<double>(part.v));
      // The model's score range is widened by half a standard deviation on each side. A largest
      // score of 4 with variance 4 gives hi = 4 + 2 / 2 = 5.
      part.hi = projectionModel->GetTMax(j) + s / 2;
      part.lo = projectionModel->GetTMin(j) - s / 2;
    }
    parts.push_back(part);
  }
  for (int i = 1; i <= d.Size() && i <= tPrim.SizeColumns(); ++i) {
    double q = 0;
    for (const Component& part : parts) {
      const float t = part.t[i];
      if (!part.used || IsNCMisVal(t)) continue;
      const float v = part.v;
      const float V = part.V;
      const double hi = part.hi, lo = part.lo;
      // The squared excess is scaled from score variance to residual variance. With hi = 5, t = 7,
      // V = 0.5 and v = 4 this adds 0.5 * 2 * 2 / 4 = 0.5, and a distance of 1 becomes sqrt(1.5),
      // about 1.22.
      if (t > hi) q += V * (t - hi) * (t - hi) / v;
      if (t < lo) q += V * (lo - t) * (lo - t) / v;
    }
    // An observation inside the range for all used components keeps its plain distance, as does
    // one whose score in component A is missing.
    if (q > 0 && A >= 1 && !IsNCMisVal(tPrim[A][i]) && !IsNCMisVal(d[i]))
      d(i, NCFiniteOrMisVal<float>(std::sqrt(q + static_cast<double>(d[i]) * d[i])));
  }
  if (normalise)
    NormalisePredictedDistances(d, weigh ? projectionModel->GetMpowWeightedXResidualVariance(a)
                                         : projectionModel->GetXResidualVariance(a));
  return d;
}

// Tests each squared distance against the model's residual variance with an F test. d must be
// unnormalised and unweighted, as s0 is passed separately and is the unweighted variance. If s0 is
// missing or the model has no degrees of freedom left, all results are missing.
NCDataVector<float> NCPredictions::ProbabilityFromDistances(int a, const NCDataVector<float>& d) const {
  NCDataVector<float> p(SizeObservations(), NCMisVal<float>);
  const int dueToComponents = projectionModel->GetDFDueToComp(a);
  const float DFm = projectionModel->GetDModModelDF(dueToComponents);
  const float s0 = projectionModel->GetXResidualVariance(a);
  if (IsNCMisVal(s0) || !(DFm > 0)) return p;
  const int N = projectionModel->SizeObservations();
  const bool centred = projectionModel->IsXCentered();
  for (int i = 1; i <= p.Size() && i <= d.Size(); ++i) {
    auto present = presentXCount.find(i);
    const int K = present != presentXCount.end() ? present->second : SizeXTerms();
    // The degrees of freedom are worked out per observation, since they depend on how many X
    // values it has and on whether it was part of the fit.
    const float df = GetDModDF_F(dueToComponents, K, inModel[i], N, centred, DFm);
    if (!IsNCMisVal(d[i]) && df > 0) p(i, NCFiniteOrMisVal<float>(Sta::PFTest(d[i] * d[i], df, s0, DFm)));
  }
  return p;
}

NCDataVector<float> NCPredictions::GetPModX(int a) const {
  // Both choices are given outright, so the model's options cannot switch in weighted or
  // normalised distances, which would not fit the variance used in the test.
  return ProbabilityFromDistances(a, GetDModX(a, TriState::No, TriState::No));
}

NCDataVector<float> NCPredictions::GetPModXCombined(int a) const {
  // The same test on distances that also count how far the scores lie outside the model's range,
  // so an extreme score can matter even when the residuals are small.
  return ProbabilityFromDistances(a, GetDModXCombined(a, TriState::No, TriState::No));
}
