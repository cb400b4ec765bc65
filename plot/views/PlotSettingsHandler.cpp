/*
 * Locates the user's settings files, loads them, hands out sections for named configurations and
 * keeps the recent names in the registry. Changing the path drops the handler's document, and the
 * next method that needs one goes through Load. Load shares documents between handlers by means of
 * a static map keyed by path. Additions and deletions act on that shared document, and Save writes
 * it to the file.
 */
#include "plot/views/PlotSettingsHandler.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "platform/win/Registry.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"

namespace {

namespace fs = std::filesystem;

const char kDefaultFile[] = "plotsettings.oxl";
const char kCustomFile[] = "customsettings.oxl";
const char kShippedFile[] = "nordveilplotsettings.oxl";
const char kTopSection[] = "PlotSettings";
const char kPlotSection[] = "Plot";
const char kNameKey[] = "Name";
const char kRecentKey[] = "Software\\Ozmira\\Ozmira\\RecentPlotConfigs";
const char kRecentValue[] = "Recent";

// A function-local static is built on first use, so the folder can be set during the start-up of
// other code too.
std::string& DataFolder() {
  static std::string folder;
  return folder;
}

// The loaded documents by file, shared by every handler on that file.
std::map<std::string, std::weak_ptr<ConfigurationSection>>& Documents() {
  // Weak pointers let a document go with the last handler or section holder that owns it. An
  // expired entry may stay in the map; Load then reads the file and replaces it.
  static std::map<std::string, std::weak_ptr<ConfigurationSection>> documents;
  return documents;
}

#ifndef OZ_PROGRAM_DATA_FOLDER
#define OZ_PROGRAM_DATA_FOLDER "../share/ozmira"
#endif

// Reads the link Linux keeps to the running program; the current directory stands in when it
// cannot be read.
std::string ProgramFolder() {
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : exe.parent_path().string();
}

// The folder of the shipped settings: beside the program, or, as a Linux
// installation keeps data out of its program folder, in the program's data
// folder (the path from the program's folder that the build and the
// installation share). The program's folder when neither holds the file.
std::string ShippedFolder() {
  const std::string program = ProgramFolder();
  std::error_code error;
  // The program's own folder is tried first, so a file beside the program hides one in the data
  // folder. The normalising works on the text alone: /opt/a/bin/../share/ozmira becomes
  // /opt/a/share/ozmira.
  for (const fs::path& folder : {fs::path(program), (fs::path(program) / OZ_PROGRAM_DATA_FOLDER).lexically_normal()})
    if (fs::exists(folder / kShippedFile, error)) return folder.string();
  return program;
}

// Gives "" for a section without the key, the same as for an empty name.
std::string ConfigNameOf(const ConfigurationSection& section) {
  std::string name;
  if (section.HasKey(kNameKey)) section.ReadKey(kNameKey, name);
  return name;
}

// Empty text gives no parts at all, so an empty recent list does not read as one empty name. Empty
// parts elsewhere are kept: "a;;b" gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

bool ReadRecent(std::vector<std::string>& names) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kRecentKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  // The first query only asks for type and size, so the buffer can be made to fit; a value that is
  // not a string is refused.
  bool ok = RegQueryValueEx(key, kRecentValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
  std::string text;
  if (ok) {
    text.resize(size);
    ok = RegQueryValueEx(key, kRecentValue, nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) ==
         ERROR_SUCCESS;
    // The size counts the terminating null where one was stored, so "A;B" may come back as 4
    // bytes. Trimming keeps that null out of the last name.
    text.resize(std::min<size_t>(size, text.size()));
    while (!text.empty() && text.back() == '\0') text.pop_back();
  }
  RegCloseKey(key);
  // names changes only on success, which lets callers keep what they had.
  if (ok) names = Split(text, ';');
  return ok;
}

bool WriteRecent(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) text += (i ? ";" : "") + names[i];
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kRecentKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const bool ok = RegSetValueEx(key, kRecentValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

}  // namespace

void PlotSettingsHandler::SetDataFolder(const std::string& folder) { DataFolder() = folder; }
// An empty folder means not set, so SetDataFolder("") returns to the search for the shipped file.
std::string PlotSettingsHandler::GetDataFolder() { return DataFolder().empty() ? ShippedFolder() : DataFolder(); }

std::string PlotSettingsHandler::GetSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // Only an absolute path is accepted; a relative or empty value falls back to .config under HOME,
  // and to /tmp when HOME is unset or empty.
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.config";
  }
  const std::string folder = base + "/ozmira";
  std::error_code ignored;
  // A failure is ignored and the path returned regardless; it shows up later, when a file there is
  // read or written.
  fs::create_directories(folder, ignored);
  return folder;
}

PlotSettingsHandler::PlotSettingsHandler() { SetDefaultPath(); }

// The copy shares the loaded document, so edits through either handler are seen by both.
// m_lastError is not copied and starts empty.
PlotSettingsHandler::PlotSettingsHandler(const PlotSettingsHandler& other)
    : m_document(other.m_document), m_path(other.m_path), m_config(other.m_config) {}

PlotSettingsHandler& PlotSettingsHandler::operator=(const PlotSettingsHandler& other) {
  if (this != &other) {
    m_document = other.m_document;
    m_path = other.m_path;
    m_config = other.m_config;
  }
  return *this;
}

PlotSettingsHandler::~PlotSettingsHandler() = default;

std::string PlotSettingsHandler::GetDefaultPath() const {
  const std::string target = GetSettingsFolder() + "/" + kDefaultFile;
  std::error_code error;
  const std::string shipped = GetDataFolder() + "/" + kShippedFile;
  // Seeds only when the target is certainly absent: an existing file is never replaced here, and
  // an error in the check also prevents the copy. The path is returned even if seeding failed.
  if (!fs::exists(target, error) && !error && fs::exists(shipped, error)) {
    // Copied beside the target and renamed into place, so that a second
    // program starting at the same moment never reads half a file.
    const std::string part = target + ".part" + std::to_string(::getpid());
    if (fs::copy_file(shipped, part, fs::copy_options::overwrite_existing, error)) {
      fs::rename(part, target, error);
      if (error) fs::remove(part, error);
    }
  }
  return target;
}

// The configuration name is cleared as well, since it belonged to the file being left. SetFile and
// SetFileName keep it.
void PlotSettingsHandler::SetDefaultPath() {
  m_path = GetDefaultPath();
  m_config.clear();
  DropDocument();
}

// Goes through GetDefaultPath, so even this question can create the default file.
bool PlotSettingsHandler::IsDefault() const { return m_path == GetDefaultPath(); }

void PlotSettingsHandler::SetFile(const std::string& path) {
  m_path = path;
  DropDocument();
}

void PlotSettingsHandler::SetFileName(const std::string& fileName) {
  // Only the last part of the path changes: /a/plotsettings.oxl becomes /a/customsettings.oxl
  // under SetCustomConfig.
  m_path = (fs::path(m_path).parent_path() / fileName).string();
  DropDocument();
}

std::string PlotSettingsHandler::GetPath() const { return fs::path(m_path).parent_path().string(); }

void PlotSettingsHandler::SetCustomConfig(const std::string& name) {
  SetFileName(kCustomFile);
  m_config = name;
}

// Const, as the const queries load on demand; the document and the error text are mutable for that
// reason. The map is looked at before the file, so a handler joins a document with unsaved edits
// rather than reading an older state from disk.
bool PlotSettingsHandler::Load(bool mustExist) const {
  std::error_code error;
  if (mustExist && !fs::exists(m_path, error)) return false;
  auto& documents = Documents();
  auto found = documents.find(m_path);
  if (found != documents.end()) {
    if (std::shared_ptr<ConfigurationSection> shared = found->second.lock()) {
      m_document = shared;
      m_lastError.clear();
      return true;
    }
  }
  try {
    XMLSection file(m_path.c_str(), true);
    std::shared_ptr<ConfigurationSection> top(file.CreateSubSection(kTopSection));
    if (!top) return false;
    m_document = top;
    documents[m_path] = top;
    m_lastError.clear();
    return true;
  } catch (const Exception& e) {
    // Without a document the handler has nothing that Save could write over the file that failed
    // to parse.
    m_document.reset();
    m_lastError = static_cast<const char*>(e.Why());
    return false;
  }
}

bool PlotSettingsHandler::Reload() {
  // Must come before Load, which would otherwise pick up the old document again if another handler
  // still holds it.
  Documents().erase(m_path);
  m_document.reset();
  return Load(false);
}

// An empty name stands for the first configuration. A new name is added behind the counted ones
// and its key written at once, so that the next search finds it. The caller owns the returned
// section.
ConfigurationSection* PlotSettingsHandler::GetOrCreateConfigSubSection(const ConfigurationSection* root,
                                                                       const char* name) {
  if (!root) return nullptr;
  const int count = root->NumSubSections(kPlotSection);
  if (!name || !*name) return root->CreateSubSection(kPlotSection, 1);
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<ConfigurationSection> plot(root->CreateSubSection(kPlotSection, i));
    if (plot && ConfigNameOf(*plot) == name) return plot.release();
  }
  ConfigurationSection* added = root->CreateSubSection(kPlotSection, count + 1);
  if (added) added->WriteKey(kNameKey, name);
  return added;
}

// The lookup that never adds: an empty or unknown name gives null. The caller owns the result.
ConfigurationSection* PlotSettingsHandler::GetConfigSubSection(const ConfigurationSection* root,
                                                               const std::string& name) const {
  if (!root || name.empty()) return nullptr;
  const int count = root->NumSubSections(kPlotSection);
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<ConfigurationSection> plot(root->CreateSubSection(kPlotSection, i));
    if (plot && ConfigNameOf(*plot) == name) return plot.release();
  }
  return nullptr;
}

ConfigurationSection* PlotSettingsHandler::GetConfigSection() {
  if (!m_document && !Load(false)) return nullptr;
  return GetOrCreateConfigSubSection(m_document.get(), m_config.c_str());
}

// Loads with mustExist, so asking about a missing file just answers false. With no configuration
// name set, a single "Plot" section is enough for true.
bool PlotSettingsHandler::HasConfigSection() const {
  if (!m_document && !Load(true)) return false;
  if (m_config.empty()) return m_document->NumSubSections(kPlotSection) > 0;
  std::unique_ptr<ConfigurationSection> found(GetConfigSubSection(m_document.get(), m_config));
  return found != nullptr;
}

// Appends without clearing names first, and leaves out configurations that have no name key.
void PlotSettingsHandler::GetConfigNames(std::vector<std::string>& names) const {
  if (!m_document && !Load(true)) return;
  const int count = m_document->NumSubSections(kPlotSection);
  for (int i = 1; i <= count; ++i) {
    std::unique_ptr<ConfigurationSection> plot(m_document->CreateSubSection(kPlotSection, i));
    if (plot && plot->HasKey(kNameKey)) names.push_back(ConfigNameOf(*plot));
  }
}

bool PlotSettingsHandler::DeleteConfig(const std::string& name) {
  if (!m_document && !Load(true)) return false;
  std::unique_ptr<ConfigurationSection> found(GetConfigSubSection(m_document.get(), name));
  if (!found) return false;
  // Otherwise GetConfigSection would create the deleted configuration again under the same name.
  // Afterwards the handler is on the first one in the file.
  if (name == m_config) m_config.clear();
  return found->DeleteSection();
}

bool PlotSettingsHandler::Save() const {
  // With no document there can be no edits to lose, so this counts as success.
  if (!m_document) return true;
  try {
    return m_document->Flush();
  } catch (const Exception& e) {
    m_lastError = static_cast<const char*>(e.Why());
    return false;
  }
}

bool PlotSettingsHandler::RestoreDefaultSettings() {
  const std::string shipped = GetDataFolder() + "/" + kShippedFile;
  std::error_code error;
  // Checked before anything is touched, so a missing shipped file leaves the user's settings as
  // they are.
  if (!fs::exists(shipped, error)) return false;
  const std::string target = GetSettingsFolder() + "/" + kDefaultFile;
  const std::string part = target + ".part" + std::to_string(::getpid());
  if (!fs::copy_file(shipped, part, fs::copy_options::overwrite_existing, error)) return false;
  // The rename replaces the old file in one step; until then a failed copy costs the user nothing.
  fs::rename(part, target, error);
  if (error) {
    fs::remove(part, error);
    return false;
  }
  // Every handler on the old file reads the restored one afresh.
  Documents().erase(target);
  // The target exists by now, so this copies nothing more; it drops this handler's document and
  // configuration name.
  SetDefaultPath();
  return true;
}

PlotSettingsHandler* PlotSettingsHandler::CreateCustomHandler(const std::string& name) {
  auto handler = std::make_unique<PlotSettingsHandler>();
  if (!name.empty()) {
    handler->SetCustomConfig(name);
    // The unique_ptr frees the handler on this path; on success release passes it to the caller.
    if (!handler->HasConfigSection()) return nullptr;
  }
  return handler.release();
}

void PlotSettingsHandler::GetRecentConfigs(std::vector<std::string>& names) {
  std::vector<std::string> read;
  if (ReadRecent(read)) names = read;
}

bool PlotSettingsHandler::AddToRecentConfig(const std::string& name, int maxCount) {
  if (name.empty()) return false;
  std::vector<std::string> names;
  // The result is ignored because a missing list simply means starting from an empty one.
  ReadRecent(names);
  // Already in front, so nothing is written; false here means unchanged, not only failed.
  if (!names.empty() && names.front() == name) return false;
  for (auto it = names.begin(); it != names.end(); ++it)
    if (*it == name) {
      names.erase(it);
      break;
    }
  // Puts the newest in front, after its older place was removed: "A;B;C" with C added becomes
  // "C;A;B". With D added and maxCount 3 it becomes "D;A;B", the oldest dropping off the end.
  names.insert(names.begin(), name);
  while (static_cast<int>(names.size()) > std::max(0, maxCount)) names.pop_back();
  return WriteRecent(names);
}

// Removes recent names whose configuration no longer exists and keeps the others in their order.
void PlotSettingsHandler::UpdateRecentConfigs() {
  std::vector<std::string> existing;
  if (IsDefault()) {
    // On the default file the names are checked against the custom file instead. A copy does the
    // switching, so this handler keeps its own path, configuration and document.
    PlotSettingsHandler custom(*this);
    custom.SetCustomConfig("");
    custom.GetConfigNames(existing);
  } else {
    GetConfigNames(existing);
  }
  std::vector<std::string> names;
  if (!ReadRecent(names)) return;
  std::vector<std::string> kept;
  for (const std::string& n : names)
    if (std::find(existing.begin(), existing.end(), n) != existing.end()) kept.push_back(n);
  WriteRecent(kept);
}
