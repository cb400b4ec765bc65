#pragma once
// Helpers of the dataset tests: user communication for a scope, a listener
// of dataset messages, and the writing and reading of a whole dataset.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/UserComm.h"

namespace datasettest {

// A listener of dataset messages that vetoes or records them.
class DataSetListener : public ConstructDestructMessage {
public:
  explicit DataSetListener(bool veto) : m_veto(veto) {
    IWantToKnow(NCDataSet::GetClassID(), this, 4u | 8u | 16u | 32u);
  }
  void CDMessage(int message, ClassID*, ConstructDestructMessageWrapper* wrapper) override {
    if (message < 4) return;
    messages.push_back(message);
    values.push_back(wrapper != nullptr ? wrapper->value : -1);
    if (m_veto && wrapper != nullptr && wrapper->sync != nullptr) wrapper->sync->Abort();
  }
  std::vector<int> messages;
  std::vector<int> values;

private:
  bool m_veto;
};

// The values of a dataset's column in row order.
inline std::vector<float> Column(const NCDataSet& dataSet, int column) {
  std::vector<float> out;
  for (int r = 1; r <= dataSet.GetData()->SizeRows(); ++r) out.push_back((*dataSet.GetData())[r][column]);
  return out;
}

inline std::string Write(NCDataSet& dataSet) {
  std::ostringstream out(std::ios::binary);
  out << dataSet;
  return out.good() ? out.str() : std::string();
}

inline bool Read(const std::string& bytes, NCDataSet& dataSet) {
  std::istringstream in(bytes, std::ios::binary);
  in >> dataSet;
  return in.good();
}

}  // namespace datasettest
