/*
 * Frees whatever a dataset bundle still points to when it is destroyed. The descriptor lists hold
 * plain pointers, so their entries are deleted one by one before the vector itself.
 */
#include "dataset/components/DatasetComponents.h"

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"

namespace {

// Takes the pointer by reference so that it can be set to null, which makes a second call, or the
// destructor after an explicit delete, do nothing.
template <typename Info>
void DeleteDescriptors(std::vector<Info*>*& list) {
  if (list == nullptr) return;
  for (Info* info : *list) delete info;
  delete list;
  list = nullptr;
}

}  // namespace

DatasetComponents::DatasetComponents() = default;

// Defined here because the header only forward-declares the part types, and delete needs their
// full definitions to run the destructors.
DatasetComponents::~DatasetComponents() {
  delete data;
  delete variableIDLabels;
  delete observationIDLabels;
  delete batchImportSettings;
  delete localCentering;
  DeleteVariables();
  DeleteObservations();
  DeleteBatchConditionVariables();
  delete phases;
  delete batchInfo;
}

void DatasetComponents::DeleteVariables() { DeleteDescriptors(variables); }

void DatasetComponents::DeleteObservations() { DeleteDescriptors(observations); }

void DatasetComponents::DeleteBatchConditionVariables() { DeleteDescriptors(batchConditionVariables); }
