/*
 * Turns text reference files into structs, converts between std::vector and the library's vectors,
 * and measures how far two results lie apart. The two readers build vectors of FilterReference and
 * TransformReference, whose plain std::vector members go through MakeVector or MakeBasis before
 * the library can take them. ToStd leads back. The library's vectors count from 1 and std::vector
 * from 0, so each conversion shifts the index by one.
 */
#pragma once
// Shared pieces of the wavelet tests: the reference files written by
// reference/wavelet_reference.py, vector helpers, and a probe that opens
// the protected steps of Wavelet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/wavelet/Wavelet.h"

namespace wavelet_test {

// One line of filters.txt: family, order and length, then four runs of length numbers each, in the
// order the vectors are declared.
struct FilterReference {
  int family = 0;
  int order = 0;
  int length = 0;
  std::vector<double> decLow, decHigh, recLow, recHigh;
};

struct TransformReference {
  std::string name;
  int family = 0;
  int order = 0;
  int mode = 0;
  bool pad = false;
  std::vector<float> signal;
  std::vector<double> coefficients;
  std::vector<bool> basis;  // best-basis cases only
};

inline std::string DataPath(const char* file) { return std::string(OZ_TEST_DATA_DIR) + "/wavelet/" + file; }

// A file that can't be opened gives an empty result rather than an error, so a caller looping over
// the result would then run no cases.
inline std::vector<FilterReference> ReadFilterReferences() {
  std::vector<FilterReference> result;
  std::ifstream in(DataPath("filters.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    FilterReference ref;
    fields >> ref.family >> ref.order >> ref.length;
    for (auto* target : {&ref.decLow, &ref.decHigh, &ref.recLow, &ref.recHigh}) {
      target->resize(static_cast<std::size_t>(ref.length));
      for (double& v : *target) fields >> v;
    }
    // A line with too few or unreadable numbers leaves the stream failed and is dropped whole.
    // Extra numbers at the end go unnoticed.
    if (fields) result.push_back(ref);
  }
  return result;
}

// Each "case" line starts a new entry, and the keyed lines after it fill the latest one. Data
// lines before the first case are skipped, as are unknown keys.
inline std::vector<TransformReference> ReadTransformReferences() {
  std::vector<TransformReference> result;
  std::ifstream in(DataPath("transforms.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key;
    fields >> key;
    int count = 0;
    if (key == "case") {
      TransformReference ref;
      int pad = 0;
      fields >> ref.name >> ref.family >> ref.order >> ref.mode >> pad;
      ref.pad = pad != 0;
      result.push_back(ref);
    } else if (key == "signal" && !result.empty()) {
      fields >> count;
      result.back().signal.resize(static_cast<std::size_t>(count));
      for (float& v : result.back().signal) fields >> v;
    } else if (key == "coefficients" && !result.empty()) {
      fields >> count;
      result.back().coefficients.resize(static_cast<std::size_t>(count));
      for (double& v : result.back().coefficients) fields >> v;
    } else if (key == "basis" && !result.empty()) {
      // The count comes first, so "basis 3 1 0 1" gives true, false, true. Flags pass through an
      // int because vector<bool> has no real bool elements to bind a reference to.
      fields >> count;
      for (int i = 0; i < count; ++i) {
        int flag = 0;
        fields >> flag;
        result.back().basis.push_back(flag != 0);
      }
    }
  }
  return result;
}

inline NCDataVector<float> MakeVector(const std::vector<float>& values) {
  NCDataVector<float> v(static_cast<int>(values.size()), 0.0f);
  for (std::size_t i = 0; i < values.size(); ++i) v(static_cast<int>(i) + 1, values[i]);
  return v;
}

inline std::vector<float> ToStd(const NCDataVector<float>& v) {
  std::vector<float> values;
  for (int i = 1; i <= v.Size(); ++i) values.push_back(v[i]);
  return values;
}

// A smooth signal with some texture, length n.
inline NCDataVector<float> TestSignal(int n, double phase = 0.0) {
  NCDataVector<float> v(n, 0.0f);
  // The phase moves only the sine term; the slope and the cosine stay the same for every phase.
  for (int i = 1; i <= n; ++i)
    v(i, static_cast<float>(3.0 * std::sin(0.37 * i + phase) + 0.05 * i + 0.5 * std::cos(2.1 * i)));
  return v;
}

inline BoolVector MakeBasis(const std::vector<bool>& flags) {
  BoolVector basis(static_cast<int>(flags.size()), false);
  for (std::size_t i = 0; i < flags.size(); ++i) basis(static_cast<int>(i) + 1) = flags[i];
  return basis;
}

// The largest difference between two vectors, relative to b's largest
// magnitude (at least 1).
inline double RelativeDifference(const NCDataVector<float>& a, const NCDataVector<float>& b) {
  // Infinity makes a size mismatch fail any upper bound a test sets.
  if (a.Size() != b.Size()) return INFINITY;
  double scale = 1.0;
  double worst = 0.0;
  // Only b sets the scale, so pass the expected values second. With b = {0, 4} and a = {1, 4} the
  // result is 1 / 4 = 0.25; with b = {0, 0.5} and a = {0.25, 0.5} the scale stays 1 and the result
  // is 0.25.
  for (int i = 1; i <= b.Size(); ++i) scale = std::max(scale, static_cast<double>(std::fabs(b[i])));
  for (int i = 1; i <= b.Size(); ++i) worst = std::max(worst, static_cast<double>(std::fabs(a[i] - b[i])));
  return worst / scale;
}

// Owns a filter pair for the length of a test.
struct FilterHolder {
  Wavelet::WaveletFilters filters;
  explicit FilterHolder(const Wavelet::WaveletFilters& f) : filters(f) {}
  // A copy would have its own destructor and call CleanUp a second time for the same pair.
  FilterHolder(const FilterHolder&) = delete;
  FilterHolder& operator=(const FilterHolder&) = delete;
  ~FilterHolder() { filters.CleanUp(); }
};

struct FamilyOrder {
  Wavelet::WaveletFunctionType family;
  int order;
};

// Every family and order the library offers.
inline std::vector<FamilyOrder> AllFamilyOrders() {
  std::vector<FamilyOrder> all;
  for (int family = 0; family <= 9; ++family) {
    const auto type = static_cast<Wavelet::WaveletFunctionType>(family);
    // Orders count from 1, and a family reporting zero orders adds nothing.
    for (int order = 1; order <= Wavelet::GetNumFunctionOrder(type); ++order) all.push_back({type, order});
  }
  return all;
}

inline std::string Describe(const FamilyOrder& fo) {
  return std::string(Wavelet::WaveletFunctionStr(fo.family)) + " " +
         Wavelet::GetFunctionOrderName(fo.family, fo.order);
}

// Opens the protected steps for the tests that exercise them one by one.
struct WaveletProbe : public Wavelet {
  using Wavelet::CalcEntropy;
  using Wavelet::GetBestBasisTree;
  using Wavelet::MakeEntropyTree;
  using Wavelet::PadVector;
  using Wavelet::SubBackwardTransform;
  using Wavelet::SubForwardTransform;
};

}  // namespace wavelet_test
