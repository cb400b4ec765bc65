#pragma once
// Centres that belong to groups of observations instead of one common mean:
// one centre per batch (or other group named by an observation identifier),
// phase and variable, delivered with the data and kept with the dataset.
//
// Record "FULL_LCI" version 1: a directory of three entries, 0 the entries
// (u32 count, then per entry the "IndexTrippel" light tag, a directory of
// the batch, phase and variable texts, and the centre as f32), 1 the centre
// ID (i32) and 2 the phases flag (byte). Settings form: a sub-section
// "LocalCentering" with one "LCData" sub-section per entry holding
// "Center", "Batch", "Phase" and "Variable".
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "streams/persist/UStreamBase.h"

class AVGLocalCenteringInfo;
class ConfigurationSection;
class VariableInfo;

// The key of a centre: batch, phase and variable texts. Keys are ordered by
// phase, then variable, then batch, each compared byte by byte, so that all
// batches of one phase and variable lie together.
struct IndexTrippel {
  std::string batch;
  std::string phase;
  std::string variable;

  static constexpr const char* Tag = "IndexTrippel";
  static constexpr std::uint16_t Version = 1;

  bool operator<(const IndexTrippel& other) const;
  bool operator==(const IndexTrippel& other) const;
};

class LocalCenteringInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef std::map<IndexTrippel, float> TrippelMap;
  typedef TrippelMap::const_iterator TrippelConstIterator;

  // centerID: the observation identifier column whose texts name the
  // groups; -1 the batch identifier column.
  LocalCenteringInfo(int centerID, bool hasPhases);
  LocalCenteringInfo(const LocalCenteringInfo& other);
  LocalCenteringInfo& operator=(const LocalCenteringInfo& other);
  ~LocalCenteringInfo() override;

  int GetCenterID() const { return m_centerID; }
  bool HasPhases() const { return m_hasPhases; }

  // Enters the centre under the three texts as given, replacing one there.
  void AddData(const char* batch, const char* phase, const char* variable, float centre);
  // The centre, -99 when there is none. Without phases the empty phase text
  // is looked up whatever phase is given.
  float GetData(const char* batch, const char* phase, const char* variable) const;

  unsigned SizeTrippel() const { return static_cast<unsigned>(m_centres.size()); }
  TrippelConstIterator BeginTrippel() const { return m_centres.begin(); }
  TrippelConstIterator EndTrippel() const { return m_centres.end(); }
  void ClearTrippel() { m_centres.clear(); }

  // The settings form; the centre ID and the phases flag are not part of it.
  // Save replaces a "LocalCentering" sub-section that is already there.
  void Save(ConfigurationSection* section) const;
  // Empties the table, then reads the entries; an "LCData" sub-section that
  // lacks one of its four keys is skipped.
  void Load(ConfigurationSection* section);

  // The default table: per phase and variable the single-precision mean of
  // the batch centres that are not -99 (-99 when there are none), keyed by
  // the unique ID of the variable whose primary ID is the entry's variable
  // text (the first such variable given). Raises Exception for a variable
  // text that names none of them. Owned by the caller.
  AVGLocalCenteringInfo* BuildDefLocalCenteringInfo(const std::vector<VariableInfo*>* variables) const;

  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);

private:
  bool ReadEntries(std::istream& is);

  bool m_started = false;
  TrippelMap m_centres;
  std::int32_t m_centerID;
  bool m_hasPhases;
};
