#pragma once
// The machine-wide (administrator) audit-trail values and their merge into
// a project's settings, and each user's extended information kept in the
// application's per-user profile. The administrators' key is under the
// read-only local-machine root: users read it, they cannot change it.
#include "platform/classlib/CString.h"

class AuditTrail;
class AuditTrailSettings;
class CWnd;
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
  // Asks the current user for the extended information (OK stores it in the
  // profile and returns it). Cancelled at the start of a session (no
  // parent) on unlocked settings, the user may turn the prompt off for the
  // project: disabled tells whether they did. Cancelled: an empty text.
  static CString EditExtendedUserInfo(AuditTrailSettings* settings, bool& disabled, CWnd* parent);
  // Saves the trail as an XML file with its style sheet beside it, under a
  // name the user chooses. A null trail does nothing; an empty one is
  // refused with a message.
  static void AuditTrailViewSaveAsDialog(AuditTrail* trail);
  // "<base key>\AuditTrail" below HKEY_LOCAL_MACHINE.
  static CString AdminKeyPath();
};
