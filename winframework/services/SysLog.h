#pragma once
// Log messages to a syslog server over UDP or TCP as "<PRI>text". The
// settings live in an INI file ("SysLog.ini") whose path is the machine-wide
// registry value "IniPath" of "<base key>\SysLog". Over TCP every message
// is framed by its length (octet counting), so messages never run together;
// the text itself is sent as given. One lock guards settings and socket.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/classlib/CString.h"

class SysLog {
public:
  enum ESeverity { emerg, alert, crit, err, warning, notice, info, debug };
  enum EFacility {
    kern, user, mail, daemon, auth, syslog, lpr, news, uucp, sys9, sys10, sys11, sys12, sys13, sys14, cron,
    local0, local1, local2, local3, local4, local5, local6, local7
  };
  enum ESocketType { tcp, udp };

  static const char* FacilityAtIndex(unsigned index);
  static const char* SeverityAtIndex(unsigned index);
  static const char* SocketTypeAtIndex(unsigned index);
  static const char* FacilityToString(EFacility facility);
  static const char* SeverityToString(ESeverity severity);
  static const char* SocketTypeToString(ESocketType type);
  static EFacility StringToFacility(const char* name);
  static ESeverity StringToSeverity(const char* name);
  static ESocketType StringToSocketType(const char* name);

  // Settings in the INI file at path; a getter writes the default back
  // when the key is missing.
  static CString GetAddress(const char* path);
  static void SetAddress(const char* path, const char* address);
  static unsigned GetPort(const char* path);
  static void SetPort(const char* path, unsigned port);
  static ESocketType GetSocketType(const char* path);
  static void SetSocketType(const char* path, ESocketType type);
  static EFacility GetFacility(const char* path);
  static void SetFacility(const char* path, EFacility facility);
  static ESeverity GetBaseSeverity(const char* path);
  static void SetBaseSeverity(const char* path, ESeverity severity);

  static CString GetIniPath();
  static bool SetIniPath(const char* path);

  static ESeverity GetSeverityLimit(const char* context);
  static void SetSeverityLimit(ESeverity severity, const char* context);

  // True when the whole message was sent.
  static bool LogMessage(ESeverity severity, const std::vector<CString>& contexts, const char* text);
  static bool LogMessage(ESeverity severity, const char* context, const char* text);

  // Closes the connection and forgets the settings: the next call reads
  // them again (after the INI file or its path changed).
  static void Reset();

  SysLog();
  ~SysLog();
  SysLog(const SysLog&) = delete;
  SysLog& operator=(const SysLog&) = delete;

protected:
  void Init();
  bool Open(const char* address, unsigned port, ESocketType type);
  bool Socket(ESocketType type);
  bool Connect(const char* address, unsigned short port);
  bool Close();

private:
  static SysLog soSysLog;
  static SysLog& Instance();
  ESeverity LimitOf(const char* context);

  int m_socket = -1;
  ESocketType m_type = udp;
  bool m_initialised = false;
  EFacility m_facility = local7;
  ESeverity m_baseSeverity = debug;
  std::string m_iniPath;
  std::recursive_mutex m_lock;
  std::map<std::string, ESeverity> m_contexts;
};
