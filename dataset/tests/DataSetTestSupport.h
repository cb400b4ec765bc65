#pragma once
// A small project with three variables and four observations, and a
// dataset of it built from a value table, for the dataset tests.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/containers/NCDataMatrix.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/UserComm.h"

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

// Installs a user communication for the scope and restores the one before.
class UserCommScope {
public:
  explicit UserCommScope(UserComm* comm) : m_comm(comm), m_previous(UserComm::SetUserComm(comm)) {}
  ~UserCommScope() { UserComm::SetUserComm(m_previous); delete m_comm; }
  UserCommScope(const UserCommScope&) = delete;
  UserCommScope& operator=(const UserCommScope&) = delete;

private:
  UserComm* m_comm;
  UserComm* m_previous;
};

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
