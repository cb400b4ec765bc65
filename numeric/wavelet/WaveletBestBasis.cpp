// Wavelet packets: the entropy tree of every possible splitting of a
// signal, the best basis chosen from it, and the transforms in that basis.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "numeric/containers/NCStringVector.h"
#include "numeric/wavelet/Wavelet.h"
#include "numeric/wavelet/WaveletInternal.h"

namespace {

// Flags beyond the basis count as clear, so a short basis never leads a
// walk outside it.
bool Flag(const BoolVector& basis, int node) { return node >= 1 && node <= basis.Size() && basis[node]; }

// Each element's share of the energy is q2 = (v / norm)^2, and the result is the sum of -q2 ln q2.
// With norm 5 the pair 3, 4 has the shares 0.36 and 0.64 and costs about 0.65, while the pair 5, 0
// costs 0: the fewer coefficients carry the energy, the lower the cost.
double Entropy(const float* v, int start, int count, double norm) {
  if (norm <= 0.0) return 0.0;
  double sum = 0.0;
  for (int i = start; i < start + count; ++i) {
    const double q = static_cast<double>(v[i]) / norm;
    const double q2 = q * q;
    // A zero share adds nothing, but has to be skipped: log(0) is minus infinity, and zero times
    // that would turn the sum into NaN.
    if (q2 > 0.0) sum -= q2 * std::log(q2);
  }
  return sum;
}

// The placement of a split node: a node with an odd index within its level
// keeps its approximations first, one with an even index its details, so
// that neighbouring nodes meet with like coefficients.
bool ApproximationsFirst(int index, bool alternate) { return !alternate || index % 2 != 0; }

// Both halves land within the node's own range of out, so a split never disturbs its neighbours.
// For length 4 at start 5 the approximations go to 5 and 6 and the details to 7 and 8, or the
// other way round.
void SplitNode(const float* in, float* out, int start, int length, bool approximationsFirst,
               const wavelet_detail::FilterPair& f) {
  const int half = length / 2;
  if (approximationsFirst)
    wavelet_detail::Analyse(in, out, length, start, start + half, f);
  else
    wavelet_detail::Analyse(in, out, length, start + half, start, f);
}

// Undoes SplitNode, provided approximationsFirst is the same as at the split; otherwise details
// would be read as approximations.
void JoinNode(const float* in, float* out, int start, int length, bool approximationsFirst,
              const wavelet_detail::FilterPair& f) {
  const int half = length / 2;
  if (approximationsFirst)
    wavelet_detail::Synthesise(in, out, length, start, start + half, f);
  else
    wavelet_detail::Synthesise(in, out, length, start + half, start, f);
}

// Splits node (depth, index) of a P-long signal from work into result and
// goes on into its flagged children.
void ForwardNode(std::vector<float>& work, std::vector<float>& result, const BoolVector& basis,
                 const wavelet_detail::FilterPair& f, int P, int depth, int index, bool alternate) {
  // For P = 8, node (2, 2) has length 8 >> 1 = 4 and start 4 * 1 + 1 = 5.
  const int length = P >> (depth - 1);
  const int start = length * (index - 1) + 1;
  const int half = length / 2;
  // The node's own flag is not consulted here. The recursion and ForwardTransformBestBasis test it
  // before the call, while SubForwardTransFormBestBasis splits the node it is given regardless.
  SplitNode(work.data(), result.data(), start, length, ApproximationsFirst(index, alternate), f);
  // The halves of a node of length 2 are single values, so the descent ends here whatever further
  // flags a long basis may hold.
  if (length < 3) return;
  // This is twice the node's own number, 2^(depth - 1) + index - 1, so node i has the children 2i
  // and 2i + 1. Node (2, 2) is number 3, and its first child is 4 + 4 - 2 = 6.
  const int firstChild = (1 << depth) + 2 * index - 2;
  if (Flag(basis, firstChild)) {
    // The child reads from work, which still holds the values from before this split, so the new
    // coefficients must be moved there first. A half whose child is unflagged simply stays in
    // result as final coefficients.
    std::copy(result.begin() + start, result.begin() + start + half, work.begin() + start);
    ForwardNode(work, result, basis, f, P, depth + 1, 2 * index - 1, alternate);
  }
  if (Flag(basis, firstChild + 1)) {
    // The first child wrote within the first half only, so this half of result is still as the
    // split above left it.
    std::copy(result.begin() + start + half, result.begin() + start + length, work.begin() + start + half);
    ForwardNode(work, result, basis, f, P, depth + 1, 2 * index, alternate);
  }
}

// Rebuilds node (depth, index) into result: first its flagged children,
// whose rebuilt halves go back into input, then the node from its halves.
void BackwardNode(std::vector<float>& input, std::vector<float>& result, const BoolVector& basis,
                  const wavelet_detail::FilterPair& f, int P, int depth, int index, bool alternate) {
  const int length = P >> (depth - 1);
  const int start = length * (index - 1) + 1;
  const int half = length / 2;
  if (length > 2) {
    const int firstChild = (1 << depth) + 2 * index - 2;
    // A half whose child is unflagged already holds this node's coefficients in input and is used
    // as it stands.
    if (Flag(basis, firstChild)) {
      BackwardNode(input, result, basis, f, P, depth + 1, 2 * index - 1, alternate);
      // JoinNode reads input; without this copy it would combine the child's still split
      // coefficients instead of the rebuilt half.
      std::copy(result.begin() + start, result.begin() + start + half, input.begin() + start);
    }
    if (Flag(basis, firstChild + 1)) {
      BackwardNode(input, result, basis, f, P, depth + 1, 2 * index, alternate);
      std::copy(result.begin() + start + half, result.begin() + start + length, input.begin() + start + half);
    }
  }
  JoinNode(input.data(), result.data(), start, length, ApproximationsFirst(index, alternate), f);
}

// Depth and index are those of a node of a P-long tree.
bool ValidNode(int P, int depth, int index) {
  // The depth limit leaves a node at least two values to split: for P = 8, depths 1 to 3 pass,
  // with node lengths 8, 4 and 2. A tree with P = 1 has no valid node, because its limit is 0.
  if (!IsPowerOfTwo(P) || depth < 1 || depth > wavelet_detail::CeilLog2(P) || index < 1) return false;
  return index <= (1 << (depth - 1));
}

}  // namespace

// Numbers the tree level by level from the root, 1. Level 3, index 2 gives 4 + 2 - 1 = 5, whose
// children are 10 and 11. Refused arguments give 0, which is no node and which Flag reads as
// clear. The index is not held against the width of its level, so callers keep it within 2^(level
// - 1).
int Wavelet::Node(int level, int index) {
  if (level < 1 || level > 31 || index < 1) return 0;
  return (1 << (level - 1)) + index - 1;
}

double Wavelet::CalcEntropy(const NCDataVector<float>* v, int start, int count, double norm) {
  // Comparing with Size() - count avoids the sum start + count, which could overflow. For size 8
  // and count 4, start 5 passes (4 > 4 is false) and start 6 does not. A refused range returns 0,
  // the same value as a perfectly concentrated one.
  if (!v || start < 1 || count < 0 || start - 1 > v->Size() - count) return 0.0;
  return Entropy(v->GetVector(), start, count, norm);
}

// Costs are stored under the node numbers of Node, so GetBestBasisTree can find children at 2i and
// 2i + 1. The caller owns the result; null means unusable filters or a length that is not a power
// of two within the limit.
NCDataVector<float>* Wavelet::MakeEntropyTree(const NCDataVector<float>* x, const WaveletFilters& analysis) {
  wavelet_detail::FilterPair f;
  if (!x || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int N = x->Size();
  if (!IsPowerOfTwo(N) || N > wavelet_detail::kMaxLength) return nullptr;
  const int J = wavelet_detail::CeilLog2(N);

  std::vector<float> current = wavelet_detail::ToBuffer(*x);
  std::vector<float> next(current.size(), 0.0f);
  double ss = 0.0;
  for (int i = 1; i <= N; ++i) ss += static_cast<double>(current[static_cast<std::size_t>(i)]) * current[static_cast<std::size_t>(i)];
  // One norm serves the whole tree. Costs of different levels are then measured against the same
  // total, which lets a parent be compared with the sum of its children.
  const double norm = std::sqrt(ss);

  // A tree over N values has 2N - 1 nodes: for N = 8, 1 + 2 + 4 + 8 = 15.
  auto* costs = new NCDataVector<float>(2 * N - 1, 0.0f);
  (*costs)(1, static_cast<float>(Entropy(current.data(), 1, N, norm)));
  // One vector per level, not per node: the split level replaces the
  // current one.
  for (int level = 1; level <= J; ++level) {
    const int parents = 1 << (level - 1);
    const int length = N >> (level - 1);
    const int half = length / 2;
    for (int j = 1; j <= parents; ++j) {
      const int start = 1 + (j - 1) * length;
      // The same order as ApproximationsFirst with alternate set, which the whole-signal
      // transforms use. If the two differed, costs would be booked under the wrong child and the
      // flags would lead to the wrong halves.
      SplitNode(current.data(), next.data(), start, length, j % 2 != 0, f);
      const int firstChild = (1 << level) + 2 * j - 2;
      (*costs)(firstChild, static_cast<float>(Entropy(next.data(), start, half, norm)));
      (*costs)(firstChild + 1, static_cast<float>(Entropy(next.data(), start + half, half, norm)));
    }
    // The parents of a level cover all N positions, so the old values that next holds after the
    // swap are overwritten before they are read.
    std::swap(current, next);
  }
  return costs;
}

// Overwrites costs: each parent ends with the lowest cost reachable in its subtree. For costs 0.9,
// 0.6, 0.5, 0.1, 0.2, 0.3, 0.4, node 3 stays whole (0.7 against 0.5), node 2 splits and drops to
// 0.3, and the root then splits because 0.3 + 0.5 is below 0.9. With the original 0.6 it would not
// have.
bool Wavelet::GetBestBasisTree(NCDataVector<float>* costs, BoolVector* basis) {
  if (!costs || !basis || costs->Size() < 1 || costs->Size() % 2 == 0) return false;
  const int N = (costs->Size() + 1) / 2;
  if (basis->Size() != N - 1) return false;
  // Deepest parents first, so that each parent compares itself with the
  // best of its children's subtrees.
  for (int i = N - 1; i >= 1; --i) {
    const float children = (*costs)[2 * i] + (*costs)[2 * i + 1];
    // A tie leaves the node whole. Flags below a whole node may still be set, but do no harm:
    // walks from the root go down through flagged nodes only.
    if ((*costs)[i] > children) {
      (*costs)(i, children);
      (*basis)(i) = true;
    } else {
      (*basis)(i) = false;
    }
  }
  return true;
}

// A basis passed in is filled and returned, and stays untouched on failure; otherwise the caller
// owns the new one. It has P - 1 flags, one for each node that can be split, so 5 values need P =
// 8 and 7 flags.
BoolVector* Wavelet::FindBestBasis(const NCDataVector<float>* x, const WaveletFilters& analysis, DetrendMode mode,
                                   BoolVector* basis) {
  wavelet_detail::FilterPair f;
  if (!x || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int n = x->Size();
  if (n < 1 || n > wavelet_detail::kMaxLength || x->GetNumMisVal() >= n) return nullptr;
  const int P = NextPowerOfTwo(n);
  if (basis && basis->Size() != P - 1) return nullptr;

  NCDataVector<float> prepared(*x);
  // Required by PrepareSignal but not passed on: choosing a basis needs the prepared values, not
  // the trend.
  double offset = 0.0;
  double slope = 0.0;
  if (!PrepareSignal(prepared, mode, offset, slope, P)) return nullptr;
  std::unique_ptr<NCDataVector<float>> costs(MakeEntropyTree(&prepared, analysis));
  if (!costs) return nullptr;
  BoolVector* result = basis ? basis : new BoolVector(P - 1, false);
  GetBestBasisTree(costs.get(), result);
  return result;
}

// Row 0 selects the mean of all rows, which gives one basis to share between them; a positive row
// selects that row alone.
BoolVector* Wavelet::FindBestBasisObswise(const NCDataMatrix<float>* X, int row, WaveletFilters analysis,
                                          DetrendMode mode, BoolVector* basis) {
  if (!X || row < 0 || row > X->SizeRows()) return nullptr;
  if (row > 0) return FindBestBasis(&(*X)[row], analysis, mode, basis);

  // The mean row; a column without any present value stays missing.
  const int Q = X->SizeColumns();
  std::vector<double> sums(static_cast<std::size_t>(Q) + 1, 0.0);
  std::vector<int> counts(static_cast<std::size_t>(Q) + 1, 0);
  for (int i = 1; i <= X->SizeRows(); ++i) {
    const NCDataVector<float>& r = (*X)[i];
    for (int j = 1; j <= Q; ++j) {
      // Missing values count neither in the sum nor in the divisor, so a column of 1, missing, 3
      // has the mean 2.
      if (IsNCMisVal(r[j])) continue;
      sums[static_cast<std::size_t>(j)] += r[j];
      ++counts[static_cast<std::size_t>(j)];
    }
  }
  NCDataVector<float> mean(Q);
  for (int j = 1; j <= Q; ++j)
    if (counts[static_cast<std::size_t>(j)] > 0)
      mean(j, NCFiniteOrMisVal<float>(sums[static_cast<std::size_t>(j)] / counts[static_cast<std::size_t>(j)]));
  return FindBestBasis(&mean, analysis, mode, basis);
}

// Transforms a single subtree. Both vectors are written back: out receives the coefficients within
// the node's range and keeps its other elements, while in serves as working space and loses its
// values wherever a child was split. Invalid arguments leave both unchanged.
void Wavelet::SubForwardTransFormBestBasis(NCDataVector<float>* in, NCDataVector<float>* out, const BoolVector* basis,
                                           const WaveletFilters& analysis, int depth, int index, bool alternate) {
  wavelet_detail::FilterPair f;
  if (!in || !out || !basis || !wavelet_detail::LoadFilters(analysis, f)) return;
  const int P = in->Size();
  if (out->Size() != P || !ValidNode(P, depth, index)) return;
  std::vector<float> work = wavelet_detail::ToBuffer(*in);
  std::vector<float> result = wavelet_detail::ToBuffer(*out);
  ForwardNode(work, result, *basis, f, P, depth, index, alternate);
  in->SetRange(1, work.data() + 1, P);
  out->SetRange(1, result.data() + 1, P);
}

// Here in changes too: halves belonging to flagged children come back rebuilt. Basis and alternate
// must match those of the forward call.
void Wavelet::SubBackwardTransFormBestBasis(NCDataVector<float>* in, NCDataVector<float>* out,
                                            const BoolVector* basis, const WaveletFilters& synthesis, int depth,
                                            int index, bool alternate) {
  wavelet_detail::FilterPair f;
  if (!in || !out || !basis || !wavelet_detail::LoadFilters(synthesis, f)) return;
  const int P = in->Size();
  if (out->Size() != P || !ValidNode(P, depth, index)) return;
  std::vector<float> input = wavelet_detail::ToBuffer(*in);
  std::vector<float> result = wavelet_detail::ToBuffer(*out);
  BackwardNode(input, result, *basis, f, P, depth, index, alternate);
  in->SetRange(1, input.data() + 1, P);
  out->SetRange(1, result.data() + 1, P);
}

NCDataVector<float>* Wavelet::ForwardTransformBestBasis(const NCDataVector<float>* x, const BoolVector* basis,
                                                        WaveletFilters analysis, DetrendMode mode, double& offset,
                                                        double& slope, NCDataVector<float>* out) {
  wavelet_detail::FilterPair f;
  if (!x || !basis || !wavelet_detail::LoadFilters(analysis, f)) return nullptr;
  const int n = x->Size();
  if (n < 1 || n > wavelet_detail::kMaxLength || x->GetNumMisVal() >= n) return nullptr;
  const int P = NextPowerOfTwo(n);
  if (basis->Size() != P - 1) return nullptr;
  if (out && out->Size() != P) return nullptr;

  NCDataVector<float> prepared(*x);
  if (!PrepareSignal(prepared, mode, offset, slope, P)) return nullptr;
  std::vector<float> work = wavelet_detail::ToBuffer(prepared);
  // Starting from a copy covers the unsplit root: if flag 1 is clear, the prepared signal itself
  // is the result.
  std::vector<float> result = work;
  if (Flag(*basis, 1)) ForwardNode(work, result, *basis, f, P, 1, 1, true);

  NCDataVector<float>* target = out ? out : new NCDataVector<float>(P);
  target->SetRange(1, result.data() + 1, P);
  return target;
}

NCDataMatrix<float>* Wavelet::ForwardTransformBestBasisObswise(const NCDataMatrix<float>* X, const BoolVector* basis,
                                                               WaveletFilters analysis, DetrendMode mode,
                                                               NCDataVector<float>*& offsets,
                                                               NCDataVector<float>*& slopes,
                                                               NCDataMatrix<float>* out) {
  wavelet_detail::FilterPair f;
  if (!X || !basis || !wavelet_detail::LoadFilters(analysis, f) || X->SizeColumns() > wavelet_detail::kMaxLength)
    return nullptr;
  const int width = NextPowerOfTwo(X->SizeColumns());
  if (basis->Size() != width - 1) return nullptr;
  return TransformSignals(X, true, width, mode, true, true, offsets, slopes, out,
                          [&](const NCDataVector<float>& signal, double& offset, double& slope,
                              NCDataVector<float>& coefficients) {
                            // ForwardTransformBestBasis refuses an output whose size is not P, and
                            // the vector handed in by TransformSignals starts out empty. One row
                            // that cannot be transformed, such as one with all values missing,
                            // makes the whole call return null.
                            coefficients.SetSize(width);
                            return ForwardTransformBestBasis(&signal, basis, analysis, mode, offset, slope,
                                                             &coefficients) != nullptr;
                          });
}

NCDataMatrix<float>* Wavelet::ForwardTransformBestBasisVarwise(const NCDataMatrix<float>* X, const BoolVector* basis,
                                                               WaveletFilters analysis, DetrendMode mode,
                                                               NCDataVector<float>*& offsets,
                                                               NCDataVector<float>*& slopes,
                                                               NCDataMatrix<float>* out) {
  wavelet_detail::FilterPair f;
  if (!X || !basis || !wavelet_detail::LoadFilters(analysis, f) || X->SizeRows() > wavelet_detail::kMaxLength)
    return nullptr;
  // Each column is a signal here, so the result grows in rows: 20 rows give 32 rows of
  // coefficients and need a basis of 31 flags.
  const int width = NextPowerOfTwo(X->SizeRows());
  if (basis->Size() != width - 1) return nullptr;
  return TransformSignals(X, false, width, mode, true, true, offsets, slopes, out,
                          [&](const NCDataVector<float>& signal, double& offset, double& slope,
                              NCDataVector<float>& coefficients) {
                            coefficients.SetSize(width);
                            return ForwardTransformBestBasis(&signal, basis, analysis, mode, offset, slope,
                                                             &coefficients) != nullptr;
                          });
}

// Needs the basis, mode, offset and slope of the forward transform, and n as the original length.
// The values are rebuilt over all P positions and the first n kept, so for n = 5 and P = 8 the
// last three are dropped.
NCDataVector<float>* Wavelet::BackwardTransformBestBasis(const NCDataVector<float>* coefficients,
                                                         const BoolVector* basis, WaveletFilters synthesis,
                                                         DetrendMode mode, int n, double offset, double slope,
                                                         NCDataVector<float>* out) {
  wavelet_detail::FilterPair f;
  if (!coefficients || !basis || !wavelet_detail::LoadFilters(synthesis, f)) return nullptr;
  const int P = coefficients->Size();
  if (!IsPowerOfTwo(P) || P > wavelet_detail::kMaxLength || coefficients->GetNumMisVal() > 0) return nullptr;
  if (basis->Size() != P - 1) return nullptr;
  // A signal longer than its coefficients cannot be rebuilt from them.
  if (n < 1 || n > P) return nullptr;
  if (out && out->Size() != n) return nullptr;

  std::vector<float> input = wavelet_detail::ToBuffer(*coefficients);
  std::vector<float> result = input;
  if (Flag(*basis, 1)) BackwardNode(input, result, *basis, f, P, 1, 1, true);

  NCDataVector<float>* target = out ? out : new NCDataVector<float>(n);
  target->SetRange(1, result.data() + 1, n);
  RetrendVector(target, mode, offset, slope);
  return target;
}

// Names a coefficient by prefix, number of splits and position. All positions are checked before
// any name is made, and the caller owns the list.
NCStringVector* Wavelet::MakeVarNames(const char* prefix, const NCIntegralVector<int, -99>* positions,
                                      const BoolVector* basis) {
  if (!prefix || !positions || !basis || basis->Size() < 1 || basis->Size() >= wavelet_detail::kMaxLength)
    return nullptr;
  const int J = wavelet_detail::CeilLog2(basis->Size() + 1);
  const int P = 1 << J;
  for (int i = 1; i <= positions->Size(); ++i)
    if ((*positions)[i] < 1 || (*positions)[i] > P) return nullptr;

  auto names = std::make_unique<NCStringVector>(positions->Size());
  CString name;
  for (int i = 1; i <= positions->Size(); ++i) {
    const int p = (*positions)[i];
    int depth = 0;
    int node = 1;
    while (Flag(*basis, node) && depth < J) {
      // Finds the child whose range contains p. With P = 8, p = 6 and flags 1 and 3 set, the walk
      // goes to 2 + 5 / 4 = 3, then to 4 + 5 / 2 = 6, and stops at depth 2, giving "prefix_2_6".
      // The limit depth < J keeps the divisor at 1 or more.
      node = (1 << (depth + 1)) + (p - 1) / (P >> (depth + 1));
      ++depth;
    }
    name.Format("%s_%d_%d", prefix, depth, p);
    (*names)(i, name);
  }
  return names.release();
}
