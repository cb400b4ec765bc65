#pragma once
// JCAMP-DX spectra: one or several text files, each with simple blocks and
// the children of link blocks, each block with one or more data tables
// (pages). Open scans every file once, keeping a record per block and a
// page per data table with the position where its data lines start; Read
// reopens the files and decodes the chosen blocks' pages, one row each.
// XY data "(X++(Y..Y))" in plain, squeezed, difference and duplicate-count
// form and the pair tables "(XY..XY)" are read; series on different axes are
// interpolated onto the axis of one series the user picks. Numbers in files
// take "." or "," as decimal separator. The reader only reads.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

template <typename T>
class NCDataVector;

class JCAMPFile : public SpreadsheetFile {
public:
  enum JCAMPStatus {
    StatusCannotOpen = 1536,
    StatusNotJcamp = 1537,
    StatusBinary = 1538,
    StatusNoTerminator = 1539,
    StatusMissingValue = 1540,
    StatusTitleEndMismatch = 1541,
    StatusIllegalBlocks = 1542,
    StatusIllegalValue = 1543,
    StatusBadNPoints = 1544,
    StatusNoBlockSelected = 1545,
    StatusReadError = 1546,
    StatusNoSize = 1547,
    StatusNoData = 1548,
    StatusUnknownDataClass = 1549,
    StatusAssignments = 1550,
    StatusRAData = 1551,
    StatusNTuples = 1552,
    StatusXYPairs = 1555,
    StatusInvalidSeries = 1556,
    StatusNoSpacing = 1557,
    StatusAbscissaDup = 1558,
    StatusDupFirstOrdinate = 1559,
    StatusUnexpectedEnd = 1560,
    StatusIllegalCharacter = 1561,
    StatusInvalidCharacter = 1562,
    StatusTwoDups = 1563,
    StatusMultiSelectionClass = 1566,
    StatusInterrupted = 1567,
    StatusEstablishSize = 1568,
  };
  // Warnings of a read that still succeeds; 1536 is none.
  enum JCAMPWarning {
    WarningNone = 1536,
    WarningMissingValues = 1537,
    WarningExtraValues = 1538,
    WarningYCheck = 1539,
  };
  enum DataClass {
    ClassLink = 0,
    ClassXYData = 1,
    ClassRAData = 3,
    ClassXYPoints = 4,
    ClassPeakTable = 5,
    ClassAssignments = 6,
    ClassNTuples = 7,
    ClassUnknown = 8,
  };

  struct JCAMPPage {
    std::int64_t position = 0;  // just after the line of the data label
    std::string label;
    int numberOfPoints = -1;  // the block's ##NPOINTS= when the page was added
    // The columns the page fills: no more than the values its data lines
    // hold, so a ##NPOINTS= that the data do not back sizes no table.
    int columns = 0;
    int lineNumber = 0;  // of the data label, for messages
    // The decoder's status at the first data line the scan could not
    // decode, and that line's number; 0 when every line decoded.
    int undecodable = 0;
    int undecodableLine = 0;
  };

  struct JCAMPData {
    std::string fileName, path, title;
    std::string dataType, date, blockId;
    bool hasDataType = false, hasDate = false;
    int dataClass = ClassUnknown;
    int blocks = -1;
    std::string xUnits, yUnits;
    double firstX, lastX;  // quiet NaN until given
    double xFactor = 1.0, yFactor = 1.0, deltaX = 0;
    int numberOfPoints = -1;
    int pageCount = 0;
    std::vector<JCAMPPage> pages;
    bool selected = true;
    std::int64_t endPosition = 0;
    JCAMPData();
  };

  JCAMPFile() = default;
  JCAMPFile(const JCAMPFile&) = delete;
  JCAMPFile& operator=(const JCAMPFile&) = delete;
  ~JCAMPFile() override;

  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override;
  // path: one file, or the multiple-file buffer of the open dialog.
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // One line per block that is not a link block.
  int GetJCAMPBlockList(std::vector<std::string>& lines);
  // Selects the blocks of the given list lines (0-based); -1 without blocks.
  int SelectJCAMPBlock(const std::vector<int>& positions);
  std::string GetTitle() const;
  const std::vector<JCAMPData>& Blocks() const { return m_blocks; }

  // Decodes the first value of line from pos on and moves pos past it and
  // its separator. count: 1, the duplicate count, 0 at the end of the line,
  // negative for a difference repeated -count times. 0 or a status.
  static int ReadNextValue(const std::string& line, std::size_t& pos, double& value, int& count, bool& missing,
                           bool plainOnly, bool peakTable);
  // In place: leading and trailing white space removed.
  static void Deblank(std::string& text);
  // In place: before the first "=", white space and - / \ _ dropped and
  // letters upper-cased.
  static void StripLabel(std::string& text);

  int CheckMultiSelection();

protected:
  int EstablishSize() override { return StatusEstablishSize; }

private:
  struct SeriesValues;

  // One line, whole (a line end is CR, LF or a pair of them), cut at "$$";
  // false when the stream has failed. At the end of the file: empty.
  bool ReadLine(std::istream& in, std::string& line);
  int CheckFile(std::istream& in);
  int ReadLabel(const std::string& line, std::istream& in);
  void AddPage(const std::string& label, std::istream& in);
  // Counts what a data table's lines hold for the page just added and
  // leaves the next label line pending.
  void ScanDataTable(std::istream& in);
  void KeepDataLabelFromBeingReadAgain(std::istream& in);
  bool SetOptions(OvImportOpenOptions* options);
  int InitXValues(ReadSpreadSheetData* sink);
  // Decodes one page; sink null counts only.
  int ReadXYData(ReadSpreadSheetData* sink, std::istream& in, const JCAMPData& block, const JCAMPPage& page, int row,
                 bool first, int* counted);
  int ReadPeakTable(ReadSpreadSheetData* sink, std::istream& in, const JCAMPData& block, const JCAMPPage& page,
                    int row, bool first, int* counted);
  void WriteSeries(ReadSpreadSheetData* sink, int row, const std::vector<float>& ordinals,
                   const std::vector<float>& values);
  std::string SeriesName(const JCAMPData& block) const;
  std::string Prefix(bool withLine) const;
  void SetWarning(int warning);

  std::vector<JCAMPData> m_blocks;
  bool m_bSeveralFiles = false;
  int m_currentBlock = -1;
  std::string m_currentFileName, m_currentFilePath;
  int m_warning = WarningNone;
  int m_valuesRead = 0, m_valuesExpected = 0;
  int m_warningLine = 0;
  std::string m_messageBuffer, m_warningText;
  bool m_bPointCountsDiffer = false, m_bRangesDiffer = false;
  std::vector<float> m_grid;
  int m_columnsAnnounced = 0;
  // Scanner state.
  int m_nestingBalance = 0, m_titleCount = 0, m_endCount = 0;
  int m_lineNumber = 0;
  bool m_bHasPendingLine = false;
  std::string m_pendingLine;
  std::vector<unsigned char> m_optionBytes;
};

class JCAMPFileFactory : public SprFileFactory {
public:
  JCAMPFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
