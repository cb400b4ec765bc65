#pragma once
// Lotus 1-2-3 worksheets in the early record format (release 1A and 2.x,
// and the Symphony files that share it): the size from the RANGE record,
// then integer, number, label and formula cells in file order. Later Lotus
// formats are refused with a message that names the format found.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class LotusFile : public SpreadsheetFile {
public:
  enum LotusStatus {
    StatusOpenFailed = 2304,
    StatusNotLotus = 2305,
    StatusWK3 = 2306,
    StatusWK4 = 2307,
    StatusWJ1 = 2308,
    StatusFRM = 2309,
    StatusWorkbook = 2310,
    StatusUnknownVersion = 2311,
    StatusNoRange = 2312,
    StatusUnexpectedEnd = 2313,
    StatusReadFailed = 2314,
    StatusCorruptRecord = 2315,
  };

  LotusFile();
  LotusFile(const LotusFile&) = delete;
  LotusFile& operator=(const LotusFile&) = delete;
  ~LotusFile() override;

  int GetNumCols() override;
  int GetNumRows() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;

  // Whether a formula's last value is a number to keep (not one of the
  // not-a-number, infinity and error patterns).
  static bool IsValidDouble(const unsigned char* value);

protected:
  int EstablishSize() override { return 1; }

private:
  int IsLotusFile();
  bool FindLotusRecord(int type, unsigned char* buffer, int size);
  // Reads the smaller of length and size bytes and skips the rest; the
  // bytes read, or -1 when the stream failed.
  int ReadRecordData(unsigned char* buffer, int length, int size);
  bool EstablishRange();
  bool IsValidPos(int column, int row) const;

  std::unique_ptr<std::ifstream> m_stream;
  int m_nColumnCount = -1;
  int m_nRowCount = -1;
  int m_nFirstRow = -1;
  int m_nFirstColumn = -1;
};

class LotusFileFactory : public SprFileFactory {
public:
  LotusFileFactory();
  MyKindOfFile IsMyKindOfFile(const char*) override { return CannotTell; }
  SpreadsheetFile* NewSpreadsheetFile() override { return new LotusFile; }
};
