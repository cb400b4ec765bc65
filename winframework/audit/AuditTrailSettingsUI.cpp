/*
 * Connects the audit-trail settings with the registry and the user. Machine-wide values are read
 * from a key below the application's base key and merged into a project's section, while the
 * extended information about a user is kept in the application's profile under the user's name.
 * Two dialogs build on this: one edits that information and may switch the prompting off, the
 * other exports the trail to a file. Without rights to the machine's key the functions carry on as
 * if no administrator had set anything.
 */
#include "winframework/audit/AuditTrailSettingsUI.h"

#include <unistd.h>

#include <memory>

#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/window/CFileDialog.h"
#include "platform/window/CWinApp.h"
#include "utilities/Exception.h"
#include "utilities/audit/AuditTrail.h"
#include "utilities/audit/AuditTrailSettings.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/dialogs/MessageBoxes.h"
#include "winframework/dialogs/OvInputDialog.h"
#include "winframework/services/RegistrySection.h"

namespace {

constexpr const char* kSection = "AuditTrail";
// Each user name is an entry of its own in this section, so several users of one profile do not
// overwrite each other.
constexpr const char* kProfileSection = "AuditTrail\\ExtendedUserInfo";

// The machine-wide key for reading, or null when it cannot be opened.
std::unique_ptr<RegistrySection> OpenAdminKey() {
  try {
    // Opened for reading only, so that users without administrator rights get the machine's values
    // as well. The Exception for a key that cannot be opened becomes null, and callers take that
    // as "nothing set".
    return std::make_unique<RegistrySection>(HKEY_LOCAL_MACHINE, AuditTrailSettingsUI::AdminKeyPath(), KEY_READ,
                                             false);
  } catch (const Exception&) {
    return nullptr;
  }
}

}  // namespace

// With registry key "Vendor" and profile name "App" this is "SOFTWARE\Vendor\App\AuditTrail".
CString AuditTrailSettingsUI::AdminKeyPath() { return GetRegistryBaseKeyName() + "\\" + kSection; }

CString AuditTrailSettingsUI::GetExtendedUserInfo(const char* user) {
  CWinApp* app = AfxGetApp();
  if (!app || !user || !*user) return "";
  return app->GetProfileString(kProfileSection, user, "");
}

CString AuditTrailSettingsUI::GetExtendedUserInfo() { return GetExtendedUserInfo(OvSystemInfo::GetUserNameA()); }

void AuditTrailSettingsUI::SetExtendedUserInfo(const char* user, const char* info) {
  CWinApp* app = AfxGetApp();
  // Null info is ignored, but an empty text is written and so clears what was stored before.
  if (!app || !user || !*user || !info) return;
  app->WriteProfileString(kProfileSection, user, info);
}

void AuditTrailSettingsUI::SetExtendedUserInfo(const char* info) {
  SetExtendedUserInfo(OvSystemInfo::GetUserNameA(), info);
}

bool AuditTrailSettingsUI::GetPromptForExtendedUserInfo() {
  std::unique_ptr<RegistrySection> admin = OpenAdminKey();
  bool prompt = false;
  // True only when the key opens, the value can be read and it is set; any failure means no
  // prompting.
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

// Merges the machine's values into the section, which is changed in place but not saved here. A
// value the administrator has not set leaves the project's own untouched.
void AuditTrailSettingsUI::ApplyAdminSettingsOnUserSettings(ConfigurationSection* section) {
  if (!section) return;
  if (std::unique_ptr<RegistrySection> admin = OpenAdminKey()) {
    int adminLog = 0;
    if (admin->ReadInt("LogEvents", adminLog)) {
      int projectLog = 0;
      // A machine value of 1 turns logging on where the project has 0 or nothing, and a machine
      // value of 0 leaves a project's 1 alone. Above 1 the machine's value wins in any case: 2
      // replaces a project's 1.
      if (!section->ReadInt("LogEvents", projectLog) || projectLog == 0 || adminLog > 1)
        section->WriteInt("LogEvents", adminLog);
    }
    for (const char* key : {"PromptForExtendedUserInfo", "LockedUI"}) {
      bool adminValue = false;
      if (!admin->ReadBool(key, adminValue)) continue;
      bool projectValue = false;
      // A switch that is on in the project stays on. The machine can turn it on but not off.
      if (!section->ReadBool(key, projectValue) || !projectValue) section->WriteBool(key, adminValue);
    }
  }
  // Outside the test for the machine's key, so the current user's information is filled in even
  // when that key cannot be opened.
  section->WriteKey("ExtendedUserInfo", static_cast<const char*>(GetExtendedUserInfo()));
}

ConfigurationSection* AuditTrailSettingsUI::GetGlobalAuditTrailSettings() {
  XMLSection document;
  ConfigurationSection* dummy = document.CreateSubSection("dummy");
  if (dummy) ApplyAdminSettingsOnUserSettings(dummy);
  return dummy;
}

CString AuditTrailSettingsUI::EditExtendedUserInfo(AuditTrailSettings* settings, bool& disabled, CWnd* parent) {
  // Set first, so that the caller gets a defined value on every way out.
  disabled = false;
  const CString user = OvSystemInfo::GetUserNameA();
  CString info = GetExtendedUserInfo(user);
  CString prompt;
  prompt.Format("Enter more information about the current user ('%s'). This information will be added to the Audit "
                "Trail at the beginning of each session.",
                user.GetString());
  OvInputDialog dialog(parent, "Edit Extended User Information", prompt, "", info, 255);
  // The dialog was given info to edit, so after OK it holds the new text. After cancelling, the
  // result is empty even if information is stored, and the stored text stays.
  if (dialog.DoModal() == IDOK) {
    SetExtendedUserInfo(user, info);
    return info;
  }
  // Only the start of a session offers to stop asking: from a settings
  // window the user turns the switch off there.
  if (settings != nullptr && !settings->GetLockedUI() && parent == nullptr &&
      OvMessageBox("Do you want to disable the prompting for extended user info on the current project?",
                   MB_YESNO | MB_ICONQUESTION) == IDYES) {
    settings->SetPromptForExtendedUserInfo(false);
    settings->Save();
    disabled = true;
  }
  return "";
}

void AuditTrailSettingsUI::AuditTrailViewSaveAsDialog(AuditTrail* trail) {
  if (trail == nullptr) return;
  // Events may still be only in the file, so an empty trail is loaded once before it is reported
  // as empty. A trail that already holds events is not reloaded.
  if (trail->IsEmpty()) trail->Load();
  if (trail->IsEmpty()) {
    OvMessageBox("Nothing to save. The audit trail is empty.", MB_OK);
    return;
  }
  CString name;
  name.Format("%s Audit Trail", OvSystemInfo::GetApplicationName().GetString());
  CFileDialog dialog(FALSE, "xml", name,
                     OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST,
                     "XML Files (*.xml)|*.xml||");
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  // The first test asks whether the file exists. Without it every new name would be refused,
  // because access for writing also fails for a file that is not there yet.
  if (::access(path.GetString(), F_OK) == 0 && ::access(path.GetString(), W_OK) != 0) {
    // A read-only file is refused, not overwritten behind the user's back.
    OvMessageBox((path.str() + "\nThe file is read-only. The audit trail was not saved.").c_str(),
                 MB_OK | MB_ICONWARNING);
    return;
  }
  if (!trail->SaveAs(path)) {
    // Never a success message for a file that was not written.
    OvMessageBox(("The audit trail could not be saved as " + path.str() + ".").c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  // Reached only after a successful save.
  OvDontShowAgainMessageBox("ShowAuditTrailSaveMessage",
                            "The Audit Trail has been saved together with a .XSL file.\n\nTo view the .XML file, "
                            "you must store the .XSL file in the same folder.",
                            MB_OK | MB_ICONINFORMATION);
}
