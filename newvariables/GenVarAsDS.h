#pragma once
// Regenerates the recipe variables of one dataset of a project: collects
// the variables with recipes, acts as the default variable source while
// the recipes are evaluated, and stores each result as a new column
// through the derived class.
#include <list>
#include <map>
#include <string>
#include <vector>

#include "dataset/generated/DSGenVarData.h"
#include "newvariables/VariableSource.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"


class GenVarAsDS : public VariableSource {
public:
  typedef OvPointer<std::list<DSGenVarData>> GenVarListPointer;

  GenVarAsDS(const NCProjectBase* project, int dataSetNumber);
  GenVarAsDS(const NCProjectBase* project, const NCIntegralVector<unsigned long, 0>& ids);
  ~GenVarAsDS() override;
  GenVarAsDS(const GenVarAsDS&) = delete;
  GenVarAsDS& operator=(const GenVarAsDS&) = delete;

  // Stores values[0..count-1] as the new variable id; false when the
  // target refused the new column (nothing is written then).
  virtual bool SaveVariable(const float* values, int count, unsigned long id) = 0;
  // The text evaluated for a recipe.
  virtual CString ExpandReceipe(const char* recipe);

  // True when there is at least one recipe; allSystem tells whether all
  // of them are system variables (user identifier beginning with "$").
  bool HasVariablesToGenerate(bool* allSystem) const;
  // Evaluates the recipes in order, all of them or only the system ones.
  void Execute(bool all);
  // The failures of the last Execute; null when every recipe succeeded.
  const char* GetErrorMessage() const { return errorMessage.empty() ? nullptr : errorMessage.c_str(); }
  GenVarListPointer GetGenVarList() const { return genVarList; }
  void SetGenVarList(const GenVarListPointer& list) { genVarList = list; }
  void GetVariableNames(std::vector<CString>& names, bool all) const;

  unsigned long GetVariableID(int index) const override;
  const NCProjectBase* GetProject() const override { return project; }
  int SizeVariables() const override { return variableCount; }
  int SizeSettings(int index) const override;
  bool IsBatchProject() const override;

protected:
  // The 1-based index of a variable identifier; 0 when unknown.
  int IndexOfID(unsigned long id) const;

  const NCProjectBase* project;
  NCIntegralVector<unsigned long, 0> variableIds;

private:
  void Collect();
  std::string UserIdOf(unsigned long id) const;

  std::map<unsigned long, int> indexById;
  GenVarListPointer genVarList;
  std::string errorMessage;
  int variableCount = 0;
  VariableSource* previousSource;
};
