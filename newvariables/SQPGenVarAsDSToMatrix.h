#pragma once
// Evaluates the recipes of dataset 1 (or of given variables) against a
// plain matrix of observations and appends the results as columns.
#include <map>

#include "newvariables/GenVarAsDS.h"

template <class T>
class NCDataMatrix;

class SQPGenVarAsDSToMatrix : public GenVarAsDS {
public:
  explicit SQPGenVarAsDSToMatrix(const NCProjectBase* project);
  SQPGenVarAsDSToMatrix(const NCProjectBase* project, const NCIntegralVector<unsigned long, 0>& ids);

  // The matrix (columns identified by ids, which grows with every stored
  // result); false when a column's variable is not among the driver's.
  bool SetTargetMatrix(NCDataMatrix<float>* matrix, NCIntegralVector<unsigned long, 0>* ids, int phase,
                       int phaseCount);
  void SetDefaultVariableSource() { VariableSource::SetDefaultVariableSource(this); }

  GenVarMatrixStruct* GetVar(const std::set<int>& indices, int dataSetNumber) const override;
  bool SaveVariable(const float* values, int count, unsigned long id) override;
  CString ExpandReceipe(const char* recipe) override;
  int GetObservationPhase(int) const override { return observationPhase; }
  NCIntegralVector<int, -99> GetPhaseInfo(int& count) const override {
    count = phaseCount;
    return phaseBeginnings;
  }
  const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const override { return &observationIds; }
  int SizeTargetValues() const override;

private:
  void Initialise();

  int phaseCount = 0;
  NCIntegralVector<int, -99> phaseBeginnings;
  int observationPhase = 0;
  NCDataMatrix<float>* targetMatrix = nullptr;
  NCIntegralVector<unsigned long, 0>* targetIds = nullptr;
  NCIntegralVector<unsigned long, 0> observationIds;
  std::map<int, int> columnByIndex;
  NCIntegralVector<unsigned long, 0> dataSetIds;
  CString expanded;
};
