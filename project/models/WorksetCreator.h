#pragma once
// Saves a workset specification into a project as a new or changed model:
// decides the model type and number and whether the workset is the mother
// of a class-model group, removes the models that must go (unfitted models
// of a new workset, models depending on an edited one, earlier
// discriminant-analysis models, emptied class groups) after asking about
// dependent models, stores the workset with its model or its whole group,
// and makes the new model active. It also keeps the exclusions the user
// edits for the workset and the dataset variables the workset may use.
#include "numeric/containers/NCIntegralVector.h"
#include "utilities/OvPointer.h"
#include "workset/spec/ModelTypeE.h"

class ColumnTerm;
class ExcludeStruct;
class ExcludeValuesContainer;
class NCProject;
class PSData;
class WorksetSpec;

class WorksetCreator {
public:
  enum Action { NewWorkset = 0, EditWorkset = 1, CopyWorkset = 2 };
  typedef OvPointer<WorksetSpec, MemberFuncDeleter<WorksetSpec>> WorksetHold;
  typedef OvPointer<const WorksetSpec, MemberFuncDeleter<const WorksetSpec>> ConstWorksetHold;

  // oldWorkset may be empty; its model's record gives the old model type
  // (for a mother record without a type, the first class model's).
  WorksetCreator(const WorksetHold& newWorkset, const ConstWorksetHold& oldWorkset, NCProject& project,
                 Action action, int classOnly, ModelTypeE::CombinedType modelType);
  // Shares the worksets and takes over the exclusions and the variable
  // cache of source, which is left without them.
  WorksetCreator(WorksetCreator& source);
  WorksetCreator& operator=(const WorksetCreator&) = delete;
  ~WorksetCreator();

  ModelTypeE::CombinedType GetOldModelType() const { return oldModelType; }
  // 0 when editing in a project without batches and noneWhenEditing is set.
  int GetClassOnly(bool noneWhenEditing) const;

  ExcludeValuesContainer* GetExcludeValuesContainer() const { return exclusions; }
  // Keeps a copy (a new empty container for null).
  void SetExcludeValuesContainer(const ExcludeValuesContainer* container);
  void RemoveTerm(const ColumnTerm* term, bool limitOnly);
  void AddTerm(const ExcludeStruct* exclusion);
  // Recalculates the limits of the term's exclusion from the term's column
  // of the piped data (X block first, then Y); nothing without either.
  void LimitsAreDirty(const ColumnTerm* term, PSData* data);

  // The dataset variables the workset may use: when editing, the variables
  // computed from this model or later ones are left out.
  NCIntegralVector<unsigned long, 0> GetDSVariableIDs();

  // True when the workset was saved; what earlier steps did stays when a
  // later one fails.
  bool Execute();

private:
  bool DeleteDependentModels();
  // Deletes class groups left without models; false when that took the
  // group of mother number n.
  bool CleanupWorksets(int n);

  WorksetHold newWorkset;
  ConstWorksetHold oldWorkset;
  NCProject* project;
  Action action;
  ModelTypeE::CombinedType modelType;
  ModelTypeE::CombinedType oldModelType = ModelTypeE::InvalidType;
  ExcludeValuesContainer* exclusions = nullptr;
  NCIntegralVector<unsigned long, 0>* variableIDs = nullptr;
  int cachedModelNumber = 0;
  bool cachedMotherFlag = false;
  int classOnly;
};
