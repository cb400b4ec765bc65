#include "winframework/services/NTServiceApp.h"

#include <cstdio>
#include <cstring>

#include "platform/win/MessageBox.h"
#include "utilities/log/Log.h"
#include "winframework/services/EventLog.h"

namespace {

void Write(const char* function, const char* text, Log::Importance level, bool force = false) {
  Log::WriteMessage("NTServiceApp", function, text, level, force);
}

void WriteError(const char* function, const char* call, unsigned long error, const CString& text) {
  char line[512];
  std::snprintf(line, sizeof line, "Windows error - %s returned error %lu: %s.", call, error,
                static_cast<const char*>(text));
  Write(function, line, Log::Error);
}

}  // namespace

NTServiceApp* NTServiceApp::mgpTheApp = nullptr;

NTServiceApp::NTServiceApp(const char* serviceName, const char* applicationName) : OvApp(applicationName) {
  if (mgpTheApp) {
    Write("NTServiceApp", "Application object already exist.", Log::Critical);
    return;
  }
  m_serviceName = serviceName;
  m_connected = true;
  mgpTheApp = this;
  m_status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  m_status.dwCurrentState = SERVICE_STOPPED;
}

NTServiceApp::~NTServiceApp() {
  if (mgpTheApp == this) mgpTheApp = nullptr;
}

bool NTServiceApp::SetEventMsgId(unsigned long a, unsigned long b, unsigned long started, unsigned long stopped) {
  m_eventIds[0] = a;
  m_eventIds[1] = b;
  m_eventIds[2] = started;
  m_eventIds[3] = stopped;
  return true;
}

BOOL NTServiceApp::InitInstance() {
  StartDispatcher();
  return FALSE;
}

CString NTServiceApp::GetErrorText(unsigned long error) {
  const char* text = std::strerror(static_cast<int>(error));
  if (!text || !*text) return "Unknown error.";
  CString trimmed(text);
  trimmed.Trim();
  return trimmed;
}

bool NTServiceApp::StartDispatcher() {
  if (!m_connected) return false;
  Write("StartDispatcher", "Service dispatcher launched.", Log::Information);
  const unsigned long error = OvGetServiceManager().RunDispatcher(m_serviceName, ServiceMain);
  if (error == 0) return true;
  CString text;
  if (error == OV_ERROR_INVALID_DATA) {
    text = "The specified dispatch table contains entries that are not in the proper format";
  } else if (error == OV_ERROR_SERVICE_ALREADY_RUNNING) {
    text = "An instance of the service is already running";
  } else {
    text = GetErrorText(error);
  }
  if (error == OV_ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
    OvMessageBox(nullptr,
                 "This application is a service, to start it go to Control Panel | Administrative Tools | Services.",
                 m_serviceName, MB_ICONWARNING);
  WriteError("StartDispatcher", "StartServiceCtrlDispatcher", error, text);
  return false;
}

void NTServiceApp::ServiceMain() {
  if (!mgpTheApp) {
    Write("ServiceMain", "Application object is not set", Log::Critical);
    return;
  }
  mgpTheApp->Main();
}

void NTServiceApp::ServiceHandler(unsigned long control) {
  if (!mgpTheApp) {
    Write("ServiceHandler", "Application object is not set", Log::Critical);
    return;
  }
  mgpTheApp->Handler(control);
}

void NTServiceApp::Main() {
  const unsigned long error = OvGetServiceManager().RegisterHandler(m_serviceName, ServiceHandler);
  if (error != 0) {
    CString text = error == OV_ERROR_INVALID_NAME            ? CString("The specified service name is invalid")
                   : error == OV_ERROR_SERVICE_DOES_NOT_EXIST ? CString("The specified service does not exist")
                                                              : GetErrorText(error);
    WriteError("Main", "RegisterServiceCtrlHandler", error, text);
    return;
  }
  Start();
}

void NTServiceApp::Handler(unsigned long control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      Write("Handler", "Stop message arrived at service handler.", Log::Information, true);
      Stop();
      break;
    case SERVICE_CONTROL_INTERROGATE:
      Write("Handler", "Interrogate message arrived at service handler.", Log::Debug);
      OnInterrogate();
      break;
    case SERVICE_CONTROL_SHUTDOWN:
      Write("Handler", "Shutdown message arrived at service handler.", Log::Information, true);
      Shutdown();
      break;
    default:
      Write("Handler", "Other message arrived at service handler.", Log::Debug);
      break;
  }
}

bool NTServiceApp::OnInterrogate() { return ReportStatus(m_status.dwCurrentState, 0, 0); }

bool NTServiceApp::ReportStatus(unsigned long state, unsigned long checkPoint, unsigned long waitHint,
                                unsigned long win32ExitCode, unsigned long specificExitCode) {
  std::lock_guard<std::mutex> guard(m_statusLock);
  m_status.dwCurrentState = state;
  m_status.dwControlsAccepted = (state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING)
                                    ? 0
                                    : (SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN);
  m_status.dwWin32ExitCode = specificExitCode != 0 ? OV_ERROR_SERVICE_SPECIFIC_ERROR : win32ExitCode;
  m_status.dwServiceSpecificExitCode = specificExitCode;
  m_status.dwCheckPoint = checkPoint;
  m_status.dwWaitHint = waitHint;
  const unsigned long error = OvGetServiceManager().SetStatus(m_serviceName, m_status);
  if (error == 0) return true;
  WriteError("ReportStatus", "SetServiceStatus", error,
             error == OV_ERROR_INVALID_HANDLE ? CString("The specified handle is invalid")
             : error == OV_ERROR_INVALID_DATA ? CString("The specified service status structure is invalid")
                                              : GetErrorText(error));
  return false;
}

void NTServiceApp::Start() {
  ReportStatus(SERVICE_START_PENDING, 1, 10000);
  const int init = OnServiceInit();
  if (init != 0) {
    Write("Start", "Service failed to initialize", Log::Critical);
  } else {
    Write("Start", "Service started.", Log::Information);
    LogEvent(m_eventIds[2]);
    if (!OnServiceRun()) Write("Start", "Service failed while running", Log::Critical);
  }
  Write("Start", "Service stopped.", Log::Information);
  if (init != 0) {
    ReportStatus(SERVICE_STOPPED, 0, 0, OV_ERROR_SERVICE_SPECIFIC_ERROR, static_cast<unsigned long>(init));
  } else {
    LogEvent(m_eventIds[3]);
    ReportStatus(SERVICE_STOPPED, 0, 0, 0, 0);
  }
}

void NTServiceApp::Stop() {
  ReportStatus(SERVICE_STOP_PENDING, 1, 10000);
  if (!OnServiceStop()) Write("Stop", "Service failed during stopping.", Log::Critical);
}

void NTServiceApp::Shutdown() {
  ReportStatus(SERVICE_STOP_PENDING, 1, 10000);
  if (!OnServiceStop()) Write("Shutdown", "Service failed during stop", Log::Critical);
}

void NTServiceApp::LogEvent(unsigned long eventId) {
  if (eventId == 0) return;
  EventLog(m_serviceName).WriteEntry(CString(m_serviceName), eventId, EventLog::Information, 0);
}

void NTServiceApp::LogErrorEvent(unsigned long eventId, const char* text) {
  if (eventId == 0) return;
  EventLog(m_serviceName).WriteEntry(std::vector<CString>{m_serviceName, text ? text : ""}, eventId, EventLog::Error, 0);
}
