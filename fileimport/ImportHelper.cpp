/*
 * Turns chosen data files into a filled table and a table back into a file, with the dialog
 * filters and messages both need. For a read, CheckFilesBeforeRead converts the filter index of
 * GetFileData's dialog into a registry position, and ReadSpreadsheetFile hands that to
 * ReadChecked, which opens, sizes, reads and closes a reader. WriteSpreadsheetFile takes its index
 * from GetWriteFileData's filter. Failures meet in PutMsgMB and PutMsgDD, which throw, log, keep
 * or show them as the mode flags say. The format table and the dialog texts are static, so helpers
 * share them.
 */
#include "fileimport/ImportHelper.h"

#include <stdlib.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fileimport/ImportPluginRegistry.h"
#include "fileimport/ImportProgress.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/SpreadsheetFile.h"
#include "fileimport/SpreadsheetOpenOptions.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ShareLock.h"
#include "utilities/Exception.h"
#include "utilities/files/OvFile.h"
#include "utilities/log/Log.h"
#include "winframework/dialogs/MessageBoxes.h"

namespace {

constexpr unsigned kFileBufferSize = 10240;
// A reader gives this as its error text when the user stopped it. PutMsgDD compares against it to
// show no box and to throw a CancelException instead of an Exception.
constexpr char kAbortedByUser[] = "AbortedByUser";

// Holds copies of the registry's strings, because the registry the table is built from is gone
// once the table is finished.
struct ImportFormatTableEntry {
  std::string readFilter;
  std::string writeFilter;
  std::vector<std::string> extensions;
  bool canWrite = false;
  bool canRead = false;
  bool multipleFiles = false;
  bool fifthFlag = false;
};

// The formats as the dialogs list them: entry 0 is "All Files (*.*)", then
// the registry's formats. Built once from the libraries present at first use.
const std::vector<ImportFormatTableEntry>& ImportFormatTable() {
  static const std::vector<ImportFormatTableEntry> table = [] {
    std::vector<ImportFormatTableEntry> entries;
    ImportFormatTableEntry all;
    all.readFilter = "All Files (*.*)";
    all.extensions = {".*"};
    all.canWrite = all.canRead = all.multipleFiles = all.fifthFlag = true;
    entries.push_back(all);
    const ImportPluginRegistry registry(ImportUserInterface::Get().GetPluginFolder());
    // Registry positions start at 1 and entry 0 is already taken, so a format's index in this
    // table equals its position.
    for (int position = 1; position <= registry.GetFormatCount(); ++position) {
      const OvImportFileFormatInfo* info = registry.GetFormatInfo(position);
      ImportFormatTableEntry entry;
      entry.readFilter = info->readFilter ? info->readFilter : "";
      entry.canWrite = info->canWrite != 0;
      entry.canRead = info->canRead != 0;
      entry.multipleFiles = info->multipleFiles != 0;
      entry.fifthFlag = info->fifthFlag != 0;
      if (entry.canWrite && info->writeFilter) entry.writeFilter = info->writeFilter;
      // The extensions lie one after another, each ended by a NUL, and extensionCount tells how
      // many there are. For ".xls" and ".xlsx" the cursor moves on by 5 and then by 6.
      const char* cursor = info->extensions;
      for (int i = 0; cursor && i < info->extensionCount; ++i) {
        entry.extensions.emplace_back(cursor);
        cursor += entry.extensions.back().size() + 1;
      }
      entries.push_back(entry);
    }
    return entries;
  }();
  return table;
}

// Makes "*.xls;*.xlsx" from ".xls" and ".xlsx", and "*.*" from the ".*" of the first table entry.
std::string JoinedPattern(const std::vector<std::string>& extensions) {
  std::string pattern;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (i) pattern += ";";
    pattern += "*" + extensions[i];
  }
  return pattern;
}

// Adds a label and its pattern, each ended by a NUL. The caller adds one more NUL after the last
// pair to close the list.
void AppendFilterPair(std::string& filter, const std::string& entry, const std::string& pattern) {
  filter.append(entry).push_back('\0');
  filter.append(pattern).push_back('\0');
}

std::string ApplicationTitle() { return std::string(OvGetAppName().GetString()); }

// The extension of a path (from its last dot after the last separator, dot
// included); empty when it has none.
std::string PathExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  // In "dir.d/file" the last dot, at 3, comes before the separator at 5 and belongs to the folder,
  // so the result is empty.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

// Call this before the reader's Close: DLLFile, for one, resets its status and handle there and
// could no longer tell what failed.
std::string ReaderErrorText(SpreadsheetFile& reader) {
  char buffer[1024];
  reader.GetErrorMessage(buffer, sizeof buffer);
  return buffer;
}

}  // namespace

ImportHelper::ImportHelper()
    : m_registry(std::make_unique<ImportPluginRegistry>(ImportUserInterface::Get().GetPluginFolder())) {
  // The result is not needed here. The call makes the shared table exist before a dialog asks for
  // it.
  ImportFormatTable();
}

ImportHelper::~ImportHelper() = default;

void ImportHelper::SetVerboseMode(bool show, bool log) {
  m_bShowMessages = show;
  m_bLogMessages = log;
}

// When set, PutMsgMB and PutMsgDD throw, so the code after such a call, including its return of
// false, does not run.
void ImportHelper::SetThrowExceptionOnError(bool throwOnError) { m_bThrowOnError = throwOnError; }

// Rewrites the NUL-separated filter with bars: "Text", "*.txt" and the closing NUL become
// "Text|*.txt||". The walk stops at an empty label, and a null filter gives a single bar.
std::string ImportDialogData::PipeFilter() const {
  std::string out;
  for (const char* p = filter; p != nullptr && *p != '\0';) {
    const std::string text(p);
    p += text.size() + 1;
    const std::string pattern(p);
    p += pattern.size() + 1;
    out += text + "|" + pattern + "|";
  }
  return out + "|";
}

// The dialog record gets pointers into static buffers, so it holds good until the next call, by
// whichever helper, rewrites them.
void ImportHelper::GetFileData(ImportDialogData& ofn, bool supportedFiles) {
  static std::vector<char> fileBuffer(kFileBufferSize, '\0');
  static std::string filter;
  const auto& table = ImportFormatTable();
  const int stored = ImportUserInterface::Get().GetProfileInt("Settings", "DefaultFileType", -1);

  filter.clear();
  int pairs = 0;
  for (const ImportFormatTableEntry& entry : table) {
    // Formats that can't be read leave no gap in the filter, so a filter index counts readable
    // entries and is not a registry position. CheckFilesBeforeRead converts it back.
    if (!entry.canRead) continue;
    AppendFilterPair(filter, entry.readFilter, JoinedPattern(entry.extensions));
    ++pairs;
  }
  if (supportedFiles) {
    std::string pattern;
    for (const ImportFormatTableEntry& entry : table) {
      // The "All Files" entry is left out, since its "*.*" would make the supported files match
      // everything.
      if (!entry.canRead || entry.extensions.empty() || entry.extensions.front() == ".*") continue;
      for (const std::string& extension : entry.extensions) pattern += "*" + extension + ";";
    }
    // These patterns take in names whose extension begins with a digit, such as "run.001".
    pattern += "*.0*;*.1*;*.2*;*.3*;*.4*;*.5*;*.6*;*.7*;*.8*;*.9*;";
    AppendFilterPair(filter, "Supported Files", pattern);
    ++pairs;
  }
  filter.push_back('\0');

  ofn.flags |= ImportDialogData::EnableSizing | ImportDialogData::ShareAware | ImportDialogData::FileMustExist |
               ImportDialogData::AllowMultiSelect | ImportDialogData::HideReadOnly;
  ofn.filter = filter.data();
  // Filter indexes start at 1. With 5 readable entries and the supported files there are 6 pairs,
  // so a stored 4 is kept, while 7 or the absent value -1 becomes 6. Without the supported files
  // the fallback is 1.
  ofn.filterIndex = (stored >= 1 && stored <= pairs) ? stored : (supportedFiles ? pairs : 1);
  // Clears the names of an earlier choice, so the dialog starts with an empty name.
  std::fill(fileBuffer.begin(), fileBuffer.end(), '\0');
  ofn.file = fileBuffer.data();
  ofn.fileSize = kFileBufferSize;
}

void ImportHelper::GetWriteFileData(ImportDialogData& ofn) {
  static std::string filter;
  static std::string defaultExtension;
  const auto& table = ImportFormatTable();
  filter.clear();
  defaultExtension.clear();
  // Starts at 1 because "All Files" is marked writable too. Leaving it out makes the k-th pair
  // here the format that WritablePosition(k) finds.
  for (std::size_t i = 1; i < table.size(); ++i) {
    const ImportFormatTableEntry& entry = table[i];
    if (!entry.canWrite) continue;
    AppendFilterPair(filter, entry.writeFilter, JoinedPattern(entry.extensions));
    // The first writable format that has an extension supplies the default, without its dot:
    // ".csv" gives "csv".
    if (defaultExtension.empty() && !entry.extensions.empty()) defaultExtension = entry.extensions.front().substr(1);
  }
  filter.push_back('\0');
  ofn.filter = filter.data();
  ofn.defaultExtension = defaultExtension.c_str();
  // The flags are replaced here, whereas GetFileData adds to those the caller has set.
  ofn.flags = ImportDialogData::OverwritePrompt | ImportDialogData::HideReadOnly | ImportDialogData::EnableHook |
              ImportDialogData::PathMustExist | ImportDialogData::ShareAware | ImportDialogData::Explorer |
              ImportDialogData::EnableSizing;
}

// The index is the dialog's filter index, starting at 1, and GetFileData reads it back under the
// same key.
void ImportHelper::UpdateDefaultFileType(int index) {
  ImportUserInterface::Get().WriteProfileInt("Settings", "DefaultFileType", index);
}

// Finds the registry position of the k-th readable format. If positions 1, 3 and 4 are readable, k
// = 2 gives 3. A k below 1 gives the first readable one, and a k beyond the last gives -1.
int ImportHelper::ReadablePosition(int k) const {
  int seen = 0;
  for (int position = 1; position <= m_registry->GetFormatCount(); ++position) {
    if (!m_registry->GetFormatInfo(position)->canRead) continue;
    if (++seen >= k) return position;
  }
  return -1;
}

// Same count over the writable formats, but with an exact match, so a k below 1 gives -1 as well.
int ImportHelper::WritablePosition(int k) const {
  int seen = 0;
  for (int position = 1; position <= m_registry->GetFormatCount(); ++position) {
    if (!m_registry->GetFormatInfo(position)->canWrite) continue;
    if (++seen == k) return position;
  }
  return -1;
}

bool ImportHelper::RefuseUnlessRegularFiles(const std::vector<std::string>& paths, CWnd* parent) {
  for (const std::string& path : paths) {
    // The status is taken without opening the file: opening a named pipe
    // waits until some process writes to it.
    std::error_code failure;
    // The status follows symbolic links, so a link to a pipe is refused like the pipe itself. A
    // path whose status can't be taken passes this test, and CheckFilesBeforeRead finds missing
    // files earlier.
    const std::filesystem::file_status status = std::filesystem::status(path, failure);
    using std::filesystem::file_type;
    const file_type type = status.type();
    if (failure || (type != file_type::fifo && type != file_type::socket && type != file_type::block &&
                    type != file_type::character))
      continue;
    const std::string message = "'" + path +
                                "' is not a regular file but a named pipe, a socket or a device, which can not be "
                                "imported. Save its contents to a file first.";
    PutMsgMB(parent, message.c_str(), ApplicationTitle().c_str(), MB_ICONERROR, IDOK);
    return false;
  }
  return true;
}

bool ImportHelper::RefuseFilesLockedForWriting(const std::vector<std::string>& paths, CWnd* parent) {
  for (const std::string& path : paths) {
    if (OvShareLock::FindForeignLock(path, false) == OvShareLock::ForeignLock::None) continue;
    const std::string message =
        "The file '" + path + "' is locked by another program, which may be writing it. Close it there first.";
    PutMsgMB(parent, message.c_str(), ApplicationTitle().c_str(), MB_ICONERROR, IDOK);
    return false;
  }
  return true;
}

// On entry fileType is a dialog filter index, and on success it becomes a registry position, so it
// must not be passed through here twice. A missing file sets the error without a message, and
// showMessages governs just the message about several files.
bool ImportHelper::CheckFilesBeforeRead(const char* files, int& fileType, CWnd* parent, ReadErrors& error,
                                        bool showMessages) {
  error = NoError;
  m_cancelledByUser = false;
  std::vector<std::string> paths;
  if (files) OvFile::GetFileNames(files, paths);
  if (paths.empty()) {
    error = PathDoesNotExist;
    return false;
  }
  for (const std::string& path : paths) {
    std::error_code failure;
    if (!std::filesystem::exists(path, failure)) {
      error = PathDoesNotExist;
      return false;
    }
  }
  for (const std::string& path : paths) {
    std::error_code failure;
    if (std::filesystem::is_directory(path, failure)) {
      PutMsgMB(parent, "Directories can not be imported.", ApplicationTitle().c_str(), MB_ICONERROR, IDOK);
      error = PathIsFolder;
      return false;
    }
  }
  if (!RefuseUnlessRegularFiles(paths, parent)) {
    error = NotARegularFile;
    return false;
  }

  // The index is 1 for "All Files", 2 to readable + 1 for the formats, and above that for
  // "Supported Files". With 5 readable formats, 2 to 6 name a format, while 1 and 7 leave it to
  // detection.
  int readable = 0;
  for (int position = 1; position <= m_registry->GetFormatCount(); ++position)
    if (m_registry->GetFormatInfo(position)->canRead) ++readable;
  int position;
  if (fileType == 1 || fileType > readable + 1) {
    // The first file alone decides the format, and the others are then read as the same one.
    position = m_registry->DetectFormat(paths.front().c_str());
    // A negative position ends the check without a message, with the registry telling whether the
    // user cancelled. Zero goes on to the message about an unknown type below.
    if (position < 0) {
      error = CancelledOrUnknown;
      m_cancelledByUser = m_registry->UserCancelledDetection();
      return false;
    }
  } else {
    // The index counts "All Files" as 1, so 3 asks for the second readable format. Zero and
    // negative values take the first.
    position = ReadablePosition(fileType <= 0 ? 1 : fileType - 1);
  }

  const OvImportFileFormatInfo* info = m_registry->GetFormatInfo(position);
  if (paths.size() > 1 && info && !info->multipleFiles) {
    if (showMessages) {
      const std::string message = std::string(info->readFilter ? info->readFilter : "") +
                                  " can only be imported one at a time.\n\n Import will be aborted.";
      PutMsgMB(parent, message.c_str(), ApplicationTitle().c_str(), MB_ICONERROR, IDOK);
    }
    error = OneFileAtATime;
    return false;
  }
  if (paths.size() > 1 && info) {
    ImportUserInterface& ui = ImportUserInterface::Get();
    // A value of -1 means that nothing is stored, so the user is still asked for the order of the
    // files.
    if (ui.GetProfileInt(GetDontShowAgainRegistrySection(), "DontShowSprSortFiles", -1) == -1) {
      std::vector<std::string> ordered = paths;
      bool dontShowAgain = false;
      if (!ui.SortFiles(ordered, dontShowAgain)) {
        error = CancelledOrUnknown;
        m_cancelledByUser = true;
        return false;
      }
      if (dontShowAgain) ui.WriteProfileInt(GetDontShowAgainRegistrySection(), "DontShowSprSortFiles", 1);
      // Only a new order of the same files goes back into the buffer: other
      // names could need more room than it has.
      if (ordered != paths && std::is_permutation(ordered.begin(), ordered.end(), paths.begin(), paths.end())) {
        // The open dialog's buffer takes the new order in place: the same
        // names in another order keep its length.
        std::vector<std::string> names;
        // The buffer holds the folder once, followed by bare file names, so the folder is stripped
        // from the ordered paths.
        for (const std::string& path : ordered)
          names.push_back(std::filesystem::path(path).filename().string());
        // Skips the folder and its NUL: after "/data" the names start at offset 6. The new order
        // is written through the const pointer, so a caller that names several files must pass a
        // buffer that can be written to.
        char* cursor = const_cast<char*>(files) + std::strlen(files) + 1;
        for (const std::string& name : names) {
          std::memcpy(cursor, name.c_str(), name.size() + 1);
          cursor += name.size() + 1;
        }
        *cursor = '\0';
      }
    }
  }
  if (position < 1) {
    PutMsgMB(parent,
             "The file could not be read.\n\nThe file type is either not supported or could not be deduced from the "
             "file's extension or contents.",
             ApplicationTitle().c_str(), MB_ICONERROR, IDOK);
    error = FormatNotDetermined;
    return false;
  }
  fileType = position;
  return true;
}

// With alreadyChecked and a fileType of at least 1, fileType is the registry position that
// CheckFilesBeforeRead returned. Otherwise it is a dialog filter index, and the check runs here
// first.
bool ImportHelper::ReadSpreadsheetFile(const char* files, int fileType, SpreadsheetData* table, CWnd* parent,
                                       OvImportOpenOptions* options, bool alreadyChecked) {
  // Noted before a reader is opened, because Open may fill the block. Later code uses it to tell
  // bytes that came from the reader from those the caller supplied.
  const bool emptyOptions = options && options->length == 0 && !options->bytes;
  m_cancelledByUser = false;
  std::vector<std::string> paths;
  if (files) OvFile::GetFileNames(files, paths);
  if (!(alreadyChecked && fileType >= 1)) {
    ReadErrors error = NoError;
    if (!CheckFilesBeforeRead(files, fileType, parent, error, true)) return false;
  } else {
    // The caller checked the names, perhaps long before; a pipe put in a
    // file's place since then would still stop the read for ever.
    if (!RefuseUnlessRegularFiles(paths, parent)) return false;
  }
  // Looked at when the read begins, not when the file was chosen.
  if (!RefuseFilesLockedForWriting(paths, parent)) return false;
  try {
    return ReadChecked(files, fileType, table, parent, options, emptyOptions);
  } catch (const Exception&) {
    if (m_bThrowOnError) throw;
  } catch (...) {
    // Turns an exception of another type into an Exception, so a caller that asked for throwing
    // has one type to catch.
    if (m_bThrowOnError) throw Exception("Exception during file reading.");
  }
  if (emptyOptions) SpreadsheetOpenOptions::FreeOpenOptions(options);
  PutMsgDD(parent, "Exception during file reading.", "", ApplicationTitle().c_str());
  return false;
}

// Reads with a format whose registry position is known. The reader's text is asked for before fail
// closes it, and so is the status that tells whether the user stopped it.
bool ImportHelper::ReadChecked(const char* files, int fileType, SpreadsheetData* table, CWnd* parent,
                               OvImportOpenOptions* options, bool emptyOptions) {
  const std::string title = ApplicationTitle();
  std::unique_ptr<SpreadsheetFile> reader(m_registry->CreateReader(fileType));
  if (!reader) {
    PutMsgDD(parent, "The file could not be opened.", "No further information available.", title.c_str());
    return false;
  }
  // Whatever ends the read, the reader is closed and a block the caller
  // handed in empty does not keep bytes that the reader frees.
  auto fail = [&] {
    if (reader) reader->Close();
    reader.reset();
    if (emptyOptions) options->bytes = nullptr, options->length = 0;
    return false;
  };
  try {
    if (reader->Open(true, files, options) != 0) {
      m_cancelledByUser = reader->GetStatus() == SpreadsheetFile::StatusAbortedByUser;
      if (!m_cancelledByUser)
        PutMsgDD(parent, "The file could not be opened.", ReaderErrorText(*reader).c_str(), title.c_str());
      return fail();
    }
    const OvImportFileFormatInfo* info = m_registry->GetFormatInfo(fileType);
    // Set before the progress is created, whose upper end is the number of rows for a row-wise
    // table and of columns otherwise.
    if (info && !info->rowWise) table->m_bRowWise = false;
    const int rows = reader->GetNumRows();
    // The columns aren't asked for once the row count is negative. Setting -1 for them sends any
    // negative row count, not just -1, into the branch below.
    const int columns = rows < 0 ? -1 : reader->GetNumCols();
    if (rows == -1 || columns == -1) {
      PutMsgDD(parent, "The file size could not be established. Import will be aborted.",
               ReaderErrorText(*reader).c_str(), title.c_str());
      return fail();
    }
    if (rows < 1 || columns < 1) {
      PutMsgMB(parent, "The selected file does not contain any data. Import will be aborted.", title.c_str(),
               MB_ICONINFORMATION, IDOK);
      return fail();
    }
    // The table must have its size before Read, because DLLFile::Read copies it into the record
    // for the plug-in.
    table->SetDataSize(columns, rows);
    int status;
    {
      std::unique_ptr<ImportProgress> progress = ImportUserInterface::Get().CreateProgress(
          parent, "Loading data file...", 1.0f, static_cast<float>(table->m_bRowWise ? rows : columns));
      table->SetProgress(progress.get());
      try {
        status = reader->Read(table);
      } catch (...) {
        // The progress object dies at the end of this block, so the table's pointer to it is
        // cleared on the way out by exception as well as after a normal return.
        table->SetProgress(nullptr);
        throw;
      }
      table->SetProgress(nullptr);
    }
    if (status != 0) {
      // Set before the message, since PutMsgDD may throw.
      m_cancelledByUser = reader->GetStatus() == SpreadsheetFile::StatusAbortedByUser;
      PutMsgDD(parent, "Data could not be read from the file. Import will be aborted.",
               ReaderErrorText(*reader).c_str(), title.c_str());
      return fail();
    }
    const char* warning = reader->GetWarningMessage();
    if (warning && *warning) {
      const bool throwOnError = m_bThrowOnError;
      // A warning is a question to the user, not a failure, so throwing is switched off while it
      // is asked. With messages hidden the answer is IDOK and the data is kept.
      m_bThrowOnError = false;
      const int answer = PutMsgMB(parent, warning, "Warning", MB_ICONWARNING | MB_OKCANCEL, IDOK);
      m_bThrowOnError = throwOnError;
      if (answer == IDCANCEL) {
        m_cancelledByUser = true;
        return fail();
      }
    }
    // The copy has to come before Close, which may free the bytes the block still points to.
    if (emptyOptions) SpreadsheetOpenOptions::CopyOpenOptions(options, options);
    reader->Close();
    return true;
  } catch (...) {
    // Also reached when a message above throws before its own call of fail, so the reader is
    // closed on that path too.
    fail();
    throw;
  }
}

// A fileType of at least 1 counts the writable formats, as the filter of GetWriteFileData does.
// With 0 or less the format is detected from the target name.
bool ImportHelper::WriteSpreadsheetFile(const char* path, int fileType, SpreadsheetData* table, CWnd* parent,
                                        OvImportOpenOptions* options) {
  std::string target = path ? path : "";
  auto notSupported = [&] {
    PutMsgDD(parent, "File could not be written.",
             "Save not supported for the current file format\nor the file format could not be deduced.", "Save As");
    return false;
  };
  int position;
  if (fileType >= 1) {
    position = WritablePosition(fileType);
    if (position < 1) return notSupported();
    const OvImportFileFormatInfo* info = m_registry->GetFormatInfo(position);
    const std::string extension = PathExtension(target);
    std::vector<std::string> extensions;
    const char* cursor = info->extensions;
    for (int i = 0; cursor && i < info->extensionCount; ++i) {
      extensions.emplace_back(cursor);
      cursor += extensions.back().size() + 1;
    }
    bool matches = false;
    // Case is ignored, so "DATA.CSV" matches ".csv".
    for (const std::string& own : extensions)
      if (!extension.empty() && strcasecmp(own.c_str(), extension.c_str()) == 0) matches = true;
    // A foreign extension is kept and the format's first one is added: "data.txt" saved as ".csv"
    // becomes "data.txt.csv". A name without an extension stays as it is.
    if (!extension.empty() && !matches && !extensions.empty()) target += extensions.front();
  } else {
    position = m_registry->DetectFormat(target.c_str());
    const OvImportFileFormatInfo* info = m_registry->GetFormatInfo(position);
    if (!info || !info->canWrite) return notSupported();
  }
  // The writer writes into a folder of its own beside the target, under the
  // target's own name (a DIF file carries its name as its title), and the
  // whole file then takes the target's place: a write that fails half-way (a
  // full disk, a table the format cannot hold) leaves the file that was
  // there as it was. In place where no folder can be made beside it, and
  // over a link or a file the user may not write, which stay as they are.
  std::string partialFolder;
  std::error_code status;
  // Looks at the name itself and not at what a link points to, so that a link can be recognised
  // and written through in place.
  const std::filesystem::file_status existing = std::filesystem::symlink_status(target, status);
  const bool exists = std::filesystem::exists(existing);
  if (!std::filesystem::is_symlink(existing) && (!exists || ::access(target.c_str(), W_OK) == 0)) {
    std::filesystem::path folderOfTarget = std::filesystem::path(target).parent_path();
    // A bare file name has no parent path, so the current folder is used.
    if (folderOfTarget.empty()) folderOfTarget = ".";
    std::string pattern = folderOfTarget / ".ozmira-save-XXXXXX";
    // mkdtemp replaces the six X in the string itself, so pattern then holds the real folder name.
    // Lying beside the target, the folder lets the finished file be moved by a rename.
    if (::mkdtemp(pattern.data()) != nullptr) partialFolder = pattern;
  }
  const std::string written =
      partialFolder.empty() ? target : (partialFolder / std::filesystem::path(target).filename()).string();
  // Removes the folder on each way out, by return or by exception, with whatever a failed write
  // left in it. It refers to partialFolder, which is declared earlier and so outlives it.
  struct PartialFolderGoes {
    const std::string& folder;
    ~PartialFolderGoes() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
  } partialFolderGoes{partialFolder};
  try {
    std::unique_ptr<SpreadsheetFile> writer(m_registry->CreateReader(position));
    if (!writer) return notSupported();
    if (writer->Open(false, written.c_str(), options) != 0) {
      PutMsgDD(parent, "The file could not be opened.", ReaderErrorText(*writer).c_str(), "Save As");
      writer->Close();
      return false;
    }
    if (writer->Write(table) != 0) {
      // Fetched before Close, which may reset what the text is made from.
      const std::string details = ReaderErrorText(*writer);
      writer->Close();
      PutMsgDD(parent, "Data could not be written to the file.", details.c_str(), "Save As");
      return false;
    }
    // The writer is finished with the file before it is moved to the target name.
    writer->Close();
    if (written != target) {
      std::error_code error;
      // The file keeps the permissions the one it replaces had.
      if (exists) std::filesystem::permissions(written, existing.permissions(), error);
      // The rename sets error anew, so failing to carry over the permissions does not stop the
      // save.
      std::filesystem::rename(written, target, error);
      if (error) {
        PutMsgDD(parent, "Data could not be written to the file.", error.message().c_str(), "Save As");
        return false;
      }
    }
    return true;
  } catch (const Exception&) {
    // Unlike a read, a write passes exceptions on to the caller even when throwing on errors is
    // switched off.
    throw;
  } catch (...) {
    throw Exception("Data could not be written to the file.");
  }
}

// Shows a message and returns the button pressed. Throwing comes first, so a thrown message is not
// logged here. When no box is shown, defaultResult is the answer, so callers must pick one that
// suits an unattended run.
int ImportHelper::PutMsgMB(CWnd* parent, const char* message, const char* title, unsigned type, int defaultResult) {
  const std::string text = message ? message : "";
  if (m_bThrowOnError) throw Exception(CString(text.c_str()));
  if (m_bLogMessages) Log::WriteMessage("ImportHelper", "PutMsgMB", text.c_str(), Log::Error);
  // A box with only OK ends the read: the caller tells why.
  if (m_failuresByCaller && (type & 0xF) == MB_OK) {
    m_lastFailure = text;
    return defaultResult;
  }
  if (!m_bShowMessages) return defaultResult;
  ImportUserInterface& ui = ImportUserInterface::Get();
  // Texts under 30 characters go to a plain box. "Directories can not be imported." has 32 and
  // goes to the larger dialog.
  if (text.size() < 30) return ui.MessageBox(parent, text.c_str(), title, type);
  const bool okCancel = (type & 0xF) == MB_OKCANCEL;
  return ui.InfoDialog(parent, title, text.c_str(), okCancel, defaultResult == IDCANCEL);
}

void ImportHelper::PutMsgDD(CWnd* parent, const char* message, const char* details, const char* title) {
  const std::string text = message ? message : "";
  const std::string more = details ? details : "";
  // Keeps the details as the more telling text, or the message when there are none or the user
  // cancelled. It is set before the throw, so it can be read after an exception too.
  m_lastFailure = more.empty() || more == kAbortedByUser ? text : more;
  if (m_bThrowOnError) {
    if (more == kAbortedByUser) throw CancelException(CString(text.c_str()));
    // The details become the inner exception, so both texts reach the catcher.
    throw Exception(CString(text.c_str()), Exception(CString(more.c_str())));
  }
  if (m_bLogMessages)
    Log::WriteMessage("ImportHelper", "PutMsgDD", (text + ": " + more).c_str(), Log::Error);
  if (m_bShowMessages && !m_failuresByCaller && more != kAbortedByUser)
    ImportUserInterface::Get().DetailsDialog(parent, text.c_str(), more.c_str(), title);
}
