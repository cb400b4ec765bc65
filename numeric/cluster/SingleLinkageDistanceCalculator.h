#pragma once
// Single linkage: the distance of two clusters is that of their nearest
// items. The pairwise distances are consumed in ascending order; the merge
// heights are the edge lengths of a minimum spanning tree.
//
// When the distance list cannot be allocated in memory, the distances go to
// temporary files through the out-of-core store (MegaDistances), after the
// user has been asked when the disk looks short of space and told that the
// disk is used.
#include <cstdint>
#include <memory>
#include <vector>

#include "numeric/cluster/ClusterDistanceCalculator.h"

namespace DendroGram {

class MegaDistances;

class SingleLinkageDistanceCalculator : public ClusterDistanceCalculator {
public:
  SingleLinkageDistanceCalculator();
  // A copy takes the state of a clustering in memory; one that keeps its
  // distances on disk cannot be copied (NCError), since the store has one
  // owner.
  SingleLinkageDistanceCalculator(const SingleLinkageDistanceCalculator& other);
  SingleLinkageDistanceCalculator& operator=(const SingleLinkageDistanceCalculator& other);
  ~SingleLinkageDistanceCalculator() override;

  void Init(const NCDataMatrix<float>& data, NCProgress* progress) override;
  float FindNearestAndMerge(int& first, int& second) override;
  CString GetId() const override;

  // The most distance records held in memory at once: more distances than
  // this go to disk, and the disk store's memory segment takes at most this
  // many. Unlimited by default, that is as many as memory allows.
  void SetMemoryLimit(std::uint64_t records) { memoryLimit = records; }
  // Whether the distances of the clustering went to disk.
  bool IsOutOfCore() const { return store != nullptr; }

private:
  void InitOutOfCore(const NCDataMatrix<float>& data, NCProgress* progress);

  std::vector<DistanceAndIndex> distances;
  std::vector<int> clusterOf;
  std::unique_ptr<MegaDistances> store;
  std::uint64_t memoryLimit = UINT64_MAX;
};

}  // namespace DendroGram
