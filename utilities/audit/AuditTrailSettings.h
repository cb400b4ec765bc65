#pragma once
// The four settings that govern a project's audit trail, kept in a
// configuration section that this object owns.
#include "platform/classlib/CString.h"

class ConfigurationSection;

class AuditTrailSettings {
public:
  // Takes the section (which may be null) and loads from it.
  explicit AuditTrailSettings(ConfigurationSection* section);
  AuditTrailSettings(const AuditTrailSettings&) = delete;
  AuditTrailSettings& operator=(const AuditTrailSettings&) = delete;
  virtual ~AuditTrailSettings();

  // Event logging: 0 off, 1 on, 2 strict; any value above 0 counts as on.
  bool GetLogEvents() const { return m_logEvents > 0; }
  bool GetStrictLogEvents() const { return m_logEvents == 2; }
  bool GetPromptForExtendedUserInfo() const { return m_promptForExtendedUserInfo; }
  bool GetLockedUI() const { return m_lockedUI; }
  CString GetExtendedUserInfo() { return m_extendedUserInfo; }

  void SetLogEvents(int value) { m_logEvents = value; }
  void SetPromptForExtendedUserInfo(bool value) { m_promptForExtendedUserInfo = value; }
  void SetLockedUI(bool value) { m_lockedUI = value; }
  void SetExtendedUserInfo(CString value) { m_extendedUserInfo = value; }

  // Replaces the owned section (deleting the old one unless it is the same
  // object) and loads from the new one.
  void SetConfigurationSection(ConfigurationSection* section);

  // Reads the settings from the section; keys it lacks leave the fields as
  // they are. An exception of the section ends the reading quietly.
  void Load();
  // Writes event logging and the two flags; the extended user information
  // is only ever read from the section.
  void Save();

private:
  int m_logEvents;
  bool m_promptForExtendedUserInfo;
  bool m_lockedUI;
  CString m_extendedUserInfo;
  ConfigurationSection* m_section;
};
