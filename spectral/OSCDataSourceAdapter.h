#pragma once
// How the application hands a filter its selection and the selected data:
// the selection per filter of a chain and the selected rows of X and Y,
// pre-processed by the chain's filters ahead of a given one.
#include "numeric/containers/NCDataMatrix.h"

class NCDataSet;
class OSCDataSelected;

class OSCDataSourceAdapter {
public:
  virtual ~OSCDataSourceAdapter() = default;
  // The selection for the filter at that catalogue index; -1 for the whole
  // chain.
  virtual OSCDataSelected* GetSelection(int filterIndex) = 0;
  // Selected observations by selected X (x) and Y (y) variables, passed
  // through the chain's filters ahead of the filter of that type; -1 applies
  // none.
  virtual void GetSelectedXY(NCDataMatrix<float>& x, NCDataMatrix<float>& y, int filterType) = 0;
  virtual void GetSelectedData(NCDataMatrix<float>& x, int filterType);
  virtual void ReloadOn() {}
  virtual const char* GetVariableName(int variable, int idLevel, int, const NCDataSet* dataset) const;
};
