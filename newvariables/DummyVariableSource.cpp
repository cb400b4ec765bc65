/*
 * Builds a made-up layout from two counts: consecutive observation identifiers, evenly spaced
 * phase starts and matrices to which only column names are added.
 */
#include "newvariables/DummyVariableSource.h"

#include <string>

#include "newvariables/GenVarMatrix.h"

DummyVariableSource::DummyVariableSource(int variableCount, int phaseCount)
    : variableCount(variableCount), phaseCount(phaseCount) {
  for (int i = 1; i <= 5 * phaseCount; ++i) observationIds.push_back(static_cast<unsigned long>(i));
}

NCIntegralVector<int, -99> DummyVariableSource::GetPhaseInfo(int& count) const {
  count = phaseCount;
  NCIntegralVector<int, -99> starts;
  // Starts are 1-based rows: three phases give 1, 6 and 11.
  for (int p = 0; p < phaseCount; ++p) starts.push_back(5 * p + 1);
  return starts;
}

GenVarMatrixStruct* DummyVariableSource::GetVar(const std::set<int>& indices, int) const {
  // The set is sorted, so checking its first and last elements bounds every index.
  if (indices.empty() || *indices.begin() < 1 || *indices.rbegin() > variableCount) return nullptr;
  GenVarMatrixStruct* m = NewGenVarMatrix(5 * phaseCount, static_cast<int>(indices.size()));
  int c = 1;
  for (int index : indices) SetGenVarColumnName(m, c++, "v" + std::to_string(index));
  return m;
}
