/*
 * Keeps the import's settings as text in an INI file and reads or writes that file on each call,
 * with nothing cached in memory. The public functions pair a key with a default and go through the
 * small read and write helpers, which work out the path afresh each time. When no folder can be
 * found, reads give the defaults and writes do nothing.
 */
#include "importspec/SImpSettings.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/classlib/AppModule.h"
#include "platform/win/PrivateProfile.h"

namespace {

// The application's per-user settings file under the XDG configuration
// folder, as the rest of the import keeps it.
std::string SImpProfilePath() {
  // XDG_CONFIG_HOME wins if it is not empty. Otherwise a HOME of /home/u leads to /home/u/.config.
  // With neither set, the empty path tells callers there is no file.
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

bool ReadSImp(const char* key, std::string& value) {
  const std::string path = SImpProfilePath();
  return !path.empty() && GetPrivateProfileValue(SImpSettings::GetSection(), key, value, path.c_str());
}

// Leading digits are enough: "12abc" reads as 12, while "abc" gives the fallback.
int ReadSImpInt(const char* key, int fallback) {
  std::string text;
  if (!ReadSImp(key, text)) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  return end != text.c_str() ? static_cast<int>(value) : fallback;
}

void WriteSImp(const char* key, const std::string& value) {
  const std::string path = SImpProfilePath();
  if (path.empty()) return;
  std::error_code ignored;
  // The error code overload keeps a failure to create the folder from throwing.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  WritePrivateProfileString(SImpSettings::GetSection(), key, value.c_str(), path.c_str());
}

// Null marks a value outside the enum, and callers test for it before using the profile.
const char* FormatKey(SImpSettings::EIDType kind) {
  switch (kind) {
    case SImpSettings::PrimaryVarIDFormat: return "SImpPrimVarIDFormat";
    case SImpSettings::PrimaryObsIDFormat: return "SImpPrimObsIDFormat";
    case SImpSettings::BatchIDFormat: return "SImpBatchIDFormat";
  }
  return nullptr;
}

const char* FormatDefault(SImpSettings::EIDType kind) {
  switch (kind) {
    case SImpSettings::PrimaryVarIDFormat: return "Var_$NUM";
    case SImpSettings::PrimaryObsIDFormat: return "Obs_$NUM";
    case SImpSettings::BatchIDFormat: return "$ID_$NUM";
  }
  return "";
}

}  // namespace

int SImpSettings::GetLastProjectType() { return ReadSImpInt("SImpProjectType", 0); }
void SImpSettings::SetLastProjectType(int type) { WriteSImp("SImpProjectType", std::to_string(type)); }
int SImpSettings::GetShowButtonState() { return ReadSImpInt("SImpShowButtons", 1); }
void SImpSettings::SetShowButtonState(bool show) { WriteSImp("SImpShowButtons", show ? "1" : "0"); }

CString SImpSettings::GetIDFormat(EIDType kind) {
  const char* key = FormatKey(kind);
  if (key == nullptr) return CString();
  std::string value;
  return ReadSImp(key, value) ? CString(value) : CString(FormatDefault(kind));
}

void SImpSettings::SetIDFormat(EIDType kind, const char* format) {
  // A null format is stored as empty text.
  if (const char* key = FormatKey(kind)) WriteSImp(key, format != nullptr ? format : "");
}

int SImpSettings::GetConditionalDeleteDefaultValue() { return ReadSImpInt("SImpCDDlgDefaultValue", 3); }
void SImpSettings::SetConditionalDeleteDefaultValue(int value) {
  WriteSImp("SImpCDDlgDefaultValue", std::to_string(value));
}
