#pragma once
// The Data Interchange Format: a header of entries (TABLE, VECTORS, TUPLES,
// DATA), then tuples (rows) of values, each value two lines long. DIFFile
// reads and writes the plain form; DIFFileOEM, the registered one, keeps its
// text cells in the OEM code page in the file (CP437 unless set otherwise).
#include <iosfwd>
#include <memory>
#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"

class DIFFile : public SpreadsheetFile {
public:
  enum DifStatus {
    StatusOpenFailed = 768,
    StatusHeaderError = 769,
    StatusRecordError = 770,
    StatusUnicode = 771,
  };

  DIFFile();
  DIFFile(const DIFFile&) = delete;
  DIFFile& operator=(const DIFFile&) = delete;
  ~DIFFile() override;

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  // Attach a stream (owned from now on) for reading or writing under the
  // table name `name`.
  int Open(std::istream* stream, const char* name);
  int Open(std::ostream* stream, const char* name);
  int Read(ReadSpreadSheetData* sink) override;
  int Write(WriteSpreadSheetData* source) override;

  const std::string& GetTableName() const { return m_tableName; }

protected:
  enum Topic { TopicError = 0, TopicTable = 1, TopicVectors = 2, TopicTuples = 3, TopicData = 4, TopicOther = 9 };
  enum ValueCode {
    ValueError = 0,
    ValueBeginOfTuple = 5,
    ValueEndOfData = 6,
    ValueString = 7,
    ValueNumber = 8,
    ValueMissing = 9,
  };

  int EstablishSize() override;
  // One line without its trailing CR; false at the end of the stream.
  static bool GetLine(std::istream& stream, std::string& line);
  int ReadDIFHeaderEntry(std::string& number, std::string& value, std::string& text);
  // The value code, or another type code the callers skip.
  int ReadDIFRecord(std::string& value, std::string& text);
  int ReadHeader();
  // Reads the data; convertText turns each string cell into the program's
  // text before delivery.
  int ReadData(ReadSpreadSheetData* sink, std::string (*convertText)(const std::string&));
  // Writes the table; convertRecord turns each value record into the file's code page.
  int WriteData(WriteSpreadSheetData* source, std::string (*convertRecord)(const std::string&));

  std::unique_ptr<std::istream> m_input;
  std::unique_ptr<std::ostream> m_output;
  std::string m_tableName;
  std::string m_fileName;
  int m_nMode = 0;  // 0 closed, 1 reading, 2 writing
};

class DIFFileOEM : public DIFFile {
public:
  int Read(ReadSpreadSheetData* sink) override;
  int Write(WriteSpreadSheetData* source) override;

  // The code page of text in DIF(OEM) files, an iconv name ("CP437").
  static void SetOemCodePage(const char* codePage);
  static std::string GetOemCodePage();
};

class DiffFileOEMFactory : public SprFileFactory {
public:
  DiffFileOEMFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
