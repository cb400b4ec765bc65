#pragma once
// Builds the dataset of a new project from the selected part of a source
// dataset run through a filter: the selected rows and X columns are cut out
// and filtered, the other columns carried over, the variable and
// observation descriptions assembled, the filter's identifiers registered,
// and the dataset created in the new project. FChainedSModel is the form
// the application derives its spectral project from.
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCIntegralVector.h"
#include "platform/classlib/CString.h"

class NCDataSet;
class NCProjectBase;
class ObservationInfo;
class OSCDataSourceAdapter;
class SpectralModel;
class VariableInfo;

class SpectralProject {
public:
  // Thrown by GetTransformedPart.
  enum ErrorType : int { SelectionNotInDataSet = 1 };

  explicit SpectralProject(NCDataSet* source) : m_source(source) {}
  SpectralProject(const SpectralProject&) = delete;
  SpectralProject& operator=(const SpectralProject&) = delete;
  virtual ~SpectralProject() = default;

  // A new description named with the source's first ID (with the prefix
  // before every ID level when one is given), a new unique ID, the source's
  // default class, batch and further ID levels.
  virtual ObservationInfo* GetObservationInfo(const ObservationInfo* source, int index, const char* prefix);
  // The selected rows (or, with complement, the others) by the selected X
  // columns, filtered. Both results are new and the caller's; throws
  // ErrorType 1 when a selected row or column is not in the dataset.
  virtual void GetTransformedPart(NCDataMatrix<float>*& transformed, NCIntegralVector<int, -99>*& rows,
                                  OSCDataSourceAdapter* adapter, SpectralModel* filter, bool complement);

protected:
  void CreateSpectralDataset(const char* name, NCProjectBase* newProject, OSCDataSourceAdapter* adapter,
                             SpectralModel* filter, bool includeOriginal, bool complement, int datasetNumber);
  void UpdateProject(NCProjectBase* source, NCProjectBase* target, SpectralModel* filter, bool flag,
                     NCProjectBase* observationLevelProject);
  // How a carried-over variable's block is set: the three values of the
  // models' TriState (no, yes, as the source), which this layer cannot see.
  enum CopyState : int { CopyOnly = 0, MakeY = 1, KeepBlock = 2 };
  // CopyOnly copies; MakeY makes the copy a Y variable (unless it is one or
  // is qualitative); KeepBlock keeps the source's block.
  VariableInfo* GetVariableInfo(const VariableInfo* source, const char* prefix, CopyState state, bool exclude);
  VariableInfo* GetWCVariableInfo(const VariableInfo* pattern, const char* name);
  // Throws the CString "Failed to remove the old project" when a file at
  // path exists and cannot be removed.
  CString ValidateFileName(const char* path);
  // Appends one filtered copy of each selected observation to the source
  // dataset (the other columns keep the source values of the row copied)
  // and marks the project transformed; the time-series form does so only
  // for dataset 1.
  void AppendFilteredObservations(OSCDataSourceAdapter* adapter, SpectralModel* filter, bool timeSeries);

  NCDataSet* m_source;
};

