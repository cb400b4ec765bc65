/*
 * Holds what a projection model knows after a number of components (scores, loadings, sums of
 * squares, cross-validation sets and per-component statistics) and writes it to and reads it from
 * the "PModel" record. LoadData sets the state for zero components from the workset; PostComponent
 * then adds the entries of one fitted component, formed from its residuals. Both sum through
 * SumSquaresKeepingRows, which keeps the row sums so that SummedRowsOf can hand them out for the
 * same matrix. Large cross-validation score sets may be parked outside memory under their index in
 * tCVSets, so tCVSets and parkedTCVSets must change together. Reading accepts record versions 1 to
 * 3 and passes members of older records on to the derived class.
 */
#include "model/projection/ProjectionModel.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "model/info/ModelInfo.h"
#include "model/project/ModelProject.h"
#include "model/tags/ModelStreamTags.h"
#include "model/utilities/RecordAtOffset.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataVectorUtilities.h"
#include "numeric/containers/ThreadingControl.h"
#include "platform/ncutil/NCError.h"
#include "streams/persist/BytesAtOffset.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/LanguageString.h"
#include "utilities/streamsource/OvStreamSource.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/PSData.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ProjectionModel, ModelStreamTags::ProjectionModelTag.version,
                           ModelStreamTags::ProjectionModelTag.magic)

namespace {

// Puts value at 1-based position pos, moving later elements up; positions
// beyond the end are filled with missing values first.
void InsertStatistic(NCDataVector<float>& v, int pos, float value) {
  if (pos < 1) return;
  // With 2 values and pos 5 the vector first grows to 4, the new places missing, and the value
  // then becomes the fifth. pos = Size() + 1 is a plain append and needs no filling.
  if (pos > v.Size() + 1) v.Resize(pos - 1, NCMisVal<float>);
  v.InsertValues(pos, 1, value);
}

// The integer counterpart of InsertStatistic; -99 is the missing value of this vector type and
// fills the gap.
void InsertIntStatistic(NCIntegralVector<int, -99>& v, int pos, int value) {
  if (pos < 1) return;
  if (pos > v.Size() + 1) v.resize(pos - 1, -99);
  v.InsertValues(pos, 1, value);
}


// Gives the copy a part of its own, since both models hold theirs in a unique_ptr. Null stays
// null, so a part that is absent in the source is absent in the copy.
template <class T>
std::unique_ptr<T> CopyOwnedModelPart(const T* source) {
  return source != nullptr ? std::make_unique<T>(*source) : nullptr;
}

// Keeps the order of the sets, on which the indexes in the copied parkedTCVSets depend.
std::unique_ptr<ProjectionModel::MatrixVector> CopyMatrixVector(const ProjectionModel::MatrixVector* source) {
  return source != nullptr ? std::make_unique<ProjectionModel::MatrixVector>(*source) : nullptr;
}

void WriteModelByte(std::uint8_t value, std::ostream& s) { WriteBytes(&value, 1, s); }

}  // namespace

// Null givenOptions leaves the options at their default construction.
ProjectionModel::ProjectionModel(int number, ModelProject* owner, const NCModelOptions* givenOptions)
    : modelNumber(number), project(owner), cache(owner) {
  if (givenOptions != nullptr) options = *givenOptions;
}

// The row sums kept for SummedRowsOf and the formed record of the column terms are not taken over:
// the copy forms its own when it needs them. A member added to the class has to be added here as
// well, or the copy starts with its default.
ProjectionModel::ProjectionModel(const ProjectionModel& other)
    : UStreamBase(),
      ConstructDestructMessage(other),
      PredictionModelCalculations(other),
      NCProjectBaseProjectionModelAccess(other),
      ModelPredictionBase(other),
      CVGroups_ProjectionModelAccess(other),
      modelNumber(other.modelNumber),
      project(other.project),
      components(other.components),
      obsIDs(other.obsIDs),
      xTerms(CopyOwnedModelPart(other.xTerms.get())),
      ssX(other.ssX),
      ssVarX(other.ssVarX),
      q2(other.q2),
      q2Cum(other.q2Cum),
      q2Lim(other.q2Lim),
      eigenValues(other.eigenValues),
      tMax(other.tMax),
      tMin(other.tMin),
      tMean(other.tMean),
      tSS(other.tSS),
      tCVSets(CopyMatrixVector(other.tCVSets.get())),
      pCVSets(CopyMatrixVector(other.pCVSets.get())),
      parkedTCVSets(other.parkedTCVSets),
      parksCVScoreSets(other.parksCVScoreSets),
      iterations(other.iterations),
      classes(CopyOwnedModelPart(other.classes.get())),
      xCentered(other.xCentered),
      reconstructable(other.reconstructable),
      nonMissingX(other.nonMissingX),
      options(other.options),
      significance(other.significance),
      hierarchicalBaseType(other.hierarchicalBaseType),
      observationCVGroups(CopyOwnedModelPart(other.observationCVGroups.get())),
      cache(other.cache),
      eigenSS(other.eigenSS),
      xLoadings(other.xLoadings),
      xScores(other.xScores) {}

ProjectionModel::~ProjectionModel() = default;

ClassID* ProjectionModel::GetClassID() {
  static ClassID id("ProjectionModel");
  return &id;
}

// Walks up the class chain by level: 0 is this class, 1 is ConstructDestructMessage, and higher
// levels are passed on with one taken off at each step.
ClassID* ProjectionModel::IsClass(int level) const {
  if (level <= 0) return GetClassID();
  return ConstructDestructMessage::IsClass(level - 1);
}

// The object deletes itself when the count falls to zero, so a counted model must have been made
// with new, and the caller must not touch it after its own release.
void ProjectionModel::DecrementUseCount() const {
  if (--useCount <= 0) delete this;
}

int ProjectionModel::SizeXTerms() const { return xTerms ? xTerms->Size() : 0; }

// Scores are stored with a row per component and a column per observation. A model cut back from 5
// components to 2 still stores 5 rows and gives the first 2 here. With none in use the result has
// no rows but keeps the number of observations as its column count.
NCDataMatrix<float> ProjectionModel::GetT() const {
  if (xScores.SizeRows() <= components) return xScores;
  return components > 0 ? xScores.GetRowSubMatrix(1, components) : NCDataMatrix<float>(0, xScores.SizeColumns(), 0.0f);
}

// Row 1 belongs to zero components, hence the shift by one: after 2 components there are 3 rows, a
// = 2 gives row 3 and a = 3 gives an empty vector.
NCDataVector<float> ProjectionModel::GetSSVarX(int a) const {
  if (a + 1 < 1 || a + 1 > ssVarX.SizeRows()) return NCDataVector<float>();
  return ssVarX[a + 1];
}

// There is no entry for zero components, so here a is the position itself. -99 stands for no
// value, as in GetSignificance.
int ProjectionModel::GetIterations(int a) const { return a >= 1 && a <= iterations.Size() ? iterations[a] : -99; }

int ProjectionModel::GetSignificance(int a) const {
  return a >= 1 && a <= significance.Size() ? significance[a] : -99;
}

int ProjectionModel::GetCVRounds() const { return options.IsCVWhenFitting() ? options.GetCVRounds() : 0; }

// Yes cannot force a reconstruction on data that does not allow it; it merely overrides the
// option. FollowOptions needs both the data and the option to agree.
bool ProjectionModel::ReconstructWavelets(TriState::State state) const {
  if (state == TriState::Yes) return reconstructable;
  if (state == TriState::FollowOptions) return reconstructable && options.IsReconstructWavelets();
  return false;
}

void ProjectionModel::ClearCache() { cache.ClearCache(); }

// Returns the model to the state before its data was loaded. The options and the observation
// groups for cross validation are left alone, so a model loaded again is cross-validated with the
// same settings.
void ProjectionModel::Clear() {
  components = 0;
  obsIDs.Clear();
  ssX.Clear();
  ssVarX.Clear();
  for (NCDataVector<float>* v : {&q2, &q2Cum, &q2Lim, &eigenValues, &tMax, &tMin, &tMean, &tSS}) v->Clear();
  iterations.Clear();
  significance.Clear();
  eigenSS.Clear();
  xLoadings.Clear();
  xScores.Clear();
  xTerms.reset();
  xTermsRecord.Forget();
  tCVSets.reset();
  // Parked sets are found by their index in tCVSets; entries left here would be taken for the sets
  // of the next fit.
  parkedTCVSets.Forget();
  pCVSets.reset();
  classes.reset();
  xCentered = true;
  reconstructable = false;
  nonMissingX = 0;
  hierarchicalBaseType = 0;
  ClearCache();
}

NCIntegralVector<int, -99> ProjectionModel::GetObservationCVGroupsVector() const {
  if (observationCVGroups) return *observationCVGroups;
  const int n = SizeObservations();
  // No more groups than observations: 7 rounds with 5 observations ask for 5 groups.
  return GetDeafultCVGroupsVector(n, std::min(options.GetCVRounds(), n));
}

void ProjectionModel::LoadWSData() {
  // The data is fetched before Clear, so that a project without data for this model leaves the
  // model as it was.
  std::unique_ptr<PSData> data(project != nullptr ? project->GetPSData(modelNumber) : nullptr);
  if (!data) throw NCError(CString(LanguageString::Get(10049)));
  Clear();
  LoadData(*data);
}

// Expects a cleared model: the sums of squares are appended and the total is inserted at position
// 1, so a second call without Clear would leave two entries for zero components.
void ProjectionModel::LoadData(const PSData& data) {
  const BlockData* x = data.GetXData();
  if (x == nullptr) throw NCError(CString(LanguageString::Get(10049)));
  const NCDataMatrix<float>& X = x->values;
  nonMissingX = X.SizeRows() * X.SizeColumns() - X.GetNumMisVal();
  reconstructable = data.IsReconstructable();
  xTerms = std::make_unique<ColumnTerms>(x->terms);
  xTermsRecord.Forget();
  obsIDs = data.GetObsIDs() != nullptr ? *data.GetObsIDs() : NCIntegralVector<unsigned long, 0>();
  xCentered = x->centered;
  std::vector<double> columnSS;
  SumSquaresKeepingRows(X, columnSS);
  UpdateSS(X, ssVarX, ssX, -1, &columnSS);
  // For centered data the sum of squares about zero is already the one about the column means, and
  // ssX[1] from UpdateSS serves. Otherwise the sum about the means has to be formed separately.
  const float total = xCentered ? ssX[1] : NCFiniteOrMisVal<float>(X.GetSSAroundColumnMeans());
  eigenSS.InsertValues(1, 1, total);
  if (data.GetClasses() != nullptr)
    classes = std::make_unique<NCIntegralVector<int, -99>>(*data.GetClasses());
  else
    classes.reset();
}

// Gives the column sums to the caller and keeps the row sums together with a copy of E, by which
// SummedRowsOf later recognises the matrix. The sums come from the fitter if it has them,
// otherwise from one read of E.
void ProjectionModel::SumSquaresKeepingRows(const NCDataMatrix<float>& E, std::vector<double>& columnSS) {
  ForgetSummedRows();
  // The vectors of sums are indexed from 1 with place 0 unused, so their size is one more than the
  // count.
  const std::size_t n = static_cast<std::size_t>(E.SizeRows()) + 1, k = static_cast<std::size_t>(E.SizeColumns()) + 1;
  const NCDataMatrix<float>::Squares* formed = FitterResidualSquares(E);
  if (formed != nullptr && formed->rows.size() == n) {
    // The fitter's deflation summed them from its own read of each row.
    if (!TakeFitterResidualRowSquares(E, summedResidualRowSS)) summedResidualRowSS = formed->rows;
    summedResiduals = E;
    columnSS = formed->columns.size() == k ? formed->columns : E.GetColumnsSS(0);
    return;
  }
  // When the joint read is not possible, summedResiduals stays empty, so that SummedRowsOf finds
  // no match for a filled E and the caller sums the rows itself.
  if (E.GetColumnsAndRowsSS(columnSS, summedResidualRowSS))
    summedResiduals = E;
  else
    columnSS = E.GetColumnsSS(0);
}

// By default the fitter has formed no sums, and SumSquaresKeepingRows reads the matrix itself.
const NCDataMatrix<float>::Squares* ProjectionModel::FitterResidualSquares(const NCDataMatrix<float>&) const {
  return nullptr;
}

// False makes SumSquaresKeepingRows copy the row sums instead of taking them over.
bool ProjectionModel::TakeFitterResidualRowSquares(const NCDataMatrix<float>&, std::vector<double>&) { return false; }

// Compares where the rows are stored, not their values: two matrices with equal numbers in
// separate storage count as different. For the kept row sums such a false costs another summing,
// not a wrong result.
bool ProjectionModel::SameRowStorage(const NCDataMatrix<float>& a, const NCDataMatrix<float>& b) {
  if (a.SizeRows() != b.SizeRows() || a.SizeColumns() != b.SizeColumns()) return false;
  // Copies of one matrix share its row array: no row need be looked at
  // (a walk through a tall table's row objects costs a read of them all).
  if (a.SizeRows() > 0 && &a[1] == &b[1]) return true;
  for (int i = 1; i <= a.SizeRows(); ++i)
    if (a[i].GetVector() != b[i].GetVector()) return false;
  return true;
}

// Null means that the kept sums belong to another matrix or that there are none. The pointer
// refers to a member that the next SumSquaresKeepingRows or ForgetSummedRows replaces, so it must
// not be held across those calls.
const std::vector<double>* ProjectionModel::SummedRowsOf(const NCDataMatrix<float>& E) const {
  if (summedResidualRowSS.size() != static_cast<std::size_t>(E.SizeRows()) + 1 || !SameRowStorage(summedResiduals, E))
    return nullptr;
  return &summedResidualRowSS;
}

void ProjectionModel::ForgetSummedRows() {
  summedResiduals = NCDataMatrix<float>();
  // The swap with an empty vector gives the memory back, which clear() need not do.
  std::vector<double>().swap(summedResidualRowSS);
}

// With row below 1 a new row is appended to ssVar and an entry to ss; otherwise the given row is
// overwritten. Columns whose sum is missing or not finite are stored as missing and left out of
// the total.
void ProjectionModel::UpdateSS(const NCDataMatrix<float>& residuals, NCDataMatrix<float>& ssVar,
                               NCDataVector<float>& ss, int row, const std::vector<double>* columnSS) {
  if (row < 1) {
    if (ssVar.SizeRows() == 0) {
      ssVar.SetSize(1, residuals.SizeColumns());
    } else {
      ssVar.Resize(ssVar.SizeRows() + 1, residuals.SizeColumns());
    }
    ss.push_back(NCMisVal<float>);
    row = ssVar.SizeRows();
  }
  double total = 0;
  // Sums handed in are used if they fit the matrix, 4 values for 3 columns because place 0 is
  // unused; otherwise they are formed here.
  const std::vector<double> sums =
      columnSS != nullptr && columnSS->size() == static_cast<std::size_t>(residuals.SizeColumns()) + 1
          ? *columnSS
          : residuals.GetColumnsSS(0);
  for (int k = 1; k <= residuals.SizeColumns(); ++k) {
    const float value = NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(k)]);
    ssVar(row, k, value);
    if (!IsNCMisVal(value)) total += value;
  }
  if (row <= ss.Size()) ss(row, static_cast<float>(total));
}

// Enters component a into the statistics. Sums of squares also have an entry for zero components
// and go to position a + 1, the others to a: component 3 writes ssX[4] and q2[3]. Entries are
// inserted, not overwritten, so posting the same component twice would push the first one up
// instead of replacing it.
void ProjectionModel::PostComponent(int a, const NCDataMatrix<float>& T, const NCDataMatrix<float>* pCV,
                                    const NCDataMatrix<float>* tCV, float q2Value, float q2CumValue, float q2LimValue,
                                    int iterationCount) {
  const NCDataMatrix<float> E = GetXResiduals(a, false, false, TriState::No, TriState::No);
  NCDataVector<float> columnSS(E.SizeColumns(), NCMisVal<float>);
  double total = 0;
  // The rows' sums of squares come from the same read for the distances
  // that follow, instead of a read of their own.
  std::vector<double> sums;
  SumSquaresKeepingRows(E, sums);
  for (int k = 1; k <= E.SizeColumns(); ++k) {
    const float value = NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(k)]);
    columnSS(k, value);
    if (!IsNCMisVal(value)) total += value;
  }
  InsertStatistic(eigenSS, a + 1,
                  xCentered ? static_cast<float>(total) : NCFiniteOrMisVal<float>(E.GetSSAroundColumnMeans()));
  InsertStatistic(ssX, a + 1, static_cast<float>(total));
  // InsertRow needs the rows before it to exist. With 1 row and a = 3 the matrix first grows to 3
  // rows, and the new one becomes the fourth.
  if (a + 1 > ssVarX.SizeRows() + 1) ssVarX.Resize(a, columnSS.Size());
  // A matrix without rows gets its column count here, so that it matches the row inserted next.
  if (ssVarX.SizeRows() == 0) ssVarX.SetSize(0, columnSS.Size());
  ssVarX.InsertRow(a + 1, columnSS);
  InsertStatistic(q2, a, q2Value);
  InsertStatistic(q2Cum, a, q2CumValue);
  InsertStatistic(q2Lim, a, q2LimValue);
  InsertStatistic(eigenValues, a, CalculateEigenValue(a));
  // T has a row per component; if it has none for a, the four score statistics get no entry.
  if (a >= 1 && a <= T.SizeRows()) {
    const NCDataVector<float>& row = T[a];
    float largest = NCMisVal<float>, smallest = NCMisVal<float>;
    row.GetMinMax(smallest, largest);
    const double mean = row.GetMean();
    InsertStatistic(tMax, a, largest);
    InsertStatistic(tMin, a, smallest);
    InsertStatistic(tMean, a, NCFiniteOrMisVal<float>(mean));
    // The sum of squares is taken about the mean just found, not about zero.
    InsertStatistic(tSS, a, NCFiniteOrMisVal<float>(row.GetSS(mean)));
  }
  InsertIntStatistic(iterations, a, iterationCount);
  if (pCV != nullptr || tCV != nullptr) {
    // KeepCVSets empties the matrix it is given for the scores, so it gets a copy and the caller's
    // const matrix stays whole.
    NCDataMatrix<float> scores;
    if (tCV != nullptr) scores = *tCV;
    KeepCVSets(pCV, tCV != nullptr ? &scores : nullptr);
  }
  // Catches a model whose count was not set by LoadData. The residuals stand in for X here.
  if (nonMissingX == 0) nonMissingX = E.SizeRows() * E.SizeColumns() - E.GetNumMisVal();
  // Judged last, once the Q2 values and sums of squares of this component have been entered. The
  // result is appended, so components must be posted in order for GetSignificance(a) to find the
  // right one.
  significance.push_back(static_cast<int>(GetSignificance()));
}

// Adds the sets of one component. pCV is copied, while the contents of tCV are moved out by a
// swap, so the caller is left with an empty matrix and the large score set is not copied.
void ProjectionModel::KeepCVSets(const NCDataMatrix<float>* pCV, NCDataMatrix<float>* tCV) {
  if (pCV != nullptr) {
    if (!pCVSets) pCVSets = std::make_unique<MatrixVector>();
    pCVSets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>(*pCV)));
  }
  if (tCV != nullptr) {
    if (!tCVSets) tCVSets = std::make_unique<MatrixVector>();
    tCVSets->push_back(OvPointer<NCDataMatrix<float>>(new NCDataMatrix<float>()));
    tCVSets->back()->swap(*tCV);
    // Comes after push_back because size() - 1 is then the index of the new set, the same index by
    // which WriteMatrixVector and the reader find it.
    if (parksCVScoreSets) parkedTCVSets.Park(tCVSets->size() - 1, *tCVSets->back());
  }
}

void ProjectionModel::SetModelOptions(const NCModelOptions* newOptions) {
  if (newOptions == nullptr) return;
  // Q2 values exist that were formed with the present rounds, so these two settings are fixed
  // until the model is cleared. The check comes before any change, and a refused call leaves
  // model, caches and stream as they were.
  if (q2.Size() > 0 && (newOptions->GetCVRounds() != options.GetCVRounds() ||
                        newOptions->IsCVWhenFitting() != options.IsCVWhenFitting()))
    throw NCError(CString(LanguageString::Get(10207)));
  // Compares just the part of the options that predictions use. If it differs, the project's
  // cached predictions for this model are dropped too; for other options the model's own cache is
  // enough.
  if (static_cast<const NCPredictionOptions&>(*newOptions) != static_cast<const NCPredictionOptions&>(options)) {
    if (project != nullptr) project->DumpCachedPredictions(modelNumber);
    cache.ClearCache();
  } else if (*newOptions != options) {
    // Derived matrices may depend on any option (residual type, limits):
    // none outlives a change.
    cache.ClearCache();
  }
  // Must come before the rest, since both the model information and the stream record are written
  // from this object. A model without a project has neither and is finished here.
  options = *newOptions;
  if (project == nullptr) return;
  std::unique_ptr<ModelInfo> info(project->GetModelInfo(modelNumber));
  if (info) {
    info->UpdateModelInfo(this);
    project->SaveModelInfo(info.get(), ModelChangeInfo::CrossValidationChanged);
  }
  std::unique_ptr<std::ostream> out(
      project->GetDataSource()->GetOStream(project->GetStreamName(NCProjectBase::ModelStream, modelNumber)));
  if (out) *out << *this;
}

// Null groups bring back the default grouping of GetObservationCVGroupsVector; given groups are
// copied. rounds has to agree with the groups, as nothing here compares them.
void ProjectionModel::SetObservationCVGroups(const NCIntegralVector<int, -99>* groups, int rounds) {
  if (q2.Size() > 0) throw NCError(CString("Cross validation groups can only be set if the model is unfitted."));
  observationCVGroups = CopyOwnedModelPart(groups);
  options.cvRounds = rounds;
}

// Stream record "PModel".

bool ProjectionModel::UStreamableStartWrite(std::ostream& s) {
  // The record is written once however many paths through the class hierarchy lead here; later
  // calls report success until UStreamableReset clears the flag.
  if (streamStarted) return true;
  streamStarted = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool ProjectionModel::UStreamableStartRead(std::istream& s) {
  if (streamStarted) return true;
  streamStarted = true;
  // The base record is not read here, unlike in the writing counterpart, because UStreamableRead
  // begins with it.
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void ProjectionModel::UStreamableReset() {
  streamStarted = false;
  UStreamBase::UStreamableReset();
}

bool ProjectionModel::UStreamableWriteBases(std::ostream& s) { return UStreamBase::UStreamableStartWrite(s); }
bool ProjectionModel::UStreamableReadBases(std::istream& s) { return UStreamBase::UStreamableStartRead(s); }

// Writes the count and then the matrices in order. A null vector is written as count 0, which
// ReadMatrixVector gives back as null.
void ProjectionModel::WriteMatrixVector(std::ostream& s, const MatrixVector* vector, const ParkedMatrices* parked) {
  const std::int32_t count = vector != nullptr ? static_cast<std::int32_t>(vector->size()) : 0;
  WorksetStream::WriteInt(count, s);
  if (vector == nullptr) return;
  // A parked matrix is read back for its record only, one at a time: the
  // next one is read on a thread of its own while this one is written.
  using Read = std::unique_ptr<NCDataMatrix<float>>;
  auto readParked = [parked](std::size_t i) {
    const NCMultiThreading::ThreadingControl::SerialScope serial;
    Read m = std::make_unique<NCDataMatrix<float>>();
    if (!parked->Read(i, *m)) m.reset();
    return m;
  };
  auto isParked = [&](std::size_t i) { return parked != nullptr && parked->IsParked(i); };
  // A future from std::async waits in its destructor, so the reading thread cannot outlive this
  // call, even on the early return below.
  std::future<Read> ahead;
  std::size_t aheadIndex = vector->size();
  for (std::size_t i = 0; i < vector->size(); ++i) {
    if (!isParked(i)) {
      s << *(*vector)[i];
      continue;
    }
    // Takes the matrix read ahead if it is this one. With sets 0 and 3 parked, writing 0 starts
    // the read of 3, sets 1 and 2 are written from memory, and the result is collected at 3.
    Read m = aheadIndex == i && ahead.valid() ? ahead.get() : readParked(i);
    // The size of the vector is no valid index and marks that nothing is being read ahead.
    aheadIndex = vector->size();
    std::size_t next = i + 1;
    while (next < vector->size() && !isParked(next)) ++next;
    if (next < vector->size()) {
      try {
        ahead = std::async(std::launch::async, readParked, next);
        aheadIndex = next;
      } catch (const std::system_error&) {
        // No thread to spare: the next one is read when it is written.
      }
    }
    if (!m) {
      // The count is already in the stream, so a set that cannot be brought back must fail the
      // write; leaving it out would shift everything read after it.
      s.setstate(std::ios::badbit);
      return;
    }
    s << *m;
  }
}

namespace {

// The bytes of the matrix record at begin, found from its head alone (the
// "NCDM" tag of the version with a directory, the base record and the
// directory's end, where the record ends); 0 for any other layout or a
// record that would run past limit.
std::size_t StoredMatrixBytes(std::istream& s, std::streamoff begin, std::streamoff limit) {
  // Moves the stream while looking, and may leave it failed; the caller has to seek back to begin,
  // whatever the result.
  std::string tag;
  std::int16_t version = 0;
  if (!ReadBinaryString(tag, s) || tag != NCDataMatrix<float>::MyStreamableData.GetMagicString() ||
      !ReadTwoBytes(&version, 1, s) || version != 4)
    return 0;
  if (!ReadBinaryString(tag, s) || tag != UStreamBase::MyStreamableData.GetMagicString() ||
      !ReadTwoBytes(&version, 1, s))
    return 0;
  // The directory's own reader checks its header and leaves the stream at
  // the end of its data, which is where the record ends.
  {
    // The block ends the directory reader's life before the position is asked for.
    InputStreamDirectory directory(s);
    if (!s.good()) return 0;
  }
  const std::streamoff end = s.tellg();
  if (end <= begin || end > limit) return 0;
  return static_cast<std::size_t>(end - begin);
}

// The score sets of the rounds as ReadMatrixVector reads them, but those as
// large as the parking size left unread: each record is kept in parked as
// it stands (entryBytes from the stream's position hold the vector), and
// read when it is asked for. Reports and most plots never ask; a record
// that does not read then is not available, as a set that cannot be
// brought back.
ProjectionModel::MatrixVector* ReadScoreSetsKeepingLarge(std::istream& s, std::uint32_t entryBytes,
                                                         ParkedMatrices& parked) {
  const std::streamoff start = s.good() ? static_cast<std::streamoff>(s.tellg()) : -1;
  // Without a position or a size there is no limit to check records against, so the sets are read
  // into memory in the ordinary way.
  if (start < 0 || entryBytes == 0) return ProjectionModel::ReadMatrixVector(s);
  const std::streamoff limit = start + static_cast<std::streamoff>(entryBytes);
  std::int32_t count = 0;
  if (!WorksetStream::ReadInt(count, s) || count <= 0) return nullptr;
  auto result = std::make_unique<ProjectionModel::MatrixVector>();
  const std::size_t least = ParkedMatrices::GetParkingCells() * sizeof(float);
  // A record goes to the scratch file while the next one is read, from the
  // one of two buffers that is not being written.
  std::string records[2];
  // Must stay declared after records: it is destroyed first, and its future then waits for the
  // writing thread while the buffer that thread reads still exists.
  struct Pending {
    std::future<bool> kept;
    std::size_t index = 0;
    std::streamoff begin = 0;
    const std::string* record = nullptr;
  } pending;
  bool keeping = true;
  // Reads a matrix from bytes held in memory, which the view presents at begin, the position they
  // had in the original stream.
  const auto fromBytes = [](const std::string& record, std::streamoff begin, NCDataMatrix<float>& m) {
    BytesAtOffset view(record.data(), record.size(), begin);
    std::istream in(&view);
    in >> m;
    return !in.fail();
  };
  // The record being written, once written; one the scratch file did not
  // take is read from its bytes instead, and the rest are read as they come.
  const auto settle = [&]() {
    // get() uses the future up, so settling twice does no harm: the second call finds nothing
    // pending and returns true.
    if (!pending.kept.valid() || pending.kept.get()) return true;
    keeping = false;
    return fromBytes(*pending.record, pending.begin, *(*result)[pending.index]);
  };
  for (std::int32_t i = 0; i < count && s.good(); ++i) {
    OvPointer<NCDataMatrix<float>> m(new NCDataMatrix<float>);
    const std::streamoff begin = static_cast<std::streamoff>(s.tellg());
    const std::size_t bytes = keeping && begin >= 0 ? StoredMatrixBytes(s, begin, limit) : 0;
    bool read = false;
    // The test against 0 matters when the parking size is 0, where the 0 for an unknown layout
    // would otherwise pass as large enough.
    if (bytes >= least && bytes > 0) {
      // The other buffer may still be on its way to the scratch file and must not be resized.
      std::string& record = pending.record == &records[0] ? records[1] : records[0];
      record.resize(bytes);
      read = s.seekg(begin) && s.read(record.data(), static_cast<std::streamsize>(bytes));
      // Waits for the previous record, so that at most one is being written. This may turn keeping
      // off, which is why it is tested again on the next line; the present record is then read
      // from its bytes.
      if (read && !settle()) return nullptr;
      if (read && keeping) {
        // The place that m gets in push_back below. For a kept record m goes in empty and holds
        // the place, so that positions in the vector and in parked agree.
        const std::size_t index = result->size();
        pending.kept = std::async(std::launch::async, [&parked, &record, index, begin] {
          return parked.Keep(index, record.data(), record.size(), begin);
        });
        pending.index = index;
        pending.begin = begin;
        pending.record = &record;
      } else if (read && !fromBytes(record, begin, *m)) {
        return nullptr;
      }
    }
    if (!read) {
      // Finding the size or reading the bytes may have left the stream failed or at another
      // position. It is cleared and set back to the start of the record before the matrix is read
      // normally.
      s.clear();
      if (begin < 0 || !s.seekg(begin)) break;
      s >> *m;
    }
    if (!s.good()) break;
    result->push_back(m);
  }
  // The last record is still pending after the loop, and a failure to keep it is made good here,
  // before the result is handed over.
  const bool settled = settle();
  if (!settled || !s.good() || static_cast<std::int32_t>(result->size()) != count) return nullptr;
  return result.release();
}

}  // namespace

// The caller owns the result. Null stands for an empty vector as well as for a failed read, so the
// caller has to look at the stream to tell them apart.
ProjectionModel::MatrixVector* ProjectionModel::ReadMatrixVector(std::istream& s) {
  std::int32_t count = 0;
  if (!s.good() || !WorksetStream::ReadInt(count, s) || count <= 0) return nullptr;
  auto result = std::make_unique<MatrixVector>();
  for (std::int32_t i = 0; i < count && s.good(); ++i) {
    OvPointer<NCDataMatrix<float>> m(new NCDataMatrix<float>);
    s >> *m;
    if (!s.good()) return nullptr;
    result->push_back(m);
  }
  return result.release();
}

bool ProjectionModel::UStreamableWrite(std::ostream& s) {
  // The entry numbers are the format and must match ReadStreamDirectory. Entries 2 and 5 are left
  // out: records before version 3 hold the number of computed components and the old distances
  // there, so the numbers cannot be given to anything else.
  OutputStreamDirectory dir(s, 28);
  WorksetStream::WriteInt(modelNumber, dir.GetOutput(0));
  WorksetStream::WriteInt(components, dir.GetOutput(1));
  dir.GetOutput(3) << obsIDs;
  // The column terms, a record of a thousand small ones for a wide table
  // written once per component, go to the stream in one write, formed once
  // and written again from memory while the terms stay.
  if (xTerms) xTermsRecord.Write(dir.GetOutput(4), *xTerms);
  dir.GetOutput(6) << ssX;
  dir.GetOutput(7) << ssVarX;
  const NCDataVector<float>* perComponent[] = {&q2, &q2Cum, &q2Lim, &eigenValues, &tMax, &tMin, &tSS, &tMean};
  // tSS comes before tMean here, unlike in the constructor and Clear; both readers use this same
  // order.
  for (int i = 0; i < 8; ++i) dir.GetOutput(static_cast<unsigned short>(8 + i)) << *perComponent[i];
  dir.GetOutput(16) << iterations;
  WorksetStream::WriteByte(xCentered, dir.GetOutput(17));
  WorksetStream::WriteByte(reconstructable, dir.GetOutput(18));
  // Absent parts get no entry, and the reader resets the member when it finds none.
  if (tCVSets) WriteMatrixVector(dir.GetOutput(19), tCVSets.get(), &parkedTCVSets);
  if (pCVSets) WriteMatrixVector(dir.GetOutput(20), pCVSets.get());
  if (classes) dir.GetOutput(21) << *classes;
  dir.GetOutput(22) << significance;
  WorksetStream::WriteInt(nonMissingX, dir.GetOutput(23));
  dir.GetOutput(24) << options;
  // Stored as an unsigned byte and read back through a signed one: -1 is written as 255 and
  // becomes -1 again.
  WriteModelByte(static_cast<std::uint8_t>(hierarchicalBaseType), dir.GetOutput(25));
  if (observationCVGroups) dir.GetOutput(26) << *observationCVGroups;
  dir.GetOutput(27) << eigenSS;
  dir.GetOutput(28) << xLoadings;
  dir.GetOutput(29) << xScores;
  dir.Close();
  return s.good();
}

// Reads the entries by number and turns a stream error into false. Members read before the error
// keep their new values, so after false the model is a mixture and must be cleared or read again.
bool ProjectionModel::ReadStreamDirectory(std::istream& s, OldMembers& old) {
  const int version = GetUStreamVersionNumber();
  try {
    InputStreamDirectory dir(s);
    if (!s.good()) return false;
    ReadFromStreamDir(modelNumber, dir, 0, true);
    ReadFromStreamDir(components, dir, 1, true);
    if (version < 3) ReadFromStreamDir(old.calculatedComponents, dir, 2, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(obsIDs), dir, 3, true);
    auto terms = std::make_unique<ColumnTerms>();
    if (WorksetStream::ReadPresentObject(*terms, dir, 4))
      xTerms = std::move(terms);
    else
      xTerms.reset();
    // The record kept in memory was formed from the previous terms and would otherwise be written
    // in place of the new ones.
    xTermsRecord.Forget();
    if (version < 3) ReadFromStreamDir(static_cast<UStreamBase&>(old.dmod), dir, 5, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ssX), dir, 6, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(ssVarX), dir, 7, true);
    NCDataVector<float>* perComponent[] = {&q2, &q2Cum, &q2Lim, &eigenValues, &tMax, &tMin, &tSS, &tMean};
    for (int i = 0; i < 8; ++i)
      ReadFromStreamDir(static_cast<UStreamBase&>(*perComponent[i]), dir, static_cast<unsigned short>(8 + i), true);
    ReadFromStreamDir(static_cast<UStreamBase&>(iterations), dir, 16, true);
    std::uint8_t flag = 0;
    WorksetStream::ReadByteEntry(flag, dir, 17, true);
    xCentered = flag != 0;
    WorksetStream::ReadByteEntry(flag, dir, 18, true);
    reconstructable = flag != 0;
    tCVSets.reset();
    parkedTCVSets.Forget();
    if (std::istream* in = dir.GetInput(19)) {
      tCVSets.reset(ReadScoreSetsKeepingLarge(*in, dir.GetEntrySize(19), parkedTCVSets));
      // Some records may have been kept before the reading failed; without their vector they must
      // not stay.
      if (!tCVSets) parkedTCVSets.Forget();
      // Null sets are valid for a stored count of zero, so the state of the stream decides whether
      // this was an error.
      if (!in->good()) throw OvStreamError(CString("Error when reading from stream"));
    }
    pCVSets.reset();
    if (std::istream* in = dir.GetInput(20)) {
      pCVSets.reset(ReadMatrixVector(*in));
      if (!in->good()) throw OvStreamError(CString("Error when reading from stream"));
    }
    auto classVector = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*classVector, dir, 21))
      classes = std::move(classVector);
    else
      classes.reset();
    ReadFromStreamDir(static_cast<UStreamBase&>(significance), dir, 22, true);
    ReadFromStreamDir(nonMissingX, dir, 23, true);
    ReadFromStreamDir(static_cast<UStreamBase&>(options), dir, 24, true);
    WorksetStream::ReadByteEntry(flag, dir, 25, true);
    hierarchicalBaseType = static_cast<std::int8_t>(flag);
    auto groups = std::make_unique<NCIntegralVector<int, -99>>();
    if (WorksetStream::ReadPresentObject(*groups, dir, 26))
      observationCVGroups = std::move(groups);
    else
      observationCVGroups.reset();
    NCDataVector<float> storedEigenSS;
    // A record without this entry takes the plain sums of squares instead, as ReadFlatLayout does.
    if (WorksetStream::ReadPresentObject(storedEigenSS, dir, 27))
      eigenSS = storedEigenSS;
    else
      eigenSS = ssX;
    if (version == 3) {
      ReadFromStreamDir(static_cast<UStreamBase&>(xLoadings), dir, 28, true);
      ReadFromStreamDir(static_cast<UStreamBase&>(xScores), dir, 29, true);
    }
    dir.Close();
  } catch (const OvStreamError&) {
    return false;
  }
  return true;
}

// Version 1 has no directory: the values follow one another in a fixed order, and optional parts
// are preceded by a byte that tells whether they are there. Each read depends on the one before,
// so none can be moved or skipped.
bool ProjectionModel::ReadFlatLayout(std::istream& s, OldMembers& old) {
  xTerms.reset();
  xTermsRecord.Forget();
  tCVSets.reset();
  parkedTCVSets.Forget();
  pCVSets.reset();
  classes.reset();
  std::int32_t value = 0;
  std::uint8_t flag = 0;
  if (!WorksetStream::ReadInt(value, s)) return false;
  modelNumber = value;
  if (!WorksetStream::ReadInt(value, s)) return false;
  components = value;
  if (!WorksetStream::ReadInt(value, s)) return false;
  old.calculatedComponents = value;
  if (!(s >> obsIDs).good() || !WorksetStream::ReadByte(flag, s)) return false;
  if (flag != 0) {
    xTerms = std::make_unique<ColumnTerms>();
    if (!(s >> *xTerms).good()) return false;
  }
  if (!(s >> old.dmod).good() || !(s >> ssX).good() || !(s >> ssVarX).good()) return false;
  eigenSS = ssX;
  NCDataVector<float>* perComponent[] = {&q2, &q2Cum, &q2Lim, &eigenValues, &tMax, &tMin, &tSS, &tMean};
  for (NCDataVector<float>* v : perComponent)
    if (!(s >> *v).good()) return false;
  if (!(s >> iterations).good() || !WorksetStream::ReadByte(flag, s)) return false;
  xCentered = flag != 0;
  if (!WorksetStream::ReadByte(flag, s)) return false;
  reconstructable = flag != 0;
  // The score sets come first in the stream, then the loading sets. They are read fully into
  // memory, with nothing parked.
  for (std::unique_ptr<MatrixVector>* sets : {&tCVSets, &pCVSets}) {
    if (!WorksetStream::ReadByte(flag, s)) return false;
    if (flag != 0) {
      sets->reset(ReadMatrixVector(s));
      if (!s.good()) return false;
    }
  }
  if (!WorksetStream::ReadByte(flag, s)) return false;
  if (flag != 0) {
    classes = std::make_unique<NCIntegralVector<int, -99>>();
    if (!(s >> *classes).good()) return false;
  }
  if (!(s >> significance).good() || !WorksetStream::ReadInt(value, s)) return false;
  nonMissingX = value;
  if (!options.OldRead(s).good() || !WorksetStream::ReadByte(flag, s)) return false;
  hierarchicalBaseType = static_cast<std::int8_t>(flag);
  return s.good();
}

bool ProjectionModel::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  const int version = GetUStreamVersionNumber();
  OldMembers old;
  bool ok = false;
  if (version == 1)
    ok = ReadFlatLayout(s, old);
  else if (version == 2 || version == 3)
    ok = ReadStreamDirectory(s, old);
  else
    return false;
  if (!ok) return false;
  // Index checks: a stored component count beyond the stored scores would
  // send the accessors past the matrices.
  if (components < 0) return false;
  // Done last, so that a derived class taking over the old count and distances finds the members
  // of this class already read. OnionModel is one that does so.
  if (old.calculatedComponents >= 0) SetOldMembersToDerivedClass(old);
  return s.good();
}
