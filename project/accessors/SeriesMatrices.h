#pragma once
// The matrix accessor as the series accessors use it: its loading getters
// opened to the members of every family.
#include "project/accessors/GetProjectData.h"
#include "project/seriesmatrix/GetProjectDataMatrix.h"

struct GetProjectData::Matrices : public GetProjectDataMatrix {
  using GetProjectDataMatrix::GetBatchModel;
  using GetProjectDataMatrix::GetCVNumVectors;
  using GetProjectDataMatrix::GetDataSet;
  using GetProjectDataMatrix::GetO2PLSModel;
  using GetProjectDataMatrix::GetOSCModel;
  using GetProjectDataMatrix::GetPCModel;
  using GetProjectDataMatrix::GetPLSModel;
  using GetProjectDataMatrix::GetPredictiveModel;
  using GetProjectDataMatrix::GetProjectDataMatrix;
  using GetProjectDataMatrix::GetProjectionModel;
  using GetProjectDataMatrix::GetSpectralModel;
};
