// Matching two sets of column identifiers: which columns are the same,
// which have no partner, and the batch lists of aligned positions.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/lists/NCObservations.h"
#include "platform/ncutil/NCError.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "workset/spec/ColumnTerm.h"

namespace {

// The four kinds whose columns are held as text in strings. They share one matching path, but two
// of them match only when their sources are the same, so phase names never pair with batch names.
bool IsNamesSource(int source) {
  return source == ColumnIDs::StringSource || source == ColumnIDs::PhaseStrSource ||
         source == ColumnIDs::BatchStrSource || source == ColumnIDs::ModelStrSource;
}

// Byte-wise and case-sensitive. TextLess below uses the same strcmp order, so sorting, bisection
// and equality agree on names.
bool SameText(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) == 0; }
bool TextLess(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; }

// Equality within ColumnTolerance. It is not transitive (a near b and b near c does not make a
// near c), so it must not be used to sort, only to compare or to steer a search through sorted
// values.
bool NearlyEqual(float a, float b) {
  return SeriesNumberCompare::IsEqual(a, b, SeriesNumberCompare::ColumnTolerance);
}
// Below b and not equal to it within the tolerance: the search order that
// finds a near value from either side.
bool ClearlyBelow(float a, float b) { return a < b && !NearlyEqual(a, b); }

// The shared pairing: sorts this side's columns by key once (stably, so a
// value held twice pairs on its first position), then finds each of the
// other side's keys by bisection. Keys are the values themselves for
// numbers and pointers to the values for texts and terms.
template <class ThisKey, class OtherKey, class SortLess, class SearchLess, class Same>
ColumnIDs::InterSectionResult PairByValue(int n, int m, ThisKey thisKey, OtherKey otherKey, SortLess sortLess,
                                          SearchLess searchLess, Same same, bool allMatchedShortcut,
                                          bool alwaysList, ColumnIDs::Positions& p, ColumnIDs::Positions& q) {
  // The call sits inside decltype and is never run, so an empty side with no column 1 is no
  // problem here.
  typedef decltype(thisKey(1)) Key;
  struct Entry {
    Key key;
    int position;
  };
  std::vector<Entry> entries;
  entries.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) entries.push_back(Entry{thisKey(k), k});
  // Sorting moves the entries but each keeps its 1-based position. For values 7, 3, 9 the order
  // becomes (3, 2), (7, 1), (9, 3).
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry& a, const Entry& b) { return sortLess(a.key, b.key); });
  // Indexed by the position on this side, hence the extra slot. 0 means no partner, which works
  // because positions start at 1.
  std::vector<int> partner(static_cast<std::size_t>(n) + 1, 0);
  int count = 0;
  for (int j = 1; j <= m; ++j) {
    const Key value = otherKey(j);
    // Finds the first entry that is not below the target in the search order. That order has to be
    // consistent with the sort order, or the bisection misses values.
    const auto at = std::lower_bound(entries.begin(), entries.end(), value,
                                     [&](const Entry& e, const Key& target) { return searchLess(e.key, target); });
    if (at != entries.end() && same(at->key, value)) {
      partner[static_cast<std::size_t>(at->position)] = j;
      ++count;
    }
  }
  // Also the answer when either side is empty, unless the caller has tested for equality before
  // coming here.
  if (count == 0) return ColumnIDs::NoInterSection;
  // Equal does not promise the same order: 5, 3 against 3, 5 ends here too, and p and q stay as
  // they were passed in. Callers that need the pairs must set alwaysList; a complete match is then
  // reported as PartialInterSection.
  if (allMatchedShortcut && !alwaysList && count == n && count == m) return ColumnIDs::EqualInterSection;
  p.Clear();
  q.Clear();
  p.reserve(count);
  q.reserve(count);
  // Walking the positions in order, not the sorted entries, is what sorts p. With 7, 3, 9 here and
  // 9, 7 there, partner holds 2 for position 1 and 1 for position 3, so p becomes 1, 3 and q
  // becomes 2, 1.
  for (int k = 1; k <= n; ++k) {
    if (partner[static_cast<std::size_t>(k)] == 0) continue;
    p.push_back(k);
    q.push_back(partner[static_cast<std::size_t>(k)]);
  }
  return ColumnIDs::PartialInterSection;
}

// The variable a term stands for, or 0 (no variable has number 0).
ColumnIDs::Numbers TermVariables(const ColumnTerms& terms) {
  // One entry per term, so that an index in the result is also the term's position. Terms of
  // another order, with lags or with a qualitative part keep 0, which NumbersInterSection refuses
  // to match.
  ColumnIDs::Numbers result(terms.Size(), 0);
  for (int i = 1; i <= terms.Size(); ++i) {
    const ColumnTerm& term = terms[i];
    if (term.GetTermOrder() == 1 && !term.HasLags() && !term.HasQualitative()) result(i) = term.GetMotherVariable(1);
  }
  return result;
}

}  // namespace

ColumnIDs::InterSectionResult ColumnIDs::NumbersInterSection(const Numbers& mine, const Numbers& theirs,
                                                             Positions& p, Positions& q, bool alwaysList) const {
  // Identical lists are settled without sorting, and p and q are left untouched. The pairing below
  // skips the number 0, so that terms without a single variable of their own find no partner.
  if (!alwaysList && mine == theirs) return EqualInterSection;
  return PairByValue(
      mine.Size(), theirs.Size(), [&](int k) { return mine[k]; }, [&](int j) { return theirs[j]; },
      [](unsigned long a, unsigned long b) { return a < b; }, [](unsigned long a, unsigned long b) { return a < b; },
      [](unsigned long a, unsigned long b) { return a == b && a != 0; }, true, alwaysList, p, q);
}

ColumnIDs::InterSectionResult ColumnIDs::LagsInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                                          bool alwaysList) const {
  // Unlike the numbers above, 0 is an ordinary value for a lag and pairs like the others.
  if (!alwaysList && lags == other.lags) return EqualInterSection;
  return PairByValue(
      lags.Size(), other.lags.Size(), [&](int k) { return lags[k]; }, [&](int j) { return other.lags[j]; },
      [](int a, int b) { return a < b; }, [](int a, int b) { return a < b; }, [](int a, int b) { return a == b; },
      true, alwaysList, p, q);
}

ColumnIDs::InterSectionResult ColumnIDs::StringStringInterSection(const ColumnIDs& other, Positions& p,
                                                                  Positions& q, bool alwaysList) const {
  // Only the same names in the same order count as equal. The pairing below is called without its
  // shortcut, so "a", "b" against "b", "a" gives PartialInterSection with p = 1, 2 and q = 2, 1.
  if (!alwaysList && strings.Size() == other.strings.Size()) {
    bool equal = true;
    for (int i = 1; equal && i <= strings.Size(); ++i) equal = SameText(strings[i], other.strings[i]);
    if (equal) return EqualInterSection;
  }
  // The keys are pointers, so sorting moves no strings. They stay valid because neither list
  // changes during the pairing.
  const auto less = [](const CString* a, const CString* b) { return TextLess(*a, *b); };
  return PairByValue(
      strings.Size(), other.strings.Size(), [&](int k) { return &strings[k]; },
      [&](int j) { return &other.strings[j]; }, less, less,
      [](const CString* a, const CString* b) { return SameText(*a, *b); }, false, alwaysList, p, q);
}

ColumnIDs::InterSectionResult ColumnIDs::ColumnTermColumnTermInterSection(const ColumnIDs& other, Positions& p,
                                                                          Positions& q, bool alwaysList) const {
  // As with names, reordered terms come back as pairs and not as equal. The bisection relies on
  // the terms' < and == agreeing with each other.
  if (!alwaysList && terms == other.terms) return EqualInterSection;
  const auto less = [](const ColumnTerm* a, const ColumnTerm* b) { return *a < *b; };
  return PairByValue(
      terms.Size(), other.terms.Size(), [&](int k) { return &terms[k]; }, [&](int j) { return &other.terms[j]; },
      less, less, [](const ColumnTerm* a, const ColumnTerm* b) { return *a == *b; }, false, alwaysList, p, q);
}

ColumnIDs::InterSectionResult ColumnIDs::FloatFloatInterSection(const ColumnIDs& other, Positions& p, Positions& q,
                                                                bool alwaysList) const {
  // Compares bin by bin with the tolerance. Two empty lists count as equal here, while the pairing
  // would report no intersection.
  if (!alwaysList && floatIDs.Size() == other.floatIDs.Size()) {
    bool equal = true;
    for (int i = 1; equal && i <= floatIDs.Size(); ++i) equal = NearlyEqual(floatIDs[i], other.floatIDs[i]);
    if (equal) return EqualInterSection;
  }
  // The sort uses plain <, a true ordering, and only the search uses the tolerance. ClearlyBelow
  // stops at an entry slightly under the target instead of stepping past it, so near values are
  // found from both sides.
  return PairByValue(
      floatIDs.Size(), other.floatIDs.Size(), [&](int k) { return floatIDs[k]; },
      [&](int j) { return other.floatIDs[j]; }, [](float a, float b) { return a < b; }, ClearlyBelow, NearlyEqual,
      false, alwaysList, p, q);
}

ColumnIDs::InterSectionResult ColumnIDs::AlignedAlignedInterSection(const ColumnIDs& other, Positions& p,
                                                                    Positions& q, bool alwaysList) const {
  // Only the positions are matched; the batch lists play no part, so an equal result may still
  // hide different batches. The pairing sorts for itself, so the two sides may run in opposite
  // directions.
  return PairByValue(
      static_cast<int>(aligned.size()), static_cast<int>(other.aligned.size()),
      [&](int k) { return aligned[static_cast<std::size_t>(k - 1)].value; },
      [&](int j) { return other.aligned[static_cast<std::size_t>(j - 1)].value; },
      [](float a, float b) { return a < b; }, ClearlyBelow, NearlyEqual, true, alwaysList, p, q);
}

std::unique_ptr<ColumnIDs::Positions> ColumnIDs::BatchBeginnings() const {
  // A null result means that batches cannot be told apart: no project, no observations, no import
  // settings or no batch ID. The returned vector belongs to the caller.
  if (project == nullptr || project->GetObservations() == nullptr) return nullptr;
  const BatchImportSettings* settings = project->GetBatchImportSettings();
  if (settings == nullptr || settings->GetBatchID() < 1) return nullptr;
  return std::unique_ptr<Positions>(settings->GetBatchBeginnings(project->GetObservations(), &numbers));
}

CString ColumnIDs::BatchNameAt(int position, int batchAlias) const { return GetName(position, batchAlias); }

ColumnIDs::InterSectionResult ColumnIDs::ObsDSBatchStrPairs(const ColumnIDs& batches,
                                                            std::vector<int>& observationPositions,
                                                            std::vector<int>& batchPositions) const {
  // Must come first: a non-null result shows that project and its import settings exist, and the
  // next lines use both without testing them again.
  const std::unique_ptr<Positions> beginnings = BatchBeginnings();
  if (!beginnings || beginnings->Size() == 0) return NoInterSection;
  const int alias = project->GetBatchImportSettings()->GetBatchID();
  bool missed = false;
  bool found = false;
  for (int k = 1; k <= beginnings->Size(); ++k) {
    const int first = (*beginnings)[k];
    // A batch runs up to the observation before the next beginning, and the last one to the end.
    // With size 7 and beginnings 1, 4 the batches cover 1 to 3 and 4 to 7.
    const int last = k < beginnings->Size() ? (*beginnings)[k + 1] - 1 : size;
    if (first < 1 || first > size) continue;
    // The name is read once, at the batch's first observation, and stands for the whole batch.
    const int b = batches.strings.FindString(BatchNameAt(first, alias), true, 1);
    if (b <= 0) {
      missed = true;
      continue;
    }
    found = true;
    // Writes one pair per observation, so both lists grow together. If only the second batch of 4
    // to 7 is named, as the first name there, the lists are 4, 5, 6, 7 and 1, 1, 1, 1.
    for (int i = first; i <= last && i <= size; ++i) {
      observationPositions.push_back(i);
      batchPositions.push_back(b);
    }
  }
  if (!found) return NoInterSection;
  // Partial means that some batch of these observations has no name on the other side. The lists
  // are filled for an equal result too, unlike in the pairing by value.
  return missed ? PartialInterSection : EqualInterSection;
}

namespace {

void AppendAll(ColumnIDs::Positions& target, const std::vector<int>& values) {
  target.reserve(target.Size() + static_cast<int>(values.size()));
  for (const int v : values) target.push_back(v);
}

// One entry per batch: the batch position and the first observation of it.
void FirstOfEachBatch(const std::vector<int>& observations, const std::vector<int>& batches,
                      std::vector<int>& batchOnce, std::vector<int>& observationOnce) {
  std::vector<std::pair<int, int>> pairs;
  // Keeps the first observation of each run of the same batch. Observations 1 to 5 with batches 2,
  // 2, 1, 1, 2 give (2, 1), (1, 3), (2, 5).
  for (std::size_t k = 0; k < batches.size(); ++k)
    if (k == 0 || batches[k] != batches[k - 1]) pairs.emplace_back(batches[k], observations[k]);
  // Being stable, the sort keeps the earliest run of a batch in front, and the erase below keeps
  // just that one. The example ends as (1, 3), (2, 1): batches 1, 2 with observations 3, 1.
  std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  pairs.erase(std::unique(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
              pairs.end());
  for (const auto& [batch, observation] : pairs) {
    batchOnce.push_back(batch);
    observationOnce.push_back(observation);
  }
}

}  // namespace

ColumnIDs::InterSectionResult ColumnIDs::InterSection(const ColumnIDs& other, Positions& thisPositions,
                                                      Positions& otherPositions, bool alwaysList) const {
  const int mine = source;
  const int theirs = other.source;
  // Here the two lists are not parallel: thisPositions gets every matched observation,
  // otherPositions one entry per run of a batch. Both are appended to, not cleared, so callers
  // should pass empty lists.
  if (mine == ObsDSSource && theirs == BatchStrSource) {
    std::vector<int> observations;
    std::vector<int> batches;
    const InterSectionResult result = ObsDSBatchStrPairs(other, observations, batches);
    if (result == NoInterSection) return result;
    AppendAll(thisPositions, observations);
    for (std::size_t k = 0; k < batches.size(); ++k)
      if (k == 0 || batches[k] != batches[k - 1]) otherPositions.push_back(batches[k]);
    return result;
  }
  if (mine == BatchStrSource && theirs == ObsDSSource) {
    std::vector<int> observations;
    std::vector<int> batches;
    // The observations are on the other side, so the search runs there with this object as the
    // names, and the two lists are swapped on the way out.
    const InterSectionResult result = other.ObsDSBatchStrPairs(*this, observations, batches);
    if (result == NoInterSection) return result;
    AppendAll(otherPositions, observations);
    for (std::size_t k = 0; k < batches.size(); ++k)
      if (k == 0 || batches[k] != batches[k - 1]) thisPositions.push_back(batches[k]);
    return result;
  }
  if (mine == theirs) {
    switch (source) {
      case VarDSSource:
      case ObsDSSource:
      case ComponentSource:
        return NumbersInterSection(numbers, other.numbers, thisPositions, otherPositions, alwaysList);
      case ColumnTermSource:
        return ColumnTermColumnTermInterSection(other, thisPositions, otherPositions, alwaysList);
      case LagSource:
        return LagsInterSection(other, thisPositions, otherPositions, alwaysList);
      case AlignedSource:
        // Aligned positions and float bins of different models never match, whatever their values.
        // The other kinds are paired without regard to the model number.
        if (modelNumber != other.modelNumber) return NoInterSection;
        return AlignedAlignedInterSection(other, thisPositions, otherPositions, alwaysList);
      case FloatSource:
        if (modelNumber != other.modelNumber) return NoInterSection;
        return FloatFloatInterSection(other, thisPositions, otherPositions, alwaysList);
      default:
        if (IsNamesSource(source)) return StringStringInterSection(other, thisPositions, otherPositions, alwaysList);
        return NoInterSection;
    }
  }
  // Terms are translated to variable numbers so that both sides can be compared as numbers. A term
  // that is not a plain variable becomes 0 and stays unmatched, yet keeps its place in the
  // numbering.
  if (mine == ColumnTermSource && theirs == VarDSSource)
    return NumbersInterSection(TermVariables(terms), other.numbers, thisPositions, otherPositions, alwaysList);
  if (mine == VarDSSource && theirs == ColumnTermSource)
    return NumbersInterSection(numbers, TermVariables(other.terms), thisPositions, otherPositions, alwaysList);
  return NoInterSection;
}

ColumnIDs::InterSectionResult ColumnIDs::InterSectionByColumn(const ColumnIDs& other, Positions& thisPositions,
                                                              Positions& otherPositions, bool alwaysList) const {
  if (source == ObsDSSource && other.source == BatchStrSource) {
    std::vector<int> observations;
    std::vector<int> batches;
    const InterSectionResult result = ObsDSBatchStrPairs(other, observations, batches);
    if (result == NoInterSection) return result;
    AppendAll(thisPositions, observations);
    // A batch position is repeated for each of its observations, which keeps entry k of both lists
    // a valid pair.
    AppendAll(otherPositions, batches);
    return result;
  }
  if (source == BatchStrSource && other.source == ObsDSSource) {
    std::vector<int> observations;
    std::vector<int> batches;
    const InterSectionResult result = other.ObsDSBatchStrPairs(*this, observations, batches);
    if (result == NoInterSection) return result;
    std::vector<int> batchOnce;
    std::vector<int> observationOnce;
    // Many observations share a batch, so each batch is reduced to its first observation;
    // otherwise a batch column would appear several times.
    FirstOfEachBatch(observations, batches, batchOnce, observationOnce);
    AppendAll(thisPositions, batchOnce);
    AppendAll(otherPositions, observationOnce);
    return result;
  }
  return InterSection(other, thisPositions, otherPositions, alwaysList);
}

bool ColumnIDs::HasSameColumnsInOrder(const ColumnIDs& other) const {
  // The size test comes before the element loops because they index the other side with this
  // side's positions.
  if (source != other.source || size != other.size) return false;
  switch (source) {
    case VarDSSource:
    case ObsDSSource:
    case ComponentSource:
      return numbers == other.numbers;
    case ColumnTermSource:
      return terms == other.terms;
    case LagSource:
      return lags == other.lags;
    case FloatSource:
      if (modelNumber != other.modelNumber) return false;
      for (int i = 1; i <= floatIDs.Size(); ++i)
        if (!NearlyEqual(floatIDs[i], other.floatIDs[i])) return false;
      return true;
    case AlignedSource:
      if (modelNumber != other.modelNumber || aligned.size() != other.aligned.size()) return false;
      for (std::size_t k = 0; k < aligned.size(); ++k)
        if (!NearlyEqual(aligned[k].value, other.aligned[k].value)) return false;
      return true;
    default:
      // Columns without a source end up here and are never the same, not even when both sides are
      // empty.
      if (!IsNamesSource(source) || strings.Size() != other.strings.Size()) return false;
      for (int i = 1; i <= strings.Size(); ++i)
        if (!SameText(strings[i], other.strings[i])) return false;
      return true;
  }
}

bool ColumnIDs::Difference(const ColumnIDs& other, Positions& thisRest, Positions& otherRest) const {
  Positions p;
  Positions q;
  // False covers both extremes, nothing in common and everything equal, and leaves the rest lists
  // untouched. Callers that must tell them apart need InterSection.
  if (InterSection(other, p, q, false) != PartialInterSection) return false;
  std::vector<bool> usedHere(static_cast<std::size_t>(size) + 1, false);
  std::vector<bool> usedThere(static_cast<std::size_t>(other.size) + 1, false);
  for (const int k : p)
    if (k >= 1 && k <= size) usedHere[static_cast<std::size_t>(k)] = true;
  for (const int k : q)
    if (k >= 1 && k <= other.size) usedThere[static_cast<std::size_t>(k)] = true;
  // Appends the positions without a partner, in ascending order. With 7, 3, 9 here and 9, 7, 4
  // there, thisRest gets 2 and otherRest gets 3.
  for (int i = 1; i <= size; ++i)
    if (!usedHere[static_cast<std::size_t>(i)]) thisRest.push_back(i);
  for (int i = 1; i <= other.size; ++i)
    if (!usedThere[static_cast<std::size_t>(i)]) otherRest.push_back(i);
  return true;
}

void ColumnIDs::MergeStringIDs(const ColumnIDs& other) {
  if (source != other.source || !IsNamesSource(source)) return;
  for (int i = 1; i <= other.size; ++i) {
    const CString name = other.GetName(i, 1);
    // Searches the growing list, so a name that occurs twice in other is added once. New names go
    // to the end, which keeps existing positions valid, and size has to grow with strings.
    if (strings.FindString(name, true, 1) > 0) continue;
    strings.push_back(name);
    ++size;
  }
}

namespace {

// The walk shared by MergeBatches and ReduceBatches: calls act(q, cursor)
// for every object of mine whose value the other list holds exactly.
template <class Act>
void WalkAligned(std::vector<ColumnIDs::AlignmentObject>& mine, const std::vector<ColumnIDs::AlignmentObject>& theirs,
                 bool ascending, Act act) {
  // The cursor only moves forward, so both lists must be sorted in the direction given by
  // ascending. For 1, 2, 4 here and 2, 3, 4 there, act is called for 2 and for 4 in a single pass.
  std::size_t cursor = 0;
  for (ColumnIDs::AlignmentObject& q : mine) {
    while (cursor < theirs.size() &&
           (ascending ? theirs[cursor].value < q.value : theirs[cursor].value > q.value))
      ++cursor;
    // Once the other list is used up, no later object can match, so the remaining ones keep their
    // batches as they are.
    if (cursor >= theirs.size()) return;
    if (theirs[cursor].value == q.value) act(q, theirs[cursor]);
  }
}

}  // namespace

void ColumnIDs::MergeBatches(const ColumnIDs& other) {
  if (source != AlignedSource || other.source != AlignedSource) return;
  // Adds batches to positions that exist here already; positions found only in other are not taken
  // over. AddBatch skips known names and keeps the list sorted, which the binary searches on it
  // need.
  WalkAligned(aligned, other.aligned, other.alignmentAscending,
              [](AlignmentObject& q, const AlignmentObject& there) {
                for (const CString& name : there.batches) q.AddBatch(name);
              });
}

void ColumnIDs::ReduceBatches(const ColumnIDs& other) {
  if (source != AlignedSource || other.source != AlignedSource) return;
  // Keeps the batches that both sides hold: "B1", "B2", "B3" against "B2", "B3", "B4" leaves "B2",
  // "B3", still sorted. An object can end up with no batches but is not removed, and one without a
  // partner keeps all of its own.
  WalkAligned(aligned, other.aligned, other.alignmentAscending,
              [](AlignmentObject& q, const AlignmentObject& there) {
                std::vector<CString> kept;
                for (const CString& name : q.batches)
                  if (std::binary_search(there.batches.begin(), there.batches.end(), name, TextLess))
                    kept.push_back(name);
                q.batches.swap(kept);
              });
}

bool ColumnIDs::HasBatch(int i, const CString& name) const {
  // Throws when the columns are not aligned. The search below needs the batches sorted in TextLess
  // order.
  const std::vector<CString>& batches = GetBatches(i);
  return std::binary_search(batches.begin(), batches.end(), name, TextLess);
}
