#pragma once
// Plain delimited text tables: one line per row, cells separated by a
// delimiter string, no quoting. Text is UTF-8; a leading byte-order mark is
// skipped. Every cell is delivered as text; the sink decides what is a number.
#include <fstream>
#include <memory>
#include <string>

#include "fileimport/SprFileFactory.h"
#include "fileimport/SpreadsheetFile.h"
#include "platform/classlib/CString.h"

class ShFStream;

class TextFile : public SpreadsheetFile {
public:
  enum TextStatus {
    StatusOpenFailed = 512,
    StatusBinaryFile = 514,
    // A cell holds the delimiter or a line break: written as it is, it would
    // split into other cells or rows when read back.
    StatusCellNotWritable = 515,
  };

  TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile() override;

  // The empty string leaves no delimiter.
  void SetDelimiter(const char* text);
  const std::string& GetDelimiter() const { return m_delimiter; }
  void IgnoreConsecutiveDelimiters(bool ignore) { m_bIgnoreConsecutive = ignore; }
  bool GetIgnoreConsecutiveDelimiters() const { return m_bIgnoreConsecutive; }

  // A missing or unopenable file, or a zero byte in its first 30768 bytes,
  // is not text.
  static bool IsTextFile(const char* path);
  // The options block for the two choices (record and bytes owned by the
  // caller; free with SpreadsheetOpenOptions::DeleteOpenOptions); null on
  // failure.
  static OvImportOpenOptions* GetImportOptions(const CString& delimiter, bool ignoreConsecutive);

  void Close() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;
  // Reads only the given 1-based window of cells.
  int Read(ReadSpreadSheetData* sink, int lastColumn, int lastRow, int firstColumn, int firstRow);
  int Write(WriteSpreadSheetData* source) override;
  // Set when the file is not UTF-8 and was read as Latin-1; empty otherwise.
  const char* GetWarningMessage() override;

protected:
  int EstablishSize() override;
  // Settles delimiter and flag from the options or from the wizard.
  virtual bool SetOptions(OvImportOpenOptions* options);

private:
  // The next cell of a line split in place; null at its end.
  char* GetCell(char** cursor);
  // The next line without its line end; false at the end of the file.
  bool ReadLine(std::string& line);
  void Rewind();
  void FreeOptionBytes();

  int m_nMode = 0;  // 0 closed, 1 reading, 2 writing
  bool m_bIgnoreConsecutive = false;
  bool m_bHasDelimiter = true;
  std::string m_delimiter = "\t";
  // Shared for reading while the table is read: others may read it too, not
  // change it under the reader.
  std::unique_ptr<ShFStream> m_input;
  std::unique_ptr<std::ofstream> m_output;
  unsigned char* m_pOptionBytes = nullptr;
  bool m_bLatin1 = false;  // the file is not UTF-8: its lines are read as Latin-1
};

class TextFileFactory : public SprFileFactory {
public:
  TextFileFactory();
  MyKindOfFile IsMyKindOfFile(const char* path) override;
  SpreadsheetFile* NewSpreadsheetFile() override;
};
