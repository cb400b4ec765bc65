/*
 * Registers the batch plot vectors and computes their data. Each trajectory class passes a
 * description of its differences to TrajectoryData, which fills in the request's defaults, finds
 * the phase model, and then calls one of three accessors: values as measured, values aligned over
 * batches, or control limits. The first entry of mIndexes1 steers this: 0 asks for the limits, -1
 * for all batches, and other values are batch numbers. A prediction-set class passes a limits
 * request on to its model counterpart. The variable importance class takes its own path and reads
 * mIndexes1 as variable numbers.
 */
#include "app/projectdata/BatchVectors.h"

#include <functional>

#include "app/project/OzmiraModelUtilities.h"
#include "app/projectdata/VectorSupport.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/pls/NCPLSModel.h"
#include "model/predictions/NCPredictions.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "project/seriestables/BatchControlLimits.h"
#include "project/seriestables/RowIDs.h"
#include "workset/spec/ColumnTerm.h"

using namespace ozvectors;

namespace batchvectors_local {

// The phase comes in through the second index list and the batches through the first; the masks
// below add a second component or a single variable index to this set.
const std::uint32_t kTrajectory = OzProjectData::UsesComponent1 | OzProjectData::UsesIndexes1 |
                                  OzProjectData::UsesIndexes2 | OzProjectData::UsesAligned;
const std::uint32_t kTwoComponents = kTrajectory | OzProjectData::UsesComponent2;
const std::uint32_t kPredictedTime = kTrajectory | OzProjectData::UsesIndex1;
const std::uint32_t kVariable = OzProjectData::UsesIndex1 | OzProjectData::UsesIndexes1 |
                                OzProjectData::UsesIndexes2 | OzProjectData::UsesAligned;
const std::uint32_t kVIP = OzProjectData::UsesComponent1 | OzProjectData::UsesIndex1 | OzProjectData::UsesIndexes1 |
                           OzProjectData::UsesIndexes2;

// Trajectories start on the aligned axis.
template <class C>
bool RegisterTrajectory(int indexType, std::uint32_t required, bool requiresY = false) {
  // Each class gets its own static, because every instantiation of the template has one. The
  // registry receives its address, so the object must not be a local that ends with the call.
  static C prototype;
  prototype.miKind = 1;
  prototype.meVectorType = VECT_X_OBS;
  prototype.miIndexType = indexType;
  prototype.miRequiredSettings = required;
  prototype.mbRequiresY = requiresY;
  prototype.mbAligned = true;
  OzProjectDataRegistry::Instance().Register(&prototype);
  return true;
}

// The chain stops at the first false, so a class added here must return true for those after it to
// be registered. RegisterTrajectory always does.
const bool registered = RegisterTrajectory<ProjectBatchScoresVector>(5, kTrajectory) &&
                        RegisterTrajectory<ProjectBatchScoresPSVector>(5, kTrajectory) &&
                        RegisterTrajectory<ProjectBatchT2RangeVector>(5, kTwoComponents) &&
                        RegisterTrajectory<ProjectBatchT2RangePSVector>(5, kTwoComponents) &&
                        RegisterTrajectory<ProjectBatchDModVector>(5, kTrajectory) &&
                        RegisterTrajectory<ProjectBatchDModPSVector>(5, kTrajectory) &&
                        RegisterTrajectory<ProjectBatchObsVSTimeMatVector>(5, kPredictedTime, true) &&
                        RegisterTrajectory<ProjectBatchObsVSTimeMatPSVector>(5, kPredictedTime, true) &&
                        RegisterTrajectory<ProjectBatchVariableVector>(0, kVariable) &&
                        RegisterTrajectory<ProjectBatchVariablePSVector>(0, kVariable) &&
                        RegisterPrototype<ProjectBatchVIPVector>(2, VECT_Y_VAR, 5, kVIP);

// What a trajectory call is given once the request is complete.
struct Call {
  // Holds references and pointers to locals of TrajectoryData, so an accessor may use it during
  // the call but must not keep it.
  GetProjectData& data;
  int model;       // the phase model
  int c1, c2;      // clamped components
  int r1;          // resolved component (predicted time)
  const ColumnTerm* term;
  // Places among the model's or prediction set's batches, not batch numbers; read by the aligned
  // accessors and empty when limits are asked for.
  const std::list<int>* positions;
};

using Accessor = std::function<GetProjectData::Table(Call&)>;

// Says which term list of a PLS model miIndex1 counts in; with NoTerm the index is not looked at
// and the model need not be PLS.
enum TermKind { NoTerm, YTerm, XTerm };

// How one trajectory class differs from the others.
struct Trajectory {
  const char* limitsOf = nullptr;  // the class whose limits a prediction-set class shows
  bool dottedLookup = true;        // "Could not get the project." (else without the stop)
  bool exclaimedBatchModel = false;  // "Selected model is not a batch model!"
  bool requiresBatchProject = false;
  // A value of 0 still calls Validate; only a negative one skips it.
  int minComponents = 1;  // -1: no validation
  TermKind term = NoTerm;
  bool predictions = false;
  int limitRows = 2;  // +3 SD and -3 SD (2), +3 SD only (1), none (0)
  // The limits accessor is also filled in for the prediction-set kinds, though a request for
  // limits leaves through limitsOf before reaching it.
  Accessor asMeasured, aligned, limits;
};

std::unique_ptr<ProjectData> TrajectoryData(OzProjectData& request, const Trajectory& kind) {
  request.mbConnectedProject = false;
  Context context(request, kind.dottedLookup ? kLookupStop : kLookup);
  if (kind.requiresBatchProject && !context.project->IsBatchProject())
    throw Exception("The model is not a batch project");

  // The defaults are written into the request itself, so the caller sees them afterwards: the
  // active model for the phase and the first batch for the batches. If there is no batch at all,
  // the list stays empty and the result is null further down.
  if (request.mIndexes2.empty()) request.mIndexes2.push_back(context.activeModel);
  if (request.mIndexes1.empty()) {
    std::vector<int> batches;
    request.GetBatchIndexes(batches);
    if (!batches.empty()) request.mIndexes1.push_back(batches.front());
  }
  // From here on the phase model is used, which can be another one than the active model that the
  // request came with.
  request.miPhaseNumber =
      OzmiraModelUtilities::FindModelForPhase(request.mIndexes2.front(), context.project, context.activeModel);
  const int phase = request.miPhaseNumber;
  {
    const std::unique_ptr<ModelInfo> info(context.project->GetModelInfo(phase));
    if (info == nullptr || !info->batchModel)
      throw Exception(kind.exclaimedBatchModel ? "Selected model is not a batch model!"
                                               : "Selected model is not a batch model.");
  }
  if (kind.minComponents >= 0) request.Validate(kind.minComponents);
  // Holds the model until the function returns. The term found below points into a list obtained
  // from this model, and the accessors use it near the end.
  ModelHold held(context.project->GetModel(phase));
  if (held.model == nullptr) throw Exception("Could not get the model.");

  const ColumnTerm* term = nullptr;
  if (kind.term != NoTerm) {
    const auto* pls = dynamic_cast<const NCPLSModel*>(held.model);
    if (pls == nullptr)
      throw Exception(kind.term == YTerm ? "The model is not a PLS model" : "The model is not a PLS model.");
    const ColumnTerms* terms = kind.term == YTerm ? pls->GetYTerms() : pls->GetXTerms();
    const int count = terms != nullptr ? terms->Size() : 0;
    // An index past the end falls back to the last term: with 4 terms, 9 becomes 4. An index of 0
    // becomes 1 for Y but is refused for X. With no terms at all, Y goes from 9 to 0 to 1 and is
    // then refused, because 1 exceeds the count of 0.
    if (request.miIndex1 > count) request.miIndex1 = count;
    if (kind.term == YTerm && request.miIndex1 < 1) request.miIndex1 = 1;
    // A variable plot without a variable is an incomplete request.
    if (request.miIndex1 < 1 || request.miIndex1 > count) throw Exception("Variable index is out of range.");
    term = &(*terms)[request.miIndex1];
  }

  // Remembered before the list is overwritten. The model's batches can be filled in at once; those
  // of a prediction set are known only after its observations have been read, so there the -1
  // stays until then.
  const bool allBatches = !request.mIndexes1.empty() && request.mIndexes1.front() == -1;
  if (allBatches && !kind.predictions) request.GetBatchIndexes(request.mIndexes1);

  const bool limitsForm = !request.mIndexes1.empty() && request.mIndexes1.front() == 0;
  if (limitsForm && kind.limitsOf != nullptr) {
    // The limits of a prediction set are those of the model.
    std::unique_ptr<OzProjectData> twin(OzProjectDataRegistry::Instance().Create(kind.limitsOf));
    // The twin repeats the whole request under the model's class, whose own limitsOf is null, so
    // the hand-over happens once. It comes before the predictions are fetched, which the limits do
    // not need.
    twin->CopySettings(request);
    return twin->GetData();
  }

  // The data takes the use of the predictions.
  NCPredictions* predictions = kind.predictions && !limitsForm ? request.GetPredictions(request.miPredictionSet) : nullptr;
  // For the limits, and for classes without predictions, the second argument is null. Otherwise
  // the raw pointer is still read below for its observation identifiers, so data must stay alive
  // past that point.
  GetProjectData data(context.project, predictions);
  std::list<int> positions;
  if (!limitsForm) {
    // The batches of the rows the accessors align: the phase model's, or
    // the prediction set's, numbered as its dataset lists its batches (as
    // the batch list of the settings pane numbers them); a position is a
    // batch's place among them.
    NCIntegralVector<int, -99> batches;
    if (predictions != nullptr) {
      NCDataSet* set = context.project->GetDataSet(context.project->GetDataSetNumber(request.miPredictionSet));
      const BatchInfoVector* list = set != nullptr ? set->GetBatchInfoVector() : nullptr;
      // The batch list belongs to the data set, so the use of the set is given back only after the
      // indexes have been worked out.
      if (list != nullptr) batches = BatchUtilities::GetBatchIndexes(context.project, predictions->GetObsIDs(), list);
      if (set != nullptr) set->DecrementUseCount();
      // Now the -1 is replaced by the batches actually present in the prediction set, and the loop
      // below then finds a position for each of them.
      if (allBatches) {
        request.mIndexes1.clear();
        for (int i = 1; i <= batches.Size(); ++i) request.mIndexes1.push_back(batches[i]);
      }
    } else {
      batches = BatchUtilities::GetBatchIndexes(context.project, held.model->GetObsIDs(), nullptr);
    }
    // Turns batch numbers into places. If the rows hold the batches 3, 5 and 8 and the request
    // names 5 and 7, the positions are just 2: batch 5 is second and batch 7 is skipped without an
    // error.
    for (int b : request.mIndexes1) {
      const int at = batches.Find(b, Unsorted, 1, -1);
      if (at > 0) positions.push_back(at);
    }
    // Batches the phase model (or the prediction set) does not hold are
    // left out; with none left there is nothing to show.
    if (positions.empty()) return nullptr;
  }

  // The entries follow the order of Call's fields. Components go in twice, clamped to the model
  // for scores, T2 and DModX, and resolved for the predicted time, so a new accessor has to pick
  // the matching one.
  Call call{data,
            phase,
            request.ClampComponent(held.model, request.miComponent1),
            request.ClampComponent(held.model, request.miComponent2),
            request.ResolveComponent(request.miComponent1),
            term,
            &positions};
  // Limits ignore mbAligned, since they are computed along the aligned axis only. The accessor's
  // table is turned into limit curves, with limitRows choosing how many of them are added.
  if (limitsForm) {
    GetProjectData::Table table = kind.limits(call);
    if (table == nullptr) return nullptr;
    return BatchControlLimits(*table, kind.limitRows);
  }
  return request.mbAligned ? kind.aligned(call) : kind.asMeasured(call);
}


// Wraps the one chosen term for the accessors that take a list; a null term gives an empty list.
// The caller must keep the returned pointer in a variable during the accessor call, because only
// the raw pointer is passed on.
std::unique_ptr<ColumnTerms> Terms(const ColumnTerm* term) {
  auto list = std::make_unique<ColumnTerms>();
  if (term != nullptr) list->AppendTerm(*term);
  return list;
}

// Passed for both settings of the DModX accessors, which leaves the choice to the options instead
// of forcing it per plot.
const TriState::State kOwn = TriState::FollowOptions;

// The flag is captured by value in the lambdas, because they are stored in a static description
// that outlives this call. The limits lambda does not look at it: limits come from the model in
// both cases.
Trajectory Scores(bool ps) {
  Trajectory t;
  t.dottedLookup = false;
  t.requiresBatchProject = true;
  t.exclaimedBatchModel = !ps;
  t.predictions = ps;
  t.limitsOf = ps ? "BatchScores" : nullptr;
  t.asMeasured = [ps](Call& c) {
    // A named local, since the accessor takes the address of the list.
    const std::list<int> comps = One(c.c1);
    return ps ? c.data.GetTPS(c.model, &comps, -1) : c.data.GetT(c.model, &comps, -1);
  };
  t.aligned = [ps](Call& c) {
    return ps ? c.data.GetAlignedTPS(c.model, c.c1, c.positions) : c.data.GetAlignedT(c.model, c.c1, c.positions);
  };
  t.limits = [](Call& c) { return c.data.GetAlignedTStdDevAndAverage(c.model, c.c1, true, true); };
  return t;
}

// The only kind that uses the second component; c1 and c2 are the two ends given to the accessor.
// No SD curves are added to its limits, so limitRows is 0.
Trajectory T2Range(bool ps) {
  Trajectory t;
  t.predictions = ps;
  t.limitsOf = ps ? "BatchT2Range" : nullptr;
  t.limitRows = 0;
  t.asMeasured = [ps](Call& c) {
    return ps ? c.data.GetT2RangePS(c.model, c.c1, c.c2, -1) : c.data.GetT2Range(c.model, c.c1, c.c2, -1);
  };
  t.aligned = [ps](Call& c) {
    return ps ? c.data.GetAlignedT2RangePS(c.model, c.c1, c.c2, c.positions)
              : c.data.GetAlignedT2Range(c.model, c.c1, c.c2, c.positions);
  };
  t.limits = [](Call& c) { return c.data.GetAlignedT2RangeStdDevAndAverage(c.model, c.c1, c.c2, true, false); };
  return t;
}

// Validates with a minimum of 0 components where the other validated kinds ask for 1. Only the
// upper limit is shown.
Trajectory DModX(bool ps) {
  Trajectory t;
  t.predictions = ps;
  t.limitsOf = ps ? "BatchDModX" : nullptr;
  t.exclaimedBatchModel = ps;
  t.minComponents = 0;
  t.limitRows = 1;
  t.asMeasured = [ps](Call& c) {
    const std::list<int> comps = One(c.c1);
    return ps ? c.data.GetDModXPS(c.model, &comps, kOwn, kOwn, -1) : c.data.GetDModX(c.model, &comps, kOwn, kOwn, -1);
  };
  t.aligned = [ps](Call& c) {
    return ps ? c.data.GetAlignedDModXPS(c.model, c.c1, c.positions)
              : c.data.GetAlignedDModX(c.model, c.c1, c.positions);
  };
  t.limits = [](Call& c) { return c.data.GetAlignedDModXStdDevAndAverage(c.model, c.c1, true, true); };
  return t;
}

// Needs a Y term, and a request without a usable index gets the first one. The accessors take the
// resolved component r1, not the clamped c1.
Trajectory PredictedTime(bool ps) {
  Trajectory t;
  t.dottedLookup = false;
  t.exclaimedBatchModel = true;
  t.predictions = ps;
  t.limitsOf = ps ? "BatchObsVSTimeMat" : nullptr;
  t.term = YTerm;
  t.asMeasured = [ps](Call& c) {
    const std::unique_ptr<ColumnTerms> y = Terms(c.term);
    return ps ? c.data.GetYPredPS(c.model, c.r1, TriState::Yes, TriState::Yes, y.get(), -1)
              : c.data.GetYPred(c.model, c.r1, TriState::Yes, TriState::Yes, y.get(), -1);
  };
  t.aligned = [ps](Call& c) {
    return ps ? c.data.GetAlignedYPredPS(c.model, c.r1, true, true, *c.term, c.positions)
              : c.data.GetAlignedYPred(c.model, c.r1, true, true, *c.term, c.positions);
  };
  t.limits = [](Call& c) {
    return c.data.GetAlignedYPredStdDevAndAverage(c.model, c.r1, true, true, *c.term, true, true);
  };
  return t;
}

// Shows a raw variable and passes no component to its accessors, so the component check is
// switched off with -1. The variable must be named: unlike the predicted time, an index below 1 is
// an error.
Trajectory Variable(bool ps) {
  Trajectory t;
  t.predictions = ps;
  t.limitsOf = ps ? "BatchVariable" : nullptr;
  t.minComponents = -1;
  t.term = XTerm;
  t.asMeasured = [ps](Call& c) {
    const std::unique_ptr<ColumnTerms> x = Terms(c.term);
    return ps ? c.data.GetXVarPS(c.model, true, false, x.get(), -1) : c.data.GetXVar(c.model, true, false, x.get(), -1);
  };
  t.aligned = [ps](Call& c) {
    return ps ? c.data.GetAlignedXVarPS(c.model, true, false, *c.term, c.positions)
              : c.data.GetAlignedXVar(c.model, true, false, *c.term, c.positions);
  };
  t.limits = [](Call& c) { return c.data.GetAlignedXVarStdDevAndAverage(c.model, true, false, *c.term, true, true); };
  return t;
}

}  // namespace batchvectors_local

using namespace batchvectors_local;

// The description is built at the first GetData of a class and then shared by all its objects, so
// it must hold nothing that belongs to a single request. The differences between requests travel
// in the Call.
#define OZ_BATCH_TRAJECTORY(ClassName, Name, Kind)                                  \
  OZ_VECTOR_NAME(ClassName, Name)                                                   \
  OZ_SINGLE_INDEX_NONE(ClassName)                                                   \
  std::unique_ptr<ProjectData> ClassName::GetData() {                               \
    static const Trajectory kind = Kind;                                            \
    return TrajectoryData(*this, kind);                                             \
  }

// The names without PS are also looked up through limitsOf, so renaming one here means changing
// the matching string in the function that builds its kind.
OZ_BATCH_TRAJECTORY(ProjectBatchScoresVector, "BatchScores", Scores(false))
OZ_BATCH_TRAJECTORY(ProjectBatchScoresPSVector, "BatchScoresPS", Scores(true))
OZ_BATCH_TRAJECTORY(ProjectBatchT2RangeVector, "BatchT2Range", T2Range(false))
OZ_BATCH_TRAJECTORY(ProjectBatchT2RangePSVector, "BatchT2RangePS", T2Range(true))
OZ_BATCH_TRAJECTORY(ProjectBatchDModVector, "BatchDModX", DModX(false))
OZ_BATCH_TRAJECTORY(ProjectBatchDModPSVector, "BatchDModXPS", DModX(true))
OZ_BATCH_TRAJECTORY(ProjectBatchObsVSTimeMatVector, "BatchObsVSTimeMat", PredictedTime(false))
OZ_BATCH_TRAJECTORY(ProjectBatchObsVSTimeMatPSVector, "BatchObsVSTimeMatPS", PredictedTime(true))
OZ_BATCH_TRAJECTORY(ProjectBatchVariableVector, "BatchVariable", Variable(false))
OZ_BATCH_TRAJECTORY(ProjectBatchVariablePSVector, "BatchVariablePS", Variable(true))

OZ_VECTOR_NAME(ProjectBatchVIPVector, "BatchVIP")
OZ_SINGLE_INDEX_NONE(ProjectBatchVIPVector)

std::unique_ptr<ProjectData> ProjectBatchVIPVector::GetData() {
  // Works on the active model and hands the phase over separately, whereas the trajectories switch
  // to the phase model. The result is one row with a column for each requested variable.
  mbConnectedProject = true;
  Context context(*this, kLookupStop);
  ProjectionModel* model = context.TakeModel();
  if (model == nullptr) throw Exception("Could not get the model.");
  Validate(1);
  const ColumnTerm* yTerm = nullptr;
  const std::unique_ptr<ModelInfo> info(context.project->GetModelInfo(context.activeModel));
  // Only the low four bits decide: a type of 0x12 gives 2 and so looks for a Y term. Without model
  // information the value is 0 and the Y term stays null.
  const int low = info != nullptr ? (info->modelType & 0xF) : 0;
  if (low == 2 || low == 4 || low == 8) {
    const auto* pls = dynamic_cast<const NCPLSModel*>(model);
    if (pls == nullptr) throw Exception("The model is not a PLS model.");
    const ColumnTerms* terms = pls->GetYTerms();
    const int count = terms != nullptr ? terms->Size() : 0;
    // Too high an index falls back to the last Y term, but one below 1 is accepted here and leaves
    // yTerm null, where the trajectories would correct or refuse it.
    if (miIndex1 > count) miIndex1 = count;
    if (miIndex1 >= 1) yTerm = &(*terms)[miIndex1];
  }
  // No default is filled in for the phase, unlike in the trajectories, and the front of an empty
  // list must not be read.
  if (mIndexes2.empty()) throw Exception("The phase of the batch variable importance is not set.");
  GetProjectData data(context.project, nullptr);
  const GetProjectData::Table importance =
      data.GetBatchVariableImportance(context.activeModel, ResolveComponent(miComponent1), yTerm, mIndexes2.front());
  if (importance == nullptr) return nullptr;
  std::vector<CString> names;
  // Sized by the request, not by the importance table, so an empty request gives a row without
  // columns.
  NCDataMatrix<float> values(1, static_cast<int>(mIndexes1.size()), -99.0f);
  int column = 0;
  for (int k : mIndexes1) {
    // One bad index rejects the whole request; nothing is clamped or skipped, so names and values
    // keep the same length.
    if (k < 1 || k > importance->SizeColumns()) throw Exception("Variable index is out of range.");
    names.push_back(importance->GetColumnName(k, 1));
    // The columns follow the order of the request: for 4 and 2, the first column holds variable 4
    // and the second variable 2. A number given twice appears twice.
    values(1, ++column, importance->GetData(1, k));
  }
  return std::make_unique<ProjectData>(importance->GetRowIDs(),
                                       ColumnIDs(NCStringVector(names), "", context.project, ColumnIDs::StringSource,
                                                 context.activeModel),
                                       values);
}
