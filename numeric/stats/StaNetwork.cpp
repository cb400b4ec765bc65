// The network algorithm for the exact test of an r x c contingency table.
//
// The tables with the observed margins are the paths through a network whose
// stages are the columns of the larger dimension: a node of a stage is the
// multiset of row totals still to be filled (sorted, so that rows with equal
// remainders share a node), and an arc fills one column. The length of a
// path is sum_j [ln c_j! - sum_i ln x_ij!], so that a table's probability is
// exp(length - ln N! + sum_i ln r_i!). The p-value adds the probabilities of
// the tables no more probable than the observed one.
//
// Each node carries the distinct lengths of the partial paths that reach it
// with their frequencies. Bounds on the remaining length decide, for each
// partial path, whether every completion counts (its whole remaining mass is
// added at once), none does (it is dropped) or the node must be expanded.
// With the hybrid option a node whose remaining subtable has large enough
// expected counts is finished by the chi-square tail of its likelihood
// ratio instead.
//
// The nodes of a stage live in a hash table of LDKEY keys and their path
// lengths in a store of LDSTP entries, both sized from the caller's
// workspace; a problem that outgrows them is refused, never truncated.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "numeric/stats/StaInternal.h"
#include "platform/ncutil/NCError.h"

namespace Sta {
namespace Detail {
namespace {

constexpr std::int64_t largestKey = 2147483647;
// Paths whose lengths differ by no more than this are taken as equally long,
// both when they are merged and when they are compared with the observed
// table.
constexpr double pathTolerance = 3.45254e-7;
// Past-path entries per key, and the workspace units one key costs.
constexpr int pastPerKey = 30;
constexpr int unitsPerKey = 18 + 10 * pastPerKey;
// Beyond this many units a node's most probable completion is bounded from
// its rows and columns separately instead of being solved exactly.
constexpr int exactBoundLimit = 4000;

[[noreturn]] void ThrowFexactError(const char* text) {
  CString message("Error in fexact.\n");
  message += text;
  throw NCError(message);
}

const char* const keyOverflowText =
    "The hash table key cannot be computed because the largest key\n"
    "is larger than the largest representable int.\n"
    "The algorithm cannot proceed.\n"
    "Reduce the workspace size or use another algorithm.";
const char* const keysFullText = "LDKEY is too small for this problem.\nTry increasing the size of the workspace.";
const char* const pastFullText = "TLDSTP is too small for this problem.\nTry increasing the size of the workspace.";

struct PastPath {
  double length;
  double frequency;
  int left;
  int right;
};

// One stage of the network: the hash table of its nodes and the store of
// the past-path lengths that reach them, each node's lengths forming a
// binary search tree.
class Stage {
public:
  Stage(int keyCount, int pastCount, int width)
      : keys(keyCount, -1), roots(keyCount, -1), remainders(static_cast<size_t>(keyCount) * width),
        width(width), pastCapacity(pastCount) {}

  void Clear() {
    std::fill(keys.begin(), keys.end(), -1);
    std::fill(roots.begin(), roots.end(), -1);
    past.clear();
  }

  int KeyCount() const { return static_cast<int>(keys.size()); }
  bool Used(int slot) const { return keys[slot] >= 0; }
  const int* Remainders(int slot) const { return &remainders[static_cast<size_t>(slot) * width]; }

  void Add(std::int64_t key, const int* rem, double length, double frequency) {
    if (key < 0) ThrowFexactError("Internal error in fexact.\nNegative key generated.");
    const int count = KeyCount();
    int slot = static_cast<int>(key % count);
    for (int probe = 0;; ++probe) {
      if (probe == count) ThrowFexactError(keysFullText);
      if (keys[slot] == key) break;
      if (keys[slot] < 0) {
        keys[slot] = key;
        std::copy(rem, rem + width, remainders.begin() + static_cast<std::ptrdiff_t>(slot) * width);
        break;
      }
      slot = slot + 1 == count ? 0 : slot + 1;
    }
    // The parent is held by index: the store may move when it grows.
    int parent = -1;
    bool leftOfParent = false;
    for (int at = roots[slot]; at >= 0;) {
      PastPath& node = past[at];
      if (std::fabs(length - node.length) <= pathTolerance) {
        node.frequency += frequency;
        return;
      }
      parent = at;
      leftOfParent = length < node.length;
      at = leftOfParent ? node.left : node.right;
    }
    if (static_cast<int>(past.size()) >= pastCapacity) ThrowFexactError(pastFullText);
    past.push_back({length, frequency, -1, -1});
    const int added = static_cast<int>(past.size()) - 1;
    if (parent < 0)
      roots[slot] = added;
    else if (leftOfParent)
      past[parent].left = added;
    else
      past[parent].right = added;
  }

  // The lengths that reach the node in the slot, with their frequencies.
  void Collect(int slot, std::vector<PastPath>& out) const {
    out.clear();
    std::vector<int> pending;
    if (roots[slot] >= 0) pending.push_back(roots[slot]);
    while (!pending.empty()) {
      const PastPath& node = past[pending.back()];
      pending.pop_back();
      out.push_back(node);
      if (node.left >= 0) pending.push_back(node.left);
      if (node.right >= 0) pending.push_back(node.right);
    }
  }

private:
  std::vector<std::int64_t> keys;
  std::vector<int> roots;
  std::vector<int> remainders;
  std::vector<PastPath> past;
  int width;
  int pastCapacity;
};

struct NodeBounds {
  double longest;   // length of the most probable completion (exact, or an upper bound)
  double shortest;  // a lower bound on the length of the least probable completion
  double logMass;   // ln of the summed weights of all completions
  bool asymptotic;  // the remaining subtable meets the hybrid conditions
  int degreesOfFreedom;
};

class Network {
public:
  Network(std::vector<int> rowTotals, std::vector<int> columnTotals, double expect, double percent, double emin,
          int keyCount)
      : rows(std::move(rowTotals)), columns(std::move(columnTotals)), expect(expect), percent(percent),
        emin(emin), keyCount(keyCount) {
    extremes.resize(columns.size() + 1);
    // Remember at most as many nodes as the hash tables of all stages hold.
    extremesLimit = static_cast<std::size_t>(keyCount) * columns.size() * 4;
    std::int64_t total = 0;
    for (int r : rows) total += r;
    totalCount = static_cast<int>(total);
    constexpr int tableLimit = 10000000;
    const int tableSize = std::min(totalCount, tableLimit) + 1;
    logFactorials.resize(tableSize);
    logFactorials[0] = 0.0;
    for (int i = 1; i < tableSize; ++i) logFactorials[i] = logFactorials[i - 1] + std::log(static_cast<double>(i));
  }

  double LogFactorial(int n) const {
    return n < static_cast<int>(logFactorials.size()) ? logFactorials[n] : std::lgamma(n + 1.0);
  }

  // Multipliers that turn a sorted remainder vector into a unique key.
  void ComputeKeyMultipliers() {
    const int width = static_cast<int>(rows.size());
    multipliers.assign(width, 1);
    for (int i = 1; i < width; ++i) {
      const std::int64_t next = multipliers[i - 1] * (static_cast<std::int64_t>(rows[i - 1]) + 1);
      if (next > largestKey) ThrowFexactError(keyOverflowText);
      multipliers[i] = next;
    }
    if (multipliers[width - 1] * (static_cast<std::int64_t>(rows[width - 1]) + 1) > largestKey)
      ThrowFexactError(keyOverflowText);
  }

  double Run(double observedLength) {
    ComputeKeyMultipliers();
    const int width = static_cast<int>(rows.size());
    const double observed = observedLength + pathTolerance;
    double denominator = LogFactorial(totalCount);
    for (int r : rows) denominator -= LogFactorial(r);

    Stage current(keyCount, pastPerKey * keyCount, width);
    Stage next(keyCount, pastPerKey * keyCount, width);
    current.Add(Key(rows.data()), rows.data(), 0.0, 1.0);

    double pValue = 0.0;
    std::vector<PastPath> lengths;
    std::vector<PastPath> expanding;
    std::vector<int> filling(width);
    std::vector<int> child(width);
    for (int remaining = static_cast<int>(columns.size()); remaining >= 1; --remaining) {
      next.Clear();
      for (int slot = 0; slot < current.KeyCount(); ++slot) {
        if (!current.Used(slot)) continue;
        const int* rem = current.Remainders(slot);
        const NodeBounds bounds = Bounds(rem, remaining);
        current.Collect(slot, lengths);
        expanding.clear();
        for (const PastPath& path : lengths) {
          const double weight = path.frequency * std::exp(path.length + bounds.logMass - denominator);
          if (path.length + bounds.longest <= observed) {
            pValue += weight;
          } else if (path.length + bounds.shortest > observed) {
            // No completion is as improbable as the observed table.
          } else if (bounds.asymptotic) {
            const double excess = bounds.longest - (observed - path.length);
            pValue += weight * UpperIncompleteGamma(bounds.degreesOfFreedom / 2.0, excess);
          } else if (remaining == 1) {
            // With one column left the bounds are exact and always decide.
            ThrowFexactError("This should never occur.");
          } else {
            expanding.push_back(path);
          }
        }
        if (expanding.empty()) continue;
        const int columnTotal = columns[remaining - 1];
        const double columnLength = LogFactorial(columnTotal);
        const bool lastButOne = remaining == 2;
        const double lastColumnLength = LogFactorial(columns[0]);
        ForEachFilling(rem, width, columnTotal, filling, [&]() {
          double arc = columnLength;
          for (int i = 0; i < width; ++i) {
            arc -= LogFactorial(filling[i]);
            child[i] = rem[i] - filling[i];
          }
          if (lastButOne) {
            // The last column is forced: finish these paths here instead of
            // storing them for a stage that has nothing left to decide.
            double last = lastColumnLength;
            for (int i = 0; i < width; ++i) last -= LogFactorial(child[i]);
            for (const PastPath& path : expanding) {
              const double length = path.length + arc + last;
              if (length <= observed) pValue += path.frequency * std::exp(length - denominator);
            }
            return;
          }
          std::sort(child.begin(), child.end());
          const std::int64_t key = Key(child.data());
          for (const PastPath& path : expanding) next.Add(key, child.data(), path.length + arc, path.frequency);
        });
      }
      std::swap(current, next);
    }
    return std::min(1.0, pValue);
  }

private:
  std::int64_t Key(const int* rem) const {
    std::int64_t key = 0;
    for (size_t i = 0; i < multipliers.size(); ++i) key += multipliers[i] * rem[i];
    return key;
  }

  // Calls visit once for every way of putting total units into the rows
  // with the given capacities; the filling is left in filling.
  static void ForEachFilling(const int* caps, int width, int total, std::vector<int>& filling,
                             const std::function<void()>& visit) {
    std::vector<int> capacityAfter(width + 1, 0);
    for (int i = width - 1; i >= 0; --i) capacityAfter[i] = capacityAfter[i + 1] + caps[i];
    std::function<void(int, int)> place = [&](int row, int left) {
      if (row == width - 1) {
        filling[row] = left;
        visit();
        return;
      }
      const int low = std::max(0, left - capacityAfter[row + 1]);
      const int high = std::min(caps[row], left);
      for (int x = low; x <= high; ++x) {
        filling[row] = x;
        place(row + 1, left - x);
      }
    };
    if (width == 0 || total > capacityAfter[0]) return;
    place(0, total);
  }

  // Smallest sum of ln x! over cells with sum total and x_i <= caps[i]: the
  // units spread as evenly as the capacities allow.
  double SpreadCost(std::vector<int> caps, int total) const {
    std::sort(caps.begin(), caps.end());
    double cost = 0.0;
    int left = total;
    const int count = static_cast<int>(caps.size());
    for (int i = 0; i < count; ++i) {
      const int share = left / (count - i);
      if (caps[i] <= share) {
        cost += LogFactorial(caps[i]);
        left -= caps[i];
        continue;
      }
      const int rest = count - i;
      const int q = left / rest;
      const int extra = left % rest;
      cost += extra * LogFactorial(q + 1) + (rest - extra) * LogFactorial(q);
      return cost;
    }
    return cost;
  }

  // Largest sum of ln x! under the same constraints: the units concentrated
  // in the largest capacities.
  double ConcentrateCost(std::vector<int> caps, int total) const {
    std::sort(caps.begin(), caps.end(), std::greater<int>());
    double cost = 0.0;
    int left = total;
    for (int cap : caps) {
      const int x = std::min(cap, left);
      cost += LogFactorial(x);
      left -= x;
      if (left == 0) break;
    }
    return cost;
  }

  // Smallest sum of ln x_ij! over the tables with the given margins: a
  // transportation problem with convex cell costs, solved by sending one
  // unit at a time along a cheapest augmenting path.
  double MinimumTableCost(const std::vector<int>& r, const std::vector<int>& c) const {
    const int nr = static_cast<int>(r.size());
    const int nc = static_cast<int>(c.size());
    std::vector<int> x(static_cast<size_t>(nr) * nc, 0);
    std::vector<int> rowLeft(r);
    std::vector<int> colLeft(c);
    int units = 0;
    for (int v : r) units += v;
    const double infinity = HUGE_VAL;
    std::vector<double> dist(nr + nc);
    std::vector<int> from(nr + nc);
    for (int unit = 0; unit < units; ++unit) {
      // Nodes 0..nr-1 are rows, nr..nr+nc-1 columns.
      for (int i = 0; i < nr; ++i) {
        dist[i] = rowLeft[i] > 0 ? 0.0 : infinity;
        from[i] = -1;
      }
      for (int j = 0; j < nc; ++j) {
        dist[nr + j] = infinity;
        from[nr + j] = -1;
      }
      for (int pass = 0; pass < nr + nc; ++pass) {
        bool changed = false;
        for (int i = 0; i < nr; ++i) {
          if (dist[i] == infinity) continue;
          for (int j = 0; j < nc; ++j) {
            const double d = dist[i] + std::log(x[i * nc + j] + 1.0);
            if (d < dist[nr + j] - 1e-12) {
              dist[nr + j] = d;
              from[nr + j] = i;
              changed = true;
            }
          }
        }
        for (int j = 0; j < nc; ++j) {
          if (dist[nr + j] == infinity) continue;
          for (int i = 0; i < nr; ++i) {
            const int cell = x[i * nc + j];
            if (cell == 0) continue;
            const double d = dist[nr + j] - std::log(static_cast<double>(cell));
            if (d < dist[i] - 1e-12) {
              dist[i] = d;
              from[i] = nr + j;
              changed = true;
            }
          }
        }
        if (!changed) break;
      }
      int best = -1;
      for (int j = 0; j < nc; ++j)
        if (colLeft[j] > 0 && dist[nr + j] < infinity && (best < 0 || dist[nr + j] < dist[nr + best])) best = j;
      if (best < 0) break;
      --colLeft[best];
      int node = nr + best;
      while (true) {
        const int prev = from[node];
        if (node >= nr) {
          ++x[prev * nc + (node - nr)];
        } else if (prev < 0) {
          --rowLeft[node];
          break;
        } else {
          --x[node * nc + (prev - nr)];
        }
        node = prev;
      }
    }
    double cost = 0.0;
    for (int v : x) cost += LogFactorial(v);
    return cost;
  }

  struct Extremes {
    double longest;
    double shortest;
  };

  // The longest and shortest remaining path from a node, by walking the
  // nodes below it once each (remembered across the whole run). Gives up,
  // returning false, when the remembered nodes pass the limit; the caller
  // then falls back to bounds.
  bool ExactExtremes(const int* rem, int remaining, Extremes& out) const {
    const int width = static_cast<int>(rows.size());
    if (remaining == 1) {
      double length = LogFactorial(columns[0]);
      for (int i = 0; i < width; ++i) length -= LogFactorial(rem[i]);
      out = {length, length};
      return true;
    }
    if (extremesGaveUp) return false;
    std::unordered_map<std::int64_t, Extremes>& known = extremes[remaining];
    const std::int64_t key = Key(rem);
    const auto found = known.find(key);
    if (found != known.end()) {
      out = found->second;
      return true;
    }
    if (extremesCount >= extremesLimit) {
      extremesGaveUp = true;
      return false;
    }
    const int columnTotal = columns[remaining - 1];
    const double columnLength = LogFactorial(columnTotal);
    std::vector<int> filling(width);
    std::vector<int> child(width);
    Extremes result{-HUGE_VAL, HUGE_VAL};
    bool complete = true;
    ForEachFilling(rem, width, columnTotal, filling, [&]() {
      if (!complete) return;
      double arc = columnLength;
      for (int i = 0; i < width; ++i) {
        arc -= LogFactorial(filling[i]);
        child[i] = rem[i] - filling[i];
      }
      std::sort(child.begin(), child.end());
      Extremes below;
      if (!ExactExtremes(child.data(), remaining - 1, below)) {
        complete = false;
        return;
      }
      result.longest = std::max(result.longest, arc + below.longest);
      result.shortest = std::min(result.shortest, arc + below.shortest);
    });
    if (!complete) return false;
    known.emplace(key, result);
    ++extremesCount;
    out = result;
    return true;
  }

  NodeBounds Bounds(const int* rem, int remaining) const {
    const int width = static_cast<int>(rows.size());
    std::vector<int> r;
    int units = 0;
    for (int i = 0; i < width; ++i) {
      if (rem[i] > 0) r.push_back(rem[i]);
      units += rem[i];
    }
    const std::vector<int> c(columns.begin(), columns.begin() + remaining);

    NodeBounds b{};
    b.logMass = LogFactorial(units);
    double columnConstant = 0.0;
    for (int v : r) b.logMass -= LogFactorial(v);
    for (int v : c) columnConstant += LogFactorial(v);

    // Bounds from the rows alone and the columns alone, each ignoring the
    // other margin.
    double spreadByColumns = 0.0;
    double concentrateByColumns = 0.0;
    for (int v : c) {
      spreadByColumns += SpreadCost(r, v);
      concentrateByColumns += ConcentrateCost(r, v);
    }
    double spreadByRows = 0.0;
    double concentrateByRows = 0.0;
    for (int v : r) {
      spreadByRows += SpreadCost(c, v);
      concentrateByRows += ConcentrateCost(c, v);
    }
    Extremes exact;
    if (ExactExtremes(rem, remaining, exact)) {
      b.longest = exact.longest;
      b.shortest = exact.shortest;
    } else {
      const double smallestCost = units <= exactBoundLimit ? MinimumTableCost(r, c)
                                                           : std::max(spreadByColumns, spreadByRows);
      b.longest = columnConstant - smallestCost;
      b.shortest = columnConstant - std::min(concentrateByColumns, concentrateByRows);
    }

    b.asymptotic = false;
    if (expect > 0.0 && r.size() >= 2 && c.size() >= 2) {
      int large = 0;
      double smallest = HUGE_VAL;
      for (int ri : r)
        for (int cj : c) {
          const double e = static_cast<double>(ri) * cj / units;
          if (e >= expect) ++large;
          smallest = std::min(smallest, e);
        }
      const double cells = static_cast<double>(r.size() * c.size());
      if (100.0 * large >= percent * cells && smallest >= emin) {
        b.asymptotic = true;
        b.degreesOfFreedom = static_cast<int>((r.size() - 1) * (c.size() - 1));
      }
    }
    return b;
  }

  std::vector<int> rows;     // node dimension, sorted ascending, all positive
  std::vector<int> columns;  // stage dimension, sorted ascending, all positive
  double expect;
  double percent;
  double emin;
  int keyCount;
  int totalCount = 0;
  std::vector<double> logFactorials;
  std::vector<std::int64_t> multipliers;
  // Longest and shortest remaining paths of the nodes met so far, per
  // number of remaining columns.
  mutable std::vector<std::unordered_map<std::int64_t, Extremes>> extremes;
  mutable std::size_t extremesCount = 0;
  mutable bool extremesGaveUp = false;
  std::size_t extremesLimit = 0;
};

}  // namespace

double NetworkExactTest(const int* table, int nrow, int ncol, double expect, double percent, double emin,
                        int workspace) {
  if (ncol <= 1) ThrowFexactError("NCOL must be at least 2");
  if (nrow < 0) ThrowFexactError("NROW must be less than or equal to LDTABL.");
  std::vector<std::int64_t> rowSums(nrow, 0);
  std::vector<std::int64_t> colSums(ncol, 0);
  std::int64_t total = 0;
  for (int j = 0; j < ncol; ++j)
    for (int i = 0; i < nrow; ++i) {
      const int v = table[i + static_cast<std::ptrdiff_t>(j) * nrow];
      if (v < 0) ThrowFexactError("All elements of TABLE may not be negative.");
      rowSums[i] += v;
      colSums[j] += v;
      total += v;
    }
  if (total == 0) ThrowFexactError("All elements of TABLE are zero.\nPRT and PRE are set to missing values.");
  if (total > largestKey) ThrowFexactError(keyOverflowText);

  const int units = workspace > 0 ? workspace - workspace % 2 : 0;
  const int keyCount = units / unitsPerKey - 1;
  if (keyCount < 1) ThrowFexactError(keysFullText);

  // Empty rows and columns do not change the test; the smaller dimension
  // becomes the nodes and the larger the stages.
  std::vector<int> r;
  std::vector<int> c;
  for (std::int64_t v : rowSums)
    if (v > 0) r.push_back(static_cast<int>(v));
  for (std::int64_t v : colSums)
    if (v > 0) c.push_back(static_cast<int>(v));
  if (r.size() < 2 || c.size() < 2) return 1.0;  // only one table has these margins
  const bool transpose = r.size() > c.size();

  // Length of the observed table's path, with the stage dimension's totals.
  auto lf = [](std::int64_t n) { return std::lgamma(static_cast<double>(n) + 1.0); };
  double observed = 0.0;
  for (std::int64_t v : transpose ? rowSums : colSums) observed += lf(v);
  for (int j = 0; j < ncol; ++j)
    for (int i = 0; i < nrow; ++i) observed -= lf(table[i + static_cast<std::ptrdiff_t>(j) * nrow]);

  if (transpose) std::swap(r, c);
  std::sort(r.begin(), r.end());
  std::sort(c.begin(), c.end());
  Network network(std::move(r), std::move(c), expect, percent, emin, keyCount);
  return network.Run(observed);
}

}  // namespace Detail
}  // namespace Sta
