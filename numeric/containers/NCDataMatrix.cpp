#include "numeric/containers/NCDataMatrix.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ios>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "numeric/containers/GetNewCapacity.h"
#include "numeric/containers/BufferBlock.h"
#include "numeric/containers/IntPool.h"
#include "numeric/containers/LargeBlocks.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/ReadFromStreamDir.h"
#include "numeric/containers/TaskTeam.h"
#include "numeric/containers/ThreadingControl.h"
#include "numeric/linalg/KernelSupport.h"
#include "streams/persist/BytesLeft.h"
#include "streams/persist/MemoryAtOffset.h"
#include "streams/persist/PutArea.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

namespace {

// Row arrays: slot 0 unused, rows in slots 1..capacity. The number of
// constructed slots is kept in front of the array, so that an array can be
// filled by copying rows straight into raw slots (SplitRowsByGroup) instead
// of making empty rows first and dropping them again.
constexpr std::size_t kRowArrayHead = alignof(std::max_align_t);

template <typename T>
NCDataVector<T>* RawRows(std::size_t slots) {
  static_assert(alignof(NCDataVector<T>) <= kRowArrayHead, "row array head too small");
  if (slots > (SIZE_MAX - kRowArrayHead) / sizeof(NCDataVector<T>)) throw std::bad_alloc();
  char* block = static_cast<char*>(NCLargeBlocks::Allocate(kRowArrayHead + slots * sizeof(NCDataVector<T>)));
  if (block == nullptr) throw std::bad_alloc();
  *reinterpret_cast<std::size_t*>(block) = 0;
  return reinterpret_cast<NCDataVector<T>*>(block + kRowArrayHead);
}

template <typename T>
std::size_t& ConstructedRows(NCDataVector<T>* rows) {
  return *reinterpret_cast<std::size_t*>(reinterpret_cast<char*>(rows) - kRowArrayHead);
}

int RowsPerMakeTask(int columns);

// The fewest blocks of rows made or freed on the team. A job of fewer (a
// one-column matrix of ten thousand rows is six) costs its start and the
// wait for the team's last thread more than its blocks' work, which is a
// few microseconds each; on a loaded machine a team thread that is not
// running holds the job up by its time slice. Its blocks then run one
// after the other on the calling thread, each as a task would.
constexpr int kLeastTeamRowBlocks = 8;

bool RowBlocksOnTeam(int blocks) { return blocks >= kLeastTeamRowBlocks; }

void RunRowBlocks(int blocks, const std::function<void(int)>& task) {
  if (!RowBlocksOnTeam(blocks)) {
    for (int block = 0; block < blocks; ++block) task(block);
    return;
  }
  NCMultiThreading::RunTasks(blocks, task);
}

// Destroys the constructed slots and frees the array. A tall table's rows
// that are their buffer's sole holder go by blocks in parallel: each lets
// go of a count cell and of a buffer (mostly its share of a block of
// buffers, BufferBlock.h), reads from memory that many threads wait on
// together sooner than one does alone. Use counts are plain integers, so a
// row sharing its buffer goes afterwards, on this thread.
template <typename T>
void FreeRows(NCDataVector<T>* rows) {
  if (rows == nullptr) return;
  const std::size_t made = ConstructedRows(rows);
  std::size_t from = 0;
  if (made > 1) {
    const int count = static_cast<int>(made - 1);
    const int blockRows = RowsPerMakeTask(rows[1].size());
    // A table whose end rows share their buffers is mostly a selection of
    // another's rows: nothing of it would be freed in parallel.
    if (RowBlocksOnTeam((count + blockRows - 1) / blockRows) && !rows[1].SharesBuffer() &&
        !rows[made - 1].SharesBuffer()) {
      // A job that could not start ran no task: the rows then go one by
      // one below.
      std::vector<char> left;
      bool ran = false;
      try {
        left.assign(made, 0);
        NCMultiThreading::RunTasks((count + blockRows - 1) / blockRows, [&](int block) {
          const std::size_t first = 1 + static_cast<std::size_t>(block) * static_cast<std::size_t>(blockRows);
          const std::size_t end = std::min(made, first + static_cast<std::size_t>(blockRows));
          for (std::size_t i = first; i < end; ++i) {
            if (rows[i].SharesBuffer())
              left[i] = 1;
            else
              rows[i].~NCDataVector<T>();
          }
        });
        ran = true;
      } catch (...) {
      }
      if (ran) {
        rows[0].~NCDataVector<T>();
        for (std::size_t i = 1; i < made; ++i)
          if (left[i]) rows[i].~NCDataVector<T>();
        from = made;
      }
    }
  }
  for (std::size_t i = from; i < made; ++i) rows[i].~NCDataVector<T>();
  std::free(reinterpret_cast<char*>(rows) - kRowArrayHead);
}

// An array of capacity empty rows.
template <typename T>
NCDataVector<T>* NewRows(int capacity) {
  const std::size_t slots = static_cast<std::size_t>(capacity) + 1;
  NCDataVector<T>* rows = RawRows<T>(slots);
  std::size_t& made = ConstructedRows(rows);
  try {
    for (; made < slots; ++made) new (rows + made) NCDataVector<T>();
  } catch (...) {
    FreeRows(rows);
    throw;
  }
  return rows;
}

// Rows per task when the rows of a tall matrix are made in parallel: a row
// costs a count cell and its share of the block's allocation besides its
// cells. The blocks only divide the work (every row is made the same way
// whichever task makes it); a matrix of one block is made on the calling
// thread.
int RowsPerMakeTask(int columns) {
  return std::max(64, (1 << 16) / (std::max(columns, 0) + 32));
}

// A row array whose rows 1..count are made by make(slot, i, block), which
// constructs row i in the raw slot or throws and leaves it raw. Blocks of
// rows run as tasks (TaskTeam.h; RunRowBlocks), each with one buffer block (BufferBlock.h)
// with room for buffers of size(i) elements for its rows i (none where
// size(i) < 1), from which make takes row i's buffer. make must not change a
// use count it shares with another row. On a failure every row made is
// destroyed again.
template <typename T, typename Size, typename Make>
NCDataVector<T>* MakeRowsInParallel(int count, int blockRows, const Size& size, const Make& make) {
  NCDataVector<T>* rows = RawRows<T>(static_cast<std::size_t>(count) + 1);
  try {
    new (rows) NCDataVector<T>();
  } catch (...) {
    FreeRows(rows);
    throw;
  }
  ConstructedRows(rows) = 1;
  const int blocks = (count + blockRows - 1) / blockRows;
  std::vector<char> done(static_cast<std::size_t>(blocks), 0);
  const auto destroy = [rows](int first, int end) {
    for (int i = first; i < end; ++i) rows[i].~NCDataVector<T>();
  };
  try {
    RunRowBlocks(blocks, [&](int block) {
      const int first = 1 + block * blockRows;
      const int last = std::min(count, first + blockRows - 1);
      std::size_t room = 0;
      for (int r = first; r <= last; ++r)
        if (size(r) > 0) room += NCBufferBlock::Room(size(r), sizeof(T));
      NCBufferBlock buffers(room);
      int i = first;
      try {
        for (; i <= last; ++i) make(rows + i, i, buffers);
      } catch (...) {
        destroy(first, i);
        throw;
      }
      done[static_cast<std::size_t>(block)] = 1;
    });
  } catch (...) {
    for (int block = 0; block < blocks; ++block)
      if (done[static_cast<std::size_t>(block)])
        destroy(1 + block * blockRows, std::min(count, (block + 1) * blockRows) + 1);
    FreeRows(rows);
    throw;
  }
  ConstructedRows(rows) = static_cast<std::size_t>(count) + 1;
  return rows;
}


// A row's cells to[1..columns] replaced by from[1..columns], each column's
// count in counts[1..columns] moved by the cells that become or stop being
// missing; returns the row's change of its missing count.
template <typename T>
int ReplaceRowCounting(T* to, const T* from, int* counts, int columns) {
  if constexpr (std::is_same_v<T, float>) {
    return NCReplaceCountingMissing(to + 1, from + 1, counts + 1, columns);
  } else {
    int change = 0;
    for (int j = 1; j <= columns; ++j) {
      const int d = (from[j] == NCMisVal<T> ? 1 : 0) - (to[j] == NCMisVal<T> ? 1 : 0);
      counts[j] += d;
      change += d;
      to[j] = from[j];
    }
    return change;
  }
}

}  // namespace

// ===========================================================================
// Storage and shape

template <typename T>
NCDataMatrix<T>::NCDataMatrix() {
  MakeEmpty();
}

template <typename T>
template <typename Set>
NCDataVector<T>* NCDataMatrix<T>::MakeFilledRows(int nRows, int nColumns, int blockRows, T fill, const Set& set) {
  const bool missing = fill == NCMisVal<T>;
  const int room = nColumns > 0 ? GetNewCapacity(0, nColumns) : 0;
  return MakeRowsInParallel<T>(
      nRows, blockRows, [room](int) { return room; },
      [&](NCDataVector<T>* slot, int i, NCBufferBlock& buffers) {
        NCDataVector<T>* row = new (slot) NCDataVector<T>();
        if (nColumns < 1) return;
        row->TakeBlockBuffer(buffers, nColumns, room);
        std::fill(row->data + 1, row->data + nColumns + 1, fill);
        row->numMisVal = missing ? nColumns : 0;
        set(*row, i);
      });
}

template <typename T>
NCDataMatrix<T>::NCDataMatrix(int nRows, int nColumns, T fill) {
  nRows = std::max(nRows, 0);
  nColumns = std::max(nColumns, 0);
  // A tall table's rows are made by blocks in parallel: one allocation per
  // row adds up to much more than the filling.
  const int blockRows = RowsPerMakeTask(nColumns);
  if (nRows > blockRows) {
    rowData = MakeFilledRows(nRows, nColumns, blockRows, fill, [](NCDataVector<T>&, int) {});
  } else {
    rowData = NewRows<T>(nRows);
    try {
      for (int i = 1; i <= nRows; ++i) rowData[i] = NCDataVector<T>(nColumns, fill);
    } catch (...) {
      FreeRows(rowData);
      throw;
    }
  }
  const bool missing = fill == NCMisVal<T>;
  try {
    columnMisVal = new IndexVector(nColumns, missing ? nRows : 0);
    useCount = new int(1);
  } catch (...) {
    FreeRows(rowData);
    delete columnMisVal;
    throw;
  }
  rows = nRows;
  columns = nColumns;
  rowCapacity = nRows;
  numMisVal = missing ? nRows * nColumns : 0;
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::FromRows(int nColumns, const std::vector<const T*>& from) {
  const int nRows = static_cast<int>(from.size());
  nColumns = std::max(nColumns, 0);
  const int blockRows = RowsPerMakeTask(nColumns);
  if constexpr (std::is_same_v<T, float>) {
    if (nRows > blockRows && nColumns >= 1) {
      // Each block's changes of the column counts from all missing, added
      // once all have ended, as SetRowsValues adds them.
      const int blocks = (nRows + blockRows - 1) / blockRows;
      const std::size_t width = static_cast<std::size_t>(nColumns) + 1;
      std::vector<int> blockCounts(width * static_cast<std::size_t>(blocks), 0);
      std::vector<long long> blockMissing(static_cast<std::size_t>(blocks), 0);
      NCDataMatrix made(0, nColumns, NCMisVal<T>);
      NCDataVector<T>* madeRows =
          MakeFilledRows(nRows, nColumns, blockRows, NCMisVal<T>, [&](NCDataVector<T>& row, int i) {
            const T* source = from[static_cast<std::size_t>(i - 1)];
            if (source == nullptr) return;
            // The row is still in the cache from its filling.
            const std::size_t block = static_cast<std::size_t>((i - 1) / blockRows);
            const int change =
                NCReplaceCountingMissing(row.data + 1, source + 1, blockCounts.data() + width * block + 1, nColumns);
            row.numMisVal += change;
            blockMissing[block] += change;
          });
      FreeRows(made.rowData);
      made.rowData = madeRows;
      made.rows = made.rowCapacity = nRows;
      long long missing = static_cast<long long>(nRows) * nColumns;
      int* counts = made.ColumnCounts();
      for (int j = 1; j <= nColumns; ++j) counts[j] = nRows;
      for (int b = 0; b < blocks; ++b) {
        const int* own = blockCounts.data() + width * static_cast<std::size_t>(b);
        for (int j = 1; j <= nColumns; ++j) counts[j] += own[j];
        missing += blockMissing[static_cast<std::size_t>(b)];
      }
      made.numMisVal = static_cast<int>(missing);
      return made;
    }
  }
  NCDataMatrix made(nRows, nColumns, NCMisVal<T>);
  made.SetRowsValues(1, from);
  return made;
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::FromRowPlaces(const NCDataMatrix& data, const IndexVector& places) {
  std::vector<const T*> from(static_cast<std::size_t>(std::max(places.Size(), 0)), nullptr);
  for (int i = 1; i <= places.Size(); ++i) {
    const int r = places[i];
    if (r >= 1 && r <= data.SizeRows()) from[static_cast<std::size_t>(i - 1)] = data[r].GetVector();
  }
  return FromRows(data.SizeColumns(), from);
}

template <typename T>
NCDataMatrix<T>::NCDataMatrix(const NCDataMatrix& other)
    : UStreamBase(),
      useCount(other.useCount),
      columns(other.columns),
      rows(other.rows),
      rowData(other.rowData),
      columnMisVal(other.columnMisVal),
      numMisVal(other.numMisVal),
      rowCapacity(other.rowCapacity) {
  ++*useCount;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::operator=(const NCDataMatrix& other) {
  // Compared by the count cell: two matrices without row storage still own
  // different column counts.
  if (useCount == other.useCount) return *this;
  Release();
  useCount = other.useCount;
  ++*useCount;
  rowData = other.rowData;
  columnMisVal = other.columnMisVal;
  rows = other.rows;
  rowCapacity = other.rowCapacity;
  columns = other.columns;
  numMisVal = other.numMisVal;
  return *this;
}

template <typename T>
NCDataMatrix<T>::~NCDataMatrix() {
  Release();
}

template <typename T>
void NCDataMatrix<T>::Release() {
  if (useCount == nullptr) return;
  if (*useCount > 1) {
    --*useCount;
  } else {
    FreeRows(rowData);
    delete columnMisVal;
    delete useCount;
  }
  useCount = nullptr;
  rowData = nullptr;
  columnMisVal = nullptr;
}

template <typename T>
void NCDataMatrix<T>::MakeEmpty() {
  useCount = new int(1);
  rowData = nullptr;
  columnMisVal = new IndexVector();
  rows = columns = numMisVal = rowCapacity = 0;
}

template <typename T>
void NCDataMatrix<T>::Clear() {
  Release();
  MakeEmpty();
  resultVector = nullptr;
  resultMatrix = nullptr;
}

template <typename T>
void NCDataMatrix<T>::swap(NCDataMatrix& other) {
  std::swap(useCount, other.useCount);
  std::swap(columns, other.columns);
  std::swap(rows, other.rows);
  std::swap(rowData, other.rowData);
  std::swap(columnMisVal, other.columnMisVal);
  std::swap(numMisVal, other.numMisVal);
  std::swap(rowCapacity, other.rowCapacity);
  std::swap(resultVector, other.resultVector);
  std::swap(resultMatrix, other.resultMatrix);
}

template <typename T>
bool NCDataMatrix<T>::TakeStorageAlone() {
  if (useCount == nullptr || *useCount > 1) return false;
  for (int i = 1; i <= rows; ++i)
    if (rowData[i].SharesBuffer()) return false;
  if (columnMisVal != nullptr) columnMisVal->ForceUnlink();
  return true;
}

void swap(NCDataMatrix<float>& a, NCDataMatrix<float>& b) {
  a.swap(b);
}

template <typename T>
void NCDataMatrix<T>::UnlinkMe() {
  if (*useCount == 1) return;
  NCDataVector<T>* fresh = NewRows<T>(rows);
  for (int i = 1; i <= rows; ++i) fresh[i] = rowData[i];
  --*useCount;
  rowData = fresh;
  rowCapacity = rows;
  columnMisVal = new IndexVector(*columnMisVal);
  useCount = new int(1);
}

template <typename T>
void NCDataMatrix<T>::ForceUnlink() {
  const int blockRows = RowsPerMakeTask(columns);
  if (rows <= blockRows) {
    UnlinkMe();
    for (int i = 1; i <= rows; ++i) rowData[i].ForceUnlink();
    columnMisVal->ForceUnlink();
    return;
  }
  // A tall matrix copies its rows' elements by blocks of rows in parallel:
  // an allocation, its page faults and a copy per row. Use counts are plain
  // integers and two rows may share one buffer, so the parallel part only
  // reads the counts; every count changes afterwards on this thread.
  if (*useCount > 1) {
    // The row array is shared: fresh rows with fresh buffers, leaving every
    // count of the old rows as it is.
    const NCDataVector<T>* old = rowData;
    NCDataVector<T>* fresh = MakeRowsInParallel<T>(
        rows, blockRows, [old](int i) { return old[i].vecSize; },
        [old](NCDataVector<T>* slot, int i, NCBufferBlock& buffers) {
          NCDataVector<T>* row = new (slot) NCDataVector<T>();
          const NCDataVector<T>& from = old[i];
          if (from.vecSize <= 0) return;
          row->TakeBlockBuffer(buffers, from.vecSize, from.vecSize);
          std::memcpy(row->data + 1, from.data + 1, sizeof(T) * static_cast<std::size_t>(from.vecSize));
          row->numMisVal = from.numMisVal;
        });
    IndexVector* counts = nullptr;
    int* cell = nullptr;
    try {
      counts = new IndexVector(*columnMisVal);
      counts->ForceUnlink();
      cell = new int(1);
    } catch (...) {
      FreeRows(fresh);
      delete counts;
      throw;
    }
    --*useCount;
    rowData = fresh;
    rowCapacity = rows;
    columnMisVal = counts;
    useCount = cell;
    return;
  }
  // The row array is this matrix's own: copies of the rows whose buffer is
  // shared, each with a count cell of its own. Mostly no row is shared
  // (the matrix was un-shared before); the blocks look for one at once.
  // The look reaches only each row's count: blocks as large as for any
  // job over rows that reads one value of each.
  const int lookRows = NCRowsPerIndependentTask(1, rows);
  const int blocks = (rows + lookRows - 1) / lookRows;
  std::vector<int> sharedFrom(static_cast<std::size_t>(blocks), rows + 1);
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    const int last = std::min(rows, (block + 1) * lookRows);
    for (int i = 1 + block * lookRows; i <= last; ++i)
      if (*rowData[i].useCount > 1) {
        sharedFrom[static_cast<std::size_t>(block)] = i;
        return;
      }
  });
  const int firstShared = *std::min_element(sharedFrom.begin(), sharedFrom.end());
  if (firstShared > rows) {
    columnMisVal->ForceUnlink();
    return;
  }
  struct Copy {
    T* data = nullptr;
    int offset = 0;
    int* cell = nullptr;
  };
  std::vector<Copy> copies(static_cast<std::size_t>(rows) + 1);
  const auto drop = [&]() {
    for (int i = firstShared; i <= rows; ++i) {
      Copy& c = copies[static_cast<std::size_t>(i)];
      // Frees the copy only: the row holds another array.
      if (c.data != nullptr) rowData[i].DeleteVec(c.data, c.offset);
      if (c.cell != nullptr) IntPool::ReleaseInt(c.cell);
    }
  };
  try {
    const int copyBlocks = (rows - firstShared + blockRows) / blockRows;
    NCMultiThreading::RunTasks(copyBlocks, [&](int block) {
      const int first = firstShared + block * blockRows;
      const int last = std::min(rows, first + blockRows - 1);
      std::size_t room = 0;
      for (int i = first; i <= last; ++i) {
        const NCDataVector<T>& from = rowData[i];
        if (*from.useCount > 1 && from.vecSize > 0) room += NCBufferBlock::Room(from.vecSize, sizeof(T));
      }
      NCBufferBlock buffers(room);
      for (int i = first; i <= last; ++i) {
        const NCDataVector<T>& from = rowData[i];
        if (*from.useCount == 1) continue;
        Copy& c = copies[static_cast<std::size_t>(i)];
        c.cell = IntPool::GetInt();
        *c.cell = 1;
        if (from.vecSize <= 0) continue;
        c.data = buffers.Carve<T>(from.vecSize);
        c.offset = NCBufferBlock::kOffset;
        std::memcpy(c.data + 1, from.data + 1, sizeof(T) * static_cast<std::size_t>(from.vecSize));
      }
    });
    columnMisVal->ForceUnlink();
  } catch (...) {
    drop();
    throw;
  }
  for (int i = firstShared; i <= rows; ++i) {
    const Copy& c = copies[static_cast<std::size_t>(i)];
    if (c.cell == nullptr) continue;
    NCDataVector<T>& row = rowData[i];
    // Frees the old buffer when another row of this matrix let go of it
    // before.
    row.Release();
    row.data = c.data;
    row.alignOffset = c.offset;
    row.capacity = c.data != nullptr ? row.vecSize : 0;
    row.useCount = c.cell;
  }
}

template <typename T>
int* NCDataMatrix<T>::ColumnCounts() {
  columnMisVal->ForceUnlink();
  return columns > 0 ? columnMisVal->begin() - 1 : nullptr;
}

template <typename T>
NCDataVector<T>& NCDataMatrix<T>::operator()(int i) {
  Unlink();
  return rowData[i];
}

template <typename T>
T NCDataMatrix<T>::operator()(int i, int j, T value) {
  Unlink();
  const int change = rowData[i].SetAndReturn_dMisVal(j, value);
  if (change != 0) {
    (*columnMisVal)(j) += change;
    numMisVal += change;
  }
  return value;
}

template <typename T>
const NCDataMatrix<T>& NCDataMatrix<T>::Result(NCDataMatrix* target) const {
  resultMatrix = target;
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::Result(NCDataMatrix* target) {
  resultMatrix = target;
  return *this;
}

template <typename T>
const NCDataMatrix<T>& NCDataMatrix<T>::Result(NCDataVector<T>* target) const {
  resultVector = target;
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::Result(NCDataVector<T>* target) {
  resultVector = target;
  return *this;
}

template <typename T>
void NCDataMatrix<T>::GetReturnMatrix(MatrixDestroyer<T>& holder, int nRows, int nColumns) const {
  if (resultMatrix != nullptr) {
    resultMatrix->Unlink();
    holder.matrix = resultMatrix;
    holder.owner = false;
    resultMatrix = nullptr;
    return;
  }
  holder.owner = true;
  if (nRows > 0 && nColumns > 0) {
    holder.matrix = new NCDataMatrix(nRows, nColumns, NCMisVal<T>);
  } else if (nRows > 0) {
    holder.matrix = new NCDataMatrix();
    holder.matrix->InsertRows(1, nRows);
  } else {
    holder.matrix = new NCDataMatrix();
    holder.matrix->InsertColumns(1, nColumns);
  }
}

template <typename T>
void NCDataMatrix<T>::GetReturnVector(VectorDestroyer<T>& holder, int n) const {
  if (resultVector != nullptr) {
    resultVector->ForceUnlink();
    holder.vector = resultVector;
    holder.owner = false;
    resultVector = nullptr;
    return;
  }
  holder.vector = new NCDataVector<T>(n);
  holder.owner = true;
}

template <typename T>
T** NCDataMatrix<T>::GetMatrixAsPointerPointer(NCDataMatrix& matrix, bool keep) {
  T** arrays = new T*[static_cast<std::size_t>(matrix.rows) + 1];
  arrays[0] = nullptr;
  if (keep) {
    for (int i = 1; i <= matrix.rows; ++i) arrays[i] = matrix.rowData[i].data;
    return arrays;
  }
  // The rows' own arrays carry an alignment offset that a caller could not
  // release; the caller gets plain arrays of its own instead.
  for (int i = 1; i <= matrix.rows; ++i) {
    const NCDataVector<T>& row = matrix.rowData[i];
    arrays[i] = new T[static_cast<std::size_t>(row.size()) + 1];
    arrays[i][0] = T();
    std::copy(row.begin(), row.end(), arrays[i] + 1);
  }
  matrix.Release();
  matrix.MakeEmpty();
  return arrays;
}

template <typename T>
void NCDataMatrix<T>::FreeMatrixPointerPointer(T** arrays, int nRows) {
  if (arrays == nullptr) return;
  for (int i = 1; i <= nRows; ++i) delete[] arrays[i];
  delete[] arrays;
}

template <typename T>
void NCDataMatrix<T>::SetAllValues(T value) {
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].SetAllValues(value);
  const bool missing = value == NCMisVal<T>;
  columnMisVal->SetAllValues(missing ? rows : 0);
  numMisVal = missing ? rows * columns : 0;
}

template <typename T>
void NCDataMatrix<T>::SetNoMisVal() {
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].numMisVal = 0;
  columnMisVal->SetAllValues(0);
  numMisVal = 0;
}

template <typename T>
bool NCDataMatrix<T>::operator==(const NCDataMatrix& other) const {
  if (useCount == other.useCount) return true;
  if (rows != other.rows || columns != other.columns) return false;
  for (int i = 1; i <= rows; ++i)
    if (rowData[i] != other.rowData[i]) return false;
  return true;
}

template <typename T>
void NCDataMatrix<T>::ReserveRows(int n) {
  if (n <= rowCapacity) return;
  NCDataVector<T>* fresh = NewRows<T>(n);
  for (int i = 1; i <= rows; ++i) fresh[i] = rowData[i];
  if (*useCount > 1) {
    --*useCount;
    columnMisVal = new IndexVector(*columnMisVal);
    useCount = new int(1);
  } else {
    FreeRows(rowData);
  }
  rowData = fresh;
  rowCapacity = n;
}

template <typename T>
void NCDataMatrix<T>::ReserveColumns(int n) {
  // The row objects themselves are shared with the copies of this matrix.
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].Reserve(n);
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::SetSize(int nRows, int nColumns) {
  nRows = std::max(nRows, 0);
  nColumns = std::max(nColumns, 0);
  if (nRows == rows && nColumns == columns) return *this;
  Unlink();
  const int newCapacity = GetNewCapacity(rowCapacity, nRows);
  if (newCapacity != rowCapacity || (rowData == nullptr && nRows > 0)) {
    NCDataVector<T>* fresh = NewRows<T>(newCapacity);
    const int kept = std::min(rows, nRows);
    for (int i = 1; i <= kept; ++i) fresh[i] = rowData[i];
    FreeRows(rowData);
    rowData = fresh;
    rowCapacity = newCapacity;
  } else {
    // No stale rows stay behind in the storage.
    for (int i = nRows + 1; i <= rows; ++i) rowData[i].Clear();
  }
  columnMisVal->SetNumValues(nColumns, 0);
  for (int i = 1; i <= nRows; ++i) rowData[i].SetSize(nColumns);
  rows = nRows;
  columns = nColumns;
  numMisVal = 0;
  SetAllValues(NCMisVal<T>);
  return *this;
}

template <typename T>
NCDataMatrix<T>& NCDataMatrix<T>::Resize(int nRows, int nColumns) {
  if (nRows < rows) RemoveRows(nRows + 1, rows - nRows);
  if (nColumns < columns) RemoveColumns(nColumns + 1, columns - nColumns);
  if (nColumns > columns) InsertColumns(columns + 1, nColumns - columns);
  if (nRows > rows) InsertRows(rows + 1, nRows - rows);
  return *this;
}

template <typename T>
void NCDataMatrix<T>::InsertRows(int pos, int n) {
  if (n <= 0) return;
  Unlink();
  if (pos > rows + 1) pos = rows + 1;
  const int newCapacity = GetNewCapacity(rowCapacity, rows + n);
  NCDataVector<T>* target = rowData;
  const bool fresh = newCapacity != rowCapacity || rowData == nullptr;
  if (fresh) {
    target = NewRows<T>(newCapacity);
    for (int i = 1; i < pos; ++i) target[i] = rowData[i];
  }
  for (int i = rows; i >= pos; --i) target[i + n] = rowData[i];
  for (int i = pos; i < pos + n; ++i) target[i] = NCDataVector<T>(columns);
  if (columns > 0) *columnMisVal += n;
  numMisVal += n * columns;
  if (fresh) {
    FreeRows(rowData);
    rowData = target;
    rowCapacity = newCapacity;
  }
  rows += n;
}

template <typename T>
void NCDataMatrix<T>::InsertColumns(int pos, int n) {
  if (n <= 0) return;
  Unlink();
  if (pos > columns + 1) pos = columns + 1;
  columnMisVal->InsertValues(pos, n, rows);
  for (int i = 1; i <= rows; ++i) rowData[i].InsertValues(pos, n, NCMisVal<T>);
  numMisVal += n * rows;
  columns += n;
}

template <typename T>
void NCDataMatrix<T>::RemoveRows(int pos, int n) {
  if (n <= 0) return;
  Unlink();
  int* counts = ColumnCounts();
  for (int i = pos; i < pos + n; ++i) {
    const NCDataVector<T>& row = rowData[i];
    if (row.GetNumMisVal() <= 0) continue;
    for (int j = 1; j <= columns; ++j)
      if (row[j] == NCMisVal<T>) --counts[j];
    numMisVal -= row.GetNumMisVal();
  }
  for (int i = pos + n; i <= rows; ++i) rowData[i - n] = rowData[i];
  for (int i = rows - n + 1; i <= rows; ++i) rowData[i].Clear();
  rows -= n;
}

template <typename T>
void NCDataMatrix<T>::RemoveColumns(int pos, int n) {
  if (n <= 0) return;
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].RemoveValues(pos, n);
  for (int j = pos; j < pos + n; ++j) numMisVal -= (*columnMisVal)[j];
  columnMisVal->RemoveValues(pos, n);
  columns -= n;
}

// ===========================================================================
// Row and column operations

template <typename T>
NCDataVector<T> NCDataMatrix<T>::GetColumn(int j) const {
  VectorDestroyer<T> holder;
  GetReturnVector(holder, rows);
  NCDataVector<T>& column = *holder.vector;
  for (int i = 1; i <= rows; ++i) column(i, rowData[i][j]);
  return column;
}

template <typename T>
void NCDataMatrix<T>::SetRow(int i, const NCDataVector<T>& v) {
  const NCDataVector<T> row(v);  // v may be a row of this matrix
  Unlink();
  int* counts = ColumnCounts();
  const NCDataVector<T>& old = rowData[i];
  if (old.GetNumMisVal() > 0) {
    for (int j = 1; j <= columns; ++j)
      if (old[j] == NCMisVal<T>) --counts[j];
    numMisVal -= old.GetNumMisVal();
  }
  if (row.GetNumMisVal() > 0) {
    for (int j = 1; j <= columns; ++j)
      if (row[j] == NCMisVal<T>) ++counts[j];
    numMisVal += row.GetNumMisVal();
  }
  rowData[i] = row;
}

template <typename T>
void NCDataMatrix<T>::SetRowValues(int i, const T* values) {
  if (columns == 0) return;
  Unlink();
  int* counts = ColumnCounts();
  if constexpr (std::is_same_v<T, float>) {
    NCDataVector<T>& row = rowData[i];
    row.Unlink();
    const int change = NCReplaceCountingMissing(row.data + 1, values + 1, counts + 1, columns);
    row.numMisVal += change;
    numMisVal += change;
    return;
  }
  const NCDataVector<T>& old = rowData[i];
  const T* cells = old.GetVector();
  int change = 0;
  for (int j = 1; j <= columns; ++j) {
    const int d = (values[j] == NCMisVal<T> ? 1 : 0) - (cells[j] == NCMisVal<T> ? 1 : 0);
    counts[j] += d;
    change += d;
  }
  numMisVal += change;
  rowData[i](1, values + 1, columns);
}

template <typename T>
void NCDataMatrix<T>::SetRowsValues(int first, const std::vector<const T*>& values) {
  const int count = static_cast<int>(values.size());
  if (columns == 0 || count == 0) return;
  Unlink();
  int* counts = ColumnCounts();
  const int blockRows = std::max(1, RowsPerMakeTask(columns));
  const int blocks = (count + blockRows - 1) / blockRows;
  if (blocks == 1) {
    for (int k = 0; k < count; ++k)
      if (values[static_cast<std::size_t>(k)] != nullptr) SetRowValues(first + k, values[static_cast<std::size_t>(k)]);
    return;
  }
  // Each block's changes of the column counts, added once all have ended.
  const std::size_t width = static_cast<std::size_t>(columns) + 1;
  std::vector<int> blockCounts(width * static_cast<std::size_t>(blocks), 0);
  std::vector<long long> blockMissing(static_cast<std::size_t>(blocks), 0);
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    int* own = blockCounts.data() + width * static_cast<std::size_t>(block);
    const int begin = block * blockRows, end = std::min(count, begin + blockRows);
    long long missing = 0;
    for (int k = begin; k < end; ++k) {
      const T* from = values[static_cast<std::size_t>(k)];
      if (from == nullptr) continue;
      NCDataVector<T>& row = rowData[first + k];
      row.Unlink();
      const int change = ReplaceRowCounting(row.data, from, own, columns);
      row.numMisVal += change;
      missing += change;
    }
    blockMissing[static_cast<std::size_t>(block)] = missing;
  });
  for (int block = 0; block < blocks; ++block) {
    const int* own = blockCounts.data() + width * static_cast<std::size_t>(block);
    for (int j = 1; j <= columns; ++j) counts[j] += own[j];
    numMisVal += static_cast<int>(blockMissing[static_cast<std::size_t>(block)]);
  }
}

template <typename T>
void NCDataMatrix<T>::UpdateRowsValues(int first, int count, const std::function<void(int, T*)>& update) {
  if (columns == 0 || count <= 0) return;
  Unlink();
  int* counts = ColumnCounts();
  const int blockRows = std::max(1, RowsPerMakeTask(columns));
  const int blocks = (count + blockRows - 1) / blockRows;
  const std::size_t width = static_cast<std::size_t>(columns) + 1;
  std::vector<int> blockCounts(width * static_cast<std::size_t>(blocks), 0);
  std::vector<long long> blockMissing(static_cast<std::size_t>(blocks), 0);
  const auto runBlock = [&](int block) {
    int* own = blockCounts.data() + width * static_cast<std::size_t>(block);
    const int begin = block * blockRows, end = std::min(count, begin + blockRows);
    std::vector<T> cells(width);
    long long missing = 0;
    for (int k = begin; k < end; ++k) {
      NCDataVector<T>& row = rowData[first + k];
      row.Unlink();
      std::copy(row.data, row.data + width, cells.begin());
      update(first + k, cells.data());
      const int change = ReplaceRowCounting(row.data, cells.data(), own, columns);
      row.numMisVal += change;
      missing += change;
    }
    blockMissing[static_cast<std::size_t>(block)] = missing;
  };
  if (blocks == 1)
    runBlock(0);
  else
    NCMultiThreading::RunTasks(blocks, runBlock);
  for (int block = 0; block < blocks; ++block) {
    const int* own = blockCounts.data() + width * static_cast<std::size_t>(block);
    for (int j = 1; j <= columns; ++j) counts[j] += own[j];
    numMisVal += static_cast<int>(blockMissing[static_cast<std::size_t>(block)]);
  }
}

template <typename T>
void NCDataMatrix<T>::SetRow(int i, T value) {
  if (columns == 0) return;
  if (value == NCMisVal<T> && rowData[i].GetNumMisVal() == columns) return;
  for (int j = 1; j <= columns; ++j) (*this)(i, j, value);
}

template <typename T>
void NCDataMatrix<T>::SetColumn(int j, T value) {
  if (value == NCMisVal<T> && (*columnMisVal)[j] == rows) return;
  for (int i = 1; i <= rows; ++i) (*this)(i, j, value);
}

template <typename T>
void NCDataMatrix<T>::SetColumn(int j, const T* values) {
  if (rows == 0) return;
  // The counted setter's work once per column instead of once per cell.
  Unlink();
  NCDataVector<T>* rowArray = rowData;
  const auto set = [rowArray, j, values](int i) {
    NCDataVector<T>& row = rowArray[i];
    T& cell = row.data[j];
    const int d = (values[i] == NCMisVal<T> ? 1 : 0) - (cell == NCMisVal<T> ? 1 : 0);
    cell = values[i];
    row.numMisVal += d;
    return d;
  };
  int change = 0;
  const int blockRows = NCRowsPerIndependentTask(1, rows);
  if (rows < 2 * blockRows) {
    for (int i = 1; i <= rows; ++i) {
      rowData[i].Unlink();
      change += set(i);
    }
  } else {
    // Blocks of rows in parallel, each setting the rows that are their
    // buffer's sole holder; use counts are only read there. The rows it
    // leaves are copied and set afterwards on this thread, by the list:
    // un-sharing one of two rows that share a buffer makes the other its
    // sole holder, though it was left.
    const int blocks = (rows + blockRows - 1) / blockRows;
    std::vector<int> changeBy(static_cast<std::size_t>(blocks), 0);
    std::vector<std::vector<int>> left(static_cast<std::size_t>(blocks));
    NCMultiThreading::RunTasks(blocks, [&](int block) {
      const int last = std::min(rows, (block + 1) * blockRows);
      int d = 0;
      for (int i = 1 + block * blockRows; i <= last; ++i) {
        if (*rowArray[i].useCount > 1)
          left[static_cast<std::size_t>(block)].push_back(i);
        else
          d += set(i);
      }
      changeBy[static_cast<std::size_t>(block)] = d;
    });
    for (int block = 0; block < blocks; ++block) {
      change += changeBy[static_cast<std::size_t>(block)];
      for (int i : left[static_cast<std::size_t>(block)]) {
        rowData[i].Unlink();
        change += set(i);
      }
    }
  }
  if (change != 0) {
    ColumnCounts()[j] += change;
    numMisVal += change;
  }
}

template <typename T>
void NCDataMatrix<T>::SetColumn(int j, const NCDataVector<T>& v) {
  const NCDataVector<T> column(v);
  for (int i = 1; i <= rows; ++i) (*this)(i, j, column[i]);
}

template <typename T>
void NCDataMatrix<T>::CopyRow(int a, int b) {
  if (a == b) return;
  Unlink();
  int* counts = ColumnCounts();
  const NCDataVector<T>& from = rowData[a];
  const NCDataVector<T>& to = rowData[b];
  if (from.GetNumMisVal() > 0 || to.GetNumMisVal() > 0) {
    for (int j = 1; j <= columns; ++j) {
      const bool toMissing = to[j] == NCMisVal<T>;
      const bool fromMissing = from[j] == NCMisVal<T>;
      if (toMissing && !fromMissing) {
        --counts[j];
        --numMisVal;
      } else if (!toMissing && fromMissing) {
        ++counts[j];
        ++numMisVal;
      }
    }
  }
  rowData[b] = rowData[a];
}

template <typename T>
void NCDataMatrix<T>::CopyColumn(int from, int to) {
  for (int i = 1; i <= rows; ++i) (*this)(i, to, rowData[i][from]);
}

template <typename T>
void NCDataMatrix<T>::CopyColumn(int to, const NCDataMatrix& other, int from) {
  const NCDataMatrix source(other);
  for (int i = 1; i <= rows; ++i) (*this)(i, to, source.rowData[i][from]);
}

template <typename T>
void NCDataMatrix<T>::CopyContent(const NCDataMatrix& other) {
  if (&other == this) {
    ForceUnlink();
    return;
  }
  Unlink();
  SetSize(other.rows, other.columns);
  for (int i = 1; i <= rows; ++i) rowData[i].CopyContent(other.rowData[i]);
  columnMisVal->CopyContent(*other.columnMisVal);
  numMisVal = other.numMisVal;
}

template <typename T>
void NCDataMatrix<T>::InsertRow(int pos, const NCDataVector<T>& v) {
  const NCDataVector<T> row(v);  // v may be a row of this matrix
  if (rows == 0) SetSize(0, row.size());
  Unlink();
  if (pos > rows + 1) pos = rows + 1;
  const int newCapacity = GetNewCapacity(rowCapacity, rows + 1);
  if (newCapacity != rowCapacity || rowData == nullptr) {
    NCDataVector<T>* fresh = NewRows<T>(newCapacity);
    for (int i = 1; i < pos; ++i) fresh[i] = rowData[i];
    for (int i = rows; i >= pos; --i) fresh[i + 1] = rowData[i];
    FreeRows(rowData);
    rowData = fresh;
    rowCapacity = newCapacity;
  } else {
    for (int i = rows; i >= pos; --i) rowData[i + 1] = rowData[i];
  }
  rowData[pos] = row;
  if (row.GetNumMisVal() > 0) {
    int* counts = ColumnCounts();
    for (int j = 1; j <= columns; ++j)
      if (row[j] == NCMisVal<T>) ++counts[j];
    numMisVal += row.GetNumMisVal();
  }
  ++rows;
}

template <typename T>
NCDataVector<T>* NCDataMatrix<T>::push_back(const NCDataVector<T>& v) {
  InsertRow(rows + 1, v);
  return &rowData[rows];
}

template <typename T>
void NCDataMatrix<T>::InsertColumn(int pos, const NCDataVector<T>& v) {
  const NCDataVector<T> column(v);
  if (columns > 0)
    InsertColumns(pos, 1);
  else
    SetSize(column.size(), 1);
  if (pos > columns) pos = columns;
  for (int i = 1; i <= rows; ++i) (*this)(i, pos, column[i]);
}

template <typename T>
void NCDataMatrix<T>::InsertColumns(int pos, const NCDataMatrix& other) {
  if (other.columns == 0) return;
  const NCDataMatrix source(other);
  Unlink();
  if (pos > columns + 1) pos = columns + 1;
  for (int i = 1; i <= rows; ++i) rowData[i].InsertValues(pos, source.rowData[i]);
  columnMisVal->InsertValues(pos, *source.columnMisVal);
  numMisVal += source.numMisVal;
  columns += source.columns;
}

template <typename T>
void NCDataMatrix<T>::ConcatRows(const NCDataMatrix& other) {
  if (other.rows == 0) return;
  const NCDataMatrix source(other);
  // An empty matrix takes its column count from the first rows it receives.
  if (rows == 0 && columns != source.columns) SetSize(0, source.columns);
  Unlink();
  const int total = rows + source.rows;
  NCDataVector<T>* fresh = NewRows<T>(total);
  for (int i = 1; i <= rows; ++i) fresh[i] = rowData[i];
  int* counts = ColumnCounts();
  for (int i = 1; i <= source.rows; ++i) {
    const NCDataVector<T>& row = source.rowData[i];
    fresh[rows + i] = row;
    if (row.GetNumMisVal() > 0) {
      for (int j = 1; j <= columns; ++j)
        if (row[j] == NCMisVal<T>) ++counts[j];
      numMisVal += row.GetNumMisVal();
    }
  }
  FreeRows(rowData);
  rowData = fresh;
  rows = total;
  rowCapacity = total;
}

template <typename T>
void NCDataMatrix<T>::ConcatColumns(const NCDataMatrix& other) {
  if (other.columns == 0) return;
  const NCDataMatrix source(other);
  // An empty matrix takes its row count from the first columns it receives.
  if (columns == 0 && rows != source.rows) SetSize(source.rows, 0);
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].InsertValues(columns + 1, source.rowData[i]);
  numMisVal += source.numMisVal;
  columns += source.columns;
  columnMisVal->Concat(*source.columnMisVal);
}

template <typename T>
void NCDataMatrix<T>::SwapRows(int a, int b) {
  if (a == b) return;
  Unlink();
  const NCDataVector<T> keep(rowData[a]);
  rowData[a] = rowData[b];
  rowData[b] = keep;
}

template <typename T>
void NCDataMatrix<T>::SwapColumns(int a, int b) {
  if (a == b) return;
  ForceUnlink();
  for (int i = 1; i <= rows; ++i) std::swap(rowData[i].data[a], rowData[i].data[b]);
  int* counts = ColumnCounts();
  std::swap(counts[a], counts[b]);
}

template <typename T>
void NCDataMatrix<T>::RearrangeColumns(const std::vector<int>& order) {
  const NCDataMatrix source(*this);
  Clear();
  for (std::size_t k = 0; k < order.size(); ++k)
    InsertColumn(static_cast<int>(k) + 1, source.GetColumn(order[k]));
}

template <typename T>
void NCDataMatrix<T>::RearrangeRows(const IndexVector& order) {
  *this = FromRowPlaces(*this, order);
}

template <typename T>
void NCDataMatrix<T>::ReduceColumns(const IndexVector& keep) {
  const IndexVector list(keep);
  const int k = list.size();
  Unlink();
  for (int i = 1; i <= rows; ++i) rowData[i].Reduce(list);
  columnMisVal->SetNumValues(k, 0);
  if (numMisVal != 0) {
    numMisVal = 0;
    int* counts = ColumnCounts();
    for (int i = 1; i <= rows; ++i) {
      const NCDataVector<T>& row = rowData[i];
      if (row.GetNumMisVal() == 0) continue;
      numMisVal += row.GetNumMisVal();
      for (int j = 1; j <= k; ++j)
        if (row[j] == NCMisVal<T>) ++counts[j];
    }
  }
  columns = k;
}

template <typename T>
void NCDataMatrix<T>::RemoveRows(const IndexVector& list) {
  IndexVector sorted(list);
  if (!sorted.IsSorted(true)) sorted.Sort(true, false);
  Unlink();
  int* counts = ColumnCounts();
  int cursor = 1;
  int next = 1;  // next free slot
  for (int i = 1; i <= rows; ++i) {
    while (cursor <= sorted.size() && sorted[cursor] < i) ++cursor;
    if (cursor <= sorted.size() && sorted[cursor] == i) {
      const NCDataVector<T>& row = rowData[i];
      if (row.GetNumMisVal() > 0) {
        for (int j = 1; j <= columns; ++j)
          if (row[j] == NCMisVal<T>) --counts[j];
        numMisVal -= row.GetNumMisVal();
      }
      ++cursor;
    } else {
      if (next != i) rowData[next] = rowData[i];
      ++next;
    }
  }
  // A repeated or out-of-range entry removes nothing more, so the counts
  // and the storage stay in step whatever the list holds.
  for (int i = next; i <= rows; ++i) rowData[i].Clear();
  rows = next - 1;
}

template <typename T>
void NCDataMatrix<T>::LagColumn(int j, int lag) {
  if (lag == 0) return;
  if (lag >= rows || -lag >= rows) {
    SetColumn(j, NCMisVal<T>);
    return;
  }
  const bool direct = (*columnMisVal)[j] == 0;
  if (direct) ForceUnlink();
  if (lag > 0) {
    for (int i = rows; i > lag; --i) {
      if (direct)
        rowData[i].data[j] = rowData[i - lag].data[j];
      else
        (*this)(i, j, rowData[i - lag][j]);
    }
    for (int i = 1; i <= lag; ++i) (*this)(i, j, NCMisVal<T>);
  } else {
    const int m = -lag;
    for (int i = 1; i <= rows - m; ++i) {
      if (direct)
        rowData[i].data[j] = rowData[i + m].data[j];
      else
        (*this)(i, j, rowData[i + m][j]);
    }
    for (int i = rows - m + 1; i <= rows; ++i) (*this)(i, j, NCMisVal<T>);
  }
}

template <typename T>
NCDataMatrix<T> NCDataMatrix<T>::GetRowSubMatrix(int i1, int i2) const {
  if (i1 == 1 && i2 == rows) return *this;
  NCDataMatrix result(0, columns, NCMisVal<T>);
  if (i2 < i1) return result;
  result.ReserveRows(i2 - i1 + 1);
  for (int i = i1; i <= i2; ++i) result.InsertRow(result.rows + 1, rowData[i]);
  return result;
}

// ===========================================================================
// Stream format

namespace {

// A row record's directory ("xA", capacity, count, three ids, three
// offsets, end: 28 bytes) and the first two entries (size, missing count)
// before its cells, counted back from the end of the record.
constexpr std::size_t kRowDirectoryBytes = 28;
constexpr std::size_t kRowCountBytes = 8;

std::uint32_t LittleEndian32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void PutLittleEndian32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}

// Whether a row record's directory is the one the rows' writer lays out:
// three entries (size, missing count, cells).
bool HoldsThreeEntries(const char* dir) {
  return dir[0] == 'x' && dir[1] == 'A' && dir[2] == 3 && dir[3] == 0 && dir[4] == 3 && dir[5] == 0;
}

// Whether the first row record (its bytes from the start, head of them
// before the cells, record in all, at stream position start) is laid out
// as the rows' writer lays it out for a row of columns cells: its directory
// and entry positions, so that later records may be taken as copies of it.
bool IsWritersFirstRecord(const char* bytes, std::size_t head, std::streampos start, std::size_t record,
                          int columns) {
  const std::size_t dirAt = head - kRowDirectoryBytes - kRowCountBytes;
  const char* dir = bytes + dirAt;
  const std::uint32_t base = static_cast<std::uint32_t>(static_cast<std::streamoff>(start));
  return HoldsThreeEntries(dir) && LittleEndian32(dir + 12) == base + dirAt + kRowDirectoryBytes &&
         LittleEndian32(dir + 16) == base + dirAt + kRowDirectoryBytes + 4 &&
         LittleEndian32(dir + 20) == base + head && LittleEndian32(dir + 24) == base + record &&
         static_cast<std::int32_t>(LittleEndian32(dir + kRowDirectoryBytes)) == columns;
}

// The records of rows of one size, from the record of the first one formed
// by its own writer: the same tags, size and directory, the directory's four
// positions moved by the distance between the records, the row's missing
// count and cells. at is where the template's directory starts.
template <typename T>
class RowRecordCopier {
public:
  // Only the first record's head is kept: a long row's cells would be a
  // copy of the row held as long as the rows are written.
  RowRecordCopier(const char* first, std::size_t at)
      : m_first(first, first + at + kRowDirectoryBytes + kRowCountBytes), m_at(at) {}
  // The bytes of a record before its cells.
  std::size_t HeadSize() const { return m_at + kRowDirectoryBytes + kRowCountBytes; }
  // Row's record for the position of the first plus distance, up to its
  // cells (HeadSize() bytes).
  void FormHead(const NCDataVector<T>& row, std::uint32_t distance, char* to) const {
    FormHead(static_cast<std::uint32_t>(row.GetNumMisVal()), distance, to);
  }
  // The same for a row with that many missing values.
  void FormHead(std::uint32_t missing, std::uint32_t distance, char* to) const {
    std::memcpy(to, m_first.data(), HeadSize());
    for (std::size_t field = 12; field < kRowDirectoryBytes; field += 4)
      PutLittleEndian32(to + m_at + field, LittleEndian32(to + m_at + field) + distance);
    PutLittleEndian32(to + m_at + kRowDirectoryBytes + 4, missing);
  }
  // Where the row's missing count stands in its record.
  std::size_t CountAt() const { return m_at + kRowDirectoryBytes + 4; }
  // The whole record.
  void Form(const NCDataVector<T>& row, std::uint32_t distance, char* to) const {
    FormHead(row, distance, to);
    std::memcpy(to + HeadSize(), row.GetVector() + 1, static_cast<std::size_t>(row.size()) * sizeof(T));
  }

private:
  std::vector<char> m_first;
  std::size_t m_at;
};

// The rows' records, written to out as `out << row` writes them one after
// the other. The first two rows are written through memory by the rows'
// own writer, so the stream is told and sought once instead of several
// times a row. Rows of one size give records of one size and layout: each
// later record is the first one with its positions moved and the row's
// count (checked against the second row's own record), followed by the
// row's cells as they stand: formed in the stream's own buffer where it
// is large, else the records of short rows gathered into a buffer so that
// the stream is written a few times for every 64 KiB. Where that does not
// hold, the rows go through memory a batch of about 256 KiB at a time.
template <typename T>
void WriteRowRecords(std::ostream& out, const NCDataVector<T>* rowArray, int rows) {
  const std::streampos here = out.tellp();
  if (here == std::streampos(-1) || rows <= 0) {
    for (int i = 1; i <= rows; ++i) out << rowArray[i];
    return;
  }
  const std::size_t cellBytes = static_cast<std::size_t>(rowArray[1].size()) * sizeof(T);
  std::streamoff at = static_cast<std::streamoff>(here);
  const auto put = [&](const char* bytes, std::size_t size) {
    out.write(bytes, static_cast<std::streamsize>(size));
    at += static_cast<std::streamoff>(size);
    if (!out.good()) out.setstate(std::ios::badbit);
    return out.good();
  };
  MemoryAtOffset memory(at);
  // Rows first..last through memory at the stream's position.
  const auto throughMemory = [&](int first, int last) {
    if (!FormAtOffset(memory, at, [&](std::ostream& s) {
          for (int i = first; i <= last; ++i) s << rowArray[i];
        })) {
      out.setstate(std::ios::badbit);
      return false;
    }
    return put(memory.Data(), memory.Size());
  };
  const int leading = std::min(rows, 2);
  if (!throughMemory(1, leading) || rows == leading) return;
  bool copies = leading == 2 && cellBytes != 0 && memory.Size() % 2 == 0;
  for (int i = 2; i <= rows && copies; ++i) copies = rowArray[i].size() == rowArray[1].size();
  const std::size_t record = memory.Size() / 2;
  const std::size_t fixed = kRowDirectoryBytes + kRowCountBytes + cellBytes;
  copies = copies && record >= fixed;
  const std::size_t dirAt = copies ? record - fixed : 0;
  if (copies) {
    const char* dir = memory.Data() + dirAt;
    const bool threeEntries = HoldsThreeEntries(dir);
    const unsigned long long end = static_cast<unsigned long long>(here) + record * static_cast<unsigned long long>(rows);
    copies = threeEntries && end <= 0xFFFFFFFFull;
  }
  if (copies) {
    const RowRecordCopier<T> copier(memory.Data(), dirAt);
    // The second row's head as the copier forms it, against the one its own
    // writer formed; its cells are the row's as they stand.
    std::vector<char> second(copier.HeadSize());
    copier.FormHead(rowArray[2], static_cast<std::uint32_t>(record), second.data());
    const char* formed = memory.Data() + record;
    if (std::memcmp(second.data(), formed, copier.HeadSize()) == 0 &&
        std::memcmp(rowArray[2].GetVector() + 1, formed + copier.HeadSize(), cellBytes) == 0) {
      // (Whole records of long rows formed beside the stream first were a
      // second copy of the table.)
      constexpr std::size_t kGathered = std::size_t{1} << 16;
      const bool gather = record < kGathered / 16;
      const std::size_t left = record * static_cast<std::size_t>(rows - leading);
      // On a team, the records of a round of chunks of rows are formed by
      // the team, a chunk a task: the stream still takes the bytes in order
      // from one thread, but the rows are read from memory by all of them.
      const int team = NCMultiThreading::ThreadingControl::TeamSize();
      const int chunkRows = static_cast<int>(std::max<std::size_t>(1, kGathered / record));
      const bool onTeam = team > 1 && left > 2 * kGathered;
      const int roundRows = onTeam ? 4 * team * chunkRows : chunkRows;
      const auto distance = [record](int r) { return static_cast<std::uint32_t>(record * static_cast<std::size_t>(r)); };
      // Rows first.. first + count - 1 (counted from 0) formed at to.
      const auto form = [&](int first, int count, char* to) {
        const int chunks = (count + chunkRows - 1) / chunkRows;
        const auto chunk = [&](int c) {
          const int from = first + c * chunkRows;
          for (int r = from; r < std::min(first + count, from + chunkRows); ++r)
            copier.Form(rowArray[r + 1], distance(r), to + record * static_cast<std::size_t>(r - first));
        };
        if (onTeam && chunks > 1)
          NCMultiThreading::RunTasks(chunks, chunk);
        else
          for (int c = 0; c < chunks; ++c) chunk(c);
      };
      // A stream whose own buffer holds rounds of records (a stream in
      // memory) takes them formed in its buffer, the table copied once.
      // Otherwise (a file's buffer) short records are gathered by rounds
      // beside the stream and written a round at a time, and long ones
      // written from their rows: the file takes few writes, and the
      // buffer holds no more than the rows left need (a model's matrices
      // are many and mostly short) and is not cleared, every byte written
      // being formed first.
      constexpr std::size_t kRoomForRounds = 2 * kGathered;
      std::unique_ptr<char[]> buffer;
      std::size_t bufferBytes = 0;
      // The buffer beside the stream, with room for at least size bytes.
      const auto beside = [&](std::size_t size) {
        if (bufferBytes < size) {
          buffer.reset(new char[size]);
          bufferBytes = size;
        }
        return buffer.get();
      };
      int next = leading;
      while (next < rows) {
        const putarea::Room room = putarea::Free(out);
        if (room.capacity >= kRoomForRounds) {
          const int fit = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(rows - next), room.size / record));
          if (fit == 0) {
            // The record goes over the end of the buffer, through the stream.
            char* bytes = beside(record);
            copier.Form(rowArray[next + 1], distance(next), bytes);
            if (!put(bytes, record)) return;
            ++next;
            continue;
          }
          const int count = std::min(fit, roundRows);
          form(next, count, room.at);
          const std::size_t bytes = record * static_cast<std::size_t>(count);
          putarea::Take(out, bytes);
          at += static_cast<std::streamoff>(bytes);
          next += count;
          continue;
        }
        if (!gather) {
          char* head = beside(copier.HeadSize());
          const NCDataVector<T>& row = rowArray[next + 1];
          copier.FormHead(row, distance(next), head);
          if (!put(head, copier.HeadSize()) ||
              !put(reinterpret_cast<const char*>(row.GetVector() + 1), cellBytes))
            return;
          ++next;
          continue;
        }
        const int count = std::min(roundRows, rows - next);
        const std::size_t bytes = record * static_cast<std::size_t>(count);
        // Room for the largest round at once, not grown round by round.
        char* round = beside(record * static_cast<std::size_t>(std::min(roundRows, rows - leading)));
        form(next, count, round);
        if (!put(round, bytes)) return;
        next += count;
      }
      return;
    }
  }
  const int perBatch = static_cast<int>(std::max<std::size_t>(2, (std::size_t{1} << 18) / (cellBytes + 64)));
  for (int first = leading + 1; first <= rows; first += perBatch)
    if (!throughMemory(first, std::min(rows, first + perBatch - 1))) return;
}

}  // namespace

template <typename T>
constinit typename NCDataMatrix<T>::DerivedStreamableData NCDataMatrix<T>::MyStreamableData(4, "NCDM");

template <typename T>
bool NCDataMatrix<T>::UStreamableStartWrite(std::ostream& s) {
  if (written) return true;
  written = true;
  return MyStreamableData.Write(s) && UStreamableWriteBases(s) && UStreamableWrite(s);
}

template <typename T>
bool NCDataMatrix<T>::UStreamableStartRead(std::istream& s) {
  if (written) return true;
  written = true;
  return MyStreamableData.Check(s) && UStreamableRead(s);
}

template <typename T>
void NCDataMatrix<T>::UStreamableReset() {
  written = false;
  UStreamBase::UStreamableReset();
}

template <typename T>
bool NCDataMatrix<T>::UStreamableWriteBases(std::ostream& s) {
  return UStreamBase::UStreamableStartWrite(s);
}

template <typename T>
bool NCDataMatrix<T>::UStreamableReadBases(std::istream& s) {
  return UStreamBase::UStreamableStartRead(s);
}

template <typename T>
bool NCDataMatrix<T>::UStreamableWrite(std::ostream& s) {
  const std::int32_t storedRows = rows;
  const std::int32_t storedColumns = columns;
  const std::int32_t storedMisVal = numMisVal;
  OutputStreamDirectory dir(s, 5);
  WriteFourBytes(&storedRows, 1, dir.GetOutput(0));
  WriteFourBytes(&storedColumns, 1, dir.GetOutput(1));
  WriteFourBytes(&storedMisVal, 1, dir.GetOutput(2));
  if (rows > 0) WriteRowRecords(dir.GetOutput(3), rowData, rows);
  dir.GetOutput(4) << *columnMisVal;
  dir.Close();
  return s.good();
}

template <typename T>
void NCDataMatrix<T>::Adopt(NCDataMatrix& other) {
  NCDataVector<T>* keepVector = resultVector;
  NCDataMatrix* keepMatrix = resultMatrix;
  swap(other);
  resultVector = keepVector;
  resultMatrix = keepMatrix;
}

template <typename T>
bool NCDataMatrix<T>::IsConsistent() const {
  if (rows < 0 || columns < 0 || columnMisVal->size() != columns) return false;
  std::vector<std::int64_t> counts(static_cast<std::size_t>(columns) + 1, 0);
  std::int64_t total = 0;
  for (int i = 1; i <= rows; ++i) {
    const NCDataVector<T>& row = rowData[i];
    if (row.size() != columns) return false;
    if (row.GetNumMisVal() == 0) continue;
    total += row.GetNumMisVal();
    for (int j = 1; j <= columns; ++j)
      if (row[j] == NCMisVal<T>) ++counts[static_cast<std::size_t>(j)];
  }
  if (total != numMisVal) return false;
  for (int j = 1; j <= columns; ++j)
    if ((*columnMisVal)[j] != counts[static_cast<std::size_t>(j)]) return false;
  return true;
}

namespace {

// The row room of a matrix being read as its rows come: it doubles, up to
// the count the record claims, so that a claim the stream does not back
// costs at most twice the rows it did give. The fixed steps of the common
// growth rule would copy the rows read so far some 300 times for a table of
// a million rows.
int RoomForStoredRows(int capacity, std::int32_t claimed) {
  return static_cast<int>(std::min<std::int64_t>(claimed, std::max<std::int64_t>(4, std::int64_t{2} * capacity)));
}

}  // namespace

template <typename T>
bool NCDataMatrix<T>::ReadStreamDirectory(std::istream& s) {
  InputStreamDirectory dir(s);
  Clear();
  // The record is built aside and taken only whole and consistent; rows are
  // added as they are read, so a claimed count costs nothing the stream
  // does not back.
  NCDataMatrix read;
  bool ok = false;
  try {
    // The rows' records as WriteRowRecords writes them. The first row is read
    // by the row's own reader; when its record has the layout the writer copies
    // (three entries: size, missing count, cells), every later record whose
    // bytes are the first one's with the positions moved, its own missing count
    // and cells, is taken from a raw read of many records at once, and its
    // cells go into a block shared by the rows of that read instead of an
    // allocation of their own. From the first record that differs on, the rows
    // are read one by one by their own reader, so what is accepted is what that
    // reader accepts.
    const auto readRowRecords = [&read](std::istream& in, std::int32_t storedRows, std::uint32_t entryBytes) {
      std::int32_t done = 0;
      const auto readOne = [&] {
        NCDataVector<T> row;
        ReadFromStream(row, in, true);
        if (row.size() != read.columns) throw OvStreamError();
        if (read.rows == read.rowCapacity) read.ReserveRows(RoomForStoredRows(read.rowCapacity, storedRows));
        read.rowData[++read.rows] = row;
        ++done;
      };
      const auto readRest = [&] {
        while (done < storedRows) readOne();
      };
      const std::streampos start = in.tellg();
      readOne();
      const std::streampos afterFirst = in.tellg();
      if (storedRows < 2 || read.columns < 1 || start == std::streampos(-1) || afterFirst == std::streampos(-1)) {
        readRest();
        return;
      }
      const std::size_t record = static_cast<std::size_t>(afterFirst - start);
      const std::size_t cellBytes = static_cast<std::size_t>(read.columns) * sizeof(T);
      const std::size_t head = record >= kRowDirectoryBytes + kRowCountBytes + cellBytes ? record - cellBytes : 0;
      std::vector<char> first(record);
      bool copies = head > 0 && in.seekg(start) && in.read(first.data(), static_cast<std::streamsize>(record));
      if (!copies) {
        in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
        if (!in.seekg(afterFirst)) throw OvStreamError();
        readRest();
        return;
      }
      const std::size_t dirAt = head - kRowDirectoryBytes - kRowCountBytes;
      copies = IsWritersFirstRecord(first.data(), head, start, record, read.columns);
      if (!copies) {
        readRest();
        return;
      }
      // Room for the rows the entry's bytes can hold, at once: a claimed count
      // costs no more than the bytes that are there.
      // (A stream that cannot tell its end grows the rows as they come.)
      const std::int64_t left = BytesLeft(in);
      if (!in.good()) throw OvStreamError();
      if (left >= 0) {
        const std::size_t bytesThere =
            std::min<std::size_t>(entryBytes, record + static_cast<std::size_t>(left));
        read.ReserveRows(static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(storedRows), bytesThere / record)));
      }
      constexpr std::size_t kReadBytes = std::size_t{1} << 20;
      const int chunkRows = static_cast<int>(std::max<std::size_t>(1, kReadBytes / record));
      const RowRecordCopier<T> copier(first.data(), dirAt);
      const std::size_t countAt = copier.CountAt();
      std::vector<char> raw;
      std::vector<char> expected(head);
      while (done < storedRows) {
        const int count = std::min(chunkRows, storedRows - done);
        const std::streampos chunkStart = in.tellg();
        raw.resize(record * static_cast<std::size_t>(count));
        if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) {
          // Fewer bytes than the rows claim: the rows' own reader tells.
          in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
          if (!in.seekg(chunkStart)) throw OvStreamError();
          readRest();
          return;
        }
        if (read.rows + count > read.rowCapacity) read.ReserveRows(RoomForStoredRows(read.rowCapacity, storedRows));
        NCBufferBlock buffers(NCBufferBlock::Room(read.columns, sizeof(T)) * static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r) {
          const char* bytes = raw.data() + record * static_cast<std::size_t>(r);
          const std::uint32_t distance = static_cast<std::uint32_t>(record * static_cast<std::size_t>(done));
          copier.FormHead(LittleEndian32(bytes + countAt), distance, expected.data());
          if (std::memcmp(expected.data(), bytes, head) != 0) {
            if (!in.seekg(chunkStart + static_cast<std::streamoff>(record * static_cast<std::size_t>(r))))
              throw OvStreamError();
            readRest();
            return;
          }
          if (read.rows == read.rowCapacity) read.ReserveRows(RoomForStoredRows(read.rowCapacity, storedRows));
          NCDataVector<T>& row = read.rowData[++read.rows];
          row.TakeBlockBuffer(buffers, read.columns, read.columns);
          std::memcpy(row.data + 1, bytes + head, cellBytes);
          row.RecountMisVal();
          ++done;
          if (row.numMisVal != static_cast<int>(LittleEndian32(bytes + countAt))) throw OvStreamError();
        }
      }
    };
    std::int32_t storedRows = 0;
    std::int32_t storedColumns = 0;
    std::int32_t storedMisVal = 0;
    ReadFromStreamDir(storedRows, dir, 0, true);
    ReadFromStreamDir(storedColumns, dir, 1, true);
    ReadFromStreamDir(storedMisVal, dir, 2, true);
    if (storedRows < 0 || storedColumns < 0 || storedMisVal < 0) throw OvStreamError();
    read.columns = storedColumns;
    if (storedRows > 0) {
      // Every row the matrix claims is backed by a row record, also when it
      // has no columns.
      const std::uint32_t entryBytes = dir.GetEntrySize(3);
      std::istream* entry = dir.GetInput(3);
      if (entry == nullptr) throw OvStreamError();
      readRowRecords(*entry, storedRows, entryBytes);
    }
    ReadFromStreamDir(*read.columnMisVal, dir, 4, true);
    read.numMisVal = storedMisVal;
    dir.Close();
    ok = s.good() && read.IsConsistent();
  } catch (const OvStreamError&) {
    ok = false;
  }
  if (!ok) return false;
  Adopt(read);
  return true;
}

template <typename T>
bool NCDataMatrix<T>::ReadInline(std::istream& s) {
  if (GetUStreamVersionNumber() == 2) {
    std::string discarded;
    if (!ReadBinaryString(discarded, s)) {
      Clear();
      return false;
    }
  }
  Clear();
  NCDataMatrix read;
  std::int32_t storedRows = 0;
  std::int32_t storedColumns = 0;
  std::int32_t storedMisVal = 0;
  ReadFourBytes(&storedRows, 1, s);
  ReadFourBytes(&storedColumns, 1, s);
  ReadFourBytes(&storedMisVal, 1, s);
  if (!s.good() || storedRows < 0 || storedColumns < 0 || storedMisVal < 0) return false;
  read.columns = storedColumns;
  for (std::int32_t i = 1; i <= storedRows; ++i) {
    NCDataVector<T> row;
    s >> row;
    if (!s.good() || row.size() != storedColumns) return false;
    if (read.rows == read.rowCapacity) read.ReserveRows(RoomForStoredRows(read.rowCapacity, storedRows));
    read.rowData[++read.rows] = row;
  }
  s >> *read.columnMisVal;
  read.numMisVal = storedMisVal;
  if (!s.good() || !read.IsConsistent()) return false;
  Adopt(read);
  return true;
}

template <typename T>
bool NCDataMatrix<T>::UStreamableRead(std::istream& s) {
  if (!UStreamableReadBases(s)) return false;
  switch (GetUStreamVersionNumber()) {
    case 4:
      return ReadStreamDirectory(s);
    case 1:
    case 2:
    case 3:
      return ReadInline(s);
    default:
      return false;
  }
}

template <typename T>
bool NCDataMatrix<T>::ReadRecordColumns(std::istream& s, const std::vector<int>& wanted, NCDataMatrix& picked) {
  // The tags the object reader checks: this class's, then its base's.
  if (!MyStreamableData.Check(s) || !UStreamBase::MyStreamableData.Check(s)) return false;
  const int version = GetUStreamVersionNumber();
  const int width = static_cast<int>(wanted.size());
  if (version >= 1 && version <= 3) {
    NCDataMatrix whole;
    if (!whole.ReadInline(s)) return false;
    for (int j : wanted)
      if (j < 1 || j > whole.columns) return false;
    std::vector<T> cells(static_cast<std::size_t>(whole.rows) * static_cast<std::size_t>(width) + 1);
    std::vector<const T*> from(static_cast<std::size_t>(whole.rows));
    for (int i = 1; i <= whole.rows; ++i) {
      T* row = cells.data() + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(width);
      for (int c = 0; c < width; ++c) row[c + 1] = whole.rowData[i].data[wanted[static_cast<std::size_t>(c)]];
      from[static_cast<std::size_t>(i - 1)] = row;
    }
    picked = FromRows(width, from);
    return true;
  }
  if (version != 4) return false;
  // Row r's wanted cells at cells[r * width + 1 ..] (r from 0).
  std::vector<T> cells;
  std::vector<const T*> from;
  std::int64_t storedMissingSum = 0;
  std::vector<int> columnMissing;
  try {
    InputStreamDirectory dir(s);
    std::int32_t storedRows = 0, storedColumns = 0, storedMisVal = 0;
    ReadFromStreamDir(storedRows, dir, 0, true);
    ReadFromStreamDir(storedColumns, dir, 1, true);
    ReadFromStreamDir(storedMisVal, dir, 2, true);
    if (storedRows < 0 || storedColumns < 0 || storedMisVal < 0) return false;
    int last = 0;
    for (int j : wanted) {
      if (j < 1 || j > storedColumns) return false;
      last = std::max(last, j);
    }
    const std::uint32_t entryBytes = storedRows > 0 ? dir.GetEntrySize(3) : 0;
    std::istream* entry = storedRows > 0 ? dir.GetInput(3) : nullptr;
    if (storedRows > 0 && entry == nullptr) return false;
    const std::size_t cellBytes = static_cast<std::size_t>(storedColumns) * sizeof(T);
    // Rows claimed beyond what the entry's bytes can hold are not made room for.
    const std::size_t leastRecord = kRowDirectoryBytes + kRowCountBytes + cellBytes;
    cells.reserve(std::min<std::size_t>(static_cast<std::size_t>(storedRows), entryBytes / leastRecord + 1) *
                      static_cast<std::size_t>(width) +
                  1);
    cells.push_back(T(0));
    columnMissing.assign(static_cast<std::size_t>(width), 0);
    std::int32_t done = 0;
    // rowCells: the bytes of the row's first cell onwards.
    const auto keep = [&](const char* rowCells) {
      for (int c = 0; c < width; ++c) {
        T value;
        std::memcpy(&value, rowCells + static_cast<std::size_t>(wanted[static_cast<std::size_t>(c)] - 1) * sizeof(T),
                    sizeof(T));
        cells.push_back(value);
        if (value == NCMisVal<T>) ++columnMissing[static_cast<std::size_t>(c)];
      }
      ++done;
    };
    // A row by its own reader, as the whole read takes a record that is
    // not the writer's copy of the first.
    const auto readOne = [&](std::istream& in) {
      NCDataVector<T> row;
      ReadFromStream(row, in, true);
      if (row.size() != storedColumns) throw OvStreamError();
      storedMissingSum += row.GetNumMisVal();
      keep(reinterpret_cast<const char*>(row.GetVector() + 1));
    };
    const auto readRest = [&](std::istream& in) {
      while (done < storedRows) readOne(in);
    };
    if (storedRows > 0) {
      std::istream& in = *entry;
      const std::streampos start = in.tellg();
      readOne(in);
      const std::streampos afterFirst = in.tellg();
      const std::size_t record =
          start != std::streampos(-1) && afterFirst != std::streampos(-1) ? static_cast<std::size_t>(afterFirst - start) : 0;
      const std::size_t head = record >= leastRecord ? record - cellBytes : 0;
      std::vector<char> first(head);
      bool copies = storedRows >= 2 && storedColumns >= 1 && head > 0 && in.seekg(start) &&
                    in.read(first.data(), static_cast<std::streamsize>(head));
      if (!copies) in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
      if (copies) copies = IsWritersFirstRecord(first.data(), head, start, record, storedColumns);
      if (!copies) {
        if (!in.seekg(afterFirst)) throw OvStreamError();
        readRest(in);
      } else {
        const RowRecordCopier<T> copier(first.data(), head - kRowDirectoryBytes - kRowCountBytes);
        const std::size_t countAt = copier.CountAt();
        std::vector<char> expected(head);
        // Each record's head and its cells up to the last one wanted; the
        // rest of a record is passed over by a seek where it is long, and
        // read through where a seek would cost more than the bytes.
        constexpr std::size_t kLeastSkipped = 1024;
        const std::size_t span = head + static_cast<std::size_t>(last) * sizeof(T);
        const bool seekPast = record - span >= kLeastSkipped;
        constexpr std::size_t kReadBytes = std::size_t{1} << 20;
        const int chunkRows = seekPast ? 1 : static_cast<int>(std::max<std::size_t>(1, kReadBytes / record));
        const std::size_t readBytes = seekPast ? span : record;
        std::vector<char> raw;
        if (!in.seekg(start + static_cast<std::streamoff>(record))) throw OvStreamError();
        while (done < storedRows) {
          const int count = std::min(chunkRows, storedRows - done);
          const std::streampos chunkStart = start + static_cast<std::streamoff>(record * static_cast<std::size_t>(done));
          // (Passed over by reading on, which a stream's buffer answers
          // without a seek of the source.)
          if (seekPast && done > 1 && !in.ignore(static_cast<std::streamsize>(record - span))) throw OvStreamError();
          raw.resize(readBytes + record * static_cast<std::size_t>(count - 1));
          if (!in.read(raw.data(), static_cast<std::streamsize>(raw.size()))) {
            // Fewer bytes than the rows claim: the rows' own reader tells.
            in.clear(in.rdstate() & ~(std::ios::failbit | std::ios::eofbit));
            if (!in.seekg(chunkStart)) throw OvStreamError();
            readRest(in);
            break;
          }
          bool differs = false;
          for (int r = 0; r < count; ++r) {
            const char* bytes = raw.data() + record * static_cast<std::size_t>(r);
            const std::uint32_t missing = LittleEndian32(bytes + countAt);
            copier.FormHead(missing, static_cast<std::uint32_t>(record * static_cast<std::size_t>(done)), expected.data());
            if (std::memcmp(expected.data(), bytes, head) != 0 || missing > static_cast<std::uint32_t>(storedColumns)) {
              if (!in.seekg(chunkStart + static_cast<std::streamoff>(record * static_cast<std::size_t>(r))))
                throw OvStreamError();
              differs = true;
              break;
            }
            storedMissingSum += missing;
            keep(bytes + head);
          }
          if (differs) {
            readRest(in);
            break;
          }
        }
      }
    }
    NCIntegralVector<int, -99> counts;
    ReadFromStreamDir(counts, dir, 4, true);
    dir.Close();
    if (!s.good() || counts.Size() != storedColumns || storedMissingSum != storedMisVal) return false;
    // The picked columns hold the missing cells the record counts for them.
    for (int c = 0; c < width; ++c)
      if (counts[wanted[static_cast<std::size_t>(c)]] != columnMissing[static_cast<std::size_t>(c)]) return false;
    from.resize(static_cast<std::size_t>(storedRows));
    for (std::int32_t r = 0; r < storedRows; ++r)
      from[static_cast<std::size_t>(r)] = cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
  } catch (const OvStreamError&) {
    return false;
  }
  picked = FromRows(width, from);
  return true;
}

// ===========================================================================
// Splitting the rows by group

namespace {

// Rows per task of the split; the blocks only divide the work.
constexpr int kSplitBlockRows = 4096;

// before[b * groups + g]: the rows of group g in the blocks before b
// (b = 0..blocks; b = blocks gives the totals).
std::vector<int> RowsOfGroupBeforeBlock(const int* groupOf, int n, int groups, int blocks) {
  const std::size_t G = static_cast<std::size_t>(groups);
  std::vector<int> before((static_cast<std::size_t>(blocks) + 1) * G, 0);
  for (int b = 0; b < blocks; ++b) {
    int* next = before.data() + (static_cast<std::size_t>(b) + 1) * G;
    std::copy(next - G, next, next);
    const int last = std::min(n, (b + 1) * kSplitBlockRows);
    for (int i = 1 + b * kSplitBlockRows; i <= last; ++i) {
      const int g = groupOf[i];
      if (g >= 0 && g < groups) ++next[g];
    }
  }
  return before;
}

// Calls visit(kept, g, position, i) for every row i of the block and every
// split matrix that holds it: the kept matrix of its group g (when
// wantKept) and the others matrix of every other group (when wantOthers).
template <typename Visit>
void VisitSplitRows(const int* groupOf, int n, int groups, const std::vector<int>& before, int block, bool wantKept,
                    bool wantOthers, Visit&& visit) {
  const std::size_t G = static_cast<std::size_t>(groups);
  const int* first = before.data() + static_cast<std::size_t>(block) * G;
  std::vector<int> seen(first, first + G);
  const int last = std::min(n, (block + 1) * kSplitBlockRows);
  for (int i = 1 + block * kSplitBlockRows; i <= last; ++i) {
    const int g = groupOf[i] >= 0 && groupOf[i] < groups ? groupOf[i] : -1;
    if (wantKept && g >= 0) visit(true, g, seen[static_cast<std::size_t>(g)] + 1, i);
    if (wantOthers)
      for (int h = 0; h < groups; ++h)
        if (h != g) visit(false, h, i - seen[static_cast<std::size_t>(h)], i);
    if (g >= 0) ++seen[static_cast<std::size_t>(g)];
  }
}

}  // namespace

template <typename T>
void NCDataMatrix<T>::SplitRowsByGroup(const int* groupOf, int groups, std::vector<NCDataMatrix>* kept,
                                       std::vector<NCDataMatrix>* others) const {
  if (groups < 0) groups = 0;
  const int n = rows;
  const int blocks = (n + kSplitBlockRows - 1) / kSplitBlockRows;
  const std::vector<int> before = RowsOfGroupBeforeBlock(groupOf, n, groups, blocks);
  const int* total = before.data() + static_cast<std::size_t>(blocks) * static_cast<std::size_t>(groups);
  // The matrices first, each by one task: row arrays of their final size.
  std::vector<std::pair<NCDataMatrix*, int>> made;
  // Each made on its own (not as copies of one, which would share their
  // storage and use count until the tasks below un-share them at once).
  const auto makeEmpty = [groups](std::vector<NCDataMatrix>* list) {
    if (list == nullptr) return;
    list->clear();
    list->resize(static_cast<std::size_t>(groups));
  };
  makeEmpty(kept);
  makeEmpty(others);
  for (int g = 0; g < groups; ++g) {
    if (kept != nullptr) made.emplace_back(&(*kept)[static_cast<std::size_t>(g)], total[g]);
    if (others != nullptr) made.emplace_back(&(*others)[static_cast<std::size_t>(g)], n - total[g]);
  }
  const int width = columns;
  // Row arrays whose slots 1..count are still raw: the blocks' tasks copy
  // the rows straight into them. Until every slot is made, an array counts
  // only slot 0 as made, so a failure in between leaks shares of rows but
  // never destroys a raw slot.
  NCMultiThreading::RunTasks(static_cast<int>(made.size()), [&](int k) {
    NCDataMatrix& m = *made[static_cast<std::size_t>(k)].first;
    m.SetSize(0, width);
    FreeRows(m.rowData);
    m.rowData = nullptr;
    m.rowCapacity = 0;
    NCDataVector<T>* fresh = RawRows<T>(static_cast<std::size_t>(made[static_cast<std::size_t>(k)].second) + 1);
    new (fresh) NCDataVector<T>();
    ConstructedRows(fresh) = 1;
    m.rowData = fresh;
    m.rowCapacity = made[static_cast<std::size_t>(k)].second;
  });
  // Every row is shared into its matrices by the task of its block alone.
  NCDataVector<T>* source = rowData;
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    VisitSplitRows(groupOf, n, groups, before, block, kept != nullptr, others != nullptr,
                   [&](bool isKept, int g, int position, int i) {
                     new ((isKept ? *kept : *others)[static_cast<std::size_t>(g)].rowData + position)
                         NCDataVector<T>(source[i]);
                   });
  });
  const bool anyMissing = numMisVal != 0;
  NCMultiThreading::RunTasks(static_cast<int>(made.size()), [&](int k) {
    NCDataMatrix& m = *made[static_cast<std::size_t>(k)].first;
    m.rows = made[static_cast<std::size_t>(k)].second;
    ConstructedRows(m.rowData) = static_cast<std::size_t>(m.rows) + 1;
    if (!anyMissing) return;
    int* counts = m.ColumnCounts();
    for (int i = 1; i <= m.rows; ++i) {
      const NCDataVector<T>& row = m.rowData[i];
      if (row.numMisVal == 0) continue;
      for (int j = 1; j <= width; ++j)
        if (row.data[j] == NCMisVal<T>) ++counts[j];
      m.numMisVal += row.numMisVal;
    }
  });
}

template <typename T>
void NCDataMatrix<T>::ReleaseRowsByGroup(const int* groupOf, int groups, std::vector<NCDataMatrix>* kept,
                                         std::vector<NCDataMatrix>* others) const {
  if (groups < 0) groups = 0;
  const int n = rows;
  const int blocks = (n + kSplitBlockRows - 1) / kSplitBlockRows;
  const std::vector<int> before = RowsOfGroupBeforeBlock(groupOf, n, groups, blocks);
  const int* total = before.data() + static_cast<std::size_t>(blocks) * static_cast<std::size_t>(groups);
  // Only a matrix that is still the split's own, unshared and of its
  // shape, has its rows let go of by the blocks' tasks.
  const auto ours = [&](const NCDataMatrix& m, int count) {
    return m.useCount != nullptr && *m.useCount == 1 && m.rows == count && m.columns == columns &&
           (count == 0 || m.rowData != nullptr);
  };
  std::vector<char> keptOurs(static_cast<std::size_t>(groups), 0), othersOurs(static_cast<std::size_t>(groups), 0);
  const bool keptFits = kept != nullptr && kept->size() == static_cast<std::size_t>(groups);
  const bool othersFit = others != nullptr && others->size() == static_cast<std::size_t>(groups);
  for (int g = 0; g < groups; ++g) {
    if (keptFits) keptOurs[static_cast<std::size_t>(g)] = ours((*kept)[static_cast<std::size_t>(g)], total[g]);
    if (othersFit)
      othersOurs[static_cast<std::size_t>(g)] = ours((*others)[static_cast<std::size_t>(g)], n - total[g]);
  }
  NCMultiThreading::RunTasks(blocks, [&](int block) {
    VisitSplitRows(groupOf, n, groups, before, block, keptFits, othersFit, [&](bool isKept, int g, int position, int) {
      const std::size_t k = static_cast<std::size_t>(g);
      if ((isKept ? keptOurs : othersOurs)[k]) (isKept ? *kept : *others)[k].rowData[position].Release();
    });
  });
  // The storage of the matrices that are their own is let go of by one
  // task each: a row array holds a row object per observation.
  std::vector<NCDataMatrix*> emptied;
  for (std::vector<NCDataMatrix>* list : {kept, others})
    if (list != nullptr)
      for (NCDataMatrix& m : *list)
        if (m.useCount != nullptr && *m.useCount == 1) emptied.push_back(&m);  // shared ones by clear()
  NCMultiThreading::RunTasks(static_cast<int>(emptied.size()), [&](int k) {
    NCDataMatrix& m = *emptied[static_cast<std::size_t>(k)];
    m.Release();
    m.MakeEmpty();
  });
  if (kept != nullptr) kept->clear();
  if (others != nullptr) others->clear();
}

template class NCDataMatrix<float>;
template class NCDataMatrix<double>;
