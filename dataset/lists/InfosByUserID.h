#pragma once
// An index of the descriptors of one list by the text of one identifier
// column, finding a text regardless of ASCII case. Entries are ordered by a
// 32-bit FNV-1 hash of the upper-cased text, then by the text compared
// ignoring case; two keys are equal when both agree. Handed out shared
// (boost::shared_ptr) by the lists; an index is not copied.
//
// The index keeps its own copy of each key, so a descriptor whose
// identifier changes later cannot leave the index pointing at freed text;
// the index still names the descriptors themselves, which must outlive it.
#include <cstdint>
#include <memory>

class VarObsInfo;
class PrivateInfosByUserID;

class InfosByUserID {
public:
  InfosByUserID();
  ~InfosByUserID();
  InfosByUserID(const InfosByUserID&) = delete;
  InfosByUserID& operator=(const InfosByUserID&) = delete;

  // The descriptor whose key equals the text; null when none.
  const VarObsInfo* GetInfo(const char* text) const;
  // That descriptor's unique ID; NCNoUniqueID when none.
  unsigned long GetUniqueID(const char* text) const;
  // No two descriptors of the index have equal keys.
  bool IsIDUnique() const;
  // Adds info under its identifier of the column (the empty text when it
  // has fewer). A key already held marks the index not unique and info is
  // not added.
  void AddInfo(const VarObsInfo* info, int column);

  // Building by a list: appends without ordering, then Sort once.
  void AppendUnsorted(const VarObsInfo* info, int column);
  void Sort();
  int Size() const;

  // The key hash: FNV-1 over the text with ASCII letters upper-cased, each
  // character widened as a signed 8-bit value.
  static std::uint32_t HashKey(const char* text);

private:
  std::unique_ptr<PrivateInfosByUserID> m_private;
};
