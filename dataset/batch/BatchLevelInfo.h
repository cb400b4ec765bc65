#pragma once
// The description of which parts a batch-level dataset is made of, kept so
// that a batch-level project can be rebuilt the same way later.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "dataset/batch/BatchLevelComponent.h"
#include "platform/classlib/CString.h"

class NCDataSet;

class CreateBatchLevelInfo {
public:
  CreateBatchLevelInfo() = default;
  CreateBatchLevelInfo(const CreateBatchLevelInfo&) = default;
  CreateBatchLevelInfo& operator=(const CreateBatchLevelInfo&) = default;
  ~CreateBatchLevelInfo() = default;

  void push_back(const BatchLevelComponent& component) { m_components.push_back(component); }
  const BatchLevelComponent* Find(BatchLevelComponent::EType type) const;
  bool HasScores() const { return Find(BatchLevelComponent::Scores) != nullptr; }
  bool operator==(const CreateBatchLevelInfo& other) const { return m_components == other.m_components; }
  bool operator!=(const CreateBatchLevelInfo& other) const { return !(*this == other); }

  const std::vector<BatchLevelComponent>& GetComponents() const { return m_components; }
  std::uint16_t GetVersionRead() const { return m_versionRead; }
  static const char* GetMagicString() { return "CBLI"; }

  // One line "* text" per component; variable indexes name positions of
  // dataset (a null dataset or an unknown position gives an empty name).
  CString GetLog(const NCDataSet* dataset) const;

  bool WriteObject(std::ostream& os) const;
  // Components read before a failure stay in the list.
  bool ReadObject(std::istream& is);

private:
  std::uint16_t m_versionRead = 0;
  std::uint16_t m_version = 1;
  const char* m_tag = "CBLI";
  std::vector<BatchLevelComponent> m_components;
};

namespace CreateBatchLevelUtilities {
// Number of statistics (bits 1..128) a summary mask selects; 0 when negative.
int CountSummaryTypes(int mask);
}  // namespace CreateBatchLevelUtilities
