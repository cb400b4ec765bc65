/*
 * Lets the bus start the program by name and records its classes in the registry, or takes both
 * away again. RegisterServer writes the service file first and then three keys for each listed
 * class, stopping at the first failure with the earlier writes left in place. UnregisterServer
 * must see the same XDG_DATA_HOME and HOME, because the file's path is worked out afresh from
 * them.
 */
#include "platform/automation/ServerRegistration.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/automation/ClassFactory.h"
#include "platform/automation/TypeExport.h"
#include "platform/win/Registry.h"

namespace {

namespace fs = std::filesystem;

// The bus splits Exec like a shell: quote the program's path.
std::string QuotedForExec(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // These four keep a special meaning inside double quotes: /opt/a$b comes out as "/opt/a\$b".
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

bool SetClassesRootText(const std::string& key, const std::string& value, std::string* error) {
  // The size counts the closing null, which REG_SZ data includes.
  const LSTATUS status =
      RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
  if (status == ERROR_SUCCESS) return true;
  if (error) *error = "cannot write the registry key " + key + " (" + std::to_string(status) + ")";
  return false;
}

}  // namespace

namespace AutomationRegistration {

std::string ClassIdText(const GUID& clsid) {
  char text[37];
  OvUuidToString(&clsid, text);
  std::string upper = "{";
  for (const char* p = text; *p; ++p) upper += char(std::toupper(static_cast<unsigned char>(*p)));
  return upper + "}";
}

std::string ServiceFilePath() {
  std::string data;
  if (const char* home = std::getenv("XDG_DATA_HOME"); home && *home) data = home;
  else if (const char* user = std::getenv("HOME"); user && *user) data = std::string(user) + "/.local/share";
  else data = "/tmp";
  return data + "/dbus-1/services/" + AutomationTypes::kBusName + ".service";
}

bool RegisterServer(const std::string& executable, std::string* error) {
  const fs::path file(ServiceFilePath());
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  // Written beside the target, the file can be renamed over it in one step, so the bus never reads
  // half a file; the process id keeps two registering programs apart.
  const std::string temporary = file.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "[D-BUS Service]\nName=" << AutomationTypes::kBusName << "\nExec=" << QuotedForExec(executable)
        << " -Embedding\n";
    // A failed open or write shows here too, since the stream keeps its error state.
    if (!out.flush()) {
      if (error) *error = "cannot write " + temporary;
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    // The message is built before the remove below overwrites ec.
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  const std::string command = QuotedForExec(executable) + " -Embedding";
  for (const AutomationClasses::ClassName& c : AutomationClasses::List()) {
    const std::string id = ClassIdText(c.clsid);
    if (!SetClassesRootText(c.progId + "\\CLSID", id, error) ||
        !SetClassesRootText("CLSID\\" + id + "\\ProgID", c.progId, error) ||
        !SetClassesRootText("CLSID\\" + id + "\\LocalServer32", command, error))
      return false;
  }
  return true;
}

bool UnregisterServer(std::string* error) {
  for (const AutomationClasses::ClassName& c : AutomationClasses::List()) {
    RegDeleteTree(HKEY_CLASSES_ROOT, ("CLSID\\" + ClassIdText(c.clsid)).c_str());
    RegDeleteTree(HKEY_CLASSES_ROOT, c.progId.c_str());
  }
  std::error_code ec;
  // A file that is already gone sets no error, so unregistering twice succeeds.
  fs::remove(ServiceFilePath(), ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace AutomationRegistration
