#include "winframework/services/SysLog.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/Registry.h"
#include "utilities/config/IniFileSection.h"
#include "winframework/app/OvApp.h"
#include "winframework/app/SystemHelpers.h"

namespace {

const char* const kFacilities[] = {"kern",  "user",  "mail",   "daemon", "auth",   "syslog", "lpr",    "news",
                                   "uucp",  "sys9",  "sys10",  "sys11",  "sys12",  "sys13",  "sys14",  "cron",
                                   "local0", "local1", "local2", "local3", "local4", "local5", "local6", "local7"};
const char* const kSeverities[] = {"emerg", "alert", "crit", "err", "warning", "notice", "info", "debug"};
const char* const kSocketTypes[] = {"tcp", "udp"};
constexpr const char* kSettings = "SysLogSettings";

template <std::size_t N>
const char* NameAt(const char* const (&table)[N], unsigned index) {
  return index < N ? table[index] : table[N - 1];
}

template <std::size_t N>
int IndexOf(const char* const (&table)[N], const char* name) {
  for (std::size_t i = 0; name && i < N; ++i)
    if (strcasecmp(table[i], name) == 0) return static_cast<int>(i);
  return static_cast<int>(N - 1);
}

template <std::size_t N>
std::string Joined(const char* const (&table)[N]) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) text += (i ? "," : "") + std::string(table[i]);
  return text;
}

// The value of key, with the default written back when it is missing.
std::string Setting(const char* path, const char* key, const char* fallback) {
  if (!path || !*path) return fallback;
  IniFileSection settings(path, kSettings);
  std::string value;
  if (settings.ReadKey(key, value)) return value;
  settings.WriteKey(key, fallback);
  return fallback;
}

void WriteSetting(const char* path, const char* key, const char* value) {
  IniFileSection(path, kSettings).WriteKey(key, value);
}

std::string RegistryKey() { return std::string(static_cast<const char*>(GetRegistryBaseKeyName())) + "\\SysLog"; }

}  // namespace

SysLog SysLog::soSysLog;

SysLog::SysLog() = default;
SysLog::~SysLog() { Close(); }
SysLog& SysLog::Instance() { return soSysLog; }

const char* SysLog::FacilityAtIndex(unsigned index) { return NameAt(kFacilities, index); }
const char* SysLog::SeverityAtIndex(unsigned index) { return NameAt(kSeverities, index); }
const char* SysLog::SocketTypeAtIndex(unsigned index) { return NameAt(kSocketTypes, index); }
const char* SysLog::FacilityToString(EFacility f) { return NameAt(kFacilities, static_cast<unsigned>(f)); }
const char* SysLog::SeverityToString(ESeverity s) { return NameAt(kSeverities, static_cast<unsigned>(s)); }
const char* SysLog::SocketTypeToString(ESocketType t) { return NameAt(kSocketTypes, static_cast<unsigned>(t)); }
SysLog::EFacility SysLog::StringToFacility(const char* name) {
  return static_cast<EFacility>(IndexOf(kFacilities, name));
}
SysLog::ESeverity SysLog::StringToSeverity(const char* name) {
  return static_cast<ESeverity>(IndexOf(kSeverities, name));
}
SysLog::ESocketType SysLog::StringToSocketType(const char* name) {
  return static_cast<ESocketType>(IndexOf(kSocketTypes, name));
}

CString SysLog::GetAddress(const char* path) { return Setting(path, "Address", "127.0.0.1").c_str(); }
void SysLog::SetAddress(const char* path, const char* address) {
  WriteSetting(path, "Address", address);
}
unsigned SysLog::GetPort(const char* path) {
  return static_cast<unsigned>(std::strtoul(Setting(path, "Port", "514").c_str(), nullptr, 10));
}
void SysLog::SetPort(const char* path, unsigned port) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", port);
  WriteSetting(path, "Port", text);
}
SysLog::ESocketType SysLog::GetSocketType(const char* path) {
  return StringToSocketType(Setting(path, "SocketType", "udp").c_str());
}
void SysLog::SetSocketType(const char* path, ESocketType type) {
  WriteSetting(path, "SocketType", SocketTypeToString(type));
}
SysLog::EFacility SysLog::GetFacility(const char* path) {
  return StringToFacility(Setting(path, "Facility", "local7").c_str());
}
void SysLog::SetFacility(const char* path, EFacility facility) {
  WriteSetting(path, "Facility", FacilityToString(facility));
}
SysLog::ESeverity SysLog::GetBaseSeverity(const char* path) {
  return StringToSeverity(Setting(path, "BaseSeverity", "debug").c_str());
}
void SysLog::SetBaseSeverity(const char* path, ESeverity severity) {
  WriteSetting(path, "BaseSeverity", SeverityToString(severity));
}

CString SysLog::GetIniPath() {
  char value[4096] = "";
  DWORD size = sizeof value - 1;
  if (RegGetValue(HKEY_LOCAL_MACHINE, RegistryKey().c_str(), "IniPath", RRF_RT_REG_SZ, nullptr, value, &size) ==
          ERROR_SUCCESS &&
      value[0] != 0)
    return value;
  if (OvApp* app = OvGetApp()) {
    const CString folder = app->GetCommonAppDataDirectory();
    if (!folder.IsEmpty()) return folder + "/SysLog.ini";
  }
  return "";
}

bool SysLog::SetIniPath(const char* path) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, RegistryKey().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const std::string text = path ? path : "";
  const bool ok = RegSetValueEx(key, "IniPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

void SysLog::Init() {
  m_initialised = true;
  m_iniPath = static_cast<const char*>(GetIniPath());
  if (m_iniPath.empty()) return;
  const char* path = m_iniPath.c_str();
  IniFileSection info(path, "SysLogInfo");
  info.WriteKey("ValidFacilities", Joined(kFacilities));
  info.WriteKey("ValidSeverities", Joined(kSeverities));
  info.WriteKey("ValidSocketTypes", Joined(kSocketTypes));
  const IniFileSection contexts(path, "SysLogContextSeverities");
  for (const CString& context : contexts.GetKeyNames()) {
    CString value;
    contexts.ReadKey(context.GetString(), value);
    m_contexts.emplace(context.GetString(), StringToSeverity(value.GetString()));
  }
  m_baseSeverity = GetBaseSeverity(path);
  m_facility = GetFacility(path);
  const CString address = GetAddress(path);
  const ESocketType type = GetSocketType(path);
  Open(address, GetPort(path), type);
}

bool SysLog::Socket(ESocketType type) {
  m_socket = ::socket(AF_INET, (type == tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
  m_type = type;
  return m_socket >= 0;
}

bool SysLog::Connect(const char* address, unsigned short port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  if (::inet_pton(AF_INET, address, &target.sin_addr) != 1) {
    addrinfo hints{}, *found = nullptr;
    hints.ai_family = AF_INET;
    if (::getaddrinfo(address, nullptr, &hints, &found) != 0 || !found) return false;
    target.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
  }
  return ::connect(m_socket, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
}

bool SysLog::Open(const char* address, unsigned port, ESocketType type) {
  Close();
  if (port > 65535 || !Socket(type)) return false;
  if (!Connect(address, static_cast<unsigned short>(port))) {
    Close();
    return false;
  }
  return true;
}

bool SysLog::Close() {
  if (m_socket < 0) return true;
  const bool ok = ::close(m_socket) == 0;
  m_socket = -1;
  return ok;
}

void SysLog::Reset() {
  SysLog& self = Instance();
  std::lock_guard<std::recursive_mutex> guard(self.m_lock);
  self.Close();
  self.m_initialised = false;
  self.m_contexts.clear();
  self.m_facility = local7;
  self.m_baseSeverity = debug;
}

SysLog::ESeverity SysLog::LimitOf(const char* context) {
  if (!context) return m_baseSeverity;
  return m_contexts.emplace(context, m_baseSeverity).first->second;
}

SysLog::ESeverity SysLog::GetSeverityLimit(const char* context) {
  SysLog& self = Instance();
  std::lock_guard<std::recursive_mutex> guard(self.m_lock);
  if (!self.m_initialised) self.Init();
  return self.LimitOf(context);
}

void SysLog::SetSeverityLimit(ESeverity severity, const char* context) {
  SysLog& self = Instance();
  std::lock_guard<std::recursive_mutex> guard(self.m_lock);
  if (!self.m_initialised) self.Init();
  if (!context) {
    self.m_baseSeverity = severity;
    if (!self.m_iniPath.empty()) SetBaseSeverity(self.m_iniPath.c_str(), severity);
  } else {
    self.m_contexts[context] = severity;
  }
}

bool SysLog::LogMessage(ESeverity severity, const std::vector<CString>& contexts, const char* text) {
  SysLog& self = Instance();
  std::lock_guard<std::recursive_mutex> guard(self.m_lock);
  if (!self.m_initialised) self.Init();
  if (contexts.empty() || self.m_socket < 0) return false;
  if (severity > self.m_baseSeverity) return false;
  for (const CString& context : contexts)
    if (severity > self.LimitOf(context)) return false;
  char pri[16];
  std::snprintf(pri, sizeof pri, "<%d>", static_cast<int>(self.m_facility) * 8 + static_cast<int>(severity));
  std::string message = pri + std::string(text ? text : "");
  // A datagram is one message as it stands. A stream has no edges of its
  // own: each message goes with its length before it, so that one message
  // never runs into the next, and its bytes, line breaks too, stay as given.
  if (self.m_type == tcp) message = std::to_string(message.size()) + " " + message;
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(self.m_socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
    if (self.m_type == udp) break;
  }
  return sent == message.size();
}

bool SysLog::LogMessage(ESeverity severity, const char* context, const char* text) {
  if (!context) return false;
  return LogMessage(severity, std::vector<CString>{CString(context)}, text);
}
