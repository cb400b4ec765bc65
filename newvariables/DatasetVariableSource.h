/*
 * Adapts one dataset to the VariableSource interface, so that formula code can ask for columns,
 * phases and observation identifiers without knowing what supplies them. The object's own state is
 * a single pointer to the dataset.
 */
#pragma once
// The columns of one dataset as the variables of a formula.
#include "newvariables/VariableSource.h"

class NCDataSet;

class DatasetVariableSource : public VariableSource {
public:
  explicit DatasetVariableSource(NCDataSet* dataSet) : dataSet(dataSet) {}
  // Copying duplicates only the pointer, so copies answer for the same dataset, which must outlive
  // them.
  DatasetVariableSource(const DatasetVariableSource&) = default;
  DatasetVariableSource& operator=(const DatasetVariableSource&) = default;

  int GetObservationPhase(int obs) const override;
  NCIntegralVector<int, -99> GetPhaseInfo(int& phaseCount) const override;
  GenVarMatrixStruct* GetVar(const std::set<int>& indices, int dataSetNumber) const override;
  unsigned long GetVariableID(int index) const override;
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override;
  const NCProjectBase* GetProject() const override;
  bool IsBatchProject() const override;
  int SizeSettings(int index) const override;
  int SizeTargetValues() const override;
  int SizeVariables() const override;

private:
  NCDataSet* dataSet;  // not owned
};
