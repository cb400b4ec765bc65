#pragma once
// The selection regions of a worksheet window. A first column of 0 means
// whole rows, a first row of 0 whole columns, both the whole sheet. Region 1
// is the primary selection that copy, clear and paste act on.
#include <vector>

#include "platform/window/WinDefs.h"

class BaseWorksheetInterface;

class SelectionData {
public:
  SelectionData() = default;
  explicit SelectionData(BaseWorksheetInterface* sheet) : m_interface(sheet) {}

  void GetColSelection(int* first, int* last) const;
  void GetRowSelection(int* first, int* last) const;
  void GetSelection(CRect* rect) const;
  void GetSelection(CPoint* from, CPoint* to) const;
  void SetColSelection(int a, int b);
  void SetRowSelection(int a, int b);
  void SetSelection(const CPoint* a, const CPoint* b);
  // The corner opposite p (by value: no shared buffer).
  CPoint GetOppositCorner(const CPoint* p) const;
  bool IsAllSelected() const { return m_firstColumn == 0 && m_firstRow == 0; }
  bool IsAllRowsSelected() const { return m_firstRow == 0; }
  bool IsAllColsSelected() const { return m_firstColumn == 0; }
  int FirstColumn() const { return m_firstColumn; }
  int FirstRow() const { return m_firstRow; }
  int LastColumn() const { return m_lastColumn; }
  int LastRow() const { return m_lastRow; }
  bool operator==(const SelectionData& o) const {
    return m_firstColumn == o.m_firstColumn && m_firstRow == o.m_firstRow && m_lastColumn == o.m_lastColumn &&
           m_lastRow == o.m_lastRow;
  }
  bool operator!=(const SelectionData& o) const { return !(*this == o); }
  void SetWorksheetInterface(BaseWorksheetInterface* sheet) { m_interface = sheet; }
  BaseWorksheetInterface* GetInterface() const { return m_interface; }

private:
  int m_firstColumn = -1;
  int m_firstRow = -1;
  int m_lastColumn = -1;
  int m_lastRow = -1;
  BaseWorksheetInterface* m_interface = nullptr;
};

class Selections {
public:
  explicit Selections(BaseWorksheetInterface* sheet = nullptr) : m_regions{SelectionData(sheet)} {}

  // Region n (from 1); n below 1 gives region 1.
  const SelectionData& operator[](int n) const;
  SelectionData& operator[](int n);
  int SizeSelectionRegions() const { return static_cast<int>(m_regions.size()); }
  // n <= 0 collapses to region 1 and sets it; 1..count sets region n; above
  // the count appends a copy of region 1, set.
  void SetColSelection(int a, int b, int n);
  void SetRowSelection(int a, int b, int n);
  void SetSelection(const CPoint* a, const CPoint* b, int n);
  void SetWorksheetInterface(BaseWorksheetInterface* sheet);

private:
  SelectionData& Target(int n);
  std::vector<SelectionData> m_regions;
};
