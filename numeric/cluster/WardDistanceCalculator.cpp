/*
 * Merges, step by step, the two clusters whose union raises the within-cluster sum of squares
 * least. The list distances is kept in descending order with the nearest pair at the back, and
 * members holds the items of cluster k at index k - 1. After a merge, Renumber only marks the
 * joined cluster's records with -1. FindNearestAndMerge recomputes a marked record from the data
 * when it reaches the back of the list, so pairs that are merged again before that cost nothing.
 */
#include "numeric/cluster/WardDistanceCalculator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "numeric/containers/ThreadingControl.h"

// Every parallel region asks for the team the process-wide switch allows.
using NCMultiThreading::ThreadingControl;

namespace DendroGram {

namespace {

// For two single items the increase is half the squared difference: 2 and 6 have the mean 4 and
// the sum of squares 4 + 4 = 8, which is 0.5 * 16. The initial distances thus agree with what
// GetErrorSS computes later.
float HalfSquare(float a, float b) {
  const float d = a - b;
  return 0.5f * d * d;
}
double Identity(double x) { return x; }

// The place a record takes in the descending order; a marked record stands
// below every distance.
float Key(const DistanceAndIndex& r) { return r.distance < 0.0f ? -1.0f : r.distance; }

}  // namespace

WardDistanceCalculator::WardDistanceCalculator(DistanceType type_) : type(type_) {}

// The member lists are held by unique_ptr, so each is duplicated; merges in the copy leave the
// other object's lists alone.
WardDistanceCalculator::WardDistanceCalculator(const WardDistanceCalculator& other)
    : ClusterDistanceCalculator(other), type(other.type), data(other.data), distances(other.distances) {
  members.reserve(other.members.size());
  for (const auto& list : other.members) members.push_back(std::make_unique<std::vector<int>>(*list));
}

WardDistanceCalculator& WardDistanceCalculator::operator=(const WardDistanceCalculator& other) {
  if (this != &other) {
    WardDistanceCalculator copy(other);
    type = copy.type;
    data = copy.data;
    distances.swap(copy.distances);
    members.swap(copy.members);
  }
  return *this;
}

WardDistanceCalculator::~WardDistanceCalculator() = default;

// The type is part of the identifier because cached trees are named after it, and the two types
// give different merge heights.
CString WardDistanceCalculator::GetId() const {
  CString id;
  id.Format("WardDistanceCalculator%i", static_cast<int>(type));
  return id;
}

void WardDistanceCalculator::Init(const NCDataMatrix<float>& matrix, NCProgress* progress) {
  // The data is kept beyond Init because GetErrorSS reads it again for recomputed distances.
  data = matrix;
  const DistanceDefinition definition{&HalfSquare, type == RootErrorSSIncrease ? &RootTransform : &Identity};
  CalculateInitialDistances(data, distances, definition, progress);
  members.clear();
  const int n = data.SizeRows();
  members.reserve(static_cast<std::size_t>(n));
  for (int k = 1; k <= n; ++k) members.push_back(std::make_unique<std::vector<int>>(1, k));
}

void WardDistanceCalculator::CalcColumnSS(int column, const std::vector<int>& items, double& sum, double& sumSq,
                                          int& n) const {
  sum = 0.0;
  sumSq = 0.0;
  n = 0;
  for (int item : items) {
    const float v = data[item][column];
    if (IsNCMisVal(v)) continue;
    sum += v;
    sumSq += static_cast<double>(v) * v;
    ++n;
  }
}

// Sums over the columns the sum of squares of the joined cluster less those of the two parts, each
// taken as sumSq - sum * sum / n. For one column with a = {1, 3} and b = {5}, the parts give 10 -
// 16 / 2 = 2 and 0, the union 35 - 81 / 3 = 8, so the increase is 6.
float WardDistanceCalculator::GetErrorSS(const std::vector<int>& a, const std::vector<int>& b) const {
  const double sizeA = static_cast<double>(a.size());
  const double sizeB = static_cast<double>(b.size());
  double joined = 0.0;
  double separate = 0.0;
  for (int r = 1; r <= data.SizeColumns(); ++r) {
    double sA, qA, sB, qB;
    int nA, nB;
    CalcColumnSS(r, a, sA, qA, nA);
    CalcColumnSS(r, b, sB, qB, nB);
    if (nA > 0) {
      double ss = qA - sA * sA / nA;
      // Missing values are made up for by scaling to the full cluster size: with 3 of 4 values
      // present the sum is multiplied by 4 / 3. A column without values in a cluster adds nothing
      // for it.
      if (nA < sizeA) ss *= sizeA / nA;
      separate += ss;
    }
    if (nB > 0) {
      double ss = qB - sB * sB / nB;
      if (nB < sizeB) ss *= sizeB / nB;
      separate += ss;
    }
    const int n = nA + nB;
    if (n > 0) {
      const double s = sA + sB;
      double ss = (qA + qB) - s * s / n;
      if (n < sizeA + sizeB) ss *= (sizeA + sizeB) / n;
      joined += ss;
    }
  }
  const double increase = joined - separate;
  // A NaN would break the ordering that the sorts rely on, and a larger value would not fit a
  // float; both become the farthest possible distance.
  if (std::isnan(increase) || increase > FLT_MAX) return FLT_MAX;
  return static_cast<float>(increase);
}

void WardDistanceCalculator::UpdateDistance(DistanceAndIndex& record) const {
  const float ss = GetErrorSS(*members[static_cast<std::size_t>(record.i - 1)],
                              *members[static_cast<std::size_t>(record.j - 1)]);
  // Rounding can leave a tiny negative increase, which would read as a mark.
  const float value = std::max(ss, 0.0f);
  record.distance = type == RootErrorSSIncrease ? std::sqrt(value) : value;
}

float WardDistanceCalculator::FindNearestAndMerge(int& first, int& second) {
  if (distances.empty() || members.size() < 2)
    throw NCError(CString("Internal error in WardDistanceCalculator::FindNearestAndMerge"));

  if (Key(distances.back()) < 0.0f) {
    // Recompute the marked run at the end, then move every record of it
    // that now lies above the last unmarked record e to its place.
    std::ptrdiff_t u = static_cast<std::ptrdiff_t>(distances.size()) - 1;
    // Marks farther up the list stay as they are: they are recomputed once the records behind them
    // are used up. The loop ends on an unmarked record, or at -1 when the whole list was marked.
    while (u >= 0 && distances[static_cast<std::size_t>(u)].distance < 0.0f) {
      UpdateDistance(distances[static_cast<std::size_t>(u)]);
      --u;
    }
    // With no unmarked record left, e is FLT_MAX, which no recomputed distance exceeds. Nothing is
    // moved then, and the loop below does not run with u = -1.
    const float e = u >= 0 ? distances[static_cast<std::size_t>(u)].distance : FLT_MAX;
    const auto runBegin = distances.begin() + (u + 1);
    std::sort(runBegin, distances.end(), FartherFirst);
    const auto greaterEnd =
        std::find_if(runBegin, distances.end(), [e](const DistanceAndIndex& r) { return !(r.distance > e); });
    std::vector<DistanceAndIndex> moved(runBegin, greaterEnd);
    distances.erase(runBegin, greaterEnd);
    for (auto r = moved.rbegin(); r != moved.rend(); ++r) {
      // Walks forward past nearer records, and past marks, which Key ranks below every distance.
      // Take 9, 7, mark, 5 followed by a run recomputed to 8 and 3: the 8 exceeds e = 5, passes 5,
      // the mark and 7, and goes in behind 9. The list becomes 9, 8, 7, mark, 5, 3, and 3 is
      // merged next.
      std::ptrdiff_t p = u;
      while (p > 0 && Key(distances[static_cast<std::size_t>(p)]) < r->distance) --p;
      const bool after = Key(distances[static_cast<std::size_t>(p)]) > r->distance;
      distances.insert(distances.begin() + p + (after ? 1 : 0), *r);
      ++u;
    }
  }

  const DistanceAndIndex nearest = distances.back();
  distances.pop_back();
  first = nearest.i - 1;
  second = nearest.j - 1;

  std::vector<int>& into = *members[static_cast<std::size_t>(first)];
  const std::vector<int>& from = *members[static_cast<std::size_t>(second)];
  const std::size_t middle = into.size();
  into.insert(into.end(), from.begin(), from.end());
  // Both lists are ascending, and merging them keeps that so: {1, 4} and {2, 7} become {1, 2, 4,
  // 7}.
  std::inplace_merge(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(middle), into.end());
  // Removal comes after the items are copied, as it deletes the list that from refers to. Clusters
  // behind it move down by one, and Renumber has to bring the records into line before the next
  // merge.
  members.erase(members.begin() + second);

  Renumber(nearest.i, nearest.j);
  return nearest.distance;
}

// Expects the record of the merged pair to be gone from distances and the removed cluster from
// members, and relies on merged < removed. The parameters are the numbers from before the merge,
// counted from 1.
void WardDistanceCalculator::Renumber(int merged, int removed) {
  const int I = merged;
  const int J = removed;
  const std::size_t n = distances.size();
  // For every other cluster k, the positions of its pairs with I and with J.
  // Exactly one record names each (k, I) and each (k, J), so the parallel
  // writes never meet.
  const std::size_t clusters = members.size() + 1;
  // One element more than there were clusters before the merge, because cluster numbers start at
  // 1. The positions refer to the list before it is compacted below.
  std::vector<std::int64_t> withI(clusters + 1, -1);
  std::vector<std::int64_t> withJ(clusters + 1, -1);
  const bool parallel = n > 20000;
#pragma omp parallel for if (parallel) schedule(static) num_threads(ThreadingControl::TeamSize())
  for (std::int64_t r = 0; r < static_cast<std::int64_t>(n); ++r) {
    const DistanceAndIndex& rec = distances[static_cast<std::size_t>(r)];
    if (rec.i == I) withI[static_cast<std::size_t>(rec.j)] = r;
    else if (rec.j == I) withI[static_cast<std::size_t>(rec.i)] = r;
    else if (rec.i == J) withJ[static_cast<std::size_t>(rec.j)] = r;
    else if (rec.j == J) withJ[static_cast<std::size_t>(rec.i)] = r;
  }

  const int threads = parallel ? ThreadingControl::TeamSize() : 1;
  // Cuts the list into one block per thread, the first rest blocks one record longer: 10 records
  // and 3 threads start at 0, 4 and 7 with lengths 4, 3 and 3.
  const std::size_t q = n / static_cast<std::size_t>(threads);
  const std::size_t rest = n % static_cast<std::size_t>(threads);
  std::vector<std::size_t> starts(static_cast<std::size_t>(threads));
  std::vector<std::size_t> kept(static_cast<std::size_t>(threads), 0);
  for (int t = 0; t < threads; ++t)
    starts[static_cast<std::size_t>(t)] = q * static_cast<std::size_t>(t) + std::min(static_cast<std::size_t>(t), rest);

#pragma omp parallel for num_threads(threads) schedule(static, 1) if (parallel)
  for (int t = 0; t < threads; ++t) {
    const std::size_t start = starts[static_cast<std::size_t>(t)];
    const std::size_t length = q + (static_cast<std::size_t>(t) < rest ? 1 : 0);
    // Each block is compacted in place. write does not pass idx, so no record is overwritten
    // before it is read, and no block writes into another. The blocks belong to the loop index, so
    // the result does not depend on which thread handles them.
    std::size_t write = start;
    for (std::size_t idx = start; idx < start + length; ++idx) {
      DistanceAndIndex rec = distances[idx];
      const bool touchesI = rec.i == I || rec.j == I;
      const bool touchesJ = rec.i == J || rec.j == J;
      if (touchesI || touchesJ) {
        const int other = (rec.i == I || rec.i == J) ? rec.j : rec.i;
        // The list is descending, so the later position is the nearer pair. With I = 2 and J = 4,
        // let (2, 5) stand at 10 and (4, 5) at 17: the record at 10 is dropped, and the one at 17
        // becomes the marked pair (2, 4), since cluster 5 is now number 4.
        const std::int64_t later =
            std::max(withI[static_cast<std::size_t>(other)], withJ[static_cast<std::size_t>(other)]);
        // The joined cluster's record takes the place of the nearer of the
        // two old ones: its distance is at least the smaller old distance,
        // so it is recomputed before any record it might undercut is taken.
        // Left where (k, I) stood it could come out after records farther
        // than its true distance, and the merge order would stop being Ward's.
        if (static_cast<std::int64_t>(idx) != later) continue;
        const int k = other > J ? other - 1 : other;
        rec = {-1.0f, std::min(k, I), std::max(k, I)};
      } else {
        if (rec.i > J) --rec.i;
        if (rec.j > J) --rec.j;
      }
      distances[write++] = rec;
    }
    kept[static_cast<std::size_t>(t)] = write - start;
  }

  // Closes the gaps between the blocks from front to back, which keeps the descending order. With
  // starts 0, 4, 7 and 3, 3, 2 records kept, the second block moves to 3, the third to 6, and 8
  // records remain. Each block moves towards the front, which std::copy allows even when source
  // and target overlap.
  std::size_t size = kept[0];
  for (int t = 1; t < threads; ++t) {
    const std::size_t start = starts[static_cast<std::size_t>(t)];
    const std::size_t count = kept[static_cast<std::size_t>(t)];
    if (size != start) std::copy(distances.begin() + static_cast<std::ptrdiff_t>(start),
                                 distances.begin() + static_cast<std::ptrdiff_t>(start + count),
                                 distances.begin() + static_cast<std::ptrdiff_t>(size));
    size += count;
  }
  // One record remains for each pair of clusters: 5 clusters have 10, the merge takes 1, and 3 are
  // dropped here, leaving the 6 pairs of 4 clusters.
  distances.resize(size);
}

}  // namespace DendroGram
