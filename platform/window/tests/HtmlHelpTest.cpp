// Compiled help: requests resolved against a help file the test compiles
// with chmcmd.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/ChmFile.h"
#include "platform/window/BasicControls.h"
#include "platform/window/HtmlHelp.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Builds a small help project in a temporary folder of its own for each test, compiles it and
// deletes the folder afterwards. The tests get the result through m_chm.
class HtmlHelpTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip here leaves m_folder empty; TearDown still runs and relies on that to delete nothing.
    if (std::system("command -v chmcmd >/dev/null 2>&1") != 0) GTEST_SKIP() << "chmcmd (fp-utils) is not installed";
    // mkdtemp overwrites the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/ozchmXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_folder = pattern;
    fs::create_directories(m_folder / "topics");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before chmcmd reads them. A context number reaches its page in two steps: 1200 is
    // IDH_SECOND in [MAP], and [ALIAS] gives that topics/second.htm.
    std::ofstream(m_folder / "help.hhp") << "[OPTIONS]\nCompiled file=help.chm\nDefault topic=index.htm\n"
                                            "Title=Test help\nLanguage=0x409\n\n[FILES]\nindex.htm\n"
                                            "topics/second.htm\npopups.txt\n\n[ALIAS]\nIDH_SECOND=topics/second.htm\n"
                                            "IDH_INDEX=index.htm\n\n[MAP]\n#define IDH_SECOND 1200\n#define IDH_INDEX 7\n";
    std::ofstream(m_folder / "index.htm") << "<html><head><title>Start</title></head><body><p>Start page</p></body></html>";
    std::ofstream(m_folder / "topics" / "second.htm")
        << "<html><head><title>Second</title></head><body><p>Second topic</p></body></html>";
    std::ofstream(m_folder / "popups.txt") << ".topic 5001\nThe number of rows.\n.topic 5002\nThe name\nof the set.\n";
    // The project names its files relative to itself, hence the change of folder first.
    const std::string command = "cd '" + m_folder.string() + "' && chmcmd help.hhp >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    m_chm = (m_folder / "help.chm").string();
    // The request log outlives a single test; without clearing it, the counts and indexes checked
    // below would include earlier requests.
    OvClearHtmlHelpRequests();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
  }
  fs::path m_folder;
  std::string m_chm;
};

TEST_F(HtmlHelpTest, FileGivesPagesDefaultTopicAndContextMap) {
  OvChmFile chm;
  ASSERT_TRUE(chm.Open(m_chm));
  EXPECT_EQ(chm.DefaultTopic(), "/index.htm");
  EXPECT_EQ(chm.Title(), "Test help");
  EXPECT_EQ(chm.TopicOfContext(1200), "/topics/second.htm");
  EXPECT_EQ(chm.TopicOfContext(7), "/index.htm");
  // No [MAP] line has 8, so the answer is an empty string.
  EXPECT_EQ(chm.TopicOfContext(8), "");
  std::string page;
  // A backslash and a missing leading slash still find the page listed as /topics/second.htm.
  ASSERT_TRUE(chm.Read("topics\\second.htm", page));
  EXPECT_NE(page.find("Second topic"), std::string::npos);
  EXPECT_FALSE(chm.Read("/missing.htm", page));
  OvChmFile notHelp;
  EXPECT_FALSE(notHelp.Open((m_folder / "index.htm").string()));
  EXPECT_FALSE(notHelp.Read("/index.htm", page));
}

TEST_F(HtmlHelpTest, RequestsResolveToPagesAndPanes) {
  HtmlHelp(nullptr, m_chm.c_str(), HH_HELP_CONTEXT, 1200);
  // The part after ">" is the window name, and no topic in the last argument means the default
  // page.
  HtmlHelp(nullptr, (m_chm + ">main").c_str(), HH_DISPLAY_TOPIC, 0);
  HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("topics/second.htm"));
  HH_FTS_QUERY query;
  query.cbStruct = 32;
  HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
  HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_INDEX, 0);
  // Unknown numbers and pages, and files that are no help, show nothing.
  HtmlHelp(nullptr, m_chm.c_str(), HH_HELP_CONTEXT, 4242);
  HtmlHelp(nullptr, m_chm.c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("nothing.htm"));
  HtmlHelp(nullptr, (m_folder / "none.chm").c_str(), HH_DISPLAY_TOC, 0);
  HtmlHelp(nullptr, nullptr, HH_CLOSE_ALL, 0);
  const auto& requests = OvHtmlHelpRequests();
  // Nine calls were made; the unknown number, the missing page and the missing file leave no
  // entry, so the close request is at index 5.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].page, "/topics/second.htm");
  EXPECT_EQ(requests[1].page, "/index.htm");
  EXPECT_EQ(requests[1].windowName, "main");
  EXPECT_EQ(requests[2].page, "/topics/second.htm");
  EXPECT_EQ(requests[3].pane, "search");
  EXPECT_EQ(requests[4].pane, "index");
  EXPECT_EQ(requests[5].command, HH_CLOSE_ALL);
}

TEST_F(HtmlHelpTest, ControlPopupTakesItsTextThroughTheContextTable) {
  ui::test::Driver driver;
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, "", "dialog", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  CEdit name;
  ASSERT_TRUE(name.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 1002));
  // Pairs of control ID and popup topic, ended by two zeros: the edit control is 1002, which leads
  // to topic 5002.
  const DWORD table[] = {1001, 5001, 1002, 5002, 0, 0};
  HtmlHelp(name.GetSafeHwnd(), (m_chm + "::/popups.txt").c_str(), HH_TP_HELP_WM_HELP,
           reinterpret_cast<DWORD_PTR>(table));
  // Without a pair for 1002 nothing is logged, so the count below stays at one.
  const DWORD noEntry[] = {1001, 5001, 0, 0};
  HtmlHelp(name.GetSafeHwnd(), (m_chm + "::/popups.txt").c_str(), HH_TP_HELP_WM_HELP,
           reinterpret_cast<DWORD_PTR>(noEntry));
  ASSERT_EQ(OvHtmlHelpRequests().size(), 1u);
  // The line break inside the topic is kept, the one that ends it is not.
  EXPECT_EQ(OvHtmlHelpRequests()[0].popupText, "The name\nof the set.");
  name.DestroyWindow();
  parent.DestroyWindow();
}

}  // namespace
