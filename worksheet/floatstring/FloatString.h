#pragma once
// The value cell of the worksheet's in-memory tables: a number (float held
// in place), a 64-bit integer or a text, decided when the cell is set from a
// string, so that typed or imported data keep what the user wrote. A new
// cell is the missing number -99.
#include <cstdint>
#include <vector>

#include "platform/classlib/CString.h"

struct EFloatType {
  enum Enum { Fixed = 0, Exponent = 1, Shortest = 2 };
};

class FloatString {
public:
  FloatString() = default;
  FloatString(const FloatString& other);
  FloatString& operator=(const FloatString& other);
  ~FloatString() { Release(); }

  void Set(const char* text);
  void Set(float value);
  void Set(double value);
  void Set(std::int64_t value);

  float GetFloatValue() const;
  CString GetStringValue(EFloatType::Enum type, int precision, bool showMissing) const;
  bool IsFloat() const { return m_kind != Text; }
  bool IsInt64() const { return m_kind == Integer; }
  // Takes the other cell's value; a text or integer source is left missing.
  void Transfer(FloatString& other);

private:
  enum Kind { Number = 0, Text = 1, Integer = 2 };
  void Release();
  void SetNumber(float value);

  int m_kind = Number;
  union {
    float number;
    char* text;
    std::int64_t* integer;
  } m_value{-99.0f};
};

// One row of cells, addressed 1..count (element 0 holds no cell).
class FloatStringVector {
public:
  FloatStringVector();
  explicit FloatStringVector(int n);

  int GetSize() const { return m_count; }
  FloatString& operator[](int i) { return m_cells[static_cast<std::size_t>(i)]; }
  const FloatString& operator[](int i) const { return m_cells[static_cast<std::size_t>(i)]; }
  template <class T>
  void Set(int i, T value) { (*this)[i].Set(value); }
  CString GetStringValue(int i, EFloatType::Enum type, int precision, bool showMissing) const {
    return (*this)[i].GetStringValue(type, precision, showMissing);
  }
  float GetFloatValue(int i) const { return (*this)[i].GetFloatValue(); }
  bool IsFloat(int i) const { return (*this)[i].IsFloat(); }
  bool IsInt64(int i) const { return (*this)[i].IsInt64(); }
  void Insert(int pos, int n);
  void Remove(int pos, int n);

private:
  int m_count = 0;
  std::vector<FloatString> m_cells;
};

// A row-major table of cells addressed (column, row), both from 1.
class FloatStringMatrix {
public:
  FloatStringMatrix() = default;

  int GetNumRows() const { return m_rows; }
  int GetNumColumns() const { return m_columns; }
  FloatString& Cell(int c, int r) { return (*m_table[static_cast<std::size_t>(r - 1)])[c]; }
  const FloatString& Cell(int c, int r) const { return (*m_table[static_cast<std::size_t>(r - 1)])[c]; }
  template <class T>
  void Set(int c, int r, T value) { Cell(c, r).Set(value); }
  CString GetStringValue(int c, int r, EFloatType::Enum type, int precision, bool showMissing) const {
    return Cell(c, r).GetStringValue(type, precision, showMissing);
  }
  float GetFloatValue(int c, int r) const { return Cell(c, r).GetFloatValue(); }
  bool IsFloat(int c, int r) const { return Cell(c, r).IsFloat(); }
  bool IsInt64(int c, int r) const { return Cell(c, r).IsInt64(); }
  // True when (c, r) lies inside the table.
  bool Contains(int c, int r) const { return c >= 1 && c <= m_columns && r >= 1 && r <= m_rows; }

  void InsertRow(int pos, int n);
  void InsertColumn(int pos, int n);
  void RemoveRow(int pos, int n);
  void RemoveColumn(int pos, int n);
  void Transpose();

private:
  int m_columns = 0;
  int m_rows = 0;
  // Rows 1..rows at slots 0..rows-1.
  std::vector<FloatStringVector*> m_table;

public:
  FloatStringMatrix(const FloatStringMatrix& other);
  FloatStringMatrix& operator=(const FloatStringMatrix& other);
  ~FloatStringMatrix();
};
