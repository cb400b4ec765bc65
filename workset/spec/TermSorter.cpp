/*
 * Ranks model terms by comparing their order, then the highest repeat count of one factor, then
 * factor by factor the place of its variable in a dataset. Setting an order builds a table sorted
 * by variable ID, which the comparisons search; until then no variable has a position and the IDs
 * themselves decide. Copies of a sorter share the finished table, and a new order replaces the
 * pointer of that one sorter.
 */
#include "workset/spec/TermSorter.h"

#include <algorithm>
#include <map>

#include "dataset/dataset/NCDataSet.h"
#include "workset/spec/ModelTerm.h"

void TermSorter::SetDataSetAndModel(const NCDataSet* dataSet, int model) {
  std::vector<unsigned long> ids;
  if (dataSet != nullptr) {
    const NCIntegralVector<unsigned long, 0> list = dataSet->GetVariableIDs(model > 0 ? model : 0);
    for (int i = 1; i <= list.Size(); ++i) ids.push_back(list[i]);
  }
  SetVariableOrder(ids);
}

void TermSorter::SetVariableOrder(const std::vector<unsigned long>& variableIDs) {
  auto table = std::make_shared<std::vector<std::pair<unsigned long, int>>>();
  table->reserve(variableIDs.size());
  for (std::size_t i = 0; i < variableIDs.size(); ++i)
    table->emplace_back(variableIDs[i], static_cast<int>(i) + 1);
  // Sorted by ID for the binary search, each entry keeping its 1-based place: IDs 30, 10, 20
  // become (10,2), (20,3), (30,1). Of a repeated ID the first place stays in front and is the one
  // found.
  std::stable_sort(table->begin(), table->end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  m_positions = std::move(table);
}

int TermSorter::FindPosition(unsigned long variableID) const {
  if (!m_positions) return 0;
  auto found = std::lower_bound(m_positions->begin(), m_positions->end(), variableID,
                                [](const auto& entry, unsigned long id) { return entry.first < id; });
  return found != m_positions->end() && found->first == variableID ? found->second : 0;
}

// Counts how often one variable, at one lag if lags count, occurs: x*x*y gives 2, x*y gives 1.
int TermSorter::GetMaxRep(const ModelTerm* term) const {
  std::map<std::pair<unsigned long, int>, int> counts;
  int best = 1;
  for (int k = 1; k <= term->GetTermOrder(); ++k) {
    const int lag = m_useLags && term->HasLags() ? term->GetLag(k) : 0;
    best = std::max(best, ++counts[{term->GetMotherVariable(k), lag}]);
  }
  return best;
}

TermSorter::Relation TermSorter::CompareTerms(const ModelTerm* first, const ModelTerm* second) const {
  const int order = first->GetTermOrder();
  if (order != second->GetTermOrder()) return order < second->GetTermOrder() ? Less : Greater;
  if (order >= 2) {
    const int a = GetMaxRep(first), b = GetMaxRep(second);
    if (a != b) return a > b ? Less : Greater;
  }
  for (int k = 1; k <= order; ++k) {
    const unsigned long idA = first->GetMotherVariable(k), idB = second->GetMotherVariable(k);
    const int posA = FindPosition(idA), posB = FindPosition(idB);
    const int lagA = first->GetLag(k), lagB = second->GetLag(k);
    if (posA == 0 && posB == 0) {
      if (idA != idB) return idA < idB ? Less : Greater;
      // Distinct terms keep a strict order: equal absent mothers pass on to
      // their lags and to the later positions.
      if (m_useLags && lagA != lagB) return lagA < lagB ? Less : Greater;
      continue;
    }
    // A variable without a position goes before one that has one.
    if (posA == 0 || posB == 0) return posA == 0 ? Less : Greater;
    // Weighed before the position, so an unlagged variable at place 5 precedes a lagged one at
    // place 1.
    if (m_useLags && (lagA == 0) != (lagB == 0)) return lagA == 0 ? Less : Greater;
    if (posA != posB) return posA < posB ? Less : Greater;
    if (m_useLags && lagA != lagB) return lagA < lagB ? Less : Greater;
  }
  return Equal;
}
