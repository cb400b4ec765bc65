#include "winframework/services/NTServiceControl.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "platform/win/Resources.h"
#include "utilities/Exception.h"
#include "utilities/log/Log.h"
#include "utilities/strings/LanguageString.h"
#include "winframework/services/EventLog.h"
#include "winframework/services/NTServiceApp.h"

namespace {

const OvStringResource kStateStrings[] = {
    {13349, "The service is continuing"}, {13350, "The service is pausing"},  {13351, "The service is paused"},
    {13352, "The service is running"},    {13353, "The service is starting"}, {13354, "The service is stopping"},
    {13355, "The service is stopped"},    {13356, "Unknown state"},
};
const OvStringResourceRegistrar kStateStringsRegistrar(kStateStrings, sizeof kStateStrings / sizeof kStateStrings[0]);

CString Formatted(const char* format, const char* name) {
  CString text;
  text.Format(format, name ? name : "");
  return text;
}

}  // namespace

NTServiceControl::NTServiceControl(const char* serviceName, const char* machineName)
    : m_serviceName(serviceName), m_machineName(machineName) {}

NTServiceControl::NTServiceControl(const NTServiceControl& other)
    : m_serviceName(other.m_serviceName),
      m_machineName(other.m_machineName),
      m_startType(other.m_startType),
      m_lastError(other.m_lastError) {
  std::copy(other.m_eventIds, other.m_eventIds + 4, m_eventIds);
}

NTServiceControl& NTServiceControl::operator=(const NTServiceControl& other) {
  m_serviceName = other.m_serviceName;
  m_machineName = other.m_machineName;
  m_startType = other.m_startType;
  m_lastError = other.m_lastError;
  std::copy(other.m_eventIds, other.m_eventIds + 4, m_eventIds);
  return *this;
}

NTServiceControl::~NTServiceControl() {
  if (m_scmOpen) {
    LogMessage("~NTServiceControl", "Service Control Manager not closed.", Log::Critical);
    m_scmOpen = false;
  }
}

void NTServiceControl::LogMessage(const char* function, const char* text, int level) {
  Log::WriteMessage("NTServiceControl", function, text, static_cast<Log::Importance>(level));
}

bool NTServiceControl::Fail(const char* call, unsigned long error, const char* text) {
  m_lastError = error;
  char line[512];
  std::snprintf(line, sizeof line, "Windows error - %s returned error %lu: %s.", call, error,
                text ? text : static_cast<const char*>(NTServiceApp::GetErrorText(error)));
  LogMessage(call, line, Log::Error);
  return false;
}

bool NTServiceControl::SetEventMsgId(unsigned long a, unsigned long b, unsigned long c, unsigned long d) {
  m_eventIds[0] = a, m_eventIds[1] = b, m_eventIds[2] = c, m_eventIds[3] = d;
  return true;
}

CString NTServiceControl::CurrentStateToString(unsigned long state) {
  if (state >= 1 && state <= 7) {
    static const unsigned ids[] = {13355, 13353, 13354, 13352, 13349, 13350, 13351};
    return LanguageString::Get(ids[state - 1]);
  }
  CString text;
  text.Format("%s (%lu)", LanguageString::Get(13356), state);
  return text;
}

bool NTServiceControl::OpenSCM() {
  if (m_scmOpen) {
    LogMessage("OpenSCM", "Service Control Manager already open.", Log::Critical);
    return true;
  }
  m_scmOpen = true;
  return true;
}

bool NTServiceControl::CloseSCM() {
  if (!m_scmOpen) {
    LogMessage("CloseSCM", "Service Control Manager not opened.", Log::Critical);
    return true;
  }
  m_scmOpen = false;
  return true;
}

bool NTServiceControl::IsInstalled() { return m_serviceName && OvGetServiceManager().Exists(m_serviceName) == 0; }

bool NTServiceControl::Install(const char* programPath, const char* messageFile, bool applicationLog,
                               const char* account, const char*) {
  if (IsInstalled()) {
    LogMessage("Install", Formatted("Service %s already installed.", m_serviceName), Log::Critical);
    m_lastError = OV_ERROR_SERVICE_EXISTS;
    return false;
  }
  std::string program = programPath ? programPath : "";
  if (program.empty()) {
    char self[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", self, PATH_MAX);
    if (n <= 0) {
      LogMessage("Install", "GetFileName failed.", Log::Error);
      return false;
    }
    program.assign(self, static_cast<std::size_t>(n));
  }
  const unsigned long error = OvGetServiceManager().Create(m_serviceName, program, account ? account : "");
  if (error != 0) {
    Fail("CreateService", error,
         error == OV_ERROR_SERVICE_EXISTS ? "The specified service already exists in this database"
         : error == OV_ERROR_INVALID_NAME ? "The specified service name is invalid"
                                          : nullptr);
    LogMessage("Install", "CreateService failed.", Log::Error);
    return false;
  }
  LogMessage("Install", Formatted("Service %s installed.", m_serviceName), Log::Information);
  try {
    EventSource source = EventLog::CreateEventSource(m_serviceName, applicationLog ? EventLog::APPLICATION_LOG
                                                                                   : EventLog::SYSTEM_LOG);
    source.SetMessageFile(messageFile && *messageFile ? messageFile : program.c_str());
    LogMessage("Install", Formatted("Creation of event source for service %s succeeded.", m_serviceName),
               Log::Information);
  } catch (const Exception&) {
    LogMessage("Install", Formatted("Creation of event source for service %s failed.", m_serviceName), Log::Error);
  }
  return true;
}

bool NTServiceControl::Uninstall() {
  if (!IsInstalled()) {
    LogMessage("Uninstall", Formatted("Service %s is not installed.", m_serviceName), Log::Error);
    return false;
  }
  SERVICE_STATUS status;
  const unsigned long error = OvGetServiceManager().Query(m_serviceName, status);
  if (error != 0) {
    Fail("QueryServiceStatus", error);
    LogMessage("Uninstall", "QueryService failed.", Log::Error);
    return false;
  }
  if (status.dwCurrentState != SERVICE_STOPPED) {
    m_lastError = OV_ERROR_SERVICE_ALREADY_RUNNING;
    return false;
  }
  if (const unsigned long deleted = OvGetServiceManager().Delete(m_serviceName)) {
    Fail("DeleteService", deleted);
    LogMessage("Uninstall", "DeleteService failed.", Log::Error);
    return false;
  }
  LogMessage("Uninstall", Formatted("Service %s uninstalled.", m_serviceName), Log::Information);
  bool sourceDeleted = false;
  try {
    sourceDeleted = EventLog::DeleteEventSource(m_serviceName);
  } catch (const Exception&) {
  }
  LogMessage("Uninstall",
             Formatted(sourceDeleted ? "Deletion of event source for service %s succeeded."
                                     : "Deletion of event source for service %s failed.",
                       m_serviceName),
             sourceDeleted ? Log::Information : Log::Error);
  return true;
}

bool NTServiceControl::Start() {
  if (!IsInstalled()) return Fail("OpenService", OV_ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist");
  const unsigned long error = OvGetServiceManager().Start(m_serviceName);
  if (error != 0) Fail("StartService", error);
  LogMessage("Start", Formatted("Service %s started.", m_serviceName), Log::Information);
  return error == 0;
}

bool NTServiceControl::Stop() {
  if (!IsInstalled()) return Fail("OpenService", OV_ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist");
  SERVICE_STATUS status;
  const unsigned long error = OvGetServiceManager().Control(m_serviceName, SERVICE_CONTROL_STOP, status);
  if (error != 0) Fail("ControlService", error, error == OV_ERROR_SERVICE_NOT_ACTIVE ? "The service has not been started" : nullptr);
  LogMessage("Stop", Formatted("Service %s stopped.", m_serviceName), Log::Information);
  return error == 0;
}

bool NTServiceControl::Status(unsigned long& state) {
  if (!IsInstalled()) return Fail("OpenService", OV_ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist");
  SERVICE_STATUS status;
  unsigned long error = OvGetServiceManager().Control(m_serviceName, SERVICE_CONTROL_INTERROGATE, status);
  if (error != 0) {
    Fail("ControlService", error, error == OV_ERROR_SERVICE_NOT_ACTIVE ? "The service has not been started" : nullptr);
    error = OvGetServiceManager().Query(m_serviceName, status);
    if (error != 0) return Fail("QueryServiceStatus", error);
  }
  state = status.dwCurrentState;
  return true;
}

bool NTServiceControl::QueryStatus(SERVICE_STATUS& status) {
  status = SERVICE_STATUS{};
  if (!IsInstalled()) return Fail("OpenService", OV_ERROR_SERVICE_DOES_NOT_EXIST, "The specified service does not exist");
  const unsigned long error = OvGetServiceManager().Query(m_serviceName, status);
  return error == 0 || Fail("QueryServiceStatus", error);
}
