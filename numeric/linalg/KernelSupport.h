#pragma once
// Small helpers shared by the matrix kernels: the split of a range among
// the threads of a team, the pair sums of two element arrays with missing
// values, and the check that refuses operands whose shapes do not fit.
//
// Every sum is accumulated in double precision, also for float data. The
// complete-data sums run several accumulators side by side (four for
// double data, sixteen for float data); a sum is always formed in the same
// order for the same data, whatever the team size, so a kernel gives the
// same bits with one thread as with many.
#include <cstddef>
#include <cstdint>

#include "numeric/containers/MissingValue.h"

// The part-th of parts contiguous pieces of [first, end).
inline void NCSplitRange(int first, int end, int parts, int part, int& pieceBegin, int& pieceEnd) {
  const long long n = end > first ? static_cast<long long>(end) - first : 0;
  pieceBegin = first + static_cast<int>(n * part / parts);
  pieceEnd = first + static_cast<int>(n * (part + 1) / parts);
}

// The rows of one task of a job over the rows of a matrix (TaskTeam.h):
// about 2^18 cells, at least 16 rows, at most all of them. Depends on the
// shape alone, so that sums formed block by block have the same order
// whatever the number of threads.
inline int NCRowsPerTask(int width, int rows) {
  const long long cells = 1LL << 18;
  long long perTask = cells / (width > 1 ? width : 1);
  if (perTask < 16) perTask = 16;
  const int most = rows > 1 ? rows : 1;
  return perTask < most ? static_cast<int>(perTask) : most;
}

// The same for a job whose rows are independent of one another (no sum
// runs across rows, so the blocks are free to take any size): a row costs
// at least as much as 16 cells, since reaching its own storage is a memory
// access of its own. A narrow table is spread over the threads only when
// it is very tall: its rows were mostly written last on other threads, and
// a job over a few thousand of them costs more in fetching them across the
// processors' caches and in waking the team than it saves.
inline int NCRowsPerIndependentTask(int width, int rows) { return NCRowsPerTask(width > 16 ? width : 16, rows); }

// The sum of (x[i] - centre)^2 over the present values of x[0..n-1], in
// order, as a matrix column's sum of squares is formed; present gets how
// many there were.
template <typename T>
double NCPresentSumOfSquares(const T* x, std::size_t n, double centre, std::size_t& present) {
  double sum = 0.0;
  present = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (x[i] == NCMisVal<T>) continue;
    const double d = x[i] - centre;
    sum += d * d;
    ++present;
  }
  return sum;
}

// A regression whose denominator, a sum of squares, is below this gives no
// coefficient.
inline constexpr double NCTinyDenominator = 1e-30;

// Raises NCError with a text that names the operation.
[[noreturn]] void NCThrowDimensionMismatch(const char* operation);

// Exclusion rules of the regressions: none, arithmetic groups (position i
// is in group i mod groups) and a group vector (element i is i's group).
struct NCNoExclusion {
  static constexpr bool kNone = true;
  bool operator()(int) const { return false; }
};

struct NCModuloExclusion {
  static constexpr bool kNone = false;
  int group;
  int groups;
  bool operator()(int i) const { return i % groups == group; }
};

struct NCGroupVectorExclusion {
  static constexpr bool kNone = false;
  const int* groupOf;  // element i at index i
  int excluded;
  bool operator()(int i) const { return groupOf[i] == excluded; }
};

// a'b over positions 1..n of two complete arrays.
template <typename T>
inline double NCDotComplete(const T* a, const T* b, int n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  int i = 1;
  for (; i + 3 <= n; i += 4) {
    s0 += static_cast<double>(a[i]) * b[i];
    s1 += static_cast<double>(a[i + 1]) * b[i + 1];
    s2 += static_cast<double>(a[i + 2]) * b[i + 2];
    s3 += static_cast<double>(a[i + 3]) * b[i + 3];
  }
  for (; i <= n; ++i) s0 += static_cast<double>(a[i]) * b[i];
  return (s0 + s1) + (s2 + s3);
}

// The float kernels of the NIPALS regressions, in a version for the
// processor at hand, chosen once per process: with fused multiply-adds
// (one rounding per product and addition) where the processor has them,
// else with a separate product and addition. Within a process every kernel
// forms each sum in the same order with the same roundings, so the bits do
// not depend on which kernel, or how many threads, formed it.
//
// a'b over positions 1..n of two complete float arrays, with sixteen
// partial sums (eight pairs: pair l holds the products at offsets 2l and
// 2l + 1 of each run of sixteen), so that the additions do not wait on one
// another.
// Whether the processor has AVX2 and FMA; the kernels of the library pick
// their vector code by it, once per process.
bool NCCpuHasAvx2Fma();

double NCDotCompleteFloat(const float* a, const float* b, int n);
// sums[j] += factor * x[j] for j = 0 .. n - 1.
void NCAddScaledFloat(double* sums, const float* x, double factor, int n);
// sums[j] += x[j] * x[j] for j = 0 .. n - 1, a product and an addition
// each rounded, as the plain loop does.
void NCAddSquaresFloat(double* sums, const float* x, int n);
// sums[j] += x[r][j] * x[r][j] for r = 0 .. count - 1 in that order, for
// j = 0 .. n - 1: NCAddSquaresFloat row after row, with its bits, each
// sum read and written once for several rows.
void NCAddColumnSquaresFloat(double* sums, const float* const* x, int count, int n);
// For count complete float rows x[r][0..n-1]: rowSS[r] = the sum of the
// row's squares in double precision, added in column order as a plain loop
// adds them; and, when columnSS is given, columnSS[k] += x[r][k]^2 for
// r = 0..count-1 in that order. Both from one read of each row, with the
// bits of the plain loops (several rows' chains of additions run side by
// side instead of one after the other).
void NCRowAndColumnSquaresFloat(const float* const* x, int count, int n, double* rowSS, double* columnSS);

// The same two sums for two arrays against one: out[r] = a'b[r], each
// formed exactly as NCDotCompleteFloat(a, b[r], n) forms it, with a read
// once for both. next, when given, names the two arrays of the same length
// read after these: their start is fetched while the end of these is
// summed, so that short rows read one after the other do not wait on
// memory at every start.
void NCDotCompleteFloat2(const float* a, const float* const b[2], int n, double out[2],
                         const float* const next[2] = nullptr);
// sums[j] += factors[r] * x[r][j] for r = 0 .. 3 in that order, each
// addition rounded as in four NCAddScaledFloat calls, with sums read and
// written once.
void NCAddScaledFloat4(double* sums, const float* const x[4], const double factors[4], int n);
// x[j] = x[j] + factor * v[j] in float for j = 0 .. n - 1, rounded as the
// plain loop rounds it; returns whether any result is the missing-value
// marker or not finite.
bool NCAddScaledFloatInPlace(float* x, float factor, const float* v, int n);

inline double NCDotComplete(const float* a, const float* b, int n) { return NCDotCompleteFloat(a, b, n); }

// slots[k] = values[k] for k = 0 .. n - 1, with counts[k] raised by one
// where a missing value replaces a present one and lowered by one where a
// present value replaces a missing one; returns the change of the number of
// missing values in all (the counted setter's work in one sweep).
int NCReplaceCountingMissing(float* slots, const float* values, int* counts, int n);

// The sums of the row regressions on a loading vector some of whose
// positions take no part (left out by a group, or missing). a holds 0 at
// those positions and mask[i] is 0 there; every other mask[i] is all ones
// (NCMaskAll). A masked position adds exactly nothing, whatever b holds
// there, so the sums are those over the positions that take part; each is
// formed in the sixteen-lane order of NCDotCompleteFloat (the dot products
// also with its roundings). Positions 1..n, as in NCDotCompleteFloat.
inline constexpr std::uint32_t NCMaskAll = 0xFFFFFFFFu;
// a'b over the unmasked positions.
double NCDotMaskedFloat(const float* a, const std::uint32_t* mask, const float* b, int n);
// The same for two arrays against one, each formed as NCDotMaskedFloat
// forms it.
void NCDotMaskedFloat2(const float* a, const std::uint32_t* mask, const float* const b[2], int n, double out[2],
                       const float* const next[2] = nullptr);

// NCDotCompleteFloat2 and NCDotMaskedFloat2 with a given in double
// precision, as exact copies of float values: the same bits, without
// converting a again for every pair of rows.
void NCDotCompleteFloat2(const double* a, const float* const b[2], int n, double out[2],
                         const float* const next[2] = nullptr);
void NCDotMaskedFloat2(const double* a, const std::uint32_t* mask, const float* const b[2], int n, double out[2],
                       const float* const next[2] = nullptr);
// Two rows added into column sums while a pair of dot products streams its
// rows from memory: sums[j - 1] += factors[0] * rows[0][j], then
// factors[1] * rows[1][j], for j = 1..n (rows count from 1 like the dot
// products' arrays), each a fused multiply-add exactly where
// NCAddScaledFloat4 uses one, so that the column sums get the bits of
// adding the rows by NCAddScaledFloat4 or NCAddScaledFloat.
struct NCRowsToAdd {
  double* sums;
  const float* rows[2];
  double factors[2];
};
// NCDotCompleteFloat2 (a in double precision) and NCDotMaskedFloat2 with
// the additions of add (rows of length n) done in the same sweep: the rows
// to add have been read shortly before and come from the cache, while the
// dot products wait on memory.
void NCDotCompleteFloat2AndAdd(const double* a, const float* const b[2], int n, double out[2],
                               const float* const next[2], const NCRowsToAdd& add);
void NCDotMaskedFloat2AndAdd(const double* a, const std::uint32_t* mask, const float* const b[2], int n,
                             double out[2], const float* const next[2], const NCRowsToAdd& add);
// Over the unmasked positions where b is present (not the missing-value
// marker): cross = a'b and pairs = a'a.
void NCPairSumsMaskedFloat(const float* a, const std::uint32_t* mask, const float* b, int n, double& cross,
                           double& pairs);

// Over positions 1..n that are not excluded: all = sum a^2 over present a;
// cross = sum a b and pairs = sum a^2 over the positions where both are
// present; anyPair tells whether there was such a position. skipA and skipB
// say whether a or b may hold missing values at all.
template <typename T, typename Excluded>
inline void NCPairSums(const T* a, const T* b, int n, bool skipA, bool skipB, Excluded excluded, double& cross,
                       double& pairs, double& all, bool& anyPair) {
  const T mis = NCMisVal<T>;
  if (Excluded::kNone && !skipA && !skipB) {
    cross = NCDotComplete(a, b, n);
    pairs = NCDotComplete(a, a, n);
    all = pairs;
    anyPair = n > 0;
    return;
  }
  cross = pairs = all = 0.0;
  anyPair = false;
  for (int i = 1; i <= n; ++i) {
    if (excluded(i)) continue;
    const T x = a[i];
    if (skipA && x == mis) continue;
    const double xx = static_cast<double>(x) * x;
    all += xx;
    const T y = b[i];
    if (skipB && y == mis) continue;
    cross += static_cast<double>(x) * y;
    pairs += xx;
    anyPair = true;
  }
}
