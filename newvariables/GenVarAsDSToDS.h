#pragma once
// Evaluates the recipes of one dataset against the data of another and
// adds the results to that other dataset.
#include "newvariables/DatasetVariableSource.h"
#include "newvariables/GenVarAsDS.h"

class NCDataSet;

class GenVarAsDSToDS : public GenVarAsDS {
public:
  // Without a source, the recipes of dataset 1 of the target's project.
  GenVarAsDSToDS(const NCDataSet* source, NCDataSet* target);

  GenVarMatrixStruct* GetVar(const std::set<int>& indices, int dataSetNumber) const override;
  bool SaveVariable(const float* values, int count, unsigned long id) override;
  int GetObservationPhase(int obs) const override { return targetSource.GetObservationPhase(obs); }
  NCIntegralVector<int, -99> GetPhaseInfo(int& phaseCount) const override {
    return targetSource.GetPhaseInfo(phaseCount);
  }
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override {
    return targetSource.GetObservationIDs();
  }
  int SizeTargetValues() const override { return targetSource.SizeTargetValues(); }

private:
  NCDataSet* target;
  DatasetVariableSource targetSource;
  std::vector<int> targetIndex;  // 1-based source index -> target column, -1 when absent
};
