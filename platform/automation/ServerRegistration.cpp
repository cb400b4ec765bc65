#include "platform/automation/ServerRegistration.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/automation/TypeExport.h"

namespace {

namespace fs = std::filesystem;

// The bus splits Exec like a shell: quote the program's path.
std::string QuotedForExec(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

namespace AutomationRegistration {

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
  const std::string temporary = file.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << "[D-BUS Service]\nName=" << AutomationTypes::kBusName << "\nExec=" << QuotedForExec(executable)
        << " -Embedding\n";
    if (!out.flush()) {
      if (error) *error = "cannot write " + temporary;
      fs::remove(temporary, ec);
      return false;
    }
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    if (error) *error = "cannot write " + file.string() + ": " + ec.message();
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

bool UnregisterServer(std::string* error) {
  std::error_code ec;
  fs::remove(ServiceFilePath(), ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  return true;
}

}  // namespace AutomationRegistration
