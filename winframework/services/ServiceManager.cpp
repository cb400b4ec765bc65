/*
 * Manages services as systemd user units: creating one writes a unit file, deleting one removes
 * it, and both then have systemd reload its units. Starting, stopping and querying go through
 * Systemctl, which blocks until the command ends, and its exit status is turned into an error
 * number or a state. The methods taking a unit name go through Exists or the name check before
 * they touch a file or run a command. OvGetServiceManager hands out this manager unless another
 * has been set.
 */
#include "winframework/services/ServiceManager.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <vector>

extern char** environ;

namespace {

// Runs systemctl --user with an argument list (no shell); its exit status.
int Systemctl(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"systemctl", "--user"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // argv points into the strings of all, so all must not change until the spawn is done.
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "systemctl", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // Waiting yields the exit status and also reaps the child, which would otherwise stay a zombie.
  if (waitpid(pid, &status, 0) < 0) return -1;
  // A command ended by a signal has no exit status and counts as -1, like a failed spawn.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An empty XDG_CONFIG_HOME counts as unset; with HOME=/home/u the folder is then
// /home/u/.config/systemd/user.
std::filesystem::path UnitFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::filesystem::path base = config && *config ? config : std::filesystem::path(home ? home : "/tmp") / ".config";
  return base / "systemd" / "user";
}

// The program path quoted for the unit's ExecStart, so that a path with
// blanks stays one path.
std::string Quoted(const std::string& path) {
  std::string out = "\"";
  for (char c : path) {
    if (c == '"' || c == '\\') out += '\\';
    // systemd reads % as the start of a specifier, so "/opt/50% app" has to be written as
    // "/opt/50%% app".
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

class SystemdManager : public OvServiceManager {
public:
  unsigned long RunDispatcher(const std::string&, const std::function<void()>& main) override {
    // Started by systemd the process is the service itself.
    if (!std::getenv("INVOCATION_ID")) return OV_ERROR_FAILED_SERVICE_CONTROLLER_CONNECT;
    main();
    return 0;
  }
  unsigned long RegisterHandler(const std::string&, const std::function<void(unsigned long)>&) override { return 0; }
  unsigned long SetStatus(const std::string&, const SERVICE_STATUS&) override { return 0; }
  // Looks only for a unit file in the user's folder, so a unit installed elsewhere counts as
  // missing. The name is checked first because it becomes part of a path.
  unsigned long Exists(const std::string& name) override {
    if (!OvIsValidServiceName(name)) return OV_ERROR_INVALID_NAME;
    return std::filesystem::exists(UnitFolder() / (name + ".service")) ? 0 : OV_ERROR_SERVICE_DOES_NOT_EXIST;
  }
  unsigned long Create(const std::string& name, const std::string& program, const std::string&) override {
    // A line break in the program path would end the ExecStart line and start another setting.
    if (!OvIsValidServiceName(name) || program.find('\n') != std::string::npos) return OV_ERROR_INVALID_NAME;
    if (Exists(name) == 0) return OV_ERROR_SERVICE_EXISTS;
    // A folder that cannot be made shows up below, when the unit file fails to open.
    std::error_code ignored;
    std::filesystem::create_directories(UnitFolder(), ignored);
    std::ofstream unit(UnitFolder() / (name + ".service"));
    unit << "[Unit]\nDescription=" << name << "\n\n[Service]\nExecStart=" << Quoted(program) << "\n";
    if (!unit) return OV_ERROR_ACCESS_DENIED;
    unit.close();
    Systemctl({"daemon-reload"});
    return 0;
  }
  unsigned long Delete(const std::string& name) override {
    // An invalid name also ends here as "does not exist", as it does in Start, Control and Query.
    if (Exists(name) != 0) return OV_ERROR_SERVICE_DOES_NOT_EXIST;
    std::error_code error;
    std::filesystem::remove(UnitFolder() / (name + ".service"), error);
    Systemctl({"daemon-reload"});
    return error ? OV_ERROR_ACCESS_DENIED : 0;
  }
  unsigned long Start(const std::string& name) override {
    if (Exists(name) != 0) return OV_ERROR_SERVICE_DOES_NOT_EXIST;
    return Systemctl({"start", "--", name + ".service"}) == 0 ? 0 : OV_ERROR_ACCESS_DENIED;
  }
  unsigned long Control(const std::string& name, unsigned long control, SERVICE_STATUS& status) override {
    if (Exists(name) != 0) return OV_ERROR_SERVICE_DOES_NOT_EXIST;
    // Controls other than stop send nothing and just return the present state; a failed stop
    // leaves status untouched.
    if (control == SERVICE_CONTROL_STOP && Systemctl({"stop", "--", name + ".service"}) != 0)
      return OV_ERROR_ACCESS_DENIED;
    return Query(name, status);
  }
  unsigned long Query(const std::string& name, SERVICE_STATUS& status) override {
    if (Exists(name) != 0) return OV_ERROR_SERVICE_DOES_NOT_EXIST;
    status = SERVICE_STATUS{};
    // is-active exits with 0 only for an active unit, so one that is still starting or has failed
    // reads as SERVICE_STOPPED.
    status.dwCurrentState =
        Systemctl({"--quiet", "is-active", "--", name + ".service"}) == 0 ? SERVICE_RUNNING : SERVICE_STOPPED;
    return 0;
  }
};

// A static inside a function is initialised on first use, so the manager can be set or fetched
// during static initialisation in other files. The reference lets the setter assign through it.
OvServiceManager*& Current() {
  static OvServiceManager* manager = nullptr;
  return manager;
}

}  // namespace

bool OvIsValidServiceName(const std::string& name) {
  if (name.empty() || name.size() > 200) return false;
  // The cast matters because isalnum is undefined for negative char values. A slash is not in the
  // set, so a name cannot lead out of the unit folder.
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.' || c == '@'))
      return false;
  // A leading '-' could be taken for an option; refusing a leading '.' also rules out "." and
  // "..".
  return name[0] != '-' && name[0] != '.';
}

OvServiceManager& OvGetServiceManager() {
  static SystemdManager systemd;
  return Current() ? *Current() : systemd;
}

// Only the pointer is kept, so the manager must live until another or null is set.
void OvSetServiceManager(OvServiceManager* manager) { Current() = manager; }
