#pragma once
// A model's (or prediction's) store of derived matrices that are expensive to
// rebuild and asked for again and again by plots and lists: residuals,
// correlations, back-transformed predictions. Keyed by the kind of matrix and
// its indices. Whether anything is kept at all is the project's cache state,
// asked on every access, so switching it off takes effect at once.
//
// The pattern of every user: build the key; when GetCachedMatrix gives a
// matrix, copy it at once (a later CacheMatrix for the key or ClearCache
// releases it); otherwise compute, CacheMatrix, and return the computed one.
#include <map>
#include <memory>

#include "utilities/OvPointer.h"

template <typename T>
class NCDataMatrix;
class NCProjectBase;

class MatrixID {
public:
  // The kinds of matrix in use; the numbers are fixed.
  enum Type : int {
    XLeverages = 1,
    YLeverages = 2,
    RawXResiduals = 3,
    RawYResiduals = 4,
    PredictionYResiduals = 5,
    WStar = 6,
    PredictedY = 7,
    PredictedYUnscaled = 8,
    PredictedYBackTransformed = 9,
    CVYPredictions = 10,
    XScalingWeights = 14,
    YScalingWeights = 15,
    XOffsets = 16,
    YOffsets = 17,
    RMSEP = 18,
    RMSEE = 19,
    LowerStdErrorBounds = 20,
    UpperStdErrorBounds = 21,
    RegressionCoefficients = 22,
    PCorrelation = 23,
    CCorrelation = 24,
    WCorrelation = 25,
    WStarCorrelation = 26,
    CVPredictionErrors = 28,
    TreatedBatchY = 29,
    DatasetBatchY = 30,
    PredictionXVariables = 31,
    O2PLSCVYPredictions = 32,
    // O2PLS: the variance and mean of the orthogonal scores share a kind.
    O2PLSOrthoScoreStatistics = 33,
    O2PLSOrthoPCorrelation = 34
  };

  // first: as a rule the number of components, 0 when the kind has none;
  // second: a variable, column or round index where the kind needs one.
  MatrixID(int first, Type type, int second = 0) : m_first(first), m_second(second), m_type(type) {}

  int GetFirst() const { return m_first; }
  int GetSecond() const { return m_second; }
  Type GetType() const { return m_type; }

  // By type, then first, then second index.
  bool operator<(const MatrixID& other) const;
  bool operator==(const MatrixID& other) const {
    return m_first == other.m_first && m_second == other.m_second && m_type == other.m_type;
  }
  bool operator!=(const MatrixID& other) const { return !(*this == other); }

private:
  int m_first;
  int m_second;
  Type m_type;
};

class MatrixCache {
public:
  // The project is not owned; null keeps nothing.
  explicit MatrixCache(const NCProjectBase* project);
  // A copy shares the source's matrices (they never change once cached)
  // in a map of its own.
  MatrixCache(const MatrixCache& other);
  MatrixCache& operator=(const MatrixCache& other);
  ~MatrixCache();

  // Null when the project's cache state is off or nothing is kept under the
  // key; the matrix stays owned by the cache.
  const NCDataMatrix<float>* GetCachedMatrix(MatrixID id) const;
  // Keeps a copy of the matrix under the key, replacing what was there; does
  // nothing when the cache state is off or the matrix is null.
  void CacheMatrix(const MatrixID& id, const NCDataMatrix<float>* matrix);
  void ClearCache();

  // For an owner whose project goes away or changes.
  void SetProject(const NCProjectBase* project) { m_project = project; }
  // Entries kept, whatever the cache state (diagnostics and tests).
  std::size_t Size() const { return m_map->size(); }

private:
  using Entries = std::map<MatrixID, OvPointer<NCDataMatrix<float>>>;

  bool IsOn() const;

  std::unique_ptr<Entries> m_map;
  const NCProjectBase* m_project;
};
