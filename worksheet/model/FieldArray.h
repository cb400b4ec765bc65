#pragma once
// Sparse, index-sorted stores of cell definitions: one FieldArray per row or
// column level, and FieldMatrix (one FieldArray per column) for the cells.
// Entries exist only where a definition differs from the level below.
#include <memory>
#include <vector>

#include "worksheet/model/FieldDef.h"

class BaseWorksheetInterface;

class FieldArray {
public:
  explicit FieldArray(int index = 0);

  FieldDef* GetField(int index);
  const FieldDef* GetField(int index) const;
  // The 1-based slot of index in the sorted array, 0 when absent.
  int GetArrayIndexByIndex(int index) const;
  // Stores a copy of value under index (no check for an existing entry).
  FieldDef* AddField(int index, const FieldDef* value);
  void RemoveSetting(int index);
  void Expand(int first, int n);
  void Contract(int first, int n);
  void Scroll(int first, int last, int n);
  void Reset() { m_fields.clear(); }
  int GetIndex() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  int GetNumFields() const { return static_cast<int>(m_fields.size()); }
  // The definition at a 1-based slot.
  FieldDef* GetFieldBySlot(int slot) { return m_fields[static_cast<std::size_t>(slot - 1)].get(); }

private:
  std::size_t LowerBound(int index) const;

  std::vector<std::unique_ptr<FieldDef>> m_fields;
  int m_index;
};

class FieldMatrix {
public:
  explicit FieldMatrix(BaseWorksheetInterface* owner);

  FieldDef* GetField(int col, int row);
  const FieldDef* GetField(int col, int row) const;
  // The cell's definition, made from its current resolved one when missing.
  FieldDef* GetOrCreateField(int col, int row);
  FieldDef* AddField(int col, int row, const FieldDef* value);
  void RemoveSetting(int col, int row);
  int GetIndexByCol(int col) const;
  void AddColumn(int first, int n);
  void DeleteColumn(int first, int n);
  void AddRow(int first, int n);
  void DeleteRow(int first, int n);
  void ScrollRows(int first, int last, int n);
  void Reset() { m_columns.clear(); }
  int GetNumColumns() const { return static_cast<int>(m_columns.size()); }

private:
  FieldArray* Column(int col);
  const FieldArray* Column(int col) const;
  std::size_t LowerBound(int col) const;

  std::vector<std::unique_ptr<FieldArray>> m_columns;
  BaseWorksheetInterface* m_owner;
};
