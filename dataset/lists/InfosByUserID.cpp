/*
 * Keeps the entries in one sorted vector and finds a text by binary search. It is filled either by
 * AddInfo, which inserts each entry at its place, or by AppendUnsorted calls followed by Sort.
 * Searching and AddInfo both rely on the order, so Sort must come between the last AppendUnsorted
 * and either of them.
 */
#include "dataset/lists/InfosByUserID.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/VarObsInfo.h"
#include "dataset/lists/AsciiCase.h"

namespace {

unsigned char FoldUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// Comparison ignoring ASCII case, letters folded to lower case.
int CompareNoCase(const char* a, const char* b) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    const unsigned char x = FoldLower(*p);
    const unsigned char y = FoldLower(*q);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

struct Entry {
  std::string key;
  std::uint32_t hash;
  const VarObsInfo* info;
};

// A key to compare without copying its text; it is valid only while the text it points to stays in
// place.
struct KeyView {
  const char* key;
  std::uint32_t hash;
};

// The hash decides first, so the order is not alphabetical and text is compared only on equal
// hashes. Hashing folds to upper case and comparing to lower case, but over the same 26 letters,
// so texts differing only in case agree in both.
int Compare(const KeyView& a, const KeyView& b) {
  if (a.hash != b.hash) return a.hash < b.hash ? -1 : 1;
  return CompareNoCase(a.key, b.key);
}

KeyView ViewOf(const Entry& e) { return KeyView{e.key.c_str(), e.hash}; }

KeyView ViewOf(const char* text) { return KeyView{text, InfosByUserID::HashKey(text)}; }

}  // namespace

class PrivateInfosByUserID {
public:
  std::vector<Entry> entries;
  bool unique = true;

  // First entry not ordered before the key.
  std::vector<Entry>::iterator LowerBound(const KeyView& key) {
    return std::lower_bound(entries.begin(), entries.end(), key,
                            [](const Entry& e, const KeyView& k) { return Compare(ViewOf(e), k) < 0; });
  }
};

InfosByUserID::InfosByUserID() : m_private(new PrivateInfosByUserID) {}

InfosByUserID::~InfosByUserID() = default;

std::uint32_t InfosByUserID::HashKey(const char* text) {
  std::uint32_t hash = 2166136261u;
  if (text == nullptr) return hash;
  for (const char* p = text; *p; ++p) {
    hash *= 16777619u;
    // The sign extension matters for bytes above 127: 0xE9 becomes -23 and flips the upper 24 bits
    // of the hash as well. Widening it unsigned would give other hashes.
    const signed char c = static_cast<signed char>(FoldUpper(static_cast<unsigned char>(*p)));
    hash ^= static_cast<std::uint32_t>(static_cast<std::int32_t>(c));
  }
  return hash;
}

const VarObsInfo* InfosByUserID::GetInfo(const char* text) const {
  // Null is looked up as the empty text and can match a descriptor stored under an empty
  // identifier.
  if (text == nullptr) text = "";
  const KeyView key = ViewOf(text);
  auto it = m_private->LowerBound(key);
  if (it != m_private->entries.end() && Compare(ViewOf(*it), key) == 0) return it->info;
  return nullptr;
}

unsigned long InfosByUserID::GetUniqueID(const char* text) const {
  const VarObsInfo* info = GetInfo(text);
  return info != nullptr ? info->GetUniqueID() : NCNoUniqueID;
}

bool InfosByUserID::IsIDUnique() const { return m_private->unique; }

void InfosByUserID::AddInfo(const VarObsInfo* info, int column) {
  if (info == nullptr) return;
  const char* text = info->GetUserID(column);
  const KeyView key = ViewOf(text);
  auto it = m_private->LowerBound(key);
  if (it != m_private->entries.end() && Compare(ViewOf(*it), key) == 0) {
    // The descriptor added first keeps the key, and Size does not grow.
    m_private->unique = false;
    return;
  }
  m_private->entries.insert(it, Entry{std::string(text), key.hash, info});
}

void InfosByUserID::AppendUnsorted(const VarObsInfo* info, int column) {
  if (info == nullptr) return;
  const char* text = info->GetUserID(column);
  m_private->entries.push_back(Entry{std::string(text), HashKey(text), info});
}

void InfosByUserID::Sort() {
  std::vector<Entry>& entries = m_private->entries;
  // Stability keeps equal keys in the order they were appended, so GetInfo finds the earliest.
  // Unlike AddInfo, this path keeps the duplicates, and Size counts them.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return Compare(ViewOf(a), ViewOf(b)) < 0; });
  m_private->unique = true;
  // Equal keys are neighbours after sorting, so comparing adjacent pairs is enough.
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (Compare(ViewOf(entries[i - 1]), ViewOf(entries[i])) == 0) {
      m_private->unique = false;
      break;
    }
}

int InfosByUserID::Size() const { return static_cast<int>(m_private->entries.size()); }
