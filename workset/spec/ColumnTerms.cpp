/*
 * Keeps an ordered list of distinct terms in a reference-counted Rep that copies of the list
 * share. The Rep holds the terms by position, counted from 1, and in an index that is searched by
 * a term's value and gives its position. Edits call Unlink first to get a Rep of their own, then
 * change the vector and the index together so that positions agree. Unlinking a shared Rep clones
 * its terms, so a term pointer or index iterator taken earlier still refers to the old Rep.
 */
#include "workset/spec/ColumnTerms.h"

#include <algorithm>
#include <cstdint>

#include "dataset/lists/RecordsOnTeam.h"
#include "workset/spec/WorksetStreamSupport.h"

OV_DEFINE_USTREAMABLE_DATA(ColumnTerms, 2, "ColumnTerms")

ColumnTerms::Rep::~Rep() {
  for (ColumnTerm* term : terms) delete term;
}

ColumnTerms::ColumnTerms() : m_rep(new Rep) {}

ColumnTerms::ColumnTerms(const ColumnTerms& other) : UStreamBase(), m_rep(other.m_rep) { ++m_rep->shareCount; }

ColumnTerms& ColumnTerms::operator=(const ColumnTerms& other) {
  // The test also covers self-assignment, where releasing first could delete the very Rep to be
  // shared.
  if (m_rep != other.m_rep) {
    Release();
    m_rep = other.m_rep;
    ++m_rep->shareCount;
  }
  return *this;
}

ColumnTerms::~ColumnTerms() { Release(); }

void ColumnTerms::Release() {
  if (--m_rep->shareCount == 0) delete m_rep;
  m_rep = nullptr;
}

void ColumnTerms::swap(ColumnTerms& other) { std::swap(m_rep, other.m_rep); }

void ColumnTerms::Clear() {
  // Lists that share the old Rep keep their terms; this one starts a new Rep instead of emptying
  // the shared one.
  Release();
  m_rep = new Rep;
}

const ColumnTerms& ColumnTerms::GetEmptyTerms() {
  // Allocated once and never deleted, so the reference stays valid even while static objects are
  // destroyed at exit.
  static const ColumnTerms* empty = new ColumnTerms;
  return *empty;
}

void ColumnTerms::Unlink() {
  if (m_rep->shareCount <= 1) return;
  Rep* rep = new Rep;
  rep->terms.reserve(m_rep->terms.size());
  for (const ColumnTerm* term : m_rep->terms) {
    rep->terms.push_back(new ColumnTerm(*term));
    // The keys must point at the new copies, because the old terms die with the old Rep. The size
    // after push_back is the position counted from 1.
    rep->index.emplace(rep->terms.back(), static_cast<int>(rep->terms.size()));
  }
  --m_rep->shareCount;
  m_rep = rep;
}

int ColumnTerms::operator[](const ColumnTerm& term) const {
  auto found = m_rep->index.find(&term);
  return found != m_rep->index.end() ? found->second : 0;
}

int ColumnTerms::Find(const ColumnTerm& term) const {
  const int position = (*this)[term];
  return position > 0 ? position : -1;
}

int ColumnTerms::FindFirst(unsigned long variableID) const {
  for (int i = 1; i <= Size(); ++i) {
    const ColumnTerm& term = (*this)[i];
    for (int k = 1; k <= term.GetTermOrder(); ++k)
      if (term.GetMotherVariable(k) == variableID) return i;
  }
  return -1;
}

bool ColumnTerms::operator==(const ColumnTerms& other) const {
  if (m_rep == other.m_rep) return true;
  if (Size() != other.Size()) return false;
  for (int i = 1; i <= Size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

// Each lookup ends before the next sub-term request, which may overwrite the same static term. A 0
// means that the order is too low or the sub-term is not listed. For x*y, sub12 is the position of
// x*y itself.
void ColumnTerms::GetSubTermIndexes(const ColumnTerm& term, int* sub1, int* sub2, int* sub3, int* sub12,
                                    int* sub13, int* sub23) const {
  const int n = term.GetTermOrder();
  if (sub1) *sub1 = n > 0 ? (*this)[term.GetSubTerm(1)] : 0;
  if (sub2) *sub2 = n > 1 ? (*this)[term.GetSubTerm(2)] : 0;
  if (sub3) *sub3 = n > 2 ? (*this)[term.GetSubTerm(3)] : 0;
  if (sub12) *sub12 = n > 1 ? (*this)[term.GetInteractionSubTerm(1, 2)] : 0;
  if (sub13) *sub13 = n > 2 ? (*this)[term.GetInteractionSubTerm(1, 3)] : 0;
  if (sub23) *sub23 = n > 2 ? (*this)[term.GetInteractionSubTerm(2, 3)] : 0;
}

// Lists the positions of the unlagged form and all lagged forms of a term. These are neighbours in
// the index, so the walk starts at the unlagged key and stops at the first other mother or
// setting. In the list x, y, x.L1, x.L2, asking with x.L2 gives 1, 3 and 4.
std::unique_ptr<std::list<int>> ColumnTerms::GetLaggedTerms(const ColumnTerm& term) const {
  auto result = std::make_unique<std::list<int>>();
  const ColumnTerm key = term.HasLags() ? ColumnTerm(term, ColumnTerm::UnlaggedCopyTag()) : term;
  for (auto entry = m_rep->index.lower_bound(&key); entry != m_rep->index.end(); ++entry) {
    if (!entry->first->HasSameMothers(key) || !entry->first->HasSameQualSettings(key)) break;
    result->push_back(entry->second);
  }
  return result;
}

int ColumnTerms::SizeLaggedTerms(const ColumnTerm& term) const {
  int count = 0;
  const auto positions = GetLaggedTerms(term);
  for (int position : *positions)
    if ((*this)[position].HasLags()) ++count;
  return count;
}

std::unique_ptr<std::list<int>> ColumnTerms::GetLaggedExpandedTerms(unsigned long variableID) const {
  auto result = std::make_unique<std::list<int>>();
  for (int i = 1; i <= Size(); ++i) {
    const ColumnTerm& term = (*this)[i];
    if (term.GetTermOrder() <= 1 && !term.HasLags()) continue;
    for (int k = 1; k <= term.GetTermOrder(); ++k)
      if (term.GetMotherVariable(k) == variableID) {
        result->push_back(i);
        break;
      }
  }
  return result;
}

// x.L1 and x.L2 both reduce to x, and AppendTerm refuses the second. Walking the index puts the
// result in term order, not list order.
std::unique_ptr<ColumnTerms> ColumnTerms::GetLaggedColumnTermMothers() const {
  auto result = std::make_unique<ColumnTerms>();
  for (const auto& entry : m_rep->index)
    if (entry.first->GetTermOrder() == 1 && entry.first->HasLags())
      result->AppendTerm(ColumnTerm(*entry.first, ColumnTerm::UnlaggedCopyTag()));
  return result;
}

std::unique_ptr<ColumnTerms> ColumnTerms::GetSimpleNonLaggedTerms(bool skipQualitative) const {
  auto result = std::make_unique<ColumnTerms>();
  for (const auto& entry : m_rep->index) {
    const ColumnTerm& term = *entry.first;
    if (term.GetTermOrder() != 1 || term.HasLags()) continue;
    if (skipQualitative && term.HasQualitative()) continue;
    result->AppendTerm(term);
  }
  return result;
}

std::unique_ptr<std::set<MotherVariable>> ColumnTerms::GetAllLaggedTerms() const {
  auto result = std::make_unique<std::set<MotherVariable>>();
  for (const ColumnTerm* term : m_rep->terms) {
    if (!term->HasLags()) continue;
    for (int k = 1; k <= term->GetTermOrder(); ++k)
      if (term->GetLag(k) > 0) result->insert(MotherVariable{term->GetMotherVariable(k), term->GetLag(k)});
  }
  return result;
}

std::unique_ptr<std::list<unsigned long>> ColumnTerms::GetVariables(bool skipQualitative) const {
  std::vector<unsigned long> ids;
  for (const ColumnTerm* term : m_rep->terms) {
    if (!term->HasMotherVariables()) continue;
    // This drops the whole term, so x*z(A) contributes neither z nor x. The lag test below works
    // per factor: x.L1*y still contributes y.
    if (skipQualitative && term->HasQualitative()) continue;
    for (int k = 1; k <= term->GetTermOrder(); ++k)
      if (term->GetLag(k) == 0) ids.push_back(term->GetMotherVariable(k));
  }
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return std::make_unique<std::list<unsigned long>>(ids.begin(), ids.end());
}

bool ColumnTerms::AppendTerm(const ColumnTerm& term) {
  // Checked before Unlink, so a duplicate does not cost a copy of a shared list.
  if ((*this)[term] != 0) return false;
  Unlink();
  ColumnTerm* copy = new ColumnTerm(term);
  m_rep->terms.push_back(copy);
  m_rep->index.emplace(copy, Size());
  return true;
}

void ColumnTerms::RenumberFrom(int position, int delta) {
  for (auto& entry : m_rep->index)
    if (entry.second >= position) entry.second += delta;
}

void ColumnTerms::SortedInsert(const ColumnTerm& term) {
  // A term already held would break the one-entry-per-term index.
  if ((*this)[term] != 0) return;
  Unlink();
  // The binary search needs the list to be in term order already, as Sort leaves it.
  auto where = std::lower_bound(m_rep->terms.begin(), m_rep->terms.end(), &term,
                                [](const ColumnTerm* a, const ColumnTerm* b) { return *a < *b; });
  const int k = static_cast<int>(where - m_rep->terms.begin()) + 1;
  ColumnTerm* copy = new ColumnTerm(term);
  m_rep->terms.insert(where, copy);
  // Shifting comes before the new entry is added, or that entry would be shifted as well.
  // Inserting b into a, c gives k = 2: c moves from 2 to 3, then b is entered at 2.
  RenumberFrom(k, 1);
  m_rep->index.emplace(copy, k);
}

void ColumnTerms::Append(const ColumnTerms& other) {
  if (&other == this) return;
  const ColumnTerms keep(other);
  for (int i = 1; i <= keep.Size(); ++i) AppendTerm(keep[i]);
}

// Needs an iterator taken from the index after Unlink. The entry is erased before the term is
// deleted, because its key is the pointer to that term. Removing position 2 of 3 turns position 3
// into 2.
void ColumnTerms::RemoveAt(Index::iterator entry) {
  const int position = entry->second;
  ColumnTerm* term = m_rep->terms[position - 1];
  m_rep->index.erase(entry);
  m_rep->terms.erase(m_rep->terms.begin() + (position - 1));
  delete term;
  RenumberFrom(position + 1, -1);
}

void ColumnTerms::RemoveTerm(int i) {
  if (i < 1 || i > Size()) return;
  Unlink();
  RemoveAt(m_rep->index.find(m_rep->terms[i - 1]));
}

void ColumnTerms::RemoveColumnTerms(const TermPointerList& toRemove) {
  Unlink();
  for (const auto& pointer : toRemove) {
    if (pointer.Get() == nullptr) continue;
    auto entry = m_rep->index.find(pointer.Get());
    if (entry != m_rep->index.end()) RemoveAt(entry);
  }
}

void ColumnTerms::Sort() {
  std::vector<int> unused;
  SortWithOriginalIndex(unused);
}

// The index already holds the terms in sorted order without duplicates, so its k-th entry is the
// k-th sorted term. Each old position is appended to formerPositions before it is replaced: a list
// c, a, b appends 2, 3, 1.
void ColumnTerms::SortWithOriginalIndex(std::vector<int>& formerPositions) {
  Unlink();
  std::sort(m_rep->terms.begin(), m_rep->terms.end(), [](const ColumnTerm* a, const ColumnTerm* b) { return *a < *b; });
  formerPositions.reserve(formerPositions.size() + m_rep->terms.size());
  int position = 0;
  for (auto& entry : m_rep->index) {
    formerPositions.push_back(entry.second);
    entry.second = ++position;
  }
}

OZ_WORKSET_STREAM_PROTOCOL(ColumnTerms, m_started)

bool ColumnTerms::UStreamableWrite(std::ostream& s) {
  OutputStreamDirectory dir(s, 1);
  std::ostream& out = dir.GetOutput(0);
  // The single slot holds the count in four bytes and then, for each term, a presence byte and the
  // term's own record.
  const std::uint32_t count = static_cast<std::uint32_t>(Size());
  WriteFourBytes(&count, 1, out);
  // A wide table's thousand terms, each a record with a directory of its
  // own, formed in memory by runs on the team.
  const std::vector<ColumnTerm*>& terms = m_rep->terms;
  WriteRecordsOnTeam(out, static_cast<int>(terms.size()), [&terms](int i, std::ostream& to) {
    WorksetStream::WriteByte(true, to);
    to << *terms[static_cast<std::size_t>(i)];
  });
  dir.Close();
  return s.good();
}

bool ColumnTerms::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  Clear();
  const int version = GetUStreamVersionNumber();
  if (version == 1) {
    // Version 1 holds a signed count and then the terms directly in s, without a directory or
    // presence bytes.
    std::int32_t count = 0;
    if (!WorksetStream::ReadInt(count, s) || count < 0) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      ColumnTerm term;
      s >> term;
      if (!s.good()) return false;
      AppendTerm(term);
    }
    return s.good();
  }
  if (version != 2) return false;
  InputStreamDirectory dir(s);
  std::istream* in = dir.GetInput(0);
  if (in == nullptr) return false;
  std::uint32_t count = 0;
  if (!ReadFourBytes(&count, 1, *in)) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t present = 0;
    if (!WorksetStream::ReadByte(present, *in)) return false;
    // A list never holds a missing term: a 0 marks a damaged record.
    if (present == 0) return false;
    ColumnTerm term;
    *in >> term;
    if (!in->good()) return false;
    // A repeated term is dropped here, so the list can end up shorter than count.
    AppendTerm(term);
  }
  dir.Close();
  return s.good();
}
