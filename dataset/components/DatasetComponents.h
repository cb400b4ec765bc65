#pragma once
// The parts from which a new dataset is made: the values, the descriptors of
// its variables, observations and batch-condition variables, the labels of
// the identifier rows and columns, the wanted name, and the batch, phase and
// local-centring information. Producers (import, spectral filters, the
// batch-level builder) fill a bundle; the project layer or a dataset merge
// takes over the parts it keeps and sets their pointers to null. Whatever
// is still pointed to when the bundle is destroyed is deleted with it.
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "utilities/OvPointer.h"

template <typename T>
class NCDataMatrix;
class BatchImportSettings;
class BatchInfoVector;
class ClassInfo;
class LocalCenteringInfo;
class ObservationInfo;
class VariableInfo;

class DatasetComponents {
public:
  typedef std::vector<OvPointer<ClassInfo>> PhaseList;

  DatasetComponents();
  DatasetComponents(const DatasetComponents&) = delete;
  DatasetComponents& operator=(const DatasetComponents&) = delete;
  ~DatasetComponents();

  // Delete every descriptor, then the vector, and leave the pointer null.
  void DeleteVariables();
  void DeleteObservations();
  void DeleteBatchConditionVariables();

  NCDataMatrix<float>* data = nullptr;
  std::vector<VariableInfo*>* variables = nullptr;
  std::vector<VariableInfo*>* batchConditionVariables = nullptr;
  std::vector<ObservationInfo*>* observations = nullptr;
  // Names of the identifier rows of the variables and the identifier
  // columns of the observations; the first names the primary ID.
  std::vector<std::string>* variableIDLabels = nullptr;
  std::vector<std::string>* observationIDLabels = nullptr;
  CString name;
  // The import log the new dataset is stored with (none when empty).
  CString importLog;
  BatchImportSettings* batchImportSettings = nullptr;
  BatchInfoVector* batchInfo = nullptr;
  PhaseList* phases = nullptr;
  LocalCenteringInfo* localCentering = nullptr;
  // The project layer subtracts the local centring when it creates the
  // dataset.
  bool subtractLocalCentering = true;
  // The variables already exist in the project: their IDs are taken and the
  // descriptors deleted instead of added.
  bool variableIDsGiven = false;
  // The observations are added as they are, without matching primary IDs.
  bool observationIDsGiven = false;
};
