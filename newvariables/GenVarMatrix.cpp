/*
 * Builds, rearranges and frees the column records that formulas compute with. Blocks come from
 * calloc through one helper and go back through free, so columns can move between records by
 * handing over their pointers instead of copying cells. Arrays have one element more than their
 * count because indexing starts at 1. The functions that change the arrays keep columnCount in
 * step, since it alone tells DeleteGenVarMatrix how many names and columns to free.
 */
#include "newvariables/GenVarMatrix.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

template <class T>
T* AllocateGenVarArray(std::size_t count) {
  // A zero count still asks for one element, because calloc may return null for zero bytes and
  // that would be taken for exhausted memory.
  void* p = std::calloc(count == 0 ? 1 : count, sizeof(T));
  if (p == nullptr) throw std::bad_alloc();
  return static_cast<T*>(p);
}

// Null text gives an empty string of its own. The last byte stays zero from calloc, so the copy
// needs no terminator added.
char* DuplicateGenVarText(const char* text) {
  const std::size_t n = text != nullptr ? std::strlen(text) : 0;
  char* copy = AllocateGenVarArray<char>(n + 1);
  if (n != 0) std::memcpy(copy, text, n);
  return copy;
}

}  // namespace

extern "C" GenVarMatrixStruct* NewGenVarMatrix(int rows, int cols) {
  // Without these clamps a negative count would turn into a huge size in the casts below.
  if (rows < 0) rows = 0;
  if (cols < 0) cols = 0;
  auto* m = AllocateGenVarArray<GenVarMatrixStruct>(1);
  m->rowCount = rows;
  m->columnCount = cols;
  m->names = AllocateGenVarArray<char*>(static_cast<std::size_t>(cols) + 1);
  m->columns = AllocateGenVarArray<float*>(static_cast<std::size_t>(cols) + 1);
  for (int c = 1; c <= cols; ++c) {
    m->names[c] = DuplicateGenVarText("");
    m->columns[c] = AllocateGenVarArray<float>(static_cast<std::size_t>(rows) + 1);
    for (int r = 0; r <= rows; ++r) m->columns[c][r] = kGenVarMissing;
  }
  return m;
}

extern "C" void DeleteGenVarMatrix(GenVarMatrixStruct* m) {
  if (m == nullptr) return;
  for (int c = 1; c <= m->columnCount; ++c) {
    if (m->names != nullptr) std::free(m->names[c]);
    if (m->columns != nullptr) std::free(m->columns[c]);
  }
  std::free(m->names);
  std::free(m->columns);
  std::free(m);
}

void RepeatColumns(GenVarMatrixStruct* m, int copies) {
  if (m == nullptr || copies <= 0) return;
  const int oldCount = m->columnCount;
  const int newCount = oldCount * (copies + 1);
  char** names = AllocateGenVarArray<char*>(static_cast<std::size_t>(newCount) + 1);
  float** columns = AllocateGenVarArray<float*>(static_cast<std::size_t>(newCount) + 1);
  const std::size_t cells = static_cast<std::size_t>(m->rowCount) + 1;
  // The copies sit directly behind their original: columns A, B with copies = 2 become A, A, A, B,
  // B, B, and newCount is 2 * 3 = 6.
  int at = 1;
  for (int c = 1; c <= oldCount; ++c) {
    names[at] = m->names[c];
    columns[at] = m->columns[c];
    ++at;
    for (int k = 0; k < copies; ++k, ++at) {
      names[at] = DuplicateGenVarText(m->names[c]);
      columns[at] = AllocateGenVarArray<float>(cells);
      std::memcpy(columns[at], m->columns[c], cells * sizeof(float));
    }
  }
  // Only the old pointer arrays go; the names and cells they pointed to now hang on the new
  // arrays.
  std::free(m->names);
  std::free(m->columns);
  m->names = names;
  m->columns = columns;
  m->columnCount = newCount;
}

void CopyRowRange(GenVarMatrixStruct* target, const GenVarMatrixStruct* source, int first, int last) {
  // With first = 3 and last = 5, source rows 3, 4, 5 land in rows 1, 2, 3 and rowCount becomes 3.
  // Names are not copied.
  for (int c = 1; c <= source->columnCount; ++c)
    for (int r = first; r <= last; ++r) target->columns[c][r - first + 1] = source->columns[c][r];
  target->rowCount = last - first + 1;
  target->columnCount = source->columnCount;
}

void SetGenVarColumnName(GenVarMatrixStruct* m, int column, const std::string& name) {
  // The copy is made before the old name is freed, so running out of memory leaves the column with
  // its old name.
  char* copy = DuplicateGenVarText(name.c_str());
  std::free(m->names[column]);
  m->names[column] = copy;
}

std::string GetGenVarColumnName(const GenVarMatrixStruct* m, int column) {
  return m->names != nullptr && m->names[column] != nullptr ? std::string(m->names[column]) : std::string();
}

void AppendGenVarColumns(GenVarMatrixStruct* m, GenVarMatrixStruct* tail) {
  const int count = m->columnCount + tail->columnCount;
  char** names = AllocateGenVarArray<char*>(static_cast<std::size_t>(count) + 1);
  float** columns = AllocateGenVarArray<float*>(static_cast<std::size_t>(count) + 1);
  for (int c = 1; c <= m->columnCount; ++c) {
    names[c] = m->names[c];
    columns[c] = m->columns[c];
  }
  for (int c = 1; c <= tail->columnCount; ++c) {
    names[m->columnCount + c] = tail->names[c];
    columns[m->columnCount + c] = tail->columns[c];
  }
  std::free(m->names);
  std::free(m->columns);
  m->names = names;
  m->columns = columns;
  m->columnCount = count;
  // The columns of tail now belong to m, so just its arrays and record are freed; the caller must
  // not use or delete tail afterwards.
  std::free(tail->names);
  std::free(tail->columns);
  std::free(tail);
}

void TruncateGenVarColumns(GenVarMatrixStruct* m, int keep) {
  for (int c = keep + 1; c <= m->columnCount; ++c) {
    std::free(m->names[c]);
    std::free(m->columns[c]);
    m->names[c] = nullptr;
    m->columns[c] = nullptr;
  }
  // A keep at or beyond the present count changes nothing.
  if (keep < m->columnCount) m->columnCount = keep;
}
