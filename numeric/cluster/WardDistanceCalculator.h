#pragma once
// Ward linkage: the distance of two clusters is the increase of the error
// sum of squares that joining them causes (or its square root).
//
// All pair distances are kept in one list in descending order, the nearest
// pair last. After a merge the pairs of the joined cluster are only marked;
// a marked pair is computed again when it reaches the end of the list and
// is then moved to its place. Of the two old pairs of a cluster with the
// merged ones, the one nearer the end stays as the marked pair: the new
// distance is never below the smaller of the two old ones, so the mark is
// met before any pair it should precede, and the merges are those of exact
// Ward linkage.
#include <memory>
#include <vector>

#include "numeric/cluster/ClusterDistanceCalculator.h"
#include "numeric/containers/NCDataMatrix.h"

namespace DendroGram {

class WardDistanceCalculator : public ClusterDistanceCalculator {
public:
  enum DistanceType { ErrorSSIncrease = 0, RootErrorSSIncrease = 1 };

  explicit WardDistanceCalculator(DistanceType type);
  WardDistanceCalculator(const WardDistanceCalculator& other);
  WardDistanceCalculator& operator=(const WardDistanceCalculator& other);
  ~WardDistanceCalculator() override;

  void Init(const NCDataMatrix<float>& data, NCProgress* progress) override;
  float FindNearestAndMerge(int& first, int& second) override;
  CString GetId() const override;

  // The error sum of squares that joining clusters a and b adds, column by
  // column, each column's sums scaled up for its missing cells.
  float GetErrorSS(const std::vector<int>& a, const std::vector<int>& b) const;

private:
  void UpdateDistance(DistanceAndIndex& record) const;
  void CalcColumnSS(int column, const std::vector<int>& items, double& sum, double& sumSq, int& n) const;
  void Renumber(int merged, int removed);

  DistanceType type;
  NCDataMatrix<float> data;
  std::vector<DistanceAndIndex> distances;
  std::vector<std::unique_ptr<std::vector<int>>> members;
};

}  // namespace DendroGram
