#pragma once
// The table through which readers deliver and writers fetch cells. Cells are
// addressed 1-based, column first. A cell holds a number, a text or nothing;
// -99 is the missing value. These classes are implemented by several
// libraries and are header-only, so a library that only uses them (the
// import specification) need not link the file-import library. The order of
// the virtual operations is shared by every implementation: append, never
// reorder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ImportProgress;

class SpreadSheetDataBase {
public:
  SpreadSheetDataBase() = default;
  SpreadSheetDataBase(const SpreadSheetDataBase&) = default;
  SpreadSheetDataBase& operator=(const SpreadSheetDataBase&) = default;
  virtual ~SpreadSheetDataBase() = default;
  virtual int GetNumberOfColumns() = 0;
  virtual int GetNumberOfRows() = 0;

  // True when the file is read row after row (progress counts rows); the
  // import front end clears it for formats read column after column.
  bool m_bRowWise = true;
};

// The sink a reader fills.
class ReadSpreadSheetData : public virtual SpreadSheetDataBase {
public:
  virtual void Set(int col, int row, int value) { Set(col, row, static_cast<float>(value)); }
  virtual void Set(int col, int row, std::int64_t value) { Set(col, row, static_cast<float>(value)); }
  virtual void Set(int col, int row, double value) { Set(col, row, static_cast<float>(value)); }
  // The text is valid only during the call.
  virtual void Set(int col, int row, const char* text) = 0;
  virtual void Set(int col, int row, float value) = 0;
  // The same as Set of the text's length bytes (without a NUL).
  virtual void SetText(int col, int row, const char* text, std::size_t length) {
    Set(col, row, std::string(text, length).c_str());
  }
  // The row a reader delivers after `row` (0 asks for the first): a larger
  // number skips rows, a negative one stops the read.
  virtual int GetNextRow(int row) { return row + 1; }
  // Sizes the table to columns x rows; called before the read and by some
  // readers again during or after it.
  virtual void SetDataSize(int columns, int rows) = 0;
  // For a reader that knows the whole extent before it sets a cell: lays
  // the table out as columns x rows at once, after which Set may be called
  // from several threads at a time for cells of different rows, until the
  // next call of another kind. False when the sink cannot take that; the
  // reader then sets the cells one at a time, as usual.
  virtual bool LayOutForParallelRows(int columns, int rows) {
    (void)columns, (void)rows;
    return false;
  }
  // The cells (1.., row) of one record at once, cell k + 1 as SetText sets
  // it from fields[k]; a field of no length leaves its cell as it is. A
  // reader of records calls it as it would call SetText, from several
  // threads once the table is laid out for parallel rows.
  virtual void SetRowTexts(int row, const std::string_view* fields, int count) {
    for (int k = 0; k < count; ++k)
      if (!fields[k].empty()) SetText(k + 1, row, fields[k].data(), fields[k].size());
  }
};

// The source a writer reads.
class WriteSpreadSheetData : public virtual SpreadSheetDataBase {
public:
  // The cell's number; -99 when it holds none.
  virtual float GetFloatData(int col, int row) = 0;
  // The cell's text (numbers in their text form); valid until the next call.
  virtual const char* GetStringData(int col, int row) = 0;
  // The first cell of the data area; true when there is one.
  virtual bool GetFirstDataCell(int* col, int* row) const = 0;
  // A number that is not -99.
  virtual bool IsFloat(int col, int row) = 0;
  // The number -99.
  virtual bool IsMisVal(int col, int row) = 0;
  // Text that is not a number.
  virtual bool IsString(int col, int row) = 0;
  // GetFloatData and IsFloat of the cells (col, rows[i]) for i below count,
  // in one call: a table of numbers is read without a call per cell. False
  // when the source does not offer it; the caller then asks cell by cell.
  // Callers may ask for different rows from several threads at once: a
  // source that offers it only reads its cells here.
  virtual bool GetFloatColumn(int col, const int* rows, int count, float* values, bool* isFloat) {
    (void)col, (void)rows, (void)count, (void)values, (void)isFloat;
    return false;
  }
  // A reader that has taken everything it needs of these rows says so; a
  // source that is dropped after the reading may let their cells go.
  virtual void RowsTaken(const int* rows, int count) { (void)rows, (void)count; }
  // GetStringData of the cells (col, rows[i]) for i below count, in one
  // call, from several threads at once as GetFloatColumn. False when the
  // source does not offer it.
  virtual bool GetStringColumn(int col, const int* rows, int count, std::string* texts) {
    (void)col, (void)rows, (void)count, (void)texts;
    return false;
  }
  // GetFloatColumn of several columns at once, a row after another: the
  // number of (columns[j], rows[i]) at values[i * stride + j] and whether it
  // is one at isFloat[i * columnCount + j]. A table is read in one pass over
  // its rows instead of one pass per column. False when the source does not
  // offer it; callable from several threads at once as GetFloatColumn.
  virtual bool GetFloatRows(const int* columns, int columnCount, const int* rows, int count, float* values,
                            std::size_t stride, bool* isFloat) {
    (void)columns, (void)columnCount, (void)rows, (void)count, (void)values, (void)stride, (void)isFloat;
    return false;
  }
};

// Both sides: what the import front end reads into and writes from.
class SpreadsheetData : public ReadSpreadSheetData, public WriteSpreadSheetData {
public:
  using ReadSpreadSheetData::Set;
  // The progress of the read in course (not owned); set by the front end
  // just before the read and reset to null right after.
  virtual void SetProgress(ImportProgress* progress) { m_pProgress = progress; }
  ImportProgress* GetProgress() const { return m_pProgress; }

protected:
  ImportProgress* m_pProgress = nullptr;
};
