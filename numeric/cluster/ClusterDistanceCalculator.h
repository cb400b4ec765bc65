#pragma once
// The distance calculators of agglomerative hierarchical clustering and what
// they share: the pair record, the error raised when the pairwise distances
// do not fit into memory, and the parallel computation of the initial
// distances of all item pairs.
//
// A calculator is initialised once with the data (one item per row) and
// then asked N - 1 times for the nearest pair of current clusters, which it
// merges. Cluster positions are 0-based and follow the working list of the
// caller: merging positions a < b replaces a by the joined cluster and
// removes b, so every later position moves down by one.
#include <cstdint>
#include <vector>

#include "platform/classlib/CString.h"
#include "platform/ncutil/NCError.h"

template <typename T>
class NCDataMatrix;
class NCProgress;

namespace DendroGram {

// One pair, 12 bytes as stored in the distance files: the distance, then i
// and j (1 <= i < j). A negative distance marks a record whose distance must
// be computed again.
struct DistanceAndIndex {
  float distance = 0.0f;
  std::int32_t i = 0;
  std::int32_t j = 0;
};
static_assert(sizeof(DistanceAndIndex) == 12, "distance records are stored as 12 bytes");

// The pairwise distances could not be allocated in memory.
class ClusterAllocationError : public NCError {
public:
  explicit ClusterAllocationError(const CString& message);
  ClusterAllocationError(const ClusterAllocationError& other);
  ClusterAllocationError& operator=(const ClusterAllocationError& other);
  ~ClusterAllocationError() override;
  ClusterAllocationError* Clone() const override;
};

class ClusterDistanceCalculator {
public:
  ClusterDistanceCalculator() = default;
  ClusterDistanceCalculator(const ClusterDistanceCalculator&) = default;
  ClusterDistanceCalculator& operator=(const ClusterDistanceCalculator&) = default;
  virtual ~ClusterDistanceCalculator();

  virtual void Init(const NCDataMatrix<float>& data, NCProgress* progress) = 0;
  // Merges the nearest two current clusters; first and second receive their
  // 0-based positions; returns the distance at which they merge.
  virtual float FindNearestAndMerge(int& first, int& second) = 0;
  // Identifies the calculator and its settings (part of the cache name).
  virtual CString GetId() const = 0;
};

// How a pair's distance is made from its columns: the sum of term(a, b)
// over the columns both items have, scaled by V / c for c shared columns of
// V, then transformed.
struct DistanceDefinition {
  float (*term)(float a, float b);
  double (*transform)(double x);
};

// The transform of the distances whose terms are squares: the square root.
double RootTransform(double x);

// Row segments of the pair list for `processors` workers: the first row of
// each segment after the first, then N. Each segment holds about the same
// number of pairs; short matrices get fewer segments.
std::vector<int> PartitionRows(int processors, int n);

// The record position of pair (i, j) of n items, pairs laid out row by row.
inline std::uint64_t PairPosition(std::uint64_t i, std::uint64_t j, std::uint64_t n) {
  return (i - 1) * n - i * (i - 1) / 2 + (j - i - 1);
}

// The distance of items i and j (1-based rows) of data.
float PairDistance(const NCDataMatrix<float>& data, int i, int j, const DistanceDefinition& definition);

// The message of a distance list that does not fit, formatted with n.
CString DistanceMemoryMessage(unsigned n);

// Fills target with the distances of all N (N - 1) / 2 item pairs, sorted in
// descending order (the smallest last), computed on worker threads. Raises
// NCError for 65536 items or more, ClusterAllocationError when the list
// cannot be allocated (or would hold more than maxRecords records), and
// NCError "Cluster analysis aborted." when a break is requested while it
// sorts.
void CalculateInitialDistances(const NCDataMatrix<float>& data, std::vector<DistanceAndIndex>& target,
                               const DistanceDefinition& definition, NCProgress* progress,
                               std::uint64_t maxRecords = UINT64_MAX);

// Descending order of distance.
inline bool FartherFirst(const DistanceAndIndex& a, const DistanceAndIndex& b) { return a.distance > b.distance; }

}  // namespace DendroGram
