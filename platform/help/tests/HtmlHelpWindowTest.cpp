// The help window over the HTML view, headless: topics, links inside the
// compiled file, web links not fetched, closing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/help/HtmlHelpWindow.h"
#include "platform/html/HtmlAddress.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/win/DefaultApplication.h"
#include "platform/testing/HelpProject.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

std::string BodyText(HtmlView* view) {
  if (view == nullptr || view->GetHtmlDocument() == nullptr || !view->GetHtmlDocument()->Body()) return std::string();
  const std::wstring text = view->GetHtmlDocument()->Body()->InnerText();
  return std::string(text.begin(), text.end());
}

class HtmlHelpWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!helpproject::HasCompiler()) GTEST_SKIP() << "chmcmd (fp-utils) is not installed";
    char pattern[] = "/tmp/ozhelpXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    ASSERT_TRUE(helpproject::Compile(m_folder, "Model help",
                                     "<html><body><p>Start page</p><a href=\"topics/second.htm\">next</a></body></html>",
                                     "<html><body><p>Second topic</p><a href=\"../index.htm#top\">back</a>"
                                     "<a href=\"https://example.org/\">web</a></body></html>"));
    m_chm = (m_folder / "help.chm").string();
    m_oldPath = getenv("PATH") ? getenv("PATH") : "";
    // No desktop handler: a web link must not start a browser here.
    setenv("PATH", (m_folder / "nobin").c_str(), 1);
    OvHtmlHelpWindow::Install();
  }
  void TearDown() override {
    OvHtmlHelpWindow::Uninstall();
    if (!m_oldPath.empty()) setenv("PATH", m_oldPath.c_str(), 1);
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  ui::test::Driver m_driver;
  fs::path m_folder;
  std::string m_chm;
  std::string m_oldPath;
};

TEST_F(HtmlHelpWindowTest, TopicsAndLinksComeFromTheCompiledFile) {
  OvHtmlHelpWindow* window = OvHtmlHelpWindow::Installed();
  ASSERT_NE(window, nullptr);
  const HWND shown = HtmlHelp(nullptr, m_chm.c_str(), HH_HELP_CONTEXT, 1200);
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(window->Frame(), nullptr);
  EXPECT_EQ(window->Frame()->GetSafeHwnd(), shown);
  CString title;
  window->Frame()->GetWindowText(title);
  EXPECT_EQ(title, CString("Model help"));
  EXPECT_EQ(window->Page(), "/topics/second.htm");
  EXPECT_NE(BodyText(window->View()).find("Second topic"), std::string::npos);

  // A relative link, resolved against the page as the browser does.
  HtmlView* view = window->View();
  const std::string back = HtmlResolveAddress(view->GetLocationURL().GetString(), "../index.htm#top");
  EXPECT_FALSE(view->FollowLink(back.c_str()));  // loaded from the file instead
  m_driver.Idle();
  EXPECT_EQ(window->Page(), "/index.htm");
  EXPECT_NE(BodyText(window->View()).find("Start page"), std::string::npos);

  // Web links are not fetched but go to the desktop's default application
  // (a stand-in here, which writes them down), and a page the file lacks
  // changes nothing.
  std::vector<std::string> opened;
  const OvDefaultApplicationLauncher before =
      OvSetDefaultApplicationLauncher([&opened](const std::string& uri, std::string&) {
        opened.push_back(uri);
        return true;
      });
  EXPECT_FALSE(view->FollowLink("https://example.org/"));
  EXPECT_FALSE(view->FollowLink("chm://help/missing.htm"));
  OvSetDefaultApplicationLauncher(before);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/"});
  m_driver.Idle();
  EXPECT_EQ(window->Page(), "/index.htm");

  HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
  EXPECT_EQ(window->Frame(), nullptr);
}

}  // namespace
