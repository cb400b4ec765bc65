#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/CurrentDocument.h"
#include "app/core/HeadlessMode.h"
#include "app/document/OzmiraDoc.h"
#include "app/document/OzmiraDocTemplate.h"
#include "app/shell/OzmiraApp.h"
#include "app/templates/ApplicationPackage.h"
#include "app/templates/TemplateImport.h"
#include "app/templates/TemplatesFolder.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Registry.h"
#include "platform/win/ShareLock.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/Monitor.h"

namespace {

std::vector<std::string>* g_appBoxes = nullptr;
int RecordAppBox(CWnd*, const char* text, const char*, UINT) {
  if (g_appBoxes) g_appBoxes->push_back(text);
  return IDOK;
}

// The application object without its start-up, on a private profile.
class OzmiraAppTest : public ::testing::Test {
protected:
  void SetUp() override {
    app = std::make_unique<OzmiraApp>();
    app->SetRegistryKey("OzmiraAppTest");
    app->AddDocTemplate(
        new OzmiraDocTemplate(kOzmiraDocResource, RUNTIME_CLASS(OzmiraDoc), RUNTIME_CLASS(CMDIChildWnd), nullptr));
    g_appBoxes = &boxes;
    previous = OvSetMessageBoxHandler(&RecordAppBox);
  }
  void TearDown() override {
    OvSetMessageBoxHandler(previous);
    g_appBoxes = nullptr;
    app.reset();
    ui::SetMonitors({});
    OvSetAppName(nullptr);
  }
  bool KeyExists(HKEY root, const char* path) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  CString AppKeyPath(const char* sub) const {
    return CString("Software\\OzmiraAppTest\\") + app->m_pszProfileName + "\\" + sub;
  }

  ScopedShellFolders folders;
  std::unique_ptr<OzmiraApp> app;
  std::vector<std::string> boxes;
  OvMessageBoxHandler previous = nullptr;
};

TEST_F(OzmiraAppTest, MonitorLayoutRoundTripsSorted) {
  const MonitorSet written = {CRect(0, 0, 1920, 1080), CRect(1920, 0, 3840, 1200), CRect(-1280, 0, 0, 1024)};
  app->WriteMonitorLayout(written);
  MonitorSet read;
  app->ReadMonitorLayout(read);
  ASSERT_EQ(3u, read.size());
  // Left edges descending.
  EXPECT_EQ(1920, read[0].left);
  EXPECT_EQ(0, read[1].left);
  EXPECT_EQ(-1280, read[2].left);
  EXPECT_EQ(1200, read[0].bottom);
  // A stored count far beyond any desk is not followed.
  app->WriteProfileInt("Monitors", "Count", 1000000);
  app->ReadMonitorLayout(read);
  EXPECT_LE(read.size(), 64u);
}

TEST_F(OzmiraAppTest, AChangedMonitorArrangementResetsTheSavedWindowLayouts) {
  const char* const keys[] = {"WindowPos", "Toolbars", "DockingPaneLayouts\\ReportGenerator",
                              "DockingPaneLayouts\\NormalLayout"};
  auto seedLayouts = [&] {
    for (const char* key : keys) app->WriteProfileInt(key, "Seen", 1);
  };
  ui::SetMonitors({{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), true},
                   {CRect(1920, 0, 3000, 900), CRect(1920, 0, 3000, 900), false}});
  app->WriteMonitorLayout({CRect(1920, 0, 3000, 900), CRect(0, 0, 1920, 1080)});
  seedLayouts();
  app->CheckMonitorLayout();
  for (const char* key : keys) EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, AppKeyPath(key))) << "unchanged: " << key;

  ui::SetMonitors({{CRect(0, 0, 2560, 1440), CRect(0, 0, 2560, 1400), true}});
  app->CheckMonitorLayout();
  for (const char* key : keys) EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, AppKeyPath(key))) << "changed: " << key;
  // Nothing to delete the next time does no harm.
  app->CheckMonitorLayout();
}

TEST_F(OzmiraAppTest, AppIdEntriesAreWrittenAndRemoved) {
  ASSERT_EQ(S_OK, app->UpdateRegistryAppId(true));
  char value[128] = {};
  DWORD size = sizeof value;
  DWORD type = 0;
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CLASSES_ROOT, "AppID\\Ozmira.EXE", 0, KEY_READ, &key));
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "AppID", nullptr, &type, reinterpret_cast<LPBYTE>(value), &size));
  RegCloseKey(key);
  EXPECT_STREQ("{C37D61F8-5B31-4B34-8A90-3AF012860B68}", value);
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{C37D61F8-5B31-4B34-8A90-3AF012860B68}"));
  ASSERT_EQ(S_OK, app->UpdateRegistryAppId(false));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\Ozmira.EXE"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "AppID\\{C37D61F8-5B31-4B34-8A90-3AF012860B68}"));
  EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, "AppID")) << "the AppID key itself stays";
}

TEST_F(OzmiraAppTest, RecentFilesThatVanishedOrAreHeldAreReported) {
  app->LoadStdProfileSettings(0);
  app->m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16, 30);
  const std::string held = folders.Root() + "/held.otp";
  std::ofstream(held) << "x";
  const std::string gone = folders.Root() + "/gone.otp";
  app->m_pRecentFileList->Add(gone.c_str());
  app->m_pRecentFileList->Add(held.c_str());
  // Most recent first: 0 held, 1 gone.
  EXPECT_TRUE(app->OnOpenRecentFile(ID_FILE_MRU_FILE1 + 1));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("The file does not exist. It may have been deleted, moved or renamed.", boxes[0]);
  EXPECT_TRUE((*app->m_pRecentFileList)[1].IsEmpty()) << "the vanished entry is dropped";

  OvShareLock other;
  ASSERT_TRUE(other.Acquire(held, true, true, false, false));
  boxes.clear();
  EXPECT_TRUE(app->OnOpenRecentFile(ID_FILE_MRU_FILE1));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Ozmira cannot open " + held + " because it is being used by another program.", boxes[0]);
  EXPECT_EQ(CString(held.c_str()), (*app->m_pRecentFileList)[0]) << "a held file stays in the list";

  // The list's own profile section and entry format.
  app->m_pRecentFileList->WriteList();
  EXPECT_EQ(CString(held.c_str()), app->GetProfileString("Recent File List", "File1", ""));
}

TEST_F(OzmiraAppTest, OtherFilesDispatchByExtension) {
  // A data file goes to the create-project page (none yet: nothing opens).
  EXPECT_EQ(nullptr, app->OpenDocumentFile((folders.Root() + "/table.csv").c_str()));
  // A template is imported only after the user agrees (the recording
  // handler answers OK, which is no Yes).
  EXPECT_EQ(nullptr, app->OpenDocumentFile((folders.Root() + "/t.oztemplate").c_str()));
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Do you want to import this template to the template directory?", boxes[0]);
  int imported = 0;
  app->SetTemplateImporter([&](const char*, bool application) {
    ++imported;
    return application ? 2 : 0;
  });
  boxes.clear();
  app->OpenDocumentFile((folders.Root() + "/t.OZTEMPLATE").c_str());
  EXPECT_EQ(0, imported);
  OvSetMessageBoxHandler(&HeadlessMessageBox);  // Yes to the question
  std::FILE* sink = std::tmpfile();
  std::FILE* before = SetHeadlessOutput(sink);
  app->OpenDocumentFile((folders.Root() + "/a.ozapplication").c_str());
  SetHeadlessOutput(before);
  std::fclose(sink);
  EXPECT_EQ(1, imported);
  EXPECT_EQ(CString(""), app->GetProfileString("Settings", "SelectedApplication", "unset"));
  // The project path with no project open: "" (and the document exists now).
  EXPECT_EQ(CString(""), app->GetProjectPath());
  EXPECT_NE(nullptr, GetCurrentDocument(false));
}

// Both roads of the README to an application package end in the folder
// the application choice reads, with the program's own application object
// running (whose data folder is a versioned one): the package copied into
// "$XDG_DATA_HOME/Ozmira/Templates" by hand, and the package given to the
// program and imported.
TEST_F(OzmiraAppTest, APackageCopiedOrImportedIntoTheReadmesFolderIsOfferedByFileNew) {
  const std::string readmeFolder = folders.Data() + "/Ozmira/Templates";
  EXPECT_EQ(readmeFolder + "/", std::string(app->GetTemplatesFolder().GetString()));
  EXPECT_EQ(readmeFolder, std::string(GetTemplatesFolder().GetString()));

  ApplicationRegistry& registry = ApplicationRegistry::Instance();
  const CString previousFolder = registry.folder;
  InMemoryProfileStore profile;
  SetApplicationProfileStore(&profile);
  struct Restore {
    ApplicationRegistry& registry;
    CString folder;
    ~Restore() {
      SetApplicationProfileStore(nullptr);
      registry.folder = folder;
      registry.Reload();
    }
  } restore{registry, previousFolder};

  // 1. Copied by hand before the start: the start-up's reading of the
  // folder the program names finds it.
  std::filesystem::create_directories(readmeFolder);
  std::filesystem::copy_file(OZ_EXAMPLE_APPLICATION, readmeFolder + "/Iris.ozapplication");
  CopyApplications(registry, app->GetTemplatesFolder(), (folders.Root() + "/no-program").c_str());
  EXPECT_NE(nullptr, registry.FindByName("Iris Flowers")) << registry.packages.size() << " packages in "
                                                          << registry.folder.GetString();

  // 2. Given to the program and imported: the copy lands where the next
  // File New looks.
  std::filesystem::remove(readmeFolder + "/Iris.ozapplication");
  registry.Reload();
  ASSERT_EQ(nullptr, registry.FindByName("Iris Flowers"));
  EXPECT_EQ(0, ImportTemplateFile(OZ_EXAMPLE_APPLICATION, true));
  EXPECT_TRUE(std::filesystem::exists(readmeFolder + "/Iris.ozapplication"));
  registry.Reload();
  EXPECT_NE(nullptr, registry.FindByName("Iris Flowers"));
}

}  // namespace
