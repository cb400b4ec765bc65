/*
 * Holds the Y side of a projection model, its weights, scores, cross-validation sets and Y
 * summaries, and derives W*, correlations, deviations and unscaled Y data from them. Component
 * count, X loadings, scores and residuals come from the owning ProjectionModel, while pipes and
 * dataset columns come from that owner's project. Component matrices keep one row per component,
 * counted from 1, and the plain getters cut them to the owner's current component count. W*, the
 * correlations and the Y weights and offsets are computed on first request and then served from
 * the cache. LoadData takes in the Y description, and the stream methods store the object as a
 * directory of numbered entries whose numbers must agree between writing and reading.
 */
#include "model/predictive/PredictiveModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <istream>
#include <ostream>

#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/project/ModelProject.h"
#include "model/projection/ProjectionModel.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/projection/NCPLS.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/strings/LanguageString.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(PredictiveModel, ModelStreamTags::PredictiveModelTag.version,
                           ModelStreamTags::PredictiveModelTag.magic)

namespace {

// A null source stays null in the copy, so the copied model still tells a part that is absent from
// one that is empty.
template <class T>
std::unique_ptr<T> CopyOwnedPredictivePart(const T* source) {
  return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

// The pipe of a model, held for one call.
struct HeldPredictivePipe {
  // Null without a project, so callers test it before use.
  const PSPipe* pipe;
  explicit HeldPredictivePipe(const ModelProject* project, int model)
      : pipe(project != nullptr ? project->GetPSPipe(model) : nullptr) {}
  // Gives back one use. The constructor adds none, so it relies on GetPSPipe handing over a pipe
  // already counted for the caller.
  ~HeldPredictivePipe() {
    if (pipe != nullptr) pipe->DecrementUseCount();
  }
  // A copy would give back the same use a second time, so copying is barred.
  HeldPredictivePipe(const HeldPredictivePipe&) = delete;
  HeldPredictivePipe& operator=(const HeldPredictivePipe&) = delete;
};

// A one-row matrix holding v, as vectors are kept in a matrix cache.
NCDataMatrix<float> PredictiveRowMatrix(const NCDataVector<float>& v) {
  NCDataMatrix<float> m;
  m.push_back(v);
  return m;
}

}  // namespace

// The owner is kept as a bare pointer and not freed here, so the ProjectionModel has to outlive
// this object. The project goes to the cache alone; later lookups of it ask the owner.
PredictiveModel::PredictiveModel(ModelProject* project, ProjectionModel& model) : owner(&model), cache(project) {}

// Copies the results but attaches them to the model passed in, not to the owner of other. The held
// unscaled Y and its hold count are not carried over, as a hold belongs to the object it was taken
// on. The list is written by hand, so a new data member has to be added here as well as in Clear.
PredictiveModel::PredictiveModel(const PredictiveModel& other, ProjectionModel& model)
    : UStreamBase(),
      xWeights(other.xWeights),
      yWeights(other.yWeights),
      yScores(other.yScores),
      yTerms(CopyOwnedPredictivePart(other.yTerms.get())),
      owner(&model),
      cache(other.cache),
      cCVSets(CopyOwnedPredictivePart(other.cCVSets.get())),
      cvSSY(CopyOwnedPredictivePart(other.cvSSY.get())),
      wCVSets(CopyOwnedPredictivePart(other.wCVSets.get())),
      yCentered(other.yCentered),
      q2VY(CopyOwnedPredictivePart(other.q2VY.get())),
      q2VYCum(CopyOwnedPredictivePart(other.q2VYCum.get())),
      nonMissingY(other.nonMissingY),
      yData2(other.yData2),
      nonMissingInYCol(other.nonMissingInYCol),
      resolvedHierarchicalTerms(CopyOwnedPredictivePart(other.resolvedHierarchicalTerms.get())),
      resolvedHierarchicalCoeffs(other.resolvedHierarchicalCoeffs) {}

PredictiveModel::~PredictiveModel() = default;

// Optional parts go back to null, which the getters read as absent: afterwards GetQ2VY gives an
// empty matrix and SizeYTerms gives 0. The owner link stays.
void PredictiveModel::Clear() {
  xWeights.Clear();
  yWeights.Clear();
  yScores.Clear();
  yTerms.reset();
  cCVSets.reset();
  cvSSY.reset();
  wCVSets.reset();
  q2VY.reset();
  q2VYCum.reset();
  resolvedHierarchicalTerms.reset();
  yCentered = false;
  nonMissingInYCol.Clear();
  nonMissingY = 0;
  resolvedHierarchicalCoeffs.clear();
  yData2.Clear();
}

void PredictiveModel::LoadData(const PSData& data) {
  const BlockData* y = data.GetYData();
  if (y == nullptr) {
    // A model without Y gets an empty term list, not a null one, so code that tests yTerms still
    // finds an object.
    yTerms = std::make_unique<ColumnTerms>();
    yCentered = false;
    yData2.Clear();
    nonMissingY = 0;
    return;
  }
  yTerms = std::make_unique<ColumnTerms>(y->terms);
  yCentered = y->centered;
  // The values themselves are kept just for a Y block of exactly two columns; any other width
  // drops what an earlier load left.
  if (y->values.SizeColumns() == 2)
    yData2 = y->values;
  else
    yData2.Clear();
  // Counts the cells that are present: 10 rows by 3 columns with 4 missing values gives 26.
  nonMissingY = y->values.SizeRows() * y->values.SizeColumns() - y->values.GetNumMisVal();
  // An empty vector is the sign for GetNonMissingInYCol to count again, now for the newly loaded
  // data.
  nonMissingInYCol.Clear();
}

CString PredictiveModel::LanguageTextWithNumber(unsigned int id, int number) {
  // The format is the program's own text; only a number goes into it.
  const char* format = LanguageString::Get(id);
  if (format == nullptr) return CString();
  // The first pass writes nothing and returns the length without the terminating zero, so a text
  // of 7 characters needs the buffer of 8 made below.
  const int length = std::snprintf(nullptr, 0, format, number);
  // A negative length means that formatting failed; the text is then returned with its placeholder
  // still in it.
  if (length < 0) return CString(format);
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  std::snprintf(text.data(), text.size(), format, number);
  return CString(text.data());
}

// Uses are counted on the owner, since this part has no count of its own and is kept alive through
// the model that holds it.
void PredictiveModel::IncrementUseCount() const { owner->IncrementUseCount(); }
void PredictiveModel::DecrementUseCount() const { owner->DecrementUseCount(); }

int PredictiveModel::SizeYTerms() const { return yTerms ? yTerms->Size() : 0; }
int PredictiveModel::GetComponents() const { return owner->GetComponents(); }
int PredictiveModel::GetModelNumber() const { return owner->GetModelNumber(); }
const ModelProject* PredictiveModel::GetOwnerProject() const {
  return static_cast<const ProjectionModel*>(owner)->GetProject();
}

// Both conditions are needed: a positive number of rounds, and cross-validation set to run during
// fitting. GetTcvExcluded refuses to work without them.
bool PredictiveModel::HasCVParameters() const {
  const NCModelOptions* o = owner->GetModelOptions();
  return o->GetCVRounds() > 0 && o->IsCVWhenFitting();
}

// Cuts a matrix to the current number of components. With 3 components, 5 stored rows become rows
// 1 to 3, while 2 stored rows come back unchanged, so callers can't count on getting a row for
// each component.
NCDataMatrix<float> PredictiveModel::FirstRows(const NCDataMatrix<float>& m) const {
  const int A = GetComponents();
  // No rows, but the width is kept, so the result still shows how many variables there are.
  if (A <= 0) return NCDataMatrix<float>(0, m.SizeColumns(), 0.0f);
  if (m.SizeRows() <= A) return m;
  return m.GetRowSubMatrix(1, A);
}

NCDataMatrix<float> PredictiveModel::GetQ2VY() const { return q2VY ? FirstRows(*q2VY) : NCDataMatrix<float>(); }
NCDataMatrix<float> PredictiveModel::GetQ2VYCum() const {
  return q2VYCum ? FirstRows(*q2VYCum) : NCDataMatrix<float>();
}

NCDataMatrix<float> PredictiveModel::GetW(TriState::State reconstruct) const {
  NCDataMatrix<float> W = FirstRows(xWeights);
  // Reconstruction comes after the cut, so only the rows in use are converted.
  if (owner->ReconstructWavelets(reconstruct)) return owner->ReconstructMatrix(W, 1, false, false);
  return W;
}

NCDataMatrix<float> PredictiveModel::GetC() const { return FirstRows(yWeights); }
NCDataMatrix<float> PredictiveModel::GetU() const { return FirstRows(yScores); }

// Row a of W* is taken not to depend on later components, which is why a longer cached matrix can
// be shortened instead of computed again: with 5 rows cached and 3 components, rows 1 to 3 are
// returned and put back in the cache. A cached matrix with too few rows is replaced by a new
// computation.
NCDataMatrix<float> PredictiveModel::GetWStar(TriState::State reconstruct) const {
  const int A = GetComponents();
  const MatrixID id(0, MatrixID::WStar, 0);
  NCDataMatrix<float> Wstar;
  const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id);
  if (cached != nullptr && cached->SizeRows() >= A) {
    // Copied first, because storing under the same id below may replace what the cached pointer
    // refers to.
    Wstar = *cached;
    if (Wstar.SizeRows() > A) {
      Wstar = FirstRows(Wstar);
      cache.CacheMatrix(id, &Wstar);
    }
  } else {
    // W and P are both taken without reconstruction, so the cached W* is in the model's own space
    // and serves callers with either setting; reconstruction is applied to the returned copy
    // alone.
    const NCDataMatrix<float> W = GetW(TriState::No);
    if (A <= 0) return W;
    Wstar = ComputeWStar(W, owner->GetP(TriState::No));
    cache.CacheMatrix(id, &Wstar);
  }
  if (owner->ReconstructWavelets(reconstruct)) return owner->ReconstructMatrix(Wstar, 2, false, false);
  return Wstar;
}

// Row a holds the correlation of each Y column with score vector a. Residuals after 0 components
// are Y itself, as the model sees it.
NCDataMatrix<float> PredictiveModel::GetCCorr() const {
  const MatrixID id(GetModelNumber(), MatrixID::CCorrelation, 0);
  if (const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id)) return *cached;
  const NCDataMatrix<float> Y = GetYResiduals(0, false, false, TriState::No);
  const NCDataMatrix<float> T = owner->GetT();
  // Starting with no rows but the full width gives a model without scores a result of the right
  // number of columns.
  NCDataMatrix<float> result(0, Y.SizeColumns(), 0.0f);
  for (int a = 1; a <= T.SizeRows(); ++a) result.push_back(Y.GetColumnCorrelation(T[a]));
  cache.CacheMatrix(id, &result);
  return result;
}

NCDataMatrix<float> PredictiveModel::GetWCorr() const {
  const MatrixID id(GetModelNumber(), MatrixID::WCorrelation, 0);
  if (const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id)) return *cached;
  const NCDataMatrix<float> U = GetU();
  NCDataMatrix<float> result(0, owner->SizeXTerms(), 0.0f);
  for (int a = 1; a <= U.SizeRows(); ++a) {
    // Row a uses the X residuals left after a - 1 components, so row 3 correlates U[3] with what
    // two components leave unexplained. The residuals must therefore be fetched again in each
    // turn.
    const NCDataMatrix<float> E = owner->GetXResiduals(a - 1, false, false, TriState::No, TriState::No);
    result.push_back(E.GetColumnCorrelation(U[a]));
  }
  cache.CacheMatrix(id, &result);
  return result;
}

NCDataMatrix<float> PredictiveModel::GetWStarCorr() const {
  const MatrixID id(GetModelNumber(), MatrixID::WStarCorrelation, 0);
  if (const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id)) return *cached;
  const NCDataMatrix<float> U = GetU();
  // Unlike GetWCorr, this correlates each U row with the X data before any component is removed,
  // so one fetch serves the whole loop.
  const NCDataMatrix<float> X = owner->GetXResiduals(0, false, false, TriState::No, TriState::No);
  NCDataMatrix<float> result(0, X.SizeColumns(), 0.0f);
  for (int a = 1; a <= U.SizeRows(); ++a) result.push_back(X.GetColumnCorrelation(U[a]));
  cache.CacheMatrix(id, &result);
  return result;
}

float PredictiveModel::GetUStandardDeviation(int a, float* df) const {
  const int N = owner->SizeObservations();
  // At least 1, so a single observation doesn't lead to a division by zero.
  const int d = std::max(1, N - 1);
  // Set before the range check, so the caller gets the degrees of freedom even when the deviation
  // comes back missing.
  if (df != nullptr) *df = static_cast<float>(d);
  if (a < 1 || a > GetComponents() || a > yScores.SizeRows()) return NCMisVal<float>;
  const NCDataVector<float>& u = yScores[a];
  const double mean = u.GetMean();
  // A missing mean leaves nothing to sum the squares around, so the deviation is missing too.
  if (IsNCMisVal(static_cast<float>(mean))) return NCMisVal<float>;
  return NCFiniteOrMisVal<float>(std::sqrt(u.GetSS(mean) / d));
}

// Cross-validation sets.

const NCDataMatrix<float>* PredictiveModel::GetCCVSet(int a) const {
  // Components count from 1 and the vector from 0. A component outside the range gives null, which
  // GetCCVStdDev turns into an empty vector.
  if (!cCVSets || a < 1 || a > static_cast<int>(cCVSets->size())) return nullptr;
  return (*cCVSets)[a - 1].Get();
}

// Column deviations over the cross-validation rounds, scaled by R / (R - 1): 7 rounds give a
// factor of 7/6, about 1.167. R is the row count of the owner's P set for component 1, or that of
// the given set when the owner has none.
NCDataVector<float> PredictiveModel::JackKnifeStdDev(const NCDataMatrix<float>& set) const {
  const int R = owner->GetPCVSet(1, TriState::No).SizeRows() > 0 ? owner->GetPCVSet(1, TriState::No).SizeRows()
                                                                   : set.SizeRows();
  // One round or none shows no spread and would make R - 1 zero or negative, so the columns are
  // reported as missing.
  if (R <= 1) return NCDataVector<float>(set.SizeColumns(), NCMisVal<float>);
  return PredictionModelCalculations::CalcColumnStdDev(&set, static_cast<float>(R) / static_cast<float>(R - 1));
}

NCDataVector<float> PredictiveModel::GetCCVStdDev(int a) const {
  const NCDataMatrix<float>* set = GetCCVSet(a);
  if (set == nullptr) return NCDataVector<float>();
  return JackKnifeStdDev(*set);
}

NCDataMatrix<float> PredictiveModel::GetWCVSet(int a, TriState::State reconstruct) const {
  if (!wCVSets || a < 1 || a > static_cast<int>(wCVSets->size())) return NCDataMatrix<float>();
  NCDataMatrix<float> set = *(*wCVSets)[a - 1];
  if (owner->ReconstructWavelets(reconstruct)) return owner->ReconstructMatrix(set, 1, false, false);
  return set;
}

NCDataVector<float> PredictiveModel::GetWCVStdDev(int a, TriState::State reconstruct) const {
  if (!wCVSets) return NCDataVector<float>();
  return JackKnifeStdDev(GetWCVSet(a, reconstruct));
}

// Turns the sets around: they hold a matrix per component with a row per round, and the result
// holds one round with a row per component. Round 2 with a count of 3 gathers row 2 of the first
// three matrices.
NCDataMatrix<float> PredictiveModel::GetCVMatrixPerCVGroup(int round, int count, const MatrixVector* sets) {
  if (sets == nullptr) return NCDataMatrix<float>();
  NCDataMatrix<float> result;
  for (int i = 1; i <= count && i <= static_cast<int>(sets->size()); ++i) {
    const NCDataMatrix<float>& m = *(*sets)[i - 1];
    // A round that one matrix lacks empties the whole result, so a caller doesn't take a partial
    // matrix for a full one.
    if (round < 1 || round > m.SizeRows()) return NCDataMatrix<float>();
    result.push_back(m[round]);
  }
  return result;
}

NCDataMatrix<float> PredictiveModel::ComputeWStar(const NCDataMatrix<float>& W, const NCDataMatrix<float>& P) const {
  return NCPLS::GetWStarPrim(W, P);
}

NCDataMatrix<float> PredictiveModel::GetWStarCVSet(int a, TriState::State reconstruct) const {
  if (!wCVSets || a < 1 || static_cast<int>(wCVSets->size()) < a) return NCDataMatrix<float>();
  const int R = owner->GetModelOptions()->GetCVRounds();
  NCDataMatrix<float> result;
  for (int r = 1; r <= R; ++r) {
    // Built anew for each round: W and P gather that round's rows for components 1 to a, since W*
    // for component a depends on the ones before it.
    NCDataMatrix<float> Wr, Pr;
    for (int i = 1; i <= a; ++i) {
      const NCDataMatrix<float>& w = *(*wCVSets)[i - 1];
      const NCDataMatrix<float> p = owner->GetPCVSet(i, TriState::No);
      if (r > w.SizeRows() || r > p.SizeRows()) return result;
      Wr.push_back(w[r]);
      Pr.push_back(p[r]);
    }
    const NCDataMatrix<float> Wstar = ComputeWStar(Wr, Pr);
    // The rows before a belong to earlier components; only the row of the requested one goes into
    // the set, giving one row per round.
    result.push_back(Wstar[a]);
  }
  if (owner->ReconstructWavelets(reconstruct)) return owner->ReconstructMatrix(result, 2, false, false);
  return result;
}

NCDataVector<float> PredictiveModel::GetWStarCVStdDev(int a, TriState::State reconstruct) const {
  if (!wCVSets) return NCDataVector<float>();
  return JackKnifeStdDev(GetWStarCVSet(a, reconstruct));
}

NCDataMatrix<float> PredictiveModel::GetTcvExcluded() const {
  if (!HasCVParameters()) throw NCError(CString("Tcv is not available."));
  const int A = GetComponents(), N = owner->SizeObservations();
  // Starts out missing, so an observation without a usable group or set stays missing in the
  // result.
  NCDataMatrix<float> result(A, N, NCMisVal<float>);
  const NCIntegralVector<int, -99> groups = owner->GetObservationCVGroupsVector();
  for (int a = 1; a <= A; ++a) {
    const NCDataMatrix<float>* set = owner->GetTCVSet(a);
    if (set == nullptr) continue;
    for (int j = 1; j <= N && j <= groups.Size(); ++j) {
      // Groups count from 0 and matrix rows from 1, so group 0 reads row 1. A group of -99 gives
      // row -98, which the range check below rejects.
      const int row = groups[j] + 1;
      if (row >= 1 && row <= set->SizeRows() && j <= set->SizeColumns()) result(a, j, (*set)[row][j]);
    }
  }
  return result;
}

// Y data.

NCDataVector<float> PredictiveModel::GetYScalingWeights() const {
  const MatrixID id(0, MatrixID::YScalingWeights, 0);
  if (const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id))
    if (cached->SizeRows() == 1) return (*cached)[1];
  HeldPredictivePipe held(GetOwnerProject(), GetModelNumber());
  // Without a pipe or terms the weights are a neutral 1. They are not cached, so a later call can
  // still fetch the real ones.
  if (held.pipe == nullptr || !yTerms) return NCDataVector<float>(SizeYTerms(), 1.0f);
  const NCDataVector<float> weights = held.pipe->GetTermWeights(yTerms.get(), BlockE::YBlock);
  const NCDataMatrix<float> row = PredictiveRowMatrix(weights);
  cache.CacheMatrix(id, &row);
  return weights;
}

NCDataVector<float> PredictiveModel::GetYOffsets() const {
  const MatrixID id(0, MatrixID::YOffsets, 0);
  if (const NCDataMatrix<float>* cached = cache.GetCachedMatrix(id))
    if (cached->SizeRows() == 1) return (*cached)[1];
  HeldPredictivePipe held(GetOwnerProject(), GetModelNumber());
  // The neutral offset is 0, and like the neutral weights it stays out of the cache.
  if (held.pipe == nullptr || !yTerms) return NCDataVector<float>(SizeYTerms(), 0.0f);
  const NCDataVector<float> offsets = held.pipe->GetTermOffsets(yTerms.get(), BlockE::YBlock);
  const NCDataMatrix<float> row = PredictiveRowMatrix(offsets);
  cache.CacheMatrix(id, &row);
  return offsets;
}

// Y comes either straight from the dataset or, failing that, from the residuals after 0 components
// led back through the pipe. While an UnscaledYHold exists, the first fully unscaled and
// untransformed result is kept and handed to later calls.
NCDataMatrix<float> PredictiveModel::GetYVariables(bool unscaled, bool untransformed) const {
  // Only the form with both flags set is held; the other combinations are different data and must
  // not be answered from it.
  const bool holding = unscaled && untransformed && unscaledYHolds > 0;
  if (holding && heldUnscaledY) return *heldUnscaledY;
  const ModelProject* project = GetOwnerProject();
  NCDataMatrix<float> Y;
  std::unique_ptr<ModelInfo> info(unscaled && untransformed && project != nullptr
                                      ? project->GetModelInfo(GetModelNumber())
                                      : nullptr);
  // When the model information allows it, the original values are read as they are, which avoids
  // undoing scaling and transformation.
  if (info && info->CanWeOptimizeYVariables(project)) {
    Y = GetDSVariables();
  } else {
    Y = GetRawYResiduals(0);
    PredictionModelCalculations::BackPipeVariables(Y, project, BlockE::YBlock, GetModelNumber(), yTerms.get(),
                                                   unscaled, untransformed, nullptr);
  }
  if (holding) heldUnscaledY = std::make_unique<NCDataMatrix<float>>(Y);
  return Y;
}

std::vector<PredictiveModel::YResidualSquares> PredictiveModel::GetUnscaledYResidualSquares(int first,
                                                                                               int last) const {
  // The model's pipe held while the residuals of every component are
  // formed: each one's prediction, and the check of its Y variables, asks
  // the project for the pipe, which reads it from its stream whenever no
  // one holds it (twice a component, each read more than the residuals'
  // own work).
  const HeldPredictivePipe held(GetOwnerProject(), GetModelNumber());
  std::vector<YResidualSquares> squares;
  for (int c = first; c <= last; ++c) {
    const NCDataMatrix<float> E = GetYResiduals(c, true, true, TriState::No);
    YResidualSquares s;
    s.ss = E.GetSSAroundColumnMeans();
    // The product is formed as long, not int, before the missing cells are taken off.
    s.present = static_cast<long>(E.SizeRows()) * E.SizeColumns() - E.GetNumMisVal();
    squares.push_back(s);
  }
  return squares;
}

namespace {

// The squares around the column means of the cells of y - p, cell(i, j)
// being p's cell, as GetSSAroundColumnMeans sums those of the difference:
// the columns' means in row order, then the squares around them.
template <class PredictedCell>
PredictiveModel::YResidualSquares SquaresOfDifference(const NCDataMatrix<float>& y, const PredictedCell& predicted) {
  const int rows = y.SizeRows(), k = y.SizeColumns();
  // The difference is worked out cell by cell in both passes, so no matrix is built for it. A cell
  // missing on either side is missing in the difference. In one column with y of 1, 2 and 4 and
  // predictions of 0, 0 and missing, the differences are 1 and 2, their mean 1.5, the sum of
  // squares 0.5 and the present count 2.
  const auto cell = [&](int i, int j) {
    const float a = y[i].GetVector()[j], b = predicted(i, j);
    return a == NCMisVal<float> || b == NCMisVal<float> ? NCMisVal<float>
                                                         : NCFiniteOrMisVal<float>(static_cast<double>(a) - b);
  };
  // One element more than there are columns, so j can index from 1 as in the matrices; element 0
  // stays unused.
  std::vector<double> sum(static_cast<std::size_t>(k) + 1, 0.0), ss(static_cast<std::size_t>(k) + 1, 0.0);
  std::vector<int> missing(static_cast<std::size_t>(k) + 1, 0);
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= k; ++j) {
      const float e = cell(i, j);
      if (e != NCMisVal<float>)
        sum[static_cast<std::size_t>(j)] += e;
      else
        ++missing[static_cast<std::size_t>(j)];
    }
  std::vector<double> mean(static_cast<std::size_t>(k) + 1, 0.0);
  long absent = 0;
  for (int j = 1; j <= k; ++j) {
    const int present = rows - missing[static_cast<std::size_t>(j)];
    absent += missing[static_cast<std::size_t>(j)];
    // A column with nothing present keeps a mean of 0, which avoids dividing by zero; the second
    // pass skips its cells.
    if (present > 0) mean[static_cast<std::size_t>(j)] = sum[static_cast<std::size_t>(j)] / present;
  }
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= k; ++j) {
      const float e = cell(i, j);
      if (e == NCMisVal<float>) continue;
      const double d = e - mean[static_cast<std::size_t>(j)];
      ss[static_cast<std::size_t>(j)] += d * d;
    }
  PredictiveModel::YResidualSquares out;
  for (int j = 1; j <= k; ++j)
    if (missing[static_cast<std::size_t>(j)] < rows) out.ss += ss[static_cast<std::size_t>(j)];
  out.present = static_cast<long>(rows) * k - absent;
  return out;
}

}  // namespace

PredictiveModel::YResidualSquares PredictiveModel::ResidualSquaresOf(const NCDataMatrix<float>& y,
                                                                     const NCDataMatrix<float>& p) {
  // Refused as the difference refuses them.
  if (y.SizeRows() != p.SizeRows() || y.SizeColumns() != p.SizeColumns()) (void)(y - p);
  return SquaresOfDifference(y, [&p](int i, int j) { return p[i].GetVector()[j]; });
}

PredictiveModel::YResidualSquares PredictiveModel::ResidualSquaresOf(const NCDataMatrix<float>& y, const float* p,
                                                                     int rows, int columns) {
  // On a shape mismatch the subtraction is run for its refusal alone, against a zero matrix of the
  // stated shape, and its result is dropped.
  if (y.SizeRows() != rows || y.SizeColumns() != columns) (void)(y - NCDataMatrix<float>(rows, columns, 0.0f));
  const std::size_t width = static_cast<std::size_t>(columns);
  // The predictions lie row after row and count from 0: with a width of 5, row 2 and column 3 are
  // at index 7. The array must hold rows times columns values.
  return SquaresOfDifference(y, [p, width](int i, int j) {
    return p[static_cast<std::size_t>(i - 1) * width + static_cast<std::size_t>(j - 1)];
  });
}

// Holds are counted, so they may be nested or overlap. The model has to outlive the hold, and a
// null model makes the hold do nothing.
PredictiveModel::UnscaledYHold::UnscaledYHold(const PredictiveModel* model) : held(model) {
  if (held != nullptr) ++held->unscaledYHolds;
}

PredictiveModel::UnscaledYHold::~UnscaledYHold() {
  // The kept matrix is released with the last hold: of two holds, the first to end lowers the
  // count to 1 and leaves the matrix in place.
  if (held == nullptr || --held->unscaledYHolds > 0) return;
  held->heldUnscaledY.reset();
}

NCDataMatrix<float> PredictiveModel::GetDSVariables() const {
  const ModelProject* project = GetOwnerProject();
  const NCIntegralVector<unsigned long, 0>* obs = owner->GetObsIDs();
  const int N = obs->Size(), M = SizeYTerms();
  // Only the responses' columns, not the dataset's whole table.
  std::vector<unsigned long> variables(static_cast<std::size_t>(M), 0);
  // Each response is looked up by the first variable of its term, so the columns read stand in the
  // order of the terms.
  for (int m = 1; m <= M; ++m) variables[static_cast<std::size_t>(m - 1)] = (*yTerms)[m].GetMotherVariable(1);
  NCIntegralVector<unsigned long, 0> dsObs;
  NCDataMatrix<float> values;
  if (project == nullptr || !project->GetDataSetColumns(1, variables, dsObs, values))
    throw NCError(CString("Primary dataset could not be loaded."));
  // The dataset's rows are the model's, in its order (a workset of every
  // observation): the columns as read are the responses, cell for cell and
  // with the same missing counts as the matrix matched row by row below.
  if (values.SizeColumns() == M && values.SizeRows() == N && dsObs.Size() == N && dsObs == *obs) return values;
  // Cells that find no matching dataset row stay missing.
  NCDataMatrix<float> result(N, M, NCMisVal<float>);
  for (int m = 1; m <= M && m <= values.SizeColumns(); ++m) {
    // The search starts again for each column but moves only forward within it, so the model's
    // observations must follow the dataset's order. With dataset ids 1, 2, 3, 4 and model ids 2,
    // 4, rows 2 and 4 are taken. An id that isn't found uses up the rows and ends the column.
    int row = 1;
    for (int i = 1; i <= N; ++i) {
      while (row <= dsObs.Size() && dsObs[row] != (*obs)[i]) ++row;
      if (row > dsObs.Size() || row > values.SizeRows()) break;
      result(i, m, values[row][m]);
      ++row;
    }
  }
  return result;
}

// True when there is at least one Y term and each is a plain, first-order term of a class
// indicator variable. A single other term, or a variable that can't be looked up, makes it false.
bool PredictiveModel::IsPLSDA() const {
  const ModelProject* project = GetOwnerProject();
  if (!yTerms || yTerms->Size() == 0 || project == nullptr) return false;
  const NCVariables* variables = project->GetVariables();
  if (variables == nullptr) return false;
  for (int m = 1; m <= yTerms->Size(); ++m) {
    const ColumnTerm& term = (*yTerms)[m];
    if (term.GetTermOrder() != 1) return false;
    const VariableInfo* info = (*variables)[term.GetMotherVariable(1)];
    if (info == nullptr || info->GetVariableType() != VariableInfo::ClassIndicator) return false;
  }
  return true;
}

const NCIntegralVector<int, -99>& PredictiveModel::GetNonMissingInYCol() const {
  // Counted on first use from the residuals after all current components, then kept. LoadData,
  // Clear and a stream read empty the vector to force a new count.
  if (nonMissingInYCol.Size() == 0) {
    const NCDataMatrix<float> E = GetYResiduals(GetComponents(), false, false, TriState::No);
    for (int j = 1; j <= E.SizeColumns(); ++j) nonMissingInYCol.push_back(E.SizeRows() - E.GetColumnMisVal(j));
  }
  return nonMissingInYCol;
}

void PredictiveModel::GetWSData(NCDataMatrix<float>& X, NCDataMatrix<float>& Y, const ModelProject* project,
                                int modelNumber) {
  // The data set returned by the project is owned here and freed on leaving, so the matrices are
  // copied out of it below.
  std::unique_ptr<PSData> data(project != nullptr ? project->GetPSData(modelNumber) : nullptr);
  if (!data) throw NCError(CString(LanguageString::Get(10049)));
  // A block that isn't there gives an empty matrix, which also overwrites whatever the caller
  // passed in.
  X = data->GetXData() != nullptr ? data->GetXData()->values : NCDataMatrix<float>();
  Y = data->GetYData() != nullptr ? data->GetYData()->values : NCDataMatrix<float>();
}

// Stream record "PMo".

void PredictiveModel::WriteSets(std::ostream& s, const MatrixVector* sets) {
  const std::int32_t count = sets != nullptr ? static_cast<std::int32_t>(sets->size()) : 0;
  WorksetStream::WriteInt(count, s);
  if (sets == nullptr) return;
  for (const auto& m : *sets) {
    // A presence byte goes before each matrix, so a null one keeps its place and later components
    // don't move up.
    if (m.Get() != nullptr) {
      WorksetStream::WriteByte(true, s);
      s << *m;
    } else {
      WorksetStream::WriteByte(false, s);
    }
  }
}

// The caller takes ownership of the result. A negative count or a failed read throws, and until
// the end the vector is held by a unique_ptr, so a throw doesn't leak it.
PredictiveModel::MatrixVector* PredictiveModel::ReadSets(std::istream& s) {
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, s) || count < 0) throw OvStreamError(CString("Error when reading from stream"));
  auto result = std::make_unique<MatrixVector>();
  for (std::int32_t i = 0; i < count; ++i) {
    std::uint8_t present = 0;
    if (!WorksetStream::ReadByte(present, s)) throw OvStreamError(CString("Error when reading from stream"));
    // Created even when the presence byte is 0, so a matrix written as null reads back as an empty
    // one.
    OvPointer<NCDataMatrix<float>> m(new NCDataMatrix<float>);
    if (present != 0) {
      s >> *m;
      if (!s.good()) throw OvStreamError(CString("Error when reading from stream"));
    }
    result->push_back(m);
  }
  return result.release();
}

bool PredictiveModel::UStreamableStartWrite(std::ostream& s) {
  if (streamStarted) return true;
  // Set before anything is written, so a further call returns at once until UStreamableReset
  // clears the flag.
  streamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool PredictiveModel::UStreamableStartRead(std::istream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  // The tag is checked first and UStreamableRead then reads the bases itself, which matches the
  // order of writing: tag, bases, own data.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void PredictiveModel::UStreamableReset() {
  streamStarted = false;
  UStreamBase::UStreamableReset();
}

bool PredictiveModel::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }
bool PredictiveModel::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

bool PredictiveModel::UStreamableWrite(std::ostream& s) {
  // Twelve entries, 0 to 11. Absent optional parts write nothing into theirs, while the numbers of
  // the others stay put, which UStreamableRead depends on.
  OutputStreamDirectory dir(s, 12);
  dir.GetOutput(0) << xWeights;
  dir.GetOutput(1) << yWeights;
  dir.GetOutput(2) << yScores;
  if (yTerms) dir.GetOutput(3) << *yTerms;
  if (cCVSets) WriteSets(dir.GetOutput(4), cCVSets.get());
  if (cvSSY) dir.GetOutput(5) << *cvSSY;
  if (wCVSets) WriteSets(dir.GetOutput(6), wCVSets.get());
  WorksetStream::WriteByte(yCentered, dir.GetOutput(7));
  if (q2VY) dir.GetOutput(8) << *q2VY;
  if (q2VYCum) dir.GetOutput(9) << *q2VYCum;
  WorksetStream::WriteInt(nonMissingY, dir.GetOutput(10));
  dir.GetOutput(11) << yData2;
  // The directory is closed before the stream state is tested, so a failure while closing is
  // reported too.
  dir.Close();
  return s.good();
}

bool PredictiveModel::UStreamableRead(std::istream& s) {
  // Only version 1 of the layout is understood; any other is refused before the bases or the
  // directory are touched.
  if (GetUStreamVersionNumber() != 1) return false;
  if (!UStreamableReadBases(s)) return false;
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(xWeights), dir, 0, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(yWeights), dir, 1, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(yScores), dir, 2, true);
    // Read into a fresh object that is moved in only if the entry holds one, so an absent entry
    // leaves null instead of an empty list. The optional matrices below follow the same pattern.
    auto terms = std::make_unique<ColumnTerms>();
    if (WorksetStream::ReadPresentObject(*terms, dir, 3))
      yTerms = std::move(terms);
    else
      yTerms.reset();
    cCVSets.reset();
    if (std::istream* in = dir.GetInput(4)) cCVSets.reset(ReadSets(*in));
    cvSSY.reset();
    auto ssy = std::make_unique<NCDataMatrix<float>>();
    if (WorksetStream::ReadPresentObject(*ssy, dir, 5)) cvSSY = std::move(ssy);
    wCVSets.reset();
    if (std::istream* in = dir.GetInput(6)) wCVSets.reset(ReadSets(*in));
    std::uint8_t flag = 0;
    WorksetStream::ReadByteEntry(flag, dir, 7, true);
    yCentered = flag != 0;
    q2VY.reset();
    auto q2 = std::make_unique<NCDataMatrix<float>>();
    if (WorksetStream::ReadPresentObject(*q2, dir, 8)) q2VY = std::move(q2);
    q2VYCum.reset();
    auto q2Cum = std::make_unique<NCDataMatrix<float>>();
    if (WorksetStream::ReadPresentObject(*q2Cum, dir, 9)) q2VYCum = std::move(q2Cum);
    ReadFromStreamDir(nonMissingY, dir, 10, true);
    NCDataMatrix<float> two;
    if (WorksetStream::ReadPresentObject(two, dir, 11)) yData2 = two;
    dir.Close();
  } catch (const OvStreamError&) {
    // A stream error becomes a plain false. Members read before it keep their new values, so the
    // object is then only partly filled.
    return false;
  }
  // These values are not part of the stream, so what was worked out for the former contents is
  // dropped.
  nonMissingInYCol.Clear();
  resolvedHierarchicalCoeffs.clear();
  resolvedHierarchicalTerms.reset();
  return s.good();
}
