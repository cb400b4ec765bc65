#pragma once
// Sheet data for the import library's readers and writers: a free-standing
// table of float-string cells (B2TDataContainer), and an adapter that shows
// a worksheet interface as sheet data (VWStoSpreadsheetData).
#include <memory>

#include "fileimport/SpreadsheetData.h"
#include "platform/classlib/CString.h"

class BaseWorksheetInterface;
class FloatStringMatrix;

class B2TDataContainer : public SpreadsheetData {
public:
  B2TDataContainer();
  ~B2TDataContainer() override;
  using SpreadsheetData::Set;

  int GetNumberOfColumns() override;
  int GetNumberOfRows() override;
  void Set(int col, int row, const char* text) override;
  void Set(int col, int row, float value) override;
  void SetDataSize(int columns, int rows) override;
  float GetFloatData(int col, int row) override;
  const char* GetStringData(int col, int row) override;
  bool GetFirstDataCell(int* col, int* row) const override;
  bool IsFloat(int col, int row) override;
  bool IsMisVal(int col, int row) override;
  bool IsString(int col, int row) override;

  const FloatStringMatrix* GetMatrix() const { return m_matrix.get(); }

private:
  bool Contains(int col, int row) const;

  std::unique_ptr<FloatStringMatrix> m_matrix;
  CString m_text;
};

class VWStoSpreadsheetData : public SpreadsheetData {
public:
  explicit VWStoSpreadsheetData(BaseWorksheetInterface* sheet) : m_sheet(sheet) {}
  using SpreadsheetData::Set;

  int GetNumberOfColumns() override;
  int GetNumberOfRows() override;
  void Set(int col, int row, const char* text) override;
  void Set(int col, int row, float value) override;
  void SetDataSize(int columns, int rows) override;
  float GetFloatData(int col, int row) override;
  const char* GetStringData(int col, int row) override;
  bool GetFirstDataCell(int* col, int* row) const override;
  bool IsFloat(int col, int row) override;
  bool IsMisVal(int col, int row) override;
  bool IsString(int col, int row) override;

private:
  enum class TextClass { Missing, String, Float };
  TextClass Classify(int col, int row);

  BaseWorksheetInterface* m_sheet;
  CString m_text;
};
