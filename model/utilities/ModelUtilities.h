#pragma once
// Questions about the models of a project asked from the outside: which
// models belong together (a class-model group, the batch models, the models
// of one workset), which depend on which (source models, PLS trees), the
// source models of batch-level projects, and the dataset variables (with
// their lags) a model needs to be applied to new data. Everything goes
// through ModelProject and the models' records; nothing is changed.
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class ModelInfo;
class ModelProject;
class NCStringVector;

namespace ModelUtilities {

enum MatchingModelE : int {
  WorksetGroup = 0,      // every model of the same workset
  ClassModels = 1,       // the class models of the group
  BatchClassModels = 2,  // the batch models among them
  GroupOperations = 3,   // as ClassModels, for whole-group operations
};

typedef NCIntegralVector<int, -99> ModelList;
typedef NCIntegralVector<unsigned long, 0> VariableList;
typedef std::vector<std::pair<unsigned long, NCIntegralVector<int, -99>>> LagList;

CString GetPhaseName(const ModelProject* project, const ModelInfo* info);
CString GetPhaseName(const ModelProject* project, int model);

// Ascending model numbers; a negative number names a group by its mother.
ModelList FindMatchingModels(const ModelProject* project, int model, bool include, MatchingModelE kind);
int FindMatchingBatchModel(const ModelProject* project, int classOrPhase, int model);

// Raise NCError when the sources can no longer be found.
ModelList GetBatchLevelSourceModels(const ModelProject* project, unsigned long projectID, int expected);
int GetBatchLevelSourceModel(const ModelProject* project, unsigned long projectID, const char* phaseName);
// New list owned by the caller, or null when there is none.
NCStringVector* GetBatchLevelProjectPaths(const ModelProject* project, VariableList* ids, ModelList* models);

int GetFirstLaggedModel(const ModelProject* project, int model);
int NumberOfOSCComponents(const ModelProject* project);
bool ModelHasComponents(const ModelProject* project, int model);
int GetModelIndexFromVariableID(const ModelProject* project, int model, unsigned long variableID,
                                bool acceptQualitative);

// The walks keep what they have visited, so that a damaged project whose
// stored dependencies form a cycle still ends.
void GetModelDependencies(const ModelProject* project, int model, std::set<int>& dependants);
void GetReverseModelDependencies(const ModelProject* project, int model, std::set<int>& sources);
void GetPLSTreeDependencies(const ModelProject* project, int model, std::set<int>& descendants,
                            const ModelList* candidates);

bool GetRequiredVariables(const ModelProject* project, int model, std::set<unsigned long>& variables,
                          std::map<unsigned long, NCIntegralVector<int, -99>>& lags);
bool GetRequiredVariables(const ModelProject* project, int model, bool toOriginal, VariableList& quantitative,
                          VariableList& qualitative, LagList& quantitativeLags, LagList& qualitativeLags,
                          bool unique);

// A derived batch variable ("$Temp [Rel]", "$Temp [Smo...]") resolved to
// the variable it was derived from, when that exists in a batch project.
unsigned long ResolveDerivedBatchVariable(const ModelProject* project, unsigned long id);

}  // namespace ModelUtilities
