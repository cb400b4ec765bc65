#pragma once
// The order in which block specifications keep their model terms: lower
// order first, powers before interactions, then the order of the variables
// in the dataset, unlagged before lagged.
#include <memory>
#include <utility>
#include <vector>

class ModelTerm;
class NCDataSet;

class TermSorter {
public:
  enum Relation { Less = 0, Greater = 1, Equal = 2 };

  TermSorter() = default;
  TermSorter(const TermSorter&) = default;
  TermSorter& operator=(const TermSorter&) = default;
  ~TermSorter() = default;

  void SetDataSetAndModel(const NCDataSet* dataSet, int model);
  // The positions straight from a list of variable IDs in dataset order.
  void SetVariableOrder(const std::vector<unsigned long>& variableIDs);
  void SetUseLags(bool useLags) const { m_useLags = useLags; }

  Relation CompareTerms(const ModelTerm* first, const ModelTerm* second) const;
  bool operator()(const ModelTerm* first, const ModelTerm* second) const {
    return CompareTerms(first, second) == Less;
  }

private:
  int GetMaxRep(const ModelTerm* term) const;
  int FindPosition(unsigned long variableID) const;  // 0 when absent

  std::shared_ptr<const std::vector<std::pair<unsigned long, int>>> m_positions;
  mutable bool m_useLags = true;
};
