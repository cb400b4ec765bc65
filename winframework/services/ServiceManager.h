#pragma once
// What the service application and the service control ask of the
// system's service manager, as one interface: the live one runs systemd
// user units through "systemctl --user" (argument lists, checked unit
// names), tests put in a fake. Results are 0 or the error numbers below.
#include <functional>
#include <string>

constexpr unsigned long SERVICE_WIN32_OWN_PROCESS = 0x10;
constexpr unsigned long SERVICE_STOPPED = 1;
constexpr unsigned long SERVICE_START_PENDING = 2;
constexpr unsigned long SERVICE_STOP_PENDING = 3;
constexpr unsigned long SERVICE_RUNNING = 4;
constexpr unsigned long SERVICE_CONTROL_STOP = 1;
constexpr unsigned long SERVICE_CONTROL_INTERROGATE = 4;
constexpr unsigned long SERVICE_CONTROL_SHUTDOWN = 5;
constexpr unsigned long SERVICE_ACCEPT_STOP = 1;
constexpr unsigned long SERVICE_ACCEPT_SHUTDOWN = 4;
constexpr unsigned long SERVICE_DEMAND_START = 3;

constexpr unsigned long OV_ERROR_ACCESS_DENIED = 5;
constexpr unsigned long OV_ERROR_INVALID_HANDLE = 6;
constexpr unsigned long OV_ERROR_INVALID_DATA = 13;
constexpr unsigned long OV_ERROR_INVALID_NAME = 123;
constexpr unsigned long OV_ERROR_SERVICE_ALREADY_RUNNING = 1056;
constexpr unsigned long OV_ERROR_SERVICE_SPECIFIC_ERROR = 1066;
constexpr unsigned long OV_ERROR_SERVICE_NOT_ACTIVE = 1062;
constexpr unsigned long OV_ERROR_FAILED_SERVICE_CONTROLLER_CONNECT = 1063;
constexpr unsigned long OV_ERROR_SERVICE_DOES_NOT_EXIST = 1060;
constexpr unsigned long OV_ERROR_SERVICE_EXISTS = 1073;

struct SERVICE_STATUS {
  unsigned long dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  unsigned long dwCurrentState = SERVICE_STOPPED;
  unsigned long dwControlsAccepted = 0;
  unsigned long dwWin32ExitCode = 0;
  unsigned long dwServiceSpecificExitCode = 0;
  unsigned long dwCheckPoint = 0;
  unsigned long dwWaitHint = 0;
};

class OvServiceManager {
public:
  virtual ~OvServiceManager() = default;
  // The process side: runs main (the service thread) until it returns.
  virtual unsigned long RunDispatcher(const std::string& name, const std::function<void()>& main) = 0;
  virtual unsigned long RegisterHandler(const std::string& name,
                                        const std::function<void(unsigned long control)>& handler) = 0;
  virtual unsigned long SetStatus(const std::string& name, const SERVICE_STATUS& status) = 0;
  // The control side.
  virtual unsigned long Exists(const std::string& name) = 0;  // 0 or 1060
  virtual unsigned long Create(const std::string& name, const std::string& program, const std::string& account) = 0;
  virtual unsigned long Delete(const std::string& name) = 0;
  virtual unsigned long Start(const std::string& name) = 0;
  virtual unsigned long Control(const std::string& name, unsigned long control, SERVICE_STATUS& status) = 0;
  virtual unsigned long Query(const std::string& name, SERVICE_STATUS& status) = 0;
};

// The manager in use (the systemd one unless a test set another); the
// caller keeps ownership of one it sets. Null restores the default.
OvServiceManager& OvGetServiceManager();
void OvSetServiceManager(OvServiceManager* manager);
// A unit name systemd accepts: letters, digits and ":-_.\@", not empty.
bool OvIsValidServiceName(const std::string& name);
