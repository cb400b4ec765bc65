// Test plug-in "a.so": user functions written in C++.
#include <cstdlib>
#include <stdexcept>

#include "plugin-interfaces/UserFunctionPlugin.h"

namespace {

// Stays 0 until the host calls UserFuncSetMissingValue; Clean and Scale compare cells with it
// exactly, so that call has to come before theirs.
float g_missing = 0;
// Points to string literals, so the host may read the text after the call without freeing it.
const char* g_lastError = "";

// Rows and columns count from 1, hence the extra slot in each allocation; columns[0] stays null.
// The cells start as 0, which RowSum relies on. Release the result with UserFuncDeleteMatrix.
UserFuncMatrix* NewUserMatrix(int rows, int columns) {
  auto* m = static_cast<UserFuncMatrix*>(std::calloc(1, sizeof(UserFuncMatrix)));
  m->rowCount = rows;
  m->columnCount = columns;
  m->columns = static_cast<float**>(std::calloc(static_cast<std::size_t>(columns) + 1, sizeof(float*)));
  for (int c = 1; c <= columns; ++c)
    m->columns[c] = static_cast<float*>(std::calloc(static_cast<std::size_t>(rows) + 1, sizeof(float)));
  return m;
}

// Of types, the first count entries are meaningful; the rest are zero filler, although 0 is also a
// valid type code.
struct Declared {
  const char* name;
  const char* description;
  int count;
  int types[3];
};

// The position in this table is the index the host enumerates by.
const Declared kFunctions[] = {
    {"Clean", "Missing cells become 0", 1, {0}},
    {"Scale", "A variable times a value, in place", 2, {1, 2}},
    {"Times", "Every cell times an integer, in a new matrix", 2, {0, 3}},
    {"RowSum", "The sum of each row, one column", 1, {0}},
    {"RunningSum", "The running sum of each column, in place", 1, {0}},
    {"Throw", "Throws", 1, {0}},
    {"Shrink", "One row less", 1, {0}},
    {"Wide", "One column more", 1, {0}},
    {"Fail", "Returns no matrix", 1, {0}},
    {"Number", "Declares a number first", 1, {2}},
};

}  // namespace

extern "C" {

unsigned char EnumUserFunc(int32_t index, UserFuncRecord* record) {
  // A return of 0 ends the enumeration. The bound follows the table: with ten entries, indexes 0
  // to 9 are answered.
  if (index < 0 || index >= static_cast<int>(sizeof kFunctions / sizeof kFunctions[0])) return 0;
  const Declared& d = kFunctions[index];
  record->name = d.name;
  record->description = d.description;
  record->argCount = d.count;
  for (int i = 0; i < d.count; ++i) record->argTypes[i] = d.types[i];
  return 1;
}

const char* UserFuncGetLastError() { return g_lastError; }
void UserFuncSetMissingValue(float missing) { g_missing = missing; }
// Mirrors NewUserMatrix: columns from 1, then the column table, then the struct. The column
// pointers must go first, as they are read from the table.
void UserFuncDeleteMatrix(UserFuncMatrix* m) {
  for (int c = 1; c <= m->columnCount; ++c) std::free(m->columns[c]);
  std::free(m->columns);
  std::free(m);
}

// Writes to a new matrix and leaves the input as it was, so the host has a second matrix to
// release.
UserFuncMatrix* Clean(UserFuncMatrix* in) {
  UserFuncMatrix* out = NewUserMatrix(in->rowCount, in->columnCount);
  for (int c = 1; c <= in->columnCount; ++c)
    for (int r = 1; r <= in->rowCount; ++r) out->columns[c][r] = in->columns[c][r] == g_missing ? 0 : in->columns[c][r];
  return out;
}

// Returns its input, so no new matrix arises. Column 1 is enough because the argument is declared
// as a single vector. Missing cells are skipped; times 3, a -99 would become -297 and pass for a
// value.
UserFuncMatrix* Scale(UserFuncMatrix* in, float factor) {
  for (int r = 1; r <= in->rowCount; ++r)
    if (in->columns[1][r] != g_missing) in->columns[1][r] *= factor;
  return in;
}

UserFuncMatrix* Times(UserFuncMatrix* in, int32_t factor) {
  UserFuncMatrix* out = NewUserMatrix(in->rowCount, in->columnCount);
  for (int c = 1; c <= in->columnCount; ++c)
    for (int r = 1; r <= in->rowCount; ++r) out->columns[c][r] = in->columns[c][r] * static_cast<float>(factor);
  return out;
}

UserFuncMatrix* RowSum(UserFuncMatrix* in) {
  UserFuncMatrix* out = NewUserMatrix(in->rowCount, 1);
  for (int r = 1; r <= in->rowCount; ++r)
    for (int c = 1; c <= in->columnCount; ++c) out->columns[1][r] += in->columns[c][r];
  return out;
}

// Starts at row 2 because each row adds the total already stored above it: 2, 1 becomes 2, 3.
// Nothing carries over between calls.
UserFuncMatrix* RunningSum(UserFuncMatrix* in) {
  for (int c = 1; c <= in->columnCount; ++c)
    for (int r = 2; r <= in->rowCount; ++r) in->columns[c][r] += in->columns[c][r - 1];
  return in;
}

// The exception leaves through a C interface on purpose: the host has to catch it and name the
// function.
UserFuncMatrix* Throw(UserFuncMatrix*) { throw std::runtime_error("thrown by the plug-in"); }

// Keeps the column count, so that the missing row is the sole reason for refusal.
UserFuncMatrix* Shrink(UserFuncMatrix* in) { return NewUserMatrix(in->rowCount - 1, in->columnCount); }

// For a one-column input this gives two columns, neither 1 nor the input's count.
UserFuncMatrix* Wide(UserFuncMatrix* in) { return NewUserMatrix(in->rowCount, in->columnCount + 1); }

// The text is set before the null return, since the host fetches it through UserFuncGetLastError
// afterwards.
UserFuncMatrix* Fail(UserFuncMatrix*) {
  g_lastError = "Fail says no";
  return nullptr;
}

UserFuncMatrix* Number(float) { return nullptr; }

}  // extern "C"
