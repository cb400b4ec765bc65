#pragma once
// Every template of the templates folder and its sub-folders, loaded once
// and kept current by the folder watcher's notifications: a map from file
// path (case folded, so "A.oztemplate" and "a.oztemplate" are one entry) to
// the template's configuration. Used on the user-interface thread only.
#include <map>
#include <memory>
#include <vector>

#include "app/core/DirectoryChangeWatcher.h"
#include "app/templates/TemplateConfiguration.h"
#include "platform/classlib/CString.h"

struct PathLessNoCase {
  bool operator()(const CString& a, const CString& b) const;
};

class TemplateRegistry {
public:
  typedef std::map<CString, TemplateConfiguration, PathLessNoCase> Map;

  // Empties the registry and loads the templates folder.
  void Reload();
  // Every template of folder and of its sub-folders, depth first.
  void LoadFolder(const char* folder);
  std::vector<CString> GetDisplayNames(bool includeLocked) const;
  std::vector<CString> GetFilePaths(bool includeLocked) const;
  // Copies of the templates of application that fit the columns; default
  // templates never.
  std::map<CString, TemplateConfiguration> FindTemplatesForColumns(const ColumnNameSet& columns,
                                                                   const char* application) const;
  // The registered configuration, or the file loaded into one scratch
  // record that the next such call overwrites.
  const TemplateConfiguration& GetConfiguration(const char* path);
  bool FindApplicationDefaultTemplate(const char* application, int modelType, CString& path) const;

  const Map& GetTemplates() const { return templates; }
  bool Contains(const char* path) const { return templates.count(path) != 0; }

  void FileAdded(const char* path);
  void FileRemoved(const char* path);
  void FileRenamed(const char* oldPath, const char* newPath);
  void FileModified(const char* path);

private:
  Map templates;
  std::unique_ptr<TemplateConfiguration> scratch;
};

// The handler the templates folder's watcher calls; it owns the registry.
class OzmiraTemplateChangeHandler : public CDirectoryChangeHandler {
public:
  OzmiraTemplateChangeHandler() { registry.Reload(); }
  void FileAdded(const char* path) override { registry.FileAdded(path); }
  void FileRemoved(const char* path) override { registry.FileRemoved(path); }
  void FileRenamed(const char* oldPath, const char* newPath) override { registry.FileRenamed(oldPath, newPath); }
  void FileModified(const char* path) override { registry.FileModified(path); }

  TemplateRegistry registry;
};

// The program's one handler of the templates folder, made (and the folder
// loaded) on first use.
OzmiraTemplateChangeHandler& GetTemplateChangeHandler();
// Watches the templates folder for "*.oztemplate" files for that handler
// (once; later calls do nothing while the folder is watched); the watch
// error code, 0 on success.
unsigned long WatchTemplatesFolder();
// Stops the watch at program exit, before the handler goes.
void StopWatchingTemplatesFolder();
