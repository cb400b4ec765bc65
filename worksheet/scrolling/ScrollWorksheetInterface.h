#pragma once
// A fixed window onto a stream of numeric rows: label rows at the top and
// label columns at the left hold texts, every other cell a float, and
// Scroll(n) moves the data rows up by n so that the bottom n rows are free
// for new values. Scrolling moves no values: it rotates a row map.
#include <vector>

#include "utilities/registry/ConstructDestructMessage.h"
#include "worksheet/hosting/VirtualWorksheetInterface.h"

class ScrollWorksheetInterface : public VirtualWorksheetInterface {
public:
  // defaultPrecision -1: the shortest form with 5 significant digits.
  ScrollWorksheetInterface(const char* caption, int labelRows, int labelColumns, int defaultPrecision);
  ~ScrollWorksheetInterface() override;

  static ClassID* GetClassID();

  CString GetData(int column, int row) override;
  bool UserChangedData(int column, int row, const char* text) override;
  void SetSize(int columns, int rows) override;
  void AddColumn(int pos, int n) override;
  void AddRow(int pos, int n) override;
  void DeleteColumn(int pos, int n) override;
  void DeleteRow(int pos, int n) override;

  virtual void Scroll(int n);
  virtual int GetPrecision(int column) const;
  // column -1 sets the default and removes every override; at most 500
  // overrides are kept.
  virtual void SetPrecision(int column, int precision);

  int GetLabelRows() const { return m_labelRows; }
  int GetLabelColumns() const { return m_labelColumns; }
  // The value of a data cell (-99 for missing or outside).
  float GetValue(int column, int row) const;

protected:
  void UpdateValue(int column, int row, const char* text) override;

private:
  bool IsDataCell(int column, int row) const { return column > m_labelColumns && row > m_labelRows; }
  void CreateValues(int columns, int rows);

  int m_labelRows;
  int m_labelColumns;
  std::vector<std::vector<float>> m_values;  // physical rows
  std::vector<int> m_rowMap;                 // logical row (from 0) to physical row
  int m_defaultPrecision;
  std::vector<int> m_precisionColumns;
  std::vector<int> m_precisions;
  static constexpr int kMaxOverrides = 500;
};
