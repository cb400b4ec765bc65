/*
 * Declares the table of plug-in functions and the reader class that calls through it. A DLLFile
 * copies the table when built, then keeps one handle and its transfer records until Close.
 */
#pragma once
// A reader that forwards to a reader plug-in's plain functions, so that a
// format of a plug-in library is read and written like any other.
#include "fileimport/SpreadsheetFile.h"

// A pointer left null means the plug-in lacks that function. DLLFile tests for this before each
// call.
struct ImportLibraryFunctions {
  OvImportOpenFn open = nullptr;
  OvImportCloseFn close = nullptr;
  OvImportGetLastErrorFn lastError = nullptr;
  OvImportEstablishSizeFn establishSize = nullptr;
  OvImportReadFn read = nullptr;
  OvImportWriteFn write = nullptr;
  OvImportGetWarningFn warning = nullptr;
};

class DLLFile : public SpreadsheetFile {
public:
  enum DllStatus {
    StatusMissingFunction = 2048,
    StatusLibraryFailed = 2049,
    StatusNotOpen = 2050,
  };

  DLLFile(const ImportLibraryFunctions& functions, bool canWrite, bool multipleFiles, int format);
  // Copying is barred because two objects would close the same handle and delete the same records.
  DLLFile(const DLLFile&) = delete;
  DLLFile& operator=(const DLLFile&) = delete;
  ~DLLFile() override;

  void Close() override;
  int GetStatus() override;
  void GetErrorMessage(char* buffer, unsigned size) override;
  const char* GetWarningMessage() override;
  int Open(bool read, const char* path, OvImportOpenOptions* options) override;
  int Read(ReadSpreadSheetData* sink) override;
  int Write(WriteSpreadSheetData* source) override;
  bool TakesMultipleFiles() const { return m_bMultipleFiles; }

protected:
  int EstablishSize() override;

private:
  ImportLibraryFunctions m_functions;
  bool m_bCanWrite;
  bool m_bMultipleFiles;
  int m_nFormat;
  // Zero means that no file is open.
  long m_hHandle = 0;
  OvImportReadData* m_pReadData = nullptr;
  OvImportWriteData* m_pWriteData = nullptr;
};
