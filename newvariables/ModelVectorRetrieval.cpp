/*
 * Checks a request in Retrieve, fetches the wanted matrix in ModelVectorFetch::Run and copies one
 * of its vectors into the destination through MatchObservations. Run picks the source by data type
 * and pairs it with the observation identifiers of the object it came from, either the model or
 * its predictions. Failures during the fetch are thrown as int codes or error objects; Retrieve
 * catches them all and returns false. Models and predictions come with one use for the caller, so
 * they sit in ModelVectorHeld and the use is given back on every path, also when something throws.
 * Component, term, row and column numbers all start at 1.
 */
#include "newvariables/ModelVectorRetrieval.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/info/ModelInfo.h"
#include "model/o2pls/NCO2PLSModel.h"
#include "model/o2pls/NCO2PLSPredictions.h"
#include "model/predictions/NCPredictions.h"
#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "model/projection/TriState.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/VariableSource.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"
#include "utilities/Exception.h"
#include "utilities/usercomm/UserComm.h"
#include "workset/spec/ModelTypeE.h"

namespace {

constexpr const char* kModelVectorCaption = "Generate Variables";

// Codes a fetch throws when the request itself cannot be served.
constexpr int kUnknownDataType = 1;
// Kept apart from the unknown type so that Retrieve can word the two refusals differently.
constexpr int kDataTypeNotAllowed = 3;

// Releases what a project hands out with one use for the caller.
struct ModelVectorUseRelease {
  // As a template, one deleter serves models and predictions alike; unique_ptr hands it the
  // pointer in the type it holds.
  template <class T>
  void operator()(const T* object) const {
    if (object != nullptr) object->DecrementUseCount();
  }
};
// Takes over one use and gives it back at the end of the scope. A pointer obtained with get() must
// not be kept beyond that.
template <class T>
using ModelVectorHeld = std::unique_ptr<const T, ModelVectorUseRelease>;

void InformModelVector(const std::string& text) {
  UserComm* comm = UserComm::GetUserComm();
  // Without a UserComm the text is dropped; the caller's false result is then the only sign of the
  // failure.
  if (comm != nullptr) comm->InformUser(text.c_str(), kModelVectorCaption, 0);
}

void ShowModelVectorError(const char* text) {
  UserComm* comm = UserComm::GetUserComm();
  if (comm != nullptr) comm->FatalError(text, kModelVectorCaption);
}

// Only builds the error; the caller has to write the throw.
NCError ModelVectorError(const std::string& text) { return NCError(CString(text.c_str())); }

// Casts without a range check, so the code must be tested first; Run does so and passes only 0 or
// 1.
TriState::State StateOf(int code) { return static_cast<TriState::State>(code); }

// The unit choices of the residual vectors: (unscale and untransform,
// standardize) for the Sc, St and plain variants.
struct ResidualUnits {
  bool back = false;
  TriState::State standardize = TriState::No;
};

// Scaling 1 gives {false, Yes}, values left in the model's units and standardized; scaling 2 gives
// {true, No}, values taken back to the variables' own units. Any code but 0, 1 and 2 ends as the
// unknown data type message.
ResidualUnits ResidualUnitsOf(int scaling) {
  switch (scaling) {
    case 0: return {false, TriState::No};
    case 1: return {false, TriState::Yes};
    case 2: return {true, TriState::No};
    default: throw kUnknownDataType;
  }
}

// The fitted or predicted values in the model's units (Sc) or in the
// variables' own (plain).
TriState::State PredictionUnitsOf(int scaling) {
  // Scaling 1 matches neither test, so an St request for predicted values is refused.
  if (scaling == 0) return TriState::No;
  if (scaling == 2) return TriState::Yes;
  throw kUnknownDataType;
}

bool IsRegressionBaseType(const NCProject& project, int n) {
  const std::unique_ptr<ModelInfo> info(project.GetModelInfo(n));
  if (!info) return false;
  // Only the low four bits hold the base type; for example 0x12 and 0x02 both give 2. Comparing
  // the whole modelType would miss models with higher bits set.
  const int base = info->modelType & 0x0f;
  return base == ModelTypeE::PLS || base == ModelTypeE::OPLS || base == ModelTypeE::O2PLS;
}

// A per-observation vector as the single row of a matrix.
NCDataMatrix<float> AsSingleRow(const NCDataVector<float>& values) {
  // Starts with no rows and one column per observation, so that after the insert observation p is
  // found at row 1, column p. Callers therefore ask for vector 1.
  NCDataMatrix<float> row(0, values.Size(), -99.0f);
  row.InsertRow(1, values);
  return row;
}

// The Y number of a term among the given number of X terms; the text that
// refuses an X term names the keyword.
int YNumberOf(int term, int xTerms, const char* onlyForY) {
  // With 5 X terms, term 7 is Y number 2, while term 5 is still an X term and is refused.
  if (term <= xTerms) throw ModelVectorError(std::string(onlyForY) + " is only available for Y variables");
  return term - xTerms;
}

// Serves a single request: the constructor stores what Run needs, and each case of Run ends in one
// of the four small writers below.
class ModelVectorFetch {
public:
  ModelVectorFetch(const NCProject& project, const ProjectionModel& model, const ModelVectorRequest& request,
                   GenVarMatrixStruct* destination, int column, const char* keyword)
      : project(project), model(model), request(request), destination(destination), column(column),
        keyword(keyword) {}

  // False when the vector does not exist (no matrix for a T2 range).
  bool Run() {
    const int a = request.component;
    const int n = request.model;
    // The model's own count splits X from Y terms here; the prediction cases that take a term use
    // the count of the predictions instead.
    const int xTerms = model.SizeXTerms();
    switch (request.dataType) {
      case 0: {
        // Must come before StateOf, which does not check its code. The request's default scaling,
        // 2, is refused for this type.
        if (request.scaling != 0 && request.scaling != 1) throw kUnknownDataType;
        const bool st = request.scaling == 1;
        if (request.term <= xTerms) {
          ModelColumn(model.GetXVariables(st, st, StateOf(request.scaling), TriState::No), request.term);
        } else {
          // Throws when the model has no Y side, so a term beyond the X terms of such a model
          // gives a message and not a null pointer.
          const PredictiveModel* y = ModelVectorRetrieval::GetPredictivePart(model);
          // Residuals after 0 components have nothing explained yet, so they stand for the Y
          // variables themselves.
          ModelColumn(y->GetYResiduals(0, st, st, StateOf(request.scaling)), request.term - xTerms);
        }
        return true;
      }
      case 1:
      case 2: {
        const ModelVectorHeld<PredictivePredictions> p(ModelVectorRetrieval::GetPredictivePredictions(project, n));
        const int y = YNumberOf(request.term, p->SizeXTerms(), request.dataType == 1 ? "SErrLPS" : "SErrUPS");
        // The limits are taken at the predictions' last component; the component of the request
        // plays no part in the values.
        const NCDataVector<float> v =
            request.dataType == 1
                ? p->GetSerrL(p->GetComponents(), y, TriState::FollowOptions, TriState::FollowOptions)
                : p->GetSerrU(p->GetComponents(), y, TriState::FollowOptions, TriState::FollowOptions);
        // The identifiers belong to the predictions, so the holder has to live until the values
        // are copied.
        Row(AsSingleRow(v), 1, *p->GetObsIDs());
        return true;
      }
      case 3: {
        const TriState::State units = PredictionUnitsOf(request.scaling);
        const ModelVectorHeld<PredictivePredictions> p(ModelVectorRetrieval::GetPredictivePredictions(project, n));
        const int y = YNumberOf(request.term, p->SizeXTerms(), "VarPredPS");
        Column(p->GetYPred(p->GetComponents(), units, units), y, *p->GetObsIDs());
        return true;
      }
      case 4:
        ModelRow(AsSingleRow(model.GetDModX(a, TriState::FollowOptions, TriState::FollowOptions)), 1);
        return true;
      case 5:
        ModelRow(AsSingleRow(ModelVectorRetrieval::GetPredictivePart(model)->GetDModY(a, TriState::FollowOptions)), 1);
        return true;
      // This matrix has a row per component, so the component number itself selects the vector.
      // Distances and T2 above and below are fetched for one component already and use row 1.
      case 6: ModelRow(model.GetOLevX(), a); return true;
      case 7: ModelRow(ModelVectorRetrieval::GetPredictivePart(model)->GetOLevY(), a); return true;
      case 8: ModelRow(AsSingleRow(model.GetPModX(a)), 1); return true;
      case 9: ModelRow(AsSingleRow(ModelVectorRetrieval::GetPredictivePart(model)->GetPModY(a)), 1); return true;
      // These codes are recognised but have no vector here, hence the second code and its own
      // message.
      case 10:
      case 11:
      case 12:
      case 13: throw kDataTypeNotAllowed;
      case 14: ModelRow(model.GetT(), a); return true;
      case 15: ModelRow(AsSingleRow(model.GetT2(a)), 1); return true;
      case 16: ModelRow(ModelVectorRetrieval::GetPredictivePart(model)->GetU(), a); return true;
      case 17: {
        // The predictions are taken untrimmed here; the T2 range of the prediction set is the one
        // case that asks for trimming to the phase.
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        Row(p->GetTprim(), a, *p->GetObsIDs());
        return true;
      }
      case 18: {
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        Row(AsSingleRow(p->GetT2(a)), 1, *p->GetObsIDs());
        return true;
      }
      case 19:
      case 20: {
        const PredictiveModel* yPart = ModelVectorRetrieval::GetPredictivePart(model);
        // The keyword goes into the refusal, so the user sees which vector was asked for with an X
        // term.
        const int y = YNumberOf(request.term, xTerms, request.dataType == 19 ? "SerrL" : "SerrU");
        const NCDataVector<float> v =
            request.dataType == 19 ? yPart->GetSerrL(a, y, TriState::FollowOptions, TriState::FollowOptions)
                                   : yPart->GetSerrU(a, y, TriState::FollowOptions, TriState::FollowOptions);
        ModelRow(AsSingleRow(v), 1);
        return true;
      }
      case 21: {
        const TriState::State units = PredictionUnitsOf(request.scaling);
        const PredictiveModel* yPart = ModelVectorRetrieval::GetPredictivePart(model);
        const int y = YNumberOf(request.term, xTerms, "VarPred");
        ModelColumn(yPart->GetYPred(a, units, units), y);
        return true;
      }
      case 22: {
        const ResidualUnits units = ResidualUnitsOf(request.scaling);
        if (request.term > xTerms) {
          const PredictiveModel* yPart = ModelVectorRetrieval::GetPredictivePart(model);
          ModelColumn(yPart->GetYResiduals(a, units.back, units.back, units.standardize), request.term - xTerms);
        } else {
          // The same component and units serve both sides; an X term keeps its number, while a Y
          // term has the X terms subtracted.
          ModelColumn(model.GetXResiduals(a, units.back, units.back, units.standardize, TriState::No), request.term);
        }
        return true;
      }
      case 23: {
        const ResidualUnits units = ResidualUnitsOf(request.scaling);
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        // The predictions count their own X terms, and the Y number below must be derived from
        // that same count.
        const int predictedXTerms = p->SizeXTerms();
        if (request.term <= predictedXTerms) {
          Column(p->GetXResiduals(a, units.back, units.back, units.standardize), request.term, *p->GetObsIDs());
        } else {
          // Fetched only for a Y term, because this lookup throws for a model that is not a
          // regression model; X residuals stay available without it.
          const ModelVectorHeld<PredictivePredictions> y(ModelVectorRetrieval::GetPredictivePredictions(project, n));
          Column(y->GetYResiduals(a, units.back, units.back, units.standardize), request.term - predictedXTerms,
                 *y->GetObsIDs());
        }
        return true;
      }
      case 24: {
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        // Uses the predictions' last component, whatever component was requested; the DModY, PModX
        // and PModY cases below do the same.
        Row(AsSingleRow(p->GetDModX(p->GetComponents(), TriState::FollowOptions, TriState::FollowOptions)), 1,
            *p->GetObsIDs());
        return true;
      }
      case 25: {
        const ModelVectorHeld<PredictivePredictions> p(ModelVectorRetrieval::GetPredictivePredictions(project, n));
        Row(AsSingleRow(p->GetDModY(p->GetComponents(), TriState::FollowOptions)), 1, *p->GetObsIDs());
        return true;
      }
      case 26: {
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        Row(AsSingleRow(p->GetPModX(p->GetComponents())), 1, *p->GetObsIDs());
        return true;
      }
      case 27: {
        const ModelVectorHeld<PredictivePredictions> p(ModelVectorRetrieval::GetPredictivePredictions(project, n));
        Row(AsSingleRow(p->GetPModY(p->GetComponents())), 1, *p->GetObsIDs());
        return true;
      }
      case 29: {
        const GetProjectDataMatrix matrices(&project, nullptr, false);
        const GetProjectDataMatrix::MatrixPtr range =
            matrices.GetT2RangeMatrix(n, a, request.secondComponent, &model);
        // No error is thrown, so Retrieve returns false without a message and the destination
        // column stays untouched.
        if (!range) return false;
        ModelRow(*range, 1);
        return true;
      }
      case 30: {
        // The trimmed predictions supply both the range and the identifiers, which keeps the two
        // lists in step.
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, true));
        const GetProjectDataMatrix matrices(&project, nullptr, false);
        const GetProjectDataMatrix::MatrixPtr range =
            matrices.GetT2RangePSMatrix(n, a, request.secondComponent, p.get());
        if (!range) return false;
        Row(*range, 1, *p->GetObsIDs());
        return true;
      }
      case 31: ModelRow(O2PLS().GetTo(), a); return true;
      case 32: ModelRow(O2PLS().GetUo(), a); return true;
      case 33: {
        const ModelVectorHeld<NCPredictions> p(ModelVectorRetrieval::GetPredictions(project, n, false));
        // Retrieve has tested the model's class, but the predictions are a separate object and
        // need their own test.
        const auto* o2pls = dynamic_cast<const NCO2PLSPredictions*>(p.get());
        if (o2pls == nullptr)
          throw Exception(
              CString(("Model " + std::to_string(p->GetModelNumber()) + " is not an O2PLS model.").c_str()));
        Row(o2pls->GetTo(), a, *p->GetObsIDs());
        return true;
      }
      // Code 28, negative codes and those above 33 end here.
      default: throw kUnknownDataType;
    }
  }

private:
  const NCO2PLSModel& O2PLS() const {
    // Checked before the fetch: only an O2PLS model gets here.
    const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(&model);
    if (o2pls == nullptr) throw ModelVectorError("Model " + std::to_string(request.model) + " is not an O2PLS model.");
    return *o2pls;
  }
  // A vector of the model goes with the model's observation list, never with that of the
  // predictions; mixing them would put values on wrong rows.
  void ModelRow(const NCDataMatrix<float>& values, int k) { Row(values, k, *model.GetObsIDs()); }
  void ModelColumn(const NCDataMatrix<float>& values, int k) { Column(values, k, *model.GetObsIDs()); }
  // Row k holds the vector, with one column per observation.
  void Row(const NCDataMatrix<float>& values, int k, const NCIntegralVector<unsigned long, 0>& ids) {
    ModelVectorRetrieval::MatchObservations(values, k, ModelVectorRetrieval::RowVector, ids, destination, column,
                                            keyword);
  }
  // Column k holds the vector, with one row per observation.
  void Column(const NCDataMatrix<float>& values, int k, const NCIntegralVector<unsigned long, 0>& ids) {
    ModelVectorRetrieval::MatchObservations(values, k, ModelVectorRetrieval::ColumnVector, ids, destination, column,
                                            keyword);
  }

  // References and bare pointers, nothing owned: Retrieve keeps the model and the request alive
  // while Run works.
  const NCProject& project;
  const ProjectionModel& model;
  const ModelVectorRequest& request;
  GenVarMatrixStruct* destination;
  int column;
  const char* keyword;
};

// The types whose component must be a fitted one before anything is read.
bool NeedsComponent(int dataType) {
  // The listed types use the component as an index or need at least one. For these Retrieve gives
  // up quietly on component 0; the other types go on to the fetch with it.
  switch (dataType) {
    case 6: case 7: case 14: case 16: case 17: case 19: case 20: return true;
    default: return false;
  }
}

}  // namespace

const NCProject* ModelVectorRetrieval::DefaultProject() {
  const VariableSource* source = VariableSource::GetDefaultVariableSource();
  // A source without a project gives null as well, since dynamic_cast passes null through.
  return source != nullptr ? dynamic_cast<const NCProject*>(source->GetProject()) : nullptr;
}

// Accepts a null project, so Retrieve can pass on the result of DefaultProject untested.
const ProjectionModel* ModelVectorRetrieval::GetModel(const NCProject* project, int n) {
  // The callers word the missing model themselves.
  if (project == nullptr || project->GetModelIndex(n) < 0) return nullptr;
  return project->GetModel(n);
}

const NCPredictions* ModelVectorRetrieval::GetPredictions(const NCProject& project, int n, bool trimToPhase) {
  const NCPredictions* predictions = project.GetPredictions(n, trimToPhase);
  if (predictions == nullptr) throw ModelVectorError("Could not get predictions for model " + std::to_string(n) + ".");
  return predictions;
}

const PredictivePredictions* ModelVectorRetrieval::GetPredictivePredictions(const NCProject& project, int n) {
  // Held during the cast, so that the use is given back if the error below is thrown.
  ModelVectorHeld<NCPredictions> predictions(GetPredictions(project, n, false));
  const auto* predictive = dynamic_cast<const PredictivePredictions*>(predictions.get());
  if (predictive == nullptr)
    throw ModelVectorError("Could not get predicted values for model number " + std::to_string(n) +
                           ". The model is not a PLS or OPLS/O2PLS model.");
  // Gives up the holder without lowering the count: the use now belongs to the caller, through the
  // returned pointer to the same object.
  predictions.release();
  return predictive;
}

const PredictiveModel* ModelVectorRetrieval::GetPredictivePart(const ProjectionModel& model) {
  // Comes without a use of its own, so the pointer is good only while the caller holds the model
  // and must not be put in a ModelVectorHeld.
  const PredictiveModel* predictive = model.GetPredictiveModel();
  if (predictive == nullptr) throw ModelVectorError("The vector type requires a PLS or OPLS/O2PLS model.");
  return predictive;
}

// Indexes the source positions by identifier, then walks the target rows. With source identifiers
// 30, 10, 20 holding 1.5, 2.5, 3.5 and target identifiers 10, 20, 40, the column becomes 2.5, 3.5,
// -99.
void ModelVectorRetrieval::MatchObservations(const NCDataMatrix<float>& values, int k, Orientation orientation,
                                             const NCIntegralVector<unsigned long, 0>& sourceIDs,
                                             GenVarMatrixStruct* destination, int column, const char* keyword) {
  const bool asColumn = orientation == ColumnVector;
  // With the next check this limits k to 1 up to the size of the chosen dimension, before any cell
  // is read or written.
  if (k > (asColumn ? values.SizeColumns() : values.SizeRows()))
    throw ModelVectorError("Variable or Component index exceeds available number.");
  if (k < 1) throw ModelVectorError("Variable or Component index can not be 0.");
  // An index error is raised even when there is no column to write; a null destination or a column
  // outside 1 to columnCount ends the call without one.
  if (destination == nullptr || column < 1 || column > destination->columnCount) return;
  // Only source positions that have both an identifier and a value count.
  const int sources = std::min(sourceIDs.Size(), asColumn ? values.SizeRows() : values.SizeColumns());
  const VariableSource* target = VariableSource::GetDefaultVariableSource();
  const NCIntegralVector<unsigned long, 0>* targetIDs = target != nullptr ? target->GetObservationIDs() : nullptr;
  // Rows beyond the identifiers stay missing. Without a default source there are no targets, and
  // the call ends in the error about common observations.
  const int targets = targetIDs != nullptr ? std::min(targetIDs->Size(), destination->rowCount) : 0;
  float* cells = destination->columns[column];
  // Done before the matching, so rows without a partner need no handling later and a failed match
  // leaves no old values behind.
  for (int i = 1; i <= destination->rowCount; ++i) cells[i] = kGenVarMissing;
  // Looked up by identifier, so that a dataset sorted differently from the
  // model still gets every value the model has; the first position of an
  // identifier wins.
  std::unordered_map<unsigned long, int> positions;
  // A negative count would turn into a huge size in the cast, hence the lower limit of 0.
  positions.reserve(static_cast<std::size_t>(std::max(sources, 0)));
  // emplace leaves an existing entry alone, which is what makes the first position win; assigning
  // through the index operator would keep the last.
  for (int p = 1; p <= sources; ++p) positions.emplace(sourceIDs[p], p);
  bool matched = false;
  for (int i = 1; i <= targets; ++i) {
    const auto found = positions.find((*targetIDs)[i]);
    if (found == positions.end()) continue;
    const int p = found->second;
    // The observation is the row index for a column vector and the column index for a row vector.
    cells[i] = asColumn ? values[p][k] : values[k][p];
    matched = true;
  }
  // One common identifier is enough to succeed, even if its value is itself missing. The null test
  // on keyword is needed because a std::string cannot be built from null.
  if (!matched)
    throw ModelVectorError("The vector " + std::string(keyword != nullptr ? keyword : "") +
                           " has no common observations with the dataset.");
}

bool ModelVectorRetrieval::Retrieve(const ModelVectorRequest& request, GenVarMatrixStruct* destination, int column,
                                    const char* keyword) {
  const NCProject* project = DefaultProject();
  // Holds the model until Retrieve returns, which keeps the Y side and the observation list used
  // by the fetch valid.
  const ModelVectorHeld<ProjectionModel> model(GetModel(project, request.model));
  if (!model) {
    InformModelVector("Incorrect model number (" + std::to_string(request.model) + ").");
    return false;
  }
  // A model was found, so project cannot be null here: GetModel returns null for a null project.
  if (!project->IsModelFitted(request.model)) {
    InformModelVector("The model number " + std::to_string(request.model) + " is unfitted.");
    return false;
  }
  int limit = model->GetComponents();
  if (request.dataType == 31 || request.dataType == 32 || request.dataType == 33) {
    const auto* o2pls = dynamic_cast<const NCO2PLSModel*>(model.get());
    if (o2pls == nullptr) {
      InformModelVector("Model " + std::to_string(model->GetModelNumber()) + " is not an O2PLS model.");
      return false;
    }
    // Orthogonal components are counted per side. With 2 on the X side and 1 on the Y side,
    // component 2 is accepted for types 31 and 33 but refused for 32.
    limit = request.dataType == 32 ? o2pls->GetYSideOrthogonalComponents() : o2pls->GetXSideOrthogonalComponents();
  }
  const int largest = std::max(request.component, request.secondComponent);
  const int smallest = std::min(request.component, request.secondComponent);
  // Testing the extremes covers both components at once. With limit 3, components 2 and 5 report
  // 5; component -1 with the unused second 0 reports -1.
  if (largest > limit || smallest < 0) {
    InformModelVector("Incorrect component number (" + std::to_string(largest > limit ? largest : smallest) + ").");
    return false;
  }
  try {
    // A prediction set's vectors exist only up to the predictions' own
    // components. The T2 of a prediction set does not need a Y side, so
    // any model's predictions are checked for it.
    const bool predictedT2 = request.dataType == 18;
    // The base type is tested before the lookup, which would throw for other models and so refuse
    // their X residuals too.
    if (predictedT2 || (request.dataType == 23 && IsRegressionBaseType(*project, request.model))) {
      const ModelVectorHeld<NCPredictions> predictions(
          predictedT2 ? GetPredictions(*project, request.model, false)
                      : GetPredictivePredictions(*project, request.model));
      // The predictions may have fewer components than the limit taken from the model. This use is
      // given back at the end of the block, and Run fetches its own.
      if (largest > predictions->GetComponents()) {
        InformModelVector("Incorrect component number (" + std::to_string(request.component) + ").");
        return false;
      }
    }
    // Ends without a message, before the fetch could use 0 as a row number.
    if ((request.component == 0 || model->GetComponents() == 0) && NeedsComponent(request.dataType)) return false;
    ModelVectorFetch fetch(*project, *model, request, destination, column, keyword);
    return fetch.Run();
  } catch (int code) {
    // The int codes carry no text, so it is chosen here; error objects bring their own and are
    // shown as errors.
    if (code == kUnknownDataType) InformModelVector("Unknown data type");
    if (code == kDataTypeNotAllowed) InformModelVector("Data type is not allowed");
  } catch (const Exception& error) {
    ShowModelVectorError(error.Why().GetString());
  } catch (...) {
    // Nothing of a failed fetch may leave the formula's evaluation.
  }
  // Reached only after a caught failure; a fetch that ran to its end has returned its own result.
  return false;
}
