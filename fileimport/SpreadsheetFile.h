#pragma once
// The base of every reader and writer of a table file format. Readers never
// throw to their callers: each failure is an integer status kept in the
// reader, 0 meaning success. Codes 1 to 4 are common to all readers (4: the
// user cancelled, never shown as an error); each reader adds a block of its
// own codes with its own texts.
#include "plugin-interfaces/OvImportPlugin.h"

class ReadSpreadSheetData;
class WriteSpreadSheetData;

class SpreadsheetFile {
public:
  enum CommonStatus {
    StatusOk = 0,
    StatusNotImplemented = 1,
    StatusSizeFailed = 2,
    StatusWrongMode = 3,
    StatusAbortedByUser = 4,
  };

  SpreadsheetFile() = default;
  SpreadsheetFile(const SpreadsheetFile&) = default;
  SpreadsheetFile& operator=(const SpreadsheetFile&) = default;
  virtual ~SpreadsheetFile() = default;

  // Sets the status to 0; readers release their file and buffers first.
  virtual void Close();
  // Establish the size on first use; -1 when that fails (the status says why).
  virtual int GetNumCols();
  virtual int GetNumRows();
  virtual int GetStatus();
  // The text of the status, cut to size - 1 characters and always
  // terminated. The base gives the common texts; readers answer their own
  // codes and fall back to it.
  virtual void GetErrorMessage(char* buffer, unsigned size) = 0;
  // Non-empty when the read succeeded but the user should be warned.
  virtual const char* GetWarningMessage();
  // read true opens for reading, false creates the file for writing. A format
  // that takes several files may get a multiple-file buffer as path.
  virtual int Open(bool read, const char* path, OvImportOpenOptions* options) = 0;
  virtual int Read(ReadSpreadSheetData* sink) = 0;
  // Formats that cannot be written keep this: status 1.
  virtual int Write(WriteSpreadSheetData* source);
  virtual int operator!() const { return m_nStatus; }

  // Copies text into buffer, cut to size - 1 characters and terminated.
  static void CopyText(char* buffer, unsigned size, const char* text);

protected:
  // Counts rows and columns, sets them and the size-known flag; 0 or a status.
  virtual int EstablishSize() = 0;

  int m_nColumns = -1;
  int m_nRows = -1;
  int m_bSizeKnown = 0;
  int m_nStatus = 0;
};

// The body of the pure GetErrorMessage, for the common codes.
inline void SpreadsheetFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text;
  switch (m_nStatus) {
    case 0: text = ""; break;
    case 1: text = "This function is not implemented for this file format."; break;
    case 2: text = "An error occurred when trying to establish the size of the data in the file."; break;
    case 3: text = "Tried to write to the file when it was opened for reading or vice versa."; break;
    case 4: text = "AbortedByUser"; break;
    default: text = "No further information available."; break;
  }
  CopyText(buffer, size, text);
}
