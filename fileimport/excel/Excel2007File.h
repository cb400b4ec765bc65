#pragma once
// Excel 2007 workbooks: zip archives of parts. The XML variant (.xlsx) keeps
// its parts as XML under "xl/", the binary variant (.xlsb) as streams of
// binary records. The variant is told by the archive's workbook part, not
// by the file name. Sheet parts are found through the workbook's
// relationships; XML parts are read with a streaming parser (a sheet twice:
// once for the size the sink is given, once for the cells).
#include <memory>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "fileimport/excel/ExcelSheetChoice.h"

class Excel2007PartHandler;

class Excel2007File : public SpreadsheetFile {
public:
  enum Excel2007Status {
    StatusNoData = 768,
    StatusNoSheets = 769,
    StatusOpenFailed = 770,
    StatusCorrupt = 771,
  };

  Excel2007File();
  Excel2007File(const Excel2007File&) = delete;
  Excel2007File& operator=(const Excel2007File&) = delete;
  ~Excel2007File() override;

  void Close() override;
  int GetNumCols() override { return 1; }
  int GetNumRows() override { return 1; }
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override { return m_warning.c_str(); }
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  bool IsBinaryVariant() const { return m_bBinary; }
  // The worksheets in workbook order; a sheet's number is its position.
  const std::vector<std::string>& GetSheetNames() const { return m_sheetNames; }
  const std::vector<int>& GetSelectedSheets() const { return m_selected; }
  bool GetMergeAboveAndBelow() const { return m_bMergeAboveAndBelow; }
  // "An error occurred during parsing\nMessage: ..." after a parse failed.
  const std::string& GetParseError() const { return m_parseError; }

  // A column reference's number from its capital letters (AB12 -> 28); 0
  // without letters or beyond the largest column.
  static int GetColumnIndex(const char* reference);
  // Whether a number format's code shows a date or time
  // (excelformat::IsDateFormat).
  static bool IsDateFormat(const std::string& format);
  // The text of a binary cell's error code.
  static const char* GetErrorString(int code);

protected:
  int EstablishSize() override;

private:
  struct Archive;
  struct SheetSize;

  int Fail(int status) { return m_nStatus = status; }
  // Parses one part with `handler`; false (status 771 and the parse error
  // set) when the part breaks the rules of XML or a limit.
  bool ParsePart(const std::string& part, Excel2007PartHandler& handler);
  bool HasPart(const std::string& part) const;
  bool InitSheetVector();
  bool InitSharedStrings();
  bool InitNumFormats();
  int GetSheet(OvImportOpenOptions* options);
  int ReadXML(ReadSpreadSheetData* sink);
  // The sheet parts of the workbook's relationships: id -> part, for
  // worksheets only (other sheet kinds map to "").
  bool ReadSheetRelationships(const std::string& relsPart, std::vector<std::pair<std::string, std::string>>& parts);
  bool InitBinarySheetsVector();
  int InitBinarySharedStringsVector();
  int InitBinaryFormatInfo();
  int ReadBinary(ReadSpreadSheetData* sink);
  void SetNumber(ReadSpreadSheetData* sink, double value, int column, int row, int style);

  std::unique_ptr<Archive> m_archive;
  bool m_bBinary = false;
  std::vector<std::string> m_sheetNames;
  std::vector<std::string> m_sheetParts;  // beside the names
  std::vector<int> m_selected;
  bool m_bMergeAboveAndBelow = true;
  std::vector<std::string> m_sharedStrings;
  std::vector<int> m_numFormats;
  std::vector<bool> m_dateStyles;  // per cell format: its numbers are dates
  std::vector<std::pair<int, std::string>> m_binaryFormats;
  std::string m_warning;
  std::string m_parseError;
  std::string m_openReason;  // why the workbook did not open, when known
  bool m_outOfMemory = false;  // the parse ran out of memory: the file may be sound
  bool m_calculateOnLoad = false;  // the workbook asks to be calculated when opened
  bool m_date1904 = false;  // the workbook counts its days from 1904
  ExcelOptionPayload m_payload;
};

class Excel2007FileFactory : public SprFileFactory {
public:
  Excel2007FileFactory();
  MyKindOfFile IsMyKindOfFile(const char*) override { return CannotTell; }
  SpreadsheetFile* NewSpreadsheetFile() override { return new Excel2007File; }
};
