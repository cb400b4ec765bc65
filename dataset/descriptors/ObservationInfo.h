#pragma once
// The description of one dataset row: its identifiers, its class number and
// the batch it belongs to.
//
// Record "OI" version 1: a directory of two entries, 0 the default class
// (i32) and 1 the batch (u32). Observations of older files carry no "OI"
// layer and are read as a plain "VOI" record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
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

  // A project holds one per observation, made on many threads at once when
  // it is read: they come from blocks of the thread that makes them (see
  // DescriptorBlocks), not each from the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* room) noexcept;

  int GetDefaultClass() const { return m_defaultClass; }
  void SetDefaultClass(int classNumber) { m_defaultClass = classNumber; }
  // The unique ID of the observation's batch; NCNoUniqueID when none.
  unsigned long GetBatch() const { return m_batch; }
  void SetBatch(unsigned long batch) { m_batch = static_cast<std::uint32_t>(batch); }

  // The bytes WriteObjectToStream writes for this observation where the
  // stream stands at position, appended to out; false, with out as it was,
  // where that writer would write others or fail (a position beyond what a
  // directory stores, an identifier too long for its record).
  bool AppendStoredBytes(std::string& out, std::uint64_t position) const;

  // An observation stored as the class registry writes it (its stream name,
  // then the record), read straight from the size bytes at data that stood
  // at position in their stream, with the bytes it took in used. Null when
  // the bytes are not laid out exactly as this version writes them (another
  // class, an older layout, a moved entry, too few bytes): the registry's
  // reader then reads them, the same values where both read.
  static std::unique_ptr<ObservationInfo> FromStoredBytes(const char* data, std::size_t size, std::uint64_t position,
                                                          std::size_t& used);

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
