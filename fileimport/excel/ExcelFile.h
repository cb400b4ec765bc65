#pragma once
// Excel 97-2003 files: worksheets in the BIFF2 to BIFF8 record formats, bare
// record streams (BIFF2 to BIFF4) or the "Workbook" or "Book" stream of an
// OLE compound file (BIFF5, BIFF8). One sheet or several merged above and
// below or side by side, chosen once and kept in the open options.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "fileimport/excel/ExcelSheetChoice.h"

class BaseStream;

class ExcelFile : public SpreadsheetFile {
public:
  enum ExcelStatus {
    StatusOpenFailed = 256,
    StatusWorkbookRecord = 257,
    StatusSheetRecord = 258,
    StatusNotExcel = 259,
    StatusDialogOrEmpty = 260,
    StatusProtected = 261,
    StatusNoStream = 262,
    StatusNoSheets = 263,
    StatusVersion = 264,
  };

  struct BIFFRecord {
    std::uint16_t type = 0;
    std::uint16_t length = 0;
    unsigned char data[8224] = {};
  };

  ExcelFile();
  ExcelFile(const ExcelFile&) = delete;
  ExcelFile& operator=(const ExcelFile&) = delete;
  ~ExcelFile() override;

  void Close() override;
  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // The names of the listed worksheets (both counts above 0), in file order.
  int GetWorksheets(std::vector<std::string>& names);
  bool SetCurWorksheet(int entry);
  bool SetCurWorksheet(const std::vector<int>& numbers);
  const std::vector<int>& GetSelectedSheets() const { return m_selected; }
  bool GetMergeAboveAndBelow() const { return m_bMergeAboveAndBelow; }
  int GetSheetCount() const { return static_cast<int>(m_sheets.size()) - 1; }
  bool IsBIFF8() const { return m_bBIFF8; }
  int GetVersionCode() const { return m_nVersion; }

  static int I1Shuffle(const unsigned char* data, int offset);
  static int I2Shuffle(const unsigned char* data, int offset);
  static int uI2Shuffle(const unsigned char* data, int offset);
  static std::int32_t I4Shuffle(const unsigned char* data, int offset);
  static double DShuffle(const unsigned char* data, int offset);
  static double NumFromRk(std::uint32_t rk);

protected:
  int EstablishSize() override { return 1; }

private:
  struct Sheet {
    std::string name;
    std::uint32_t position = 0;
    int columns = 0;
    int rows = 0;
  };

  bool ReadBiffRecord();
  void Seek(std::int64_t offset, int origin);
  int IsWorksheet(std::uint32_t position, int& columns, int& rows);
  int ReadWorkbookGlobals();
  bool AddBoundSheet();
  bool ReadSharedStrings();
  void TestFormat();
  int GetSheet(OvImportOpenOptions* options);
  int ReadSheet(ReadSpreadSheetData* sink, const Sheet& sheet, int rowOffset, int columnOffset);
  bool ReadCell(ReadSpreadSheetData* sink, int rowOffset, int columnOffset, int columnLimit, int rowLimit);
  void SetNumber(ReadSpreadSheetData* sink, int col, int row, int xf, double value);
  // A BIFF8 string of `count` characters whose option byte is at offset;
  // false when it runs past the record.
  bool Biff8Text(int offset, int count, std::string& text) const;
  // Stored 8-bit characters, cut at the first zero; false past the record.
  bool ByteText(int offset, int count, std::string& text) const;

  std::unique_ptr<BaseStream> m_stream;
  std::unique_ptr<BIFFRecord> m_record;
  bool m_bPending = false;  // the record read last is to be read again
  int m_nVersion = 0;
  bool m_bBIFF2 = false;
  bool m_bBIFF8 = false;
  bool m_b1904 = false;  // the workbook counts its days from 1904
  std::vector<Sheet> m_sheets;  // entry 0: the only sheet of a worksheet file
  std::vector<int> m_selected;
  bool m_bMergeAboveAndBelow = true;
  std::vector<std::string> m_sharedStrings;
  std::vector<bool> m_sharedPresent;
  std::vector<bool> m_dateFlags;
  std::set<int> m_dateFormats;
  ExcelOptionPayload m_payload;
};

class ExcelFileFactory : public SprFileFactory {
public:
  ExcelFileFactory();
  MyKindOfFile IsMyKindOfFile(const char*) override { return CannotTell; }
  SpreadsheetFile* NewSpreadsheetFile() override { return new ExcelFile; }
};
