// The series specification: defaults, the resolution of stored "-1"
// numbers and components against a project, validity checks and the
// comparisons the selection uses to join and match series.
#include "project/seriesselection/ProjectVectorData.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/BatchUtilities.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/lists/NCObservations.h"
#include "dataset/lists/NCVariables.h"
#include "model/batch/NCBatchModel.h"
#include "model/info/ModelInfo.h"
#include "model/predictions/NCPredictions.h"
#include "model/projection/ProjectionModel.h"
#include "model/utilities/ModelUtilities.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/utilities/DefaultSelections.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

ReadVectorException::ReadVectorException(const CString& message) : NCError(message) {}
ReadVectorException::ReadVectorException(const ReadVectorException& other) = default;
ReadVectorException::~ReadVectorException() = default;

namespace {
namespace pvd {

using Number = ProjectVectorData::Number;

// The row order carries meaning: NCWeightType and GetWeightName index the table with the enum
// value, and ToWeightType casts a row index back to the enum. A row inserted or moved without the
// same change in ProjectVectorData::WeightType would silently give wrong names and weights.
struct WeightRow {
  const char* name;
  WeightTypeE::WeightType modelWeight;
};

// Indexed by ProjectVectorData::WeightType.
constexpr WeightRow kWeights[] = {
    {"None", WeightTypeE::None},       {"p", WeightTypeE::P},        {"pp", WeightTypeE::P},
    {"w*", WeightTypeE::WStar},        {"w*w*", WeightTypeE::WStar}, {"abs(CoeffCS)", WeightTypeE::AbsCoeffCS},
    {"VIP", WeightTypeE::VIP},         {"RX", WeightTypeE::RXCum},   {"RY", WeightTypeE::RYCum},
    {"CoeffCS", WeightTypeE::CoeffCS}, {"PRange", WeightTypeE::P},   {"W*Range", WeightTypeE::WStar},
};
// Derived from the table so that the range checks in the weight conversions follow it when rows
// are added.
constexpr int kWeightCount = static_cast<int>(sizeof(kWeights) / sizeof(kWeights[0]));

// Compares for equality, not by bits, so a type whose data type combines several sources does not
// count as model-free here. A null type returns false, which leaves the decision in HasModel to
// the data set number and the model info.
bool IsSourceWithoutModel(const ProjectVector* type) {
  if (type == nullptr) return false;
  const int dt = type->GetDataType();
  return dt == ProjectVector::DataSet || dt == ProjectVector::PredictionSet || dt == ProjectVector::SpectralFilter;
}

// The first identifier alias of the list that holds numbers; 1 when none.
Number FirstNumericAlias(const VarObs* list) {
  // Aliases count from 1, so the fallback of 1 is a usable position even when there is no list or
  // no numeric alias.
  if (list == nullptr) return 1;
  for (int alias = 1; alias <= list->GetNumVarObsIDs(); ++alias)
    if (list->IsIDNumeral(alias)) return static_cast<Number>(alias);
  return 1;
}

// A series of a variable runs over the observations, so its identifier columns are those of the
// observations; a series of an observation takes those of the variables. Other vector types have
// no identifier list and get null, which callers must test.
const VarObs* IdentifierList(const NCProject& project, int vectorType) {
  if (vectorType == ProjectVector::VariablesAndScores) return project.GetObservations();
  if (vectorType == ProjectVector::ObservationsAndLoadings) return project.GetVariables();
  return nullptr;
}

// Find reports a one-based position, hence a hit is anything above 0. A null list contains
// nothing.
bool Contains(const NCIntegralVector<unsigned long, 0>* ids, unsigned long value) {
  return ids != nullptr && ids->Find(value, Unsorted, 1, -1) > 0;
}

// In 1..count, or the stored default.
bool DefaultOrIn(Number value, int count) {
  // The count is clamped at 0 before the cast, so a negative count cannot turn into a large limit.
  // With a count of 3 the values 1, 2, 3 and the default pass; with a count of 0 only the default
  // does.
  return value == ProjectVectorData::DefaultNumber ||
         (value >= 1 && value <= static_cast<Number>(count > 0 ? count : 0));
}

}  // namespace pvd
}  // namespace

namespace pvdetail {

// The index lookup comes first so that GetModel is asked only for numbers the project knows. An
// unknown, zero or negative number gives an empty hold, so callers test Get() before use;
// GetModelNumber's 0 for "no model" can be passed straight in.
pvdetail::ModelHold LoadModel(const NCProject& project, int number) {
  if (number <= 0 || project.GetModelIndex(number) < 0) return pvdetail::ModelHold();
  return pvdetail::ModelHold(project.GetModel(number));
}

// Predictions are found by the number of their model, so the same lookup guards them as in
// LoadModel, with the same empty hold on failure.
pvdetail::PredictionsHold LoadPredictions(const NCProject& project, int number, bool trimToPhase) {
  if (number <= 0 || project.GetModelIndex(number) < 0) return pvdetail::PredictionsHold();
  return pvdetail::PredictionsHold(project.GetPredictions(number, trimToPhase));
}

// Collects the prediction set's identifiers by value, because the set is held only until this
// function returns. Parts the set lacks stay empty, so a lookup in them finds nothing rather than
// failing.
PredSetIDs PredictionSetIDs(const NCProject& project) {
  PredSetIDs ids;
  const pvdetail::PredSetHold held(project.GetPredSet());
  const NCPredSet* set = held.Get();
  if (set == nullptr) return ids;
  if (set->GetObsIDs() != nullptr) ids.observations = *set->GetObsIDs();
  if (set->GetVarIDs() != nullptr) ids.variables = *set->GetVarIDs();
  if (set->GetBatchInfoVector() != nullptr) {
    // The name list is handed over by pointer and owned here; its contents are copied into the
    // result before it is freed.
    std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(set->GetBatchInfoVector(), false));
    if (names) ids.batchNames = *names;
    ids.batchIndexes = BatchUtilities::GetBatchIndexes(&project, set->GetObsIDs(), set->GetBatchInfoVector());
  }
  return ids;
}

// The predictive count comes from the model info directly; the orthogonal kinds go through the
// type's own selection of the maximum.
int ComponentCount(int kind, const ModelInfo& info) {
  if (kind == ProjectVector::Predictive) return info.SizeComponents();
  return ProjectVector::SelectMaxComponents(kind, info);
}

// Equality at about single precision. frexp writes the larger magnitude as m * 2^exponent with m
// in [0.5, 1), and the tolerance is 2^(exponent - 23). For 1.0 the exponent is 1 and the tolerance
// 2^-22, about 2.4e-7: 1.0000001 counts as the same, 1.000001 does not. For 1000 the exponent is
// 10 and the tolerance about 1.2e-4.
bool SameDouble(double a, double b) {
  const double larger = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
  if (larger == 0.0) return true;
  int exponent = 0;
  std::frexp(larger, &exponent);
  return std::fabs(a - b) <= std::ldexp(1.0, exponent - 23);
}

}  // namespace pvdetail

// ---- construction

ProjectVectorData::ProjectVectorData() = default;
ProjectVectorData::ProjectVectorData(const ProjectVectorData& other) = default;
ProjectVectorData& ProjectVectorData::operator=(const ProjectVectorData& other) = default;
ProjectVectorData::~ProjectVectorData() = default;

// The data set number must go back to 0, since HasModel ignores the model info as long as a data
// set is chosen.
void ProjectVectorData::SetModelInfoPtr(const ModelInfoPtr& info) {
  modelInfo = info;
  dataSet = 0;
}

// ---- model and components

bool ProjectVectorData::HasModel() const {
  // A non-null model info alone is not enough: it may still be stored while the type reads from a
  // data set, prediction set or filter, or while a data set number is set. Code that wants the
  // effective model should go through this test or through GetModelInfo.
  return !pvd::IsSourceWithoutModel(projectVector) && dataSet == 0 && modelInfo.Get() != nullptr;
}

const ModelInfo* ProjectVectorData::GetModelInfo() const { return HasModel() ? modelInfo.Get() : nullptr; }

// 0 stands for no model; LoadModel accepts it and returns an empty hold.
int ProjectVectorData::GetModelNumber() const { return HasModel() ? modelInfo->modelNumber : 0; }

// A stored -1 means the last component. In a model with 3 components it resolves to 3, while
// resolve = false hands back the -1 itself, as needed to keep the setting open. An explicit value
// is returned as stored, without a check against the model's count. Without a model the answer is
// 1, whatever is stored.
int ProjectVectorData::GetPredComponent(bool resolve) const {
  if (!HasModel()) return 1;
  if (predictiveComponent == -1 && resolve) return modelInfo->SizeComponents();
  return predictiveComponent;
}

// Follows the same rules as GetPredComponent, but -1 resolves to the count of X-side orthogonal
// components.
int ProjectVectorData::GetXSideOrthoComponent(bool resolve) const {
  if (!HasModel()) return 1;
  if (xSideOrthoComponent == -1 && resolve) return modelInfo->SizeXSideOrthogonalComponents();
  return xSideOrthoComponent;
}

// As the X-side getter, with the Y-side orthogonal count for -1.
int ProjectVectorData::GetYSideOrthoComponent(bool resolve) const {
  if (!HasModel()) return 1;
  if (ySideOrthoComponent == -1 && resolve) return modelInfo->SizeYSideOrthogonalComponents();
  return ySideOrthoComponent;
}

// Expects one single component kind. The kinds are bit flags (operator== tests them as a mask), so
// a combination of them, or 0, matches no case and ends in the default branch.
int ProjectVectorData::GetComponent(int kind, bool resolve) const {
  switch (kind) {
    case ProjectVector::Predictive:
      return GetPredComponent(resolve);
    case ProjectVector::XSideOrthogonal:
      return GetXSideOrthoComponent(resolve);
    case ProjectVector::YSideOrthogonal:
      return GetYSideOrthoComponent(resolve);
    case ProjectVector::OSCComponent:
      // The filter component does not belong to a model, so it is returned as stored and resolve
      // has no effect on it.
      return oscComponent;
    default:
      // Without a model there is nothing to count: one component.
      return HasModel() ? modelInfo->SizeComponents() : 1;
  }
}

// A missing type is passed on as kind 0, which takes the default branch.
int ProjectVectorData::GetComponent(bool resolve) const {
  return GetComponent(projectVector ? projectVector->GetComponentType() : 0, resolve);
}

// Stores the value unchecked, -1 included. A kind that is not one of the four single flags changes
// nothing, so setting a component on a type without components has no effect.
void ProjectVectorData::SetComponent(int kind, int value) {
  switch (kind) {
    case ProjectVector::Predictive:
      predictiveComponent = value;
      break;
    case ProjectVector::XSideOrthogonal:
      xSideOrthoComponent = value;
      break;
    case ProjectVector::YSideOrthogonal:
      ySideOrthoComponent = value;
      break;
    case ProjectVector::OSCComponent:
      oscComponent = value;
      break;
    default:
      break;
  }
}

void ProjectVectorData::SetComponent(int value) {
  SetComponent(projectVector ? projectVector->GetComponentType() : 0, value);
}

// Unlike the getters, which fall back to component 1, the maximum is 0 when the model or project
// needed for counting is absent. Filter components are counted over the project, not the model. A
// type with no component kind has a maximum of 1.
int ProjectVectorData::GetMaxComponents(const NCProject* project, int kind) const {
  switch (kind) {
    case ProjectVector::Predictive:
    case ProjectVector::XSideOrthogonal:
    case ProjectVector::YSideOrthogonal:
      return HasModel() ? pvdetail::ComponentCount(kind, *modelInfo) : 0;
    case ProjectVector::OSCComponent:
      return project ? ModelUtilities::NumberOfOSCComponents(project) : 0;
    default:
      return 1;
  }
}

int ProjectVectorData::GetMaxComponents(const NCProject* project) const {
  // The filter source is tested before the component kind, so its limit comes from the project's
  // filter components whatever kind the type reports.
  if (projectVector && projectVector->GetDataType() == ProjectVector::SpectralFilter)
    return project ? ModelUtilities::NumberOfOSCComponents(project) : 0;
  return GetMaxComponents(project, projectVector ? projectVector->GetComponentType() : 0);
}

int ProjectVectorData::GetNumberIDComponent() const {
  // When number holds a component, the default means the model's last one. -1 comes back if no
  // model can tell which that is, so callers must be ready for it.
  if (number == ProjectVectorData::DefaultNumber) return HasModel() ? modelInfo->SizeComponents() : -1;
  return static_cast<int>(number);
}

int ProjectVectorData::GetNumberID2Component() const {
  if (numberID2 == ProjectVectorData::DefaultNumber) return HasModel() ? modelInfo->SizeComponents() : -1;
  return static_cast<int>(numberID2);
}

// ---- numbers

ProjectVectorData::Number ProjectVectorData::GetNumber(const NCProject* project) const {
  // Turns the stored number into the one to read with. Types that use no number give 0, explicit
  // numbers mostly pass through, and the default is replaced by a choice fitting the type. Without
  // a type the stored value is returned untouched.
  if (projectVector == nullptr) return number;
  const int numberType = projectVector->GetNumberType();
  const int vectorType = projectVector->GetType();
  switch (numberType) {
    case ProjectVector::NoNumber:
    case ProjectVector::BatchOnly:
      return 0;
    case ProjectVector::ComponentRange:
    case ProjectVector::ComponentRangeInBatch: {
      if (!HasModel()) return number;
      // The first of a component pair is limited by the count of its own kind. With 3 components a
      // stored 2 stays 2, while 5 or the default becomes 3.
      const Number max = static_cast<Number>(
          ProjectVector::SelectMaxComponents(projectVector->GetDoubleCompComponentType(1), *modelInfo));
      return number != ProjectVectorData::DefaultNumber && number <= max ? number : max;
    }
    case ProjectVector::IdentifierColumn:
      // Only the default is looked up here; whether an explicit alias exists and is numeric is
      // left to CheckNumberIDs.
      if (number != ProjectVectorData::DefaultNumber) return number;
      if (project == nullptr) return number;
      return pvd::FirstNumericAlias(pvd::IdentifierList(*project, vectorType));
    default:
      break;
  }
  // From here on only the default needs work, and choosing one takes a project. Without it the
  // caller gets the default marker back and must handle it.
  if (number != ProjectVectorData::DefaultNumber || project == nullptr) return number;
  const int model = GetModelNumber();
  if (projectVector->IsXVector()) {
    // This vector type starts at 1 and does not take the project's default X variable;
    // SetDefaultNumberID makes the same exception.
    if (vectorType == ProjectVector::FLag) return 1;
    return static_cast<Number>(ProjectUtilities::GetDefaultXVarIndex(*project, model));
  }
  if (projectVector->IsYVector()) return static_cast<Number>(ProjectUtilities::GetDefaultYVarIndex(*project, model));
  if (numberType == ProjectVector::ItemNumber) {
    // Predicted and other series have separate default selections, so the flag has to go along
    // with the model number. That number is 0 for a series without a model.
    const bool predicted = projectVector->GetObsPredType() == ProjectVector::Predicted;
    if (vectorType == ProjectVector::VariablesAndScores)
      return static_cast<Number>(ProjectUtilities::GetDefaultSelectedVariable(*project, model, predicted));
    return static_cast<Number>(ProjectUtilities::GetDefaultSelectedObservation(*project, model, predicted));
  }
  return number;
}

ProjectVectorData::Number ProjectVectorData::GetNumberID2(const NCProject* project, bool resolve) const {
  // With resolve = false the stored value is returned even for types that make no use of a second
  // number; with resolve = true those types give 0.
  if (!resolve || projectVector == nullptr) return numberID2;
  switch (projectVector->GetNumberType()) {
    case ProjectVector::LagTermAndY:
      if (numberID2 != ProjectVectorData::DefaultNumber) return numberID2;
      return project ? static_cast<Number>(ProjectUtilities::GetDefaultYVarIndex(*project, GetModelNumber())) : 1;
    case ProjectVector::ComponentRange:
    case ProjectVector::ComponentRangeInBatch: {
      if (!HasModel()) return numberID2;
      // Same limiting as for the first number, but by the kind of the pair's second component,
      // whose count may differ.
      const Number max = static_cast<Number>(
          ProjectVector::SelectMaxComponents(projectVector->GetDoubleCompComponentType(2), *modelInfo));
      return numberID2 != ProjectVectorData::DefaultNumber && numberID2 <= max ? numberID2 : max;
    }
    case ProjectVector::YVariableAndPhase:
    case ProjectVector::PhaseOnly:
      // A phase number is returned as stored; no default is worked out for it.
      return numberID2;
    default:
      return 0;
  }
}

int ProjectVectorData::GetYVar(const NCProject* project) const {
  // The stored Y variable uses -1 for "not chosen". It is resolved only with a project at hand,
  // otherwise the -1 is returned.
  if (yVar != -1 || project == nullptr) return yVar;
  return ProjectUtilities::GetDefaultYVarIndex(*project, GetModelNumber());
}

bool ProjectVectorData::IsYVarContribution() const {
  // Of the contribution weights, the two coefficient weights are the ones that depend on a Y
  // variable.
  return projectVector != nullptr && projectVector->IsContribution() &&
         (weightType == AbsCoeffCS || weightType == CoeffCS);
}

// Sets number, numberID2 and batchIndex to starting values for the current type, overwriting what
// was stored. Fields the number type does not use keep their old values, so a later change of type
// should call this again. Without a type nothing changes.
void ProjectVectorData::SetDefaultNumberID(const NCProject& project) {
  if (projectVector == nullptr) return;
  const int numberType = projectVector->GetNumberType();
  const int vectorType = projectVector->GetType();
  const bool modelSource = projectVector->GetDataType() == ProjectVector::Model;
  // Reads the model info directly and goes by the type's data source, so a type that is not purely
  // model based uses model 0 in the default selections below.
  const int model = modelSource && modelInfo.Get() != nullptr ? modelInfo->modelNumber : 0;
  int yDefault = 1, xDefault = 1;
  // Declared outside the branch because the batch default further down needs the same loaded
  // model.
  pvdetail::ModelHold loaded;
  if (model > 0) {
    loaded = pvdetail::LoadModel(project, model);
    if (numberType == ProjectVector::YVariable || numberType == ProjectVector::LagTermAndY ||
        numberType == ProjectVector::YVariableInBatch || numberType == ProjectVector::YVariableAndPhase)
      yDefault = ProjectUtilities::GetDefaultYVarIndex(project, model);
    if ((numberType == ProjectVector::XVariable || numberType == ProjectVector::LagTermAndY ||
         numberType == ProjectVector::XVariableInBatch) &&
        vectorType != ProjectVector::FLag)
      xDefault = ProjectUtilities::GetDefaultXVarIndex(project, model);
  }
  int batchDefault = 1;
  if (projectVector->UseBatchIx()) {
    const bool predicted = projectVector->GetObsPredType() == ProjectVector::Predicted;
    // The default batch is selected by name and then translated to its index in the model. If the
    // model is not a batch model or no batch is selected, the index stays 1.
    const CString name = ProjectUtilities::GetDefaultSelectedBatch(project, predicted);
    const auto* batchModel = dynamic_cast<const NCBatchModel*>(loaded.Get());
    if (batchModel != nullptr && !name.IsEmpty()) batchDefault = batchModel->GetBatchIndex(name);
  }
  switch (numberType) {
    case ProjectVector::NoNumber:
      number = 0;
      break;
    case ProjectVector::ItemNumber: {
      // Model series know from their type whether they are predicted; for the others it depends on
      // the data source being the prediction set.
      const bool predicted = modelSource ? projectVector->GetObsPredType() == ProjectVector::Predicted
                                         : projectVector->GetDataType() == ProjectVector::PredictionSet;
      number = static_cast<Number>(vectorType == ProjectVector::VariablesAndScores
                                       ? ProjectUtilities::GetDefaultSelectedVariable(project, model, predicted)
                                       : ProjectUtilities::GetDefaultSelectedObservation(project, model, predicted));
      break;
    }
    case ProjectVector::YVariable:
    case ProjectVector::XVariable:
      // The marker is stored rather than a concrete variable, so GetNumber picks the project's
      // default at each reading. The in-batch types below store the variable found now instead.
      number = ProjectVectorData::DefaultNumber;
      break;
    case ProjectVector::LagTermAndY:
      number = ProjectVectorData::DefaultNumber;
      numberID2 = static_cast<Number>(yDefault);
      break;
    case ProjectVector::ComponentRange:
      // A component pair starts as the first against the second. In a model with one component the
      // getters limit the 2 to 1 when reading.
      number = 1;
      numberID2 = 2;
      break;
    case ProjectVector::BatchOnly:
      batchIndex = batchDefault;
      number = 1;
      break;
    case ProjectVector::XVariableInBatch:
      batchIndex = batchDefault;
      number = static_cast<Number>(xDefault);
      break;
    case ProjectVector::YVariableInBatch:
      batchIndex = batchDefault;
      number = static_cast<Number>(yDefault);
      break;
    case ProjectVector::YVariableAndPhase:
      batchIndex = 1;
      number = static_cast<Number>(yDefault);
      numberID2 = 1;
      break;
    case ProjectVector::ComponentRangeInBatch:
      batchIndex = batchDefault;
      number = 1;
      numberID2 = 2;
      break;
    case ProjectVector::IdentifierColumn: {
      // The 0 stays if no alias is numeric. CheckNumberIDs refuses it, since aliases start at 1.
      number = 0;
      const VarObs* list = pvd::IdentifierList(project, vectorType);
      if (list != nullptr)
        for (int alias = 1; alias <= list->GetNumVarObsIDs(); ++alias)
          if (list->IsIDNumeral(alias)) {
            number = static_cast<Number>(alias);
            break;
          }
      break;
    }
    case ProjectVector::BatchConditionVariable:
      number = 1;
      break;
    case ProjectVector::PhaseOnly:
      batchIndex = 1;
      number = 1;
      numberID2 = 1;
      break;
    default:
      break;
  }
}

// ---- checks

bool ProjectVectorData::CheckBatchID(const NCProject& project, const NCBatchModel* batchModel) const {
  // Indexes -1 and 0 are the average and the standard deviation (see GetBatchName) and need no
  // batch behind them, only a batch model. Real batches count from 1.
  if (batchModel == nullptr) return false;
  if (batchIndex == -1 || batchIndex == 0) return true;
  if (batchIndex < -1) return false;
  int batches = 0;
  if (projectVector && projectVector->GetObsPredType() == ProjectVector::Predicted) {
    // Predicted series count the batches that occur among the predicted observations, not those of
    // the model. If the predictions or the prediction set cannot be had, the count stays 0 and
    // every real batch index is refused.
    const pvdetail::PredictionsHold predictions(project.GetPredictions(GetModelNumber(), true));
    const pvdetail::PredSetHold set(project.GetPredSet());
    if (predictions.Get() != nullptr && set.Get() != nullptr)
      batches = BatchUtilities::GetBatchIndexes(&project, predictions->GetObsIDs(), set->GetBatchInfoVector()).Size();
  } else {
    batches = batchModel->GetBatchIndexes().Size();
  }
  return batchIndex <= batches;
}

bool ProjectVectorData::CheckNumberIDs(const NCProject& project) const {
  // Tells whether the stored numbers point at something that exists, without changing them. The
  // numbers come from saved settings, and the model or data may have changed since. A
  // specification without a type, or with a plain numeric vector, has nothing to check.
  if (projectVector == nullptr || projectVector->IsNumVector()) return true;
  const int dataType = projectVector->GetDataType();
  // The data type is a set of bits here: a type that can also come from a model is treated as a
  // model series, and no data set is loaded for it.
  const bool dataSetType = (dataType & ProjectVector::DataSet) != 0 && (dataType & ProjectVector::Model) == 0;
  pvdetail::DataSetHold data;
  if (dataSetType) data = pvdetail::DataSetHold(project.GetDataSet(dataSet));
  const ModelInfo* info = GetModelInfo();
  const int numberType = projectVector->GetNumberType();
  const int nx = info ? info->numXColumns : 0;
  const int ny = info ? info->numYColumns : 0;
  // Loaded on demand, so number types without a batch do not pay for loading a model.
  auto batchModel = [&]() {
    pvdetail::ModelHold model;
    if ((dataType & ProjectVector::Model) != 0 && info != nullptr)
      model = pvdetail::LoadModel(project, info->modelNumber);
    return model;
  };
  // A model that fails to load or is not a batch model becomes null in the cast, and CheckBatchID
  // answers false for null.
  auto checkBatch = [&]() {
    const pvdetail::ModelHold model = batchModel();
    return CheckBatchID(project, dynamic_cast<const NCBatchModel*>(model.Get()));
  };
  switch (numberType) {
    case ProjectVector::NoNumber:
    case ProjectVector::BatchConditionVariable:
      return true;
    case ProjectVector::ItemNumber: {
      // The default is valid for any source, because it is resolved only when the series is read.
      if (number == ProjectVectorData::DefaultNumber) return true;
      const int vectorType = projectVector->GetType();
      if (vectorType == ProjectVector::VariablesAndScores) {
        if ((dataType & ProjectVector::Model) != 0) {
          if (info == nullptr) return false;
          const pvdetail::ModelHold model = pvdetail::LoadModel(project, info->modelNumber);
          const ColumnTerms* terms = model.Get() ? model->GetXTerms() : nullptr;
          if (terms == nullptr) return false;
          // The number names a variable, not a column position, so the model's X terms are
          // searched for one whose first mother variable it is. For example, variable 7 is valid
          // even if its term stands in column 2.
          for (int i = 1; i <= terms->Size(); ++i)
            if ((*terms)[i].GetMotherVariable(1) == number) return true;
          return false;
        }
        // A data set that could be loaded decides alone; otherwise the variables of the prediction
        // set are searched.
        if (data.Get() != nullptr) {
          const NCIntegralVector<unsigned long, 0> ids = data->GetVariableIDs(-1);
          return pvd::Contains(&ids, number);
        }
        const pvdetail::PredSetIDs predictionSet = pvdetail::PredictionSetIDs(project);
        return pvd::Contains(&predictionSet.variables, number);
      }
      if (vectorType == ProjectVector::ObservationsAndLoadings) {
        // Predicted observations belong to the prediction set, so this test must come before the
        // model's own observations are searched.
        if (projectVector->GetObsPredType() == ProjectVector::Predicted) {
          const pvdetail::PredSetIDs predictionSet = pvdetail::PredictionSetIDs(project);
          return pvd::Contains(&predictionSet.observations, number);
        }
        if (info != nullptr) {
          const pvdetail::ModelHold model = pvdetail::LoadModel(project, info->modelNumber);
          return model.Get() != nullptr && pvd::Contains(model->GetObsIDs(), number);
        }
        return data.Get() != nullptr && pvd::Contains(data->GetObsIDs(), number);
      }
      return false;
    }
    case ProjectVector::YVariable:
      // Needs a model even for the default, since Y columns exist only there. For X variables a
      // missing model means a count of 0, which still lets the default through.
      return info != nullptr && pvd::DefaultOrIn(number, ny);
    case ProjectVector::XVariable:
      return pvd::DefaultOrIn(number, nx);
    case ProjectVector::LagTermAndY:
      return pvd::DefaultOrIn(number, nx) && pvd::DefaultOrIn(numberID2, ny);
    case ProjectVector::ComponentRange: {
      // Each component of the pair against the model's count of its own
      // kind; -1 is the last one.
      if (info == nullptr) return false;
      // The two members of the pair may be of different kinds, for instance predictive against
      // orthogonal, so each gets its own limit.
      const int first = ProjectVector::SelectMaxComponents(projectVector->GetDoubleCompComponentType(1), *info);
      const int second = ProjectVector::SelectMaxComponents(projectVector->GetDoubleCompComponentType(2), *info);
      return pvd::DefaultOrIn(number, first) && pvd::DefaultOrIn(numberID2, second);
    }
    case ProjectVector::BatchOnly:
      return checkBatch();
    case ProjectVector::XVariableInBatch:
      return pvd::DefaultOrIn(number, nx) && checkBatch();
    case ProjectVector::YVariableInBatch:
      return info != nullptr && pvd::DefaultOrIn(number, ny) && checkBatch();
    case ProjectVector::YVariableAndPhase:
    case ProjectVector::PhaseOnly: {
      const NCStringVector* phases = project.GetBatchImportSettings()->GetBLPhaseNames();
      const int count = phases ? phases->Size() : 0;
      // A phase must be given explicitly: the default marker fails this test, and without phase
      // names no number passes.
      return numberID2 >= 1 && numberID2 <= static_cast<Number>(count > 0 ? count : 0);
    }
    case ProjectVector::ComponentRangeInBatch: {
      if (info == nullptr) return false;
      // Within a batch both components are checked against the model's component count, not by
      // kind as for a plain pair.
      const int max = info->SizeComponents();
      return pvd::DefaultOrIn(number, max) && pvd::DefaultOrIn(numberID2, max) && checkBatch();
    }
    case ProjectVector::IdentifierColumn: {
      const VarObs* list = pvd::IdentifierList(project, projectVector->GetType());
      if (list == nullptr) return false;
      // Stricter than most cases: the alias must exist and be numeric, and the default is not
      // accepted. The range test has to come first, so IsIDNumeral sees only existing aliases.
      return number >= 1 && number <= static_cast<Number>(list->GetNumVarObsIDs()) &&
             list->IsIDNumeral(static_cast<int>(number));
    }
    default:
      return false;
  }
}

// ---- names of the source and the batch

CString ProjectVectorData::GetDataSourceName() const {
  // Gives "PS", "OSC", "DS2" or "M3" style names. The type's source wins over the stored numbers,
  // and an empty name means there is neither data set nor model.
  CString name;
  const int dataType = projectVector ? projectVector->GetDataType() : 0;
  if (dataType == ProjectVector::PredictionSet) return CString("PS");
  if (dataType == ProjectVector::SpectralFilter) return CString("OSC");
  if (dataSet != 0)
    name.Format("DS%d", dataSet);
  else if (HasModel())
    name.Format("M%d", static_cast<int>(modelInfo->modelNumber));
  return name;
}

CString ProjectVectorData::GetBatchName(const NCProject& project) {
  // The two statistics come before any list is loaded, so they have names for every source.
  if (batchIndex == -1) return CString("Average");
  if (batchIndex == 0) return CString("Std.Dev.");
  // The index comes from stored settings: anything outside the list names
  // no batch.
  auto at = [this](const NCStringVector& names) {
    return batchIndex >= 1 && batchIndex <= names.Size() ? names[batchIndex] : CString();
  };
  // Must precede the model branch, because a predicted series has a model too but its batches are
  // those of the prediction set.
  if (projectVector && projectVector->GetObsPredType() == ProjectVector::Predicted)
    return at(pvdetail::PredictionSetIDs(project).batchNames);
  if (HasModel()) {
    const pvdetail::ModelHold model = pvdetail::LoadModel(project, modelInfo->modelNumber);
    const auto* batchModel = dynamic_cast<const NCBatchModel*>(model.Get());
    if (batchModel == nullptr) return CString();
    // Two lookups are needed: the batch index selects an entry of the model's list, and that entry
    // is the position in the project's batch names. With positions 1, 4, 7 a batchIndex of 2 gives
    // the project's fourth name. Both steps are range-checked and yield an empty name on a miss.
    const NCIntegralVector<int, -99> positions = batchModel->GetBatchIndexes();
    if (batchIndex < 1 || batchIndex > positions.Size()) return CString();
    const NCStringVector* names = project.GetBatchImportSettings()->GetBatchNames();
    const int position = positions[batchIndex];
    return names && position >= 1 && position <= names->Size() ? (*names)[position] : CString();
  }
  // Data set -1 means there is nothing to load and gives an empty name; any other number that
  // cannot be loaded raises an NCError, so callers must expect it.
  if (dataSet != -1) {
    const pvdetail::DataSetHold data(project.GetDataSet(dataSet));
    if (data.Get() == nullptr) {
      CString message;
      message.Format("Dataset number %i could not be loaded.", dataSet);
      throw NCError(message);
    }
    std::unique_ptr<NCStringVector> names(BatchUtilities::GetBatchNames(data->GetBatchInfoVector(), false));
    return names ? at(*names) : CString();
  }
  return CString();
}

// ---- comparisons

bool ProjectVectorData::SameSource(const ProjectVectorData& other, bool strictDataSet) const {
  // Without a model the data set numbers decide. The loose form takes an own number of 0 or below
  // as matching whatever source the other has: 0 against 2 is the same source loosely but not
  // strictly. The strict form also demands that the other has no model.
  if (pvd::IsSourceWithoutModel(projectVector) || !HasModel()) {
    if (strictDataSet) return !other.HasModel() && dataSet == other.dataSet;
    return dataSet <= 0 || dataSet == other.dataSet;
  }
  // Models are matched by number, so two separate info objects for one model count as the same
  // source.
  return other.HasModel() && other.modelInfo->modelNumber == modelInfo->modelNumber;
}

bool ProjectVectorData::operator==(const ProjectVectorData& other) const {
  // Types are compared by address here, whereas IsJoinableData goes by their names.
  if (projectVector != other.projectVector) return false;
  // Two unset specifications (reference series never chosen) are equal.
  if (projectVector == nullptr) return true;
  if (!SameSource(other, false)) return false;
  // Only components the type uses are compared, so leftovers in the other fields do not matter.
  // They are compared as stored: -1 and 3 differ even in a model with 3 components.
  const int mask = projectVector->GetComponentType();
  if ((mask & ProjectVector::Predictive) && predictiveComponent != other.predictiveComponent) return false;
  if ((mask & ProjectVector::XSideOrthogonal) && xSideOrthoComponent != other.xSideOrthoComponent) return false;
  if ((mask & ProjectVector::YSideOrthogonal) && ySideOrthoComponent != other.ySideOrthoComponent) return false;
  if ((mask & ProjectVector::OSCComponent) && oscComponent != other.oscComponent) return false;
  switch (projectVector->GetNumberType()) {
    case ProjectVector::ItemNumber:
    case ProjectVector::YVariable:
    case ProjectVector::XVariable:
    case ProjectVector::XVariableInBatch:
    case ProjectVector::YVariableInBatch:
    case ProjectVector::YVariableAndPhase:
    case ProjectVector::UnusedBatchNumber:
      if (number != other.number) return false;
      break;
    case ProjectVector::LagTermAndY:
    case ProjectVector::ComponentRange:
    case ProjectVector::ComponentRangeInBatch:
    case ProjectVector::PhaseOnly:
      if (number != other.number || numberID2 != other.numberID2) return false;
      break;
    default:
      break;
  }
  if (projectVector->UseBatchIx() && batchIndex != other.batchIndex) return false;
  return true;
}

bool ProjectVectorData::HasEqualBatchArguments(const ProjectVectorData& other) const {
  // Asks whether a batch index means the same batch in both series; the indexes themselves are not
  // compared. If either series uses no batch index there is nothing to conflict, and the answer is
  // true.
  if (projectVector == nullptr || other.projectVector == nullptr) return projectVector == other.projectVector;
  if (!projectVector->UseBatchIx() || !other.projectVector->UseBatchIx()) return true;
  // Predicted series index another batch list than observed ones, even for the same model.
  if (projectVector->GetObsPredType() != other.projectVector->GetObsPredType()) return false;
  if (HasModel()) return other.HasModel() && other.modelInfo->modelNumber == modelInfo->modelNumber;
  if (other.HasModel()) return false;
  const int mine = projectVector->GetDataType(), theirs = other.projectVector->GetDataType();
  if (mine & ProjectVector::DataSet) return (theirs & ProjectVector::DataSet) && dataSet == other.dataSet;
  if (mine & ProjectVector::PredictionSet) return (theirs & ProjectVector::PredictionSet) != 0;
  return true;
}

bool ProjectVectorData::HasEqualNumberArguments(const ProjectVectorData& other) const {
  // Asks whether a number would mean the same item in both series, not whether the stored numbers
  // are equal. The vector types must agree, as the number counts variables in one and observations
  // in the other.
  if (projectVector == nullptr || other.projectVector == nullptr) return projectVector == other.projectVector;
  if (projectVector->GetType() != other.projectVector->GetType()) return false;
  const int t = projectVector->GetNumberType();
  const int theirs = other.projectVector->GetNumberType();
  auto sameModel = [&]() {
    return HasModel() && other.HasModel() && other.modelInfo->modelNumber == modelInfo->modelNumber;
  };
  auto inSet = [](int value, std::initializer_list<int> set) {
    for (int v : set)
      if (v == value) return true;
    return false;
  };
  if (t == ProjectVector::NoNumber) return theirs == ProjectVector::NoNumber;
  // A number type in one of these sets needs a partner from the same set and the same model. Type
  // 4 is in both sets and must pass both tests, so its partner can only be 4, the one value they
  // share.
  if (inSet(t, {2, 4, 8, 9}) && !(inSet(theirs, {2, 4, 8, 9}) && other.HasModel() && sameModel())) return false;
  if (inSet(t, {3, 4, 7}) && !(inSet(theirs, {3, 4, 7}) && other.HasModel() && sameModel())) return false;
  if (t == ProjectVector::ItemNumber || t == ProjectVector::UnusedBatchNumber) {
    if (HasModel()) {
      if (!sameModel()) return false;
    } else {
      if (other.HasModel()) return false;
      // Without models the source bits decide: data set numbers must match, while two prediction
      // set series need no further comparison.
      const int mine = projectVector->GetDataType(), otherType = other.projectVector->GetDataType();
      if ((mine & ProjectVector::DataSet) && !((otherType & ProjectVector::DataSet) && dataSet == other.dataSet))
        return false;
      if ((mine & ProjectVector::PredictionSet) && !(otherType & ProjectVector::PredictionSet)) return false;
    }
    // Observation numbers of predicted series refer to the prediction set and cannot be exchanged
    // with those of the model.
    if (projectVector->GetType() == ProjectVector::ObservationsAndLoadings &&
        projectVector->GetObsPredType() != other.projectVector->GetObsPredType())
      return false;
    return theirs == t;
  }
  if (t == ProjectVector::IdentifierColumn) return theirs == ProjectVector::IdentifierColumn;
  // Component pairs are never taken as equal across specifications.
  if (t == ProjectVector::ComponentRange || t == ProjectVector::ComponentRangeInBatch) return false;
  return true;
}

// Decides whether two series can stand together as one set of data, differing only in the item or
// batch they show. Either type missing means no.
bool ProjectVectorData::IsJoinableData(const ProjectVectorData& other) const {
  if (projectVector == nullptr || other.projectVector == nullptr) return false;
  if (CString(projectVector->GetName()) != CString(other.projectVector->GetName())) return false;
  if (!SameSource(other, true)) return false;
  // The scaling flags count only for types that react to them; for others a differing leftover
  // flag must not prevent a join.
  if (projectVector->UseUnscalingTransform() &&
      (unscaled != other.unscaled || backTransformed != other.backTransformed))
    return false;
  const int mask = projectVector->GetComponentType();
  auto sameComponents = [&]() {
    // Compared after resolving, unlike in operator==: a stored -1 and an explicit 3 are joinable
    // in a model with 3 components.
    if ((mask & ProjectVector::Predictive) && GetPredComponent(true) != other.GetPredComponent(true)) return false;
    if ((mask & ProjectVector::XSideOrthogonal) && GetXSideOrthoComponent(true) != other.GetXSideOrthoComponent(true))
      return false;
    if ((mask & ProjectVector::YSideOrthogonal) && GetYSideOrthoComponent(true) != other.GetYSideOrthoComponent(true))
      return false;
    return true;
  };
  const int t = projectVector->GetNumberType();
  // The item numbers are deliberately left out, since several variables or observations of one
  // source are what gets joined.
  if (t == ProjectVector::ItemNumber || (projectVector->GetType() == ProjectVector::VariablesAndScores &&
                                         other.projectVector->GetNumberType() == ProjectVector::XVariable))
    return sameComponents();
  // Aligned series join across batches, so batchIndex is not compared, but the number must match
  // as stored, and for component pairs the second number too.
  if (projectVector->GetType() == ProjectVector::AlignedVectors && projectVector->UseBatchIx()) {
    if (!sameComponents()) return false;
    if (t != ProjectVector::NoNumber && number != other.number) return false;
    if (t == ProjectVector::ComponentRangeInBatch && numberID2 != other.numberID2) return false;
    return true;
  }
  return false;
}

// ---- weight types

WeightTypeE::WeightType ProjectVectorData::NCWeightType(WeightType type) {
  // The enum value can come from a stored integer, hence the range check. The mapping is not
  // reversible: "p", "pp" and "PRange" all lead to the same model weight.
  const int value = static_cast<int>(type);
  return value >= 0 && value < pvd::kWeightCount ? pvd::kWeights[value].modelWeight : WeightTypeE::None;
}

const char* ProjectVectorData::GetWeightName(WeightType type) {
  // Returns a pointer into the constant table, which the caller must not free; a value outside the
  // table gives an empty text, not null.
  const int value = static_cast<int>(type);
  return value >= 0 && value < pvd::kWeightCount ? pvd::kWeights[value].name : "";
}

ProjectVectorData::WeightType ProjectVectorData::ToWeightType(const char* name) {
  // The match is exact and case-sensitive, so "vip" is not found. Null and unknown names also give
  // None, which callers cannot tell from a real "None".
  if (name == nullptr) return None;
  for (int i = 0; i < pvd::kWeightCount; ++i)
    if (std::strcmp(pvd::kWeights[i].name, name) == 0) return static_cast<WeightType>(i);
  return None;
}
