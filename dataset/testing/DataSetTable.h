#pragma once
// A small project with three variables and four observations, and a dataset
// of it built from a value table, for the tests of the dataset and of the
// layers above it.
#include <memory>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCDataMatrix.h"

namespace datasettest {

inline unsigned long AddVariable(MemoryProject& project, const char* name) {
  return project.variables.Add(new QuantitativeVariableInfo(CString(name), CString(), -1, -1, VariableInfo::Ordinary),
                               nullptr)
      ->GetUniqueID();
}

inline unsigned long AddObservation(MemoryProject& project, const char* name) {
  return project.observations.Add(new ObservationInfo(CString(name)), nullptr)->GetUniqueID();
}

struct Fixture {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> obsIDs;
  NCIntegralVector<unsigned long, 0> varIDs;
  NCDataMatrix<float> values{4, 3, 0.0f};

  Fixture() {
    for (const char* name : {"X1", "X2", "X3"}) varIDs.InsertValues(varIDs.Size() + 1, 1, AddVariable(project, name));
    for (const char* name : {"O1", "O2", "O3", "O4"})
      obsIDs.InsertValues(obsIDs.Size() + 1, 1, AddObservation(project, name));
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c) values(r, c, static_cast<float>(10 * r + c));
  }

  NCDataSet* Make(int number = 1, bool temporary = false) {
    return new NCDataSet(&project, "Data", number, &values, &obsIDs, &varIDs, "log", nullptr, nullptr, temporary);
  }
};

// Releases a dataset at the end of a scope.
struct Release {
  void operator()(const NCDataSet* dataSet) const {
    if (dataSet != nullptr) dataSet->DecrementUseCount();
  }
};
typedef std::unique_ptr<NCDataSet, Release> DataSetHolder;

}  // namespace datasettest
