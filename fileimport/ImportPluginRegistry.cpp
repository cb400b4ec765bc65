/*
 * Builds the list of formats and answers questions about it. The constructor fills it through
 * AddOwnFormats and AddLibrary, both ending in AddEntry, which keeps names unique and unloads a
 * library once its last format is replaced. Lookups take a 1-based position, while an entry's
 * format is the number its own library knows. DetectFormat asks the formats about a file, may
 * narrow the answers by extension and leaves a remaining choice to the user. It holds pointers
 * into the list, which does not change after construction.
 */
#include "fileimport/ImportPluginRegistry.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>

#include "fileimport/ImportPluginExports.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/SprFileFactory.h"
#include "platform/win/DynamicLibrary.h"

namespace {

// The extensions lie one after another, each ended by a zero. With ".csv", ".txt" and a count of
// 2, the cursor moves on by 5 to reach the second.
std::vector<std::string> FormatExtensions(const OvImportFileFormatInfo& info) {
  std::vector<std::string> extensions;
  const char* cursor = info.extensions;
  for (int i = 0; cursor && i < info.extensionCount; ++i) {
    const std::string extension = cursor;
    extensions.push_back(extension);
    cursor += extension.size() + 1;
  }
  return extensions;
}

}  // namespace

ImportPluginRegistry::ImportPluginRegistry(const std::string& pluginFolder) {
  AddOwnFormats();
  if (pluginFolder.empty()) return;
  for (const std::filesystem::path& library : OvPlugins::ListLibraries(pluginFolder))
    AddLibrary(pluginFolder, library.filename().string());
}

// Several entries can share one library, so each handle is collected once and released once. The
// entries go first because they point into the libraries about to be unloaded.
ImportPluginRegistry::~ImportPluginRegistry() {
  std::vector<HMODULE> libraries;
  for (const Entry& entry : m_entries)
    if (entry.library && std::find(libraries.begin(), libraries.end(), entry.library) == libraries.end())
      libraries.push_back(entry.library);
  m_entries.clear();
  for (HMODULE library : libraries) ReleaseLibrary(library);
}

void ImportPluginRegistry::AddOwnFormats() {
  const int count = SprFileFactory::GetFormatCount();
  for (int format = 1; format <= count; ++format) {
    Entry entry;
    entry.format = format;
    entry.info = SprFileFactory::GetFormatInfo(format);
    // A factory marks the entry as this library's own: CreateReader takes the reader from it and
    // bypasses the function table set below.
    entry.factory = SprFileFactory::GetFactory(format);
    entry.isCorrectFileType = &OvImportIsCorrectFileType;
    entry.functions.open = &OvImportOpen;
    entry.functions.close = &OvImportClose;
    entry.functions.lastError = &OvImportGetLastError;
    entry.functions.establishSize = &OvImportEstablishSize;
    entry.functions.read = &OvImportRead;
    entry.functions.write = &OvImportWrite;
    entry.functions.warning = &OvImportGetWarning;
    AddEntry(entry);
  }
}

void ImportPluginRegistry::ReleaseLibrary(HMODULE library) {
  // Null stands for this library's own formats, so AddEntry can pass on the library of whatever
  // entry it replaced.
  if (!library) return;
  // The library's clean-up has to run while its code is still loaded.
  if (auto release = reinterpret_cast<OvImportReleasePackageFn>(GetProcAddress(library, "OvImportReleasePackage")))
    release();
  FreeLibrary(library);
}

void ImportPluginRegistry::AddLibrary(const std::string& folder, const std::string& name) {
  HMODULE library = OvPlugins::LoadFromFolder(folder, name);
  if (!library) return;
  if (auto init = reinterpret_cast<OvImportInitPackageFn>(GetProcAddress(library, "OvImportInitPackage"))) init();
  auto count = reinterpret_cast<OvImportSizeFileFormatsSupportedFn>(
      GetProcAddress(library, "OvImportSizeFileFormatsSupported"));
  auto info = reinterpret_cast<OvImportGetFileFormatInfoFn>(GetProcAddress(library, "OvImportGetFileFormatInfo"));
  // Formats cannot be listed without these two functions, so a library lacking either is released
  // at once.
  if (!count || !info) {
    ReleaseLibrary(library);
    return;
  }
  // Holds what the library's formats have in common; each one copies it and adds its own number
  // and description.
  Entry prototype;
  prototype.library = library;
  prototype.isCorrectFileType =
      reinterpret_cast<OvImportIsCorrectFileTypeFn>(GetProcAddress(library, "OvImportIsCorrectFileType"));
  ImportLibraryFunctions& f = prototype.functions;
  f.open = reinterpret_cast<OvImportOpenFn>(GetProcAddress(library, "OvImportOpen"));
  f.close = reinterpret_cast<OvImportCloseFn>(GetProcAddress(library, "OvImportClose"));
  f.lastError = reinterpret_cast<OvImportGetLastErrorFn>(GetProcAddress(library, "OvImportGetLastError"));
  f.establishSize = reinterpret_cast<OvImportEstablishSizeFn>(GetProcAddress(library, "OvImportEstablishSize"));
  f.read = reinterpret_cast<OvImportReadFn>(GetProcAddress(library, "OvImportRead"));
  f.write = reinterpret_cast<OvImportWriteFn>(GetProcAddress(library, "OvImportWrite"));
  f.warning = reinterpret_cast<OvImportGetWarningFn>(GetProcAddress(library, "OvImportGetWarning"));
  const int formats = count();
  bool used = false;
  for (int format = 1; format <= formats; ++format) {
    const OvImportFileFormatInfo* description = info(format);
    // A description without a name cannot be listed or replaced.
    if (!description || !description->name) continue;
    Entry entry = prototype;
    entry.format = format;
    entry.info = description;
    AddEntry(entry);
    used = true;
  }
  // No entry refers to the library in this case, so the destructor would not find it to release.
  if (!used) ReleaseLibrary(library);
}

// Names are compared without regard to case, and as each addition removes its namesake, at most
// one is found. Adding "b" to A, B, C gives A, C, b: C moves from position 3 to 2, so positions
// are settled only once the list is complete.
void ImportPluginRegistry::AddEntry(const Entry& entry) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (strcasecmp(it->info->name, entry.info->name) != 0) continue;
    const HMODULE replaced = it->library;
    m_entries.erase(it);
    // The new entry is not in the list yet, so its library is compared here. Otherwise a library
    // that names a format twice could be unloaded while its formats are still being added.
    bool stillUsed = replaced == entry.library;
    for (const Entry& other : m_entries)
      if (other.library == replaced) stillUsed = true;
    if (!stillUsed) ReleaseLibrary(replaced);
    // The erase made the iterator invalid, so the loop must end here.
    break;
  }
  m_entries.push_back(entry);
}

const OvImportFileFormatInfo* ImportPluginRegistry::GetFormatInfo(int position) const {
  if (position < 1 || position > GetFormatCount()) return nullptr;
  return m_entries[static_cast<std::size_t>(position - 1)].info;
}

SpreadsheetFile* ImportPluginRegistry::CreateReader(int position) const {
  if (position < 1 || position > GetFormatCount()) return nullptr;
  const Entry& entry = m_entries[static_cast<std::size_t>(position - 1)];
  // This library's formats are served in-process: the reader sees the
  // caller's table itself (with its progress), not an adapter.
  if (entry.factory) return entry.factory->NewSpreadsheetFile();
  // DLLFile gets the format's number within its library, not the position; the two can differ
  // because other formats may come first.
  return new DLLFile(entry.functions, entry.info->canWrite != 0, entry.info->multipleFiles != 0, entry.format);
}

int ImportPluginRegistry::IsCorrectFileType(int position, const char* path) const {
  if (position < 1 || position > GetFormatCount()) return 0;
  const Entry& entry = m_entries[static_cast<std::size_t>(position - 1)];
  // A library without this check rules nothing out: its formats stay maybes, told apart by
  // extension or by the user.
  if (!entry.isCorrectFileType) return 1;
  return static_cast<unsigned char>(entry.isCorrectFileType(entry.format, path));
}

int ImportPluginRegistry::FindPosition(const Entry& entry) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i)
    if (std::string(m_entries[i].info->name) == entry.info->name) return static_cast<int>(i) + 1;
  return -1;
}

void ImportPluginRegistry::FilterByExtension(const char* path, const std::vector<const Entry*>& from,
                                             std::vector<const Entry*>& to) {
  const std::string text = path ? path : "";
  // The extension starts at the last dot and keeps it: "a.b.CSV" gives ".CSV", which matches a
  // listed ".csv". A path without a dot adds nothing.
  const std::size_t dot = text.find_last_of('.');
  if (dot == std::string::npos) return;
  const std::string extension = text.substr(dot);
  for (const Entry* entry : from)
    for (const std::string& own : FormatExtensions(*entry->info))
      if (strcasecmp(own.c_str(), extension.c_str()) == 0) {
        to.push_back(entry);
        // An entry is added once even if it lists the extension twice; otherwise a single match
        // would look like a choice.
        break;
      }
}

int ImportPluginRegistry::AskFileType(const std::vector<const Entry*>& candidates, const char* path) const {
  // m_userCancelled stays false here, which tells "no format fits" from a dismissed question.
  if (candidates.empty()) return -1;
  std::vector<std::string> names;
  for (const Entry* entry : candidates) names.emplace_back(entry->info->name);
  const std::string text = std::string("The file type of '") + (path ? path : "") +
                           "' could not be determined. Please select the correct file type.";
  const int chosen = ImportUserInterface::Get().ChooseItem("Select File Type", text.c_str(), "File Types", names);
  // The names are in the order of the candidates, so the answer indexes both. Any index out of
  // range counts as cancelled, including the -1 of the default ImportUserInterface.
  if (chosen < 0 || chosen >= static_cast<int>(candidates.size())) {
    m_userCancelled = true;
    return -1;
  }
  return FindPosition(*candidates[static_cast<std::size_t>(chosen)]);
}

int ImportPluginRegistry::DetectFormat(const char* path) const {
  m_userCancelled = false;
  std::vector<const Entry*> all;
  for (const Entry& entry : m_entries) all.push_back(&entry);
  std::error_code error;
  // With the error argument, exists returns false instead of throwing, so a path that cannot be
  // examined is also judged by its extension.
  if (!path || !std::filesystem::exists(path, error)) {
    std::vector<const Entry*> matches;
    FilterByExtension(path, all, matches);
    if (matches.size() == 1) return FindPosition(*matches.front());
    return AskFileType(matches, path);
  }
  std::vector<const Entry*> sure, maybe;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    const int answer = IsCorrectFileType(static_cast<int>(i) + 1, path);
    if (answer == 2)
      sure.push_back(&m_entries[i]);
    else if (answer == 1)
      maybe.push_back(&m_entries[i]);
  }
  // One sure answer wins whatever the maybes are; several go to the user without a look at the
  // extension.
  if (sure.size() == 1) return FindPosition(*sure.front());
  if (sure.size() > 1) return AskFileType(sure, path);
  if (maybe.empty()) return -1;
  if (maybe.size() == 1) return FindPosition(*maybe.front());
  // The extension only narrows the maybes. If two of three list it, the user chooses between those
  // two; if none does, among all three.
  std::vector<const Entry*> matches;
  FilterByExtension(path, maybe, matches);
  if (matches.size() == 1) return FindPosition(*matches.front());
  return AskFileType(matches.empty() ? maybe : matches, path);
}
