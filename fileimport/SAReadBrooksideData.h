#pragma once
// A sink for callers that want a table as a numeric matrix with names: the
// first row gives one text per column, the first two columns one text per
// row each, and every other cell a number (-99 when it holds none).
#include <memory>

#include "fileimport/SpreadsheetData.h"

template <typename T>
class NCDataMatrix;
class NCStringVector;

class SAReadBrooksideData : public ReadSpreadSheetData {
public:
  using ReadSpreadSheetData::Set;

  SAReadBrooksideData();
  SAReadBrooksideData(const SAReadBrooksideData&) = delete;
  SAReadBrooksideData& operator=(const SAReadBrooksideData&) = delete;
  ~SAReadBrooksideData() override;

  int GetNumberOfColumns() override;
  int GetNumberOfRows() override;
  // Grows the matrix by columns x rows and the name vectors by as many
  // empty texts at their front.
  void SetDataSize(int columns, int rows) override;
  void Set(int col, int row, float value) override;
  void Set(int col, int row, const char* text) override;

  // Values addressed (row, column); the texts of column 1, of column 2 (by
  // row) and of row 1 (by column).
  const NCDataMatrix<float>& GetValues() const { return *m_values; }
  const NCStringVector& GetFirstColumnTexts() const { return *m_firstColumnTexts; }
  const NCStringVector& GetSecondColumnTexts() const { return *m_secondColumnTexts; }
  const NCStringVector& GetFirstRowTexts() const { return *m_firstRowTexts; }

private:
  std::unique_ptr<NCDataMatrix<float>> m_values;
  std::unique_ptr<NCStringVector> m_firstColumnTexts;
  std::unique_ptr<NCStringVector> m_secondColumnTexts;
  std::unique_ptr<NCStringVector> m_firstRowTexts;
};
