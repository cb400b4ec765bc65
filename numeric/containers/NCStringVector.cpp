/*
 * Keeps a list of strings on the heap with a separate use count, so that copying a vector copies
 * two pointers and raises the count. Methods that edit the list in place first call Unlink, which
 * gives this vector its own copy if others share the list; methods that build a whole new list
 * hand it to Replace instead. Searches and sorts go through CompareText, except that
 * SortWithOriginalIndex uses the string class's own comparisons. The persistence methods write a
 * count followed by the strings, and read that layout back either directly or from a directory
 * entry, depending on the record's version.
 */
#include "numeric/containers/NCStringVector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <utility>

#include "numeric/containers/NCIntegralVector.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/strings/OvString.h"

OV_DEFINE_USTREAMABLE_DATA(NCStringVector, 2, "NCSV")

namespace {

// Only the ASCII letters change, whatever the locale: 'A' (65) becomes 'a' (97), while bytes of
// 128 and above pass through as they are.
unsigned char Fold(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Byte order of the two texts, upper-case letters folded to lower case when
// the comparison ignores case.
int CompareText(const CString& a, const char* b, bool caseSensitive) {
  if (caseSensitive) return a.Compare(b);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(a.GetString());
  const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
  for (;; ++p, ++q) {
    const unsigned char x = Fold(*p);
    const unsigned char y = Fold(*q);
    // The terminating zero takes part in the comparison, so a shorter text sorts before its
    // extension: "ab" against "ABC" meets 0 against 'c' and gives -1. The loop therefore can't run
    // past the end of either text.
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Strict in both directions: equal texts give false, as std::sort and std::partition_point need.
bool Before(const CString& a, const char* b, bool ascending, bool caseSensitive) {
  const int c = CompareText(a, b, caseSensitive);
  return ascending ? c < 0 : c > 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and sharing

NCStringVector::NCStringVector() : strings(new std::vector<CString>()), useCount(new int(1)) {}

NCStringVector::NCStringVector(int n)
    : strings(new std::vector<CString>(static_cast<std::size_t>(std::max(n, 0)))), useCount(new int(1)) {}

NCStringVector::NCStringVector(const std::vector<CString>& list)
    : strings(new std::vector<CString>(list)), useCount(new int(1)) {}

NCStringVector::NCStringVector(const NCStringVector& other)
    : UStreamBase(), strings(other.strings), useCount(other.useCount) {
  ++*useCount;
}

NCStringVector& NCStringVector::operator=(const NCStringVector& other) {
  // Equal use-count pointers mean both already hold the same list, which covers self-assignment
  // too.
  if (useCount == other.useCount) return *this;
  NCStringVector share(other);
  // The old list moves into the temporary, whose destructor gives up this vector's hold on it.
  swap(share);
  return *this;
}

NCStringVector::~NCStringVector() {
  Release();
}

// The last holder deletes the list and the count; an earlier one only lowers the count. Both
// pointers are null afterwards, so apart from the destructor a caller must set them again before
// any other use.
void NCStringVector::Release() {
  if (*useCount < 2) {
    delete strings;
    delete useCount;
  } else {
    --*useCount;
  }
  strings = nullptr;
  useCount = nullptr;
}

// Takes ownership of list, which must come from new. Anything taken from the current strings must
// be in list before the call, because Release may delete them.
void NCStringVector::Replace(std::vector<CString>* list) {
  Release();
  strings = list;
  useCount = new int(1);
}

void NCStringVector::swap(NCStringVector& other) {
  std::swap(strings, other.strings);
  std::swap(useCount, other.useCount);
}

void NCStringVector::ForceUnlink() {
  if (*useCount <= 1) return;
  auto* copy = new std::vector<CString>(*strings);
  Replace(copy);
}

void NCStringVector::Convert(const std::vector<CString>& from, NCStringVector& to) {
  to.Replace(new std::vector<CString>(from));
}

void NCStringVector::Convert(const NCStringVector& from, std::vector<CString>& to) {
  to = *from.strings;
}

// ---------------------------------------------------------------------------
// Access, insertion and removal

const CString& NCStringVector::operator()(int i, const CString& value) {
  // Must come before the reference is taken: otherwise the assignment would write into the list
  // the sharers still see.
  Unlink();
  CString& at = (*strings)[static_cast<std::size_t>(i - 1)];
  at = value;
  return at;
}

void NCStringVector::InsertStrings(int position, int count, const CString& value) {
  Unlink();
  if (count <= 0) return;
  // With 3 strings, position 9 becomes 4 and the insertion appends. Positions count from 1, and
  // there is no clamp at the lower end.
  if (position > Size() + 1) position = Size() + 1;
  strings->insert(strings->begin() + (position - 1), static_cast<std::size_t>(count), value);
}

void NCStringVector::InsertStrings(int position, int count) {
  InsertStrings(position, count, CString());
}

void NCStringVector::InsertStrings(int position) {
  InsertStrings(position, 1, CString());
}

void NCStringVector::push_back(const CString& value) {
  Unlink();
  strings->push_back(value);
}

void NCStringVector::Concat(const NCStringVector& other) {
  // When other is this vector, the extra holder raises the count to at least 2, so Unlink copies
  // the list and the insertion never reads from the list it is growing.
  const NCStringVector source(other);  // keeps the strings when other is this vector
  Unlink();
  strings->insert(strings->end(), source.strings->begin(), source.strings->end());
}

void NCStringVector::SortedInsert(const CString& value, bool ascending, bool caseSensitive) {
  const int position = SortedStringPos(value.GetString(), ascending, caseSensitive);
  // Zero means that every string comes before value, so its place is at the end.
  if (position == 0)
    push_back(value);
  else
    InsertStrings(position, 1, value);
}

void NCStringVector::RemoveStrings(int position, int count) {
  Unlink();
  if (count <= 0) return;
  // The whole range must lie within the list: position 2 with count 2 turns a, b, c, d into a, d.
  strings->erase(strings->begin() + (position - 1), strings->begin() + (position - 1 + count));
}

int NCStringVector::RemoveString(const char* text, bool caseSensitive) {
  int removed = 0;
  for (int at = FindString(text, caseSensitive, 1); at != 0; at = FindString(text, caseSensitive, 1)) {
    RemoveStrings(at, 1);
    ++removed;
  }
  return removed;
}

// Positions refer to the list as it was before the call, since the survivors are collected
// separately. Duplicates and positions outside the list have no effect.
void NCStringVector::Remove(const NCIntegralVector<int, -99>& positions) {
  const int* first = positions.begin();
  const int* last = positions.end();
  auto* kept = new std::vector<CString>();
  kept->reserve(strings->size());
  for (int i = 1; i <= Size(); ++i)
    if (std::find(first, last, i) == last) kept->push_back((*strings)[static_cast<std::size_t>(i - 1)]);
  Replace(kept);
}

// Keeps the strings in the order the positions give, repeats included: 3, 1, 3 on a, b, c yields
// c, a, c. Each position must lie between 1 and Size(), as the access is unchecked.
void NCStringVector::Reduce(const NCIntegralVector<int, -99>& positions) {
  auto* chosen = new std::vector<CString>();
  chosen->reserve(static_cast<std::size_t>(positions.size()));
  for (int k = 1; k <= positions.size(); ++k) chosen->push_back((*this)[positions[k]]);
  Replace(chosen);
}

void NCStringVector::Clear() {
  // A new list rather than emptying the current one, so sharers keep their strings.
  Replace(new std::vector<CString>());
}

void NCStringVector::reserve(int n) {
  Unlink();
  if (n > 0) strings->reserve(static_cast<std::size_t>(n));
}

// ---------------------------------------------------------------------------
// Search and order

int NCStringVector::FindString(const char* text, bool caseSensitive, int start) const {
  if (text == nullptr) text = "";
  if (start < 1) start = 1;
  for (int i = start; i <= Size(); ++i)
    if (CompareText((*this)[i], text, caseSensitive) == 0) return i;
  return 0;
}

// Binary search for the first string that does not come before text. The list must already be
// sorted with the same two flags. In b, d, f ascending, "d" gives 2, "e" gives 3 and "g" gives 0,
// so a nonzero result is an insertion point and not proof of a match.
int NCStringVector::SortedStringPos(const char* text, bool ascending, bool caseSensitive) const {
  if (text == nullptr) text = "";
  const auto at = std::partition_point(strings->begin(), strings->end(), [&](const CString& s) {
    return Before(s, text, ascending, caseSensitive);
  });
  if (at == strings->end()) return 0;
  return static_cast<int>(at - strings->begin()) + 1;
}

int NCStringVector::FindSortedString(const char* text, bool ascending, bool caseSensitive) const {
  const int position = SortedStringPos(text, ascending, caseSensitive);
  if (position == 0) return 0;
  return CompareText((*this)[position], text == nullptr ? "" : text, caseSensitive) == 0 ? position : 0;
}

void NCStringVector::Sort(bool ascending, bool caseSensitive, bool numeric) {
  Unlink();
  if (!numeric) {
    std::sort(strings->begin(), strings->end(), [&](const CString& a, const CString& b) {
      return Before(a, b.GetString(), ascending, caseSensitive);
    });
    return;
  }
  // Texts compare as numbers when both read as numbers. Mixing the two
  // rules in one comparison is not an order, which the sort must not be
  // given; numbers therefore go before the other texts (as digits go before
  // letters), by value among themselves.
  struct Keyed {
    CString text;
    bool isNumber;
    float value;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(strings->size());
  for (const CString& s : *strings) {
    float value = 0.0f;
    // NaN compares false with every number, which would break the ordering the sort relies on, so
    // such a text is sorted as plain text.
    const bool isNumber = OvString::ToFloat(s.GetString(), value) && !std::isnan(value);
    keyed.push_back({s, isNumber, value});
  }
  auto ascendingLess = [caseSensitive](const Keyed& a, const Keyed& b) {
    if (a.isNumber != b.isNumber) return a.isNumber;
    if (a.isNumber) return a.value < b.value;
    return CompareText(a.text, b.text.GetString(), caseSensitive) < 0;
  };
  // Descending swaps the arguments and so reverses the whole order, groups included: "10", "b",
  // "9" sorts to 9, 10, b ascending and to b, 10, 9 descending.
  std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
    return ascending ? ascendingLess(a, b) : ascendingLess(b, a);
  });
  for (std::size_t k = 0; k < keyed.size(); ++k) (*strings)[k] = std::move(keyed[k].text);
}

void NCStringVector::SortWithOriginalIndex(bool ascending, bool caseSensitive, std::vector<int>& originalPositions) {
  Unlink();
  std::vector<std::pair<CString, int>> pairs;
  pairs.reserve(strings->size());
  for (int i = 1; i <= Size(); ++i) pairs.emplace_back((*this)[i], i);
  auto less = [caseSensitive](const std::pair<CString, int>& a, const std::pair<CString, int>& b) {
    const int c = caseSensitive ? a.first.Compare(b.first.GetString()) : a.first.CompareNoCase(b.first.GetString());
    if (c != 0) return c < 0;
    // The original position breaks ties, making the result fully determined. Descending reverses
    // this too: b, a, b gives positions 2, 1, 3 ascending but 3, 1, 2 descending.
    return a.second < b.second;
  };
  std::sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
    return ascending ? less(a, b) : less(b, a);
  });
  // Positions are appended after whatever the caller's vector already holds.
  originalPositions.reserve(originalPositions.size() + pairs.size());
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    originalPositions.push_back(pairs[k].second);
    (*strings)[k] = std::move(pairs[k].first);
  }
}

bool NCStringVector::operator==(const NCStringVector& other) const {
  // A shared use count means the same list, so no strings need comparing.
  if (useCount == other.useCount) return true;
  if (strings->size() != other.strings->size()) return false;
  for (std::size_t k = 0; k < strings->size(); ++k)
    if ((*strings)[k].Compare((*other.strings)[k].GetString()) != 0) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Persistence

bool NCStringVector::UStreamableStartWrite(std::ostream& s) {
  // The flag is set before the work starts and serves reading as well as writing. Until
  // UStreamableReset clears it, a further call does nothing and reports success.
  if (written) return true;
  written = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

bool NCStringVector::UStreamableStartRead(std::istream& s) {
  if (written) return true;
  written = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

void NCStringVector::UStreamableReset() {
  written = false;
  UStreamBase::UStreamableReset();
}

bool NCStringVector::UStreamableWriteBases(std::ostream& s) {
  return UStreamBase::UStreamableStartWrite(s);
}

bool NCStringVector::UStreamableReadBases(std::istream& s) {
  return UStreamBase::UStreamableStartRead(s);
}

bool NCStringVector::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  std::ostream& entry = dir.GetOutput(0);
  const std::int32_t count = Size();
  WriteFourBytes(&count, 1, entry);
  for (const CString& text : *strings) WriteBinaryString(text.GetString(), entry);
  dir.Close();
  // Tested after Close, so that a failure which closing leaves on the stream counts as well.
  return s.good();
}

bool NCStringVector::ReadVector(std::istream& s) {
  std::int32_t count = 0;
  if (!ReadFourBytes(&count, 1, s) || count < 0) return false;
  // Each string holds at least its two length bytes, so the list grows only
  // with strings the stream really holds, whatever count it claims.
  auto* list = new std::vector<CString>();
  list->reserve(static_cast<std::size_t>(std::min<std::int32_t>(count, 1024)));
  for (std::int32_t k = 0; k < count; ++k) {
    CString text;
    if (!ReadBinaryString(text, s)) {
      delete list;
      return false;
    }
    list->push_back(std::move(text));
  }
  // The current strings are replaced only once all count strings have been read; a failure before
  // that leaves them in place, and UStreamableRead does the clearing.
  Replace(list);
  return true;
}

bool NCStringVector::UStreamableRead(std::istream& s) {
  // A failure here returns before Clear, so the vector keeps its previous strings.
  if (!UStreamableReadBases(s)) return false;
  Clear();
  bool ok = false;
  switch (GetUStreamVersionNumber()) {
    case 1:
      // Version 1 has the count and strings directly in the stream; version 2 wraps them in entry
      // 0 of a directory.
      ok = ReadVector(s);
      break;
    case 2: {
      InputStreamDirectory dir(s);
      if (std::istream* entry = dir.GetInput(0)) ok = ReadVector(*entry);
      dir.Close();
      ok = ok && s.good();
      break;
    }
    default:
      // A newer list may hold its names in a form this reader does not know;
      // reading it as empty would lose them silently.
      ok = false;
      break;
  }
  // Needed even after ReadVector succeeded, since the stream may turn out bad once the directory
  // is closed and the strings are then already in place.
  if (!ok) Clear();
  return ok;
}
