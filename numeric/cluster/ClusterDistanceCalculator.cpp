/*
 * Computes the distance of every pair of rows in a data matrix and sorts the records from far to
 * near, as the starting point of a cluster analysis. The row range is cut into blocks of about
 * equal pair counts, and each block is handled by one worker that writes its own slice of a target
 * sized beforehand. The calling thread takes a share of the work, joins the others and then sorts
 * alone. Rows are numbered from 1, and each pair is stored once with i < j. Too many rows or too
 * little memory end in an error with the same text.
 */
#include "numeric/cluster/ClusterDistanceCalculator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <system_error>
#include <thread>

#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/ThreadingControl.h"
#include "platform/ncutil/NCProgress.h"

namespace DendroGram {

ClusterAllocationError::ClusterAllocationError(const CString& message) : NCError(message) {}
ClusterAllocationError::ClusterAllocationError(const ClusterAllocationError& other) = default;
ClusterAllocationError& ClusterAllocationError::operator=(const ClusterAllocationError& other) {
  NCError::operator=(other);
  return *this;
}
ClusterAllocationError::~ClusterAllocationError() = default;
// Returns a heap copy of this very type, which the caller has to delete.
ClusterAllocationError* ClusterAllocationError::Clone() const { return new ClusterAllocationError(*this); }

ClusterDistanceCalculator::~ClusterDistanceCalculator() = default;

CString DistanceMemoryMessage(unsigned n) {
  CString text;
  text.Format(
      "Memory allocation error.\nWhen doing cluster analysis, a total of N*(N-1)/2 initial distances are "
      "calculated. In this case, enough RAM to hold these distances could not be allocated (N=%u). ",
      n);
  return text;
}

double RootTransform(double x) { return std::sqrt(x); }

// Columns where either row has a missing value are left out, and the sum is scaled up to the full
// column count. With 4 columns, 3 of them shared and a sum of 6, the transform receives 6 * 4 / 3
// = 8.
float PairDistance(const NCDataMatrix<float>& data, int i, int j, const DistanceDefinition& definition) {
  const NCDataVector<float>& a = data[i];
  const NCDataVector<float>& b = data[j];
  const int columns = data.SizeColumns();
  double sum = 0.0;
  int common = 0;
  for (int k = 1; k <= columns; ++k) {
    const float x = a[k];
    const float y = b[k];
    if (IsNCMisVal(x) || IsNCMisVal(y)) continue;
    sum += definition.term(x, y);
    ++common;
  }
  // Two items without a shared column have no distance; they are taken as
  // far apart as a float allows, and so are pairs whose values overflow.
  if (common == 0) return FLT_MAX;
  // sum is a double, so neither the product nor the quotient is cut to an integer.
  const float scaled = static_cast<float>(sum * columns / common);
  const double d = definition.transform(scaled);
  // A NaN must not reach the sort, whose comparison needs a consistent order. The second test
  // turns infinity into FLT_MAX.
  if (std::isnan(d) || d > FLT_MAX) return FLT_MAX;
  return static_cast<float>(d);
}

// Returns the exclusive ends of the blocks, each being the first row of the next, with n last; row
// n has no later row to pair with. For 2 processors and n = 5 the result is 2, 5: row 1 with 4
// pairs, rows 2 to 4 with 6.
std::vector<int> PartitionRows(int processors, int n) {
  std::vector<int> bounds;
  if (n < 1) return bounds;
  const std::uint64_t total = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n - 1) / 2;
  // Rows 1..i hold i*n - i*(i+1)/2 pairs. Setting this equal to target and solving for i gives h -
  // sqrt(h*h - 2*target) with h = n - 0.5.
  const double h = n - 0.5;
  std::uint64_t given = 0;
  std::int64_t previous = 0;
  int left = std::max(processors, 1);
  while (static_cast<int>(bounds.size()) < processors && left > 0) {
    // Shares out what is still left among the remaining blocks, so the rounding of one block is
    // evened out over the later ones.
    const std::uint64_t target = given + (total - given) / static_cast<std::uint64_t>(left);
    const float difference = static_cast<float>(h * h - 2.0 * static_cast<double>(target));
    const float root = std::sqrt(std::max(difference, 0.0f));
    std::int64_t i = static_cast<std::int64_t>(h - root + 0.5);
    // Each block takes at least one new row, even when its share is less than half a row's pairs.
    if (i == previous) ++i;
    if (i + 1 >= n) break;
    bounds.push_back(static_cast<int>(i + 1));
    --left;
    previous = i;
    // Counts the pairs really assigned, not the target, because i was rounded to a whole row.
    given = static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(n) -
            static_cast<std::uint64_t>(i) * static_cast<std::uint64_t>(i + 1) / 2;
  }
  bounds.push_back(n);
  return bounds;
}

namespace {

// One worker: the distances of rows first..last against every later row,
// written from position start on. Workers write disjoint slices and only
// read the matrix, so they take no lock.
class InitDistancesThreadClass {
public:
  InitDistancesThreadClass(std::vector<DistanceAndIndex>& target, std::uint64_t start,
                           const NCDataMatrix<float>& data, int first, int last, const DistanceDefinition& definition)
      : target(target), start(start), data(data), first(first), last(last), definition(definition) {}

  void operator()() const {
    const int n = data.SizeRows();
    // The slice is filled row by row without gaps, so start must be the position of pair (first,
    // first + 1) in that same order; otherwise slices would overlap.
    DistanceAndIndex* out = target.data() + start;
    for (int i = first; i <= last; ++i)
      for (int j = i + 1; j <= n; ++j) *out++ = {PairDistance(data, i, j, definition), i, j};
  }

private:
  std::vector<DistanceAndIndex>& target;
  std::uint64_t start;
  const NCDataMatrix<float>& data;
  int first;
  int last;
  // A copy, whereas target and data are references and must outlive the run.
  DistanceDefinition definition;
};

}  // namespace

void CalculateInitialDistances(const NCDataMatrix<float>& data, std::vector<DistanceAndIndex>& target,
                               const DistanceDefinition& definition, NCProgress* progress,
                               std::uint64_t maxRecords) {
  const int n = data.SizeRows();
  if (n >= 65536) throw NCError(DistanceMemoryMessage(static_cast<unsigned>(n)));
  if (progress != nullptr) {
    progress->SetRange(0, 3);
    progress->SetText("Allocating memory");
  }
  // The product is formed before halving and must fit 32 bits. The check above ensures it: at n =
  // 65535 it is 4294770690, below 4294967296.
  const std::uint32_t m = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(n > 0 ? n - 1 : 0) / 2;
  target.clear();
  try {
    // Sends the caller's limit through the same handler as a real allocation failure.
    if (m > maxRecords) throw std::bad_alloc();
    target.resize(m);
  } catch (...) {
    // Swapping with an empty vector gives back the memory; clear() would keep the capacity of an
    // earlier use.
    std::vector<DistanceAndIndex>().swap(target);
    throw ClusterAllocationError(DistanceMemoryMessage(static_cast<unsigned>(n)));
  }
  if (progress != nullptr) {
    CString text;
    text.Format("Calculating %u distances", m);
    progress->SetText(text.GetString());
    progress->SetValue(1);
  }

  if (n > 1) {
    const int processors =
        NCMultiThreading::ThreadingControl::IsThreadingOn() ? NCMultiThreading::ThreadingControl::GetNumberOfProcessors() : 1;
    const std::vector<int> bounds = PartitionRows(processors, n);
    // Filled completely before the first thread starts: the threads hold references to its
    // elements, which a reallocation would leave dangling.
    std::vector<InitDistancesThreadClass> workers;
    int first = 1;
    for (int bound : bounds) {
      if (bound - 1 >= first)
        workers.emplace_back(target, PairPosition(first, first + 1, n), data, first, bound - 1, definition);
      first = bound;
    }
    std::vector<std::thread> threads;
    // With the space reserved, adding a thread cannot fail on growing the vector while earlier
    // ones are unjoined; destroying a joinable thread ends the process.
    threads.reserve(workers.size());
    std::size_t inline_from = workers.size();
    // Worker 0 is left for the calling thread. If starting worker 2 of 0 to 3 fails, worker 1 has
    // its thread and 0, 2 and 3 run here.
    for (std::size_t w = 1; w < workers.size(); ++w) {
      try {
        threads.emplace_back(std::cref(workers[w]));
      } catch (const std::system_error&) {
        // No thread to be had: the calling thread does the rest itself.
        inline_from = w;
        break;
      }
    }
    if (!workers.empty()) workers[0]();
    for (std::size_t w = inline_from; w < workers.size(); ++w) workers[w]();
    // Has to precede the sort, which moves the records the workers are writing.
    for (std::thread& t : threads) t.join();
  }

  if (progress != nullptr) {
    progress->SetValue(2);
    progress->SetText("Sorting");
    // The break is polled in the comparisons, every so many of them.
    unsigned polls = 0;
    // polls is captured by reference because std::sort may copy the comparison, and the copies
    // must share one counter. The break is checked at each 1024th comparison; the exception then
    // leaves target filled but not sorted.
    std::sort(target.begin(), target.end(), [progress, &polls](const DistanceAndIndex& a, const DistanceAndIndex& b) {
      if ((++polls & 1023u) == 0 && progress->IsBreakPressed()) throw NCError(CString("Cluster analysis aborted."));
      return a.distance > b.distance;
    });
    progress->SetValue(3);
  } else {
    std::sort(target.begin(), target.end(), FartherFirst);
  }
}

}  // namespace DendroGram
