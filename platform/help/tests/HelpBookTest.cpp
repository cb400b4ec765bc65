// The help book and the help window's panes, headless: a guide of HTML
// pages in a folder (its sections, index and search), the pages a link
// may reach, and the panes driven as a user drives them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/help/HelpBook.h"
#include "platform/help/HtmlHelpWindow.h"
#include "platform/testing/HelpProject.h"
#include "platform/window/BarControls.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Writes a small guide into a fresh temporary folder for each test. The expected titles, counts
// and rankings below all follow from the words of these pages, so a change to them must be carried
// through the tests.
class HelpBookTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable
    // array and not a literal.
    char pattern[] = "/tmp/ozhelpbookXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_root = pattern;
    m_guide = m_root / "guide";
    fs::create_directories(m_guide / "more");
    // Covers the cases the reader has to tell apart: text before the first heading, a style sheet,
    // headings nested in a div, and links to another page, out of the folder, to the web and to a
    // place on the same page.
    Write(m_guide / "index.html",
          "<html><head><title>Test Guide</title><style>h1 { color: red }</style></head><body>"
          "<p>Opening words.</p>"
          "<h1 id=\"top\">Test Guide</h1><p>Read this <dfn>first</dfn>.</p>"
          "<div class=\"chapter\"><h2 id=\"plots\">Reading the plots</h2>"
          "<p>The <dfn>Loadings</dfn> plot shows the variables; the scores plot the observations.</p>"
          "<h3 id=\"dmodx\">Distance to the model</h3><p>DModX is the residual distance. DModX above Dcrit.</p></div>"
          "<h2 id=\"report\">Making a report</h2><p>Templates make pages.</p>"
          "<a href=\"more/second.html#part\">next</a> <a href=\"../outside.html\">out</a> "
          "<a href=\"https://example.org/\">web</a> <a href=\"#plots\">here</a></body></html>");
    // The link back to the index page makes a cycle, so reading the pages must end although they
    // lead to each other. The third page is reached only through this one.
    Write(m_guide / "more" / "second.html",
          "<html><body><h2 id=\"part\">Second page</h2><p>Loadings again, and a <dfn>apple</dfn>.</p>"
          "<a href=\"../index.html\">back</a> <a href=\"third.html\">third</a></body></html>");
    // No headings: one section named by the page's title.
    Write(m_guide / "more" / "third.html", "<html><head><title>Third</title></head><body><p>Plain.</p></body></html>");
    // If this page were read, its heading would add a section and fail the count.
    Write(m_guide / "unlinked.html", "<html><body><h2>Never reached</h2></body></html>");
    // This file really exists one level above the guide, so leaving it out is due to the folder
    // rule and not to a missing file.
    Write(m_root / "outside.html", "<html><body><h2>Outside</h2></body></html>");
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // clean-up.
    std::error_code ignored;
    if (!m_root.empty()) fs::remove_all(m_root, ignored);
  }
  // The temporary stream closes at the end of the statement, so the file is complete before a book
  // reads it.
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

  // Keeps the order of the indexes, so comparing titles checks the ranking as well as the hits.
  static std::vector<std::string> Titles(const OvHelpBook& book, const std::vector<std::size_t>& sections) {
    std::vector<std::string> titles;
    for (std::size_t s : sections) titles.push_back(book.Sections()[s].title);
    return titles;
  }

  fs::path m_root, m_guide;
};

TEST_F(HelpBookTest, FolderGuideListsItsLinkedPagesAndTheirSections) {
  OvHelpBook book;
  ASSERT_TRUE(book.Open(m_guide.string()));
  EXPECT_EQ(book.DefaultTopic(), "/index.html");
  EXPECT_EQ(book.Title(), "Test Guide");
  // The pages the default page leads to, once each; never one outside the
  // folder, nor one that no link reaches.
  EXPECT_EQ(book.Pages(), (std::vector<std::string>{"/index.html", "/more/second.html", "/more/third.html"}));

  const std::vector<OvHelpSection>& sections = book.Sections();
  // Four sections from the index page and one from each of the others. It is an ASSERT because the
  // loop below indexes the expected rows by this count.
  ASSERT_EQ(sections.size(), 6u);
  const struct {
    const char* title;
    int level;
    const char* target;
  } expected[] = {{"Test Guide", 1, "/index.html#top"},
                  {"Reading the plots", 2, "/index.html#plots"},
                  {"Distance to the model", 3, "/index.html#dmodx"},
                  {"Making a report", 2, "/index.html#report"},
                  {"Second page", 2, "/more/second.html#part"},
                  {"Third", 1, "/more/third.html"}};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].title, expected[i].title) << i;
    EXPECT_EQ(sections[i].level, expected[i].level) << i;
    EXPECT_EQ(sections[i].Target(), expected[i].target) << i;
  }
  // Text before the first heading belongs to the first section; a style
  // sheet is no text.
  EXPECT_EQ(sections[0].text, "Opening words. Read this first.");
  // A section's text leaves out its own heading and ends at the next one, even where a closing div
  // lies between them.
  EXPECT_EQ(sections[2].text, "DModX is the residual distance. DModX above Dcrit.");

  EXPECT_FALSE(book.Has("../outside.html"));
  // From "more" this climbs two levels, to the existing file beside the guide; a check of the
  // name's beginning alone would miss it.
  EXPECT_FALSE(book.Has("/more/../../outside.html"));
  std::string bytes;
  EXPECT_FALSE(book.Read("../outside.html", bytes));
  // A name is accepted with a backslash and without the leading slash.
  EXPECT_TRUE(book.Read("more\\second.html", bytes));
  EXPECT_NE(bytes.find("Second page"), std::string::npos);
}

TEST_F(HelpBookTest, IndexHoldsTitlesAndDefinitionsSortedWithoutCase) {
  OvHelpBook book;
  // Opened by its page this time, where the other tests name the folder; the same guide is
  // expected.
  ASSERT_TRUE(book.Open((m_guide / "index.html").string()));
  std::vector<std::string> terms;
  for (const OvHelpIndexEntry& entry : book.Index()) terms.push_back(entry.term + "@" + book.Sections()[entry.section].title);
  // Nine rows: the six section titles and the three defined terms. "apple" comes first only when
  // case is ignored, as byte order would put it after "Third". "Loadings" is listed once, since
  // the second page uses the word without defining it.
  EXPECT_EQ(terms, (std::vector<std::string>{"apple@Second page", "Distance to the model@Distance to the model",
                                             "first@Test Guide", "Loadings@Reading the plots",
                                             "Making a report@Making a report", "Reading the plots@Reading the plots",
                                             "Second page@Second page", "Test Guide@Test Guide", "Third@Third"}));
}

TEST_F(HelpBookTest, SearchNeedsEveryWordAndRanksByHits) {
  OvHelpBook book;
  ASSERT_TRUE(book.Open(m_guide.string()));
  // "loadings" has one hit in the text of each of two sections, so the tie falls back to book
  // order. Adding "plot" drops the second page, which lacks that word. "report" is found through a
  // title alone, and punctuation holds no words and finds nothing.
  const struct {
    const char* query;
    std::vector<std::string> titles;
  } cases[] = {
      {"loadings", {"Reading the plots", "Second page"}},
      {"LOADINGS plot", {"Reading the plots"}},
      {"dmodx", {"Distance to the model"}},
      // Two hits in the text and one in a title: the title weighs more.
      {"distance", {"Distance to the model"}},
      {"report", {"Making a report"}},
      {"loadings nowhere", {}},
      {"  ,;- ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Titles(book, book.Search(c.query)), c.titles) << c.query;
}

TEST_F(HelpBookTest, SomethingElseIsNoBook) {
  OvHelpBook book;
  EXPECT_FALSE(book.Open((m_root / "missing").string()));
  // The folder exists but holds no index page, which is a different failure from the missing path
  // above.
  fs::create_directories(m_root / "empty");
  EXPECT_FALSE(book.Open((m_root / "empty").string())) << "a folder without a default page";
  Write(m_root / "notes.txt", "text");
  EXPECT_FALSE(book.Open((m_root / "notes.txt").string()));
  EXPECT_FALSE(book.IsOpen());
}

TEST_F(HelpBookTest, CompiledFileSectionsComeFromItsPages) {
  // The compiled file is built during the test by an external tool, so the test is skipped where
  // that is absent.
  if (!helpproject::HasCompiler()) GTEST_SKIP() << "chmcmd (fp-utils) is not installed";
  const fs::path folder = m_root / "chm";
  ASSERT_TRUE(helpproject::Compile(folder, "Model help", "<html><body><h1>Start page</h1><p>Welcome</p></body></html>",
                                   "<html><body><h2 id=\"s\">Second topic</h2><p>Scores here</p></body></html>"));
  OvHelpBook book;
  ASSERT_TRUE(book.Open((folder / "help.chm").string()));
  // The title given to the compiler, not one taken from a page: neither page has a title element.
  EXPECT_EQ(book.Title(), "Model help");
  std::vector<std::string> titles;
  for (const OvHelpSection& s : book.Sections()) titles.push_back(s.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Start page", "Second topic"}));
  EXPECT_EQ(Titles(book, book.Search("scores")), std::vector<std::string>{"Second topic"});
}

// Adds the installed help window to the guide. Tear-down runs in reverse order, so the window and
// its book are closed before the folder is removed.
class HelpWindowPanesTest : public HelpBookTest {
protected:
  void SetUp() override {
    HelpBookTest::SetUp();
    OvHtmlHelpWindow::Install();
  }
  void TearDown() override {
    OvHtmlHelpWindow::Uninstall();
    HelpBookTest::TearDown();
  }
  ui::test::Driver m_driver;
};

TEST_F(HelpWindowPanesTest, PanesListTheGuideAndShowWhatIsChosen) {
  const std::string target = (m_guide / "index.html").string();
  // An ASSERT, because the lines below dereference the frame, which is null when nothing was
  // shown.
  ASSERT_NE(HtmlHelp(nullptr, target.c_str(), HH_DISPLAY_TOC, 0), nullptr);
  OvHtmlHelpWindow* window = OvHtmlHelpWindow::Installed();
  CWnd& frame = *window->Frame();
  EXPECT_EQ(window->Page(), "/index.html");
  EXPECT_EQ(window->CurrentPane(), OvHtmlHelpWindow::kContents);

  // Contents: the sections as a tree, each below the heading before it of
  // a higher level.
  auto& tree = ui::test::Driver::Get<CTreeCtrl>(frame, OvHtmlHelpWindow::kContentsTreeId);
  EXPECT_TRUE(tree.IsWindowVisible());
  const HTREEITEM top = tree.GetRootItem();
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(tree.GetItemText(top), CString("Test Guide"));
  // The expected tree is "Test Guide" with "Reading the plots" (holding "Distance to the model"),
  // "Making a report" and "Second page" below it, then "Third" beside it at the root.
  const HTREEITEM plots = tree.GetChildItem(top);
  ASSERT_NE(plots, nullptr);
  EXPECT_EQ(tree.GetItemText(plots), CString("Reading the plots"));
  ASSERT_NE(tree.GetChildItem(plots), nullptr);
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(plots)), CString("Distance to the model"));
  EXPECT_EQ(tree.GetItemText(tree.GetNextSiblingItem(plots)), CString("Making a report"));
  const HTREEITEM third = tree.GetNextSiblingItem(top);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(tree.GetItemText(third), CString("Third"));
  tree.ClickItem(tree.GetChildItem(plots));
  m_driver.Idle();
  EXPECT_EQ(window->Page(), "/index.html");
  // The page was already on display, so only the anchor proves that the click on the tree item was
  // followed.
  EXPECT_EQ(window->Anchor(), "dmodx");

  // Search: the tab, the words, the button, then a found section.
  auto& tabs = ui::test::Driver::Get<CTabCtrl>(frame, OvHtmlHelpWindow::kPaneTabsId);
  tabs.ClickTab(OvHtmlHelpWindow::kSearch);
  m_driver.Idle();
  EXPECT_EQ(window->CurrentPane(), OvHtmlHelpWindow::kSearch);
  EXPECT_FALSE(tree.IsWindowVisible());
  m_driver.Type(frame, OvHtmlHelpWindow::kSearchEditId, "loadings");
  // Typing alone does not search; the list is filled by the button.
  m_driver.Click(frame, OvHtmlHelpWindow::kSearchButtonId);
  auto& found = ui::test::Driver::Get<CListBox>(frame, OvHtmlHelpWindow::kSearchListId);
  ASSERT_EQ(found.GetCount(), 2);
  CString text;
  // Both sections have one hit, so book order puts the second page in row 1.
  found.GetText(1, text);
  EXPECT_EQ(text, CString("Second page"));
  found.ChooseEntry(1);
  m_driver.Idle();
  EXPECT_EQ(window->Page(), "/more/second.html");
  EXPECT_EQ(window->Anchor(), "part");

  // Index: typing picks the first term that begins with the letters.
  tabs.ClickTab(OvHtmlHelpWindow::kIndex);
  m_driver.Idle();
  // Lower-case "lo" must choose "Loadings". Typing only selects the row; the page changes with
  // ChooseEntry below.
  m_driver.Type(frame, OvHtmlHelpWindow::kIndexEditId, "lo");
  auto& index = ui::test::Driver::Get<CListBox>(frame, OvHtmlHelpWindow::kIndexListId);
  ASSERT_NE(index.GetCurSel(), LB_ERR);
  index.GetText(index.GetCurSel(), text);
  EXPECT_EQ(text, CString("Loadings"));
  index.ChooseEntry(index.GetCurSel());
  m_driver.Idle();
  EXPECT_EQ(window->Page(), "/index.html");
  // The index row leads to the section that defines the term, "Reading the plots", and so to that
  // heading's id.
  EXPECT_EQ(window->Anchor(), "plots");
}

TEST_F(HelpWindowPanesTest, SearchRequestOpensTheSearchPaneWithItsWords) {
  const std::string target = m_guide.string();
  HH_FTS_QUERY query;
  // The words travel in a structure passed by address, and the window is expected to run the
  // search itself, with no click on the button.
  query.pszSearchQuery = "dmodx";
  ASSERT_NE(HtmlHelp(nullptr, target.c_str(), HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query)), nullptr);
  OvHtmlHelpWindow* window = OvHtmlHelpWindow::Installed();
  EXPECT_EQ(window->CurrentPane(), OvHtmlHelpWindow::kSearch);
  auto& found = ui::test::Driver::Get<CListBox>(*window->Frame(), OvHtmlHelpWindow::kSearchListId);
  ASSERT_EQ(found.GetCount(), 1);
  // A guide has no context numbers: such a request is refused.
  EXPECT_EQ(HtmlHelp(nullptr, target.c_str(), HH_HELP_CONTEXT, 1200), nullptr);
  // A topic of a page the guide lacks shows nothing.
  EXPECT_EQ(HtmlHelp(nullptr, target.c_str(), HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("../outside.html")),
            nullptr);
}

}  // namespace
