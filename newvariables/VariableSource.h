#pragma once
// The provider of the columns, observation identifiers and batch/phase
// layout a formula reads. One source is the process-wide default: every
// variable reference and every built-in that needs the layout reads it.
#include <set>

#include "numeric/containers/NCIntegralVector.h"

struct GenVarMatrixStruct;
class NCProjectBase;

class VariableSource {
public:
  virtual ~VariableSource();
  // Phase number of observation obs (1-based).
  virtual int GetObservationPhase(int obs) const = 0;
  // The first observation of each phase block in observation order;
  // phaseCount becomes the number of phases (0 without phases).
  virtual NCIntegralVector<int, -99> GetPhaseInfo(int& phaseCount) const = 0;
  // A new matrix of the given 1-based variables, or null.
  virtual GenVarMatrixStruct* GetVar(const std::set<int>& indices, int dataSetNumber) const = 0;
  virtual unsigned long GetVariableID(int index) const = 0;
  virtual const NCIntegralVector<unsigned long, 0>* GetObservationIDs() const = 0;
  virtual const NCProjectBase* GetProject() const = 0;
  virtual bool IsBatchProject() const = 0;
  virtual int SizeSettings(int index) const = 0;
  virtual int SizeTargetValues() const = 0;
  virtual int SizeVariables() const = 0;

  // One unsynchronised process-wide pointer, not owned.
  static void SetDefaultVariableSource(VariableSource* source);
  static VariableSource* GetDefaultVariableSource();
};
