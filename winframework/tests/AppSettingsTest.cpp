// The application base: where its settings come from (the user's file, the
// all-users file, the built-in resource, nothing), what it writes back at
// exit, the plug-in folder, toolbar ids, muted boxes and the resource scope.
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "platform/classlib/CCmdUI.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "platform/win/ModuleResources.h"
#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "utilities/config/ConfigurationSection.h"
#include "utilities/system/OvSystemInfo.h"
#include "winframework/app/SystemHelpers.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

using wftest::FrameworkWorld;
using wftest::ReadAll;
using wftest::WriteAll;

constexpr unsigned kBuiltInSettingsId = 41001;
const char kBuiltInSettings[] = "<AppSettings><Plots Source=\"built-in\" Width=\"3\"/></AppSettings>";
// The size leaves out the terminating zero that sizeof counts, so the resource is the XML text
// alone.
const OvHtmlResource kBuiltInTable[] = {{kBuiltInSettingsId, kBuiltInSettings, sizeof kBuiltInSettings - 1}};
// An object at namespace scope, so the table is registered during static initialization and not by
// a test.
const OvHtmlResourceRegistrar kBuiltInRegistrar(kBuiltInTable, 1);

// Runs xmllint --xpath on file; the printed result, or "" when nothing
// matched.
std::string XPathOf(const std::string& file, const std::string& expression) {
#ifdef OZ_XMLLINT
  // The shell gets the expression and the file name in single quotes. Neither may contain a single
  // quote, which is why the queries below put attribute values in double quotes. Error output is
  // dropped, so a failed query looks like one without a match.
  const std::string command = std::string(OZ_XMLLINT) + " --xpath '" + expression + "' '" + file + "' 2>/dev/null";
  // The deleter is pclose, so the pipe is closed and the child process waited for on each way out.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "";
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
#else
  (void)file;
  (void)expression;
  // This text is not empty and would pass for a match, so the callers keep their queries under the
  // same #ifdef.
  return "xmllint missing";
#endif
}

// One row of the table below: which settings files exist before the application starts, which
// resource id is offered as a default, and which source must win.
struct PrecedenceCase {
  const char* name;
  bool userHasClient;
  bool commonHasClient;
  // 41001 is the table registered above. 41999 is not in that table, and both it and 0 must lead
  // to an empty section.
  unsigned defaultsId;
  const char* expectedSource;  // "" : an empty section
};

class AppSettingsPrecedence : public FrameworkWorld, public ::testing::WithParamInterface<PrecedenceCase> {};

// Each source carries its own Source text, so the value read back tells where the section came
// from. The files are written before the application is asked for its settings, and the user's
// file is examined only after EndApp has saved it.
TEST_P(AppSettingsPrecedence, TheClientSectionComesFromTheFirstPlaceThatHasItAndIsWrittenToTheUsersFile) {
  const PrecedenceCase& c = GetParam();
  if (c.userHasClient)
    WriteAll(UserSettingsFile(),
             "<AppSettings AppName=\"WfTestApp\" Version=\"0.1\"><Plots Source=\"user\" Width=\"1\"/></AppSettings>");
  if (c.commonHasClient)
    WriteAll(CommonSettingsFile(), "<AppSettings><Plots Source=\"all-users\" Width=\"2\"/></AppSettings>");
  {
    // The caller owns the returned section. The inner block destroys it before EndApp runs.
    std::unique_ptr<ConfigurationSection> plots(App().GetAppSettings("Plots", c.defaultsId));
    ASSERT_TRUE(plots);
    CString source;
    if (*c.expectedSource == '\0') {
      // Even without any source a section comes back; it is merely without keys.
      EXPECT_FALSE(plots->HasKey("Source"));
      EXPECT_FALSE(plots->HasKey("Width"));
    } else {
      ASSERT_TRUE(plots->ReadKey("Source", source));
      EXPECT_EQ(std::string(source), c.expectedSource);
    }
    // A change made through the returned section must reach the saved file, whichever source the
    // section came from; the query for Touched below checks this.
    plots->WriteKey("Touched", "yes");
  }
  EndApp();  // the exit writes the user's file

  const std::string file = UserSettingsFile();
  ASSERT_TRUE(wftest::fs::exists(file)) << file;
#ifdef OZ_XMLLINT
  EXPECT_NE(XPathOf(file, "/AppSettings[@AppName and @Version]"), "");
  // A control: a query without a match must give an empty result, or the comparisons with ""
  // around it would prove nothing.
  EXPECT_EQ(XPathOf(file, "/AppSettings/NoSuchClient"), "");
  EXPECT_NE(XPathOf(file, "/AppSettings/Plots[@Touched=\"yes\"]"), "");
  if (*c.expectedSource != '\0')
    EXPECT_NE(XPathOf(file, std::string("/AppSettings/Plots[@Source=\"") + c.expectedSource + "\"]"), "");
  else
    EXPECT_EQ(XPathOf(file, "/AppSettings/Plots/@Source"), "");
#endif
}

// The rows take the sources away one after another, from the user's file down to nothing. The
// first row has all three, so it shows that the user's file beats both others. The row's name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Sources, AppSettingsPrecedence,
    ::testing::Values(PrecedenceCase{"UserFileWins", true, true, kBuiltInSettingsId, "user"},
                      PrecedenceCase{"OnlyAllUsers", false, true, kBuiltInSettingsId, "all-users"},
                      PrecedenceCase{"OnlyBuiltIn", false, false, kBuiltInSettingsId, "built-in"},
                      PrecedenceCase{"ResourceWithoutClient", false, false, 41999, ""},
                      PrecedenceCase{"Nothing", false, false, 0, ""}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

class AppBaseTest : public FrameworkWorld {};

TEST_F(AppBaseTest, ANewUsersFileCarriesTheApplicationsNameAndVersion) {
  // No section is asked for; starting and ending the application is enough to create the user's
  // file.
  App();
  EndApp();
  const std::string text = ReadAll(UserSettingsFile());
  EXPECT_NE(text.find("AppName=\"WfTestApp\""), std::string::npos) << text;
  EXPECT_NE(text.find("Version=\"" + Version() + "\""), std::string::npos) << text;
}

TEST_F(AppBaseTest, DefaultsAreCopiedOnceAndLaterAllUsersChangesDoNotReachTheUser) {
  WriteAll(CommonSettingsFile(), "<AppSettings><Plots Source=\"all-users\"/></AppSettings>");
  // The section is requested and dropped at once. The request alone copies the all-users values
  // into the user's settings, and EndApp saves them. The second request then finds Plots in the
  // user's file and never gets to "changed".
  std::unique_ptr<ConfigurationSection>(App().GetAppSettings("Plots", 0));
  EndApp();
  WriteAll(CommonSettingsFile(), "<AppSettings><Plots Source=\"changed\"/></AppSettings>");
  std::unique_ptr<ConfigurationSection> again(App().GetAppSettings("Plots", 0));
  CString source;
  ASSERT_TRUE(again->ReadKey("Source", source));
  EXPECT_EQ(source, CString("all-users"));
}

TEST_F(AppBaseTest, AMalformedAllUsersFileIsIgnoredAndAMalformedUsersFileIsReported) {
  // The text breaks off inside a tag. Such an all-users file counts as having no section, so the
  // search goes on to the built-in resource.
  WriteAll(CommonSettingsFile(), "<AppSettings><Plots");
  std::unique_ptr<ConfigurationSection> plots(App().GetAppSettings("Plots", kBuiltInSettingsId));
  CString source;
  ASSERT_TRUE(plots->ReadKey("Source", source));
  EXPECT_EQ(source, CString("built-in"));
  plots.reset();
  EndApp();

  // Replaces the valid user's file that EndApp has just written.
  WriteAll(UserSettingsFile(), "<AppSettings><broken");
  // This application is built directly and not through App(), so that the test makes the throwing
  // call itself and can catch the exception.
  OvApp app(wftest::kAppName);
  EXPECT_THROW(app.SetRegistryLocation(), Exception);
  // The damaged file stays as it was for the user to look at.
  EXPECT_EQ(ReadAll(UserSettingsFile()), "<AppSettings><broken");
}

TEST_F(AppBaseTest, FoldersFollowTheDataLocationsAndTheProfileTheMakersKey) {
  OvApp& app = App();
  EXPECT_EQ(std::string(app.GetAppDataDirectory()), m_dataHome + "/Nordveil/WfTestApp/" + Version());
  EXPECT_EQ(std::string(app.GetCommonAppDataDirectory()), m_dataDirs + "/Nordveil/WfTestApp/" + Version());
  EXPECT_EQ(std::string(app.GetNordveilCommonAppDataDirectory()), m_dataDirs + "/Nordveil");
  // The user's folder must exist on disk by now, not just be named.
  EXPECT_TRUE(wftest::fs::is_directory(m_dataHome + "/Nordveil/WfTestApp/" + Version()));
  EXPECT_EQ(app.m_pszRegistryKey, CString("Nordveil"));
  // Profile and registry names join their parts with a backslash, while the folders above use a
  // slash.
  EXPECT_EQ(std::string(app.m_pszProfileName), std::string("WfTestApp\\") + Version());
  EXPECT_EQ(std::string(GetRegistryBaseKeyName()), "SOFTWARE\\Nordveil\\WfTestApp\\" + Version());
  EXPECT_EQ(std::string(app.GetFilePathInExeFolder("x.txt")), std::string(OvGetExecutableDirectory()) + "/x.txt");
}

// The folder is worked out anew at each call: the answers below change as soon as a folder is set
// or the registry value is written, with the same application object.
TEST_F(AppBaseTest, PluginFolderPrefersTheSetFolderThenTheInstallationThenBesideTheProgram) {
  OvApp& app = App();
  const std::string besideProgram = std::string(OvGetExecutableDirectory()) + "/Plugins";
  EXPECT_EQ(std::string(app.GetPluginDirectory()), besideProgram);

  // A set folder that does not exist is passed over, so the answer stays the one beside the
  // program.
  app.SetPluginDirectory((m_root + "/missing").c_str());
  EXPECT_EQ(std::string(app.GetPluginDirectory()), besideProgram);

  wftest::fs::create_directories(m_root + "/mine");
  app.SetPluginDirectory((m_root + "/mine").c_str());
  EXPECT_EQ(std::string(app.GetPluginDirectory()), m_root + "/mine");

  app.SetPluginDirectory("");
  // The installation is recorded as the value "Path" under the key "Install"; the answer is that
  // path with "/Plugins" added.
  ASSERT_TRUE(OvSetRegKey(HKEY_LOCAL_MACHINE, GetRegistryBaseKeyName() + "\\Install", "/opt/ozmira", "Path"));
  EXPECT_EQ(std::string(app.GetPluginDirectory()), "/opt/ozmira/Plugins");
}

TEST_F(AppBaseTest, TheInstallationFolderIsTheSetupsRecordOrAnErrorNamingTheApplication) {
  App();
  const std::string name = static_cast<const char*>(OvSystemInfo::GetApplicationName());
  const std::string missing = "The location of the " + name +
                              " install folder was not found in the registry. Make sure you have used the setup "
                              "program to install " +
                              name + ".";
  try {
    RegGetInstallationPath();
    // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the rest of the
    // test run.
    ADD_FAILURE() << "no installation recorded, yet a path came back";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.Why()), missing);
  }
  // The key alone is not enough: the value "Path" must be there too.
  ASSERT_TRUE(OvSetRegKey(HKEY_LOCAL_MACHINE, GetRegistryBaseKeyName() + "\\Install", "x", "Other"));
  EXPECT_THROW(RegGetInstallationPath(), Exception);
  ASSERT_TRUE(OvSetRegKey(HKEY_LOCAL_MACHINE, GetRegistryBaseKeyName() + "\\Install", "/opt/ozmira", "Path"));
  EXPECT_EQ(std::string(RegGetInstallationPath()), "/opt/ozmira");
}

TEST_F(AppBaseTest, ToolbarIdsAreCopiedAndACountOfZeroEmptiesThem) {
  OvApp& app = App();
  unsigned ids[] = {7, 8, 9};
  app.SetToolbarIDs(ids, 3);
  // Changing the caller's array after the call shows that the application holds its own copy: the
  // first stored id must still be 7.
  ids[0] = 100;
  const unsigned* stored = nullptr;
  unsigned count = 0;
  app.GetToolbarIDs(stored, count);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(stored[0], 7u);
  // The count decides, not the pointer: with a valid array and a count of 0 the stored list
  // becomes null.
  app.SetToolbarIDs(ids, 0);
  app.GetToolbarIDs(stored, count);
  EXPECT_EQ(stored, nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(AppBaseTest, MutedInformationBoxesAnswerOkWhileOtherBoxesAreStillShown) {
  ui::test::Driver driver;
  OvApp& app = App();
  app.MuteInfoMessages(true);
  // No answer has been prepared for this box; the muted call returns IDOK by itself and the driver
  // sees nothing.
  EXPECT_EQ(app.DoMessageBox("note", MB_OK, 0), IDOK);
  EXPECT_TRUE(driver.MessageBoxes().empty());
  // The answer must be waiting before the box is opened, because DoMessageBox returns only once it
  // is answered.
  driver.AnswerMessageBox(IDCANCEL);
  EXPECT_EQ(app.DoMessageBox("sure?", MB_OKCANCEL, 0), IDCANCEL);
  driver.AnswerMessageBox(IDNO);
  EXPECT_EQ(app.DoMessageBox("sure?", MB_YESNO, 0), IDNO);
  // Only the two questions were shown; the muted note is not counted.
  EXPECT_EQ(driver.MessageBoxes().size(), 2u);
}

TEST_F(AppBaseTest, TheAboutCommandIsEnabledWithTheApplicationsName) {
  OvApp& app = App();
  CCmdUI cmdUI;
  app.OnUpdateAppAbout(&cmdUI);
  EXPECT_EQ(cmdUI.GetEnabledState(), 1);
  // The ampersand marks the menu's access key and is part of the expected text.
  EXPECT_EQ(cmdUI.GetText(), CString("&About WfTestApp..."));
}

TEST(SetResourceInstanceTest, TheScopeRestoresThePreviousModuleOnEveryWayOut) {
  const HINSTANCE before = AfxGetResourceHandle();
  // Just a value that differs from the current handle; it is compared and put back, never used to
  // load anything.
  HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x1234));
  try {
    SetResourceInstance scope(other);
    EXPECT_EQ(AfxGetResourceHandle(), other);
    // The exception leaves the block before its normal end, so the restoring has to happen in the
    // destructor while the stack unwinds.
    throw std::runtime_error("leaves the scope");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(AfxGetResourceHandle(), before);
}

}  // namespace
