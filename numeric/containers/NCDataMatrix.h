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
#include <functional>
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
class NCSVD;

template <typename T>
class NCDataMatrix : public virtual UStreamBase {
public:
  OV_DECLARE_USTREAMABLE_DATA()

  typedef NCIntegralVector<int, -99> IndexVector;

  // Construction, assignment, destruction.
  NCDataMatrix();
  NCDataMatrix(int rows, int columns, T fill);
  // from.size() rows of columns cells, row i as SetRowsValues sets it from
  // from[i - 1] in a matrix of missing values (a null entry: a row of
  // missing values): the same cells and counts, but a tall table's rows are
  // filled as they are made, each once, instead of made missing first.
  static NCDataMatrix FromRows(int columns, const std::vector<const T*>& from);
  // The rows of data that places names (1-based), in that order, as
  // FromRows makes them; a place outside data gives a row of missing values.
  static NCDataMatrix FromRowPlaces(const NCDataMatrix& data, const IndexVector& places);
  // The cells of the columns `columns` (1-based, in that order) of a matrix
  // record at the stream's position, as `operator>>` would read the whole
  // matrix and then take those columns, into `picked` (every row, one
  // column per entry): a few responses of a wide table without a copy of
  // the table. A row record of the writer's layout is checked as the whole
  // read checks it, and only its cells up to the last column wanted are
  // read where the rest of the record is long enough to be worth a seek;
  // the picked columns' missing counts must be the record's own. False,
  // with picked left as it was, where the record is not readable or a
  // column is not in it.
  static bool ReadRecordColumns(std::istream& s, const std::vector<int>& columns, NCDataMatrix& picked);
  NCDataMatrix(const NCDataMatrix& other);
  NCDataMatrix& operator=(const NCDataMatrix& other);
  ~NCDataMatrix() override;
  void swap(NCDataMatrix& other);
  void Clear();
  // Whether nothing of this matrix's storage (its row array and the rows'
  // buffers) is held by another matrix or vector; the column counts are
  // then made its own as well (a row's worth of integers), so that the
  // whole may pass to another thread, whose changes of use counts no one
  // else sees.
  bool TakeStorageAlone();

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
  // Row i's cells from values[1..SizeColumns()], in place, with the missing
  // counts kept: what the counted element setter gives cell by cell, in one
  // sweep of the row.
  void SetRowValues(int i, const T* values);
  // Rows first.. first + values.size() - 1 as SetRowValues sets each from
  // values[k] (row first + k; a null entry leaves its row as it stands), by
  // blocks of rows on the thread team. The counts are whole numbers summed
  // per block, so they are those of the rows set one by one.
  void SetRowsValues(int first, const std::vector<const T*>& values);
  // Rows first.. first + count - 1 changed where they are: update(i, cells)
  // changes a copy of row i's cells (cells[1..SizeColumns()], a row's worth
  // of scratch that stays in the cache) and the row takes them as
  // SetRowValues sets them, by blocks of rows on the thread team with the
  // counts summed per block as SetRowsValues sums them. update runs on
  // several threads at once, each on rows of its own.
  void UpdateRowsValues(int first, int count, const std::function<void(int, T*)>& update);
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
  // Rebuilt from the rows that order names (1-based), in that order; a row
  // may repeat, a place outside the matrix gives a row of missing values.
  void RearrangeRows(const IndexVector& order);
  void ReduceColumns(const IndexVector& keep);
  void RemoveRows(const IndexVector& list);
  void LagColumn(int j, int lag);
  NCDataMatrix GetRowSubMatrix(int i1, int i2) const;

  // The rows split by group, as the rounds of a cross-validation use them:
  // (*kept)[g] gets the rows i whose groupOf[i] (i = 1..rows) is g and
  // (*others)[g] every other row, g = 0..groups-1, in row order and sharing
  // storage with this matrix's rows (either list may be null). Blocks of
  // rows run as tasks (TaskTeam.h), each block changing only its own rows'
  // use counts, so a split of a tall matrix costs no more than a share of
  // one pass over its row headers.
  void SplitRowsByGroup(const int* groupOf, int groups, std::vector<NCDataMatrix>* kept,
                        std::vector<NCDataMatrix>* others) const;
  // Empties matrices that SplitRowsByGroup made from this matrix with the
  // same groups, by the same blocks; their rows must be those the split
  // gave them (read, not replaced). A matrix that was copied meanwhile (or
  // changed shape) is only let go of, as its destructor would.
  void ReleaseRowsByGroup(const int* groupOf, int groups, std::vector<NCDataMatrix>* kept,
                          std::vector<NCDataMatrix>* others) const;

  // Releases what GetMatrixAsPointerPointer handed out with keep false.
  static void FreeMatrixPointerPointer(T** arrays, int rows);

  // ---- Kernels of numeric/linalg. Shapes that do not fit raise NCError.
  // Results honour a named Result target, which must have the result's
  // shape. Parallel loops take the team size of the threading control.

  // Statistics over present cells (sums in double); -99 when a value cannot
  // be formed.
  double GetMean() const;
  double GetSS() const;
  double GetSSAroundColumnMeans() const;
  double GetColumnMean(int j) const;
  double GetColumnSS(int j, double centre) const;
  // Every column's GetColumnSS in one pass over the rows (index 0 unused):
  // the same sums, without a strided walk per column.
  std::vector<double> GetColumnsSS(double centre) const;
  // The GetColumnsSS(0) that SubtractFromColumns(shift) would leave, with
  // its bits, without changing the matrix (one read, no write). False,
  // with ss untouched, where that change would turn a cell missing or
  // where the matrix has missing cells or shift a missing value.
  bool GetColumnsSSAfterShift(const std::vector<double>& shift, std::vector<double>& ss) const;
  // GetColumnsSS(0) and each row's sum of squares (rowSS[i] for row i,
  // index 0 unused, added in column order as a plain loop adds them) of a
  // complete float matrix of more than 16 columns, with their bits, from a
  // single read of each row (in row order, on the calling thread). False,
  // with both left as they were, for any other matrix.
  bool GetColumnsAndRowsSS(std::vector<double>& columnSS, std::vector<double>& rowSS) const;
  // Every column's GetColumnMean in one pass over the rows (index 0 unused).
  std::vector<double> GetColumnsMean() const;
  double GetColumnStdDev(int j, float degreesOfFreedom) const;  // <= 0: n - 1
  // Every column's GetColumnStdDev, the same bits, in two passes over the
  // rows (index 0 unused).
  std::vector<double> GetColumnsStdDev(float degreesOfFreedom) const;
  double GetColumnSkewness(int j, int degreesOfFreedom) const;
  double GetColumnSkewnessTest(int j, int degreesOfFreedom) const;
  double GetColumnKurtosis(int j) const;
  double GetColumnMedian(int j) const;
  void GetColumnMinMax(int j, T& min, T& max) const;
  void GetRowMinMax(int i, T& min, T& max) const;
  // Uncentred correlation of every column with v (one entry per row).
  NCDataVector<T> GetColumnCorrelation(const NCDataVector<T>& v) const;
  // Grid-count density of every column as a point in the space of the rows,
  // scaled to 0..1; bins and levels below 1 are chosen from the shape.
  NCDataVector<T> GetDensity(int bins, int levels, bool shifted) const;

  // NIPALS regressions: every column on t (one entry per row) gives one
  // coefficient per column; every row on p (one entry per column) gives one
  // per row. Missing cells are skipped pair by pair; the Fix forms bound
  // the denominator below by a third of the regressor's sum of squares.
  NCDataVector<T> RegressColumns(const NCDataVector<T>& t) const;
  NCDataVector<T> SpecialNipalsRegressColumnsFix(const NCDataVector<T>& t) const;
  // Columns whose entry of groupVector (may be null) is excludedGroup stay -99.
  NCDataVector<T> SpecialNipalsRegressColumnsFix(const NCDataVector<T>& t, const IndexVector* groupVector,
                                                 int excludedGroup) const;
  NCDataVector<T> RegressRows(const NCDataVector<T>& p) const;
  NCDataVector<T> SpecialNipalsRegressRowsFix(const NCDataVector<T>& p, const IndexVector* groupVector = nullptr,
                                              int excludedGroup = -1) const;
  // Shown the rows of a pass while they are in the cache: Visit(block,
  // first, last) for rows first..last of the pass's block of rows block
  // (the blocks of NCRowsPerTask(min(columns, 2048), rows)), each block's
  // rows in order and by one thread, blocks on any threads at once.
  class RowVisitor {
  public:
    virtual void Visit(int block, int first, int last) = 0;

  protected:
    ~RowVisitor() = default;
  };
  // Both regressions of one NIPALS iteration in a single read of the
  // matrix: t = SpecialNipalsRegressRowsFix(p, groupVector, excludedGroup)
  // and next = SpecialNipalsRegressColumnsFix(t, groupVector,
  // excludedGroup), with the same bits as the two calls. A visitor is shown
  // every row once when the fast form for complete float data runs, and
  // none or some of them otherwise. With lastBlocksFirst the blocks of rows
  // are taken from the last to the first, each block's rows still in order
  // and the blocks' sums still added in block order (the same bits): an
  // iteration that goes the other way than the pass before it starts on the
  // rows that pass read last, which may still be in the processor's cache.
  void SpecialNipalsRegressRowsThenColumnsFix(const NCDataVector<T>& p, const IndexVector* groupVector,
                                              int excludedGroup, NCDataVector<T>& t, NCDataVector<T>& next,
                                              RowVisitor* visitor = nullptr, bool lastBlocksFirst = false) const;
  // Its fast form for complete data; false when it does not apply.
  bool CompleteRowsThenColumns(const NCDataVector<T>& p, const IndexVector* groupVector, int excludedGroup,
                               NCDataVector<T>& t, NCDataVector<T>& next, RowVisitor* visitor = nullptr,
                               bool lastBlocksFirst = false) const;
  // The same two regressions for a complete float matrix and a complete p
  // (no groups), summed in float over a few products at a time (see
  // numeric/linalg/FloatNipalsKernels.h): half the instructions per cell,
  // results equal to the double kernels' to float rounding, the same bits on
  // any number of threads. False, having changed nothing, when it does not
  // apply or a score cannot be formed.
  bool NipalsRowsThenColumnsInFloat(const NCDataVector<T>& p, NCDataVector<T>& t, NCDataVector<T>& next,
                                    bool lastBlocksFirst = false) const;
  NCDataVector<T> SpecialNipalsRegressRowsFixWithExclude(const NCDataVector<T>& p, int group, int groups) const;
  // The column with the largest sum of squares (the first of those within
  // a millionth of it), holes filled; columnSS[j], when given, are the
  // columns' sums of squares (slot 0 unused) formed by the caller from
  // these very cells.
  NCDataVector<T> GetNIPALSStartColumn(const std::vector<double>* columnSS = nullptr) const;

  // Element-wise, row-wise and column-wise arithmetic. A result that is not
  // a finite value of T is stored as missing, and every count stays exact.
  NCDataMatrix operator+(const NCDataMatrix& b) const;
  NCDataMatrix operator-(const NCDataMatrix& b) const;
  NCDataMatrix& operator+=(const NCDataMatrix& b);
  NCDataMatrix& operator-=(const NCDataMatrix& b);
  NCDataMatrix operator*(double x) const;
  NCDataMatrix DotPreMultiplyVector(const NCDataVector<T>& v) const;  // column j times v(j)
  NCDataMatrix DotMultiplyVector(const NCDataVector<T>& v) const;     // row i times v(i)
  NCDataMatrix DotPreDivideVector(const NCDataVector<T>& v) const;    // column j by v(j)
  NCDataMatrix DotDivideVector(const NCDataVector<T>& v) const;       // row i by v(i)
  NCDataMatrix& TransformToColumnScaled(NCDataVector<T>& v);
  NCDataMatrix& TransformToDotSubRowVector(const NCDataVector<T>& v);
  void SubtractFromColumn(int j, double x);
  // SubtractFromColumn(j, x[j]) and MultiplyColumn(j, x[j], j) for every
  // column j = 1 .. SizeColumns() (x[0] unused), in one pass over the rows
  // with the same results.
  void SubtractFromColumns(const std::vector<double>& x);
  void MultiplyColumnsBy(const std::vector<double>& x);
  // SubtractFromColumns(shift) and then MultiplyColumnsBy(factors), with the
  // same results, in one pass over the rows where neither holds a missing
  // value.
  void ShiftAndMultiplyColumns(const std::vector<double>& shift, const std::vector<double>& factors);
  void MultiplyRow(int a, double x, int b);
  void MultiplyColumn(int a, double x, int b);
  void MultiplyColumns(int c1, int c2, int d);
  NCDataMatrix& AddVprimV(const NCDataVector<T>& u, const NCDataVector<T>& v, float f);  // += f u v'
  // Rows sorted into slots (row i into slot[i - 1], 0 <= slot < slots) for
  // AddVprimVThenSums, which sets sums[s * columns + j - 1] to the sum over
  // the rows i of slot s of t(i) * (i, j).
  struct SlotSums {
    const int* slot = nullptr;
    int slots = 0;
    std::vector<double> sums;
  };
  // AddVprimV(u, v, f), then what GetSS() and SpecialNipalsRegressColumnsFix(t)
  // give on the result, with their bits, from the same read of each row
  // while it is in the cache: a NIPALS deflation and the next component's
  // first regression in one pass instead of three. The update is always
  // made; the sums only for complete float data (this, u, v and t without
  // missing values, none arising): otherwise false, and ss, regression and
  // bySlot's sums are left as they were. bySlot's sums (when given) are
  // formed by blocks of rows fixed by the shape, added in block order; a
  // slot out of range leaves them empty.
  // The squares of the result summed by row and by column (GetColumnsAndRowsSS's
  // sums, with its bits): rows[i] for row i from the same read; columns[j]
  // in row order, on a team each block of rows adding its own rows, just
  // updated, to the strips of the sums handed on from the block before;
  // index 0 unused.
  struct Squares {
    std::vector<double> rows, columns;
  };
  bool AddVprimVThenSums(const NCDataVector<T>& u, const NCDataVector<T>& v, float f, const NCDataVector<T>& t,
                         double& ss, NCDataVector<T>& regression, SlotSums* bySlot = nullptr,
                         Squares* squares = nullptr);
  // AddVprimV(u, v, f) and the squares alone, with the bits
  // AddVprimVThenSums gives them, for a deflation whose next regression
  // and total are not wanted: the same read of each row, without their
  // work. False, with the update made, where they do not apply.
  bool AddVprimVThenSquares(const NCDataVector<T>& u, const NCDataVector<T>& v, float f, Squares& squares);
  // What AddVprimVThenSums forms after its update, on this matrix as it
  // stands: GetSS() and SpecialNipalsRegressColumnsFix(t) with their bits,
  // and bySlot's sums, from one read of each row, for a first component
  // whose start no deflation prepared. Changes nothing; false, with ss,
  // regression and bySlot's sums as they were, where the sums do not apply.
  // With squares, also this matrix's squares as AddVprimVThenSums forms
  // those of its result (GetColumnsAndRowsSS's bits) from the same read.
  bool SumsForRegressionOn(const NCDataVector<T>& t, double& ss, NCDataVector<T>& regression,
                           SlotSums* bySlot = nullptr, Squares* squares = nullptr) const;
  NCDataMatrix& TransformToAdd_V_x_Vt(const NCDataVector<T>& u, const NCDataVector<T>& v);
  NCDataMatrix& TransformToSub_V_x_Vt(const NCDataVector<T>& u, const NCDataVector<T>& v);
  NCDataMatrix SNV() const;

  // Products; a cell sums the pairs where both factors are present and is
  // missing when there is none.
  NCDataMatrix operator*(const NCDataMatrix& b) const;
  NCDataMatrix MatrixMultiply(const NCDataMatrix& b, bool transposeThis, bool transposeOther) const;
  NCDataVector<T> operator*(const NCDataVector<T>& v) const;  // A v
  NCDataVector<T> PreMultiply(const NCDataVector<T>& v) const;  // v'A
  NCDataMatrix& TransformToMprim_mul_M();                       // A := A'A
  NCDataMatrix& Transpose();

  // Decompositions (numeric/linalg/NCDataMatrixDecomposition.cpp). The SVD
  // needs at least as many rows as columns; the caller owns what it gets.
  NCSVD<T>* GetSVD() const;
  // Decomposes this heap matrix itself, whose ownership passes to the result.
  NCSVD<T>* TransformToSVD();
  // Square and complete matrices only; false when a row is entirely zero.
  bool TransformToInverse();
  // (X X')^-1 X Y' with X = this (regressors by observations) and Y
  // (responses by observations); zeros when either has missing values.
  NCDataMatrix GetRegressionCoefficients(const NCDataMatrix& y) const;

protected:
  // Decomposes *a in place (it becomes U) unless it has missing values.
  static NCSVD<T>* SVD(NCDataMatrix* a);
  static void RegressOneColumn(T* values, int j, const NCDataMatrix& x, const NCDataVector<T>& t, double ss,
                               int pattern, int& counter);
  static void SpecialNipalsRegressOneColumnFix(T* values, int j, const NCDataMatrix& x, const NCDataVector<T>& t,
                                               double ss, int pattern, int& counter);
  // One row of AddVprimV: mode bit 0 this has missing cells, bit 1 v has.
  static void AddFV(NCDataMatrix& m, T factor, const T* v, int mode, int i, int& counter, int* columnCounts);
  NCDataMatrix MultiplyTransposeThis(const NCDataMatrix& b) const;   // A'B
  NCDataMatrix MultiplyTransposeOther(const NCDataMatrix& b) const;  // A B'
  NCDataMatrix MultiplyTransposeBoth(const NCDataMatrix& b) const;   // A'B'
  NCDataVector<T> PreMultiplyMisVal(const NCDataVector<T>& v) const;
  NCDataVector<T> PreMultiplyNonMisVal(const NCDataVector<T>& v) const;

private:
  // Sets the column counts and the total from the rows' own counts.
  void RecountColumnMisVal();
  // The named matrix target checked against the shape, or a new matrix.
  void TakeReturnMatrix(MatrixDestroyer<T>& holder, int rows, int columns) const;
  // A result computed aside: returned as it is, or copied into the named
  // target, which must have its shape.
  NCDataMatrix DeliverResult(NCDataMatrix& computed) const;
  // The named vector target (given length n when it differs), or a new one.
  void TakeReturnVector(VectorDestroyer<T>& holder, int n) const;
  // Fills the result (the named target or a new matrix of this shape)
  // with op(i, j, cell) for every cell; op gives the marker for missing.
  template <typename CellOp>
  NCDataMatrix MapCells(CellOp op) const;
  // Replaces every cell by op(i, j, cell) in place.
  template <typename CellOp>
  void MapCellsInPlace(CellOp op);
  // The column regressions' shared body.
  NCDataVector<T> RegressColumnsBody(const NCDataVector<T>& t, bool floored, const IndexVector* groupVector,
                                     int excludedGroup) const;
  NCDataVector<T> RegressRowsBody(const NCDataVector<T>& p, int mode, const IndexVector* groupVector, int group,
                                  int groups) const;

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
  // AddVprimVThenSums; without t, the squares alone (AddVprimVThenSquares).
  // Without update, u, v and f are not looked at and nothing is changed.
  bool AddVprimVThenSumsBody(const NCDataVector<T>& u, const NCDataVector<T>& v, float f, const NCDataVector<T>* t,
                             double* ss, NCDataVector<T>* regression, SlotSums* bySlot, Squares* squares,
                             bool update = true);
  // A tall table's rows 1..rows of columns cells, made by blocks of
  // blockRows rows on the team, each with the room a row made on its own
  // has and its cells fill, then given to set(row, i).
  template <typename Set>
  static NCDataVector<T>* MakeFilledRows(int rows, int columns, int blockRows, T fill, const Set& set);
  // Gives every present cell of column j change(cell, j) in one pass over
  // the rows, a float row without missing cells through change.Row where it
  // can (x[0] unused); a column whose x[j] is missing becomes missing.
  template <typename CellChange>
  void ChangeColumns(const std::vector<double>& x, const char* operation, CellChange change);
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
