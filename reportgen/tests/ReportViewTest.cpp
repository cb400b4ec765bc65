// The report editor over the headless document: opening, joining and
// styling pages, placeholders at the caret, saving with the checksum and the
// commands' states.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/win/DefaultApplication.h"
#include "platform/win/HtmlResources.h"
#include "platform/win/MessageBox.h"
#include "platform/window/BarControls.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/Clipboard.h"
#include "platform/window/headless/Driver.h"
#include "reportgen/GenerateReportHelper.h"
#include "reportgen/PlaceholderItem.h"
#include "reportgen/PlaceholderUtilities.h"
#include "reportgen/ReportPaths.h"
#include "reportgen/editor/GenerateReportView.h"
#include "reportgen/editor/ReportCommandBars.h"
#include "reportgen/tests/ReportTestSupport.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

using reporttest::ReadBytes;
using reporttest::TempFolder;
using reporttest::WriteBytes;

// Fills a placeholder with "filled <id>", resets it to "[<id>]".
class FillingHelper : public GenerateReportHelper {
public:
  // Counts itself, so a test can tell both whether a fill ran and how often; resetting a
  // placeholder is not counted.
  CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
    ++updates;
    return CString("filled ") + item.GetPlaceholderID();
  }
  CString OnResetPlaceholder(const PlaceholderItem& item) override {
    return CString("[") + item.GetPlaceholderID() + CString("]");
  }
  int updates = 0;
};

// A page that loads only when the test says so, as a page on screen does.
class DeferredBackend : public HtmlViewBackend {
public:
  explicit DeferredBackend(HtmlView& view) : m_view(view) {}
  // The document is parsed and can be reached at once, but the page counts as busy until Complete
  // is called. Tests use that gap to act on a page that is still loading.
  bool LoadPage(const std::string& bytes, const std::string& url) override {
    m_document = ParseHtmlDocument(bytes);
    m_url = url;
    m_complete = false;
    return m_document != nullptr;
  }
  HtmlDocument* Document() override { return m_document.get(); }
  bool IsBusy() const override { return !m_complete; }
  // 4 is the ready state of a complete page, 1 that of one still loading; it has to agree with
  // IsBusy.
  long ReadyState() const override { return m_complete ? 4 : 1; }
  void SetDesignMode(bool) override {}
  bool RunScript(const std::string&, std::string&) override { return false; }
  void Complete() {
    // Set before the view is told, so that a view which asks for the state while handling
    // DocumentComplete finds the page finished.
    m_complete = true;
    m_view.DocumentComplete(m_url);
  }

private:
  // A reference, so the backend must not outlive the view it was made for.
  HtmlView& m_view;
  std::unique_ptr<HtmlDocument> m_document;
  std::string m_url;
  bool m_complete = false;
};

std::string Narrow(const std::wstring& text) { return HtmlUtf8FromWide(text); }

// The texts of the nodes an XPath expression finds in the saved page.
std::vector<std::string> XPathTexts(const std::string& html, const char* expression) {
  std::vector<std::string> texts;
  // Parses the saved bytes afresh with libxml2, apart from the document in the view, so the tests
  // look at what a reader of the file would get. Errors are kept quiet and the network is not
  // used.
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return texts;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST expression, context);
  // The node set may be null when nothing matches, and the result is null when the expression
  // cannot be evaluated; both give an empty list.
  if (result && result->nodesetval)
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      // libxml2 returns a copy that the caller has to free; a node without content counts as an
      // empty text.
      xmlChar* t = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
      texts.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      xmlFree(t);
    }
  // The result's nodes belong to the document, so the result and the context are freed before it.
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return texts;
}

// The usual unfilled placeholder: it shows "[Alpha]" until the helper's "filled Alpha" takes that
// text's place.
const char kSpan[] =
    "<span class='OvPlaceholder' name='N' placeholderid='Alpha' ATOMICSELECTION='true'>[Alpha]</span>";

const char kResourcePage[] = "<html><head></head><body><p>from the resource</p></body></html>";
// The size leaves out the terminating zero, which is not part of the page.
const OvHtmlResource kViewTestResources[] = {{39101, kResourcePage, sizeof kResourcePage - 1}};
// A static object, so the resource 39101 is registered before main starts the tests.
const OvHtmlResourceRegistrar kViewTestRegistrar(kViewTestResources, 1);

// A helper whose default template is whatever the test says.
class TemplateHelper : public FillingHelper {
public:
  // Read when "-1" is opened, so a test can change defaultTemplate between two calls of Open.
  CString GetDefaultTemplate() const override { return defaultTemplate; }
  CString defaultTemplate;
};

// Puts text on the clipboard as plain text, as another program would.
void PutTextOnClipboard(const char* text) {
  // A fatal failure leaves just this function, which is why the callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE.
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EmptyClipboard();
  // One byte more for the terminating zero, by which readers of CF_TEXT find the end.
  const std::size_t size = std::strlen(text) + 1;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), text, size);
  GlobalUnlock(block);
  // From here on the block belongs to the clipboard, so it is not freed in this function.
  SetClipboardData(CF_TEXT, block);
  ::CloseClipboard();
}

class ReportViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
    setenv("TMPDIR", temp.path.c_str(), 1);
    previous = UserComm::SetUserComm(&comm);
    // A test that gives the view a helper of its own has to put this one back before its local
    // helper goes out of scope, because the view is used and destroyed later.
    view.SetGenerateReportHelper(&helper);
  }
  void TearDown() override { UserComm::SetUserComm(previous); }

  std::string Page(const std::string& body, const std::string& head = "") {
    return "<html><head>" + head + "</head><body>" + body + "</body></html>";
  }
  // Opens the page from a file without filling it.
  void OpenPage(const std::string& body, const std::string& head = "", bool autoUpdate = false) {
    // The counter gives every call a new file name, page1.htm, page2.htm and so on, so a test may
    // open several pages without writing over an earlier one.
    const std::string path = temp / ("page" + std::to_string(++pages) + ".htm");
    WriteBytes(path, Page(body, head));
    view.Open(path.c_str(), autoUpdate);
    ASSERT_NE(Doc(), nullptr);
  }
  HtmlDocument* Doc() { return view.GetHtmlDocument(); }
  std::string Body() { return Narrow(Doc()->Body()->InnerHTML()); }
  // The first element with that tag in document order; the tests build their pages so that this is
  // the one they mean.
  HtmlElementPtr First(const wchar_t* tag) { return Doc()->All()->Tags(tag)->Item(0); }
  std::string Css() {
    std::wstring css;
    Doc()->GetStyleSheetText(css);
    return Narrow(css);
  }

  // The driver comes first and the view after the helper, because destruction runs backwards: the
  // view goes while its helper and the driver still exist.
  ui::test::Driver driver{false};
  TempFolder temp;
  ScriptedUserComm comm;
  UserComm* previous = nullptr;
  FillingHelper helper;
  GenerateReportView view;
  int pages = 0;
};

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // Goes on one character after each hit, so overlapping hits count too: "aa" is found twice in
  // "aaa".
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(ReportViewTest, OpeningATemplateFillsItsPlaceholdersOnceLoaded) {
  // The last argument asks for the fill on loading. A filled placeholder is told by its text and
  // by its class, which changes to OvUpdatedPlaceholder.
  OpenPage(std::string("<p>Report: ") + kSpan + "</p>", "", true);
  const std::string body = Body();
  EXPECT_NE(body.find("filled Alpha"), std::string::npos) << body;
  EXPECT_NE(body.find("OvUpdatedPlaceholder"), std::string::npos);
  // Without the automatic update the placeholders stay as they are.
  OpenPage(std::string("<p>") + kSpan + "</p>");
  EXPECT_NE(Body().find("[Alpha]"), std::string::npos);
  EXPECT_TRUE(Doc()->DesignMode());
}

// A page whose sub-template includes itself is filled as far as it goes,
// and the view says why the rest was not.
TEST_F(ReportViewTest, APageThatCannotBeFilledCompletelySaysWhy) {
  struct SelfHelper : FillingHelper {
    // The contents given for "Self" hold the placeholder "Self" again, so filling could go on
    // without end; the view has to stop by itself. Other ids go to the base class.
    CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
      if (item.GetPlaceholderID() == "Self")
        return "<span class='OvPlaceholder' type='Template' placeholderid='Self'>x</span>";
      return FillingHelper::OnUpdatePlaceholder(item);
    }
  } self;
  view.SetGenerateReportHelper(&self);
  OpenPage(std::string("<p>") + kSpan + "</p><span class=\"OvPlaceholder\" type=\"Template\" placeholderid=\"Self\">x</span>",
           "", true);
  view.SetGenerateReportHelper(&helper);
  EXPECT_NE(Body().find("filled Alpha"), std::string::npos);
  // One message for the whole fill, however deep the nesting went, and Alpha beside the template
  // is filled all the same.
  ASSERT_EQ(comm.GetEntries().size(), 1u);
  EXPECT_EQ(comm.GetEntries()[0].text,
            "The report could not be filled completely: " + PlaceholderUtilities::UnfinishedUpdateReason() + ".");
}

// While the placeholders are being filled the message bar of the frame
// that holds the view says so, and afterwards says "Ready" again, or what
// it said before when it held a note for the user (a refitted model's new
// name, told before the report was filled again).
TEST_F(ReportViewTest, TheMessageBarSaysTheReportIsBeingGeneratedWhileItIs) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "", "Report", WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0));
  CStatusBar bar;
  ASSERT_TRUE(bar.Create(&frame));
  const UINT panes[] = {ID_SEPARATOR};
  ASSERT_TRUE(bar.SetIndicators(panes, 1));
  struct WatchingHelper : FillingHelper {
    CStatusBar* bar = nullptr;
    std::vector<std::string> seen;
    CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
      // Reads the pane from inside the fill, the one moment at which the waiting text can be seen.
      seen.push_back(std::string(bar->GetPaneText(0)));
      return FillingHelper::OnUpdatePlaceholder(item);
    }
  } watching;
  watching.bar = &bar;
  GenerateReportView shown;
  // The view is created as a child of the frame because it is that frame's message bar the text
  // goes to.
  ASSERT_TRUE(shown.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 20, 700, 480), &frame, 1));
  shown.SetGenerateReportHelper(&watching);
  const std::string path = temp / "busy.htm";
  WriteBytes(path, Page(std::string("<p>") + kSpan + "</p>"));
  // Opened without a fill, so the list holds the text seen by the one placeholder of the explicit
  // UpdateContents below.
  shown.Open(path.c_str(), false);
  ASSERT_NE(shown.GetHtmlDocument(), nullptr);
  shown.UpdateContents();
  EXPECT_EQ(watching.seen,
            std::vector<std::string>{"Please wait while the report is being generated... press ESC to abort."});
  EXPECT_STREQ(bar.GetPaneText(0), "Ready");
  EXPECT_STREQ(frame.GetMessageText(), "Ready");
  const char note[] = "M1 was refitted as M2; M1 is no longer in the project.";
  // The note is put both in the pane and in the frame's own message text, since the view has to
  // bring back the two alike.
  bar.SetPaneText(0, note);
  frame.SetMessageText(note);
  // Emptied so that the next comparison sees the second fill alone.
  watching.seen.clear();
  shown.UpdateContents();
  EXPECT_EQ(watching.seen,
            std::vector<std::string>{"Please wait while the report is being generated... press ESC to abort."});
  EXPECT_STREQ(bar.GetPaneText(0), note);
  EXPECT_STREQ(frame.GetMessageText(), note);
  // The children are destroyed before the frame that holds them.
  shown.DestroyWindow();
  bar.DestroyWindow();
  frame.DestroyWindow();
}

// A fill asked for while one runs (a click let through while the first one
// shows its progress, which changes what the page is to show) is run after
// it: the page ends with what the last request was made for, not with the
// older fill's results written over the newer.
TEST_F(ReportViewTest, AFillAskedForDuringAFillRunsAfterItAndItsResultsStay) {
  struct ChangingHelper : FillingHelper {
    GenerateReportView* view = nullptr;
    int version = 1;
    CString OnUpdatePlaceholder(const PlaceholderItem& item) override {
      ++updates;
      // The text is fixed before the version changes, so the first call still returns "version 1"
      // after it has asked for a second fill. That makes it the stale result which must not end up
      // on the page.
      const CString text = CString("version ") + CString(std::to_string(version).c_str());
      if (version == 1) {
        // Raised before the nested request: a later call then finds version 2 and asks for no
        // further fill, which would otherwise go on for ever.
        version = 2;
        view->UpdateContents();
      }
      (void)item;
      return text;
    }
  } changing;
  changing.view = &view;
  view.SetGenerateReportHelper(&changing);
  OpenPage(std::string("<p>") + kSpan + "</p>");
  view.UpdateContents();
  const std::string body = Body();
  EXPECT_NE(body.find("version 2"), std::string::npos) << body;
  EXPECT_EQ(body.find("version 1"), std::string::npos) << body;
  // One placeholder and two fills make two calls: the nested request was neither lost nor run
  // twice.
  EXPECT_EQ(changing.updates, 2);
  // Done: the next request fills again at once.
  view.UpdateContents();
  EXPECT_EQ(changing.updates, 3);
  view.SetGenerateReportHelper(&helper);
}

TEST_F(ReportViewTest, EmptyAndZeroOpenABlankPageAndAMissingFileSaysSo) {
  // An empty text and "0" both stand for no page, so neither is looked up as a file or a resource.
  for (const char* text : {"", "0"}) {
    view.Open(text, false);
    EXPECT_EQ(view.GetLocationURL(), CString("about:blank")) << text;
    EXPECT_EQ(Body(), "");
  }
  view.Open((temp / "missing.htm").c_str(), false);
  // A missing file leaves a blank page behind as well, and the message is the last entry because
  // the blank pages before it raised none that matter here.
  EXPECT_EQ(view.GetLocationURL(), CString("about:blank"));
  ASSERT_FALSE(comm.GetEntries().empty());
  EXPECT_EQ(comm.GetEntries().back().text, "File or page not found.");
}

// A number is opened as a resource, and "-1" asks the helper, whose answer may in turn be a
// resource number, a path or "about:blank". So "-1" with "39101" ends at the same page as "39101"
// itself.
TEST_F(ReportViewTest, NumbersOpenResourcesAndMinusOneTheHelpersDefaultTemplate) {
  TemplateHelper templates;
  view.SetGenerateReportHelper(&templates);
  const std::string file = temp / "default.htm";
  WriteBytes(file, Page("<p>from the file</p>"));
  struct Case {
    const char* open;
    const char* defaultTemplate;
    const char* body;
  } cases[] = {
      {"39101", "", "<p>from the resource</p>"},
      {"-1", "39101", "<p>from the resource</p>"},
      {"-1", file.c_str(), "<p>from the file</p>"},
      {"-1", "about:blank", ""},
  };
  for (const Case& c : cases) {
    // Has to be set before Open, which asks the helper for it in the "-1" cases.
    templates.defaultTemplate = c.defaultTemplate;
    view.Open(c.open, false);
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(Body(), c.body) << c.open << " " << c.defaultTemplate;
  }
  view.SetGenerateReportHelper(&helper);
}

TEST_F(ReportViewTest, AListOfThreeDocumentsIsAppendedInOrder) {
  const std::string first = temp / "first.htm", third = temp / "third.htm";
  WriteBytes(first, Page("<p>one</p>", "<style>h5 { color: red }</style>"));
  WriteBytes(third, Page("<p>three</p>"));
  // The middle entry is HTML itself, not a path: a list may mix files and pieces of markup, and
  // the order of the list is the order on the page.
  view.Open(std::vector<CString>{first.c_str(), "<p>two</p>", third.c_str()}, false);
  const std::vector<std::string> paragraphs = XPathTexts(Doc()->Serialize(), "//body/p");
  EXPECT_EQ(paragraphs, (std::vector<std::string>{"one", "two", "three"}));
  // The first document's own rule joins the page's style sheet.
  EXPECT_NE(Css().find("h5"), std::string::npos);
}

TEST_F(ReportViewTest, AShortFirstStyleSheetGetsTheDefaultRulesWithoutDuplicates) {
  OpenPage("<p>x</p>", "<style>body { color: blue }\nh1 { color: green }</style>");
  const std::string css = Css();
  // "body" and "h1" are the default sheet's too: each stays once.
  EXPECT_EQ(Count(css, "body {") + Count(css, "body{"), 1) << css;
  EXPECT_NE(css.find("color: blue"), std::string::npos);
  // The page has no td rule of its own, so finding one proves that the default rules were joined.
  // With three rules in the page the same search has to fail.
  EXPECT_NE(css.find("td"), std::string::npos) << "default rules missing: " << css;
  EXPECT_NE(css.find("SPAN.OvPlaceholder"), std::string::npos);
  // Three rules or more: the page keeps its own style, only the placeholder look joins.
  OpenPage("<p>x</p>", "<style>body { color: blue }\nh1 { color: green }\nh2 { color: red }</style>");
  EXPECT_EQ(Css().find("td"), std::string::npos) << Css();
  EXPECT_NE(Css().find("SPAN.OvComment"), std::string::npos);
}

TEST_F(ReportViewTest, PlaceholdersInsertedWhileLoadingShowOnceThePageIsComplete) {
  DeferredBackend* backend = nullptr;
  // The view owns the backend; the test keeps a plain pointer so that it can finish the load
  // later.
  HtmlView::SetBackendFactory([&](HtmlView& v) {
    auto b = std::make_unique<DeferredBackend>(v);
    backend = b.get();
    return b;
  });
  // The view has to be constructed while the factory is installed. The factory is taken away right
  // after, so views made later get the usual backend, and so that it does not outlive the local
  // variable it refers to.
  GenerateReportView loading;
  HtmlView::SetBackendFactory(nullptr);
  loading.SetGenerateReportHelper(&helper);
  const std::string path = temp / "slow.htm";
  WriteBytes(path, Page("<p>text</p>"));
  loading.Open(path.c_str(), false);
  PlaceholderItem item("Name", "", "Beta", "");
  // True although the page does not show it yet: the placeholder is kept until the load is
  // complete.
  EXPECT_TRUE(loading.InsertPlaceholder(item, nullptr));
  EXPECT_EQ(Narrow(loading.GetHtmlDocument()->Body()->InnerHTML()).find("Beta"), std::string::npos);
  backend->Complete();
  const std::string body = Narrow(loading.GetHtmlDocument()->Body()->InnerHTML());
  // Exactly one hit, whichever quotes the serializer uses: the kept placeholder goes in once, not
  // a second time for the same load.
  EXPECT_EQ(Count(body, "placeholderid=\"Beta\"") + Count(body, "placeholderid='Beta'"), 1) << body;
  EXPECT_NE(body.find("[Beta]"), std::string::npos);
}

// Plain text joins the paragraph at the caret, but a block such as <hr> goes after it, since a
// paragraph cannot hold one. An empty paragraph gives way to text and stays in front of a block.
TEST_F(ReportViewTest, InsertionsFollowTheCaretsPlace) {
  struct Case {
    const char* body;
    const wchar_t* caretIn;  // tag of the first element that holds the caret
    const wchar_t* html;
    const char* expected;
  } cases[] = {
      // In a placeholder's own text: after the element, never inside it.
      {"<p>a<span class='OvPlaceholder' placeholderid='A'>[A]</span>b</p>", L"SPAN", L"<b>new</b>",
       "<p>a<span class=\"OvPlaceholder\" placeholderid=\"A\">[A]</span><b>new</b>b</p>"},
      {"<p></p>", L"P", L"abc", "abc"},
      {"<p></p>", L"P", L"<hr>x", "<p></p><hr>x"},
      {"<p>text</p>", L"P", L"<hr>", "<p>text</p><hr>"},
      {"<p>text</p>", L"P", L"abc", "<p>textabc</p>"},
  };
  for (const Case& c : cases) {
    OpenPage(c.body);
    // The second argument puts the caret at the end of the element, which is why "text" and "abc"
    // give "textabc" and not "abctext".
    ASSERT_EQ(Doc()->SetCaret(*First(c.caretIn), true), HtmlResult::Ok);
    EXPECT_EQ(view.InsertHTMLElement(c.html), HtmlResult::Ok) << c.body;
    EXPECT_EQ(Body(), c.expected) << c.body;
  }
  // Appending to the end ignores the caret.
  OpenPage("<p>one</p><p>two</p>");
  // From here on insertions go to the end of the body; the caret is set in the first paragraph to
  // show that it no longer counts.
  view.SetAppendToEnd(true);
  Doc()->SetCaret(*First(L"P"), true);
  view.InsertHTMLElement(L"<i>end</i>");
  EXPECT_EQ(Body(), "<p>one</p><p>two</p><i>end</i>");
}

TEST_F(ReportViewTest, PlaceholdersWithContentsGoInUpdatedAndRemovingKeepsTheirText) {
  OpenPage("<p>x</p>");
  Doc()->SetCaret(*First(L"P"), true);
  PlaceholderItem withContents("Name", "", "Gamma", "");
  // A placeholder that brings its contents needs no fill: it goes in with the class of an updated
  // one.
  withContents.SetContents("<b>ready</b>");
  ASSERT_TRUE(view.InsertPlaceholder(withContents, nullptr));
  EXPECT_NE(Body().find("OvUpdatedPlaceholder"), std::string::npos);
  int notUpdated = 0;
  // The count takes in updated placeholders too; how many still wait for a fill comes back through
  // the second argument.
  EXPECT_EQ(PlaceholderUtilities::CountPlaceholders(Doc(), notUpdated), 1);
  view.RemoveAllPlaceholders();
  // The element around the contents goes and the contents stay, here with their bold markup.
  EXPECT_EQ(Body(), "<p>x<b>ready</b></p>");
  EXPECT_FALSE(view.UpdatePlaceholderXMLData({}, "v"));
}

TEST_F(ReportViewTest, SavingStoresTheChecksumAndCancelLeavesEverything) {
  OpenPage(std::string("<p>a</p><p>") + kSpan + "</p>");
  EXPECT_TRUE(view.IsModified());  // no checksum stored yet
  const std::string path = temp / "saved.htm";
  // Cancel at the question: no file, checksum as it was.
  comm.AddAnswer(UserComm::AnswerCancel);
  EXPECT_FALSE(view.Save(path.c_str()));
  // ReadBytes gives an empty string for a file that does not exist, so this also holds when
  // nothing was written.
  EXPECT_FALSE(reporttest::ReadBytes(path).size());
  EXPECT_TRUE(view.IsModified());
  // No: the placeholder is saved as it is.
  comm.AddAnswer(UserComm::AnswerNo);
  // The answer to the question has to be queued before Save is called, because Save asks while it
  // runs.
  ASSERT_TRUE(view.Save(path.c_str()));
  EXPECT_FALSE(view.IsModified());
  // The page was opened without a fill and the question answered with No, so the helper must not
  // have been asked at all.
  EXPECT_EQ(helper.updates, 0);
  const std::string saved = ReadBytes(path);
  // rfind with position 0 tests the beginning alone: the file has to start with the UTF-8 byte
  // order mark.
  EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0), 0u);
  EXPECT_EQ(XPathTexts(saved, "//span[@placeholderid='Alpha']"), std::vector<std::string>{"[Alpha]"});
  // One typed character makes it modified.
  Doc()->SetCaret(*First(L"P"), true);
  // The stored checksum no longer matches the page once a character is added, which is what makes
  // the page modified again.
  ASSERT_TRUE(Doc()->ExecCommand(L"insertHTML", L"z"));
  EXPECT_TRUE(view.IsModified());
#ifdef OZ_XMLLINT
  // The path is quoted for the shell, and the tool's messages go into a file so that a failure can
  // show them.
  const std::string command = std::string(OZ_XMLLINT) + " --html --noout '" + path + "' 2>" + (temp / "lint.txt");
  EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(temp / "lint.txt");
#endif
}

TEST_F(ReportViewTest, TemporaryCopiesGetNumberedNamesAndLeaveThePageUnchanged) {
  OpenPage("<p><img src='a.png' href='file:///x/a.png'><img src='b.png' href='FILE:///x/b.png'></p>");
  // Gives the page a matching checksum first; the later check then shows that saving a temporary
  // copy changed nothing.
  view.MarkSaved();
  const CString first = view.SaveReportAsTempFile();
  const CString second = view.SaveReportAsTempFile();
  ASSERT_FALSE(first.IsEmpty());
  // The second copy of the same view gets a number in its name, so it does not write over the
  // first.
  EXPECT_NE(std::string(second.GetString()).find("Report2.htm"), std::string::npos) << second.GetString();
  const std::string copy = ReadBytes(first.GetString());
  EXPECT_EQ(XPathTexts(copy, "//img/@src"), (std::vector<std::string>{"file:///x/a.png", "b.png"}));
  EXPECT_FALSE(view.IsModified());
  // The copy goes to the desktop's default application for it; where the
  // desktop has none, the user is told why.
  std::vector<std::string> opened;
  // Captured by reference, so changing it further down turns the same launcher from one that
  // succeeds into one that fails.
  bool desktopAnswers = true;
  const OvDefaultApplicationLauncher before =
      OvSetDefaultApplicationLauncher([&](const std::string& uri, std::string& error) {
        if (!desktopAnswers) {
          error = "No application is registered as handling this file";
          return false;
        }
        opened.push_back(uri);
        return true;
      });
  view.OnReportCommand(ReportCommand::ViewInBrowser);
  // Counted after the launch that worked, so that exactly one more entry is left for the one that
  // fails.
  const size_t told = comm.GetEntries().size();
  desktopAnswers = false;
  view.OnReportCommand(ReportCommand::ViewInBrowser);
  // The launcher refers to local variables and has to go before the first ASSERT, which could
  // leave the test with it still installed.
  OvSetDefaultApplicationLauncher(before);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].rfind("file://", 0), 0u) << opened[0];
  // The file's address, its path's spaces ("Report generator") escaped.
  std::string copyPath;
  for (std::size_t i = 7; i < opened[0].size(); ++i) {
    if (opened[0][i] == '%' && i + 2 < opened[0].size()) {
      copyPath += static_cast<char>(std::stoi(opened[0].substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      copyPath += opened[0][i];
    }
  }
  EXPECT_TRUE(reporttest::ReadBytes(copyPath).size() > 0) << opened[0];
  ASSERT_EQ(comm.GetEntries().size(), told + 1);
  const std::string text = comm.GetEntries().back().text.GetString();
  EXPECT_NE(text.find("could not be opened in the browser: No application is registered as handling this file"),
            std::string::npos)
      << text;
}

TEST_F(ReportViewTest, CommandStatesFollowTheCaret) {
  OpenPage(std::string("<p><b>bold</b></p><h2>head</h2><p>") + kSpan + "</p>");
  struct Row {
    // One command and the state expected of it while the caret is in the element of its Place; the
    // id is printed when a check fails.
    UINT id;
    bool enabled, checked;
  };
  struct Place {
    const wchar_t* tag;
    std::vector<Row> rows;
  } places[] = {
      {L"B",
       {{ReportCommand::Bold, true, true}, {ReportCommand::Italic, true, false},
        {ReportCommand::UpdatePlaceholder, false, false}, {ReportCommand::RemovePlaceholder, false, false},
        {ReportCommand::FirstBlockFormat, true, true}}},
      {L"H2",
       {{ReportCommand::Bold, true, false}, {ReportCommand::FirstBlockFormat + 4, true, true},
        {ReportCommand::FirstBlockFormat, true, false}, {ReportCommand::ResetPlaceholder, false, false}}},
      {L"SPAN",
       {{ReportCommand::UpdatePlaceholder, true, false}, {ReportCommand::RemovePlaceholder, true, false},
        {ReportCommand::ResetPlaceholder, false, false}, {ReportCommand::ShowTags, true, false},
        {ReportCommand::Erase, true, false}}},
  };
  // The block formats exclude one another: in the paragraph the first is checked, in the h2 the
  // one 4 further on, and the first is then off. The placeholder commands are on just in the span,
  // where Reset stays off because nothing is filled yet.
  for (const Place& place : places) {
    Doc()->SetCaret(*First(place.tag), true);
    for (const Row& row : place.rows) {
      const ReportCommandState state = view.QueryReportCommand(row.id);
      EXPECT_EQ(state.enabled, row.enabled) << Narrow(place.tag) << " " << row.id;
      EXPECT_EQ(state.checked, row.checked) << Narrow(place.tag) << " " << row.id;
    }
  }
  EXPECT_EQ(view.QueryReportCommand(ReportCommand::RemovePlaceholder).text, CString("Remove placeholder"));
  // The number in brackets is the count of placeholders on the page; without one the text has no
  // number and the command is off.
  EXPECT_EQ(view.QueryReportCommand(ReportCommand::ResetAll).text, CString("Show all placeholders (1)"));
  EXPECT_EQ(view.QueryReportCommand(ReportCommand::RemoveAll).text, CString("Remove all placeholders (1)"));
  // Show tags switches the editor's tags on and off with its check mark.
  view.OnReportCommand(ReportCommand::ShowTags);
  EXPECT_TRUE(view.QueryReportCommand(ReportCommand::ShowTags).checked);
  // Two places have to agree, the check mark the view reports and the state of the document's own
  // command.
  EXPECT_TRUE(Doc()->QueryCommandState(L"showAllTags")) << "the editor was told";
  view.OnReportCommand(ReportCommand::ShowTags);
  EXPECT_FALSE(view.QueryReportCommand(ReportCommand::ShowTags).checked);
  EXPECT_FALSE(Doc()->QueryCommandState(L"showAllTags"));
  view.OnReportCommand(ReportCommand::ShowTags);
  OpenPage("<p>x</p>");
  EXPECT_FALSE(view.QueryReportCommand(ReportCommand::ResetAll).enabled);
  EXPECT_EQ(view.QueryReportCommand(ReportCommand::ResetAll).text, CString("Show all placeholders"));
}

// Show tags marks the tags in the page itself: the view's own sheet labels
// each element with its opening and closing tag while the mark is on, and
// the page's tree and saved copy never hold a label.
TEST_F(ReportViewTest, ShowTagsLabelsTheTagsInThePageAndNotInItsTree) {
  OpenPage("<p>x <b>y</b></p>");
  // The sheet as it is without the labels; it has to stay the beginning of the longer one and be
  // exactly restored when the tags are switched off.
  const std::string plain = view.GetUserStyleSheet();
  EXPECT_EQ(plain.find("::before"), std::string::npos);
  const std::string body = Body();
  view.OnReportCommand(ReportCommand::ShowTags);
  const std::string shown = view.GetUserStyleSheet();
  for (const char* label : {"body p::before { content: \"<p>\"", "body p::after { content: \"</p>\"",
                            "body b::before { content: \"<b>\"", "body td::before"})
    EXPECT_NE(shown.find(label), std::string::npos) << label;
  // Labels in a table row would be laid out as cells of their own.
  EXPECT_EQ(shown.find("body tr::before"), std::string::npos);
  // The placeholders stay one piece each while the tags are shown.
  EXPECT_EQ(shown.rfind(plain, 0), 0u);
  // The labels are generated by the style sheet, so the tree reads the same as before they were
  // shown.
  EXPECT_EQ(Body(), body);
  view.OnReportCommand(ReportCommand::ShowTags);
  EXPECT_EQ(view.GetUserStyleSheet(), plain);
}

// The editor's entries that no ribbon group holds are in the view's menu:
// Paste Unformatted, Insert > File... and Show tags with its check mark.
TEST_F(ReportViewTest, TheViewsMenuHoldsPasteUnformattedInsertFileAndShowTags) {
  OpenPage("<p>before</p>");
  Doc()->SetCaret(*First(L"P"), true);
  ASSERT_NO_FATAL_FAILURE(PutTextOnClipboard("one\ntwo"));
  view.OnReportCommand(ReportCommand::ShowTags);
  // The choice is scripted first, since ShowContextMenu opens the menu and returns when an entry
  // has been chosen.
  driver.ChoosePopupCommand(ReportCommand::PasteUnformatted);
  EXPECT_EQ(view.ShowContextMenu(CPoint(10, 20)), ReportCommand::PasteUnformatted);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  const std::vector<std::string>& items = driver.PopupMenus()[0];
  // Compares the whole line the driver recorded: the entry's text, "#", its id, and " checked" if
  // it has the mark.
  auto listed = [&items](const std::string& line) {
    return std::find(items.begin(), items.end(), line) != items.end();
  };
  EXPECT_TRUE(listed("Paste Unformatted#57639"));
  EXPECT_TRUE(listed("Show tags#29202 checked"));
  // A submenu has no command of its own and is recorded with the id -1, read as an unsigned
  // number.
  EXPECT_TRUE(listed("&Insert#" + std::to_string(static_cast<UINT>(-1))));
  // The chosen entry ran: the text went in, its lines as paragraphs.
  EXPECT_EQ(XPathTexts(Doc()->Serialize(), "//body/p[last()]"), std::vector<std::string>{"two"}) << Body();
  EXPECT_TRUE(view.QueryReportCommand(ReportCommand::InsertFile).enabled);
}

TEST_F(ReportViewTest, TheThirdBlockFormatSends1030) {
  OpenPage("<p>text</p>");
  Doc()->SetCaret(*First(L"P"), true);
  FormatComboBox box;
  // Update takes the format from the caret's place: 0, the first entry, for a plain paragraph.
  box.Update(view);
  // Guards the SetCurSel(2) below, which needs a third entry.
  ASSERT_GE(box.GetStringArray().size(), 3u);
  EXPECT_EQ(box.GetCurSel(), 0);
  std::vector<UINT> sent;
  box.SetCurSel(2);
  // The box does not change the page itself; it hands the id to the function given here, which
  // notes it and runs it on the view.
  box.OnExecute([&](UINT id) {
    sent.push_back(id);
    view.OnReportCommand(id);
  });
  EXPECT_EQ(sent, std::vector<UINT>{1030});
  EXPECT_EQ(Body(), "<address>text</address>");
  box.Update(view);
  EXPECT_EQ(box.GetCurSel(), 2);
}

TEST_F(ReportViewTest, PasteUnformattedEscapesTheTextAndBreaksParagraphsAtLineFeeds) {
  OpenPage("<p></p>");
  Doc()->SetCaret(*First(L"P"), true);
  // The text holds both cases at once: "<" must come out as "&lt;" and not open a <b> element, and
  // the line feed must start a second paragraph, which holds "c".
  ASSERT_NO_FATAL_FAILURE(PutTextOnClipboard("a<b\nc"));
  EXPECT_TRUE(view.QueryReportCommand(ReportCommand::PasteUnformatted).enabled);
  view.OnReportCommand(ReportCommand::PasteUnformatted);
  const std::string body = Body();
  EXPECT_NE(body.find("a&lt;b"), std::string::npos) << body;
  EXPECT_EQ(body.find("<b>"), std::string::npos) << body;
  EXPECT_EQ(XPathTexts(Doc()->Serialize(), "//body/p[last()]"), std::vector<std::string>{"c"}) << body;
}

// Paste runs the editor's formatted paste: copied bold text stays bold,
// and what would run is left out; without formatted text on the clipboard
// the plain text is pasted as text.
TEST_F(ReportViewTest, PasteKeepsTheClipboardsFormatting) {
  OpenPage("<p><b>bold</b> plain</p><p>end</p>");
  // Selects the contents of the first paragraph, so Copy has formatted text; the caret then moves
  // to the second one, where the result is looked for.
  Doc()->SelectContents(*First(L"P"));
  view.OnReportCommand(ReportCommand::Copy);
  Doc()->SetCaret(*Doc()->All()->Tags(L"P")->Item(1), true);
  EXPECT_TRUE(view.QueryReportCommand(ReportCommand::Paste).enabled);
  view.OnReportCommand(ReportCommand::Paste);
  EXPECT_EQ(XPathTexts(Doc()->Serialize(), "//body/p[2]/b"), std::vector<std::string>{"bold"}) << Body();

  // Formatted text from another program, in the clipboard's own layout.
  const std::string fragment = "<b>strong</b><script>alert(1)</script><i onclick=\"x()\">it</i>";
  char header[200];
  // The offsets in the header count from its own start, so its length must be known before it is
  // written: 13 + 22 + 20 + 26 + 24 = 105. "%010d" keeps each number 10 digits wide, so the length
  // does not depend on the values; the fragment's 61 bytes put the end at 166.
  const int headerLength = 105;
  std::snprintf(header, sizeof header, "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\nStartFragment:%010d\r\nEndFragment:%010d\r\n",
                headerLength, headerLength + static_cast<int>(fragment.size()), headerLength,
                headerLength + static_cast<int>(fragment.size()));
  // Stops the test if the header's text and the length given above no longer agree, as the offsets
  // would then point into the wrong place.
  ASSERT_EQ(std::strlen(header), static_cast<std::size_t>(headerLength));
  const std::string clip = header + fragment;
  ASSERT_TRUE(::OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, clip.size() + 1);
  std::memcpy(GlobalLock(block), clip.c_str(), clip.size() + 1);
  GlobalUnlock(block);
  // The format has no fixed number; it is registered under its name, and the same name gives the
  // same number to whoever asks for it.
  SetClipboardData(RegisterClipboardFormat("HTML Format"), block);
  ::CloseClipboard();
  OpenPage("<p>end</p>");
  Doc()->SetCaret(*First(L"P"), true);
  view.OnReportCommand(ReportCommand::Paste);
  const std::string body = Body();
  EXPECT_NE(body.find("<b>strong</b>"), std::string::npos) << body;
  EXPECT_NE(body.find("<i>it</i>"), std::string::npos) << "the event attribute left out: " << body;
  // Searches for the bare word, so neither the element nor its text in any other form may have
  // come through with the tag.
  EXPECT_EQ(body.find("script"), std::string::npos) << body;
}

// Refuses the placeholder "No"; gives "Changed" a new id.
class VetoHelper : public FillingHelper {
public:
  // The item comes by reference, so the helper may change it before it goes in; the refusal is
  // decided on the id it has after that change.
  bool OnBeforeInsertPlaceholder(PlaceholderItem& item) override {
    if (item.GetPlaceholderID() == CString("Changed")) item.SetPlaceholderID("Renamed");
    return item.GetPlaceholderID() != CString("No");
  }
};

TEST_F(ReportViewTest, InsertingPlaceholdersAsksTheHelperAndHonoursTheFormat) {
  VetoHelper veto;
  view.SetGenerateReportHelper(&veto);
  OpenPage("<p>x</p>");
  Doc()->SetCaret(*First(L"P"), true);
  EXPECT_FALSE(view.InsertPlaceholder(PlaceholderItem("n", "", "No", ""), nullptr));
  // A refused placeholder leaves the page exactly as it was.
  EXPECT_EQ(Body(), "<p>x</p>");
  // The "%s" in the format is where the placeholder's element goes, here as a child of the div;
  // the renamed id shows that the helper's change reached the page.
  ASSERT_TRUE(view.InsertPlaceholder(PlaceholderItem("n", "", "Changed", ""), L"<div class='wrap'>%s</div>"));
  const std::vector<std::string> wrapped = XPathTexts(Doc()->Serialize(), "//div[@class='wrap']/span/@placeholderid");
  EXPECT_EQ(wrapped, std::vector<std::string>{"Renamed"}) << Body();
  // A Text/HTML item is its data, once.
  OpenPage("<p>y</p>");
  Doc()->SetCaret(*First(L"P"), true);
  // This item is put in as its markup stands, without a placeholder element around it.
  ASSERT_TRUE(view.InsertPlaceholder(HtmlPlaceholderItem("<em>raw</em>"), nullptr));
  EXPECT_EQ(Body(), "<p>y<em>raw</em></p>");
  view.SetGenerateReportHelper(&helper);
}

// An unfilled placeholder is filled first, so "filled Alpha" stays and not "[Alpha]"; one that was
// already updated keeps the contents it has.
TEST_F(ReportViewTest, RemovingAPlaceholderLeavesWhatItShowsOrWouldShow) {
  struct Case {
    const char* span;
    const char* expected;
  } cases[] = {
      {"<span class='OvPlaceholder' placeholderid='Alpha'>[Alpha]</span>", "<p>filled Alpha</p>"},
      {"<span class='OvUpdatedPlaceholder' placeholderid='Alpha'><i>kept</i></span>", "<p><i>kept</i></p>"},
  };
  for (const Case& c : cases) {
    OpenPage(std::string("<p>") + c.span + "</p>");
    Doc()->SetCaret(*First(L"SPAN"), true);
    view.OnReportCommand(ReportCommand::RemovePlaceholder);
    EXPECT_EQ(Body(), c.expected) << c.span;
  }
  // Nested placeholders all go in one call.
  OpenPage("<p><span class='OvUpdatedPlaceholder' placeholderid='A'>a<span class='OvPlaceholder' "
           "placeholderid='B'>b</span></span></p>");
  // The inner placeholder is part of the outer one's contents, so it has to be unwrapped too: "a"
  // and "b" are left as plain text "ab".
  view.RemoveAllPlaceholders();
  EXPECT_EQ(Body(), "<p>ab</p>");
}

TEST_F(ReportViewTest, TheContextMenuRunsTheChosenCommandOnThePlaceholder) {
  OpenPage(std::string("<p>") + kSpan + "</p>");
  Doc()->SetCaret(*First(L"SPAN"), true);
  driver.ChoosePopupCommand(ReportCommand::RemovePlaceholder);
  // Returns the id of the chosen entry after the command has run, so the body can be checked right
  // away.
  EXPECT_EQ(view.ShowContextMenu(CPoint(10, 20)), ReportCommand::RemovePlaceholder);
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  const std::vector<std::string>& items = driver.PopupMenus()[0];
  bool listed = false;
  // Compares the beginning of the line, so a state written after the id does not matter.
  for (const std::string& item : items) listed = listed || item.rfind("Remove placeholder#29214", 0) == 0;
  EXPECT_TRUE(listed);
  EXPECT_EQ(Body(), "<p>filled Alpha</p>");
}

// A right click on the shown page opens the view's own menu (the engine
// hands the click to the view): "Styles and formatting..." and the rest
// are there, and the chosen entry runs.
TEST_F(ReportViewTest, ARightClickOnThePageOpensTheViewsMenu) {
  CFrameWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "", "Report", WS_VISIBLE, CRect(0, 0, 720, 500), nullptr, 0));
  GenerateReportView shown;
  ASSERT_TRUE(shown.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 20, 700, 480), &frame, 1));
  EXPECT_TRUE(shown.HasOwnContextMenu());
  shown.SetGenerateReportHelper(&helper);
  const std::string path = temp / "menu.htm";
  WriteBytes(path, Page(std::string("<p>") + kSpan + "</p>"));
  shown.Open(path.c_str(), false);
  ASSERT_NE(shown.GetHtmlDocument(), nullptr);
  // The command works on the placeholder at the caret, so the caret is put there before the click.
  shown.GetHtmlDocument()->SetCaret(*shown.GetHtmlDocument()->All()->Tags(L"SPAN")->Item(0), true);
  driver.ChoosePopupCommand(ReportCommand::RemovePlaceholder);
  MSG click{};
  click.hwnd = shown.GetSafeHwnd();
  click.message = WM_RBUTTONUP;
  click.pt = CPoint(40, 60);
  // True means the view has dealt with the message, so it is not passed on; the menu has been
  // shown and the command has run by then.
  EXPECT_TRUE(shown.PreTranslateMessage(&click));
  ASSERT_EQ(driver.PopupMenus().size(), 1u);
  bool styles = false;
  for (const std::string& item : driver.PopupMenus()[0]) styles = styles || item.rfind("&Styles and formatting...", 0) == 0;
  EXPECT_TRUE(styles);
  EXPECT_EQ(HtmlUtf8FromWide(shown.GetHtmlDocument()->Body()->InnerHTML()), "<p>filled Alpha</p>");
  // A message for another window is not the view's.
  MSG other = click;
  // The same click addressed to the frame: the view must let it pass and open no second menu.
  other.hwnd = frame.GetSafeHwnd();
  EXPECT_FALSE(shown.PreTranslateMessage(&other));
  EXPECT_EQ(driver.PopupMenus().size(), 1u);
  shown.DestroyWindow();
  frame.DestroyWindow();
}

TEST_F(ReportViewTest, AnInsertedFileBringsItsBodyToTheCaretAndItsStyleRules) {
  OpenPage("<p>before</p><p>after</p>", "<style>p { color: blue }</style>");
  const std::string other = temp / "other.htm";
  WriteBytes(other, Page("<h3>inserted</h3>", "<style>h6 { color: teal }</style>"));
  Doc()->SetCaret(*First(L"P"), true);
  // The file dialog's answer is scripted before the command that opens it; an empty list, as
  // further down, stands for Cancel.
  driver.ScriptFileDialog({other.c_str()});
  EXPECT_TRUE(view.OnReportCommand(ReportCommand::InsertFile));
  // The caret is inside the first paragraph, yet the heading comes after it: a block is not put
  // into a paragraph.
  EXPECT_EQ(Body(), "<p>before</p><h3>inserted</h3><p>after</p>");
  EXPECT_NE(Css().find("h6"), std::string::npos) << Css();
  // Cancelled: nothing.
  driver.ScriptFileDialog({});
  EXPECT_FALSE(view.OnReportCommand(ReportCommand::InsertFile));
  EXPECT_EQ(Body(), "<p>before</p><h3>inserted</h3><p>after</p>");
}

TEST_F(ReportViewTest, TheViewsTemporaryCopiesGoWithIt) {
  // Declared outside the block, so the file's name is still known after the view has been
  // destroyed.
  CString copy;
  {
    GenerateReportView temporary;
    temporary.SetGenerateReportHelper(&helper);
    temporary.Open("", false);
    copy = temporary.SaveReportAsTempFile();
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_TRUE(ReportPaths::FileExists(copy));
  }
  // The view deletes its copies when it is destroyed, so nobody may rely on such a path for longer
  // than the view lives.
  EXPECT_FALSE(ReportPaths::FileExists(copy));
}

TEST_F(ReportViewTest, FontAndColourControlsReadAndWriteTheTextAtTheCaret) {
  OpenPage("<p><font size='3'>sized</font> plain</p>");
  Doc()->SelectText(*First(L"FONT"), L"sized");
  int index = -1;
  ASSERT_TRUE(view.GetFontSizeIndex(index));
  // The index counts from 0 and the HTML sizes from 1: size 3 is index 2, and index 4 below is
  // written as size 5.
  EXPECT_EQ(index, 2);
  view.SetFontSizeIndex(4);
  view.SetFontName("DejaVu Serif");
  view.SetTextColor(RGB(255, 0, 0));
  // Read back from the selected text, so the round trip through "#ff0000" keeps the colour as it
  // was set.
  EXPECT_EQ(view.GetTextColor(), RGB(255, 0, 0));
  const std::string body = Body();
  EXPECT_NE(body.find("size=\"5\""), std::string::npos) << body;
  EXPECT_NE(body.find("face=\"DejaVu Serif\""), std::string::npos) << body;
  EXPECT_NE(body.find("color=\"#ff0000\""), std::string::npos) << body;
  // Out of the HTML sizes nothing is written.
  const std::string before = Body();
  // Index 7 would be size 8, beyond the HTML sizes 1 to 7.
  view.SetFontSizeIndex(7);
  EXPECT_EQ(Body(), before);
  Doc()->SelectText(*First(L"P"), L"plain");
  // "plain" stands outside the font element and has no size of its own, so the function reports
  // false.
  EXPECT_FALSE(view.GetFontSizeIndex(index));
}

}  // namespace
