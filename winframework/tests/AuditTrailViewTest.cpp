// The audit-trail view: the trail's XML rendered through its style sheet
// (read back with libxml2), the sandbox of the transformation, and the
// view following its trail through the registry's broadcasts.
#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/window/headless/Driver.h"
#include "utilities/audit/AuditTrail.h"
#include "winframework/audit/AuditTrailView.h"
#include "winframework/tests/FrameworkTestSupport.h"

namespace {

namespace fs = std::filesystem;
using wftest::ReadAll;
using wftest::WriteAll;

// An HTML page parsed with libxml2, asked with XPath.
class Page {
public:
  // The tests also read the trail's own XML through this parser. An HTML parser lower-cases
  // element and attribute names, so an Event element with a Date attribute is found as
  // //event/@date. The flags silence messages about markup and forbid network access.
  explicit Page(const std::string& html)
      : m_doc(htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.html", "UTF-8",
                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET)) {}
  ~Page() {
    if (m_doc) xmlFreeDoc(m_doc);
  }
  bool Ok() const { return m_doc != nullptr; }
  // The text content of every node the expression selects, in document order.
  std::vector<std::string> Texts(const std::string& expression) const {
    // An expression that is invalid and one that selects nothing both give an empty list, so a
    // test that expects emptiness should be sure of its expression.
    std::vector<std::string> out;
    xmlXPathContextPtr context = xmlXPathNewContext(m_doc);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST expression.c_str(), context);
    if (result && result->nodesetval) {
      for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        // The content joins the text of all descendants. libxml2 hands back its own allocated
        // copy, which is freed as soon as the string has been taken.
        xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
        out.push_back(text ? reinterpret_cast<const char*>(text) : "");
        xmlFree(text);
      }
    }
    // The selected nodes belong to the document; freeing the result and the context leaves them in
    // place for the next query.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    return out;
  }

private:
  // Owned by this object and freed in its destructor, so a Page is passed by reference and not
  // copied.
  xmlDocPtr m_doc;
};

// Collapses runs of white space, as a browser shows them.
std::string Shown(const std::string& text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      // White space is only remembered here and written before the next visible character. Leading
      // runs are dropped because out is still empty, and trailing ones because nothing follows:
      // "\n a \n b " becomes "a b".
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Acts as the application's main window in the link test and records the commands that reach it.
class CommandLog : public CWnd {
public:
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    // The whole wParam is kept, so a notification code in its high word would also show up in a
    // comparison. Returning TRUE marks the command as handled and stops further routing.
    commands.push_back(wParam);
    return TRUE;
  }
};

// Trail and style sheet share one folder, because the trail's file refers to its sheet by a bare
// file name.
class AuditTrailViewTest : public wftest::FrameworkWorld {
protected:
  void SetUp() override {
    FrameworkWorld::SetUp();
    m_folder = m_root + "/project";
    fs::create_directories(m_folder);
    m_trailPath = m_folder + "/trail.xml";
    m_stylePath = m_folder + "/audit_trail.xsl";
  }
  void TearDown() override {
    // The current trail is a static pointer to an object that a test owns, so it must not be
    // carried over into the next test.
    AuditTrail::SetInstance(nullptr);
    FrameworkWorld::TearDown();
  }
  // Places the built-in style sheet beside the trail and renders path.
  std::string Render(const std::string& path) {
    // This view is never created as a window; Init alone puts the style sheet into the trail's
    // folder. It overwrites an audit_trail.xsl that is already there, so a test with its own sheet
    // must call TransformTrail directly.
    AuditTrailView placer;
    placer.Init(path.c_str(), false);
    std::string html, error;
    // If the transformation fails, the error text is attached to the failure and the caller goes
    // on with whatever html holds, so the first message is the one to read.
    EXPECT_TRUE(AuditTrailView::TransformTrail(path.c_str(), (fs::path(path).parent_path() / "audit_trail.xsl").c_str(),
                                               html, error))
        << error;
    return html;
  }
  // A trail file as the trail writes it: one closed session, then an open
  // one with details and the sub-events of a compound operation.
  std::unique_ptr<AuditTrail> MakeTrail() {
    auto trail = std::make_unique<AuditTrail>(m_trailPath.c_str(), "Gasoline", nullptr);
    trail->GetAuditTrailSettings().SetLogEvents(1);
    trail->BeginSession();
    trail->AddEvent("Project created", "", nullptr);
    // Closing the session is what gives it a checksum. The second session is left open, so a saved
    // trail has exactly one signed session.
    trail->EndSession();
    trail->BeginSession();
    trail->AddEvent("Model fitted", "PLS, 3 components", nullptr);
    // The sub-events are collected in a trail of their own, without a path, which is handed to
    // AddEvent as part of the compound event.
    AuditTrail sub;
    sub.BeginSession();
    sub.AddEvent("Variable scaled", "", nullptr);
    trail->AddEvent("Workset changed", nullptr, &sub);
    EXPECT_TRUE(trail->Save());
    return trail;
  }

  std::string m_folder;
  std::string m_trailPath;
  std::string m_stylePath;
};

TEST_F(AuditTrailViewTest, EveryEventOfTheTrailIsARowWithItsDateAndText) {
  auto trail = MakeTrail();
  Page page(Render(m_trailPath));
  ASSERT_TRUE(page.Ok());
  // The dates as the trail stored them, read from its own file.
  Page stored(ReadAll(m_trailPath));
  const auto dates = stored.Texts("//event/@date");
  // Three events were added to the trail itself and one to the sub-trail, and the file holds all
  // four.
  ASSERT_EQ(dates.size(), 4u);

  // The expression matches rows at any depth, so the sub-event comes right after the compound
  // event that contains it.
  EXPECT_EQ(page.Texts("//tr[@class='event']/td[@class='text']"),
            (std::vector<std::string>{"Project created", "Model fitted", "Workset changed", "Variable scaled"}));
  std::vector<std::string> bracketed;
  for (const auto& d : dates) bracketed.push_back("[" + d + "]");
  EXPECT_EQ(page.Texts("//tr[@class='event']/td[@class='date']"), bracketed);
  // Only one event was given details; an empty or null text must not produce a details block.
  EXPECT_EQ(page.Texts("//pre[@class='eventdetails']"), (std::vector<std::string>{"PLS, 3 components"}));
  // The compound operation's events sit under their own "Sub Events" header.
  EXPECT_EQ(page.Texts("//tr[@class='subevents']//tr[@class='event']/td[@class='text']"),
            (std::vector<std::string>{"Variable scaled"}));
  EXPECT_EQ(page.Texts("//tr[@class='subevents']//label"), (std::vector<std::string>{"Sub Events"}));

  const auto sessionDates = stored.Texts("//session/@date");
  const auto signature = stored.Texts("//session/checksum");
  const auto signedAt = stored.Texts("//session/checksum/@date");
  // One checksum for two sessions: only the ended one is signed. The indexes below rely on this.
  ASSERT_EQ(signature.size(), 1u);
  // The closed session runs from its own date to the date of its checksum, while the current one
  // below shows only its start, taken from the second session.
  EXPECT_EQ(Shown(page.Texts("//div[contains(@class,'closed')]/label")[0]),
            "Session " + sessionDates[0] + " - " + signedAt[0] + ". Digital Signature: " + signature[0]);
  EXPECT_EQ(Shown(page.Texts("//div[contains(@class,'current')]/span[@class='header']")[0]),
            "Current session started at " + sessionDates[1]);
  // The index counts the info lines within their parent, where the application comes first and the
  // project second.
  EXPECT_EQ(page.Texts("//div[contains(@class,'current')]//div[@class='info'][2]"),
            (std::vector<std::string>{"Project: Gasoline"}));
  EXPECT_EQ(page.Texts("//a[@href='app:RefreshAuditTrail']"), (std::vector<std::string>{"Refresh"}));
  EXPECT_TRUE(page.Texts("//p[@class='none']").empty());
  // The three options at the top, each a check box with its label.
  EXPECT_EQ(page.Texts("//label[@for='cPrevSess' or @for='cCompUser' or @for='cPrevSessDet']"),
            (std::vector<std::string>{"Show previous sessions", "Show details about application, project name and user",
                                      "Show/hide events and details from previous sessions"}));
}

TEST_F(AuditTrailViewTest, SessionHeadersFollowTheirSignatureAndPlace) {
  // This fragment goes into the first case and into the trail at the end of the test, so one user
  // record serves both.
  const char* user = "<User Computer='lab7' Domain='CORP' User='ann'>Shift B</User>";
  const struct {
    const char* name;
    std::string sessions;
    std::vector<std::string> headers;
    bool noCurrentEvents;
  } cases[] = {
      {"signed, then current",
       std::string("<Session Date='d1'>") + user + "<Events/><CheckSum Date='d2'>abc</CheckSum></Session>"
           "<Session Date='d3'><Events/></Session>",
       {"Session d1 - d2. Digital Signature: abc", "Current session started at d3"}, false},
      {"unsigned before the last",
       "<Session Date='d1'><Events/></Session><Session Date='d3'><Events/></Session>",
       {"Session started at d1 No digital signature was found. The sessions' content cannot be verified",
        "Current session started at d3"},
       false},
      {"every session signed",
       "<Session Date='d1'><Events/><CheckSum Date='d2'>abc</CheckSum></Session>",
       {"Session d1 - d2. Digital Signature: abc"}, true},
  };
  for (const auto& c : cases) {
    WriteAll(m_trailPath, "<?xml version='1.0'?><?xml-stylesheet type='text/xsl' href='audit_trail.xsl'?><AuditTrail>" +
                              c.sessions + "</AuditTrail>");
    Page page(Render(m_trailPath));
    ASSERT_TRUE(page.Ok()) << c.name;
    std::vector<std::string> headers;
    // Closed and current sessions use different elements for their header, so the class is matched
    // on any element. The parent condition keeps only headers directly inside a session and leaves
    // out deeper ones, such as those above sub-events.
    for (const auto& h : page.Texts("//*[contains(@class,'header')][parent::div[contains(@class,'session')]]"))
      headers.push_back(Shown(h));
    EXPECT_EQ(headers, c.headers) << c.name;
    const auto none = page.Texts("//p[@class='none']");
    // The note depends on the last session being signed, not on missing events: the current
    // session of the first case has an empty Events element and still shows no note.
    EXPECT_EQ(none.size(), c.noCurrentEvents ? 1u : 0u) << c.name;
    if (c.noCurrentEvents) {
      EXPECT_EQ(none[0], "No events for the current session have been logged");
    }
  }
  // The user line joins domain and user; the extended information follows.
  WriteAll(m_trailPath, std::string("<AuditTrail><Session Date='d1'>") + user + "<Events/></Session></AuditTrail>");
  Page page(Render(m_trailPath));
  // The trail names neither an application nor a project, so those two lines appear with their
  // label alone.
  EXPECT_EQ(page.Texts("//div[contains(@class,'info')]"),
            (std::vector<std::string>{"Application: ", "Project: ", "User: CORP / ann", "Computer: lab7",
                                      "Extended User Information: Shift B"}));
}

TEST_F(AuditTrailViewTest, TheTransformationReadsAndWritesNoOtherFile) {
  // The marker text occurs in this file alone, so finding it in a result would prove that the file
  // had been read.
  WriteAll(m_folder + "/secret.xml", "<s>TOPSECRET</s>");
  WriteAll(m_folder + "/other.xsl",
           "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'/>");
  WriteAll(m_trailPath, "<AuditTrail><Session Date='d1'/></AuditTrail>");
  // The prefix is declared as an extension so that the processor treats exsl:document as an
  // instruction. Otherwise the element would just be copied into the result, and the case would
  // say nothing about writing files.
  const std::string head = "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform' "
                           "xmlns:exsl='http://exslt.org/common' extension-element-prefixes='exsl'>";
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"document() of a file beside it",
       "<xsl:template match='/'><p><xsl:value-of select=\"document('secret.xml')/s\"/></p></xsl:template>"},
      {"document() of an absolute path",
       "<xsl:template match='/'><p><xsl:value-of select=\"document('" + m_folder +
           "/secret.xml')/s\"/></p></xsl:template>"},
      {"a written document",
       "<xsl:template match='/'><exsl:document href='" + m_folder +
           "/written.html'><p>x</p></exsl:document><p/></xsl:template>"},
      {"a written document of the 1.1 draft",
       "<xsl:template match='/'><xsl:document version='1.1' href='" + m_folder +
           "/written.html'><p>x</p></xsl:document><p/></xsl:template>"},
      {"an included sheet", "<xsl:include href='other.xsl'/><xsl:template match='/'><p/></xsl:template>"},
  };
  for (const auto& c : cases) {
    WriteAll(m_stylePath, head + c.body + "</xsl:stylesheet>");
    std::string html, error;
    // Either outcome is accepted: the transformation may fail as a whole or produce a page without
    // the forbidden part. What counts is that nothing leaks or gets written.
    const bool ok = AuditTrailView::TransformTrail(m_trailPath.c_str(), m_stylePath.c_str(), html, error);
    EXPECT_EQ(html.find("TOPSECRET"), std::string::npos) << c.name;
    // Two cases name the same output file. Checking after each one ties a file that appears to the
    // case that wrote it.
    EXPECT_FALSE(fs::exists(m_folder + "/written.html")) << c.name;
    // A refusal has to come with an explanation for the caller.
    if (!ok) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  // An entity of the trail that names a file is not read either.
  WriteAll(m_trailPath, "<!DOCTYPE AuditTrail [<!ENTITY x SYSTEM 'secret.xml'>]>"
                        "<AuditTrail><Session Date='d1'><Events><Event Date='t'>&x;<Details/></Event></Events>"
                        "</Session></AuditTrail>");
  // Render first replaces the last case's sheet with the built-in one and expects success, so the
  // unread entity must not stop the page from being made.
  EXPECT_EQ(Render(m_trailPath).find("TOPSECRET"), std::string::npos);
  // Broken input is an error, not a page.
  WriteAll(m_trailPath, "<AuditTrail><Session>");
  std::string html, error;
  // The built-in sheet is in place since the last Render, so this failure comes from the broken
  // trail and not from the sheet. The same holds for the missing file below.
  EXPECT_FALSE(AuditTrailView::TransformTrail(m_trailPath.c_str(), m_stylePath.c_str(), html, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AuditTrailView::TransformTrail((m_folder + "/missing.xml").c_str(), m_stylePath.c_str(), html, error));
}

TEST_F(AuditTrailViewTest, TheUsersOwnStyleSheetIsPlacedBesideTheTrail) {
  App();
  const std::string own = m_dataHome + "/Nordveil/" + wftest::kAppName + "/" + Version() + "/audit_trail.xsl";
  WriteAll(own, "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                "<xsl:template match='/'><p>own sheet</p></xsl:template></xsl:stylesheet>");
  // The folder already has a sheet with other content, which shows that Init overwrites it and
  // does not merely fill a gap.
  WriteAll(m_stylePath, "an older copy");
  AuditTrailView view;
  view.Init(m_trailPath.c_str(), false);
  EXPECT_EQ(ReadAll(m_stylePath), ReadAll(own));
  EXPECT_EQ(view.GetFilePath(), m_trailPath.c_str());
  // Without one, the built-in sheet replaces whatever is there.
  fs::remove(own);
  // The same view is initialised again after the user's sheet is gone. The text searched for
  // belongs to the built-in sheet, so the own sheet copied a moment ago must have been replaced.
  view.Init(m_trailPath.c_str(), false);
  EXPECT_NE(ReadAll(m_stylePath).find("Current session started at"), std::string::npos);
}

// Adds a live view inside a frame window, so these tests check the page the user would see and not
// just the transformed text.
class ShownTrailTest : public AuditTrailViewTest {
protected:
  void SetUp() override {
    AuditTrailViewTest::SetUp();
    ASSERT_TRUE(m_frame.Create(nullptr, "frame", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(m_view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_frame, 1));
    // Nothing else in this setup makes the first update, so it is called by hand; the tests then
    // start from the default page.
    m_view.OnInitialUpdate();
  }
  std::string PageText() {
    // Without a document the text is empty, so Shows answers false and does not fail on a null
    // pointer.
    HtmlDocument* doc = m_view.GetHtmlDocument();
    return doc ? doc->Serialize() : std::string();
  }
  bool Shows(const std::string& text) { return PageText().find(text) != std::string::npos; }

  ui::test::Driver m_driver;
  CWnd m_frame;
  // Declared after the frame and therefore destroyed before it, so the child window goes before
  // its parent.
  AuditTrailView m_view;
};

TEST_F(ShownTrailTest, TheViewFollowsItsTrailFromPageToPage) {
  EXPECT_TRUE(Shows("This window displays the Audit Trail"));
  auto trail = MakeTrail();
  trail->IAmCreated();
  // No Update is called here: setting the instance is enough for the view to take the trail, place
  // the style sheet and load the page.
  AuditTrail::SetInstance(trail.get());  // the trail changed: the view takes it
  EXPECT_EQ(m_view.GetAuditTrail(), trail.get());
  EXPECT_TRUE(fs::exists(m_stylePath));
  EXPECT_TRUE(m_view.IsNavigated());
  EXPECT_TRUE(Shows("Model fitted"));

  // An event within the session changes nothing until an update is asked for;
  // then the page shows the trail as it is in memory.
  trail->AddEvent("Late event", "", nullptr);
  EXPECT_FALSE(Shows("Late event"));
  // The page is made from the trail's file, so the new event can appear only once it has been
  // saved. That Update does this is confirmed below, where the trail no longer counts as modified.
  m_view.Update();
  EXPECT_TRUE(Shows("Late event"));
  EXPECT_FALSE(trail->IsModified());

  // A new session shows the page again, from the saved trail.
  trail->EndSessionAndSave();
  // Beginning the session reloads the page without an Update, in contrast to the single event
  // above. Two sessions are closed by now: the first one from MakeTrail and the one just ended.
  trail->BeginSession();
  EXPECT_TRUE(m_view.IsNavigated());
  Page page(PageText());
  EXPECT_EQ(page.Texts("//div[contains(@class,'closed')]").size(), 2u);

  // A trail that does not log shows the logging-off page, though its file is there.
  trail->GetAuditTrailSettings().SetLogEvents(0);
  m_view.Update();
  EXPECT_TRUE(Shows("The Audit Trail is not on for this investigation."));
  trail->GetAuditTrailSettings().SetLogEvents(1);
  m_view.Update();
  EXPECT_TRUE(Shows("Late event"));

  // A destroyed trail is forgotten.
  AuditTrail::SetInstance(nullptr);
  // The instance is cleared before the object goes, so the static pointer does not outlive its
  // trail. The view must then return null and fall back to the default page.
  trail.reset();
  EXPECT_EQ(m_view.GetAuditTrail(), nullptr);
  EXPECT_TRUE(Shows("This window displays the Audit Trail"));
}

TEST_F(ShownTrailTest, AnUnreadableTrailFileShowsTheDefaultPage) {
  auto trail = MakeTrail();
  AuditTrail::SetInstance(trail.get());
  ASSERT_TRUE(Shows("Model fitted"));
  WriteAll(m_trailPath, "<AuditTrail><Session>");  // damaged on disk, unchanged in memory
  // The trail has no unsaved changes, so Update has nothing to write over the damaged file and
  // really meets the broken XML.
  m_view.Update();
  EXPECT_TRUE(Shows("This window displays the Audit Trail"));
}

TEST_F(ShownTrailTest, AppLinksPostTheirCommandsOnlyWithACommandMap) {
  CommandLog main;
  ASSERT_TRUE(main.Create(nullptr, "main", 0, CRect(0, 0, 100, 100), nullptr, 0));
  CWinApp* app = &App();
  ASSERT_EQ(AfxGetApp(), app);
  // The log window is local to this test, so the application's former main window is put back
  // before it is destroyed.
  CWnd* previous = app->m_pMainWnd;
  app->m_pMainWnd = &main;

  const CString before = m_view.GetLocationURL();
  EXPECT_FALSE(m_view.FollowLink("app:RefreshAuditTrail"));
  // Commands are posted and not sent, so they arrive only when the message queue runs. Without
  // this step the empty log would prove nothing.
  m_driver.Idle();
  EXPECT_TRUE(main.commands.empty());
  EXPECT_EQ(m_view.GetLocationURL(), before);

  // The table ends with a null name, since no count is passed with it. It is static because the
  // view is a fixture member and outlives this function's locals.
  static const AUDITTRAILCMDMAP map[] = {{"RefreshAuditTrail", 4321}, {"Options", 4322}, {nullptr, 0}};
  m_view.SetCmdMap(map);
  // Scheme and command name are matched without regard to case. FollowLink returns false for known
  // and unknown app links alike, so only the log tells them apart: 4321 and 4322 arrive, and the
  // unknown name posts nothing.
  EXPECT_FALSE(m_view.FollowLink("APP:refreshaudittrail"));
  EXPECT_FALSE(m_view.FollowLink("app:Options"));
  EXPECT_FALSE(m_view.FollowLink("app:Unknown"));
  m_driver.Idle();
  EXPECT_EQ(main.commands, (std::vector<WPARAM>{4321, 4322}));
  EXPECT_EQ(m_view.GetLocationURL(), before);
  app->m_pMainWnd = previous;
}

TEST_F(ShownTrailTest, PrintAndSaveAsNeedATrail) {
  m_view.OnContextMenu(nullptr, CPoint(10, 10));
  // The driver keeps each menu that was opened, so the one with a trail is found at index 1
  // further down. An entry is recorded as its text, then # and its command id, with "grey" added
  // when it is disabled.
  ASSERT_EQ(m_driver.PopupMenus().size(), 1u);
  EXPECT_EQ(m_driver.PopupMenus()[0],
            (std::vector<std::string>{"Copy\tCtrl+C#57634", "Select &All\tCtrl+A#57642", "Save As...#57604 grey",
                                      "Print\tCtrl+P#57607 grey"}));
  auto trail = MakeTrail();
  AuditTrail::SetInstance(trail.get());
  // A position of -1, -1 is what Windows passes when the menu is opened from the keyboard; the
  // menu must appear all the same.
  m_view.OnContextMenu(nullptr, CPoint(-1, -1));
  ASSERT_EQ(m_driver.PopupMenus().size(), 2u);
  for (const auto& item : m_driver.PopupMenus()[1]) EXPECT_EQ(item.find(" grey"), std::string::npos) << item;
  // Both start with values other than the expected 0, so the checks show that the call really
  // writes them.
  int hasHandler = -1;
  unsigned options = 7;
  EXPECT_EQ(m_view.GetDHtmlCommandMapping(57634, hasHandler, options), 15u);
  EXPECT_EQ(hasHandler, 0);
  EXPECT_EQ(options, 0u);
  // The ids are those of Copy and Select All in the menu above: Copy gets a mapping, Select All
  // does not.
  EXPECT_EQ(m_view.GetDHtmlCommandMapping(57642, hasHandler, options), 0xFFFFFFFFu);
  EXPECT_EQ(m_view.ExecHandler(57634), 0);
}

}  // namespace
