#pragma once
// Entries of the system log under an event source: each entry goes to
// syslog(3) with the source as identity, the event types mapped to
// priorities and the insertion strings joined after the event number. An
// event source's description (message files, supported types) is kept in
// the registry under "System\CurrentControlSet\Services\EventLog\<log>".
#include <memory>
#include <vector>

#include "platform/classlib/CString.h"

class RegistrySection;

// The account running the process, from the password database.
class OvSid {
public:
  explicit OvSid(const char* systemName = nullptr);
  // The account name, empty when the user is unknown.
  const CString& GetAccount() const { return *m_account; }
  operator void*() const { return m_account->IsEmpty() ? nullptr : m_account.get(); }

private:
  std::shared_ptr<CString> m_account;
};

class EventSource;

class EventLog {
public:
  enum EventType { Error = 1, Warning = 2, Information = 4 };
  static const char* const APPLICATION_LOG;
  static const char* const SYSTEM_LOG;

  explicit EventLog(const char* source);
  void WriteEntry(unsigned long eventId, unsigned short type = Information, unsigned short category = 0,
                  unsigned long dataSize = 0, const void* data = nullptr);
  void WriteEntry(const CString& text, unsigned long eventId, unsigned short type = Information,
                  unsigned short category = 0, unsigned long dataSize = 0, const void* data = nullptr);
  void WriteEntry(const std::vector<CString>& texts, unsigned long eventId, unsigned short type = Information,
                  unsigned short category = 0, unsigned long dataSize = 0, const void* data = nullptr);

  // The line an entry becomes (without the syslog identity), and its
  // syslog(3) priority; for tests and for whoever forwards entries.
  static CString EntryText(const OvSid& user, const std::vector<CString>& texts, unsigned long eventId,
                           unsigned short category);
  static int Priority(unsigned short type);
  // Where entries go (default: syslog(3)); tests catch them here.
  typedef void (*Writer)(const char* source, int priority, const char* text);
  static Writer SetWriter(Writer writer);

  static bool SourceExists(const char* source);
  // The log holding the source (names compared without regard to case);
  // empty when none does. Raises Exception when the event-log key cannot
  // be opened for reading and writing.
  static CString LogNameFromSourceName(const char* source);
  // Raises Exception "The event source already exists".
  static EventSource CreateEventSource(const char* source, const char* log);
  static bool DeleteEventSource(const char* source);
  static const char* BaseKey();

private:
  CString m_source;
  OvSid m_user;
};

class EventSource {
public:
  EventSource(const char* source, const char* log);
  const CString& GetSource() const { return m_source; }
  const CString& GetLog() const { return m_log; }
  void SetMessageFile(const char* path);
  CString GetMessageFile() const;
  void SetCategoryFile(const char* path);
  CString GetCategoryFile() const;
  void SetParameterFile(const char* path);
  CString GetParameterFile() const;
  void SetNumCategories(unsigned long count);
  unsigned long GetNumCategories() const;
  void SetSupportedEventTypes(unsigned long types);
  unsigned long GetSupportedEventTypes() const;

private:
  void SetText(const char* name, const char* value);
  CString GetText(const char* name) const;
  CString m_source;
  CString m_log;
  std::shared_ptr<RegistrySection> m_key;
};
