// Model-vector items: result vectors of the project's fitted models as new
// columns. The built-ins check their arguments, map dataset variables to
// model terms, ask the retrieval for one column at a time and name the
// columns after the keyword as the item list spells it.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "model/predictions/PredictivePredictions.h"
#include "model/predictive/PredictiveModel.h"
#include "model/projection/ProjectionModel.h"
#include "newvariables/FormulaReporting.h"
#include "newvariables/GenVarBuiltins.h"
#include "newvariables/GenVarMatrix.h"
#include "newvariables/ModelVectorRetrieval.h"
#include "newvariables/VariableSource.h"
#include "project/core/NCProject.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// The kind says which arguments an item needs, and GVModelVector picks the building function by
// it.
enum class ModelVectorKind { Variable, Component, ComponentPair, ComponentAndVariable, WholeModel, YVariable };

// One keyword of the item list. For the variable kinds dataType and scaling go unchanged into the
// ModelVectorRequest; the component and whole-model functions pass dataType and a fixed scaling of
// 2, which is also what their rows here hold.
struct ModelVectorKeyword {
  const char* name;  // as column names spell it
  ModelVectorKind kind;
  int dataType;
  int scaling;
};

// Several keywords may share a dataType and differ in scaling alone: VarPredPS and VarPredPSSc
// both use 3, with scaling 2 and 0. The -1 of the YVariable rows never reaches a request, since
// YModelVector reads its matrices directly.
const ModelVectorKeyword kModelVectorKeywords[] = {
    {"VarSC", ModelVectorKind::Variable, 0, 0},
    {"VarST", ModelVectorKind::Variable, 0, 1},
    {"SErrLPS", ModelVectorKind::Variable, 1, 2},
    {"SErrUPS", ModelVectorKind::Variable, 2, 2},
    {"VarPredPS", ModelVectorKind::Variable, 3, 2},
    {"VarPredPSSc", ModelVectorKind::Variable, 3, 0},
    {"DModX", ModelVectorKind::Component, 4, 2},
    {"DModY", ModelVectorKind::Component, 5, 2},
    {"OLevX", ModelVectorKind::Component, 6, 2},
    {"OLevY", ModelVectorKind::Component, 7, 2},
    {"PModX", ModelVectorKind::Component, 8, 2},
    {"PModY", ModelVectorKind::Component, 9, 2},
    {"S2OX", ModelVectorKind::Component, 10, 2},
    {"S2OY", ModelVectorKind::Component, 11, 2},
    {"SSOX", ModelVectorKind::Component, 12, 2},
    {"SSOY", ModelVectorKind::Component, 13, 2},
    {"T", ModelVectorKind::Component, 14, 2},
    {"TSquare", ModelVectorKind::Component, 15, 2},
    {"U", ModelVectorKind::Component, 16, 2},
    {"TPS", ModelVectorKind::Component, 17, 2},
    {"TSquarePS", ModelVectorKind::Component, 18, 2},
    {"To", ModelVectorKind::Component, 31, 2},
    {"Uo", ModelVectorKind::Component, 32, 2},
    {"ToPS", ModelVectorKind::Component, 33, 2},
    {"T2Range", ModelVectorKind::ComponentPair, 29, 2},
    {"T2RangePS", ModelVectorKind::ComponentPair, 30, 2},
    {"SerrL", ModelVectorKind::ComponentAndVariable, 19, 2},
    {"SerrU", ModelVectorKind::ComponentAndVariable, 20, 2},
    {"VarPred", ModelVectorKind::ComponentAndVariable, 21, 2},
    {"VarPredSc", ModelVectorKind::ComponentAndVariable, 21, 0},
    {"VarRes", ModelVectorKind::ComponentAndVariable, 22, 2},
    {"VarResSc", ModelVectorKind::ComponentAndVariable, 22, 0},
    {"VarResSt", ModelVectorKind::ComponentAndVariable, 22, 1},
    {"VarResPS", ModelVectorKind::ComponentAndVariable, 23, 2},
    {"VarResPSSc", ModelVectorKind::ComponentAndVariable, 23, 0},
    {"VarResPSSt", ModelVectorKind::ComponentAndVariable, 23, 1},
    {"DModXPS", ModelVectorKind::WholeModel, 24, 2},
    {"DModYPS", ModelVectorKind::WholeModel, 25, 2},
    {"PModXPS", ModelVectorKind::WholeModel, 26, 2},
    {"PModYPS", ModelVectorKind::WholeModel, 27, 2},
    {"YVar", ModelVectorKind::YVariable, -1, 2},
    {"YPred", ModelVectorKind::YVariable, -1, 2},
    {"YPredPS", ModelVectorKind::YVariable, -1, 2},
};

// Compares without regard to case. The loop stops at the first end of either text, and the last
// test accepts only if both ended there: "T" against "TPS" stops at the terminator and 'P' and is
// refused. The casts to unsigned char are needed because tolower is undefined for negative values
// other than EOF.
bool SameKeyword(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  return *a == *b;
}

// Returns a pointer into the static table, so it needs no freeing and stays valid; null for a null
// or unknown keyword.
const ModelVectorKeyword* FindModelVectorKeyword(const char* keyword) {
  if (keyword == nullptr) return nullptr;
  for (const ModelVectorKeyword& entry : kModelVectorKeywords)
    if (SameKeyword(entry.name, keyword)) return &entry;
  return nullptr;
}

// Lets a unique_ptr give back a use of the model instead of deleting it, so every early return in
// the functions below releases it exactly once.
struct ModelVectorModelRelease {
  void operator()(const ProjectionModel* model) const {
    if (model != nullptr) model->DecrementUseCount();
  }
};
using HeldModelVectorModel = std::unique_ptr<const ProjectionModel, ModelVectorModelRelease>;

// The same arrangement for the predictions read by YPredPS.
struct ModelVectorPredictionsRelease {
  void operator()(const PredictivePredictions* predictions) const {
    if (predictions != nullptr) predictions->DecrementUseCount();
  }
};

// The holder comes back empty when there is no such model, so callers test it before use.
HeldModelVectorModel ModelOfNumber(int n) {
  const NCProject* project = ModelVectorRetrieval::DefaultProject();
  return HeldModelVectorModel(ModelVectorRetrieval::GetModel(project, n));
}

std::string ModelPrefix(int n) { return "M" + std::to_string(n) + ":"; }

// Sets the message and gives null, so that a failing function can do both in its return statement.
GenVarMatrixStruct* FailModelVector(const std::string& message) {
  SetFormulaMessage(message);
  return nullptr;
}

// For keyword T, number 4 and model 2: "Could not obtain T number 4 for model 2."
std::string CouldNotObtain(const char* keyword, int number, int n) {
  return "Could not obtain " + std::string(keyword) + " number " + std::to_string(number) + " for model " +
         std::to_string(n) + ".";
}

// The row count for result columns; 0 when there is no default variable source.
int TargetRows() {
  const VariableSource* source = VariableSource::GetDefaultVariableSource();
  return source != nullptr ? source->SizeTargetValues() : 0;
}

// The terms of dataset variable v among the model's X terms, else among
// its Y terms numbered after the X terms: plain, unlagged terms only.
std::vector<int> ModelTermsOfVariable(const ProjectionModel& model, unsigned long id) {
  std::vector<int> found;
  // Adds offset to each position found, so that X and Y terms share one numbering. With 5 X terms,
  // a match on the second Y term is recorded as 5 + 2 = 7.
  auto walk = [&](const ColumnTerms* terms, int offset) {
    if (terms == nullptr) return;
    for (int i = 1; i <= terms->Size(); ++i) {
      const ColumnTerm& term = (*terms)[i];
      if (term.GetTermOrder() <= 1 && term.GetMotherVariable(1) == id && term.GetLag(1) == 0)
        found.push_back(offset + i);
    }
  };
  const ColumnTerms* xTerms = model.GetXTerms();
  walk(xTerms, 0);
  const PredictiveModel* predictive = model.GetPredictiveModel();
  // The Y terms are searched only when no X term matched, so one result never mixes the two. A
  // model without a predictive part has just its X terms looked at.
  if (found.empty() && predictive != nullptr) walk(predictive->GetYTerms(), xTerms != nullptr ? xTerms->Size() : 0);
  return found;
}

// Variable and component-and-variable kinds: one column per model term of
// each listed dataset variable.
GenVarMatrixStruct* VariableModelVector(const ModelVectorKeyword& entry, int n, int component,
                                        const GenVarIndexList& variables) {
  const VariableSource* source = VariableSource::GetDefaultVariableSource();
  const bool perComponent = entry.kind == ModelVectorKind::ComponentAndVariable;
  // The variable number is appended later: model 2, component 1 and variable 7 give
  // "M2:C1:VarRes7", while a kind without component gives "M2:VarSC7".
  const std::string prefix =
      perComponent ? ModelPrefix(n) + "C" + std::to_string(component) + ":" + entry.name : ModelPrefix(n) + entry.name;
  const int sizeVariables = source != nullptr ? source->SizeVariables() : 0;
  // The list is an ordered set, so its last entry is the largest and one comparison covers the
  // upper bound of them all. It has to come before the loop below, which asks the source about
  // each variable by number.
  if (!variables.empty() && *variables.rbegin() > sizeVariables)
    return FailModelVector("You have selected to use variable no " + std::to_string(*variables.rbegin()) +
                           " but there are only " + std::to_string(sizeVariables) + " variables in the dataset.");
  const HeldModelVectorModel model = ModelOfNumber(n);
  if (!model || source == nullptr) return FailModelVector("Unable to get model " + std::to_string(n) + ".");
  // Numbers below 1 are not put to the source here; they get an empty term list further down and
  // are refused there with the "Could not obtain" message.
  for (int v : variables)
    if (v >= 1 && source->SizeSettings(v) > 1)
      return FailModelVector("Qualitative variables cannot be used in generating new variables.");
  if (variables.empty()) return FailModelVector("Could not obtain " + std::string(entry.name) + " for model " +
                                                std::to_string(n) + ".");

  // The terms are looked up first only to size the result: the variables
  // are still refused one after the other, in list order.
  std::vector<std::vector<int>> terms;
  // A variable may occur in several model terms, so the column count is a sum over terms, not the
  // length of the list: two variables with 1 and 3 terms need 4 columns.
  int columns = 0;
  for (int v : variables) {
    terms.push_back(v >= 1 ? ModelTermsOfVariable(*model, source->GetVariableID(v)) : std::vector<int>());
    columns += static_cast<int>(terms.back().size());
  }
  // The holder frees the partly filled matrix on each failing return below, and also if a call
  // throws.
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> result(NewGenVarMatrix(TargetRows(), columns),
                                                                            DeleteGenVarMatrix);
  int c = 1;
  // Moves in step with the loop over variables, as terms received one entry for each variable in
  // the same order.
  auto termsOfVariable = terms.begin();
  for (int v : variables) {
    const std::vector<int>& mapped = *termsOfVariable++;
    if (mapped.empty()) return FailModelVector(CouldNotObtain(entry.name, v, n));
    // t restarts for each variable while c runs on through the result, so the terms of the next
    // variable follow in the next free columns.
    for (std::size_t t = 0; t < mapped.size(); ++t, ++c) {
      // The fourth field is the component and stays 0 for kinds that take none; the fifth, the
      // second component, is used just for component pairs.
      const ModelVectorRequest request{n, entry.dataType, mapped[t], perComponent ? component : 0, 0, entry.scaling};
      if (!ModelVectorRetrieval::Retrieve(request, result.get(), c, entry.name)) {
        if (perComponent)
          return FailModelVector("Could not obtain " + std::string(entry.name) + " number " + std::to_string(v) +
                                 " for model " + std::to_string(n) + " and component " + std::to_string(component) +
                                 ".");
        return FailModelVector(CouldNotObtain(entry.name, v, n));
      }
      std::string name = prefix + std::to_string(v);
      // Only a variable with several terms gets a suffix, which keeps its column names apart:
      // VarSC5_1 and VarSC5_2, but plain VarSC5 for a single term.
      if (mapped.size() > 1) name += "_" + std::to_string(t + 1);
      SetGenVarColumnName(result.get(), c, name);
    }
  }
  // Ownership passes to the caller here, once every column is filled and named.
  return result.release();
}

// Gives one column per component, or a single column for a component pair. The list is taken by
// value because the pair case removes an entry from its own copy.
GenVarMatrixStruct* ComponentModelVector(const ModelVectorKeyword& entry, int n, GenVarIndexList components) {
  int second = 0;
  if (entry.kind == ModelVectorKind::ComponentPair) {
    if (components.size() > 2 || components.empty())
      return FailModelVector("parse error for " + std::string(entry.name));
    // The larger number becomes the second component and leaves the list, so the loop below runs
    // once. {2, 5} gives k = 2, second = 5 and the name "M1:T2Range(2,5)". A list of one entry,
    // which is also what a set makes of two equal numbers, keeps it: {3} gives (3,3).
    second = *components.rbegin();
    if (components.size() == 2) components.erase(second);
  }
  if (components.empty())
    return FailModelVector("Could not obtain " + std::string(entry.name) + " for model " + std::to_string(n) + ".");
  // The columns are made before the first component is looked up: a list as
  // long as a range may be is held to the formula's budget first.
  if (!GVReserveNewCells(GVCellCount(TargetRows(), static_cast<long long>(components.size())))) return nullptr;
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> result(
      NewGenVarMatrix(TargetRows(), static_cast<int>(components.size())), DeleteGenVarMatrix);
  int c = 1;
  for (int k : components) {
    // The term field is 0 because these vectors belong to a component, not to a variable.
    const ModelVectorRequest request{n, entry.dataType, 0, k, second, 2};
    if (!ModelVectorRetrieval::Retrieve(request, result.get(), c, entry.name))
      return FailModelVector(CouldNotObtain(entry.name, k, n));
    // A second of 0 marks the single-component form, named like "M2:T3".
    const std::string name = second == 0 ? ModelPrefix(n) + entry.name + std::to_string(k)
                                         : ModelPrefix(n) + entry.name + "(" + std::to_string(k) + "," +
                                               std::to_string(second) + ")";
    SetGenVarColumnName(result.get(), c++, name);
  }
  return result.release();
}

// These vectors have one column per model, so neither a component nor a list of numbers is passed
// in, and the name ends with the keyword.
GenVarMatrixStruct* WholeModelVector(const ModelVectorKeyword& entry, int n) {
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> result(NewGenVarMatrix(TargetRows(), 1),
                                                                            DeleteGenVarMatrix);
  const ModelVectorRequest request{n, entry.dataType, 0, 0, 0, 2};
  if (!ModelVectorRetrieval::Retrieve(request, result.get(), 1, entry.name))
    return FailModelVector("Could not obtain " + std::string(entry.name) + " for model " + std::to_string(n) + ".");
  SetGenVarColumnName(result.get(), 1, ModelPrefix(n) + entry.name);
  return result.release();
}

// YVar, YPred and YPredPS read their matrices themselves; the matching's
// errors and those of the predictions lookup leave as NCError.
GenVarMatrixStruct* YModelVector(const ModelVectorKeyword& entry, int n, const GenVarIndexList& numbers) {
  // This is the table's spelling, not the user's, so the exact comparisons below work however the
  // formula wrote the keyword.
  const std::string name = entry.name;
  // Both are declared outside the branches because the matching at the end needs them after the
  // model or the predictions have been released.
  NCDataMatrix<float> values;
  NCIntegralVector<unsigned long, 0> sourceIDs;
  // The word handed to MatchObservations differs from the item name for the predicted kinds: YPred
  // passes YVarPred, while its column is still named with YPred.
  const char* matchingKeyword = "YVar";
  if (name == "YPredPS") {
    const NCProject* project = ModelVectorRetrieval::DefaultProject();
    if (project == nullptr) return FailModelVector("Unable to get model " + std::to_string(n) + ".");
    const std::unique_ptr<const PredictivePredictions, ModelVectorPredictionsRelease> predictions(
        ModelVectorRetrieval::GetPredictivePredictions(*project, n));
    // The component count comes from the predictions themselves; the component argument of the
    // item has no influence on the Y kinds.
    values = predictions->GetYPred(predictions->GetComponents(), TriState::Yes, TriState::Yes);
    sourceIDs = *predictions->GetObsIDs();
    matchingKeyword = "YVarPredPS";
  } else {
    const HeldModelVectorModel model = ModelOfNumber(n);
    if (!model) return FailModelVector("Unable to get model " + std::to_string(n) + ".");
    const PredictiveModel* predictive = model->GetPredictiveModel();
    // YVar and YPred both read from the predictive part of the model, so a model without one is
    // refused before either is tried.
    if (predictive == nullptr) return FailModelVector("Model " + std::to_string(n) + " is not a PLS model.");
    if (name == "YVar") {
      values = predictive->GetYVariables(true, true);
    } else {
      values = predictive->GetYPred(predictive->GetComponents(), TriState::Yes, TriState::Yes);
      matchingKeyword = "YVarPred";
    }
    sourceIDs = *model->GetObsIDs();
  }
  // Tested after the matrices are read, so a missing or unsuitable model is reported ahead of an
  // empty list.
  if (numbers.empty())
    return FailModelVector("Could not obtain " + name + " for model " + std::to_string(n) + ".");
  if (!GVReserveNewCells(GVCellCount(TargetRows(), static_cast<long long>(numbers.size())))) return nullptr;
  std::unique_ptr<GenVarMatrixStruct, void (*)(GenVarMatrixStruct*)> result(
      NewGenVarMatrix(TargetRows(), static_cast<int>(numbers.size())), DeleteGenVarMatrix);
  int c = 1;
  for (int k : numbers) {
    // The numbers come in ascending order and are checked one at a time. With 3 Y columns and the
    // list {2, 4}, the column for 2 is filled first, then 4 is refused and the holder frees the
    // whole result.
    if (k > values.SizeColumns())
      return FailModelVector("Can not get " + name + " number " + std::to_string(k) + " from model " +
                             std::to_string(n) + ". The model only has " + std::to_string(values.SizeColumns()) +
                             " Y-variables");
    // k selects the column of the source matrix and c the column of the result: the list {2, 4}
    // fills result columns 1 and 2.
    ModelVectorRetrieval::MatchObservations(values, k, ModelVectorRetrieval::ColumnVector, sourceIDs, result.get(), c,
                                            matchingKeyword);
    SetGenVarColumnName(result.get(), c++, ModelPrefix(n) + name + std::to_string(k));
  }
  return result.release();
}

}  // namespace

// Looks the keyword up and hands over to the function for its kind. It owns list from the first
// line on, so the list is freed on every way out. The component matters just for the
// component-and-variable kind; the other component kinds take theirs from the list.
GenVarMatrixStruct* GVModelVector(int model, int component, const char* keyword, GenVarIndexList* list) {
  std::unique_ptr<GenVarIndexList> owned(list);
  // Stands in for a null list, so that the functions below get a reference and need to deal with
  // an empty list only.
  const GenVarIndexList empty;
  const GenVarIndexList& items = owned ? *owned : empty;
  const ModelVectorKeyword* entry = FindModelVectorKeyword(keyword);
  // The keyword is repeated as it was passed in, since there is no table entry whose spelling
  // could be used.
  if (entry == nullptr)
    return FailModelVector("Could not obtain " + std::string(keyword != nullptr ? keyword : "") + " for model " +
                           std::to_string(model) + ".");
  switch (entry->kind) {
    case ModelVectorKind::Variable:
    case ModelVectorKind::ComponentAndVariable: return VariableModelVector(*entry, model, component, items);
    case ModelVectorKind::Component:
    case ModelVectorKind::ComponentPair: return ComponentModelVector(*entry, model, items);
    case ModelVectorKind::WholeModel: return WholeModelVector(*entry, model);
    case ModelVectorKind::YVariable: return YModelVector(*entry, model, items);
  }
  return nullptr;
}
