/*
 * Points the series of a selection at another X or Y term, finds the X term that several
 * selections agree on, and chooses a score plot's default X axis. The setters hand a lambda to
 * ForEachShownSeries, which edits a copy of each series and stores it back only when the lambda
 * reports a change. Terms are looked up through ModelTerms, which holds one loaded model at a
 * time, so a term list must be used before another model's number is asked for. Positions count
 * from 1 within one model's list and are looked up afresh for each model.
 */
#include "project/seriesselection/SelectionItemSetters.h"

#include <memory>
#include <string>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/info/ModelInfo.h"
#include "model/projection/ProjectionModel.h"
#include "project/core/NCProject.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriesselection/ProjectVectorDataDetail.h"
#include "project/seriesselection/SelectDataSeriesData.h"
#include "project/seriesselection/SelectionDetail.h"
#include "project/seriesselection/TransformationData.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/utilities/DefaultSelections.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace DataSeriesUtilities {
namespace {

using Data = ProjectVectorData;
using ModelHold = OvPointer<const ProjectionModel, MemberFuncDeleter<const ProjectionModel>>;

bool CountsYTerms(const Data& data) {
  // LagTermAndY belongs here and in seriesdetail::CountsXTerms as well: such a series keeps an X
  // position in its number and a Y position in its second number, so both setters reach it.
  const int type = seriesdetail::NumberTypeOf(data);
  return type == ProjectVector::YVariable || type == ProjectVector::LagTermAndY ||
         type == ProjectVector::YVariableInBatch || type == ProjectVector::YVariableAndPhase;
}

// Series along lags number the unlagged mothers of the model's lagged
// terms, not the model's X terms.
bool NumbersLaggedMothers(const Data& data) {
  return data.GetProjectVector() != nullptr && data.GetProjectVector()->GetType() == ProjectVector::FLag;
}

// The models the series of one call name, each loaded once in a row.
class ModelTerms {
public:
  // Keeps only the pointer, so the project must outlive this object; nothing is loaded before the
  // first request.
  explicit ModelTerms(const NCProject* project) : project(project) {}

  // Null for a number of no model, and for a model that has since been
  // deleted.
  const ProjectionModel* Load(int number) {
    // Keeps 0 and negative numbers away from LoadModel and leaves the held model in place for the
    // next series.
    if (project == nullptr || number <= 0) return nullptr;
    if (number != heldNumber) {
      // The number is remembered even when the load yields null, so a deleted model is tried once
      // and not again for each further series in a row. Series of models 2, 2, 3, 2 cause three
      // loads: 2, 3 and 2 again.
      model = pvdetail::LoadModel(*project, number);
      heldNumber = number;
      // The mothers were derived from the previous model's X terms; kept, they would give a lag
      // series of the new model positions from the old list.
      mothers.reset();
    }
    return model.Get();
  }

  // The result points into the held model or into mothers, and is no longer valid once Load is
  // called with another model's number. Callers take the position or a copy of the term at once.
  const ColumnTerms* XTerms(int number, bool laggedMothers) {
    const ProjectionModel* loaded = Load(number);
    if (loaded == nullptr || loaded->GetXTerms() == nullptr) return nullptr;
    if (!laggedMothers) return loaded->GetXTerms();
    // Derived on first demand and owned here, whereas the list from GetXTerms stays with the
    // model.
    if (!mothers) mothers = loaded->GetXTerms()->GetLaggedColumnTermMothers();
    return mothers.get();
  }

  const ColumnTerms* YTerms(int number) {
    const ProjectionModel* loaded = Load(number);
    return loaded != nullptr ? loaded->GetYTerms() : nullptr;
  }

private:
  const NCProject* project;
  ModelHold model;
  int heldNumber = 0;
  std::unique_ptr<ColumnTerms> mothers;
};

// The first position whose term is named exactly name; -1 when none is.
int FindByName(const ColumnTerms* terms, const NCVariables* variables, const CString& name) {
  // A model that could not be loaded arrives as a null list and counts as not found.
  if (terms == nullptr) return -1;
  for (int i = 1; i <= terms->Size(); ++i) {
    const char* termName = (*terms)[i].GetName(variables, 1);
    if (termName != nullptr && name.str() == termName) return i;
  }
  return -1;
}

// Applies step to a copy of every series the selection shows (the axes in
// use first) and stores the copies the step changed; true when one was.
template <class Step>
bool ForEachShownSeries(SelectDataSeriesData& selection, Step step) {
  bool changed = false;
  if (selection.GetMode() & SelectDataSeriesData::AxisX) {
    // Edits reach the selection only through the setter; when step answers false the copy is
    // dropped, and the stored series stays as it was.
    Data copy(selection.GetXAxis());
    if (step(copy)) {
      selection.SetXAxis(copy);
      changed = true;
    }
  }
  if (selection.GetMode() & SelectDataSeriesData::AxisY) {
    Data copy(selection.GetYAxis());
    if (step(copy)) {
      selection.SetYAxis(copy);
      changed = true;
    }
  }
  for (int i = 1; i <= selection.NumberOfSeries(); ++i) {
    Data copy(selection.GetSeries(i));
    if (step(copy)) {
      selection.SetSeries(i, copy);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

// Writes a position per model: if the term is at 1 in one model and at 3 in another, their series
// get 1 and 3. False also without a selection or project.
bool SetSelectedYVariable(SelectDataSeriesData* selection, const ColumnTerm* term) {
  if (selection == nullptr || selection->GetProject() == nullptr) return false;
  const NCProject* project = selection->GetProject();
  const int currentModel = selection->GetCurrentModel();
  ModelTerms models(project);
  return ForEachShownSeries(*selection, [&](Data& copy) {
    if (!CountsYTerms(copy)) return false;
    // A series without a model number of its own uses the selection's current model; if that is
    // not positive either, Load answers null and the series is skipped.
    const int model = copy.GetModelNumber() > 0 ? copy.GetModelNumber() : currentModel;
    const ColumnTerms* yTerms = models.YTerms(model);
    if (yTerms == nullptr) return false;
    // The term is looked up in each series' own model: a position taken
    // from another model would name another response.
    int index = -1;
    if (term != nullptr) {
      index = yTerms->Find(*term);
    } else {
      index = ProjectUtilities::GetDefaultYVarIndex(*project, model);
      // A default outside 1 to Size becomes -1, so the series keeps its present term instead of
      // pointing past the model's list.
      if (index < 1 || index > yTerms->Size()) index = -1;
    }
    if (index < 1) return false;
    // The first number of a lag-and-Y series is its X term; writing the response there would
    // switch the X term instead.
    if (seriesdetail::NumberTypeOf(copy) == ProjectVector::LagTermAndY)
      copy.SetNumberID2(static_cast<Data::Number>(index));
    else
      copy.SetNumber(static_cast<Data::Number>(index));
    return true;
  });
}

// Treats the vectors of a subtraction first and the shown series after them, both through
// valueFor. The result tells of the shown series only, so a call that changes just a reference
// vector answers false.
bool SetXVariable(SelectDataSeriesData* selection, const CString& termName, bool useDefault) {
  if (selection == nullptr || selection->GetProject() == nullptr) return false;
  NCProject* project = selection->GetProject();
  ModelTerms models(project);
  // The named term as the last model that has it holds it.
  ColumnTerm found;
  bool haveFound = false;
  // Returns the number to store and, on the side, records the term it found. With the name at
  // position 4 the answer is 4, or DefaultNumber under useDefault; a model that lacks the name
  // gives DefaultNumber in both cases.
  auto valueFor = [&](const Data& data) -> Data::Number {
    const ColumnTerms* terms = models.XTerms(data.GetModelNumber(), NumbersLaggedMothers(data));
    const int index = FindByName(terms, project->GetVariables(), termName);
    if (index >= 1) {
      // Copied, because terms may be gone once valueFor runs for a series of another model.
      found = (*terms)[index];
      haveFound = true;
    }
    if (useDefault || index < 1) return Data::DefaultNumber;
    return static_cast<Data::Number>(index);
  };

  // The reference and divisor vectors belong to the transformation, which ForEachShownSeries does
  // not visit, so they are changed in a copy that is set back below.
  TransformationData transformation(selection->GetTransformationData());
  const TransformationData::TransformationType type = transformation.GetTransformationType();
  if (type == TransformationData::SubtractVector || type == TransformationData::SubtractAndDivideVector) {
    Data& subtracted = transformation.GetSubtractVector();
    if (seriesdetail::CountsXTerms(subtracted)) subtracted.SetNumber(valueFor(subtracted));
    Data& divisor = transformation.GetDivideVector();
    if (seriesdetail::CountsXTerms(divisor)) divisor.SetNumber(valueFor(divisor));
  }
  selection->SetTransformationData(transformation);

  const bool changed = ForEachShownSeries(*selection, [&](Data& copy) {
    if (!seriesdetail::CountsXTerms(copy)) return false;
    copy.SetNumber(valueFor(copy));
    return true;
  });
  // The series now show the default term: make it the named one.
  if (useDefault && haveFound) ProjectUtilities::SetDefaultXTerm(*project, found);
  return changed;
}

// Looks at the listed series, not at the axes, and compares names, since one term may be at 2 in
// one model and at 5 in another. The first differing name ends the search with -1.
int GetSelecterXTerm(const ColumnIDs* columns,
                     const std::vector<OvPointer<SelectDataSeriesData, StandardDeleter<SelectDataSeriesData>>>&
                         selections) {
  if (selections.empty() || selections.front().Get() == nullptr) return -1;
  // The first selection's project loads the models and names the terms for all of them, so the
  // selections must share one project.
  const NCProject* project = selections.front()->GetProject();
  if (project == nullptr) return -1;
  ModelTerms models(project);
  CString name;
  bool haveName = false;
  for (const auto& selection : selections) {
    if (selection.Get() == nullptr) continue;
    const int model = selection->GetSeriesModel();
    if (model == -1) continue;
    for (int i = 1; i <= selection->NumberOfSeries(); ++i) {
      const Data& data = selection->GetSeries(i);
      // Only series that count X terms name one; the numbers of others
      // count responses, observations or components.
      if (!seriesdetail::CountsXTerms(data)) continue;
      const Data::Number number = data.GetNumber(nullptr);
      const ColumnTerms* terms = models.XTerms(model, NumbersLaggedMothers(data));
      // A series left at the default term, or numbered outside 1 to Size, is passed over: it
      // neither names a term nor breaks the agreement of the others.
      if (number == Data::DefaultNumber || number < 1 || terms == nullptr ||
          number > static_cast<Data::Number>(terms->Size()))
        continue;
      const char* termName = (*terms)[static_cast<int>(number)].GetName(project->GetVariables(), 1);
      const CString text(termName != nullptr ? termName : "");
      if (!haveName) {
        name = text;
        haveName = true;
      } else if (text != name) {
        return -1;
      }
    }
  }
  if (!haveName || columns == nullptr) return -1;
  for (int i = 1; i <= columns->Size(); ++i)
    if (columns->GetName(i, 1) == name) return i;
  return -1;
}

void SetDefaultScoreNumAxis(const NCProject* project, ProjectVector::ObsOrPredType obsPredType, int dataSet,
                            const OvPointer<ModelInfo, StandardDeleter<ModelInfo>>& model, ProjectVectorData& axis) {
  const ProjectVectorHandler* registry = ProjectVectorHandler::Instance();
  const DateTimeVariableInfo* time =
      project != nullptr && project->GetVariables() != nullptr ? project->GetVariables()->GetDefaultTimeVariable()
                                                               : nullptr;
  // Set first as the fallback: useType replaces it only when the registry has the time type, so a
  // missing time variable or type leaves the numbering series on the axis.
  axis.SetProjectVector(registry->GetNumVector(ProjectVector::VariablesAndScores));
  auto useType = [&](const char* id, ProjectVector::DataTypeEnum dataType, const ModelInfo* info) {
    const auto type = registry->Find(id, ProjectVector::VariablesAndScores, dataType, info);
    if (type == registry->end()) return false;
    axis.SetProjectVector(*type);
    return true;
  };

  if (model.Get() == nullptr) {
    if (obsPredType != ProjectVector::Predicted) {
      // The && puts the type in place before the number that belongs to it; when the registry
      // lacks the type, the number is left alone.
      if (time != nullptr && useType("VarDS", ProjectVector::DataSet, nullptr)) axis.SetNumber(time->GetUniqueID());
      axis.SetDataSet(dataSet);
    } else if (time != nullptr && useType("VarPS", ProjectVector::PredictionSet, nullptr)) {
      axis.SetNumber(time->GetUniqueID());
    }
    return;
  }

  axis.SetModelInfoPtr(model);
  if (time != nullptr && model->batchModel && project != nullptr) {
    // A batch model's response made from the time variable and treated
    // (shifted, normalised) no longer runs along the time.
    const ModelHold loaded(pvdetail::LoadModel(*project, model->modelNumber));
    const ColumnTerms* yTerms = loaded.Get() != nullptr ? loaded->GetYTerms() : nullptr;
    if (yTerms != nullptr && yTerms->Size() >= 1 && (*yTerms)[1].GetMotherVariable(1) == time->GetUniqueID() &&
        model->batchYTreatment != 0)
      time = nullptr;
  }
  // The model's time types get no variable number here, unlike the dataset and prediction set
  // types; GetTimeVector resolves them to the project's default time variable.
  if (time != nullptr)
    useType(obsPredType == ProjectVector::Predicted ? "Date/Time-PS" : "Date/Time", ProjectVector::Model,
            model.Get());
}

}  // namespace DataSeriesUtilities
