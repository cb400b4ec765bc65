/*
 * Adds batch handling to a PLS model: a value per observation is cut into batches and run through
 * the aligner, which gives one row per batch on a common grid, and the columns are then averaged.
 * The raw Y comes from the primary dataset and passes the batch segment of the project's pipe to
 * become the maturity. LoadData sets up the aligner with that maturity, so the aligned getters
 * need LoadData or a stream read first. Aligned scores, DModX and predicted Y are kept in three
 * maps by component number, filled on demand. The stream holds the base class and the aligner but
 * not these maps.
 */
#include "model/batch/NCBatchModel.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <typeinfo>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "model/cache/MatrixCache.h"
#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCStringVector.h"
#include "numeric/stats/Sta.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"
#include "workset/pipes/BatchPreProcessSegment.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(NCBatchModel, ModelStreamTags::BatchModelTag.version, ModelStreamTags::BatchModelTag.magic)

namespace {

const char kBatchNoPipe[] = "The model could not be read. You need to re-create the model.";

// A pipe of the project held for the length of a scope.
struct BatchHeldPipe {
  // Not null once the constructor has finished. If the constructor throws, the destructor does not
  // run, so no count is given back for a pipe that was never received.
  const PSPipe* pipe;
  BatchHeldPipe(const ModelProject* project, int model)
      : pipe(project != nullptr ? project->GetPSPipe(model) : nullptr) {
    if (pipe == nullptr) throw NCError(CString(kBatchNoPipe));
  }
  ~BatchHeldPipe() { pipe->DecrementUseCount(); }
  BatchHeldPipe(const BatchHeldPipe&) = delete;
  BatchHeldPipe& operator=(const BatchHeldPipe&) = delete;
  // May be null, since a dynamic_cast of null or of another segment type gives null; the callers
  // then go on without a segment. Use the result only while the holder lives, because the holder
  // keeps the pipe in use.
  const BatchPreProcessSegment* Segment() const {
    return dynamic_cast<const BatchPreProcessSegment*>(
        pipe->GetPipeSegment(typeid(BatchPreProcessSegment), BlockE::YBlock, 1));
  }
};

// Gives back the use count of a dataset at the end of the scope. Unlike the pipe holder it accepts
// null, so the user must test dataSet before reading from it.
struct BatchHeldDataSet {
  const NCDataSet* dataSet;
  ~BatchHeldDataSet() {
    if (dataSet != nullptr) dataSet->DecrementUseCount();
  }
};

}  // namespace

NCBatchModel::NCBatchModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
    : NCPLSModel(number, owner, givenOptions, false) {}

NCBatchModel::~NCBatchModel() { InternalClear(); }

bool NCBatchModel::NextComponent(NCProgress* progress, bool quiet, bool skipQuestion) {
  return NCPLSModel::NextComponent(progress, quiet, skipQuestion);
}

bool NCBatchModel::NextComponent(NCProgress* progress) { return NextComponent(progress, false, false); }

// Const because the three maps are caches that const getters also fill. It destroys the entries,
// so pointers returned earlier by the aligned getters end here.
void NCBatchModel::InternalClear() const {
  alignedScores.clear();
  alignedDModX.clear();
  alignedYPred.clear();
}

void NCBatchModel::Clear() {
  InternalClear();
  NCPLSModel::Clear();
}

void NCBatchModel::ClearCache() {
  InternalClear();
  NCPLSModel::ClearCache();
}

// Decides by the first rule that fits, so the order of the tests matters. GetSignificance passes
// the cumulative R2X before component A as r2xCum1, the one before that as r2xCum2, and the
// component's own R2X as r2x. With A=4, K=20, N=40, r2xCum1=0.80, r2xCum2=0.75 and r2x=0.04, the
// tests fail down to the RB2 rule, where 0.80 < 0.85 and 0.04 > 0.03 hold. With r2x=0.02 the
// result is NS.
SignificanceE::Significance NCBatchModel::BatchSignificance(int A, int K, int N, float r2xCum1, float r2xCum2,
                                                            float r2x) {
  if (A >= std::min(K, N)) return SignificanceE::N3;
  // The halves are integer divisions: with K=5 the limit is 2, so A=3 already gives NB1.
  if (A > N / 2 || A > K / 2 || A > 15) return SignificanceE::NB1;
  if (A < 2) return SignificanceE::RB1;
  if (A <= 4 && r2xCum1 >= 0.85 && r2x > 0.07) return SignificanceE::RB1;
  if (A >= 3 && A <= 5 && r2xCum2 >= 0.85 && r2x > 0.05) return SignificanceE::RB1;
  if (A <= 3 && r2xCum1 < 0.85) return SignificanceE::RB1;
  if (r2xCum1 < 0.85 && r2x > 0.03) return SignificanceE::RB2;
  return SignificanceE::NS;
}

SignificanceE::Significance NCBatchModel::GetSignificance() const {
  const int A = GetComponents();
  // For the first component there is no A-2, so 0 is passed instead of asking for a negative
  // component.
  return BatchSignificance(A, SizeXTerms(), SizeObservations(), GetR2XCum(A - 1), A >= 2 ? GetR2XCum(A - 2) : 0.0f,
                           GetR2X(A));
}

// Computes F * A * (B - 1) / (B - A), with F taken at A and B - A degrees of freedom. For A=2 and
// B=10 that is F * 18 / 8, or 2.25 * F. The result is missing when B is at most A + 1, so A=2
// needs B of at least 4.
float NCBatchModel::BatchT2Crit(int A, int B, float alpha) {
  if (A < 1 || B <= A + 1) return NCMisVal<float>;
  const float F = Sta::FFTest(static_cast<float>(A), static_cast<float>(B - A), alpha);
  // A negative F is treated as a failed calculation and gives a missing value, not a negative
  // limit.
  if (F < 0.0f) return NCMisVal<float>;
  const int scale = A * (B - 1);
  return NCFiniteOrMisVal<float>(static_cast<double>(F) * scale / (B - A));
}

// B is the number of batches, not of observations. Without a project or batch lengths it counts as
// 0, which makes the limit missing.
float NCBatchModel::GetT2Crit(int a, float alpha) const {
  std::unique_ptr<NCIntegralVector<int, -99>> lengths(
      project != nullptr ? BatchUtilities::GetBatchLength(project, &obsIDs) : nullptr);
  return BatchT2Crit(a, lengths ? lengths->Size() : 0, alpha);
}

// Only the request that is both unscaled and untransformed is answered here, as a matrix of one
// column with the treated batch Y. The other three combinations go to the base class.
NCDataMatrix<float> NCBatchModel::GetYVariables(bool unscaled, bool untransformed) const {
  if (!(unscaled && untransformed)) return NCPLSModel::GetYVariables(unscaled, untransformed);
  const NCDataVector<float> y = GetBatchYVarTreatedValues();
  NCDataMatrix<float> m(y.Size(), 1, NCMisVal<float>);
  m.SetColumn(1, y);
  return m;
}

// Returns the batch Y as it stands in the primary dataset, one value per observation of the model.
// The column is the one whose variable ID equals the mother variable of the first Y term. It
// throws when the dataset, the column or an observation cannot be found.
NCDataVector<float> NCBatchModel::GetBatchYVarDS() const {
  const MatrixID id(0, MatrixID::DatasetBatchY, 0);
  // The vector is cached as a matrix of a single row; a cached matrix of another shape is ignored
  // and the values are read again.
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id); cached != nullptr && cached->SizeRows() == 1)
    return (*cached)[1];
  // Held before the checks below, so that the use count is given back on every throw as well as on
  // return.
  BatchHeldDataSet held{project != nullptr ? project->GetDataSet(1) : nullptr};
  if (held.dataSet == nullptr) throw NCError(CString("Primary dataset could not be loaded."));
  const ColumnTerms* terms = PredictiveModel::GetYTerms();
  const unsigned long mother = terms != nullptr && terms->Size() >= 1 ? (*terms)[1].GetMotherVariable(1) : 0;
  const NCIntegralVector<unsigned long, 0>* variables = held.dataSet->GetVarIDs();
  const NCIntegralVector<unsigned long, 0>* rows = held.dataSet->GetObsIDs();
  const NCDataMatrix<float>* values = held.dataSet->GetData();
  int column = 0;
  for (int k = 1; variables != nullptr && k <= variables->Size(); ++k)
    if ((*variables)[k] == mother) column = k;
  if (column == 0 || rows == nullptr || values == nullptr || column > values->SizeColumns())
    throw NCError(CString("The batch Y variable could not be found in the primary dataset."));
  const int N = obsIDs.Size();
  NCDataVector<float> y(N, NCMisVal<float>);
  // The row position i never goes back, so obsIDs must follow the order of the dataset. With
  // dataset rows 11, 12, 13, 14 and obsIDs 12, 14 it stops at rows 2 and 4; obsIDs 14, 12 would
  // run past the end and throw.
  int i = 1;
  for (int j = 1; j <= N; ++j) {
    while (i <= rows->Size() && (*rows)[i] != obsIDs[j]) ++i;
    // Reading on past the dataset would take values of other rows.
    if (i > rows->Size() || i > values->SizeRows())
      throw NCError(CString("An observation of the batch model is missing in the primary dataset."));
    y(j, (*values)[i][column]);
    ++i;
  }
  NCDataMatrix<float> row(0, N, 0.0f);
  row.push_back(y);
  CacheMatrix(&row, id);
  return y;
}

// Sends the dataset values through the batch segment as a one-column matrix, which Forward changes
// in place. Without a segment the raw values are returned and cached as the treated ones. It
// throws if the project has no pipe for this model.
NCDataVector<float> NCBatchModel::GetBatchYVarTreatedValues() const {
  const MatrixID id(0, MatrixID::TreatedBatchY, 0);
  if (const NCDataMatrix<float>* cached = GetCachedMatrix(id); cached != nullptr && cached->SizeRows() == 1)
    return (*cached)[1];
  NCDataVector<float> y = GetBatchYVarDS();
  BatchHeldPipe held(project, modelNumber);
  if (const BatchPreProcessSegment* segment = held.Segment()) {
    NCDataMatrix<float> m(y.Size(), 1, NCMisVal<float>);
    m.SetColumn(1, y);
    segment->Forward(m, nullptr, &obsIDs, nullptr);
    y = m.GetColumn(1);
  }
  NCDataMatrix<float> row(0, y.Size(), 0.0f);
  row.push_back(y);
  CacheMatrix(&row, id);
  return y;
}

// Made on the first call and kept until LoadData drops it, so the reference is valid only up to
// then. The segment's treatment has priority; without a segment one is worked out from the raw Y
// and the batch beginnings.
const BatchYVarTreatment& NCBatchModel::GetYVarTreatment() const {
  if (treatment.Get() != nullptr) return *treatment;
  BatchHeldPipe held(project, modelNumber);
  if (const BatchPreProcessSegment* segment = held.Segment()) {
    // The model makes its own object, because the pipe is released when this method returns.
    treatment = OvPointer<BatchYVarTreatment>(new BatchYVarTreatment(segment->GetYVarTreatment()));
  } else {
    auto made = std::make_unique<BatchYVarTreatment>(0);
    std::unique_ptr<NCIntegralVector<int, -99>> beginnings = BatchBeginnings();
    if (beginnings) made->Initialize(GetBatchYVarDS(), *beginnings);
    treatment = OvPointer<BatchYVarTreatment>(made.release());
  }
  return *treatment;
}

// Gives other values the same segment treatment as the batch Y, in place. The ids should belong to
// the values, entry by entry. Without a segment the values stay as they are.
void NCBatchModel::ApplyPreAlignmentSegment(NCDataVector<float>& values,
                                            const NCIntegralVector<unsigned long, 0>* ids) const {
  BatchHeldPipe held(project, modelNumber);
  const BatchPreProcessSegment* segment = held.Segment();
  if (segment == nullptr) return;
  NCDataMatrix<float> m(values.Size(), 1, NCMisVal<float>);
  m.SetColumn(1, values);
  segment->Forward(m, nullptr, ids, nullptr);
  values = m.GetColumn(1);
}

NCIntegralVector<int, -99> NCBatchModel::GetBatchIndexes() const {
  if (project == nullptr) return NCIntegralVector<int, -99>();
  return BatchUtilities::GetBatchIndexes(project, &obsIDs, nullptr);
}

// Returns the batch's position within this model, which differs from its index in the project's
// list of names when batches are left out. With names B1, B2, B3 and model indexes 1, 3, "B3" has
// index 3 and position 2, while "B2" gives -1.
int NCBatchModel::GetBatchIndex(const char* name) const {
  const BatchImportSettings* settings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  if (settings == nullptr || name == nullptr) return -1;
  const int wanted = settings->GetBatchNames()->FindString(name, false, 1);
  if (wanted <= 0) return -1;
  const NCIntegralVector<int, -99> indexes = GetBatchIndexes();
  for (int k = 1; k <= indexes.Size(); ++k)
    if (indexes[k] == wanted) return k;
  return -1;
}

// The reverse of GetBatchIndex: the position counts from 1 among the model's batches and is turned
// into an index in the list of names. An empty string is returned when either is out of range.
CString NCBatchModel::GetBatchName(int position) const {
  const BatchImportSettings* settings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  const NCIntegralVector<int, -99> indexes = GetBatchIndexes();
  if (settings == nullptr || position < 1 || position > indexes.Size()) return CString();
  const NCStringVector* names = settings->GetBatchNames();
  const int index = indexes[position];
  return index >= 1 && index <= names->Size() ? (*names)[index] : CString();
}

// The positions count from 1 within obsIDs, not within the dataset. The result is null without a
// project or batch settings, so callers must test it.
std::unique_ptr<NCIntegralVector<int, -99>> NCBatchModel::BatchBeginnings() const {
  const BatchImportSettings* settings = project != nullptr ? project->GetBatchImportSettings() : nullptr;
  if (settings == nullptr) return nullptr;
  return std::unique_ptr<NCIntegralVector<int, -99>>(settings->GetBatchBeginnings(project->GetObservations(), &obsIDs));
}

void NCBatchModel::LoadData(const PSData& data) {
  NCPLSModel::LoadData(data);
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings = BatchBeginnings();
  // Must come before GetYVarTreatment below, which would otherwise return the treatment of the
  // previous data.
  treatment = OvPointer<BatchYVarTreatment>();
  ProjectionModel::ClearCache();
  const NCDataVector<float> maturity = GetBatchYVarTreatedValues();
  // The treatment is tested as a set of bits: values 4 to 7 have this bit, 3 does not.
  const bool normalized = (GetYVarTreatment().GetTreatment() & 4) != 0;
  if (beginnings) aligner.Init(&maturity, beginnings.get(), normalized);
}

// Returns one row per batch and one column per grid point. A batch runs from its beginning to just
// before the next one, and the last runs to the end of the values: beginnings 1, 4 with 6 values
// give 1 to 3 and 4 to 6.
NCDataMatrix<float> NCBatchModel::AlignBatches(const BatchAligner& aligner, const NCDataVector<float>& values,
                                               const NCDataVector<float>& maturity,
                                               const NCIntegralVector<int, -99>& beginnings) {
  const NCDataVector<float>* grid = aligner.GetTimeMaturityVector();
  const int P = grid != nullptr ? grid->Size() : 0;
  // The shorter of the two vectors sets the end, so neither is read past its last value.
  const int B = beginnings.Size(), n = std::min(values.Size(), maturity.Size());
  NCDataMatrix<float> result(0, P, 0.0f);
  for (int k = 1; k <= B; ++k) {
    const int from = beginnings[k];
    const int to = k < B ? beginnings[k + 1] - 1 : n;
    NCDataVector<float> row(P, NCMisVal<float>);
    // Positions that do not fit the values give a batch without samples.
    if (from >= 1 && from <= to && to <= n) {
      std::vector<float> v, m;
      for (int i = from; i <= to; ++i) {
        v.push_back(values[i]);
        m.push_back(maturity[i]);
      }
      aligner.Align(v.data(), m.data(), to - from + 1, row);
    }
    // Added even if the batch had no samples, as a row of missing values, so that row k stays
    // batch k.
    result.push_back(row);
  }
  return result;
}

// Takes each grid point over the batches and skips missing values. The deviation divides by n - 1:
// the values 2, missing, 4 give average 3 and deviation sqrt(2 / 1), about 1.41. With one value
// the average is set and the deviation stays missing; with none both are missing.
void NCBatchModel::AlignedColumnStatistics(const NCDataMatrix<float>& aligned, NCDataVector<float>& average,
                                           NCDataVector<float>& stdDev) {
  const int P = aligned.SizeColumns();
  average = NCDataVector<float>(P, NCMisVal<float>);
  stdDev = NCDataVector<float>(P, NCMisVal<float>);
  for (int p = 1; p <= P; ++p) {
    double sum = 0;
    int n = 0;
    for (int b = 1; b <= aligned.SizeRows(); ++b)
      if (!IsNCMisVal(aligned[b][p])) {
        sum += aligned[b][p];
        ++n;
      }
    if (n == 0) continue;
    const double mean = sum / n;
    average(p, NCFiniteOrMisVal<float>(mean));
    if (n < 2) continue;
    double ss = 0;
    for (int b = 1; b <= aligned.SizeRows(); ++b)
      if (!IsNCMisVal(aligned[b][p])) ss += (aligned[b][p] - mean) * (aligned[b][p] - mean);
    stdDev(p, NCFiniteOrMisVal<float>(std::sqrt(ss / (n - 1))));
  }
}

// The values must be in the order of obsIDs, because the beginnings and the maturity are. Without
// batch settings the result is an empty matrix.
NCDataMatrix<float> NCBatchModel::Align(const NCDataVector<float>& values) const {
  std::unique_ptr<NCIntegralVector<int, -99>> beginnings = BatchBeginnings();
  if (!beginnings) return NCDataMatrix<float>();
  return AlignBatches(aligner, values, GetBatchYVarTreatedValues(), *beginnings);
}

// Holds one entry per component, so a request with other flags replaces the entry instead of
// adding a second. With checkFlags false an existing entry is returned whatever its flags and the
// values are not used.
const NCBatchModel::AlignedEntry& NCBatchModel::AlignedEntryFor(AlignedMap& map, int a, bool flag1, bool flag2,
                                                                bool checkFlags,
                                                                const NCDataVector<float>& values) const {
  std::unique_ptr<AlignedEntry>& slot = map[a];
  if (slot && (!checkFlags || (slot->flag1 == flag1 && slot->flag2 == flag2))) return *slot;
  if (!slot) slot = std::make_unique<AlignedEntry>();
  // The entry is overwritten in place: pointers handed out before show the
  // new values.
  slot->flag1 = flag1;
  slot->flag2 = flag2;
  slot->aligned = Align(values);
  AlignedColumnStatistics(slot->aligned, slot->average, slot->stdDev);
  return *slot;
}

const NCDataMatrix<float>* NCBatchModel::GetAlignedT(int a) const {
  const auto found = alignedScores.find(a);
  // Looked up here first, so that the score matrix is not fetched when the entry exists.
  if (found != alignedScores.end() && found->second) return &found->second->aligned;
  const NCDataMatrix<float> T = GetT();
  // The scores have one row per component. A component out of range gives missing scores for all
  // observations, and that result is cached like any other.
  const NCDataVector<float> scores = a >= 1 && a <= T.SizeRows() ? T[a] : NCDataVector<float>(SizeObservations(), NCMisVal<float>);
  return &AlignedEntryFor(alignedScores, a, false, false, false, scores).aligned;
}

const NCDataVector<float>* NCBatchModel::GetAlignedTAverage(int a) const {
  // Called for its side effect: it makes the entry that the next line reads through the pointer in
  // the map.
  GetAlignedT(a);
  return &alignedScores[a]->average;
}

const NCDataVector<float>* NCBatchModel::GetAlignedTStdDev(int a) const {
  GetAlignedT(a);
  return &alignedScores[a]->stdDev;
}

const NCBatchModel::AlignedEntry& NCBatchModel::DModXEntry(int a, TriState::State normalized,
                                                           TriState::State weighted) const {
  // Unset states are resolved with the model options before the comparison, so a changed option
  // leads to a new calculation even if the caller passes the same arguments.
  const bool n = TriState::Resolve(normalized, options.IsNormalizedDModX());
  const bool w = TriState::Resolve(weighted, options.IsDModXWeightedByModelingPower());
  // AlignedEntryFor makes the same test, but its arguments are evaluated before the call. Testing
  // here avoids computing DModX for an entry that is already valid.
  const auto found = alignedDModX.find(a);
  if (found != alignedDModX.end() && found->second && found->second->flag1 == n && found->second->flag2 == w)
    return *found->second;
  return AlignedEntryFor(alignedDModX, a, n, w, true, GetDModX(a, weighted, normalized));
}

const NCDataMatrix<float>* NCBatchModel::GetAlignedDModX(int a, TriState::State normalized,
                                                         TriState::State weighted) const {
  return &DModXEntry(a, normalized, weighted).aligned;
}

const NCDataVector<float>* NCBatchModel::GetAlignedDModXAverage(int a, TriState::State normalized,
                                                                TriState::State weighted) const {
  return &DModXEntry(a, normalized, weighted).average;
}

const NCDataVector<float>* NCBatchModel::GetAlignedDModXStdDev(int a, TriState::State normalized,
                                                               TriState::State weighted) const {
  return &DModXEntry(a, normalized, weighted).stdDev;
}

// Works as DModXEntry does, with the predicted Y. The default of the first flag is the opposite of
// the scaled option.
const NCBatchModel::AlignedEntry& NCBatchModel::YPredEntry(int a, TriState::State first,
                                                           TriState::State second) const {
  const bool f = TriState::Resolve(first, !options.IsScaled());
  const bool s = TriState::Resolve(second, options.IsUntransformed());
  const auto found = alignedYPred.find(a);
  if (found != alignedYPred.end() && found->second && found->second->flag1 == f && found->second->flag2 == s)
    return *found->second;
  const NCDataMatrix<float> Y = GetYPred(a, first, second);
  // Only the first Y column is aligned. Without columns the vector is empty, and every batch then
  // gets a row of missing values.
  const NCDataVector<float> y = Y.SizeColumns() >= 1 ? Y.GetColumn(1) : NCDataVector<float>();
  return AlignedEntryFor(alignedYPred, a, f, s, true, y);
}

const NCDataMatrix<float>* NCBatchModel::GetAlignedYPred(int a, TriState::State first, TriState::State second) const {
  return &YPredEntry(a, first, second).aligned;
}

const NCDataVector<float>* NCBatchModel::GetAlignedYPredAverage(int a, TriState::State first,
                                                                TriState::State second) const {
  return &YPredEntry(a, first, second).average;
}

const NCDataVector<float>* NCBatchModel::GetAlignedYPredStdDev(int a, TriState::State first,
                                                               TriState::State second) const {
  return &YPredEntry(a, first, second).stdDev;
}

// Stream record "BATCHMODEL".

bool NCBatchModel::UStreamableStartWrite(std::ostream& s) {
  // The flag is shared by writing and reading. Until UStreamableReset clears it, a further call of
  // either returns true without touching the stream.
  if (batchStreamStarted) return true;
  batchStreamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCBatchModel::UStreamableStartRead(std::istream& s) {
  if (batchStreamStarted) return true;
  batchStreamStarted = true;
  // Does not read the base classes itself: UStreamableRead does so, unlike on the writing side,
  // where UStreamableWriteBases is a step of its own.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCBatchModel::UStreamableReset() {
  batchStreamStarted = false;
  NCPLSModel::UStreamableReset();
}

bool NCBatchModel::UStreamableWriteBases(std::ostream& s) { return NCPLSModel::UStreamableStartWrite(s); }

bool NCBatchModel::UStreamableReadBases(std::istream& s) { return NCPLSModel::UStreamableStartRead(s); }

bool NCBatchModel::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 2);
  // The aligner goes into entry 1, the entry from which ReadBatchDirectory takes it.
  dir.GetOutput(1) << static_cast<const UStreamBase&>(aligner);
  dir.Close();
  return s.good();
}

bool NCBatchModel::UStreamableRead(std::istream& s) {
  // Aligned values of the earlier state must not be served for the model about to be read.
  InternalClear();
  if (!UStreamableReadBases(s)) return false;
  const int version = GetUStreamVersionNumber();
  // Version 1 has no directory: a byte tells whether a matrix follows, then comes the aligner. The
  // matrix is not used but must be read, or the aligner would start at the wrong place in the
  // stream.
  if (version == 1) {
    std::uint8_t flag = 0;
    if (!WorksetStream::ReadByte(flag, s)) return false;
    if (flag != 0) {
      NCDataMatrix<float> dropped;
      s >> dropped;
    }
    s >> static_cast<UStreamBase&>(aligner);
    return s.good();
  }
  if (version == 2) return ReadBatchDirectory(s);
  // Any other version is refused, as its layout is not known here.
  return false;
}

// Turns an OvStreamError from the directory or the aligner into false, the way the other read
// methods report failure. Other exceptions pass through to the caller.
bool NCBatchModel::ReadBatchDirectory(std::istream& s) {
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(static_cast<UStreamBase&>(aligner), dir, 1, true);
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return s.good();
}
