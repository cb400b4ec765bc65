// The series a plot shows when the user has chosen nothing yet (or changes
// the kind of plot): a score or loading of the current model, the primary
// dataset's values when there is no model, the aligned or batch series of
// a batch model.
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "model/info/ModelInfo.h"
#include "model/utilities/ModelUtilities.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/predset/NCPredSet.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/utilities/DefaultSelections.h"

namespace {
namespace pvddefaults {

using Number = ProjectVectorData::Number;

using Data = ProjectVectorData;

// The current model when it qualifies, else the first that does in project
// order; 0 when none does.
int DefaultModel(const NCProject& project, bool batchModel) {
  // Numbers of 0 or less are turned away before the project is asked about them. The record is
  // fetched only when a batch model is wanted, since the fitted state comes from the project
  // itself; the unique_ptr frees it again after the flag has been read.
  auto qualifies = [&project, batchModel](int number) {
    if (number <= 0 || !project.IsModelFitted(number)) return false;
    if (!batchModel) return true;
    std::unique_ptr<ModelInfo> info(project.GetModelInfo(number));
    return info && info->batchModel;
  };
  if (qualifies(project.GetActiveModel())) return project.GetActiveModel();
  // Positions run from 1 and are not model numbers, so each is translated first.
  for (int i = 1; i <= project.GetNumModels(); ++i) {
    const int number = project.GetModelNumber(i);
    if (qualifies(number)) return number;
  }
  return 0;
}

// Accepts null, so that optional model pointers can be passed straight in.
bool HasLags(const ModelInfo* info) { return info != nullptr && info->xHasLags; }

// False when the project has no record of the model.
bool SetModel(const NCProject& project, Data& data, int number) {
  // Both failures leave data untouched. On success data shares the new record and has no dataset
  // any more, so a caller that wants a dataset sets it afterwards.
  if (number <= 0) return false;
  Data::ModelInfoPtr info(project.GetModelInfo(number));
  if (info.Get() == nullptr) return false;
  data.SetModelInfoPtr(info);
  return true;
}

// The lookup uses the model record data holds at this moment, so the model has to be set or
// cleared before this call. An id the registry does not find leaves data with a null type, not
// with its previous one.
bool SetType(Data& data, const char* id, ProjectVector::VectorTypeEnum vectorType, int dataType) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const auto found =
      registry->Find(id, vectorType, static_cast<ProjectVector::DataTypeEnum>(dataType), data.GetModelInfoPtr().Get());
  data.SetProjectVector(found == registry->end() ? nullptr : *found);
  return data.GetProjectVector() != nullptr;
}

// Gives component 1 to each kind in the type's mask, in place of a stored -1, which would mean the
// last component. Kinds outside the mask keep their values, and a null type changes nothing.
void SetFirstComponents(Data& data) {
  const ProjectVector* type = data.GetProjectVector();
  const int mask = type ? type->GetComponentType() : 0;
  for (int kind : {ProjectVector::Predictive, ProjectVector::XSideOrthogonal, ProjectVector::YSideOrthogonal,
                   ProjectVector::OSCComponent})
    if (mask & kind) data.SetComponent(kind, 1);
}

// The id list is 1-based, so its first entry is at index 1. A null or empty list gives 0, which
// differs from DefaultNumber and so is not resolved later.
Data::Number FirstOf(const NCIntegralVector<unsigned long, 0>* ids) {
  return ids != nullptr && ids->Size() > 0 ? static_cast<Data::Number>((*ids)[1]) : 0;
}

// Tests the low bit alone, so a value that combines it with other bits still gives the observed
// score.
const char* ScoreId(ProjectVector::ObsOrPredType obsPred) { return (obsPred & 1) ? "t" : "tPS"; }

// The lagged model: the given one, else the specification's own, else the
// first of the project.
int LaggedModel(const NCProject& project, const ModelInfo* given, const ModelInfo* own) {
  // A given model without lags is passed over, not refused, so the result can be another model
  // than the one the caller named.
  if (HasLags(given)) return given->modelNumber;
  if (HasLags(own)) return own->modelNumber;
  return ModelUtilities::GetFirstLaggedModel(&project, project.GetActiveModel());
}

bool SetLagDefault(const NCProject& project, Data& data, int model) {
  if (model <= 0 || !SetModel(project, data, model)) return false;
  if (!SetType(data, "pLag", ProjectVector::FLag, ProjectVector::Model)) return false;
  // For a lag series the number counts the unlagged mother terms, so 1 is the first of them;
  // ToStdString resolves a default number of such a series to 1 as well.
  data.number = 1;
  SetFirstComponents(data);
  return true;
}

// Gives a score when the model has components and an X variable otherwise. The model comes first
// because the registry lookup depends on its record.
bool SetAlignedDefault(const NCProject& project, Data& data, int model, ProjectVector::ObsOrPredType obsPred) {
  if (!SetModel(project, data, model)) return false;
  if (ModelUtilities::ModelHasComponents(&project, model)) {
    if (!SetType(data, ScoreId(obsPred), ProjectVector::AlignedVectors, ProjectVector::Model)) return false;
    SetFirstComponents(data);
    return true;
  }
  if (!SetType(data, (obsPred & 1) ? "XVar" : "XVarPS", ProjectVector::AlignedVectors, ProjectVector::Model))
    return false;
  data.SetDefaultNumberID(project);
  return true;
}

bool SetBatchDefault(const NCProject& project, Data& data, int model) {
  if (!SetModel(project, data, model)) return false;
  // A model with components gets the series with its two multipliers, 3 and -3, in place of the
  // -99 both start with. One without components falls back to the plain number vector, which needs
  // neither a component nor an item.
  if (ModelUtilities::ModelHasComponents(&project, model)) {
    if (!SetType(data, "TAlignedOOCSum", ProjectVector::BatchVectors, ProjectVector::Model)) return false;
    SetFirstComponents(data);
    data.multiplier1 = 3.0;
    data.multiplier2 = -3.0;
    return true;
  }
  data.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::BatchVectors));
  return data.GetProjectVector() != nullptr;
}

// Score t (or tPS) of the model, or its X variable when it has no
// components.
bool SetScoreOrVariable(const NCProject& project, Data& data, int model, ProjectVector::ObsOrPredType obsPred) {
  // Unlike the aligned and batch helpers this one does not set the model: data must already hold
  // the record of the same model number, or the lookup runs against another model.
  if (ModelUtilities::ModelHasComponents(&project, model)) {
    if (!SetType(data, obsPred == ProjectVector::Predicted ? "tPS" : "t", ProjectVector::VariablesAndScores,
                 ProjectVector::Model))
      return false;
    SetFirstComponents(data);
    return true;
  }
  if (!SetType(data, obsPred == ProjectVector::Predicted ? "XVarPS" : "XVar", ProjectVector::VariablesAndScores,
               ProjectVector::Model))
    return false;
  data.SetDefaultNumberID(project);
  return true;
}

}  // namespace pvddefaults
}  // namespace

// Aligned and batch vectors are always rebuilt. For the rest, a series without a type is filled
// from scratch, while one that has a type keeps what still applies, such as its model or its
// component. Data is written step by step, so a false result or an exception can leave it partly
// changed; a caller that needs the old series keeps a copy.
bool ProjectVectorData::SetProjectVectorDataDefault(const NCProject& project, ProjectVector::VectorTypeEnum vectorType,
                                                    ProjectVectorData& data, ProjectVector::DataTypeEnum dataType,
                                                    const ModelInfo* model, ProjectVector::ObsOrPredType obsPred) {
  const bool variables = vectorType == ProjectVector::VariablesAndScores;
  // A model passed in is taken as it is, without the fitted or batch test that DefaultModel
  // applies to its candidates.
  auto modelOr = [&](bool batch) {
    return model != nullptr ? static_cast<int>(model->modelNumber) : pvddefaults::DefaultModel(project, batch);
  };

  if (vectorType == ProjectVector::AlignedVectors)
    return pvddefaults::SetAlignedDefault(project, data, modelOr(true), obsPred);
  if (vectorType == ProjectVector::BatchVectors) return pvddefaults::SetBatchDefault(project, data, modelOr(true));

  if (data.GetProjectVector() == nullptr) {
    if (vectorType == ProjectVector::FComponent) {
      if (!pvddefaults::SetModel(project, data, modelOr(false))) return false;
      if (!pvddefaults::SetType(data, "R2Xcum", ProjectVector::FComponent, ProjectVector::Model)) return false;
      data.number = 1;
      return true;
    }
    // There is no series yet whose own model could be considered, hence the null.
    if (vectorType == ProjectVector::FLag)
      return pvddefaults::SetLagDefault(project, data, pvddefaults::LaggedModel(project, model, nullptr));
    // A request that allows models goes on to the checks below when the project has none, and a
    // plain model request then ends at the primary dataset.
    if ((dataType & ProjectVector::Model) && project.GetNumModels() > 0) {
      const int m = modelOr(false);
      // With models present but none of them fitted, DefaultModel gives 0 and the result is false;
      // the dataset is not tried in that case.
      if (m < 1 || !pvddefaults::SetModel(project, data, m)) return false;
      if (ModelUtilities::ModelHasComponents(&project, m)) {
        if (!pvddefaults::SetType(data, variables ? pvddefaults::ScoreId(obsPred) : "p", vectorType,
                                  ProjectVector::Model))
          return false;
        pvddefaults::SetFirstComponents(data);
        return true;
      }
      if (variables) {
        if (!pvddefaults::SetType(data, obsPred == ProjectVector::Predicted ? "XVarPS" : "XVar", vectorType,
                                  ProjectVector::Model))
          return false;
        data.SetDefaultNumberID(project);
        return true;
      }
      if (!pvddefaults::SetType(data, obsPred == ProjectVector::Predicted ? "XObsPS" : "XObs", vectorType,
                                ProjectVector::Model))
        return false;
      // The observation list belongs to the fitted model and not to its record, so the model is
      // loaded here. When it cannot be loaded, or its list is empty, the number is 0 and the
      // series is still reported as set.
      const pvdetail::ModelHold loaded = pvdetail::LoadModel(project, m);
      data.number = loaded.Get() ? pvddefaults::FirstOf(loaded->GetObsIDs()) : 0;
      return true;
    }
    // An exact comparison: a request that combines the prediction set with other sources does not
    // stop here.
    if (dataType == ProjectVector::PredictionSet) {
      // Cleared before the lookup, which would otherwise be made for the old model.
      data.SetModelInfoPtr(ModelInfoPtr());
      if (!pvddefaults::SetType(data, variables ? "VarPS" : "ObsPS", vectorType, ProjectVector::PredictionSet))
        return false;
      // Kept in a local because FirstOf takes the address of one of its lists.
      const pvdetail::PredSetIDs set = pvdetail::PredictionSetIDs(project);
      data.number = pvddefaults::FirstOf(variables ? &set.variables : &set.observations);
      return true;
    }
    if (dataType == ProjectVector::SpectralFilter) {
      if (!pvddefaults::SetType(data, variables ? "OSC-t" : "OSC-p", vectorType, ProjectVector::SpectralFilter))
        return false;
      pvddefaults::SetFirstComponents(data);
      return true;
    }
    data.SetModelInfoPtr(ModelInfoPtr());
    // Has to follow the clearing of the model, since setting a model pointer also resets the
    // dataset.
    data.SetDataSet(1);
    // Loaded before the type is set, so when this throws data still has no type. The hold lasts
    // until the first id has been read from the dataset's list.
    const pvdetail::DataSetHold primary(project.GetDataSet(1));
    if (primary.Get() == nullptr) throw NCError(CString("The primary dataset could not be loaded."));
    if (!pvddefaults::SetType(data, variables ? "VarDS" : "ObsDS", vectorType, ProjectVector::DataSet)) return false;
    data.number = pvddefaults::FirstOf(variables ? primary->GetVarIDs() : primary->GetObsIDs());
    return true;
  }

  // Points into the record data holds now. The branches below read its model number before
  // SetModel replaces that record.
  const ModelInfo* own = data.GetModelInfo();
  if (vectorType == ProjectVector::FComponent) {
    // The caller's model wins, then the one the series already has, then the project's default.
    // The number is not reset here, unlike for a series without a type.
    const int m = model ? model->modelNumber : own ? own->modelNumber : pvddefaults::DefaultModel(project, false);
    if (!pvddefaults::SetModel(project, data, m)) return false;
    return pvddefaults::SetType(data, "R2Xcum", ProjectVector::FComponent, ProjectVector::Model);
  }
  if (vectorType == ProjectVector::FLag)
    return pvddefaults::SetLagDefault(project, data, pvddefaults::LaggedModel(project, model, own));
  // Bit tests, so a request that allows both sources gets the dataset. Only the type and the
  // number are replaced; the number follows the project's default selection, not the first id of a
  // list.
  if (dataType & ProjectVector::DataSet) {
    if (!pvddefaults::SetType(data, variables ? "VarDS" : "ObsDS", vectorType, ProjectVector::DataSet)) return false;
    data.number = static_cast<Number>(variables ? ProjectUtilities::GetDefaultSelectedVariable(project, 0, false)
                                                : ProjectUtilities::GetDefaultSelectedObservation(project, 0, false));
    return true;
  }
  if (dataType & ProjectVector::PredictionSet) {
    if (!pvddefaults::SetType(data, variables ? "VarPS" : "ObsPS", vectorType, ProjectVector::PredictionSet))
      return false;
    data.number = static_cast<Number>(variables ? ProjectUtilities::GetDefaultSelectedVariable(project, 0, true)
                                                : ProjectUtilities::GetDefaultSelectedObservation(project, 0, true));
    return true;
  }
  if (dataType == ProjectVector::SpectralFilter) {
    if (!pvddefaults::SetType(data, variables ? "OSC-t" : "OSC-p", vectorType, ProjectVector::SpectralFilter))
      return false;
    pvddefaults::SetFirstComponents(data);
    return true;
  }
  // The source tests above come first, so this is reached for model requests and for those that
  // name none of the other sources.
  if (variables) {
    const int m = model ? model->modelNumber : own ? own->modelNumber : pvddefaults::DefaultModel(project, false);
    if (m <= 0 || !pvddefaults::SetModel(project, data, m)) return false;
    return pvddefaults::SetScoreOrVariable(project, data, m, obsPred);
  }
  // The series' own model is not consulted on this side. The loading keeps the component the
  // series already had.
  const int m = model ? model->modelNumber : pvddefaults::DefaultModel(project, false);
  if ((dataType & ProjectVector::Model) && m > 0 && pvddefaults::SetModel(project, data, m))
    return pvddefaults::SetType(data, "p", vectorType, ProjectVector::Model);
  // Last resort: an observation of dataset 1. The model is cleared first because that also resets
  // the dataset, and both are settled before the lookup.
  data.SetModelInfoPtr(ModelInfoPtr());
  data.SetDataSet(1);
  data.number = static_cast<Number>(ProjectUtilities::GetDefaultSelectedObservation(project, 0, false));
  return pvddefaults::SetType(data, "ObsDS", vectorType, ProjectVector::DataSet);
}
