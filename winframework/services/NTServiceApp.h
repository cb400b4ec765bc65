#pragma once
// A framework application that runs as a service: it connects to the
// service manager, reports its state through the status protocol,
// dispatches stop, interrogate and shutdown, and writes its start and stop
// events to the event log. A concrete service supplies init, run and stop.
#include <mutex>

#include "platform/classlib/CString.h"
#include "winframework/app/OvApp.h"
#include "winframework/services/ServiceManager.h"

class NTServiceApp : public OvApp {
public:
  NTServiceApp(const char* serviceName, const char* applicationName);
  ~NTServiceApp() override;

  bool SetEventMsgId(unsigned long a, unsigned long b, unsigned long started, unsigned long stopped);
  BOOL InitInstance() override;
  bool StartDispatcher();
  bool ReportStatus(unsigned long state, unsigned long checkPoint = 0, unsigned long waitHint = 0,
                    unsigned long win32ExitCode = 0, unsigned long specificExitCode = 0);
  const SERVICE_STATUS& GetStatus() const { return m_status; }
  static CString GetErrorText(unsigned long error);
  static NTServiceApp* mgpTheApp;

protected:
  virtual int OnServiceInit() = 0;
  virtual bool OnServiceRun() = 0;
  virtual bool OnServiceStop() = 0;
  virtual bool OnInterrogate();

  void Main();
  void Handler(unsigned long control);
  void Start();
  void Stop();
  void Shutdown();
  bool Interrogate() { return OnInterrogate(); }
  void LogEvent(unsigned long eventId);
  void LogErrorEvent(unsigned long eventId, const char* text);

private:
  static void ServiceMain();
  static void ServiceHandler(unsigned long control);
  const char* m_serviceName = nullptr;
  bool m_connected = false;
  SERVICE_STATUS m_status;
  unsigned long m_eventIds[4] = {0, 0, 0, 0};
  std::mutex m_statusLock;
};
