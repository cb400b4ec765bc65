#pragma once
// Installs, uninstalls, starts, stops and queries one service through the
// service manager, and registers it as an event source when installing it.
// Every failing call is logged with its text and its error kept.
#include "platform/classlib/CString.h"
#include "winframework/services/ServiceManager.h"

class NTServiceControl {
public:
  NTServiceControl(const char* serviceName, const char* machineName = nullptr);
  NTServiceControl(const NTServiceControl& other);
  NTServiceControl& operator=(const NTServiceControl& other);
  virtual ~NTServiceControl();

  bool SetEventMsgId(unsigned long a, unsigned long b, unsigned long c, unsigned long d);
  unsigned long GetLastError() const { return m_lastError; }
  static CString CurrentStateToString(unsigned long state);
  bool OpenSCM();
  bool CloseSCM();
  bool IsInstalled();
  // Without a program path the running program's own path.
  bool Install(const char* programPath, const char* messageFile, bool applicationLog, const char* account,
               const char* password);
  bool Uninstall();
  bool Start();
  bool Stop();
  bool Status(unsigned long& state);
  bool QueryStatus(SERVICE_STATUS& status);

private:
  bool Fail(const char* call, unsigned long error, const char* text = nullptr);
  static void LogMessage(const char* function, const char* text, int level);

  const char* m_serviceName;
  const char* m_machineName;
  bool m_scmOpen = false;
  unsigned long m_startType = SERVICE_DEMAND_START;
  unsigned long m_eventIds[4] = {0, 0, 0, 0};
  unsigned long m_lastError = 0;
};
