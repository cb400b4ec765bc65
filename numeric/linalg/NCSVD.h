#pragma once
// A singular value decomposition A = U diag(W) V' of an m x n matrix with
// m >= n: U is m x n, W has n entries, V is n x n, none of them with missing
// values. Only NCDataMatrix's decomposition fills one in (through
// SVDBuilder); whoever receives it owns it, and it is not copied.
#include <cstdint>

#include "numeric/containers/NCDataMatrix.h"

template <typename T>
class NCSVD {
public:
  enum Status : std::int32_t {
    Ok = 0,
    MissingValues = 1,  // the matrix had missing values; nothing computed
    NotConverged = 2,   // the iteration limit was reached; no parts
    TooFewRows = 3,     // fewer rows than columns; nothing computed
  };

  virtual ~NCSVD();
  NCSVD(const NCSVD&) = delete;
  NCSVD& operator=(const NCSVD&) = delete;

  Status GetStatus() const { return status; }
  // Null unless the status is Ok.
  const NCDataMatrix<T>* GetU() const { return status == Ok ? U : nullptr; }
  const NCDataMatrix<T>* GetV() const { return status == Ok ? V : nullptr; }
  const NCDataVector<T>* GetW() const { return status == Ok ? W : nullptr; }
  bool IsSorted() const { return sorted; }

  // Largest singular value first, with the columns of U and V; equal values
  // keep their order.
  void Sort();
  // Sorts, then drops the singular values that are not positive with their
  // columns of U and V (V is then no longer square).
  void RemoveZeroSingularValues();
  // The pseudo-inverse V diag(1/W) U', owned by the caller. Null when the
  // decomposition failed, or (unless limit is the missing value, which skips
  // the checks) when V is not square, the smallest singular value is 0 or
  // the condition number W(1)/W(n) exceeds limit.
  NCDataMatrix<T>* GetInverse(float limit);

protected:
  NCSVD();

  NCDataMatrix<T>* V;
  NCDataVector<T>* W;
  NCDataMatrix<T>* U;
  Status status;
  bool sorted;

  friend class NCDataMatrix<T>;
};

// The one way to a populated NCSVD: the decomposition creates this and
// fills in its fields.
template <typename T>
class SVDBuilder : public NCSVD<T> {
public:
  SVDBuilder() = default;
};

extern template class NCSVD<float>;
extern template class NCSVD<double>;
extern template class SVDBuilder<float>;
extern template class SVDBuilder<double>;
