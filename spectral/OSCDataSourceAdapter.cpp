#include "spectral/OSCDataSourceAdapter.h"

#include "dataset/dataset/NCDataSet.h"

void OSCDataSourceAdapter::GetSelectedData(NCDataMatrix<float>& x, int filterType) {
  NCDataMatrix<float> scratch;
  GetSelectedXY(x, scratch, filterType);
}

const char* OSCDataSourceAdapter::GetVariableName(int variable, int idLevel, int, const NCDataSet* dataset) const {
  return dataset != nullptr ? dataset->GetVariableID(variable, idLevel) : nullptr;
}
