// Resizable dialogs, sheets and form views resized through the driver: the
// controls land where their anchors put them, computed here by hand.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"

#include "platform/window/DialogTemplate.h"
#include "platform/window/ResizableLayout.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

constexpr UINT kIdd = 4700;
constexpr UINT kIdPage = 4701;
constexpr UINT kIdForm = 4702;
constexpr int kName = 2001, kList = 2002, kNote = 2003, kCentre = 2005, kFree = 2006;

// 200 x 120 dialog units: 300 x 195 pixels. Each control's pixel rectangle
// is noted beside it.
void RegisterTemplates() {
  using ui::WidgetKind;
  ui::DialogTemplate t;
  t.id = kIdd;
  t.caption = "Resizable";
  t.rect = CRect(0, 0, 200, 120);
  const DWORD child = WS_CHILD | WS_VISIBLE;
  t.controls = {
      {WidgetKind::Edit, static_cast<UINT>(kName), "", CRect(5, 5, 195, 17), child, ui::AnchorTopLeft},  // 8,8,293,28
      {WidgetKind::ListBox, static_cast<UINT>(kList), "", CRect(5, 20, 195, 95), child,
       ui::AnchorTopLeft},                                                                               // 8,33,293,154
      {WidgetKind::Static, static_cast<UINT>(kNote), "note", CRect(5, 100, 80, 110), child,
       ui::AnchorTopLeft},                                                                     // 8,163,120,179
      {WidgetKind::Button, IDOK, "OK", CRect(90, 100, 140, 114), child, ui::AnchorTopLeft},      // 135,163,210,185
      {WidgetKind::Button, static_cast<UINT>(kCentre), "C", CRect(130, 50, 170, 62), child,
       ui::AnchorTopLeft},                                                                     // 195,81,255,101
      // Not anchored by the layout: its template anchor keeps it at the
      // right edge.
      {WidgetKind::Static, static_cast<UINT>(kFree), "", CRect(150, 70, 190, 80), child,
       ui::AnchorTop | ui::AnchorRight},                                                       // 225,114,285,130
  };
  ui::DialogTemplates::Register(t);
  ui::DialogTemplate page;
  page.id = kIdPage;
  page.rect = CRect(0, 0, 160, 80);  // 240 x 130
  page.style = WS_CHILD;
  page.controls = {{WidgetKind::ListBox, static_cast<UINT>(kList), "", CRect(4, 4, 156, 76), child, ui::AnchorTopLeft}};
  ui::DialogTemplates::Register(page);
  ui::DialogTemplate form = page;
  form.id = kIdForm;
  ui::DialogTemplates::Register(form);
}

class AnchoredDialog : public CResizableDialog {
public:
  AnchoredDialog() : CResizableDialog(kIdd) {}
  BOOL OnInitDialog() override {
    CResizableDialog::OnInitDialog();
    AddAnchor(kName, TOP_LEFT, TOP_RIGHT);
    AddAnchor(kList, TOP_LEFT, BOTTOM_RIGHT);
    AddAnchor(kNote, BOTTOM_LEFT, BOTTOM_CENTER);
    AddAnchor(IDOK, BOTTOM_RIGHT);
    AddAnchor(kCentre, CSize(50, 50));
    EnableSaveRestore("WindowPos\\Anchored");
    return TRUE;
  }
};

CRect RectOf(CWnd& dialog, int id) { return ui::test::Driver::Find(dialog, id)->GetRectInParent(); }

class ResizableTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterTemplates();
    CResizableState::ForgetSavedPlacements();
  }
  ui::test::Driver driver;
};

TEST_F(ResizableTest, AnchorsPlaceTheControlsOfAResizedDialog) {
  AnchoredDialog dialog;
  bool ran = false;
  driver.ScriptModal(kIdd, [&](CDialog& d) {
    ran = true;
    CRect w;
    d.GetWindowRect(&w);
    ASSERT_EQ(w.Size(), CSize(300, 195));
    // 100 wider, 60 higher: points at 0 %, 50 % and 100 % move by 0, 50
    // (or the half of 255 rounded down: 127 against 97) and 100.
    driver.Resize(d, 400, 255);
    EXPECT_EQ(RectOf(d, kName), CRect(8, 8, 393, 28));
    EXPECT_EQ(RectOf(d, kList), CRect(8, 33, 393, 214));
    EXPECT_EQ(RectOf(d, kNote), CRect(8, 223, 170, 239));
    EXPECT_EQ(RectOf(d, IDOK), CRect(235, 223, 310, 245));
    EXPECT_EQ(RectOf(d, kCentre), CRect(245, 111, 305, 131));
    EXPECT_EQ(RectOf(d, kFree), CRect(325, 114, 385, 130));
    // The grip sits in the new corner.
    EXPECT_EQ(dialog.GetSizeGripRect(),
              CRect(400 - GetSystemMetrics(SM_CXVSCROLL), 255 - GetSystemMetrics(SM_CYHSCROLL), 400, 255));
    // Never smaller than the template: back to the first places.
    driver.Resize(d, 100, 100);
    d.GetWindowRect(&w);
    EXPECT_EQ(w.Size(), CSize(300, 195));
    EXPECT_EQ(RectOf(d, kName), CRect(8, 8, 293, 28));
    EXPECT_EQ(RectOf(d, kNote), CRect(8, 163, 120, 179));
    EXPECT_EQ(RectOf(d, kCentre), CRect(195, 81, 255, 101));
    // A removed anchor leaves its control where it is.
    EXPECT_TRUE(dialog.RemoveAnchor(static_cast<UINT>(kList)));
    EXPECT_FALSE(dialog.RemoveAnchor(static_cast<UINT>(kList)));
    driver.Resize(d, 350, 195);
    EXPECT_EQ(RectOf(d, kList), CRect(8, 33, 293, 154));
    EXPECT_EQ(RectOf(d, kName), CRect(8, 8, 343, 28));
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(ran);
}

TEST_F(ResizableTest, TheSizeComesBackAtTheNextOpening) {
  {
    AnchoredDialog dialog;
    driver.ScriptModal(kIdd, [&](CDialog& d) {
      driver.Resize(d, 420, 260);
      driver.Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
  }
  AnchoredDialog again;
  CSize size;
  CRect list;
  driver.ScriptModal(kIdd, [&](CDialog& d) {
    CRect w;
    d.GetWindowRect(&w);
    size = w.Size();
    list = RectOf(d, kList);
    d.EndDialog(IDCANCEL);
  });
  again.DoModal();
  EXPECT_EQ(size, CSize(420, 260));
  EXPECT_EQ(list, CRect(8, 33, 413, 219));
}

// The placement in the application's profile: a second process (this test
// program run again for the one disabled case below) opens the dialog at the
// size the first left, and leaves its own for the first to read.
constexpr const char* kFolderVariable = "OZ_RESIZABLE_PROFILE_FOLDER";

void UseProfile(CWinApp& app) {
  app.SetRegistryKey("Nordveil");
  app.m_pszProfileName = "Ozmira\\1.0";
}

CSize OpenAndResize(ui::test::Driver& driver, int cx, int cy) {
  AnchoredDialog dialog;
  CSize opened;
  driver.ScriptModal(kIdd, [&](CDialog& d) {
    CRect w;
    d.GetWindowRect(&w);
    opened = w.Size();
    driver.Resize(d, cx, cy);
    driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  return opened;
}

// Runs this program's case name in a child with the store's folder; the
// child's exit status is its verdict.
int RunChild(const std::string& folder, const char* caseName) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv(kFolderVariable, folder.c_str(), 1);
    const std::string filter = std::string("--gtest_filter=ResizableTest.") + caseName;
    const char* args[] = {"platform_window_tests", filter.c_str(), "--gtest_also_run_disabled_tests", nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(args));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(ResizableTest, DISABLED_SecondProcessOpensAtTheStoredSize) {
  const char* folder = std::getenv(kFolderVariable);
  ASSERT_NE(folder, nullptr);
  OvRegistryStore::SetFolder(folder);
  {
    CWinApp app("Ozmira");
    UseProfile(app);
    EXPECT_EQ(OpenAndResize(driver, 450, 280), CSize(420, 260));
  }
  OvRegistryStore::SetFolder("");
}

TEST_F(ResizableTest, ThePlacementLivesInTheProfileAcrossProcesses) {
  char pattern[] = "/tmp/ozresizableXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string folder = pattern;
  OvRegistryStore::SetFolder(folder);
  {
    CWinApp app("Ozmira");
    UseProfile(app);
    EXPECT_EQ(OpenAndResize(driver, 420, 260), CSize(300, 195));
    // Not the process's memory: the placement is the profile's entry.
    CResizableState::ForgetSavedPlacements();
    const CString text = app.GetProfileString("windowpos\\ANCHORED", "WindowRect", "");
    int l = 0, t = 0, r = 0, b = 0, shown = -1;
    ASSERT_EQ(std::sscanf(text.GetString(), "%d,%d,%d,%d,%d", &l, &t, &r, &b, &shown), 5) << text.GetString();
    EXPECT_EQ(CSize(r - l, b - t), CSize(420, 260));
    EXPECT_EQ(shown, 1);

    ASSERT_EQ(RunChild(folder, "DISABLED_SecondProcessOpensAtTheStoredSize"), 0);
    // What the child wrote, read from the file again.
    OvRegistryStore::SetFolder(folder);
    EXPECT_EQ(OpenAndResize(driver, 430, 270), CSize(450, 280));
  }
  OvRegistryStore::SetFolder("");
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// A dialog kept open for the whole process, as the program's one settings
// window is: it goes only with the static objects at exit, and saves its
// placement then.
class KeptDialog : public AnchoredDialog {
public:
  ~KeptDialog() override {
    if (GetSafeHwnd()) DestroyWindow();
  }
};

KeptDialog& TheKeptDialog() {
  static KeptDialog dialog;
  return dialog;
}

// Run alone in a child: nothing before it has touched the placements. A
// window opened and closed first stands for the program's other windows,
// which set the window layer up; the kept dialog is made before any other
// resizable window has saved its placement, and opened after one has.
TEST(ResizableKeptDialog, DISABLED_StaysOpenUntilTheProcessEnds) {
  RegisterTemplates();
  {
    CWnd first;
    ASSERT_TRUE(first.CreateEx(0, "", "", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    first.DestroyWindow();
  }
  KeptDialog& kept = TheKeptDialog();
  {
    AnchoredDialog other;
    ASSERT_TRUE(other.Create(kIdd));
    other.DestroyWindow();
  }
  ASSERT_TRUE(kept.Create(kIdd));
  ASSERT_NE(kept.GetSafeHwnd(), nullptr);
}

TEST_F(ResizableTest, AWindowKeptForTheProcessSavesItsPlacementAtExitIntoALiveStore) {
  // Freed memory is filled in the child (and not kept in the per-thread
  // cache, which skips the filling), so a write into a store that is already
  // gone takes the child down instead of passing unseen.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=0", 1);
    ::setenv("MALLOC_PERTURB_", "165", 1);
    const char* args[] = {"platform_window_tests", "--gtest_filter=ResizableKeptDialog.*",
                          "--gtest_also_run_disabled_tests", nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(args));
    ::_exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

class AnchoredPage : public CResizablePage {
public:
  AnchoredPage() : CResizablePage(kIdPage) {}
  BOOL OnInitDialog() override {
    CResizablePage::OnInitDialog();
    AddAnchor(kList, TOP_LEFT, BOTTOM_RIGHT);
    return TRUE;
  }
};

TEST_F(ResizableTest, ASheetGivesItsPagesTheGrowth) {
  CResizableSheet sheet("Sheet");
  AnchoredPage page;
  sheet.AddPage(&page);
  CRect before, after, list;
  driver.ScriptSheet([&](CPropertySheet& s) {
    before = page.GetRectInParent();
    CRect w;
    s.GetWindowRect(&w);
    driver.Resize(s, w.Width() + 50, w.Height() + 30);
    after = page.GetRectInParent();
    list = RectOf(page, kList);
    s.PressButton(PSBTN_CANCEL);
  });
  sheet.DoModal();
  EXPECT_EQ(after, CRect(before.left, before.top, before.right + 50, before.bottom + 30));
  // 4,4,156,76 dialog units: 6,7,234,124 pixels, stretched with the page.
  EXPECT_EQ(list, CRect(6, 7, 284, 154));
}

TEST_F(ResizableTest, AFormViewLaysOutItsTemplate) {
  CWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "frame", WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
  class Form : public CResizableFormView {
  public:
    Form() : CResizableFormView(kIdForm) {}
    void OnInitialUpdate() override {
      CResizableFormView::OnInitialUpdate();
      AddAnchor(kList, TOP_LEFT, BOTTOM_RIGHT);
    }
  } form;
  ASSERT_TRUE(form.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 240, 130), &frame, 1));
  form.OnInitialUpdate();
  EXPECT_EQ(form.GetTotalSize(), CSize(240, 130));
  form.MoveWindow(0, 0, 340, 200);
  EXPECT_EQ(RectOf(form, kList), CRect(6, 7, 334, 194));
}

}  // namespace
