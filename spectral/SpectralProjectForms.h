#pragma once
// The forms of spectral project the application derives from: the chained
// filter's (which also appends filtered copies of the selected observations
// to the source dataset itself) and the two abstract time-series forms,
// whose filtered matrix, observation names and row step come from the
// deriving class.
#include "spectral/SpectralProject.h"

class NCProjectBase;
class NCStringVector;
class NCWSOptions;
class WDTSModel;
class WorksetSpec;

class FChainedSModel : public SpectralProject {
public:
  explicit FChainedSModel(NCDataSet* source) : SpectralProject(source) {}

protected:
  // Appends one filtered copy of each selected observation to the source
  // dataset, named with the filter's prefix; the other columns keep the
  // source values of the row copied.
  void AppendObservationsToDataset(OSCDataSourceAdapter* adapter, SpectralModel* filter);
  // The workset of an OSC model from the OSC filter's selection: the
  // default workset of dataset 1 without the variables after the selected
  // ones and without those in removed, the selected Y variables in Y and
  // the rest in X, scaled as the selection says. A new object the caller
  // owns; throws the text "Project loading error" without a project.
  WorksetSpec* CreateOSCWorkset(NCProjectBase* project, OSCDataSourceAdapter* adapter,
                                NCIntegralVector<int, -99>* removed, const NCWSOptions* options);
};

class FWCTS : public SpectralProject {
public:
  explicit FWCTS(NCDataSet* source) : SpectralProject(source) {}

  ObservationInfo* GetObservationInfo(const ObservationInfo* source, int index, const char* suffix) override;
  // A copy of GetTransformedMatrix(); no rows are given.
  void GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                          OSCDataSourceAdapter* adapter, SpectralModel* filter, bool complement) override;

  virtual NCDataMatrix<float>* GetTransformedMatrix() = 0;
  virtual bool RepeatAllIDLevels() = 0;
  virtual NCStringVector* GetObservationNames() = 0;
};

class FWDTS : public SpectralProject {
public:
  explicit FWDTS(NCDataSet* source) : SpectralProject(source) {}

  // Keeps rows 1, 1 + step, 1 + 2 step, ... of the filtered part.
  void GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                          OSCDataSourceAdapter* adapter, SpectralModel* filter, bool complement) override;
  void AppendVariablesToDataset(OSCDataSourceAdapter* adapter, WDTSModel* filter);

  virtual int GetRowStep() = 0;
};
