#pragma once
// Where the named plot settings live: the default settings file
// "plotsettings.oxl" (seeded from the shipped "nordveilplotsettings.oxl")
// and the custom file "customsettings.oxl", both in the user's folder
// $XDG_CONFIG_HOME/ozmira (default ~/.config/ozmira), and the list of
// recently used configuration names.
//
// A handler is on one file and one configuration of it. Handlers on the
// same file share one loaded document, so that one window's save never
// drops another window's new configuration. A file that cannot be parsed is
// reported (GetLastError) and left as it is: nothing is written over it.
#include <memory>
#include <string>
#include <vector>

class ConfigurationSection;

class PlotSettingsHandler {
public:
  PlotSettingsHandler();
  PlotSettingsHandler(const PlotSettingsHandler& other);
  PlotSettingsHandler& operator=(const PlotSettingsHandler& other);
  ~PlotSettingsHandler();

  // The folder the shipped settings file is read from unless set: the
  // program's own folder, or the program's data folder (share/ozmira of
  // the build tree or the installation) when that one holds the file.
  static void SetDataFolder(const std::string& folder);
  static std::string GetDataFolder();
  // The user's settings folder, created when missing.
  static std::string GetSettingsFolder();

  void SetDefaultPath();
  // The default settings file, copied from the shipped file when missing.
  std::string GetDefaultPath() const;
  bool IsDefault() const;
  void SetFile(const std::string& path);
  const std::string& GetFile() const { return m_path; }
  void SetFileName(const std::string& fileName);
  std::string GetPath() const;
  void SetConfig(const std::string& name) { m_config = name; }
  const std::string& GetConfig() const { return m_config; }
  void SetCustomConfig(const std::string& name);

  bool Load(bool mustExist) const;
  // Drops the document every handler on this file shares and reads the file
  // again, so that unsaved edits (deleted configurations) are forgotten.
  bool Reload();
  // A new section object on the current configuration, created when
  // missing; null when the file cannot be read.
  ConfigurationSection* GetConfigSection();
  bool HasConfigSection() const;
  void GetConfigNames(std::vector<std::string>& names) const;
  bool DeleteConfig(const std::string& name);
  // Writes the loaded document (atomically: a temporary file renamed over
  // the old one); true when none is loaded.
  bool Save() const;
  bool RestoreDefaultSettings();
  // A handler on the named configuration of the custom file, or null when
  // it has none of that name; the default handler for an empty name.
  static PlotSettingsHandler* CreateCustomHandler(const std::string& name);

  static void GetRecentConfigs(std::vector<std::string>& names);
  static bool AddToRecentConfig(const std::string& name, int maxCount);
  void UpdateRecentConfigs();

  // Why the last Load failed ("" after a success).
  const std::string& GetLastError() const { return m_lastError; }

private:
  ConfigurationSection* GetOrCreateConfigSubSection(const ConfigurationSection* root, const char* name);
  ConfigurationSection* GetConfigSubSection(const ConfigurationSection* root, const std::string& name) const;
  void DropDocument() { m_document.reset(); }

  mutable std::shared_ptr<ConfigurationSection> m_document;
  std::string m_path;
  std::string m_config;
  mutable std::string m_lastError;
};
