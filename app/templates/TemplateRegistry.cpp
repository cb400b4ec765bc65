/*
 * Loads the template files below the templates folder into a map keyed by path and answers queries
 * from that map, reading from disk for a path it does not hold. The single change handler is a
 * function-local static whose constructor runs Reload; afterwards the directory watcher passes
 * file events to it, and each event adjusts the entry of the path concerned. WatchTemplatesFolder
 * connects that handler to one process-wide watcher, which StopWatchingTemplatesFolder destroys.
 */
#include "app/templates/TemplateRegistry.h"

#include <filesystem>
#include <system_error>

#include "app/templates/TemplateFiles.h"
#include "app/templates/TemplateNames.h"
#include "app/templates/TemplatesFolder.h"

#include <memory>
#include "utilities/files/OvPath.h"

namespace {

bool IsTemplateFileName(const std::string& name) {
  const CString extension = OvGetFileExtension(name.c_str());
  // The dot test refuses a file called just "oztemplate", whatever the extension helper returns
  // for a name without a dot.
  return extension.CompareNoCase("oztemplate") == 0 && name.find('.') != std::string::npos;
}

}  // namespace

bool PathLessNoCase::operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }

void TemplateRegistry::Reload() {
  templates.clear();
  const CString folder = GetTemplatesFolder();
  if (!folder.IsEmpty()) LoadFolder(folder);
}

void TemplateRegistry::LoadFolder(const char* folder) {
  std::error_code error;
  std::vector<std::filesystem::path> folders;
  // The error_code overloads end the loop instead of throwing when the folder is missing or cannot
  // be read further; sub-folders gathered until then are still loaded.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::filesystem::path& entry = it->path();
    std::error_code kind;
    if (it->is_directory(kind)) {
      folders.push_back(entry);
    } else if (IsTemplateFileName(entry.filename().string())) {
      TemplateConfiguration configuration;
      bool found = false;
      // A file that fails to load gets no entry, so the map holds loaded configurations only.
      if (configuration.LoadFromFile(entry.c_str(), false, found)) templates[entry.c_str()] = configuration;
    }
  }
  for (const auto& sub : folders) LoadFolder(sub.c_str());
}

std::vector<CString> TemplateRegistry::GetDisplayNames(bool includeLocked) const {
  std::vector<CString> names;
  for (const auto& [path, configuration] : templates)
    if (includeLocked || configuration.password.IsEmpty()) names.push_back(configuration.GetDisplayName(true, true));
  return names;
}

std::vector<CString> TemplateRegistry::GetFilePaths(bool includeLocked) const {
  std::vector<CString> paths;
  for (const auto& [path, configuration] : templates)
    if (includeLocked || configuration.password.IsEmpty()) paths.push_back(path);
  return paths;
}

std::map<CString, TemplateConfiguration> TemplateRegistry::FindTemplatesForColumns(const ColumnNameSet& columns,
                                                                                   const char* application) const {
  std::map<CString, TemplateConfiguration> found;
  for (const auto& [path, configuration] : templates) {
    // Compared after the marker is stripped, so "default_pls_" is skipped just like "default".
    if (StripTemplateObjectiveSuffix(configuration.name).CompareNoCase("default") == 0) continue;
    if (configuration.application != CString(application)) continue;
    if (!configuration.FitsColumns(columns)) continue;
    found.emplace(path, configuration);
  }
  return found;
}

// A reference to a registered entry points into the map and dies with that entry, so it must not
// be kept across a removal, a modification or a Reload.
const TemplateConfiguration& TemplateRegistry::GetConfiguration(const char* path) {
  if (const auto it = templates.find(path); it != templates.end()) return it->second;
  if (!scratch) scratch = std::make_unique<TemplateConfiguration>();
  bool found = false;
  scratch->LoadFromFile(path, false, found);
  return *scratch;
}

// The first match in case-folded path order wins; path is emptied when nothing matches.
bool TemplateRegistry::FindApplicationDefaultTemplate(const char* application, int modelType, CString& path) const {
  for (const auto& [key, configuration] : templates)
    if (configuration.application == CString(application) && IsDefaultTemplateOfType(key, modelType)) {
      path = key;
      return true;
    }
  path.Empty();
  return false;
}

void TemplateRegistry::FileAdded(const char* path) {
  // A path already held keeps its entry; changed contents are picked up by FileModified.
  if (templates.count(path)) return;
  TemplateConfiguration configuration;
  bool found = false;
  if (configuration.LoadFromFile(path, false, found)) templates[path] = configuration;
}

void TemplateRegistry::FileRemoved(const char* path) { templates.erase(path); }

void TemplateRegistry::FileRenamed(const char* oldPath, const char* newPath) {
  const auto it = templates.find(oldPath);
  // An unknown old path is treated as a new file, which covers a file written under another name
  // and then renamed to a template.
  if (it == templates.end()) {
    FileAdded(newPath);
    return;
  }
  if (OvGetFileExtension(newPath).CompareNoCase("oztemplate") != 0) {
    templates.erase(it);
    return;
  }
  // Copied before the erase, which destroys the original. Erasing before inserting also matters
  // when just the case changes: "A.oztemplate" and "a.oztemplate" are one key, and assigning to
  // the existing entry would keep the old spelling.
  TemplateConfiguration renamed = it->second;
  renamed.name = OvGetFileTitle(newPath);
  templates.erase(it);
  templates[newPath] = renamed;
}

void TemplateRegistry::FileModified(const char* path) {
  const auto it = templates.find(path);
  bool keptApplication = false;
  CString application;
  if (it != templates.end()) {
    std::int64_t seconds = 0;
    if (GetFileModificationTime(path, seconds)) {
      // An unchanged time means the entry is current, so repeated notifications of one save cost
      // no reload.
      if (seconds == it->second.fileTime) return;
      application = it->second.application;
      keptApplication = true;
    }
    // Removed before loading, so a file that no longer loads drops out of the registry.
    templates.erase(it);
  }
  TemplateConfiguration configuration;
  bool found = false;
  if (!configuration.LoadFromFile(path, false, found)) return;
  // A file seen for the first time keeps the application its folder gives.
  if (keptApplication) configuration.application = application;
  templates[path] = configuration;
}

OzmiraTemplateChangeHandler& GetTemplateChangeHandler() {
  static OzmiraTemplateChangeHandler handler;
  return handler;
}

namespace {
std::unique_ptr<CDirectoryChangeWatcher>& TemplatesWatcher() {
  static std::unique_ptr<CDirectoryChangeWatcher> watcher;
  return watcher;
}
}  // namespace

unsigned long WatchTemplatesFolder() {
  const CString folder = GetTemplatesFolder();
  if (folder.IsEmpty()) return CDirectoryChangeWatcher::kInvalidParameter;
  std::unique_ptr<CDirectoryChangeWatcher>& watcher = TemplatesWatcher();
  if (!watcher) watcher = std::make_unique<CDirectoryChangeWatcher>();
  if (watcher->IsWatching(folder.GetString())) return 0;
  return watcher->Watch(folder.GetString(), &GetTemplateChangeHandler(), "*.oztemplate", "");
}

// Function-local statics are destroyed in reverse order of construction, so the handler could go
// before the watcher that calls it; the explicit reset avoids depending on that order.
void StopWatchingTemplatesFolder() { TemplatesWatcher().reset(); }
