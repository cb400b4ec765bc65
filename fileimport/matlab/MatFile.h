#pragma once
// MATLAB MAT files: level 4 files are read (one matrix, or a data matrix
// with its name or identifier matrices) and written (a list as "DATA" with
// "OBSID"n and "VARID"n matrices); level 5 files are read (every array,
// plain or compressed, placed beside the VARNAM, VARNUM, OBSNAM and OBSNUM
// arrays). Files of version 7.3 and later (HDF5) are refused. Byte order is
// the file's own: every field is assembled explicitly, never read into a
// structure. Every size, name length and offset a file gives is checked
// against the file before anything is sized or read by it.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class CString;
class MatLevel5Reader;

class MatFile : public SpreadsheetFile {
public:
  enum MatStatus {
    StatusCannotOpen = 1024,
    StatusNotMatFile = 1025,
    StatusCorrupt = 1026,
    StatusBadHeader = 1027,
    StatusBadMatrix = 1028,
    StatusWriteFailed = 1029,
    StatusCannotExport = 1031,
    StatusSizeByCounts = 1032,
    // A level 5 file whose arrays cannot form a table; the text says why.
    StatusArrayProblem = 1033,
    StatusUnknownType = 1034,
    StatusVersion73 = 1035,
    // A text among the values, which the file's numeric matrix cannot hold.
    StatusTextInData = 1036,
  };

  // At most this many level 4 matrices are listed and offered.
  static constexpr int kMaxLevel4Matrices = 20;

  struct Level4Matrix {
    int precision = 0;
    int kind = 0;  // 0 numeric, 1 text, 2 sparse
    std::int32_t rows = -1;
    std::int32_t columns = -1;
    std::int32_t nameLength = 0;
    bool complex = false;
    std::int64_t dataOffset = 0;
    std::string name;
  };

  MatFile();
  MatFile(const MatFile&) = delete;
  MatFile& operator=(const MatFile&) = delete;
  ~MatFile() override;

  void Close() override;
  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;
  int Write(WriteSpreadSheetData* source) override;

  // One line per level 4 matrix appended: 0, the status, or 1025 without a
  // current matrix.
  int GetMatrixList(std::vector<CString>& list);
  int GetNumberOfMatrices() const { return m_nMatrices; }
  bool IsComplex() const;
  void SetCurMatrix(int index);
  int GetCurMatrix() const { return m_nCurMatrix; }
  bool IsLevel5() const { return m_bLevel5; }
  bool NameMatrixLayout() const { return m_bNameLayout; }
  bool IdentifierLayout() const { return m_bIdLayout; }
  const Level4Matrix& Matrix(int index) const { return m_matrices[static_cast<std::size_t>(index)]; }
  // The user's choice of layout or matrix after a level 4 open; true when
  // the status is not 0.
  bool SetOptions();

  // The level detection of the first 20 bytes: 5 level 5, 6 or more version
  // 7.3 and later, anything else level 4.
  static int VersionOf(const unsigned char* first20, std::size_t count);

protected:
  int EstablishSize() override { return StatusSizeByCounts; }

private:
  // Level 4.
  int OpenLevel4(std::int64_t fileSize);
  void FindLayouts();
  bool FindNameMatrixLayout();
  bool FindIdentifierLayout();
  int BytesPerElement() const;
  bool ReadRaw(std::int64_t position, void* bytes, std::size_t count);
  // Next element of the current matrix in its precision; 0 or 1028.
  int ReadMatlabElement(double& value);
  bool SparseSize(std::int32_t& rows, std::int32_t& columns);
  int ReadCurrent(ReadSpreadSheetData* sink, bool keep);
  int ReadFull(ReadSpreadSheetData* sink, bool keep);
  int ReadText(ReadSpreadSheetData* sink, bool keep);
  int ReadSparse(ReadSpreadSheetData* sink);
  int ReadLevel4(ReadSpreadSheetData* sink);
  void PlaceValue(ReadSpreadSheetData* sink, int column, int row, double value);

  // Writing.
  bool WriteHeader(int type, std::int32_t rows, std::int32_t columns, const std::string& name);
  bool WriteDoubles(const std::vector<double>& values);
  bool WriteData(WriteSpreadSheetData* source, int columns, int rows, int firstColumn, int firstRow);
  bool WriteIdentifier(WriteSpreadSheetData* source, int index, int first, int last, bool alongRow,
                       const std::string& name);

  int m_nOpenMode = 0;
  std::string m_path;
  std::fstream m_file;
  std::int64_t m_fileSize = 0;
  bool m_bLevel5 = false;
  bool m_bLevel4Reversed = false;
  std::string m_arrayProblem;
  std::unique_ptr<MatLevel5Reader> m_level5;

  int m_nMatrices = 0;
  int m_nCurMatrix = -1;
  std::vector<Level4Matrix> m_matrices;
  bool m_bNameLayout = false;
  bool m_bIdLayout = false;
  int m_nColumnIds = 0;
  int m_nRowIds = 0;
  std::vector<int> m_companion;
  int m_nColumnOffset = 0;
  int m_nRowOffset = 0;
};

class MatFileFactory : public SprFileFactory {
public:
  MatFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
