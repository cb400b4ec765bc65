#pragma once
// The formats of all reader libraries, in one ordered list whose 1-based
// positions are the format positions of the import front end. This
// library's own formats come first and are served in-process; then every
// regular "*.so" in the configured plug-in folder that exports the reader
// interface adds its formats. A later format replaces an earlier one of the
// same name and moves to the end. Libraries are never loaded from the
// program's or the working folder.
#include <string>
#include <vector>

#include "fileimport/DLLFile.h"
#include "platform/win/Module.h"

class SprFileFactory;
class SpreadsheetFile;

class ImportPluginRegistry {
public:
  struct Entry {
    HMODULE library = nullptr;           // null for this library's own formats
    int format = 0;                      // the format's number in its library
    const OvImportFileFormatInfo* info = nullptr;
    SprFileFactory* factory = nullptr;   // this library's own formats
    OvImportIsCorrectFileTypeFn isCorrectFileType = nullptr;
    ImportLibraryFunctions functions;
  };

  // Loads this library's formats and those of the plug-ins in pluginFolder
  // (empty: none).
  explicit ImportPluginRegistry(const std::string& pluginFolder);
  ImportPluginRegistry(const ImportPluginRegistry&) = delete;
  ImportPluginRegistry& operator=(const ImportPluginRegistry&) = delete;
  ~ImportPluginRegistry();

  int GetFormatCount() const { return static_cast<int>(m_entries.size()); }
  // Null out of range.
  const OvImportFileFormatInfo* GetFormatInfo(int position) const;
  // A new reader of the format, owned by the caller; null out of range.
  SpreadsheetFile* CreateReader(int position) const;
  // The position of the file's format, or -1 (none, or the user cancelled
  // the choice). A path that does not exist is judged by its extension.
  int DetectFormat(const char* path) const;
  // Whether the last detection ended because the user cancelled its
  // question rather than because no format took the file.
  bool UserCancelledDetection() const { return m_userCancelled; }

  // The libraries' own answer for the file: 2 sure, 1 maybe, 0 not.
  int IsCorrectFileType(int position, const char* path) const;
  // The position of the first entry named exactly as `entry`; -1 when none.
  int FindPosition(const Entry& entry) const;

private:
  void AddOwnFormats();
  void AddLibrary(const std::string& folder, const std::string& name);
  void AddEntry(const Entry& entry);
  void ReleaseLibrary(HMODULE library);
  static void FilterByExtension(const char* path, const std::vector<const Entry*>& from,
                                std::vector<const Entry*>& to);
  int AskFileType(const std::vector<const Entry*>& candidates, const char* path) const;

  std::vector<Entry> m_entries;

  mutable bool m_userCancelled = false;
};
