/*
 * Merges clusters by walking the pairwise distances in ascending order, as Kruskal's algorithm
 * does for a minimum spanning tree. Init puts each item in a cluster of its own and prepares the
 * distances, in the vector distances or, when that cannot be allocated, in the disk store. Each
 * FindNearestAndMerge then takes records from whichever of the two is in use, the store if it
 * exists, until one joins two different clusters. The records keep naming items throughout;
 * clusterOf alone follows the merges.
 */
#include "numeric/cluster/SingleLinkageDistanceCalculator.h"

#include <cmath>
#include <new>
#include <numeric>

#include "numeric/cluster/MegaDistances.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "platform/win/DiskSpace.h"
#include "utilities/usercomm/UserComm.h"

namespace DendroGram {

namespace {

float Square(float a, float b) {
  const float d = a - b;
  return d * d;
}
constexpr DistanceDefinition kEuclidean{&Square, &RootTransform};

}  // namespace

SingleLinkageDistanceCalculator::SingleLinkageDistanceCalculator() = default;

SingleLinkageDistanceCalculator::SingleLinkageDistanceCalculator(const SingleLinkageDistanceCalculator& other)
    : ClusterDistanceCalculator(other),
      distances(other.distances),
      clusterOf(other.clusterOf),
      memoryLimit(other.memoryLimit) {
  if (other.store != nullptr)
    throw NCError(CString("A cluster analysis that keeps its distances on disk cannot be copied."));
}

// The copy is made first, so when copying fails this object keeps its state. A store held here
// before passes to the copy and is deleted with it, along with its files.
SingleLinkageDistanceCalculator& SingleLinkageDistanceCalculator::operator=(
    const SingleLinkageDistanceCalculator& other) {
  if (this != &other) {
    SingleLinkageDistanceCalculator copy(other);
    distances.swap(copy.distances);
    clusterOf.swap(copy.clusterOf);
    store.swap(copy.store);
    memoryLimit = copy.memoryLimit;
  }
  return *this;
}

SingleLinkageDistanceCalculator::~SingleLinkageDistanceCalculator() = default;

CString SingleLinkageDistanceCalculator::GetId() const { return CString("SingleLinkageDistanceCalculator"); }

void SingleLinkageDistanceCalculator::Init(const NCDataMatrix<float>& data, NCProgress* progress) {
  const int n = data.SizeRows();
  clusterOf.resize(static_cast<std::size_t>(n));
  std::iota(clusterOf.begin(), clusterOf.end(), 0);
  // A store left from an earlier clustering must go, since FindNearestAndMerge would prefer it to
  // the new distances.
  store.reset();
  try {
    CalculateInitialDistances(data, distances, kEuclidean, progress, memoryLimit);
  } catch (const ClusterAllocationError&) {
    InitOutOfCore(data, progress);
  }
}

void SingleLinkageDistanceCalculator::InitOutOfCore(const NCDataMatrix<float>& data, NCProgress* progress) {
  const int n = data.SizeRows();
  const unsigned un = static_cast<unsigned>(n);
  const std::uint32_t m = static_cast<std::uint32_t>(un) * static_cast<std::uint32_t>(un - 1) / 2;

  const CString folder = MegaDistances::GetDistanceFileFolder();
  std::uint64_t freeBytes = 0;
  if (GetFreeDiskSpace(folder.GetString(), freeBytes)) CheckDiskSpaceForDistances(un, freeBytes, folder.GetString());
  CString information;
  information.Format(
      "When doing cluster analysis, a total of N*(N-1)/2 initial distances are calculated. In this case, enough RAM "
      "to hold these distances could not be allocated (N=%u). The disk ('%s') will be used to temporarily store the "
      "calculated distances. The calculations may be time-consuming but you can increase the speed by using a fast "
      "disk for the temporary storage.",
      un, folder.GetString());
  UserComm::GetUserComm()->InformUser(information.GetString(), "Cluster Analysis", 854226);

  // The largest segment memory grants, halving from all distances.
  std::vector<DistanceAndIndex> segment;
  // With 1000 distances and a limit of 300, the sizes 1000 and 500 are passed over and 250 is the
  // first one tried. A smaller segment means more and smaller range files, not a different result.
  for (std::uint64_t size = m; size > 0; size /= 2) {
    if (size > memoryLimit) continue;
    try {
      segment.assign(static_cast<std::size_t>(size), DistanceAndIndex{});
      break;
    } catch (const std::bad_alloc&) {
      std::vector<DistanceAndIndex>().swap(segment);
    }
  }
  if (segment.empty()) throw NCError(DistanceMemoryMessage(un));

  if (progress != nullptr) {
    progress->SetRange(0, 2);
    progress->PushSubRange(0, 1);
  }
  std::vector<DistanceAndIndex>().swap(distances);
  store = std::make_unique<MegaDistances>(segment, progress, m);
  // Items are numbered from 1 and each pair is stored once, with i < j. Split may follow only when
  // the last pair is in, because it plans the ranges from the totals gathered by Add.
  for (int i = 1; i <= n; ++i)
    for (int j = i + 1; j <= n; ++j) store->Add({PairDistance(data, i, j, kEuclidean), i, j});
  if (progress != nullptr) {
    progress->PopSubRange();
    progress->PushSubRange(1, 2);
  }
  store->Split();
  if (progress != nullptr) progress->PopSubRange();
}

// Returns the merge height and, counted from 0, the numbers the two clusters had before the merge,
// the smaller in first.
float SingleLinkageDistanceCalculator::FindNearestAndMerge(int& first, int& second) {
  const CString failure("Internal error in SingleLinkageDistanceCalculator::FindNearestAndMerge");
  const int n = static_cast<int>(clusterOf.size());
  DistanceAndIndex nearest;
  int a = 0;
  int b = 0;
  do {
    if (store != nullptr) {
      if (store->Size() == 0) throw NCError(failure);
      // Copied before PopBack, which ends the life of the record Back refers to.
      nearest = store->Back();
      store->PopBack();
    } else {
      if (distances.empty()) throw NCError(failure);
      nearest = distances.back();
      distances.pop_back();
    }
    if (nearest.i < 1 || nearest.i > n || nearest.j < 1 || nearest.j > n) throw NCError(failure);
    a = clusterOf[static_cast<std::size_t>(nearest.i - 1)];
    b = clusterOf[static_cast<std::size_t>(nearest.j - 1)];
  } while (a == b);
  // The joined cluster keeps the smaller number, and the numbers above the removed one close the
  // gap. From clusterOf 0, 0, 1, 2 the record (2, 4) gives a = 0 and b = 2, and the result is 0,
  // 0, 1, 0. Since a < b, an item just moved to a is not lowered as well.
  if (b < a) std::swap(a, b);
  for (int& c : clusterOf) {
    if (c == b) c = a;
    if (c > b) --c;
  }
  first = a;
  second = b;
  return nearest.distance;
}

}  // namespace DendroGram
