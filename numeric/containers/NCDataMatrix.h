#pragma once
// The numeric matrix of the system (float and double): rows of data vectors
// with missing values (-99), counted per row, per column and in total.
//
// Copies share the row storage and the column counts until one of them
// changes; below that, each row shares its element buffer copy-on-write, so
// a change copies only the rows it writes. Use counts are plain integers: a
// matrix and everything that shares its storage is changed by one thread at
// a time, and parallel kernels read rows by reference (never copying a
// container inside a parallel region).
//
// Stored as the record "NCDM" version 4: tag, base record, then a stream
// directory with the row count (entry 0), the column count (1), the total
// missing count (2), the rows as "NCDV" records (3, only when there are
// rows) and the column counts as an "NCIV" record (4).
#include <iosfwd>
#include <vector>

#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCIntegralVector.h"

// Holder of the matrix an operation writes its result into, and whether the
// holder owns (and so deletes) it.
template <typename T>
struct MatrixDestroyer {
  NCDataMatrix<T>* matrix = nullptr;
  bool owner = true;

  MatrixDestroyer() = default;
  MatrixDestroyer(const MatrixDestroyer&) = delete;
  MatrixDestroyer& operator=(const MatrixDestroyer&) = delete;
  ~MatrixDestroyer();
};

template <typename T>
class NCDataMatrix : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCIntegralVector<int, -99> IndexVector;

  // Construction, assignment, destruction.
  NCDataMatrix();
  NCDataMatrix(int rows, int columns, T fill);
  NCDataMatrix(const NCDataMatrix& other);
  NCDataMatrix& operator=(const NCDataMatrix& other);
  ~NCDataMatrix() override;
  void swap(NCDataMatrix& other);
  void Clear();

  // Size, counts and access.
  int SizeRows() const { return rows; }
  int SizeColumns() const { return columns; }
  int GetRowCapacity() const { return rowCapacity; }
  int GetNumMisVal() const { return numMisVal; }
  int GetColumnMisVal(int j) const { return (*columnMisVal)[j]; }
  const NCDataVector<T>& operator[](int i) const { return rowData[i]; }
  const NCDataVector<T>* begin() const { return rowData ? rowData + 1 : nullptr; }
  const NCDataVector<T>* end() const { return rowData ? rowData + 1 + rows : nullptr; }
  const NCDataVector<T>& back() const { return rowData[rows]; }
  // Row i for modification. Changes made through it bypass the column
  // counts: use the counted setter below where missing cells may change.
  NCDataVector<T>& operator()(int i);
  // The counted element setter; returns value.
  T operator()(int i, int j, T value);

  void ForceUnlink();

  // Result targets for the next operation that produces a matrix or vector.
  const NCDataMatrix& Result(NCDataMatrix* target) const;
  NCDataMatrix& Result(NCDataMatrix* target);
  const NCDataMatrix& Result(NCDataVector<T>* target) const;
  NCDataMatrix& Result(NCDataVector<T>* target);

  void SetAllValues(T value);
  bool operator==(const NCDataMatrix& other) const;
  bool operator!=(const NCDataMatrix& other) const { return !(*this == other); }

  // Capacity and size.
  void ReserveRows(int n);
  void ReserveColumns(int n);
  NCDataMatrix& SetSize(int rows, int columns);  // all missing unless the size is kept
  NCDataMatrix& Resize(int rows, int columns);   // keeps the overlap

  // Whole rows and columns.
  void InsertRows(int pos, int n);
  void InsertColumns(int pos, int n);
  void RemoveRows(int pos, int n);
  void RemoveColumns(int pos, int n);

  // Single rows and columns.
  NCDataVector<T> GetColumn(int j) const;
  void SetRow(int i, const NCDataVector<T>& v);
  void SetRow(int i, T value);
  void SetColumn(int j, T value);
  void SetColumn(int j, const T* values);  // values[1..rows]
  void SetColumn(int j, const NCDataVector<T>& v);
  void CopyRow(int a, int b);
  void CopyColumn(int from, int to);
  void CopyColumn(int to, const NCDataMatrix& other, int from);
  void CopyContent(const NCDataMatrix& other);
  void InsertRow(int pos, const NCDataVector<T>& v);
  NCDataVector<T>* push_back(const NCDataVector<T>& v);
  void InsertColumn(int pos, const NCDataVector<T>& v);
  void InsertColumns(int pos, const NCDataMatrix& other);
  void ConcatRows(const NCDataMatrix& other);
  void ConcatColumns(const NCDataMatrix& other);
  void SwapRows(int a, int b);
  void SwapColumns(int a, int b);
  void RearrangeColumns(const std::vector<int>& order);
  void ReduceColumns(const IndexVector& keep);
  void RemoveRows(const IndexVector& list);
  void LagColumn(int j, int lag);
  NCDataMatrix GetRowSubMatrix(int i1, int i2) const;

  // Releases what GetMatrixAsPointerPointer handed out with keep false.
  static void FreeMatrixPointerPointer(T** arrays, int rows);

protected:
  // Persistence.
  bool UStreamableStartWrite(std::ostream& s) override;
  bool UStreamableStartRead(std::istream& s) override;
  void UStreamableReset() override;
  bool UStreamableWrite(std::ostream& s);
  bool UStreamableRead(std::istream& s);
  bool UStreamableWriteBases(std::ostream& s);
  bool UStreamableReadBases(std::istream& s);
  bool ReadStreamDirectory(std::istream& s);

  void Unlink() {
    if (*useCount > 1) UnlinkMe();
  }
  void UnlinkMe();
  void SetNoMisVal();

  void GetReturnMatrix(MatrixDestroyer<T>& holder, int rows, int columns) const;
  void GetReturnVector(VectorDestroyer<T>& holder, int n) const;

  // Row i's element array at entry i (element j at index j). With keep the
  // matrix keeps the arrays and the caller frees only the pointer array
  // (delete[]). Without keep the caller owns copies of the rows, released
  // with FreeMatrixPointerPointer, and the matrix is left empty.
  static T** GetMatrixAsPointerPointer(NCDataMatrix& matrix, bool keep);

private:
  // The column counts, un-shared for writing; entry j at index j.
  int* ColumnCounts();
  // Frees the shared unit when this matrix was its last holder.
  void Release();
  // Fresh, unshared, empty storage.
  void MakeEmpty();
  // Takes the other matrix's complete state (used by the readers).
  void Adopt(NCDataMatrix& other);
  // Checks a matrix read from a stream: lengths and counts agree.
  bool IsConsistent() const;
  // The older layouts (versions 1 to 3).
  bool ReadInline(std::istream& s);

  bool written = false;
  int* useCount = nullptr;
  int columns = 0;
  int rows = 0;
  NCDataVector<T>* rowData = nullptr;
  IndexVector* columnMisVal = nullptr;
  int numMisVal = 0;
  int rowCapacity = 0;
  mutable NCDataVector<T>* resultVector = nullptr;
  mutable NCDataMatrix* resultMatrix = nullptr;
};

template <typename T>
MatrixDestroyer<T>::~MatrixDestroyer() {
  if (owner) delete matrix;
}

void swap(NCDataMatrix<float>& a, NCDataMatrix<float>& b);

extern template class NCDataMatrix<float>;
extern template class NCDataMatrix<double>;
