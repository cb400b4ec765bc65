/*
 * Decides whether a plotted series would still make sense for another model or another prediction
 * set. Each checker is a function object built around a project, mostly with a target model, and
 * then called with one series at a time; a series its question does not concern gets true. Since
 * positions differ between models, terms are matched as terms or by their variable, observations
 * by identifier and batches by name. Some checkers fetch predictions on the first call that needs
 * them and keep the result, even a failed one, so later answers depend on that stored state.
 * Missing models or predictions mostly lead to false, not to an error.
 */
#include "project/seriesselection/AvailabilityChecks.h"

#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "numeric/containers/NCStringVector.h"
#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriestypes/ProjectVector.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTypeE.h"

namespace DataSeriesUtilities {
namespace availability {
namespace {

using Number = ProjectVectorData::Number;
using IDs = NCIntegralVector<unsigned long, 0>;
using Positions = NCIntegralVector<int, -99>;
using PredSetHold = OvPointer<const NCPredSet, MemberFuncDeleter<const NCPredSet>>;

// The returned pointer owns the info. Number 0 and below stand for no model, which lets callers
// pass 0 when a series has no model info.
std::unique_ptr<ModelInfo> LoadInfo(const NCProject* project, int number) {
  if (project == nullptr || number <= 0) return nullptr;
  return std::unique_ptr<ModelInfo>(project->GetModelInfo(number));
}

// Empty for a number the project has no model of, so that asking about an
// unknown target answers "not available" instead of reporting a failure.
ModelHold LoadModel(const NCProject* project, int number) {
  if (!LoadInfo(project, number)) return ModelHold();
  return ModelHold(project->GetModel(number));
}

bool IsPredicted(const ProjectVector& type) { return type.GetObsPredType() == ProjectVector::Predicted; }

bool IsDefault(Number number) { return number == ProjectVectorData::DefaultNumber; }

// The identifiers are searched as unsorted, so no order is required of the list. A null list
// contains nothing.
bool Contains(const IDs* ids, unsigned long id) { return ids != nullptr && ids->Find(id, Unsorted, 1, -1) != -1; }

// The term a series number names; null for a number the list lacks.
const ColumnTerm* TermAt(const ColumnTerms* terms, Number number) {
  // The range is tested in the wide number type before the cast to int, so a large number cannot
  // be narrowed into a valid position. The returned pointer refers into the list and lives no
  // longer than it.
  if (terms == nullptr || number < 1 || number > static_cast<Number>(terms->Size())) return nullptr;
  return &(*terms)[static_cast<int>(number)];
}

// The X terms a series of the vector type numbers: the model's own, or for
// lag series the unlagged mothers of its lagged terms (kept in holder).
const ColumnTerms* XTermsOf(const ProjectionModel& model, int vectorType, std::unique_ptr<ColumnTerms>& holder) {
  const ColumnTerms* terms = model.GetXTerms();
  if (terms == nullptr || vectorType != ProjectVector::FLag) return terms;
  // The mothers are a new list owned by holder, so the caller must keep holder alive as long as it
  // uses the returned pointer or any term in it. For other vector types holder stays empty and the
  // model owns the list.
  holder = terms->GetLaggedColumnTermMothers();
  return holder.get();
}

// The component count of one kind of the target.
int CountOf(int kind, const ModelInfo* target) {
  // An absent target counts zero of everything, which the component checks read as not available.
  // The -1 below differs from zero, so a kind that is not counted never blocks a series.
  if (target == nullptr) return 0;
  switch (kind) {
    case ProjectVector::Predictive:
      return target->SizeComponents();
    case ProjectVector::XSideOrthogonal:
      return target->SizeXSideOrthogonalComponents();
    case ProjectVector::YSideOrthogonal:
      return target->SizeYSideOrthogonalComponents();
    default:
      return -1;  // not counted
  }
}

// The batch names the prediction set's batch positions point into: its own
// batches, or the project's when the set has no batch list.
NCStringVector PredictionSetBatchNames(const NCProject& project, const NCPredSet& set) {
  if (set.GetBatchInfoVector() != nullptr) {
    // The names are returned by value because this list is freed on leaving the block.
    const std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(set.GetBatchInfoVector(), true));
    return *names;
  }
  const BatchImportSettings* settings = project.GetBatchImportSettings();
  return settings != nullptr ? *settings->GetBatchNames() : NCStringVector();
}

// The name at entry k of a list of positions into names; false when either
// step leaves the lists.
bool NameAt(const NCStringVector& names, const Positions& positions, int k, CString& name) {
  // Two lookups in a row: with positions 4, 2 and k = 1 the result is names[4]. On false the
  // caller's name is left unchanged.
  if (k < 1 || k > positions.Size()) return false;
  const int position = positions[k];
  if (position < 1 || position > names.Size()) return false;
  name = names[position];
  return true;
}

// Comparing names instead of positions also accepts a batch that occurs under another position
// with the same name. Positions that point outside the names are skipped.
bool NamesSameBatch(const NCStringVector& names, const Positions& positions, const CString& name) {
  CString other;
  for (int k = 1; k <= positions.Size(); ++k)
    if (NameAt(names, positions, k, other) && other.Compare(name) == 0) return true;
  return false;
}

}  // namespace
}  // namespace availability


// ---- components

CheckIfComponentIsAvailable::CheckIfComponentIsAvailable(const NCProject* project, int targetModel)
    : target(availability::LoadInfo(project, targetModel)) {}

// Defined here, where ModelInfo is a complete type, as deleting the held info requires.
CheckIfComponentIsAvailable::~CheckIfComponentIsAvailable() = default;

bool CheckIfComponentIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  // A series without a component of its own asks nothing of the target's components.
  if (type == nullptr || type->GetFirstComponent() <= 0) return true;
  // The component type is a set of bits, and every kind in it must exist in the target. A series
  // of predictive and X-side orthogonal components fails for a target with 2 predictive and 0
  // orthogonal ones. The component's number is not compared with the count.
  const int mask = type->GetComponentType();
  for (const int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal})
    if ((mask & kind) != 0 && availability::CountOf(kind, target.get()) == 0) return false;
  return true;
}

CheckIfDoubleCompAvailable::CheckIfDoubleCompAvailable(const NCProject* project, int targetModel)
    : target(availability::LoadInfo(project, targetModel)) {}

CheckIfDoubleCompAvailable::~CheckIfDoubleCompAvailable() = default;

bool CheckIfDoubleCompAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return true;
  const int numberType = type->GetNumberType();
  // Only the two range number types carry a pair of components; all others pass.
  if (numberType != ProjectVector::ComponentRange && numberType != ProjectVector::ComponentRangeInBatch) return true;
  if (type->GetFirstComponent() <= 0) return true;
  // Each of the two components has its own kind, and a target lacking either kind rules the series
  // out.
  for (const int which : {1, 2})
    if (availability::CountOf(type->GetDoubleCompComponentType(which), target.get()) == 0) return false;
  return true;
}

// ---- X and Y terms

CheckIfXVarIsAvailable::CheckIfXVarIsAvailable(const NCProject* project, int targetModel)
    : project(project), target(availability::LoadModel(project, targetModel)) {}

CheckIfXVarIsAvailable::~CheckIfXVarIsAvailable() = default;

bool CheckIfXVarIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr || !type->IsXVector()) return true;
  const ModelInfo* own = data.GetModelInfo();
  // A series of no model goes nowhere with the plot.
  if (own == nullptr) return true;
  const ProjectVectorData::Number number = data.GetNumber(nullptr);
  // The default number names no particular term, so it passes even when the target could not be
  // loaded.
  if (availability::IsDefault(number)) return true;
  if (target.Get() == nullptr) return false;
  // The source model is loaded per call because each series may come from a different model. It
  // must stay held until the return, since term may point into its list.
  const availability::ModelHold source = availability::LoadModel(project, own->modelNumber);
  if (source.Get() == nullptr) return false;
  // Both lists may be built on the fly for lag series. The holders are declared out here so the
  // mothers outlive the final search.
  std::unique_ptr<ColumnTerms> sourceMothers, targetMothers;
  const ColumnTerm* term = availability::TermAt(availability::XTermsOf(*source, type->GetType(), sourceMothers), number);
  const ColumnTerms* targetTerms = availability::XTermsOf(*target, type->GetType(), targetMothers);
  // Only the term has to be present, not its position: term 3 of the source may be term 7 of the
  // target.
  return term != nullptr && targetTerms != nullptr && targetTerms->Find(*term) != -1;
}

CheckIfYVarIsAvailable::CheckIfYVarIsAvailable(const NCProject* project, int targetModel)
    : project(project), target(availability::LoadModel(project, targetModel)) {}

CheckIfYVarIsAvailable::~CheckIfYVarIsAvailable() = default;

bool CheckIfYVarIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return true;
  const int numberType = type->GetNumberType();
  if (numberType != ProjectVector::YVariable && numberType != ProjectVector::LagTermAndY &&
      numberType != ProjectVector::YVariableInBatch)
    return true;
  const ModelInfo* own = data.GetModelInfo();
  if (own == nullptr) return true;
  const availability::ModelHold source = availability::LoadModel(project, own->modelNumber);
  const ColumnTerms* sourceTerms = source.Get() != nullptr ? source->GetYTerms() : nullptr;
  // This test precedes the one for the default number, so even a default series is refused when
  // its own model has no Y terms.
  if (sourceTerms == nullptr || sourceTerms->Size() == 0) return false;
  // A series numbered by lag term and Y keeps the Y term in its second number; the others have it
  // in the first.
  const ProjectVectorData::Number number =
      numberType == ProjectVector::LagTermAndY ? data.GetNumberID2(nullptr, false) : data.GetNumber(nullptr);
  if (availability::IsDefault(number)) return true;
  const ColumnTerm* term = availability::TermAt(sourceTerms, number);
  const ColumnTerms* targetTerms = target.Get() != nullptr ? target->GetYTerms() : nullptr;
  return term != nullptr && targetTerms != nullptr && targetTerms->Find(*term) != -1;
}

// ---- observations

CheckIfObsIsAvailable::CheckIfObsIsAvailable(const NCProject* project, int targetModel)
    : project(project),
      target(availability::LoadModel(project, targetModel)),
      targetInfo(availability::LoadInfo(project, targetModel)) {}

CheckIfObsIsAvailable::~CheckIfObsIsAvailable() = default;

bool CheckIfObsIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr || !type->UseModel() || type->GetType() != ProjectVector::ObservationsAndLoadings) return true;
  const int numberType = type->GetNumberType();
  if (numberType != ProjectVector::ItemNumber && numberType != ProjectVector::UnusedBatchNumber) return true;
  const ProjectVectorData::Number number = data.GetNumber(nullptr);
  if (availability::IsDefault(number)) return true;

  const NCIntegralVector<unsigned long, 0>* ids = nullptr;
  if (availability::IsPredicted(*type)) {
    if (!predictionsFetched) {
      // Set before the fetch so that a failure is remembered: later calls find the empty hold and
      // answer false without asking the project again.
      predictionsFetched = true;
      if (targetInfo) {
        try {
          predictions = availability::PredictionsHold(project->GetPredictions(targetInfo->modelNumber, targetInfo->batchModel));
        } catch (const NCError&) {
          predictions = availability::PredictionsHold();
        }
      }
    }
    if (predictions.Get() == nullptr) return false;
    // The identifiers belong to the predictions, which the member keeps alive for this and later
    // calls.
    ids = predictions->GetObsIDs();
  } else {
    if (target.Get() == nullptr) return false;
    ids = target->GetObsIDs();
  }
  // For these series the number is itself an observation identifier, so it is looked up directly
  // without going through the source model.
  return availability::Contains(ids, number);
}

// ---- batches

CheckIfBatchIsAvailable::CheckIfBatchIsAvailable(const NCProject* project, int targetModel)
    : project(project), target(availability::LoadModel(project, targetModel)) {
  // The cast yields null both for an empty target and for a model that is not a batch model.
  // Marking the prediction batches as done then keeps FetchPredictionBatches, which dereferences
  // target, from ever running without one.
  if (const auto* batchModel = dynamic_cast<const NCBatchModel*>(target.Get()))
    targetBatches = batchModel->GetBatchIndexes();
  else
    predictionBatchesDone = true;
}

CheckIfBatchIsAvailable::~CheckIfBatchIsAvailable() = default;

void CheckIfBatchIsAvailable::FetchPredictionBatches() const {
  // Marked first so that an exception does not cause a new attempt for each series.
  predictionBatchesDone = true;
  try {
    const availability::PredSetHold set(project->GetPredSet());
    predictions = availability::PredictionsHold(project->GetPredictions(target->GetModelNumber(), true));
    // Without a prediction set or predictions the batch list stays empty, and predicted batch
    // series are then refused.
    if (set.Get() != nullptr && predictions.Get() != nullptr)
      predictionBatches = BatchUtilities::GetBatchIndexes(project, predictions->GetObsIDs(), set->GetBatchInfoVector());
  } catch (const NCError&) {
    predictions = availability::PredictionsHold();
  }
}

bool CheckIfBatchIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr) return true;
  const bool predicted = availability::IsPredicted(*type);
  // Must come before predictionBatches is read below; the list is empty until this has run.
  if (predicted && !predictionBatchesDone) FetchPredictionBatches();
  if (!type->UseModel() || !type->UseBatchIx()) return true;

  if (dynamic_cast<const NCBatchModel*>(target.Get()) == nullptr) return false;
  const ModelInfo* own = data.GetModelInfo();
  // Model number 0 gives an empty hold, so a series without model info is turned away at the cast
  // below. That is why own can be dereferenced further down without another test.
  const availability::ModelHold source = availability::LoadModel(project, own != nullptr ? own->modelNumber : 0);
  const auto* sourceBatches = dynamic_cast<const NCBatchModel*>(source.Get());
  if (sourceBatches == nullptr) return false;

  const int k = data.batchIndex;
  // No particular batch is asked for, so it is enough that the target has at least one.
  if (k <= 0) return predicted ? predictionBatches.Size() > 0 : targetBatches.Size() > 0;

  CString name;
  if (!predicted) {
    const BatchImportSettings* settings = project->GetBatchImportSettings();
    if (settings == nullptr) return false;
    const NCStringVector& names = *settings->GetBatchNames();
    // The index counts the source model's batches, whose entries are positions in the project's
    // names. With source batches 2, 5 and k = 2 the name is entry 5, and the target needs a batch
    // of that name.
    return availability::NameAt(names, sourceBatches->GetBatchIndexes(), k, name) &&
           availability::NamesSameBatch(names, targetBatches, name);
  }
  if (predictionBatches.Size() == 0) return false;
  const availability::PredSetHold set(project->GetPredSet());
  const availability::PredictionsHold ownPredictions(project->GetPredictions(own->modelNumber, true));
  if (set.Get() == nullptr || ownPredictions.Get() == nullptr) return false;
  // One list of names serves both models, because the batch positions of both are worked out
  // against the same prediction set.
  const NCStringVector names = availability::PredictionSetBatchNames(*project, *set);
  const NCIntegralVector<int, -99> ownBatches =
      BatchUtilities::GetBatchIndexes(project, ownPredictions->GetObsIDs(), set->GetBatchInfoVector());
  // The same path as for the model's own batches, with positions taken from each model's
  // predictions.
  return availability::NameAt(names, ownBatches, k, name) &&
         availability::NamesSameBatch(names, predictionBatches, name);
}

// ---- contributions

CheckIfContribVectorIsAvailable::CheckIfContribVectorIsAvailable(const NCProject* project, int targetModel)
    : target(availability::LoadModel(project, targetModel)),
      project(project),
      targetInfo(availability::LoadInfo(project, targetModel)) {}

CheckIfContribVectorIsAvailable::~CheckIfContribVectorIsAvailable() = default;

bool CheckIfContribVectorIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr || !type->IsContribution()) return true;
  const ModelInfo* own = data.GetModelInfo();
  if (own == nullptr) return true;
  if (target.Get() == nullptr || !targetInfo) return false;
  // The series' own model is needed because its response and observations are stored as positions
  // in that model's lists.
  const availability::ModelHold present = availability::LoadModel(project, own->modelNumber);
  if (present.Get() == nullptr) return false;

  // Weights of w* need a model with a predictive part.
  const ProjectVectorData::WeightType weight = data.weightType;
  if (weight == ProjectVectorData::WStar || weight == ProjectVectorData::WStarWStar ||
      weight == ProjectVectorData::WStarRange) {
    // Only the low four bits are compared with the base types, so higher bits in the model type do
    // not affect the answer.
    const int base = targetInfo->modelType & 0x0F;
    if (base != ModelTypeE::PLS && base != ModelTypeE::OPLS && base != ModelTypeE::O2PLS) return false;
  }

  // Weights of coefficients need the contribution's response in the target.
  if (weight == ProjectVectorData::AbsCoeffCS || weight == ProjectVectorData::CoeffCS) {
    const ColumnTerms* presentY = present->GetYTerms();
    const ColumnTerms* targetY = target->GetYTerms();
    if (presentY == nullptr || presentY->Size() == 0 || targetY == nullptr || targetY->Size() == 0) return false;
    const int y = data.GetYVar(project);
    // A response number below 1 gives no term and so refuses the series, as does a number beyond
    // the list.
    const ColumnTerm* term = y >= 1 ? availability::TermAt(presentY, static_cast<ProjectVectorData::Number>(y)) : nullptr;
    if (term == nullptr) return false;
    // The response is matched by its first mother variable, not as a whole term as in
    // CheckIfYVarIsAvailable, so a term that is built differently from the same variable still
    // counts.
    const unsigned long variable = term->GetMotherVariable(1);
    bool found = false;
    for (int k = 1; k <= targetY->Size() && !found; ++k) found = (*targetY)[k].GetMotherVariable(1) == variable;
    if (!found) return false;
  }

  // The observations compared, by identifier.
  const NCIntegralVector<unsigned long, 0>* presentIDs = nullptr;
  const NCIntegralVector<unsigned long, 0>* targetIDs = nullptr;
  // Declared outside the branch because presentIDs points into these predictions until the loop
  // over the positions has finished.
  availability::PredictionsHold presentPredictions;
  if (availability::IsPredicted(*type)) {
    try {
      presentPredictions = availability::PredictionsHold(project->GetPredictions(own->modelNumber, own->batchModel));
      // The target's predictions are loaded once and shared by later calls, while the series' own
      // are loaded each time. If the target's load throws, the flag is already set, and later
      // calls are refused by the null test below.
      if (!predictionsLoaded) {
        predictionsLoaded = true;
        predictions = availability::PredictionsHold(project->GetPredictions(targetInfo->modelNumber, targetInfo->batchModel));
      }
    } catch (const NCError&) {
      return false;
    }
    if (presentPredictions.Get() == nullptr || predictions.Get() == nullptr) return false;
    presentIDs = presentPredictions->GetObsIDs();
    targetIDs = predictions->GetObsIDs();
  } else {
    presentIDs = present->GetObsIDs();
    targetIDs = target->GetObsIDs();
  }
  // Every observation of both groups has to exist in the target; an empty group asks nothing. If
  // position 3 has identifier 120 in the series' model, 120 may stand anywhere in the target's
  // list.
  for (const std::vector<int>* positions : {&data.firstObservations, &data.secondObservations})
    for (const int position : *positions) {
      // Positions come from stored settings.
      if (presentIDs == nullptr || position < 1 || position > presentIDs->Size()) return false;
      if (!availability::Contains(targetIDs, (*presentIDs)[position])) return false;
    }

  // Components: some must exist in the target; a list of components the
  // target lacks entirely still passes for unweighted contributions.
  if (!data.componentList.empty()) {
    // With 3 components in the target, the list 2, 5 passes because 2 fits. The list 4, 5 passes
    // only for an unweighted contribution whose first component is at most 3.
    const int components = targetInfo->SizeComponents();
    bool some = false;
    for (const int component : data.componentList) some = some || component <= components;
    if (!some && !(weight == ProjectVectorData::None && components >= type->GetFirstComponent())) return false;
  }
  return true;
}

// ---- another prediction set

CheckIfPredSetChangeIsAvailable::CheckIfPredSetChangeIsAvailable(const NCProject* project) : project(project) {}

CheckIfPredSetChangeIsAvailable::~CheckIfPredSetChangeIsAvailable() = default;

bool CheckIfPredSetChangeIsAvailable::operator()(const ProjectVectorData& data) const {
  const ProjectVector* type = data.GetProjectVector();
  if (type == nullptr || !availability::IsPredicted(*type)) return true;
  // Predicted series of aligned vectors are never carried over to another set.
  if (type->GetType() == ProjectVector::AlignedVectors) return false;
  if (type->GetType() == ProjectVector::VariablesAndScores && type->GetNumberType() == ProjectVector::ItemNumber) {
    const ProjectVectorData::Number number = data.GetNumber(nullptr);
    // The default number names no variable, so it passes without a look at the project or the new
    // set.
    if (availability::IsDefault(number)) return true;
    if (project == nullptr) return false;
    const ModelInfo* own = data.GetModelInfo();
    if (own != nullptr) {
      // A model's series needs the model's predictions of the new set.
      if (predictionsModel != own->modelNumber) {
        // The stored predictions belong to one model at a time, so a run of series from the same
        // model loads them once. The number is noted before loading, which also keeps a failed
        // load from being repeated until another model comes up.
        predictionsModel = own->modelNumber;
        try {
          // A series whose model has since been deleted has no predictions.
          predictions = pvdetail::LoadPredictions(*project, own->modelNumber, true);
        } catch (const NCError&) {
          predictions = availability::PredictionsHold();
        }
      }
      if (predictions.Get() == nullptr) return false;
    }
    // The number is a variable: it must be a variable of the new set.
    const availability::PredSetHold set(project->GetPredSet());
    // The hold on the set has to last through the search, as the identifiers are read from the
    // set.
    return set.Get() != nullptr && availability::Contains(set->GetVarIDs(), number);
  }
  // Contributions are refused for a new set; the remaining predicted series pass.
  return !type->IsContribution();
}

}  // namespace DataSeriesUtilities
