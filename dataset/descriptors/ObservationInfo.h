#pragma once
// The description of one dataset row: its identifiers, its class number and
// the batch it belongs to.
//
// Record "OI" version 1: a directory of two entries, 0 the default class
// (i32) and 1 the batch (u32). Observations of older files carry no "OI"
// layer and are read as a plain "VOI" record.
#include <cstdint>
#include <vector>

#include "dataset/descriptors/VarObsInfo.h"

class ObservationInfo : public VarObsInfo {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  ObservationInfo();
  explicit ObservationInfo(const CString& primaryID);
  explicit ObservationInfo(const std::vector<CString>& ids);
  ObservationInfo(const ObservationInfo& other);
  ObservationInfo& operator=(const ObservationInfo& other);
  ~ObservationInfo() override;

  int GetDefaultClass() const { return m_defaultClass; }
  void SetDefaultClass(int classNumber) { m_defaultClass = classNumber; }
  // The unique ID of the observation's batch; NCNoUniqueID when none.
  unsigned long GetBatch() const { return m_batch; }
  void SetBatch(unsigned long batch) { m_batch = static_cast<std::uint32_t>(batch); }

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool m_started = false;
  std::int32_t m_defaultClass = 0;
  std::uint32_t m_batch;
};
