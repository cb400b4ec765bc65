/*
 * Keeps one map from row to text per column and shifts the keys when rows or columns come or go: a
 * column change rekeys the outer map, a row change rekeys the inner map of every column.
 */
#include "worksheet/model/VWSIDataMatrix.h"

// Keys in a map are constant, so the entries move into a new one. With first 3 and n 2, keys 2, 3
// and 5 become 2, 5 and 7.
template <class Map>
void VWSIDataMatrix::ExpandKeys(Map& map, int first, int n) {
  if (n <= 0) return;
  Map moved;
  for (auto& [key, value] : map) moved.emplace(key >= first ? key + n : key, std::move(value));
  map = std::move(moved);
}

template <class Map>
void VWSIDataMatrix::ContractKeys(Map& map, int first, int n) {
  if (n <= 0) return;
  Map moved;
  for (auto& [key, value] : map) {
    // Entries in the deleted span are dropped. With first 3 and n 2, keys 3 and 4 go and 5 becomes
    // 3.
    if (key >= first && key < first + n) continue;
    moved.emplace(key >= first + n ? key - n : key, std::move(value));
  }
  map = std::move(moved);
}

const char* VWSIDataMatrix::GetData(int col, int row) const {
  auto column = m_columns.find(col);
  if (column == m_columns.end()) return nullptr;
  auto cell = column->second.find(row);
  // The pointer belongs to the stored string and holds only until that text is replaced or
  // removed.
  return cell == column->second.end() ? nullptr : static_cast<const char*>(cell->second);
}

// A null text still makes an entry, so GetData no longer returns null for that cell.
void VWSIDataMatrix::SetData(int col, int row, const char* text) { m_columns[col][row] = text ? text : ""; }

void VWSIDataMatrix::AddColumn(int first, int n) { ExpandKeys(m_columns, first, n); }
void VWSIDataMatrix::DeleteColumn(int first, int n) { ContractKeys(m_columns, first, n); }

void VWSIDataMatrix::AddRow(int first, int n) {
  for (auto& [col, column] : m_columns) ExpandKeys(column, first, n);
}

void VWSIDataMatrix::DeleteRow(int first, int n) {
  for (auto& [col, column] : m_columns) ContractKeys(column, first, n);
}
