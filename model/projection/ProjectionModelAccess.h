#pragma once
// The two doors through which the project and the cross-validation groups
// reach protected operations of a model.
#include "numeric/containers/NCIntegralVector.h"

class NCDataSet;

class NCProjectBaseProjectionModelAccess {
public:
  virtual ~NCProjectBaseProjectionModelAccess() = default;
  // Publishes the model's scores (bit 1) and X residuals (bit 2) as
  // auxiliary variables of the dataset.
  virtual void SetHierarchicalBaseModel(NCDataSet* dataset, int type) = 0;
};

class CVGroups_ProjectionModelAccess {
public:
  virtual ~CVGroups_ProjectionModelAccess() = default;
  virtual void SetObservationCVGroups(const NCIntegralVector<int, -99>* groups, int rounds) = 0;
};
