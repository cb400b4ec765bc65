// The HTML view and control: "app:" links, pages set by text with their
// style, Save As of such a page, the context menu and shortcuts, and the
// style-sheet utilities on the shown document.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "guicomponents/html/HtmlDocumentUtilities.h"
#include "guicomponents/html/OvHtmlView.h"
#include "platform/html/HtmlDocument.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/window/BasicControls.h"
#include "platform/testing/ToolOutput.h"
#include "platform/window/CWinApp.h"
#include "platform/window/FindTextDialog.h"
#include "platform/window/UiContext.h"
#include "platform/window/SystemServices.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

// Records each command it handles, in order. The message map has entries for 501 and 502 only, so
// another command id reaching this window would leave the vector as it was.
class CommandSink : public CWnd {
public:
  void OnFoo() { commands.push_back(501); }
  void OnBar() { commands.push_back(502); }
  std::vector<UINT> commands;
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CommandSink, CWnd)
  ON_COMMAND(501, &CommandSink::OnFoo)
  ON_COMMAND(502, &CommandSink::OnBar)
END_MESSAGE_MAP()

class TestHtmlView : public OvHtmlView {
public:
  using OvHtmlView::PrivateSetHTML;
  // Notes the menu id and point instead of opening a menu, so a test can look at both right after
  // PreTranslateMessage returns. The menu that really opens is tested on a plain OvHtmlCtrl below.
  void DisplayContextMenu(CWnd*, UINT menuId, CPoint point) override {
    menus.push_back(menuId);
    menuPoint = point;
  }
  std::vector<UINT> menus;
  CPoint menuPoint;
  int loads = 0;

protected:
  // Counts finished navigations, which lets a test show that following a link loaded no page.
  void OnNavigateComplete2(LPCTSTR) override { ++loads; }
  // Empty because the views here are locals and fixture members: a view that deleted itself when
  // its window goes, as MFC's view classes do, would free memory it does not own.
  void PostNcDestroy() override {}
};

// Gives an empty string when the file cannot be opened, so a missing file shows up as a failed
// comparison or find in the caller. Binary mode keeps the bytes as they were written.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a parent window that records commands, a view as its child, and a temporary
// directory of its own for saved pages.
class HtmlViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the directory's final name over the X's, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/ozhtmlviewXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    m_dir = pattern;
    sink.Create(nullptr, "sink", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0);
    view.Create(nullptr, "html", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &sink, 100);
  }
  void TearDown() override {
    // The child goes before its parent, while the parent's window still exists.
    view.DestroyWindow();
    sink.DestroyWindow();
    // OZ_KEEP set to any value keeps the saved pages for a look after the run.
    if (!std::getenv("OZ_KEEP")) fs::remove_all(m_dir);
  }
  // Declared first, so it is constructed before the windows and destroyed after them.
  ui::test::Driver driver;
  CommandSink sink;
  TestHtmlView view;
  fs::path m_dir;
};

// The scheme is matched in any case but the name after it exactly: "aPp:Foo" posts 501, while
// "app:foo" posts nothing. FollowLink returns false for each of these, also for a name that is not
// in the map.
TEST_F(HtmlViewTest, AppLinksInAnyCasePostTheMappedCommandAndLoadNothing) {
  view.SetCmdMap({{"Foo", 501}, {"Bar", 502}}, &sink);
  view.SetHTML("<p><a href=\"APP:Foo\">x</a></p>", "");
  // Taken after SetHTML, so that a load caused by setting the page is not counted against the
  // links.
  const int loads = view.loads;
  const CString location = view.GetLocationURL();
  struct Case {
    const char* url;
    std::vector<UINT> posted;
  };
  for (const Case& c : {Case{"APP:Foo", {501}}, Case{"app:Bar", {502}}, Case{"aPp:Foo", {501}},
                        Case{"app:foo", {}}, Case{"app:Unknown", {}}, Case{"APP:", {}}}) {
    // Each case is compared with the commands of its own link only.
    sink.commands.clear();
    EXPECT_FALSE(view.FollowLink(c.url)) << c.url;
    // The command is posted, not sent, so it reaches the sink only when the queue is run.
    driver.Idle();
    EXPECT_EQ(sink.commands, c.posted) << c.url;
  }
  EXPECT_EQ(view.loads, loads);
  EXPECT_EQ(view.GetLocationURL(), location);
}

TEST_F(HtmlViewTest, CommandsGoToTheMainWindowWithoutATarget) {
  CWinApp app("HtmlViewApp");
  app.m_pMainWnd = &sink;
  // With a null target the command goes to the application's main window, which is the sink here.
  view.SetCmdMap({{"Foo", 501}}, nullptr);
  view.FollowLink("app:Foo");
  driver.Idle();
  EXPECT_EQ(sink.commands, std::vector<UINT>{501});
  app.m_pMainWnd = nullptr;
}

// A text set on a view without a window is held back: HasPendingHTML is true and there is no
// document. Once the first document has come, the page and its style are both put in and nothing
// is pending.
TEST_F(HtmlViewTest, TextsSetBeforeTheWindowWaitForTheFirstDocument) {
  TestHtmlView late;
  late.SetHTML("<p id=\"x\">late</p>", "p { color: red }");
  EXPECT_TRUE(late.HasPendingHTML());
  EXPECT_EQ(late.GetHtmlDocument(), nullptr);
  late.Create(nullptr, "late", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &sink, 101);
  // This navigation brings the first document, which the held text needs; the checks below look at
  // the view right after it.
  late.Navigate("about:blank");
  EXPECT_FALSE(late.HasPendingHTML());
  ASSERT_NE(late.GetHtmlDocument(), nullptr);
  EXPECT_NE(HtmlUtf8FromWide(late.GetHtmlDocument()->Body()->InnerHTML()).find("late"), std::string::npos);
  CString css;
  IHTMLDocumentUtilities::GetCSSText(late.GetHtmlDocument(), &css);
  EXPECT_EQ(std::string(css), "p { color: red }");
  late.DestroyWindow();
}

// The page's own STYLE element supplies the style text, and all of it is lowered, values included:
// "H1 { COLOR: Red }" comes back as "h1 { color: red }".
TEST_F(HtmlViewTest, AnEmptyStyleTakesThePagesStyleElementInLowerCase) {
  view.SetHTML("<STYLE type=\"text/css\">H1 { COLOR: Red }</STYLE><h1>Title</h1>", "");
  CString css;
  ASSERT_EQ(IHTMLDocumentUtilities::GetCSSText(view.GetHtmlDocument(), &css), IHTMLDocumentUtilities::kOk);
  EXPECT_EQ(std::string(css), "h1 { color: red }");
}

TEST_F(HtmlViewTest, SavedPageStartsWithTheDoctypeAndPassesXmllint) {
  view.SetHTML("<h1>Report &amp; notes</h1><p>One</p><table><tr><td>1</td></tr></table>",
               "h1 { font-weight: bold }");
  // The title is made from the file name without its extension, so the angle brackets check that
  // it is escaped: a<b>.htm must give a&lt;b&gt;.
  const fs::path file = m_dir / "a<b>.htm";
  ASSERT_TRUE(view.SavePageAs(file.string().c_str()));
  const std::string page = ReadFile(file);
  const std::string doctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head>";
  EXPECT_EQ(page.substr(0, doctype.size()), doctype);
  EXPECT_NE(page.find("<title>a&lt;b&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find("<style type=\"text/css\"><!--h1 { font-weight: bold }--></style>"), std::string::npos);
  EXPECT_NE(page.find("Report &amp; notes"), std::string::npos);
  if (!OzHaveTool("xmllint")) GTEST_SKIP() << "xmllint missing";
  // xmllint gets a copy under a name without angle brackets.
  const fs::path plain = m_dir / "page.htm";
  fs::copy_file(file, plain);
  // The whole output must be the return code line, so a mere warning from xmllint fails the test
  // too.
  EXPECT_EQ(OzToolOutputAndErrors("xmllint --html --noout '" + plain.string() + "'; echo rc=$?"), "rc=0\n");
}

TEST_F(HtmlViewTest, SaveAsAsksForTheFileAndAFailureIsShown) {
  view.SetHTML("<p>x</p>", "");
  const fs::path file = m_dir / "chosen.htm";
  // The answer is scripted before the command is sent, because SendMessage returns only after the
  // dialog has been dealt with.
  driver.ScriptFileDialog({CString(file.string())});
  view.SendMessage(WM_COMMAND, 57604, 0);
  EXPECT_TRUE(fs::exists(file));
  // The directory "missing" does not exist, so the write fails. Exactly one message box afterwards
  // also shows that the first save put up none.
  driver.ScriptFileDialog({CString((m_dir / "missing" / "x.htm").string())});
  view.SendMessage(WM_COMMAND, 57604, 0);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_NE(driver.MessageBoxes()[0].text.find("could not be written"), std::string::npos);
}

// A right button release and WM_CONTEXTMENU both show menu 16239. With the popup menu disabled
// PreTranslateMessage still returns true: the message is swallowed, so no other menu takes its
// place.
TEST_F(HtmlViewTest, RightClicksShowTheViewsMenuOrNothing) {
  MSG up;
  up.hwnd = view.GetSafeHwnd();
  up.message = WM_RBUTTONUP;
  up.pt = CPoint(40, 50);
  EXPECT_TRUE(view.PreTranslateMessage(&up));
  ASSERT_EQ(view.menus.size(), 1u);
  EXPECT_EQ(view.menus[0], 16239u);
  // The copy keeps the point (40, 50), yet the menu must come up at the view's top-left corner:
  // for this message the point is not used.
  MSG menu = up;
  menu.message = WM_CONTEXTMENU;
  EXPECT_TRUE(view.PreTranslateMessage(&menu));
  CRect r;
  view.GetWindowRect(&r);
  EXPECT_EQ(view.menuPoint, CPoint(r.left, r.top));
  view.DisablePopupMenu();
  view.menus.clear();
  EXPECT_TRUE(view.PreTranslateMessage(&up));
  EXPECT_TRUE(view.menus.empty());
}

// The menu a right click shows when no view overrides it: the program's
// menu of the view, each of whose commands the view carries out.
TEST_F(HtmlViewTest, TheDefaultMenuIsThereAndEachOfItsCommandsActs) {
  OvHtmlCtrl ctrl;
  ASSERT_TRUE(ctrl.Create(nullptr, "ctrl", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &sink, 102));
  ctrl.Navigate("about:blank");
  ctrl.SetHTML("<p>one two three</p>", "");
  // Static, because the print handler is a lambda without captures. It is set to 0 again below
  // since a static keeps its value when the test is repeated in one process.
  static int printed = 0;
  printed = 0;
  CHtmlView::SetPrintHandler([](HtmlView&) { ++printed; });
  const fs::path saved = m_dir / "menu.htm";
  auto clipboardText = [] {
    std::string text;
    ui::Context::Get().GetClipboard().GetData("Text", text);
    return text;
  };
  auto selectedText = [&ctrl] {
    const auto range = ctrl.GetHtmlDocument()->CreateRange();
    return range ? HtmlUtf8FromWide(range->Text()) : std::string();
  };
  struct Case {
    UINT command;
    std::function<void()> before;
    std::function<void()> check;
  };
  // The order matters, as the cases share one control: Copy puts on the clipboard what Select All
  // selected before it, and Find has to clear that selection first. "before" prepares the dialog
  // or clipboard for a command, "check" looks at its effect.
  const std::vector<Case> cases = {
      {57642, [] {}, [&] { EXPECT_EQ(selectedText(), "one two three"); }},
      {57634, [] { ui::Context::Get().GetClipboard().Clear(); }, [&] { EXPECT_EQ(clipboardText(), "one two three"); }},
      {57604, [&] { driver.ScriptFileDialog({CString(saved.string())}); },
       [&] { EXPECT_NE(ReadFile(saved).find("one two three"), std::string::npos); }},
      {57636,
       [&] {
         // The search starts after the selection Select All left.
         ctrl.GetHtmlDocument()->ClearSelection();
         // The find dialog is modal, so its input is scripted ahead: type the word, find it, then
         // close the dialog, which lets the command return.
         driver.ScriptModal(CFindTextDialog::kTemplateId, [&](CDialog& dialog) {
           driver.ReplaceText(dialog, CFindTextDialog::kFindWhat, "two");
           driver.Click(dialog, IDOK);
           driver.Click(dialog, IDCANCEL);
         });
       },
       [&] { EXPECT_EQ(selectedText(), "two"); }},
      {57607, [] {}, [&] { EXPECT_EQ(printed, 1); }},
  };
  // The driver's form of a menu: each item's text, a tab and its shortcut where it has one, then #
  // and the command id; "-" is a separator.
  const std::vector<std::string> items = {"&Copy\tCtrl+C#57634", "-", "&Select All\tCtrl+A#57642", "-",
                                          "Save &As...#57604",     "-", "Find\tCtrl+F#57636",         "-",
                                          "&Print...\tCtrl+P#57607"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    c.before();
    // Compared after the click, so that each right click shows one menu and not two.
    const std::size_t shown = driver.PopupMenus().size();
    // The choice has to be there before the click, since the menu is shown and answered while the
    // message is handled.
    driver.ChoosePopupCommand(c.command);
    MSG up{};
    up.hwnd = ctrl.GetSafeHwnd();
    up.message = WM_RBUTTONUP;
    up.pt = CPoint(20, 20);
    EXPECT_TRUE(ctrl.PreTranslateMessage(&up));
    driver.Idle();
    ASSERT_EQ(driver.PopupMenus().size(), shown + 1);
    EXPECT_EQ(driver.PopupMenus().back(), items);
    c.check();
  }
  // Neither Save As nor Find, nor any other command, opened a dialog the test had not prepared.
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  // The handler is set on the class and not on this control, so it would otherwise stay for later
  // tests.
  CHtmlView::SetPrintHandler(nullptr);
  ctrl.DestroyWindow();
}

TEST_F(HtmlViewTest, ControlShortcutsSaveAndOthersGoToTheBrowser) {
  view.SetHTML("<p>x</p>", "");
  MSG key;
  key.hwnd = view.GetSafeHwnd();
  key.message = WM_KEYDOWN;
  // The message carries only the key; whether Control is down is read from this state, which is
  // shared and so is released again below.
  ui::SetKeyDown(VK_CONTROL, true);
  key.wParam = 'S';
  // PreTranslateMessage carries out the save itself: the file is there when it returns, without
  // running the queue.
  driver.ScriptFileDialog({CString((m_dir / "ctrl-s.htm").string())});
  EXPECT_TRUE(view.PreTranslateMessage(&key));
  EXPECT_TRUE(fs::exists(m_dir / "ctrl-s.htm"));
  key.wParam = 0x73;  // F4
  EXPECT_FALSE(view.PreTranslateMessage(&key));
  ui::SetKeyDown(VK_CONTROL, false);
  key.wParam = 'S';
  EXPECT_FALSE(view.PreTranslateMessage(&key));
}

// The starting values 7 and 9 show that a mapped command writes both outputs. ExecHandler returns
// false for these commands, as they have a mapping but no handler.
TEST(HtmlViewCommands, EditingTableMapsFourCommandsWithoutHandlers) {
  TestHtmlView view;
  int handler = 7;
  UINT kind = 9;
  for (auto [command, mshtml] : std::vector<std::pair<UINT, UINT>>{{57634, 15}, {57607, 27}, {57636, 67}, {57609, 2003}}) {
    EXPECT_EQ(view.GetDHtmlCommandMapping(command, handler, kind), mshtml);
    EXPECT_EQ(handler, 0);
    EXPECT_EQ(kind, 0u);
    EXPECT_FALSE(view.ExecHandler(command));
  }
  // Set again because the loop left it at 0: an unmapped command returns the largest UINT and must
  // leave the handler untouched.
  handler = 7;
  EXPECT_EQ(view.GetDHtmlCommandMapping(57642, handler, kind), static_cast<UINT>(-1));
  EXPECT_EQ(handler, 7);
}

// The control takes over the placeholder's id and rectangle, so the dialog finds it under 16042.
// An id with no child window, such as 999, fails.
TEST(HtmlCtrl, ReplacesItsPlaceholder) {
  ui::test::Driver driver;
  CWnd dialog;
  dialog.Create(nullptr, "dlg", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0);
  CStatic placeholder;
  placeholder.Create("place", WS_CHILD | WS_VISIBLE, CRect(10, 20, 110, 70), &dialog, 16042);
  OvHtmlCtrl control;
  EXPECT_FALSE(control.CreateFromStatic(999, &dialog));
  ASSERT_TRUE(control.CreateFromStatic(16042, &dialog));
  EXPECT_EQ(dialog.GetDlgItem(16042), &control);
  CRect r;
  control.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while the placeholder was placed in the dialog's
  // client area.
  dialog.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 110, 70));
  // Unlike a view made with Create, this one has its document without a Navigate call in the test.
  ASSERT_NE(control.GetHtmlDocument(), nullptr);
  control.SetHTML("<p>shown</p>", "");
  EXPECT_NE(HtmlUtf8FromWide(control.GetHtmlDocument()->Body()->InnerHTML()).find("shown"), std::string::npos);
  control.DestroyWindow();
  dialog.DestroyWindow();
}

// The style-sheet utilities.
TEST(HtmlStyleUtilities, DocumentWithoutSheetGetsOneAndTextStaysWithoutIt) {
  std::unique_ptr<HtmlDocument> doc = ParseHtmlDocument("<html><head></head><body></body></html>", nullptr);
  ASSERT_TRUE(doc);
  CString text = "untouched";
  // A document without a sheet is a success that leaves the output as it was, so a caller must set
  // its string beforehand; only a null document fails.
  EXPECT_EQ(IHTMLDocumentUtilities::GetCSSText(doc.get(), &text), IHTMLDocumentUtilities::kOk);
  EXPECT_EQ(std::string(text), "untouched");
  EXPECT_EQ(IHTMLDocumentUtilities::GetCSSText(nullptr, &text), IHTMLDocumentUtilities::kFail);
  EXPECT_EQ(IHTMLDocumentUtilities::SetCSSText(doc.get(), "p { margin: 0 }"), IHTMLDocumentUtilities::kOk);
  EXPECT_EQ(IHTMLDocumentUtilities::GetCSSText(doc.get(), &text), IHTMLDocumentUtilities::kOk);
  EXPECT_EQ(std::string(text), "p { margin: 0 }");
  std::unique_ptr<IHTMLRuleStyle> style;
  // SetCSSText made the missing sheet, and the lookup of "P" finds its rule "p".
  EXPECT_EQ(IHTMLDocumentUtilities::GetIHTMLRuleStyle("P", doc.get(), &style), IHTMLDocumentUtilities::kOk);
  ASSERT_TRUE(style);
  EXPECT_EQ(std::string(style->GetCssText()), "margin: 0");
}

// Of two rules with the same selector the first is returned, here red and not blue. The h2 inside
// @media is not found, since only rules at the top level count.
TEST(HtmlStyleUtilities, RuleLookupIgnoresCaseAndTakesTheFirst) {
  IHTMLStyleSheet sheet("H1 { color: red }\nh1 { color: blue }\n@media print { h2 { x: y } }\n");
  std::unique_ptr<IHTMLRuleStyle> style;
  ASSERT_EQ(IHTMLDocumentUtilities::GetIHTMLRuleStyle("h1", &sheet, &style), IHTMLDocumentUtilities::kOk);
  EXPECT_EQ(std::string(style->GetCssText()), "color: red");
  EXPECT_EQ(IHTMLDocumentUtilities::GetIHTMLRuleStyle("h2", &sheet, &style), IHTMLDocumentUtilities::kFail);
  IHTMLStyleSheet empty;
  EXPECT_EQ(IHTMLDocumentUtilities::GetIHTMLRuleStyle("h1", &empty, &style), IHTMLDocumentUtilities::kFail);
  // The cast picks the overload that takes a sheet; a bare nullptr would fit the one for a
  // document as well.
  EXPECT_EQ(IHTMLDocumentUtilities::GetIHTMLRuleStyle("h1", static_cast<IHTMLStyleSheet*>(nullptr), &style),
            IHTMLDocumentUtilities::kFail);
}

// Only complete rules are added: in "a { x } b { y" the unclosed b is dropped and one rule
// remains. An at-rule is skipped with its block, so "@import { x } p{y}" adds just p.
TEST(HtmlStyleUtilities, CuttingEdges) {
  struct Case {
    const char* css;
    std::size_t rules;
  };
  for (const Case& c : {Case{"no braces at all", 0}, Case{"a { x } b { y", 1}, Case{"a { x } b", 1},
                        Case{"@import { x } p{y}", 1}}) {
    IHTMLStyleSheet sheet;
    IHTMLDocumentUtilities::AddMissingHTMLRuleStyles(c.css, &sheet);
    EXPECT_EQ(sheet.GetRules().size(), c.rules) << c.css;
  }
  // Has no expectation: a null sheet must simply be put up with.
  IHTMLDocumentUtilities::AddMissingHTMLRuleStyles("a { x }", nullptr);
}

TEST(HtmlStyleUtilities, MissingRulesAddedOnceCountedFromTheSavedPage) {
  ui::test::Driver driver;
  CWnd parent;
  parent.Create(nullptr, "p", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0);
  TestHtmlView view;
  view.Create(nullptr, "html", WS_CHILD, CRect(0, 0, 100, 100), &parent, 1);
  view.SetHTML("<p>x</p>", "");
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(IHTMLDocumentUtilities::SetCSSText(doc, ""), IHTMLDocumentUtilities::kOk);
  // Four blocks but two rules: @page is skipped and the two h1 blocks end as one, which the saved
  // page shows with the second block's declarations.
  const CString text =
      "h1 { color: red }\n@page { margin: 1cm }\nh1 { color: blue; font-size: 10pt }\ntd.note{ font-style: italic }";
  std::unique_ptr<IHTMLStyleSheet> sheet = IHTMLStyleSheet::FirstOf(doc);
  ASSERT_TRUE(sheet);
  IHTMLDocumentUtilities::AddMissingHTMLRuleStyles(text, sheet.get());
  EXPECT_EQ(sheet->GetRules().size(), 2u);
  // A fresh handle to the document's sheet: adding the same text again finds h1 and td.note
  // present, so the count stays 2.
  sheet = IHTMLStyleSheet::FirstOf(doc);
  IHTMLDocumentUtilities::AddMissingHTMLRuleStyles(text, sheet.get());
  EXPECT_EQ(sheet->GetRules().size(), 2u);

  char pattern[] = "/tmp/ozcssXXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path file = fs::path(pattern) / "rules.htm";
  ASSERT_TRUE(view.SavePageAs(file.string().c_str()));
  // The windows go before the check for python3, because GTEST_SKIP returns from the test at once.
  view.DestroyWindow();
  parent.DestroyWindow();
  if (!OzHaveTool("/usr/bin/python3")) GTEST_SKIP() << "python3 missing";
  // The rules are counted again from the file on disk. The expected output is the count, then a
  // line for each rule with its selector and declarations parted by a bar.
  const std::string counted =
      OzToolOutput("/usr/bin/python3 '" + (fs::path(OZ_TEST_DATA_DIR).parent_path() / "reference" / "count_css_rules.py").string() +
                   "' '" + file.string() + "'");
  fs::remove_all(pattern);
  EXPECT_EQ(counted, "2\nh1|color: blue; font-size: 10pt\ntd.note|font-style: italic\n");
}

}  // namespace
