/*
 * Moves the audit settings between memory and the owned section. Without a section the defaults or
 * values set by callers stand, and Load and Save do nothing.
 */
#include "utilities/audit/AuditTrailSettings.h"

#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"

AuditTrailSettings::AuditTrailSettings(ConfigurationSection* section)
    : m_logEvents(0), m_promptForExtendedUserInfo(false), m_lockedUI(false), m_section(section) {
  Load();
}

AuditTrailSettings::~AuditTrailSettings() { delete m_section; }

void AuditTrailSettings::SetConfigurationSection(ConfigurationSection* section) {
  // Passing the section already held must not delete it, since Load reads from it next; it then
  // acts as a plain reload.
  if (section != m_section) {
    delete m_section;
    m_section = section;
  }
  Load();
}

void AuditTrailSettings::Load() {
  if (!m_section) return;
  try {
    m_section->ReadInt("LogEvents", m_logEvents);
    m_section->ReadBool("PromptForExtendedUserInfo", m_promptForExtendedUserInfo);
    m_section->ReadBool("LockedUI", m_lockedUI);
    m_section->ReadKey("ExtendedUserInfo", m_extendedUserInfo);
  } catch (const Exception&) {
    // Settings that cannot be read keep what was read so far.
  }
}

void AuditTrailSettings::Save() {
  if (!m_section) return;
  // The raw number is written, so strict logging (2) survives. Exceptions of the section reach the
  // caller here, unlike in Load.
  m_section->WriteInt("LogEvents", m_logEvents);
  m_section->WriteBool("PromptForExtendedUserInfo", m_promptForExtendedUserInfo);
  m_section->WriteBool("LockedUI", m_lockedUI);
}
