#pragma once
// The arrays of a level 5 MAT file: every top-level element, plain or
// zlib-compressed, is parsed into a record; the records are checked, laid out
// as one table (the VARNAM, VARNUM, OBSNAM and OBSNUM arrays around the data
// arrays, which are stacked below one another) and their values passed to
// the sink. Each element is held in memory while the file is read; a
// compressed one is inflated to exactly the size its own tag declares.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class ReadSpreadSheetData;

class MatLevel5Reader {
public:
  struct Array {
    std::string name;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    int arrayClass = 0;
    bool sparse = false;
    // The real part (full arrays) or the values (sparse arrays).
    std::uint32_t valueType = 0;
    std::size_t valuePosition = 0;
    std::uint32_t valueBytes = 0;
    // Sparse arrays: row indexes and column starts.
    std::size_t rowIndexPosition = 0;
    std::uint32_t rowIndexCount = 0;
    std::size_t columnStartPosition = 0;
    std::uint32_t columnStartCount = 0;
    int firstColumn = 1;
    int firstRow = 1;
    std::shared_ptr<const std::vector<unsigned char>> element;
  };

  // The file is open and positioned anywhere; fileSize is its length.
  MatLevel5Reader(std::istream& file, std::int64_t fileSize);

  // Reads the header's byte order. 0, or 1025 when the header is short.
  int Open();
  bool Reversed() const { return m_reversed; }
  // Parses every array, sizes the sink and passes the values. 0 or a MAT
  // status; 1033 leaves its text in problem.
  int Read(ReadSpreadSheetData* sink, std::string& problem);
  const std::vector<Array>& Arrays() const { return m_arrays; }

private:
  void ParseElements();
  std::shared_ptr<const std::vector<unsigned char>> InflateElement(std::int64_t position, std::uint32_t bytes);
  void ParseArray(std::shared_ptr<const std::vector<unsigned char>> element);
  void Layout(ReadSpreadSheetData* sink);
  void ReadFullArray(ReadSpreadSheetData* sink, const Array& array);
  void ReadSparseArray(ReadSpreadSheetData* sink, const Array& array);
  void SetNames(ReadSpreadSheetData* sink, const Array& array);
  void SetCell(ReadSpreadSheetData* sink, int column, int row, double value, std::uint32_t type);

  std::istream& m_file;
  std::int64_t m_fileSize;
  bool m_reversed = false;
  std::vector<Array> m_arrays;
  int m_tableColumns = 0;
  int m_tableRows = 0;
};
