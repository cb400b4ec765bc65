/*
 * Answers a formula's questions about its variables from two counts alone. The number of
 * observations follows from the phase count, and a variable's identifier is simply its own index.
 */
#pragma once
// A source without data for checking formulas: five observations per
// phase, every cell missing.
#include "newvariables/VariableSource.h"

class DummyVariableSource : public VariableSource {
public:
  DummyVariableSource(int variableCount, int phaseCount);

  // Integer division groups the observations: 1 to 5 give phase 1, and 6 gives (6 - 1) / 5 + 1 =
  // 2.
  int GetObservationPhase(int obs) const override { return (obs - 1) / 5 + 1; }
  NCIntegralVector<int, -99> GetPhaseInfo(int& phaseCount) const override;
  GenVarMatrixStruct* GetVar(const std::set<int>& indices, int dataSetNumber) const override;
  unsigned long GetVariableID(int index) const override { return static_cast<unsigned long>(index); }
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override { return &observationIds; }
  const NCProjectBase* GetProject() const override { return nullptr; }
  bool IsBatchProject() const override { return true; }
  int SizeSettings(int) const override { return 1; }
  int SizeTargetValues() const override { return observationIds.Size(); }
  int SizeVariables() const override { return variableCount; }

private:
  int variableCount;
  int phaseCount;
  NCIntegralVector<unsigned long, 0> observationIds;
};
