/*
 * Turns event entries into single log lines and keeps the descriptions of event sources in the
 * registry. The WriteEntry overloads all end in the one taking a vector, which builds the line and
 * passes it to one process-wide writer that SetWriter can exchange. A source is a section inside a
 * log's section under BaseKey, and testing, creating and deleting sources through EventLog all
 * start with the same search over the logs. Writing does not consult the registry, so a source can
 * be used without being registered.
 */
#include "winframework/services/EventLog.h"

#include <pwd.h>
#include <strings.h>
#include <syslog.h>
#include <unistd.h>

#include <string>

#include "platform/win/Registry.h"
#include "utilities/Exception.h"
#include "winframework/services/RegistrySection.h"

namespace {

constexpr unsigned long kAccess = KEY_READ | KEY_WRITE;

void SystemWriter(const char* source, int priority, const char* text) {
  // openlog may keep the pointer instead of a copy, so source must stay valid until closelog.
  openlog(source, LOG_PID, LOG_USER);
  // The text goes through "%s" so that percent signs in it are not taken as format directives.
  syslog(priority, "%s", text);
  closelog();
}

// A local static is set up on first use, so entries can be written even while other globals are
// being initialised.
EventLog::Writer& CurrentWriter() {
  static EventLog::Writer writer = SystemWriter;
  return writer;
}

CString SourcePath(const char* log, const char* source) {
  CString path;
  path.Format("%s\\%s\\%s", EventLog::BaseKey(), log, source);
  return path;
}

}  // namespace

const char* const EventLog::APPLICATION_LOG = "Application";
const char* const EventLog::SYSTEM_LOG = "System";

const char* EventLog::BaseKey() { return "System\\CurrentControlSet\\Services\\EventLog"; }

// The system name is ignored; the account is that of the effective user. Copies of an OvSid share
// one string.
OvSid::OvSid(const char*) : m_account(std::make_shared<CString>()) {
  struct passwd entry {}, *found = nullptr;
  char buffer[4096];
  // getpwuid_r also returns 0 when there is no such user and then leaves found null. The name
  // points into the local buffer, so it must be copied before returning.
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
    *m_account = found->pw_name;
}

EventLog::EventLog(const char* source) : m_source(source ? source : "") {}

// Null brings back the syslog writer. The previous writer is returned so that a caller can
// reinstate it later.
EventLog::Writer EventLog::SetWriter(Writer writer) {
  Writer old = CurrentWriter();
  CurrentWriter() = writer ? writer : SystemWriter;
  return old;
}

int EventLog::Priority(unsigned short type) {
  // The type is compared as a whole, not as bits: 3, Error and Warning together, gives LOG_NOTICE.
  switch (type) {
    case Error:
      return LOG_ERR;
    case Warning:
      return LOG_WARNING;
    case Information:
      return LOG_INFO;
    default:
      return LOG_NOTICE;
  }
}

// Event 7 in category 2 for account svc with texts "disk" and "full" becomes "event 7 category 2
// user svc: disk: full". The user part is left out when the account is empty.
CString EventLog::EntryText(const OvSid& user, const std::vector<CString>& texts, unsigned long eventId,
                            unsigned short category) {
  CString line;
  line.Format("event %lu category %u", eventId, static_cast<unsigned>(category));
  if (!user.GetAccount().IsEmpty()) line += CString(" user ") + user.GetAccount();
  for (const CString& text : texts) {
    // One entry is one line.
    std::string clean(static_cast<const char*>(text));
    // Each break character becomes one space, so a "\r\n" pair leaves two.
    for (char& c : clean)
      if (c == '\n' || c == '\r') c = ' ';
    line += CString(": ") + clean.c_str();
  }
  return line;
}

// The binary data and its size are accepted but not logged, here and in the other overloads.
void EventLog::WriteEntry(unsigned long eventId, unsigned short type, unsigned short category, unsigned long,
                          const void*) {
  WriteEntry(std::vector<CString>{}, eventId, type, category);
}

void EventLog::WriteEntry(const CString& text, unsigned long eventId, unsigned short type, unsigned short category,
                          unsigned long, const void*) {
  WriteEntry(std::vector<CString>{text}, eventId, type, category);
}

void EventLog::WriteEntry(const std::vector<CString>& texts, unsigned long eventId, unsigned short type,
                          unsigned short category, unsigned long, const void*) {
  // An entry without a source name is dropped silently.
  if (m_source.IsEmpty()) return;
  CurrentWriter()(m_source, Priority(type), EntryText(m_user, texts, eventId, category));
}

CString EventLog::LogNameFromSourceName(const char* source) {
  RegistrySection base(HKEY_LOCAL_MACHINE, BaseKey(), kAccess, true);
  for (const CString& log : base.GetSectionNames()) {
    std::unique_ptr<RegistrySection> logKey;
    try {
      logKey = std::make_unique<RegistrySection>(base.GetKey(), log, kAccess, false);
    } catch (const Exception&) {
      // A log that cannot be opened is passed over, so the remaining logs are still searched.
      continue;
    }
    // The first match wins. A null source matches nothing and ends in the empty answer.
    for (const CString& name : logKey->GetSectionNames())
      if (source && strcasecmp(name, source) == 0) return log;
  }
  return "";
}

bool EventLog::SourceExists(const char* source) { return !LogNameFromSourceName(source).IsEmpty(); }

EventSource EventLog::CreateEventSource(const char* source, const char* log) {
  // The search covers the logs together, so a name held by System cannot be created again under
  // Application.
  if (SourceExists(source)) throw Exception("The event source already exists");
  return EventSource(source, log);
}

bool EventLog::DeleteEventSource(const char* source) {
  // This lookup is outside the try block, so its Exception reaches the caller; later failures with
  // Exception are answered by false.
  const CString log = LogNameFromSourceName(source);
  if (log.IsEmpty()) return false;
  try {
    RegistrySection key(HKEY_LOCAL_MACHINE, SourcePath(log, source), kAccess, false);
    return key.DeleteSection();
  } catch (const Exception&) {
    return false;
  }
}

// Opening a description also resets it: values left in an existing section are removed. The key's
// path uses m_source and m_log, so these must stay declared before m_key.
EventSource::EventSource(const char* source, const char* log)
    : m_source(source ? source : ""),
      m_log(log ? log : ""),
      m_key(std::make_shared<RegistrySection>(HKEY_LOCAL_MACHINE, SourcePath(m_log, m_source), kAccess, true)) {
  for (const char* name : {"EventMessageFile", "CategoryCount", "CategoryMessageFile", "ParameterMessageFile"})
    m_key->DeleteKey(name);
  // 7 is Error 1 + Warning 2 + Information 4.
  m_key->WriteInt("TypesSupported", 7);
}

// Null or empty text removes the value, and GetText then reads it back as empty.
void EventSource::SetText(const char* name, const char* value) {
  if (value && *value) {
    m_key->WriteKey(name, value);
  } else {
    m_key->DeleteKey(name);
  }
}

CString EventSource::GetText(const char* name) const {
  CString value;
  return m_key->ReadKey(name, value) ? value : CString("");
}

void EventSource::SetMessageFile(const char* path) { SetText("EventMessageFile", path); }
CString EventSource::GetMessageFile() const { return GetText("EventMessageFile"); }
void EventSource::SetCategoryFile(const char* path) { SetText("CategoryMessageFile", path); }
CString EventSource::GetCategoryFile() const { return GetText("CategoryMessageFile"); }
void EventSource::SetParameterFile(const char* path) { SetText("ParameterMessageFile", path); }
CString EventSource::GetParameterFile() const { return GetText("ParameterMessageFile"); }

void EventSource::SetNumCategories(unsigned long count) {
  // Zero is stored as a missing value, which GetNumCategories also reports as 0.
  if (count == 0) {
    m_key->DeleteKey("CategoryCount");
  } else {
    m_key->WriteInt("CategoryCount", static_cast<int>(count));
  }
}

unsigned long EventSource::GetNumCategories() const {
  int value = 0;
  return m_key->ReadInt("CategoryCount", value) ? static_cast<unsigned long>(value) : 0;
}

// Takes a sum of EventType values; 3 stands for errors and warnings. Zero is written as such, not
// removed.
void EventSource::SetSupportedEventTypes(unsigned long types) { m_key->WriteInt("TypesSupported", static_cast<int>(types)); }

unsigned long EventSource::GetSupportedEventTypes() const {
  int value = 0;
  return m_key->ReadInt("TypesSupported", value) ? static_cast<unsigned long>(value) : 0;
}
