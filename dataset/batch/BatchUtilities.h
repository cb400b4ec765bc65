#pragma once
// Questions about the batches and phases of a batch project: where each
// batch or phase begins among a list of observations, how long each batch
// is, which rows belong to a batch or phase, the names of batches and
// phases, which phases a variable belongs to and which variables of a list
// are X or Y variables of a phase.
//
// An observation list is a vector of observation unique IDs; positions in
// it count from 1. The batch identifier of an observation is its user ID
// number GetBatchID() of the observation list, its phase identifier the one
// of GetPhaseID(); either is the empty text when that number is below 1 or
// the observation has fewer identifiers. Returned pointers are new objects
// owned by the caller.
#include <vector>

#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

template <typename T>
class NCDataVector;
class BatchInfo;
class BatchInfoVector;
class ClassInfo;
class NCProjectBase;
class NCStringVector;
class VarObs;
class VariableInfo;

namespace BatchUtilities {

typedef std::vector<OvPointer<ClassInfo>> PhaseList;

// Whether maturity rises over the batches: the sum of the first present
// values of the batches does not exceed the sum of their last ones.
bool IsAscending(const NCDataVector<float>* maturity, const NCIntegralVector<int, -99>* batchLengths);
// The 1-based number of the first batch whose values are not monotone in
// the direction from its first to its last value; 0 when all are.
int IsMonotonic(const NCProjectBase* project, const NCDataVector<float>* values,
                const NCIntegralVector<unsigned long, 0>* observations);
// The number of rows of each batch of the list.
NCIntegralVector<int, -99>* GetBatchLength(const NCProjectBase* project,
                                           const NCIntegralVector<unsigned long, 0>* observations);
// For each batch segment of the list, the 1-based position of its name in
// the batch names (case-insensitive); 0 for a name that is not there.
NCIntegralVector<int, -99> GetBatchIndexes(const NCProjectBase* project,
                                           const NCIntegralVector<unsigned long, 0>* observations,
                                           const BatchInfoVector* batches);
// Positions of the rows of batch number `batch` (in the batch names) and/or
// of phase (class) number `phase`; 0 means any.
NCIntegralVector<int, -99>* FindBatchPhaseIndexes(const NCProjectBase* project,
                                                  const NCIntegralVector<unsigned long, 0>& observations, int batch,
                                                  int phase, const BatchInfoVector* batches);
// The first position after start where a new group of rows begins (groups
// are taken to be contiguous): the key is user ID keyIDNumber, and with
// alsoSecond user ID secondIDNumber too. 1 for a start below 1; -1 when no
// further group exists. Raises Exception "Observation ID is NULL." when a
// probed row has no descriptor.
int FindNextBatchOrPhase(const VarObs* list, const NCIntegralVector<unsigned long, 0>* observations, int start,
                         bool alsoSecond, int secondIDNumber, int keyIDNumber);
NCStringVector* GetBatchNames(const BatchInfoVector* batches, bool includedOnly);
// Each phase name once (case-insensitive), in list order.
NCStringVector* GetPhaseNames(const PhaseList* phases, bool includedOnly);
// 0-based index of the first phase of that name (case-insensitive); -1.
int FindPhaseIndex(const PhaseList* phases, const char* name);
ClassInfo* FindPhase(PhaseList* phases, const char* name, bool byOriginalName);
const ClassInfo* FindPhase(const PhaseList* phases, const char* name, bool byOriginalName);
BatchInfo* FindBatch(BatchInfoVector* batches, const char* name);
const BatchInfo* FindBatch(const BatchInfoVector* batches, const char* name);
// Names of the included phases in which the variable takes part (a Y
// variable only where the phase has no Y variable or it is this one).
NCStringVector GetDefaultVarClasses(const PhaseList* phases, const VariableInfo* variable);
// Positions of the X (or Y) variables of the list, filtered by a phase of
// the default phase list.
NCIntegralVector<int, -99>* GetBlockVariables(const NCProjectBase* project,
                                              const NCIntegralVector<unsigned long, 0>* variables, bool yBlock,
                                              const char* phaseName);
// The levels of the qualitative batch-condition variable whose primary ID
// is name; false when it is quantitative or not found.
bool GetBatchConditionQualitativeSettings(const BatchInfoVector* batches, const CString& name,
                                          std::vector<CString>& settings, const NCProjectBase* project);
// The phases of an observation list, each once with its total row count;
// null when the list has no phase column.
PhaseList* CreatePhaseInfoVector(const NCProjectBase* project,
                                 const NCIntegralVector<unsigned long, 0>* observations);

}  // namespace BatchUtilities
