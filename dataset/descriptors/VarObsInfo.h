#pragma once
// The description of one column (variable) or row (observation) of a
// dataset: the identifiers the user sees (position 1 the primary ID, 2.. the
// secondary IDs, all text) and the process-unique number by which lists,
// worksets, models and batches refer to it.
//
// Record "VOI" version 3: a directory of two entries, 0 the identifiers
// (u32 count, binary strings), 1 the unique ID (u32). Versions 1 and 2 are
// read without a directory.
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class VarObs;

class VarObsInfo : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  // No identifiers and unique ID 0 until set or read.
  VarObsInfo();
  // One identifier and a new unique ID.
  explicit VarObsInfo(const CString& primaryID);
  // The identifiers in order and a new unique ID.
  explicit VarObsInfo(const std::vector<CString>& ids);
  VarObsInfo(const VarObsInfo& other);
  VarObsInfo& operator=(const VarObsInfo& other);
  ~VarObsInfo() override;

  // Same dynamic class, and both without identifiers or with primary IDs
  // equal ignoring case. Nothing else is compared.
  virtual bool operator==(const VarObsInfo& other) const;
  bool operator!=(const VarObsInfo& other) const { return !(*this == other); }

  unsigned long GetUniqueID() const { return m_uniqueID; }
  void SetUniqueID(unsigned long id) { m_uniqueID = static_cast<std::uint32_t>(id); }

  int GetNumIDs() const { return static_cast<int>(m_ids.size()); }
  // Identifier n (1 = primary); the empty text outside 1..count. Valid until
  // that identifier changes.
  const char* GetUserID(int n) const;
  // Identifier n read as a number; -99 out of range, for a text that is no
  // number and for a number beyond float's range.
  float GetUserFloatID(int n) const;
  const std::vector<CString>& GetUserIDs() const { return m_ids; }
  // Appends an identifier; returns the new count.
  int AddID(const CString& id);
  // Sets identifier n, first padding with empty identifiers up to n. An
  // owning list drops its index by identifier text and learns that the
  // column holds numbers when the text is one. Nothing for n below 1.
  void SetUserID(const CString& text, int n, VarObs* owner);
  // Removes identifier n; later ones move down. Nothing outside 1..count.
  void RemoveID(int n);

protected:
  bool UStreamableStartWrite(std::ostream& os) override;
  bool UStreamableStartRead(std::istream& is) override;
  void UStreamableReset() override;
  bool UStreamableWriteBases(std::ostream& os);
  bool UStreamableReadBases(std::istream& is);
  bool UStreamableWrite(std::ostream& os);
  bool UStreamableRead(std::istream& is);

private:
  bool ReadSequential(std::istream& is, short version);
  bool ReadStreamDirectory(std::istream& is);

  bool m_started = false;
  std::uint32_t m_uniqueID = 0;
  std::vector<CString> m_ids;
};

// Reads n binary strings, each one only once the stream has delivered the
// one before, so a damaged count costs no more than the stream holds.
bool ReadBinaryStrings(std::istream& is, std::uint32_t n, std::vector<CString>& out);
// True for the empty text and for a text of white space only.
bool IsBlankText(const char* text);
