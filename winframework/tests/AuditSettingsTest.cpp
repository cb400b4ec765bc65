// The merge of the machine-wide audit-trail values into a project's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/Registry.h"
#include "utilities/config/XMLSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/audit/AuditTrailSettingsUI.h"
#include "winframework/services/RegistrySection.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace auditsettingstest {

using wftest::FrameworkWorld;

// The base fixture supplies the application and the store; this class adds only a way to place
// machine-wide values before the code under test reads them.
class AuditSettings : public FrameworkWorld {
protected:
  // The administrator's values (the machine's store is writable in tests).
  void SetAdmin(std::optional<int> log, std::optional<bool> locked) {
    // An absent optional writes nothing, so "no value" stays distinct from 0 or false. Values
    // already under the key are left as they are; a caller that needs a clean start must delete
    // the key first.
    RegistrySection admin(HKEY_LOCAL_MACHINE, AuditTrailSettingsUI::AdminKeyPath(), KEY_READ | KEY_WRITE, true);
    if (log) admin.WriteInt("LogEvents", *log);
    if (locked) admin.WriteBool("LockedUI", *locked);
  }
};

TEST_F(AuditSettings, AdministratorValuesAgainstProjectValues) {
  App();
  AuditTrailSettingsUI::SetExtendedUserInfo("Lab technician");
  struct Case {
    std::optional<int> adminLog;
    std::optional<int> projectLog;
    int expectedLog;  // -1: no value
    std::optional<bool> adminLocked;
    bool projectLocked;
    bool expectedLocked;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 0, 0, std::nullopt, false, false},  // no machine-wide value
      {1, 0, 1, false, false, false},                    // 1 turns logging on
      {1, 1, 1, false, true, true},                      // a project's 1 or lock stays
      {1, std::nullopt, 1, true, false, true},           // the administrator locks
      {2, 0, 2, std::nullopt, false, false},             // 2 overrides ...
      {2, 1, 2, std::nullopt, false, false},             // ... any project value
      {0, 1, 1, false, false, false},                    // an administrator's 0 turns nothing off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "admin " << c.adminLog.value_or(-1) << " project "
                                    << c.projectLog.value_or(-1));
    // SetAdmin writes only the values it is given, so leftovers must go first. The fourth row
    // locks the page with true; without this deletion that lock would still be there in the fifth
    // row, which gives no lock value and expects false.
    RegDeleteTree(HKEY_LOCAL_MACHINE, AuditTrailSettingsUI::AdminKeyPath());
    // With neither value given the key stays deleted, so the first row merges against a missing
    // key and must keep the project's 0.
    if (c.adminLog || c.adminLocked) SetAdmin(c.adminLog, c.adminLocked);
    XMLSection document;
    std::unique_ptr<ConfigurationSection> project(document.CreateSubSection("AuditTrail"));
    ASSERT_TRUE(project);
    if (c.projectLog) project->WriteInt("LogEvents", *c.projectLog);
    project->WriteBool("LockedUI", c.projectLocked);
    AuditTrailSettingsUI::ApplyAdminSettingsOnUserSettings(project.get());
    int log = -1;
    project->ReadInt("LogEvents", log);
    EXPECT_EQ(log, c.expectedLog);
    bool locked = false;
    project->ReadBool("LockedUI", locked);
    EXPECT_EQ(locked, c.expectedLocked);
    CString info;
    // The text was set once before the loop and must reach each round's new project section,
    // although the administrator's key is deleted every time.
    EXPECT_TRUE(project->ReadKey("ExtendedUserInfo", info));
    EXPECT_STREQ(info, "Lab technician");
  }
}

TEST_F(AuditSettings, UsersCannotWriteTheMachineValues) {
  App();
  SetAdmin(2, true);
  // The order matters: the values 2 and true are written while the machine's store still accepts
  // writes, and only then is it reopened with false. The reads below must still find both.
  OvRegistryStore::SetFolder(m_root + "/registry", false);
  AuditTrailSettingsUI::SetPromptForExtendedUserInfo(true);  // refused quietly
  EXPECT_FALSE(AuditTrailSettingsUI::GetPromptForExtendedUserInfo());
  std::unique_ptr<ConfigurationSection> global(AuditTrailSettingsUI::GetGlobalAuditTrailSettings());
  ASSERT_TRUE(global);
  int log = 0;
  EXPECT_TRUE(global->ReadInt("LogEvents", log));
  EXPECT_EQ(log, 2);
  bool locked = false;
  EXPECT_TRUE(global->ReadBool("LockedUI", locked));
  EXPECT_TRUE(locked);
  AuditTrailSettingsUI::SetExtendedUserInfo("", "ignored");
  EXPECT_STREQ(AuditTrailSettingsUI::GetExtendedUserInfo(""), "");
}

}  // namespace auditsettingstest
