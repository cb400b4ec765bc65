#pragma once
// The one entry to reading a data file into a table and writing a table to
// a file: the file dialogs' filters, the check of the chosen files, the
// choice or detection of the format, one reader driven through open, size,
// read and close with progress, and the report of failures as messages, log
// entries or exceptions. Formats are addressed by their 1-based position in
// the format registry (this library's formats and the plug-ins').
#include <memory>
#include <string>
#include <vector>

#include "plugin-interfaces/OvImportPlugin.h"

class CWnd;
class ImportPluginRegistry;
class SpreadsheetData;

// The fields of the open and save dialogs the front end fills.
struct ImportDialogData {
  enum Flags : unsigned {
    EnableSizing = 0x1,
    ShareAware = 0x2,
    FileMustExist = 0x4,
    AllowMultiSelect = 0x8,
    HideReadOnly = 0x10,
    OverwritePrompt = 0x20,
    EnableHook = 0x40,
    PathMustExist = 0x80,
    Explorer = 0x100,
  };
  unsigned flags = 0;
  // Pairs of zero-terminated texts (entry, pattern), ended by one more zero.
  const char* filter = nullptr;
  int filterIndex = 0;
  char* file = nullptr;  // the file-name buffer
  unsigned fileSize = 0;
  const char* defaultExtension = nullptr;

  // The filter in the file dialogs' "text|pattern|...||" form.
  std::string PipeFilter() const;
};

class ImportHelper {
public:
  enum ReadErrors {
    NoError = 0,
    PathDoesNotExist = 1,
    PathIsFolder = 2,
    OneFileAtATime = 3,
    CancelledOrUnknown = 4,
    FormatNotDetermined = 5,
    // A named pipe, a socket or a device: opening it may wait for ever for
    // a writer, and the readers open a file more than once.
    NotARegularFile = 6,
  };

  ImportHelper();
  ImportHelper(const ImportHelper&) = delete;
  ImportHelper& operator=(const ImportHelper&) = delete;
  ~ImportHelper();

  void SetVerboseMode(bool show, bool log);
  void SetThrowExceptionOnError(bool throwOnError);
  // A caller that reports a failed read itself, in one line of its own (a
  // run without a window): the reasons are kept for GetLastFailure and not
  // shown here; warnings and questions still are.
  void SetFailuresReportedByCaller(bool byCaller) { m_failuresByCaller = byCaller; }

  static void GetFileData(ImportDialogData& ofn, bool supportedFiles);
  static void GetWriteFileData(ImportDialogData& ofn);
  static void UpdateDefaultFileType(int index);

  // Checks the chosen files and turns the open dialog's filter index into a
  // format position.
  bool CheckFilesBeforeRead(const char* files, int& fileType, CWnd* parent, ReadErrors& error, bool showMessages);
  // False, with the reason told as the other refusals of the check are,
  // when one of the paths is a named pipe, a socket or a device.
  bool RefuseUnlessRegularFiles(const std::vector<std::string>& paths, CWnd* parent);
  // False, with the reason told the same way, when another process holds
  // one of the files with an exclusive lock (flock, fcntl, lockf, an open
  // file description lock): it may be writing it, and half a table would
  // be read. A shared lock is another reader's and does not refuse.
  bool RefuseFilesLockedForWriting(const std::vector<std::string>& paths, CWnd* parent);
  bool ReadSpreadsheetFile(const char* files, int fileType, SpreadsheetData* table, CWnd* parent,
                           OvImportOpenOptions* options, bool alreadyChecked);
  // fileType >= 1 is a save dialog's filter index; <= 0 detects from the path.
  bool WriteSpreadsheetFile(const char* path, int fileType, SpreadsheetData* table, CWnd* parent,
                            OvImportOpenOptions* options);

  int PutMsgMB(CWnd* parent, const char* message, const char* title, unsigned type, int defaultResult);
  void PutMsgDD(CWnd* parent, const char* message, const char* details, const char* title);
  // Why the last read or open failed as PutMsgDD was told it (its details
  // when it had some, else its message); empty when nothing failed.
  const std::string& GetLastFailure() const { return m_lastFailure; }
  // Whether the last check or read ended because the user cancelled one of
  // its questions (the file type, the file order, a reader's dialog, a
  // warning or a break), which the caller reports no more than the import
  // does.
  bool WasCancelledByUser() const { return m_cancelledByUser; }

  const ImportPluginRegistry& GetRegistry() const { return *m_registry; }

private:
  // The position of the k-th format that can read (write); -1 when none.
  int ReadablePosition(int k) const;
  int WritablePosition(int k) const;
  bool ReadChecked(const char* files, int fileType, SpreadsheetData* table, CWnd* parent,
                   OvImportOpenOptions* options, bool emptyOptions);

  bool m_bShowMessages = true;
  bool m_bLogMessages = false;
  bool m_bThrowOnError = false;
  bool m_failuresByCaller = false;
  std::string m_lastFailure;
  bool m_cancelledByUser = false;
  std::unique_ptr<ImportPluginRegistry> m_registry;
};
