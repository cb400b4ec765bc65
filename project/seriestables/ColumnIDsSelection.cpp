// Column identifiers as selection objects: sorted sets of columns that other
// column identifiers are merged into and looked up in.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "project/core/NCProject.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/seriestables/SeriesNumberCompare.h"
#include "workset/spec/ColumnTerm.h"

namespace {

// The sources accepted here all keep their columns in strings, so one branch can sort, merge and
// look up any of them.
bool IsSelectionNames(int source) {
  return source == ColumnIDs::StringSource || source == ColumnIDs::PhaseStrSource ||
         source == ColumnIDs::BatchStrSource || source == ColumnIDs::ModelStrSource;
}

// Merging and lookup both use this tolerance. With a stricter test in one of them, a value folded
// into its neighbour by a merge could not be found afterwards.
bool SelectionNear(float a, float b) {
  return SeriesNumberCompare::IsEqual(a, b, SeriesNumberCompare::ColumnTolerance);
}

// Byte order and case-sensitive. The binary search in SharesBatch is only right for lists sorted
// in this same order.
bool SelectionTextLess(const CString& a, const CString& b) { return std::strcmp(a.GetString(), b.GetString()) < 0; }

// Gives a plain variable the form of a term with one mother, so that VarDSSource columns can be
// sorted, merged and looked up among the terms of a ColumnTermSource selection.
ColumnTerm SingleVariableTerm(unsigned long variable) {
  const ColumnIDs::Numbers mothers(1, variable);
  return ColumnTerm(mothers, nullptr, nullptr);
}

// The first float not clearly below value (0-based; size when none).
int FloatPlace(const NCDataVector<float>& values, float value) {
  // Binary search that needs ascending values. The result is 0-based while the vector is read
  // 1-based, hence the + 1. With {1, 2, 4}, value 2 gives 1, so the match is values[2]; value 5
  // gives 3, the size, and callers must test for that before reading.
  int low = 0;
  int high = values.Size();
  while (low < high) {
    const int middle = (low + high) / 2;
    const float here = values[middle + 1];
    if (here < value && !SelectionNear(here, value))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

// True when the two entries have a batch in common. An empty list matches anything because it
// stands for all batches. Only b is searched by halving, so b must be sorted by SelectionTextLess;
// the order of a does not matter.
bool SharesBatch(const std::vector<CString>& a, const std::vector<CString>& b) {
  if (a.empty() || b.empty()) return true;
  for (const CString& name : a)
    if (std::binary_search(b.begin(), b.end(), name, SelectionTextLess)) return true;
  return false;
}

// Calls visit with 1-based positions. A null list means every position from 1 to count, whereas an
// empty list means none. Listed positions are taken in list order and those out of range are
// skipped; a repeated one is visited again, which the unions absorb because they check for
// presence first.
template <class Visit>
void ForPositions(int count, const std::list<int>* positions, Visit visit) {
  if (positions == nullptr) {
    for (int i = 1; i <= count; ++i) visit(i);
    return;
  }
  for (const int p : *positions)
    if (p >= 1 && p <= count) visit(p);
}

}  // namespace

// Sorts the columns so that the unions and LookUp can search by halving. It works once per object:
// a later call returns at once and leaves priorPositions untouched. When given, priorPositions
// receives for each sorted place the 1-based place the column had before, and should come in empty
// because entries are appended.
void ColumnIDs::TransformToSelectionObject(std::vector<int>* priorPositions) {
  if (selectionObject) return;
  classes.reset();
  // A selection holds variables as terms, so the source itself changes here. The terms are built
  // in the order of numbers, so positions recorded by the sort below still refer to the original
  // variables.
  if (source == VarDSSource) {
    ColumnTerms converted;
    for (int i = 1; i <= numbers.Size(); ++i) converted.AppendTerm(SingleVariableTerm(numbers[i]));
    terms = converted;
    source = ColumnTermSource;
    numbers.Clear();
    size = terms.Size();
  }
  // The direction must agree with AlignedPlace, which reads the same alignmentAscending flag;
  // otherwise its search would go to the wrong half.
  const auto alignedBefore = [this](const AlignmentObject& a, const AlignmentObject& b) {
    return alignmentAscending ? a < b : b < a;
  };
  // Without positions to record, every container is sorted regardless of the source.
  if (priorPositions == nullptr) {
    terms.Sort();
    numbers.Sort(true, false);
    lags.Sort(true, false);
    strings.Sort(true, true, false);
    std::vector<float> values(floatIDs.begin(), floatIDs.end());
    std::stable_sort(values.begin(), values.end());
    for (int i = 1; i <= floatIDs.Size(); ++i) floatIDs(i, values[static_cast<std::size_t>(i - 1)]);
    std::stable_sort(aligned.begin(), aligned.end(), alignedBefore);
  } else {
    switch (source) {
      case ObsDSSource:
      case ComponentSource:
        numbers.SortWithOriginalIndex(true, false, *priorPositions);
        break;
      case LagSource:
        lags.SortWithOriginalIndex(true, false, *priorPositions);
        break;
      case ColumnTermSource:
        terms.SortWithOriginalIndex(*priorPositions);
        break;
      case FloatSource: {
        // Sorts 1-based indices instead of values, so the old places are known. For {3, 1, 2} the
        // order is {2, 3, 1}: floatIDs becomes {1, 2, 3} and priorPositions receives 2, 3, 1.
        std::vector<int> order(static_cast<std::size_t>(floatIDs.Size()));
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return floatIDs[a] < floatIDs[b]; });
        // The copy is needed because floatIDs is overwritten in place while old values are still
        // being read.
        const NCDataVector<float> before(floatIDs);
        for (std::size_t k = 0; k < order.size(); ++k) {
          floatIDs(static_cast<int>(k) + 1, before[order[k]]);
          priorPositions->push_back(order[k]);
        }
        break;
      }
      case AlignedSource: {
        // Each entry travels with its old 1-based position, which also decides between entries
        // that neither precede the other.
        std::vector<std::pair<AlignmentObject, int>> pairs;
        pairs.reserve(aligned.size());
        for (std::size_t k = 0; k < aligned.size(); ++k) pairs.emplace_back(aligned[k], static_cast<int>(k) + 1);
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
          if (alignedBefore(a.first, b.first)) return true;
          if (alignedBefore(b.first, a.first)) return false;
          return a.second < b.second;
        });
        for (std::size_t k = 0; k < pairs.size(); ++k) {
          aligned[k] = pairs[k].first;
          priorPositions->push_back(pairs[k].second);
        }
        break;
      }
      default:
        if (IsSelectionNames(source)) strings.SortWithOriginalIndex(true, true, *priorPositions);
        break;
    }
  }
  selectionObject = true;
}

// Inserts each missing value at its sorted place, so no new sort is needed. Adding 3 to {2, 5}
// finds place 2, sees 5 there and inserts, giving {2, 3, 5}; adding 5 changes nothing. The test
// against Size() comes first because the place can lie one past the end.
void ColumnIDs::NumberUnion(const Numbers& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    const unsigned long value = other[p];
    const int at = numbers.LowerBound(value, true);
    if (at > numbers.Size() || numbers[at] != value) numbers.InsertValues(at, 1, value);
  });
  // Keep size in step with the container: LookUpAll uses it as the upper bound when this object is
  // the one being looked up.
  size = numbers.Size();
}

void ColumnIDs::LagUnion(const Positions& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    const int value = other[p];
    const int at = lags.LowerBound(value, true);
    if (at > lags.Size() || lags[at] != value) lags.InsertValues(at, 1, value);
  });
  size = lags.Size();
}

void ColumnIDs::StringUnion(const NCStringVector& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    // Search and insertion must get the same flags, or a string could be inserted where the search
    // does not look for it.
    if (strings.FindSortedString(other[p], true, true) == 0) strings.SortedInsert(other[p], true, true);
  });
  size = strings.Size();
}

void ColumnIDs::ColumnTermUnion(const ColumnTerms& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    // Indexing with a term yields its position, and zero or less means that it is absent.
    if (terms[other[p]] <= 0) terms.SortedInsert(other[p]);
  });
  size = terms.Size();
}

void ColumnIDs::ColumnTermVarDSUnion(const Numbers& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    // Built the same way as in TransformToSelectionObject, so a variable that is already selected
    // is recognised and not added twice.
    const ColumnTerm term = SingleVariableTerm(other[p]);
    if (terms[term] <= 0) terms.SortedInsert(term);
  });
  size = terms.Size();
}

// Adds the values that have no near neighbour in the selection; of two near values the one already
// held stays. Merging 2 into {1, 4} gives FloatPlace 1, finds 4 at 1-based place 2 and inserts
// there, giving {1, 2, 4}.
void ColumnIDs::FloatUnion(const NCDataVector<float>& other, const std::list<int>* positions) {
  ForPositions(other.Size(), positions, [&](int p) {
    const float value = other[p];
    if (floatIDs.Size() == 0) {
      floatIDs.push_back(value);
      return;
    }
    const int at = FloatPlace(floatIDs, value);
    if (at >= floatIDs.Size() || !SelectionNear(floatIDs[at + 1], value)) floatIDs.InsertValues(at + 1, 1, value);
  });
  size = floatIDs.Size();
}

// Counterpart of FloatPlace for aligned, 0-based throughout and following the sort direction. In
// the descending values 5, 3, 1, looking for 3 gives 1. The result equals aligned.size() when
// every entry lies clearly before the value.
std::size_t ColumnIDs::AlignedPlace(float value) const {
  std::size_t low = 0;
  std::size_t high = aligned.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const float here = aligned[middle].value;
    const bool before = alignmentAscending ? here < value : here > value;
    if (before && !SelectionNear(here, value))
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

void ColumnIDs::AlignedUnion(const ColumnIDs& other, const std::list<int>* positions) {
  // Cloned so that this object owns its own copy. When the other has none, the present one is
  // kept.
  if (other.dateTimeInfo) dateTimeInfo.reset(other.dateTimeInfo->Clone());
  ForPositions(static_cast<int>(other.aligned.size()), positions, [&](int p) {
    const AlignmentObject& o = other.aligned[static_cast<std::size_t>(p - 1)];
    if (aligned.empty()) {
      aligned.push_back(o);
      return;
    }
    const std::size_t at = AlignedPlace(o.value);
    // No near value is held yet, so the entry goes in whole with its batches. Otherwise only the
    // batch lists are merged and the value already held stays.
    if (at >= aligned.size() || !SelectionNear(aligned[at].value, o.value)) {
      aligned.insert(aligned.begin() + static_cast<std::ptrdiff_t>(at), o);
      return;
    }
    // An empty batch list stands for all batches.
    AlignmentObject& found = aligned[at];
    if (positions != nullptr) {
      if (found.batches.empty()) return;
      // Dropping the names widens the entry to all batches: one holding B1 and B2 ends up with an
      // empty list.
      if (o.batches.empty()) {
        found.batches.clear();
        return;
      }
    }
    for (const CString& name : o.batches) found.AddBatch(name);
  });
  size = static_cast<int>(aligned.size());
}

// Merges the given positions of other, or all of it, into this selection. An other without a
// source empties the selection instead of leaving it unchanged.
void ColumnIDs::UpdateSelected(const ColumnIDs& other, const std::list<int>* positions) {
  if (other.source == NoSource) {
    Clear();
    return;
  }
  for (;;) {
    if (source == NoSource) {
      // A selection never takes over VarDSSource, since it keeps variables as terms.
      source = other.source == VarDSSource ? ColumnTermSource : other.source;
      numAliases = other.numAliases;
      modelNumber = other.modelNumber;
      alignmentAscending = other.alignmentAscending;
      predictiveComponents = other.predictiveComponents;
      // A restarted selection names its columns from the other's project.
      if (project == nullptr) project = other.project;
    }
    // The unions rely on sorted containers. The source is read only after this call because the
    // call can turn VarDSSource into ColumnTermSource.
    if (!selectionObject) TransformToSelectionObject(nullptr);
    const int mine = source;
    const int theirs = other.source;
    if (mine == ColumnTermSource && theirs == VarDSSource) {
      ColumnTermVarDSUnion(other.numbers, positions);
      return;
    }
    if (mine == ColumnTermSource && theirs == ColumnTermSource) {
      ColumnTermUnion(other.terms, positions);
      return;
    }
    if (mine == theirs && (mine == ObsDSSource || mine == ComponentSource)) {
      NumberUnion(other.numbers, positions);
      return;
    }
    if (mine == theirs && mine == LagSource) {
      LagUnion(other.lags, positions);
      return;
    }
    if (mine == theirs && IsSelectionNames(mine)) {
      StringUnion(other.strings, positions);
      return;
    }
    // Aligned and float values are merged only within the same model number; a different one
    // restarts the selection as a different source would.
    if (mine == theirs && mine == AlignedSource && modelNumber == other.modelNumber) {
      AlignedUnion(other, positions);
      return;
    }
    if (mine == theirs && mine == FloatSource && modelNumber == other.modelNumber) {
      FloatUnion(other.floatIDs, positions);
      return;
    }
    // Columns of different kinds are not mixed. The old selection is dropped and the next pass
    // takes over the other's source, so a LagSource selection updated with floats ends up holding
    // just those floats.
    Clear();
  }
}

// Returns the 1-based place in this selection of column i of other, or 0 when it is absent. This
// object must already be sorted; being const, the method cannot do that itself, so Find and
// FindIndexMap transform first.
int ColumnIDs::LookUp(const ColumnIDs& other, int i) const {
  const int mine = source;
  const int theirs = other.source;
  // Variables against terms is the one pairing of unequal sources that can match here, so it has
  // to come before the test that rejects the rest.
  if (mine == ColumnTermSource && theirs == VarDSSource) {
    const int at = terms[SingleVariableTerm(other.numbers[i])];
    return at > 0 ? at : 0;
  }
  if (mine == ColumnTermSource && theirs == ColumnTermSource) {
    const int at = terms[other.terms[i]];
    return at > 0 ? at : 0;
  }
  if (mine != theirs) return 0;
  switch (source) {
    case ObsDSSource:
    case ComponentSource: {
      const int at = numbers.LowerBound(other.numbers[i], true);
      return at <= numbers.Size() && numbers[at] == other.numbers[i] ? at : 0;
    }
    case LagSource: {
      const int at = lags.LowerBound(other.lags[i], true);
      return at <= lags.Size() && lags[at] == other.lags[i] ? at : 0;
    }
    case AlignedSource: {
      if (modelNumber != other.modelNumber) return 0;
      const AlignmentObject& o = other.aligned[static_cast<std::size_t>(i - 1)];
      const std::size_t at = AlignedPlace(o.value);
      if (at >= aligned.size() || !SelectionNear(aligned[at].value, o.value)) return 0;
      // A near value is not enough: the entries must also share a batch. The + 1 turns the 0-based
      // place into the 1-based result, where 0 means not found.
      return SharesBatch(aligned[at].batches, o.batches) ? static_cast<int>(at) + 1 : 0;
    }
    case FloatSource: {
      if (modelNumber != other.modelNumber) return 0;
      const int at = FloatPlace(floatIDs, other.floatIDs[i]);
      return at < floatIDs.Size() && SelectionNear(floatIDs[at + 1], other.floatIDs[i]) ? at + 1 : 0;
    }
    default:
      if (IsSelectionNames(source)) return strings.FindSortedString(other.strings[i], true, true);
      return 0;
  }
}

// Appends pairs of a position in other and the matching position in this selection, in ascending
// order of the former for the column-by-column case.
void ColumnIDs::LookUpAll(const ColumnIDs& other, std::vector<std::pair<int, int>>& found) const {
  // Observations can be selected through the names of their batches. The name is looked up once
  // per batch, from its first observation, and the result applies to the whole batch.
  if (source == BatchStrSource && other.source == ObsDSSource) {
    const std::unique_ptr<Positions> beginnings = other.BatchBeginnings();
    if (!beginnings) return;
    const int alias = other.project->GetBatchImportSettings()->GetBatchID();
    for (int k = 1; k <= beginnings->Size(); ++k) {
      const int first = (*beginnings)[k];
      // A batch ends just before the next one begins, and the last runs to the end. Beginnings {1,
      // 4} with size 6 give observations 1 to 3 and 4 to 6.
      const int last = k < beginnings->Size() ? (*beginnings)[k + 1] - 1 : other.size;
      if (first < 1 || first > other.size) continue;
      const int c = strings.FindSortedString(other.GetName(first, alias), true, true);
      if (c <= 0) continue;
      for (int i = first; i <= last && i <= other.size; ++i) found.emplace_back(i, c);
    }
    return;
  }
  for (int i = 1; i <= other.size; ++i) {
    const int c = LookUp(other, i);
    if (c > 0) found.emplace_back(i, c);
  }
}

// Maps positions in other to positions in this object, leaving out columns that are not found.
// This is not a pure query, as the first call sorts the object. Original positions can be given
// only by the call that does the sorting; once the object is a selection, the map holds sorted
// positions.
std::unique_ptr<std::map<int, int>> ColumnIDs::FindIndexMap(const ColumnIDs& other, bool priorPositions) {
  auto result = std::make_unique<std::map<int, int>>();
  std::vector<int> prior;
  bool translate = false;
  if (!selectionObject) {
    TransformToSelectionObject(priorPositions ? &prior : nullptr);
    translate = priorPositions;
  }
  std::vector<std::pair<int, int>> found;
  LookUpAll(other, found);
  for (const auto& [i, c] : found) {
    // For floats {3, 1, 2} prior is {2, 3, 1}, so a column of value 1, found at sorted place 1, is
    // reported at its original place 2.
    if (translate && c >= 1 && static_cast<std::size_t>(c) <= prior.size())
      (*result)[i] = prior[static_cast<std::size_t>(c - 1)];
    else
      (*result)[i] = c;
  }
  return result;
}

// Returns the positions in other that this selection contains. Matching positions in this
// selection are appended to thisPositions, one per result except when batches select observations.
std::unique_ptr<std::list<int>> ColumnIDs::Find(const ColumnIDs& other, std::list<int>* thisPositions) {
  TransformToSelectionObject(nullptr);
  auto result = std::make_unique<std::list<int>>();
  std::vector<std::pair<int, int>> found;
  LookUpAll(other, found);
  const bool perBatch = source == BatchStrSource && other.source == ObsDSSource;
  for (std::size_t k = 0; k < found.size(); ++k) {
    result->push_back(found[k].first);
    if (thisPositions == nullptr) continue;
    // A run of consecutive observations from one batch gives a single entry. If observations 1 to
    // 3 match name 2 and 4 to 6 match name 1, the result has six positions but thisPositions
    // receives just 2, 1. A batch name that returns after a gap is entered again.
    if (perBatch && k > 0 && found[k].second == found[k - 1].second && found[k].first == found[k - 1].first + 1)
      continue;
    thisPositions->push_back(found[k].second);
  }
  return result;
}
