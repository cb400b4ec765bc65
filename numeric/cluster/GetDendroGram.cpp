/*
 * Builds the cluster tree of a data matrix by repeatedly joining the two nearest clusters,
 * starting from one leaf per row. When a cache is given, a tree stored under a name derived from
 * the data and the calculator's id is returned at once; otherwise the new tree is written under
 * that name. During the merging a list of separate roots owns all nodes, so a failure can release
 * them from there. The caller receives the finished root and releases it with Destroy().
 */
#include "numeric/cluster/GetDendroGram.h"

#include <cmath>
#include <exception>
#include <istream>
#include <memory>
#include <new>
#include <ostream>
#include <vector>

#include "numeric/cluster/ClusterDistanceCalculator.h"
#include "numeric/cluster/DendroGramNode.h"
#include "numeric/containers/NCDataMatrix.h"
#include "platform/ncutil/NCProgress.h"
#include "utilities/crypto/MD5.h"
#include "utilities/streamsource/OvStreamSource.h"

namespace DendroGram {

namespace {

// A tree stored in the cache, or null when there is none or it cannot be
// read (it is then computed anew).
DendroGramNode* ReadCachedTree(OvStreamSource& cache, const CString& name) {
  std::unique_ptr<std::istream> in(cache.GetIStream(name.GetString()));
  if (!in) return nullptr;
  DendroGramNode* root = new DendroGramNode();
  *in >> *root;
  if (!in->fail()) return root;
  root->Destroy();
  return nullptr;
}

void WriteCachedTree(OvStreamSource& cache, const CString& name, const DendroGramNode& root) {
  std::unique_ptr<std::ostream> out(cache.GetOStream(name.GetString()));
  if (out) *out << root;
}

}  // namespace

CString GetCacheStreamName(const NCDataMatrix<float>& data, const ClusterDistanceCalculator& calculator) {
  MD5 digest;
  const int columns = data.SizeColumns();
  // Hashes the raw bytes of each row, 4 per value, starting at element 1 because rows and vectors
  // count from 1.
  for (int i = 1; i <= data.SizeRows(); ++i)
    if (columns > 0)
      digest.Update(reinterpret_cast<const unsigned char*>(data[i].GetVector() + 1),
                    static_cast<std::uint32_t>(columns) * 4u);
  // The id enters the digest so that calculators with different ids do not share a stored tree.
  const CString id = calculator.GetId();
  digest.Update(id.GetString(), static_cast<std::uint32_t>(id.GetLength()));
  digest.Finalize();
  CString name;
  // The sizes tell apart matrices of different shape with the same values: 2 x 6 and 3 x 4 feed
  // identical data bytes to the digest.
  name.Format("%s%i_%i_%s", "Dendro_", data.SizeRows(), columns, digest.GetDigest());
  return name;
}

void CheckClusterData(const NCDataMatrix<float>& data) {
  const int n = data.SizeRows();
  const int v = data.SizeColumns();
  std::vector<int> missing(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    missing[static_cast<std::size_t>(i)] = data[i].GetNumMisVal();
    // Exactly half passes: of 10 columns, 5 may be missing, while 6 throw. The division needs v of
    // at least 1, which GetDendroGram ensures.
    if (static_cast<double>(missing[static_cast<std::size_t>(i)]) / v > 0.5)
      throw NCError(CString(
          "Cluster analysis can not be performed on data that has rows with more than 50% missing values"));
  }
  // The square root rounded to the nearest integer: both 7 and 10 columns give 3.
  const int d = static_cast<int>(static_cast<float>(std::sqrt(static_cast<double>(v))) + 0.5f);
  for (int i = 1; i <= n; ++i) {
    // Two rows share at least v minus both missing counts. With v = 10, d = 3 and mi = 2, a
    // partner missing 4 is skipped, one missing 5 is counted.
    const int mi = missing[static_cast<std::size_t>(i)];
    for (int j = i + 1; j <= n; ++j) {
      // Pairs whose missing counts leave more than d shared columns need no
      // count.
      if (missing[static_cast<std::size_t>(j)] < v - mi - d) continue;
      const NCDataVector<float>& a = data[i];
      const NCDataVector<float>& b = data[j];
      int common = 0;
      for (int k = 1; k <= v; ++k)
        if (!IsNCMisVal(a[k]) && !IsNCMisVal(b[k])) ++common;
      if (common < d)
        throw NCError(CString(
            "Cluster analysis can not be performed on data where two rows have less than\nthe square root of the "
            "number of columns common non-missing elements."));
    }
  }
}

DendroGramNode* GetDendroGram(const NCDataMatrix<float>& data, ClusterDistanceCalculator& calculator,
                              NCProgress* progress, OvStreamSource* cache) {
  const int n = data.SizeRows();
  if (n < 1 || data.SizeColumns() < 1)
    throw NCError(CString("Cluster analysis can not be performed on data without rows or columns."));

  CString name;
  if (cache != nullptr) {
    name = GetCacheStreamName(data, calculator);
    if (DendroGramNode* stored = ReadCachedTree(*cache, name)) return stored;
  }

  if (progress != nullptr) {
    progress->SetRange(0, 10);
    progress->PushSubRange(0, 5);
  }
  std::vector<DendroGramNode*> trees;
  DendroGramNode* root = nullptr;
  try {
    if (data.GetNumMisVal() > 0) CheckClusterData(data);
    trees.reserve(static_cast<std::size_t>(n));
    // Row k becomes the item of the leaf at list position k - 1.
    for (int k = 1; k <= n; ++k) trees.push_back(new DendroGramNode(k));
    calculator.Init(data, progress);
    if (progress != nullptr) {
      progress->PopSubRange();
      progress->PushSubRange(5, 10);
      progress->SetText("Merging clusters");
      progress->SetRange(0, static_cast<float>(n));
    }
    int merges = 0;
    while (trees.size() >= 2) {
      int a = -1;
      int b = -1;
      const float height = calculator.FindNearestAndMerge(a, b);
      // With a as the lower position, erasing b does not move the joined tree: joining 1 and 3 of
      // four trees leaves the result at 1 in a list of three. The calculator's positions must
      // follow the same numbering.
      if (b < a) std::swap(a, b);
      if (a < 0 || a == b || b >= static_cast<int>(trees.size()))
        throw NCError(CString("Internal error in DendroGram::GetDendroGram"));
      // The join is made before the list changes, so that a failure leaves
      // every tree in the list to be released.
      DendroGramNode* joined =
          new DendroGramNode(height, trees[static_cast<std::size_t>(a)], trees[static_cast<std::size_t>(b)]);
      // The joined tree now owns both children, so neither may stay in the list, or the handler
      // would release it twice.
      trees[static_cast<std::size_t>(a)] = joined;
      trees.erase(trees.begin() + b);
      if (progress != nullptr) {
        ++merges;
        if (merges % 10 == 0) progress->SetValue(static_cast<float>(merges));
        if (progress->IsBreakPressed()) throw NCError(CString("Cluster analysis aborted."));
      }
    }
    root = trees.front();
    // Sorted before the cache is written, so the stored tree already has this order.
    root->SortBySize();
  } catch (...) {
    // The entries are separate roots, so together they release every node once.
    for (DendroGramNode* tree : trees) tree->Destroy();
    try {
      // Rethrown to select by type; std::bad_alloc must be caught before its base std::exception
      // to get its own message.
      throw;
    } catch (const Exception&) {
      throw;
    } catch (const std::bad_alloc&) {
      throw NCError(DistanceMemoryMessage(static_cast<unsigned>(n)));
    } catch (const std::exception& e) {
      throw NCError(CString(e.what()));
    } catch (...) {
      throw NCError(CString("Internal error in DendroGram::GetDendroGram"));
    }
  }

  if (cache != nullptr) WriteCachedTree(*cache, name, *root);
  if (progress != nullptr) progress->PopSubRange();
  return root;
}

}  // namespace DendroGram
