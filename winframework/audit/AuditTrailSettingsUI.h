#pragma once
// The machine-wide (administrator) audit-trail values and their merge into
// a project's settings, and each user's extended information kept in the
// application's per-user profile. The administrators' key is under the
// read-only local-machine root: users read it, they cannot change it.
#include "platform/classlib/CString.h"

class ConfigurationSection;

class AuditTrailSettingsUI {
public:
  static CString GetExtendedUserInfo(const char* user);
  static CString GetExtendedUserInfo();
  // Nothing is written for a null or empty user or a null text.
  static void SetExtendedUserInfo(const char* user, const char* info);
  static void SetExtendedUserInfo(const char* info);
  static bool GetPromptForExtendedUserInfo();
  // Ignored when the machine-wide key cannot be written.
  static void SetPromptForExtendedUserInfo(bool prompt);
  // A machine-wide true flag or a "LogEvents" above 1 cannot be undone by
  // the project; a machine-wide 1 turns logging on where the project has 0.
  static void ApplyAdminSettingsOnUserSettings(ConfigurationSection* section);
  // A new in-memory section (the caller owns it) with the machine-wide
  // values and the current user's extended information.
  static ConfigurationSection* GetGlobalAuditTrailSettings();
  // "<base key>\AuditTrail" below HKEY_LOCAL_MACHINE.
  static CString AdminKeyPath();
};
