#pragma once
// The default centres of local centring: one per phase and variable (by
// unique ID), the average of the batch centres. It serves observations whose
// batch has no centre of its own, above all new batches.
//
// Record "LCI" version 2: a directory of two entries, 0 the entries (u32
// count, then per entry the phase text, the variable ID as u32 and the
// centre as f32) and 1 the phases flag (byte). Version 1 holds the entries
// alone, without a directory.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <utility>

#include "streams/persist/UStreamBase.h"

class AVGLocalCenteringInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // Phase texts compare ignoring ASCII case, then variable IDs.
  struct KeyLess {
    bool operator()(const std::pair<std::string, std::uint32_t>& a,
                    const std::pair<std::string, std::uint32_t>& b) const;
  };
  typedef std::map<std::pair<std::string, std::uint32_t>, float, KeyLess> IndexToDataMap;
  typedef IndexToDataMap::const_iterator ConstIterator;

  explicit AVGLocalCenteringInfo(bool hasPhases);
  AVGLocalCenteringInfo(const AVGLocalCenteringInfo& other);
  AVGLocalCenteringInfo& operator=(const AVGLocalCenteringInfo& other);
  ~AVGLocalCenteringInfo() override;

  bool HasPhases() const { return m_hasPhases; }
  // Enters or replaces the centre of the key.
  void AddData(const char* phase, unsigned long variableID, float centre);
  // The centre, -99 when there is none; without phases the empty phase text
  // is looked up.
  float GetData(const char* phase, unsigned long variableID) const;
  ConstIterator Begin() const { return m_centres.begin(); }
  ConstIterator End() const { return m_centres.end(); }
  unsigned Size() const { return static_cast<unsigned>(m_centres.size()); }
  void Clear() { m_centres.clear(); }

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);

private:
  // Empties the table, then reads the count and the entries; a key that is
  // already there keeps its first centre.
  bool ReadIndexToDataMap(std::istream& is);
  bool ReadStreamDirectory(std::istream& is);

  bool m_started = false;
  IndexToDataMap m_centres;
  bool m_hasPhases;
};
