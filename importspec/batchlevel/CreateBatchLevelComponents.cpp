// The selection record of a batch-level dataset and its defaults.
#include "importspec/batchlevel/CreateBatchLevelComponents.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/lists/NCVariables.h"
#include "model/projection/ProjectionModel.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

// Derives from the record's source models which variables can be offered as excluded ones, and a
// default recipe for each model. Both steps take the project from the first model, so models must
// be filled beforehand; an empty list or a null first entry ends in NCError. InitialiseFromModels
// runs them in turn, and ReleaseModels gives back the uses that the record holds on its models.
const NCProject* OwningProject(const std::vector<ProjectionModel*>& models) {
  if (models.empty() || models.front() == nullptr)
    throw NCError(CString("Internal Error: the batch level components have no source model."));
  const auto* project = dynamic_cast<const NCProject*>(models.front()->GetProject());
  if (project == nullptr) throw NCError(CString("Internal Error: the batch model has no project."));
  return project;
}

bool ListHolds(const NCIntegralVector<int, -99>& list, int position) {
  for (int value : list)
    if (value == position) return true;
  return false;
}

}  // namespace

CreateBatchLevelComponents::~CreateBatchLevelComponents() {
  // The lists are owned through plain pointers, so they are deleted here one by one.
  for (NCIntegralVector<int, -99>* list : availableExcludedVariables) delete list;
  availableExcludedVariables.clear();
  ReleaseModels();
}

void CreateBatchLevelComponents::ReleaseModels() {
  for (ProjectionModel* model : models)
    if (model != nullptr) model->DecrementUseCount();
  // Emptying the list makes a second call harmless: the destructor can follow an earlier release
  // without lowering a use count twice.
  models.clear();
}

void CreateBatchLevelComponents::InitAvailableExcludedVariables() {
  const NCProject* project = OwningProject(models);
  const NCVariables* variables = project->GetVariables();
  const NCIntegralVector<unsigned long, 0> ids = NCDataSet::GetVariableIDs(project, 1);
  const int count = ids.Size();
  // Marks where this call's lists begin, so the intersection below works on them and not on lists
  // added earlier.
  const std::size_t first = availableExcludedVariables.size();
  for (const ProjectionModel* model : models) {
    auto list = std::make_unique<NCIntegralVector<int, -99>>();
    const ColumnTerms* xTerms = model != nullptr ? model->GetXTerms() : nullptr;
    const ColumnTerms* yTerms = model != nullptr ? model->GetYTerms() : nullptr;
    const int used = (xTerms != nullptr ? xTerms->Size() : 0) + (yTerms != nullptr ? yTerms->Size() : 0);
    // Only sets aside capacity: 10 variables with 3 terms reserve 8 places. The test matters
    // because there can be more terms than variables, which would make the size negative.
    if (count - used + 1 > 0) list->Reserve(count - used + 1);
    for (int i = 1; i <= count; ++i) {
      const unsigned long id = ids[i];
      // FindFirst gives -1 for an identifier that is not among the terms; a variable found in
      // either list is in use and therefore not excluded.
      if (xTerms != nullptr && xTerms->FindFirst(id) != -1) continue;
      if (yTerms != nullptr && yTerms->FindFirst(id) != -1) continue;
      const VariableInfo* variable = variables != nullptr ? (*variables)[id] : nullptr;
      if (variable == nullptr || variable->IsQualitative()) continue;
      const char* name = variable->GetUserID(1);
      // Names starting with $ are left out, which covers the generated $Time.
      if (name != nullptr && name[0] == '$') continue;
      // Stores the position in the variable list of dataset 1, counted from 1, not the identifier.
      list->push_back(i);
    }
    // Until here the unique_ptr frees the list if the loop throws; from now on the record owns it.
    availableExcludedVariables.push_back(list.release());
  }
  // Every model ends with the positions that all of them leave out, in the
  // order of the first model's list.
  if (models.size() < 2) return;
  NCIntegralVector<int, -99>& common = *availableExcludedVariables[first];
  // Narrows the first list step by step: 1, 3, 5, 8 against 3, 4, 8 leaves 3, 8, and a third list
  // 8, 9 leaves 8. The other lists are only read here and overwritten afterwards.
  for (std::size_t m = first + 1; m < availableExcludedVariables.size(); ++m) {
    NCIntegralVector<int, -99> kept;
    for (int position : common)
      if (ListHolds(*availableExcludedVariables[m], position)) kept.push_back(position);
    common = kept;
  }
  for (std::size_t m = first + 1; m < availableExcludedVariables.size(); ++m) *availableExcludedVariables[m] = common;
}

void CreateBatchLevelComponents::InitDefaultUpperLevelProject(BatchLevelComponent::EType type,
                                                              bool addExcludedVariables, int summaryMask) {
  const NCProject* project = OwningProject(models);
  // Replaces earlier recipes, so a repeated call does not add to them; the recipes then stand in
  // the order of models.
  levelInfos.clear();
  for (const ProjectionModel* model : models) {
    CreateBatchLevelInfo recipe;
    recipe.push_back(BatchLevelComponent(BatchLevelComponent::Duration, -1));
    const ColumnTerms* yTerms = model != nullptr ? model->GetYTerms() : nullptr;
    // The name stays null without a Y term, and the test below then skips strcmp and still adds
    // the end point.
    const char* yName = yTerms != nullptr && yTerms->Size() >= 1 ? (*yTerms)[1].GetName(project->GetVariables(), 1)
                                                                   : nullptr;
    // A maturity that is the generated time gives no end point worth a column.
    if (yName == nullptr || std::strcmp(yName, "$Time") != 0)
      recipe.push_back(BatchLevelComponent(BatchLevelComponent::EndPoint, -1));
    // Summary carries its mask as an extra argument. A mask of 0 would select no statistic, so 20
    // is used instead.
    if (type == BatchLevelComponent::Summary)
      recipe.push_back(BatchLevelComponent(type, summaryMask != 0 ? summaryMask : 20, -1));
    else
      recipe.push_back(BatchLevelComponent(type, -1));
    if (addExcludedVariables) recipe.push_back(BatchLevelComponent(BatchLevelComponent::RawDataExcluded, -1));
    levelInfos.push_back(recipe);
  }
}

// Without defaults only the excluded variables are worked out, and levelInfos keeps the recipes it
// has.
void CreateBatchLevelComponents::InitialiseFromModels(bool withDefaults) {
  InitAvailableExcludedVariables();
  if (withDefaults) InitDefaultUpperLevelProject(BatchLevelComponent::Scores, false, 0);
}
