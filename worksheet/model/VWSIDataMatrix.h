#pragma once
// Texts kept beside a worksheet's shown data (header texts, notes), sparse
// and sorted by column, then row; they move with added and deleted rows and
// columns.
#include <map>

#include "platform/classlib/CString.h"

class VWSIDataMatrix {
public:
  VWSIDataMatrix() = default;

  // The kept text, or null when none.
  const char* GetData(int col, int row) const;
  void SetData(int col, int row, const char* text);
  void AddColumn(int first, int n);
  void DeleteColumn(int first, int n);
  void AddRow(int first, int n);
  void DeleteRow(int first, int n);
  // A reservation hint; the sorted maps need none.
  void PresetSize(int cols, int rows) { (void)cols, (void)rows; }
  void Reset() { m_columns.clear(); }

private:
  using Column = std::map<int, CString>;
  template <class Map>
  static void ExpandKeys(Map& map, int first, int n);
  template <class Map>
  static void ContractKeys(Map& map, int first, int n);

  std::map<int, Column> m_columns;
};
