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
#include <string>
#include <vector>

#include "platform/classlib/CString.h"
#include "streams/persist/UStreamBase.h"

class RecordCursor;
class RecordForm;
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

  int GetNumIDs() const { return m_idCount; }
  // Identifier n (1 = primary); the empty text outside 1..count. Valid until
  // any identifier of this descriptor changes.
  const char* GetUserID(int n) const;
  // Identifier n read as a number; -99 out of range, for a text that is no
  // number and for a number beyond float's range.
  float GetUserFloatID(int n) const;
  std::vector<CString> GetUserIDs() const;
  // Appends an identifier; returns the new count. An identifier ends at
  // its first NUL character, as GetUserID always gave it.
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
  // The "VOI" and "USB" tag records and the "VOI" body of version 3, read
  // from the cursor as the stream reader reads them when they are laid out
  // exactly as written; false with the cursor stopped otherwise.
  bool TakeStoredLayers(RecordCursor& cursor);
  // The same layers formed as the stream writer writes them; false where
  // that writer would write other bytes (an identifier too long for a
  // binary string, which it shortens).
  bool FormStoredLayers(RecordForm& form) const;

private:
  bool ReadSequential(std::istream& is, short version);
  bool ReadStreamDirectory(std::istream& is);

  // The identifiers one after the other, each but the last followed by a
  // NUL: a project holds a descriptor per observation, and short
  // identifiers then live in the text's own room instead of a vector of
  // texts on the heap (about 70 bytes less per observation).
  void SetIDs(const std::vector<CString>& ids);
  // Offset and length of identifier n (1..count) in m_idText.
  std::size_t IDStart(int n) const;
  std::size_t IDLength(std::size_t start) const;

  bool m_started = false;
  std::uint16_t m_idCount = 0;
  std::uint32_t m_uniqueID = 0;
  std::string m_idText;
};

// Reads n binary strings, each one only once the stream has delivered the
// one before, so a damaged count costs no more than the stream holds.
bool ReadBinaryStrings(std::istream& is, std::uint32_t n, std::vector<CString>& out);
// True for the empty text and for a text of white space only.
bool IsBlankText(const char* text);
