#pragma once
// The worksheet interface for tables the user may type into freely: every
// data cell is a float-string cell, so numbers, large integers and texts are
// kept as written; the reserved missing value -99 is refused as input. It
// can show itself in a frame of its own, and its window's editors copy the
// selection through it.
#include "worksheet/floatstring/FloatString.h"
#include "worksheet/hosting/VirtualWorksheetInterface.h"

class FloatStringInterface : public VirtualWorksheetInterface {
public:
  FloatStringInterface() : FloatStringInterface(nullptr) {}
  explicit FloatStringInterface(const char* caption) : VirtualWorksheetInterface(caption) {}

  void SetShowMissing(bool on) { m_showMissing = on; }
  bool IsShowMissing() const { return m_showMissing; }

  CString GetData(int col, int row) override;
  bool UserChangedData(int col, int row, const char* text) override;
  void AddColumn(int pos, int n) override;
  void AddRow(int pos, int n) override;
  void DeleteColumn(int pos, int n) override;
  void DeleteRow(int pos, int n) override;
  void SetSize(int columns, int rows) override;
  virtual void Transpose();

  const FloatStringMatrix& GetCells() const { return m_cells; }

protected:
  void UpdateValue(int col, int row, const char* text) override;
  // For subclasses that fill cells directly (a reader's sink).
  FloatStringMatrix& MutableCells() { return m_cells; }

private:
  FloatStringMatrix m_cells;
  bool m_showMissing = false;
};
