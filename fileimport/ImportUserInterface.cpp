/*
 * Answers the import's questions when no other user interface is installed. Get hands out the
 * installed object or else a shared default. The default passes message boxes to the platform
 * layer, and its other dialogs return fixed answers without waiting, some after printing to
 * stderr. Apart from that, two methods read and store whole numbers in the settings file that
 * ProfilePath locates.
 */
#include "fileimport/ImportUserInterface.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fileimport/ImportProgress.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/PrivateProfile.h"

namespace {

// Returned by reference so that Install can set it; null means Get uses the default object.
ImportUserInterface*& InstalledUi() {
  static ImportUserInterface* installed = nullptr;
  return installed;
}

// The per-user settings file of the application under the XDG
// configuration folder.
std::string ProfilePath() {
  // An empty variable counts as unset. With neither set the result is empty, which makes
  // GetProfileInt return its default and WriteProfileInt do nothing.
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    base = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    return {};
  const std::string app = static_cast<const char*>(OvGetAppName());
  return (base / (app.empty() ? std::string("ozmira") : app) / "profile.ini").string();
}

}  // namespace

ImportUserInterface::~ImportUserInterface() = default;

ImportUserInterface& ImportUserInterface::Get() {
  static ImportUserInterface headless;
  ImportUserInterface* installed = InstalledUi();
  return installed ? *installed : headless;
}

// The object is not owned: the caller keeps it alive while it is installed and can put the
// returned one back afterwards. Null restores the default.
ImportUserInterface* ImportUserInterface::Install(ImportUserInterface* ui) {
  ImportUserInterface* previous = InstalledUi();
  InstalledUi() = ui;
  return previous;
}

int ImportUserInterface::MessageBox(CWnd* parent, const char* text, const char* caption, unsigned type) {
  return OvMessageBox(parent, text, caption, type);
}

int ImportUserInterface::InfoDialog(CWnd*, const char* title, const char* text, bool okCancel, bool cancelDefault) {
  // One line, and a question with the answer taken, as every box of a run
  // without a window is told.
  std::string line = text ? text : "";
  // Line breaks become blanks and one at the very end is dropped: "a\nb\n" prints as "a b". The
  // search can resume at the same index because the break there is gone.
  for (std::size_t at = 0; (at = line.find('\n', at)) != std::string::npos;) {
    const bool end = at + 1 == line.size();
    line.replace(at, 1, end ? "" : " ");
  }
  if (okCancel) line += cancelDefault ? " \u2014 answered Cancel" : " \u2014 answered OK";
  std::fprintf(stderr, "%s: %s\n", title ? title : "", line.c_str());
  // okCancel affects only the printed line; the result depends on cancelDefault alone.
  return cancelDefault ? IDCANCEL : IDOK;
}

void ImportUserInterface::DetailsDialog(CWnd*, const char* message, const char* details, const char* title) {
  // Null texts are replaced because printing a null string with %s is undefined.
  std::fprintf(stderr, "%s: %s\n%s\n", title ? title : "", message ? message : "", details ? details : "");
}

int ImportUserInterface::ChooseItem(const char*, const char*, const char*, const std::vector<std::string>&) {
  return -1;
}

bool ImportUserInterface::ChooseItems(const char*, const char*, const char*, const std::vector<std::string>&,
                                      const std::vector<std::string>&, std::vector<int>&, int&) {
  // Accepts with the output arguments untouched, so what the caller preset stands.
  return true;
}

bool ImportUserInterface::AskDatabaseQuery(CWnd*, const std::vector<std::string>&,
                                           const std::function<bool(const std::string&, const std::string&)>&) {
  return false;
}

bool ImportUserInterface::SortFiles(std::vector<std::string>&, bool& dontShowAgain) {
  dontShowAgain = false;
  return true;
}

bool ImportUserInterface::TextImportWizard(TextFile&, std::string&, bool&) { return true; }

std::unique_ptr<ImportProgress> ImportUserInterface::CreateProgress(CWnd*, const char*, float, float) {
  return nullptr;
}

int ImportUserInterface::GetProfileInt(const char* section, const char* key, int defaultValue) {
  const std::string path = ProfilePath();
  if (path.empty()) return defaultValue;
  char buffer[64];
  const DWORD length = GetPrivateProfileString(section, key, "", buffer, sizeof buffer, path.c_str());
  if (length == 0) return defaultValue;
  char* end = nullptr;
  const long value = std::strtol(buffer, &end, 10);
  // The whole text must be a number that fits an int: "12" gives 12, while "12px" and "3000000000"
  // give the default.
  if (end == buffer || *end != '\0' || value < -2147483647L - 1 || value > 2147483647L) return defaultValue;
  return static_cast<int>(value);
}

void ImportUserInterface::WriteProfileInt(const char* section, const char* key, int value) {
  const std::string path = ProfilePath();
  if (path.empty()) return;
  std::error_code error;
  // The settings folder may not exist yet; the error argument keeps a failure to create it from
  // throwing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  WritePrivateProfileString(section, key, std::to_string(value).c_str(), path.c_str());
}

// ImportPluginRegistry takes an empty folder as no plug-ins.
std::string ImportUserInterface::GetPluginFolder() { return {}; }
