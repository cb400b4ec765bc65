// The compiled-help viewer control over a help file made with chmcmd: the
// default topic, context ids, "app:" links, history buttons and finding
// the file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "guicomponents/help/CHHCtrl.h"
#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlDocument.h"
#include "platform/testing/HelpProject.h"
#include "platform/win/Registry.h"
#include "platform/window/CDC.h"
#include "platform/window/CToolTipCtrl.h"
#include "platform/window/CWinApp.h"
#include "platform/window/GdiObjects.h"
#include "platform/window/tests/WindowPicture.h"
#include "platform/window/headless/Driver.h"

namespace helpctrltest {

namespace fs = std::filesystem;

// Counts the commands that reach it.
class CommandWindow : public CWnd {
public:
  std::vector<UINT> commands;
  // What a window holding the control does with the toolbar's commands.
  std::function<void(UINT)> forward;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    commands.push_back(LOWORD(wParam));
    if (forward) forward(LOWORD(wParam));
    return CWnd::OnCommand(wParam, lParam);
  }
};

class HelpCtrlTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!helpproject::HasCompiler()) GTEST_SKIP() << "chmcmd (fp-utils) is not installed";
    char pattern[] = "/tmp/ozhhctrlXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ASSERT_TRUE(helpproject::Compile(folder, "Test help",
                                     "<html><head><title>Start</title></head><body><p>Start page</p>"
                                     "<a href=\"APP:Refresh\">refresh</a></body></html>",
                                     "<html><head><title>Second</title></head><body><p>Second topic</p></body></html>"));
    chm = (folder / "help.chm").string();
    main.Create(nullptr, "main", WS_VISIBLE, CRect(0, 0, 400, 400), nullptr, 0);
    app.m_pMainWnd = &main;
    ASSERT_TRUE(help.Create(&main, CRect(0, 0, 400, 300), 0x1F, "/index.htm", true));
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  std::string Url(const char* topic) { return "its:" + chm + "::" + topic; }

  ui::test::Driver driver{false};
  CWinApp app{"HelpCtrlTestApp"};
  fs::path folder;
  std::string chm;
  CommandWindow main;
  CHHCtrl help;
};

TEST_F(HelpCtrlTest, TheDefaultTopicOpensAndContextIdsFindTheirTopics) {
  ASSERT_TRUE(help.SetChmFile(chm.c_str()));
  EXPECT_EQ(help.NavigateChm("/index.htm"), CHHCtrl::kOk);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));
  EXPECT_EQ(help.NavigateChm(1200u), CHHCtrl::kOk);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/topics/second.htm"));
  // A context id the file does not list: E_FAIL and the page stays.
  EXPECT_EQ(help.NavigateChm(4242u), CHHCtrl::kFail);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/topics/second.htm"));
}

TEST_F(HelpCtrlTest, WithoutAFileNothingNavigates) {
  EXPECT_EQ(help.NavigateChm("/index.htm"), CHHCtrl::kFileNotFound);
  EXPECT_EQ(help.NavigateChm(1200u), CHHCtrl::kPathNotFound);
  EXPECT_FALSE(help.SetChmFile("/no/such/help.chm"));
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_NE(driver.MessageBoxes()[0].text.find("Cannot find the \"/no/such/help.chm\" file."), std::string::npos);
}

// A copy of the help file whose directory names the object "from" as "to"
// (of the same length), so that the object is missing from the copy.
std::string WithoutObject(const std::string& chm, const std::string& from, const std::string& to) {
  std::ifstream in(chm, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t renamed = 0;
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()), ++renamed)
    bytes.replace(at, from.size(), to);
  const std::string copy = chm.substr(0, chm.size() - 4) + "-" + to.substr(2) + ".chm";
  std::ofstream(copy, std::ios::binary) << bytes;
  return renamed > 0 ? copy : std::string();
}

// The storage faults of the context table have their own results, and a
// table whose topic texts cannot be read still navigates, to the file.
TEST_F(HelpCtrlTest, AContextIdInAFileWithoutItsTablesGivesTheStorageFault) {
  const std::string noTable = WithoutObject(chm, "/#IVB", "/#IVZ");
  ASSERT_FALSE(noTable.empty());
  ASSERT_TRUE(help.SetChmFile(noTable.c_str()));
  EXPECT_EQ(help.NavigateChm(1200u), CHHCtrl::kFileNotFound);

  CHHCtrl other;
  ASSERT_TRUE(other.Create(&main, CRect(0, 0, 400, 300), 0x1F, "/index.htm", true));
  const std::string noStrings = WithoutObject(chm, "/#STRINGS", "/#STRINGZ");
  ASSERT_FALSE(noStrings.empty());
  ASSERT_TRUE(other.SetChmFile(noStrings.c_str()));
  EXPECT_EQ(other.NavigateChm(1200u), CHHCtrl::kOk);
  EXPECT_EQ(other.NavigateChm(4242u), CHHCtrl::kFail);
}

TEST_F(HelpCtrlTest, AppLinksRunTheirCommandAndCancelTheNavigation) {
  ASSERT_TRUE(help.SetChmFile(chm.c_str()));
  help.SetCmdMap({{"Refresh", 4101}});
  help.NavigateChm("/index.htm");
  EXPECT_FALSE(help.GetBrowser()->FollowLink("APP:Refresh"));
  EXPECT_FALSE(help.GetBrowser()->FollowLink("app:refresh"));  // names are exact
  driver.Idle();
  EXPECT_EQ(main.commands, std::vector<UINT>({4101}));
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));
  // A relative link inside a topic opens the topic beside it.
  help.GetBrowser()->FollowLink("topics/second.htm");
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/topics/second.htm"));
}

TEST_F(HelpCtrlTest, ButtonsAndHistory) {
  // Without a home argument there is no Home button.
  CHHCtrl plain;
  ASSERT_TRUE(plain.Create(&main, CRect(0, 0, 200, 200), 0x1F, nullptr, true));
  ASSERT_EQ(plain.GetButtons().size(), 4u);
  EXPECT_EQ(plain.GetButtons()[0].command, CHHCtrl::kBack);
  EXPECT_EQ(plain.GetButtons()[0].text, "Back");

  ASSERT_TRUE(help.SetChmFile(chm.c_str()));
  ASSERT_EQ(help.GetButtons().size(), 5u);
  help.OnCommand(CHHCtrl::kHome);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));
  EXPECT_FALSE(help.GetButtons()[1].enabled);  // nothing to go back to
  help.NavigateChm(1200u);
  EXPECT_TRUE(help.GetButtons()[1].enabled);
  help.OnCommand(CHHCtrl::kBack);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));
  EXPECT_FALSE(help.GetButtons()[1].enabled);
  EXPECT_TRUE(help.GetButtons()[2].enabled);
  help.OnCommand(CHHCtrl::kForward);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/topics/second.htm"));
}

// The colours found inside rect of the row as it paints itself.
std::set<COLORREF> ColoursIn(CHHToolBar& bar, const CRect& rect) {
  windowtest::WindowPicture picture(bar);
  std::set<COLORREF> colours;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) colours.insert(picture.dc.GetPixel(x, y));
  return colours;
}

// The row of buttons is a window of its own above the pages: grey images
// at rest, the coloured image under the pointer, nothing of the images'
// magenta; a click on an enabled button sends its command to the window
// the control was made in, which hands it to the control.
TEST_F(HelpCtrlTest, TheButtonRowIsDrawnAndItsClicksRunTheButtons) {
  main.forward = [&](UINT id) {
    if (id >= CHHCtrl::kHome && id <= CHHCtrl::kClose) help.OnCommand(id);
  };
  ASSERT_TRUE(help.SetChmFile(chm.c_str()));
  CHHToolBar* bar = help.GetToolBarCtrl();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(bar->HasImages()) << "bitmaps 16266 and 16262";
  EXPECT_EQ(bar->GetRectInParent(), CRect(0, 0, 400, CHHCtrl::kToolBarHeightWithTexts));
  EXPECT_EQ(help.GetBrowser()->GetRectInParent().top, CHHCtrl::kToolBarHeightWithTexts + 2);

  const CRect home = bar->GetButtonRect(0), back = bar->GetButtonRect(1);
  const COLORREF greyRoof = RGB(96, 96, 96), redRoof = RGB(170, 40, 30), magenta = RGB(255, 0, 255);
  std::set<COLORREF> rest = ColoursIn(*bar, home);
  EXPECT_TRUE(rest.count(greyRoof));
  EXPECT_FALSE(rest.count(redRoof));
  EXPECT_FALSE(rest.count(magenta));

  driver.MoveMouse(*bar, home.CenterPoint());
  EXPECT_EQ(bar->GetHotButton(), 0);
  std::set<COLORREF> hot = ColoursIn(*bar, home);
  EXPECT_TRUE(hot.count(redRoof));
  EXPECT_FALSE(hot.count(magenta));
  // Back has nothing to go back to: disabled, it lights up for nobody.
  driver.MoveMouse(*bar, back.CenterPoint());
  EXPECT_EQ(bar->GetHotButton(), -1);

  driver.PressMouse(*bar, back.CenterPoint());
  driver.ReleaseMouse(*bar, back.CenterPoint());
  EXPECT_TRUE(main.commands.empty()) << "a disabled button sends nothing";
  driver.PressMouse(*bar, home.CenterPoint());
  driver.ReleaseMouse(*bar, home.CenterPoint());
  ASSERT_EQ(main.commands, std::vector<UINT>{CHHCtrl::kHome});
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));
  help.NavigateChm(1200u);
  // Back is enabled now; a press let go beside it does nothing.
  driver.PressMouse(*bar, back.CenterPoint());
  driver.ReleaseMouse(*bar, CPoint(back.right + 200, back.top));
  EXPECT_EQ(main.commands.size(), 1u);
  driver.PressMouse(*bar, back.CenterPoint());
  driver.ReleaseMouse(*bar, back.CenterPoint());
  EXPECT_EQ(main.commands.back(), CHHCtrl::kBack);
  EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm"));

  // Each button's name is its tip.
  TOOLINFO info{};
  EXPECT_EQ(bar->OnToolHitTest(bar->GetButtonRect(2).CenterPoint(), &info), INT_PTR{CHHCtrl::kForward});
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, "Forward");
  std::free(info.lpszText);
  EXPECT_EQ(bar->OnToolHitTest(CPoint(390, 10), nullptr), -1);

  // Without texts the row is 28 pixels high and its buttons narrower.
  CHHCtrl narrow;
  ASSERT_TRUE(narrow.Create(&main, CRect(0, 0, 300, 200), 0x06, nullptr, false));
  ASSERT_NE(narrow.GetToolBarCtrl(), nullptr);
  EXPECT_EQ(narrow.GetToolBarCtrl()->GetRectInParent().Height(), CHHCtrl::kToolBarHeight);
  EXPECT_EQ(narrow.GetToolBarCtrl()->GetButtonRect(0).Width(), CHHToolBar::kButtonWidth);
  CHHCtrl none;
  ASSERT_TRUE(none.Create(&main, CRect(0, 0, 300, 200), 0, nullptr, false));
  EXPECT_EQ(none.GetToolBarCtrl(), nullptr);
  EXPECT_EQ(none.GetBrowser()->GetRectInParent().top, 0);
}

// A control that writes down the browser's events it is told of.
class EventsCtrl : public CHHCtrl {
public:
  std::vector<std::string> events;
  void OnNavigateComplete2(const CString& url) override { events.push_back("navigated " + Topic(url)); }
  void OnDownloadBegin() override { events.push_back("download begins"); }
  void OnDownloadComplete() override { events.push_back("download complete"); }
  void OnTitleChange(const CString& title) override { events.push_back(std::string("title ") + title.GetString()); }
  void OnPropertyChange(const CString& name) override { events.push_back(std::string("property ") + name.GetString()); }
  void OnVisible(bool visible) override { events.push_back(visible ? "shown" : "hidden"); }

private:
  static std::string Topic(const CString& url) {
    const std::string text = url.GetString();
    return text.substr(text.rfind("::") == std::string::npos ? 0 : text.rfind("::") + 2);
  }
};

int printedByExec = 0;

TEST_F(HelpCtrlTest, TheBrowsersEventsAndPropertiesReachTheControl) {
  EventsCtrl events;
  ASSERT_TRUE(events.Create(&main, CRect(0, 0, 300, 200), 0x1F, "/index.htm", false));
  ASSERT_TRUE(events.SetChmFile(chm.c_str()));
  ASSERT_EQ(events.NavigateChm(1200u), CHHCtrl::kOk);
  EXPECT_EQ(events.events, (std::vector<std::string>{"download begins", "navigated /topics/second.htm",
                                                     "download complete", "title Second"}));
  EXPECT_STREQ(events.GetLocationName(), "Second");
  ASSERT_EQ(events.Navigate2(Url("/index.htm").c_str(), 0, nullptr, "X-Ignored: 1\r\n", "a=1", 3), CHHCtrl::kOk);
  EXPECT_STREQ(events.GetLocationName(), "Start");
  ASSERT_EQ(events.NavigateChm(1200u), CHHCtrl::kOk);
  // Refresh shows the same page again, without a step in the history.
  events.events.clear();
  events.Refresh();
  EXPECT_EQ(events.events, (std::vector<std::string>{"download begins", "navigated /topics/second.htm",
                                                     "download complete", "title Second"}));
  EXPECT_FALSE(events.CanGoForward());
  events.GoBack();
  EXPECT_STREQ(events.GetLocationName(), "Start") << "one step back is the page before, not the same again";
  events.GoForward();

  events.events.clear();
  events.PutProperty("zoom", 120L);
  events.PutProperty("name", "help");
  CString value;
  EXPECT_TRUE(events.GetProperty("zoom", value));
  EXPECT_STREQ(value, "120");
  EXPECT_STREQ(events.GetProperty("name"), "help");
  EXPECT_FALSE(events.GetProperty("absent", value));
  events.SetVisible(false);
  EXPECT_FALSE(events.GetVisible());
  events.SetVisible(true);
  EXPECT_EQ(events.events, (std::vector<std::string>{"property zoom", "property name", "hidden", "shown"}));
  // The browser's commands by their OLE numbers.
  CHtmlView::SetPrintHandler([](HtmlView&) { ++printedByExec; });
  printedByExec = 0;
  EXPECT_EQ(events.QueryStatusWB(6), 3);
  EXPECT_EQ(events.QueryStatusWB(99), 0);
  EXPECT_EQ(events.ExecWB(6), CHHCtrl::kOk);
  EXPECT_EQ(printedByExec, 1);
  EXPECT_EQ(events.ExecWB(17), CHHCtrl::kOk);
  const auto range = events.GetBrowser()->GetHtmlDocument()->CreateRange();
  EXPECT_EQ(range ? HtmlUtf8FromWide(range->Text()) : std::string(), "Second topic");
  EXPECT_EQ(events.ExecWB(99), CHHCtrl::kNotSupported);
  CHtmlView::SetPrintHandler(nullptr);
  // The browser's place is the control's area below the button row.
  EXPECT_EQ(events.GetTop(), CHHCtrl::kToolBarHeight + 2);
  events.SetHeight(100);
  EXPECT_EQ(events.GetHeight(), 100);
}

TEST_F(HelpCtrlTest, FindingTheFile) {
  CString path;
  EXPECT_TRUE(CHHCtrl::FindChmFile(chm.c_str(), path));
  EXPECT_EQ(std::string(path.GetString()), chm);
  // A relative name that is not there as given is looked for by its last
  // part in the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  EXPECT_TRUE(CHHCtrl::FindChmFile("no/such\\folder/help.chm", path));
  fs::current_path(before);
  EXPECT_EQ(fs::path(path.GetString()), folder / "help.chm");
  EXPECT_FALSE(CHHCtrl::FindChmFile("missing-help.chm", path));
  EXPECT_EQ(CHHCtrl::AddTrailingBackslash("C:"), "C:");
  EXPECT_EQ(CHHCtrl::AddTrailingBackslash("a/"), "a/");
  EXPECT_EQ(CHHCtrl::AddTrailingBackslash("a"), "a\\");

  // The "Help" folder of the system's shared folder the setup registered.
  CString shared;
  OvRegistryStore::SetFolder((folder / "settings").string(), true);
  EXPECT_FALSE(CHHCtrl::GetRegWindowsDirectory(shared));
  HKEY setup = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Setup", &setup),
            ERROR_SUCCESS);
  const std::string sharedDir = (folder / "shared").string();
  RegSetValueEx(setup, "SharedDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(sharedDir.c_str()),
                static_cast<DWORD>(sharedDir.size() + 1));
  RegCloseKey(setup);
  fs::create_directories(folder / "shared" / "Help");
  fs::copy_file(chm, folder / "shared" / "Help" / "shared-help.chm");
  EXPECT_TRUE(CHHCtrl::GetRegWindowsDirectory(shared));
  EXPECT_EQ(std::string(shared.GetString()), sharedDir);
  const bool found = CHHCtrl::FindChmFile("shared-help.chm", path);
  OvRegistryStore::SetFolder("");
  ASSERT_TRUE(found);
  EXPECT_EQ(fs::path(path.GetString()), folder / "shared" / "Help" / "shared-help.chm");

  const char text[] = "a\\b\\c";
  EXPECT_EQ(CHHCtrl::StrChr(text, '\\'), text + 1);
  EXPECT_EQ(CHHCtrl::StrRChr(text, '\\'), text + 3);
  EXPECT_EQ(CHHCtrl::StrChr(text, '/'), nullptr);
  EXPECT_EQ(CHHCtrl::StrRChr(text, '/'), nullptr);
}

// The control shows its own context menu over the browser and when asked for
// one itself; each command acts on the shown topic.
TEST_F(HelpCtrlTest, TheContextMenuReplacesTheBrowsersAndEachCommandActs) {
  ASSERT_TRUE(help.SetChmFile(chm.c_str()));
  help.NavigateChm("/index.htm");
  help.NavigateChm(1200u);
  static int printed = 0;
  printed = 0;
  CHtmlView::SetPrintHandler([](HtmlView&) { ++printed; });
  auto selectedText = [this] {
    const auto range = help.GetBrowser()->GetHtmlDocument()->CreateRange();
    return range ? HtmlUtf8FromWide(range->Text()) : std::string();
  };
  const std::vector<std::string> items = {"&Back#16269",      "&Copy#57634", "&Select All#57642",
                                          "Save &As...#57604", "Find#57636",  "&Print...#57607"};
  // A right button released over the browser, then the control's own menu
  // message: the same menu both times.
  struct Case {
    UINT command;
    bool overBrowser;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {57642, true, [&] { EXPECT_EQ(selectedText(), "Second topic"); }},
      {57607, false, [&] { EXPECT_EQ(printed, 1); }},
      {CHHCtrl::kBackCommand, true,
       [&] { EXPECT_EQ(std::string(help.GetLocationURL().GetString()), Url("/index.htm")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t shown = driver.PopupMenus().size();
    driver.ChoosePopupCommand(c.command);
    if (c.overBrowser) {
      MSG up{};
      up.hwnd = help.GetBrowser()->GetSafeHwnd();
      up.message = WM_RBUTTONUP;
      up.pt = CPoint(20, 60);
      EXPECT_TRUE(help.GetBrowser()->PreTranslateMessage(&up));
    } else {
      help.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(help.GetSafeHwnd()), MAKELPARAM(20, 60));
    }
    driver.Idle();
    ASSERT_EQ(driver.PopupMenus().size(), shown + 1);
    EXPECT_EQ(driver.PopupMenus().back(), items);
    c.check();
  }
  // The print and select-all commands sent to the control reach the browser.
  help.GetBrowser()->GetHtmlDocument()->ClearSelection();
  help.SendMessage(WM_COMMAND, 57642, 0);
  const std::string all = selectedText();
  EXPECT_EQ(all.rfind("Start page", 0), 0u) << all;
  EXPECT_NE(all.find("refresh"), std::string::npos) << all;
  help.SendMessage(WM_COMMAND, 57607, 0);
  EXPECT_EQ(printed, 2);
  CHtmlView::SetPrintHandler(nullptr);
}

}  // namespace helpctrltest
