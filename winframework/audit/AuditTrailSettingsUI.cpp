#include "winframework/audit/AuditTrailSettingsUI.h"

#include <memory>

#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/services/RegistrySection.h"

namespace {

constexpr const char* kSection = "AuditTrail";
constexpr const char* kProfileSection = "AuditTrail\\ExtendedUserInfo";

// The machine-wide key for reading, or null when it cannot be opened.
std::unique_ptr<RegistrySection> OpenAdminKey() {
  try {
    return std::make_unique<RegistrySection>(HKEY_LOCAL_MACHINE, AuditTrailSettingsUI::AdminKeyPath(), KEY_READ,
                                             false);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

CString AuditTrailSettingsUI::AdminKeyPath() { return GetRegistryBaseKeyName() + "\\" + kSection; }

CString AuditTrailSettingsUI::GetExtendedUserInfo(const char* user) {
  CWinApp* app = AfxGetApp();
  if (!app || !user || !*user) return "";
  return app->GetProfileString(kProfileSection, user, "");
}

CString AuditTrailSettingsUI::GetExtendedUserInfo() { return GetExtendedUserInfo(OvSystemInfo::GetUserNameA()); }

void AuditTrailSettingsUI::SetExtendedUserInfo(const char* user, const char* info) {
  CWinApp* app = AfxGetApp();
  if (!app || !user || !*user || !info) return;
  app->WriteProfileString(kProfileSection, user, info);
}

void AuditTrailSettingsUI::SetExtendedUserInfo(const char* info) {
  SetExtendedUserInfo(OvSystemInfo::GetUserNameA(), info);
}

bool AuditTrailSettingsUI::GetPromptForExtendedUserInfo() {
  std::unique_ptr<RegistrySection> admin = OpenAdminKey();
  bool prompt = false;
  return admin && admin->ReadBool("PromptForExtendedUserInfo", prompt) && prompt;
}

void AuditTrailSettingsUI::SetPromptForExtendedUserInfo(bool prompt) {
  try {
    RegistrySection admin(HKEY_LOCAL_MACHINE, AdminKeyPath(), KEY_WRITE | KEY_READ, true);
    admin.WriteBool("PromptForExtendedUserInfo", prompt);
  } catch (const Exception&) {
    // A user without administrator rights cannot change the machine's value.
  }
}

void AuditTrailSettingsUI::ApplyAdminSettingsOnUserSettings(ConfigurationSection* section) {
  if (!section) return;
  if (std::unique_ptr<RegistrySection> admin = OpenAdminKey()) {
    int adminLog = 0;
    if (admin->ReadInt("LogEvents", adminLog)) {
      int projectLog = 0;
      if (!section->ReadInt("LogEvents", projectLog) || projectLog == 0 || adminLog > 1)
        section->WriteInt("LogEvents", adminLog);
    }
    for (const char* key : {"PromptForExtendedUserInfo", "LockedUI"}) {
      bool adminValue = false;
      if (!admin->ReadBool(key, adminValue)) continue;
      bool projectValue = false;
      if (!section->ReadBool(key, projectValue) || !projectValue) section->WriteBool(key, adminValue);
    }
  }
  section->WriteKey("ExtendedUserInfo", static_cast<const char*>(GetExtendedUserInfo()));
}

ConfigurationSection* AuditTrailSettingsUI::GetGlobalAuditTrailSettings() {
  XMLSection document;
  ConfigurationSection* dummy = document.CreateSubSection("dummy");
  if (dummy) ApplyAdminSettingsOnUserSettings(dummy);
  return dummy;
}
