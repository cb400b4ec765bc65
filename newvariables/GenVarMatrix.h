#pragma once
// The value every formula computes with: named float columns of equal
// length, 1-based in both directions (element 0 of the name and column
// arrays and row 0 of every column are left unused). The same record
// crosses the user-function plug-in boundary, so it is allocated and freed
// only through the two exported functions, which share one allocator.
#include <cstdint>
#include <string>

extern "C" {

struct GenVarMatrixStruct {
  char** names;
  std::int32_t rowCount;
  std::int32_t columnCount;
  float** columns;
};

// A record of rows x cols with empty names; cells are set to the missing
// value -99.
GenVarMatrixStruct* NewGenVarMatrix(int rows, int cols);
// Frees every name and column, then the record; null does nothing.
void DeleteGenVarMatrix(GenVarMatrixStruct* matrix);

}  // extern "C"

// Follows each column by copies duplicates of itself (names and cells
// copied); nothing for copies <= 0.
void RepeatColumns(GenVarMatrixStruct* matrix, int copies);
// Rows first..last of every source column into rows 1.. of the target's
// same column; the target's arrays must be long enough.
void CopyRowRange(GenVarMatrixStruct* target, const GenVarMatrixStruct* source, int first, int last);
// Replaces the name of a column (1-based).
void SetGenVarColumnName(GenVarMatrixStruct* matrix, int column, const std::string& name);
// The name of a column; the empty text when it has none.
std::string GetGenVarColumnName(const GenVarMatrixStruct* matrix, int column);
// Appends the columns of tail to matrix and frees tail's shell.
void AppendGenVarColumns(GenVarMatrixStruct* matrix, GenVarMatrixStruct* tail);
// Deletes the columns after keep.
void TruncateGenVarColumns(GenVarMatrixStruct* matrix, int keep);

// The missing value of every expression matrix.
constexpr float kGenVarMissing = -99.0f;
