// The report view without a screen: "app:" links, saving as HTML or as a
// single-file web archive (read back through the archive layer and
// libxml2), the model's stored report coming back unchanged, and the
// click-to-place insertion of lists and plots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include "app/core/ApplicationSignals.h"
#include "app/project/OzmiraModel.h"
#include "app/project/OzmiraProject.h"
#include "app/project/ProjectUtilities.h"
#include "app/report/ReportTabbedView.h"
#include "app/report/ReportView.h"
#include "app/tests/core/ShellTestSupport.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "platform/classlib/CCmdUI.h"
#include "platform/html/HtmlDocument.h"
#include "platform/mht/WebArchive.h"
#include "platform/win/Registry.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/headless/Driver.h"
#include "project/core/NCProject.h"
#include "reportgen/GenerateReportUtilities.h"
#include "reportgen/PlaceholderItem.h"
#include "utilities/usercomm/ScriptedUserComm.h"

namespace {

namespace fs = std::filesystem;

// Gives the file's bytes unchanged. A file that cannot be opened gives an empty string, so a
// missing file shows up as a failed comparison and not as an error here.
std::string ReportViewTestRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream closes on return, so the bytes are there for the next
// reader; the folder must already exist.
void ReportViewTestWrite(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The texts of the nodes an XPath expression finds in an HTML file.
std::vector<std::string> ReportViewTestXPath(const std::string& html, const char* expression) {
  // A page that cannot be parsed gives the same empty result as an expression without matches, so
  // tests compare with the texts they expect.
  std::vector<std::string> out;
  htmlDocPtr doc = htmlReadMemory(html.data(), static_cast<int>(html.size()), "page.htm", "UTF-8",
                                  HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return out;
  xmlXPathContextPtr context = xmlXPathNewContext(doc);
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST expression, context);
  // The object is null for an expression libxml2 cannot evaluate, and the node set is null when
  // the result holds no nodes.
  if (found && found->nodesetval)
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      // The content is a copy that belongs to the caller, hence the xmlFree; it is copied into the
      // vector before that.
      xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      out.push_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
  // The result and the context point into the document, so the document is freed last.
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  return out;
}

// The messages the report layer gives while it lives.
struct ReportViewTestComm {
  // Takes the place of the current UserComm for the object's lifetime and keeps the old one for
  // the destructor. Objects of this type have to end in the reverse order of their making, as
  // members and locals do.
  ReportViewTestComm() : previous(UserComm::SetUserComm(&comm)) {}
  ~ReportViewTestComm() { UserComm::SetUserComm(previous); }
  // The empty string stands for no message yet, so a test can compare without checking for entries
  // first.
  std::string LastText() const {
    return comm.GetEntries().empty() ? std::string() : std::string(comm.GetEntries().back().text.GetString());
  }
  // Declared before previous, and therefore constructed before the initializer of previous hands
  // its address to SetUserComm.
  ScriptedUserComm comm;
  UserComm* previous;
};

class ReportCommandLog : public CWnd {
public:
  std::vector<WPARAM> commands;
  // Keeps the whole WPARAM and reports the command as handled. The view's commands end here, so a
  // test reads from the list what was posted.
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return TRUE;
  }
};

// A one-pixel PNG.
const unsigned char kReportTestPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff,
    0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Gives each test a folder of its own and a report view as the child of a window that logs
// commands. The tests call the view directly, and the driver plays the part of the message loop
// and the popup menus.
class OzmiraReportViewTest : public testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/ozreportviewXXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder = name;
    ASSERT_TRUE(target.Create(nullptr, "target", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 1));
    // Being the parent is not relied on for the commands: the target is named explicitly.
    view.SetCommandTarget(&target);
  }
  void TearDown() override {
    std::error_code ec;
    // Rights are given back first, so that a folder a test has locked can still be emptied. The
    // error_code forms keep a failed clean-up from throwing out of TearDown.
    fs::permissions(folder, fs::perms::owner_all, ec);
    fs::remove_all(folder, ec);
  }

  // A page with a picture beside it in "page_files".
  std::string WritePage() {
    // The page refers to its picture by a relative path, so both must sit under the same folder.
    // Calling this again in one test writes the same two files anew.
    fs::create_directories(folder + "/page_files");
    ReportViewTestWrite(folder + "/page_files/plot.png",
                        std::string(reinterpret_cast<const char*>(kReportTestPng), sizeof kReportTestPng));
    const std::string page = folder + "/page.htm";
    ReportViewTestWrite(page,
                        "<html><head><title>t</title></head><body><p id='a'>Scores of the model</p>"
                        "<img src='page_files/plot.png'><p>second paragraph</p></body></html>");
    return page;
  }

  // Members end in reverse order: the view goes before the target that is its parent, and the
  // driver outlives both windows.
  ui::test::Driver driver;
  ReportViewTestComm messages;
  std::string folder;
  ReportCommandLog target;
  ReportView view;
};

TEST_F(OzmiraReportViewTest, AppLinksPostTheirCommandAndNeverNavigate) {
  // Loads a page with a known address, so that a link that navigates would show as a changed
  // location.
  ASSERT_TRUE(view.LoadHTML("<html><body><p>r</p></body></html>", "file:///tmp/r.htm"));
  const CString location = view.GetLocationURL();
  const struct {
    const char* url;
    std::vector<WPARAM> posted;
  } cases[] = {
      {"app:ChangeModel", {ReportView::kChangeModel}},
      {"APP:AutoFit", {ReportView::kAutoFit}},
      {"app:NoSuchCommand", {}},
      {"app:", {}},
  };
  // FollowLink returns false for every app: link here, known or not; the difference lies in what
  // is posted. "APP:AutoFit" shows that the case of the prefix does not matter, and an unknown or
  // empty name posts nothing.
  for (const auto& c : cases) {
    target.commands.clear();
    EXPECT_FALSE(view.FollowLink(c.url)) << c.url;
    // The command is posted and not sent, so the queue has to run before the log is read.
    driver.Idle();
    EXPECT_EQ(target.commands, c.posted) << c.url;
    EXPECT_EQ(view.GetLocationURL(), location) << c.url;
  }
  // Pins the numbers themselves, as the cases above use the constants on both sides and would pass
  // with any value.
  EXPECT_EQ(ReportView::kChangeModel, 32795u);
  EXPECT_EQ(ReportView::kAutoFit, 32853u);
}

TEST_F(OzmiraReportViewTest, SaveAsWebArchiveIsSelfContainedAndUnpacksToTheSamePage) {
  view.Open(WritePage().c_str(), false);
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  EXPECT_FALSE(view.IsModified()) << "the checksum is kept after loading";

  // Capital "MHT" is an archive; the file is written with "mht".
  const std::string out = folder + "/out/x.MHT";
  fs::create_directories(folder + "/out");
  ASSERT_TRUE(view.SaveReportAs(out.c_str()));
  const std::string archivePath = folder + "/out/x.mht";
  ASSERT_TRUE(fs::exists(archivePath));
  const std::string archive = ReportViewTestRead(archivePath);
  // A result of 0 means the header is at the very start of the file, not merely somewhere in it.
  EXPECT_EQ(archive.rfind("MIME-Version: 1.0", 0), 0u);
  EXPECT_NE(archive.find("image/png"), std::string::npos) << "the picture is a part of the archive";
  for (const auto& entry : fs::directory_iterator(folder + "/out"))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << "no temporary file stays";

  // Unpacked somewhere else, with the page's folder gone, the picture comes
  // from the archive.
  fs::remove_all(folder + "/page_files");
  const std::string unpacked = folder + "/unpacked";
  fs::create_directories(unpacked);
  // The last two arguments name the page and the folder for its pictures inside the target folder.
  ASSERT_TRUE(UnpackMhtFile(archivePath, unpacked, "r.htm", "r_files"));
  const std::string page = ReportViewTestRead(unpacked + "/r.htm");
  // Both texts have to survive the way into the archive and back, in their order.
  EXPECT_EQ(ReportViewTestXPath(page, "//p"), (std::vector<std::string>{"Scores of the model", "second paragraph"}));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(unpacked + "/r_files")) files.push_back(entry.path().string());
  // One picture went in, so one file comes out. Its name is left open, as the unpacking may choose
  // it; the bytes must be those written by WritePage.
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReportViewTestRead(files[0]), std::string(reinterpret_cast<const char*>(kReportTestPng), sizeof kReportTestPng));
}

TEST_F(OzmiraReportViewTest, TheSavedArchiveIsAMimeMessageWithThePageAndOnePartPerPicture) {
  if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no Python to read the archive with";
  view.Open(WritePage().c_str(), false);
  const std::string archive = folder + "/mail.mht";
  ASSERT_TRUE(view.SaveReportAs(archive.c_str()));
  // Python's own MIME reader, independent of the archive code.
  const std::string script = folder + "/parts.py";
  ReportViewTestWrite(script,
                      "import email, sys\n"
                      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                      "parts = [p.get_content_type() for p in m.walk() if not p.is_multipart()]\n"
                      "print(m.get_content_type(), ' '.join(parts))\n");
  const std::string result = folder + "/parts.txt";
  // The quotes keep the paths whole in the shell, and status 0 means the script ran to its end, so
  // the output file is complete.
  ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + archive + "' > '" + result + "'").c_str()), 0);
  // walk() also yields the multipart container, which the script leaves out of the parts and
  // prints as the message's own type. What remains is the page and then the picture.
  EXPECT_EQ(ReportViewTestRead(result), "multipart/related text/html image/png\n");
}

TEST_F(OzmiraReportViewTest, SaveAsHtmlByExtensionAndAFailedArchiveKeepsTheOldFile) {
  view.Open(WritePage().c_str(), false);
  const std::string html = folder + "/copy.html";
  ASSERT_TRUE(view.SaveReportAs(html.c_str()));
  // The extension alone picks the format: ".html" writes a page and leaves no archive next to it.
  EXPECT_FALSE(fs::exists(folder + "/copy.mht"));
  EXPECT_EQ(ReportViewTestXPath(ReportViewTestRead(html), "//p"),
            (std::vector<std::string>{"Scores of the model", "second paragraph"}));

  // An earlier archive survives a save that cannot be written.
  const std::string archive = folder + "/x.mht";
  // Known contents make it visible whether the failed save touched the file at all.
  ReportViewTestWrite(archive, "old report");
  // A folder under the temporary file's name blocks the write even for root, whom file permissions
  // would not stop.
  fs::create_directories(archive + ".part");  // the write beside it fails
  EXPECT_FALSE(view.SaveReportAs(archive.c_str()));
  EXPECT_EQ(ReportViewTestRead(archive), "old report");
  EXPECT_EQ(messages.LastText(), "Internal Error: the file could not be saved.");
}

TEST_F(OzmiraReportViewTest, CommandsReachTheViewWithTheirStates) {
  view.Open(WritePage().c_str(), false);
  const struct {
    UINT id;
    int enabled;
  } cases[] = {{ReportView::kUpdateReport, 1}, {ReportView::kSaveReportAs, 1}, {ReportView::kRevertToSaved, 0},
               {ReportView::kRevertToDefault, 0}};
  for (const auto& c : cases) {
    CCmdUI ui;
    ui.m_nID = c.id;
    // TRUE means that the view answers for the command, also where it answers with disabled. A
    // command it did not know would come back FALSE and travel on along the command route.
    EXPECT_TRUE(view.OnCmdMsg(c.id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) << c.id;
    EXPECT_EQ(ui.GetEnabledState(), c.enabled) << c.id << " without a saved report or a model";
  }
  // "Update report" runs on the page and leaves it unchanged without
  // placeholders.
  const std::string before = view.GetHtmlDocument()->Serialize();
  // The same entry point as the menu uses, this time with CN_COMMAND, which runs the command
  // instead of asking for its state.
  EXPECT_TRUE(view.OnCmdMsg(ReportView::kUpdateReport, static_cast<int>(CN_COMMAND), nullptr, nullptr));
  EXPECT_EQ(view.GetHtmlDocument()->Serialize(), before);
}

TEST_F(OzmiraReportViewTest, InsertionWaitsForTheClickAndEscDropsIt) {
  view.Open(WritePage().c_str(), false);
  const std::string before = view.GetHtmlDocument()->Serialize();
  MSG up;
  up.message = WM_LBUTTONUP;
  MSG esc;
  esc.message = WM_KEYDOWN;
  esc.wParam = VK_ESCAPE;

  // This just starts the waiting; the page stays as it is until a mouse button goes up.
  view.BeginInsertList(PlaceholderItem("List", "", "Favorite", "<List><Series/></List>"));
  EXPECT_TRUE(view.IsInsertionWaiting());
  EXPECT_EQ(view.GetInsertPopupText(), CString("Click in the report where you want to insert the list"));
  // The key is consumed while an insertion waits, so it does not reach the page as well.
  EXPECT_TRUE(view.PreTranslateMessage(&esc));
  EXPECT_FALSE(view.IsInsertionWaiting());
  EXPECT_TRUE(view.GetInsertPopupText().IsEmpty());
  EXPECT_EQ(view.GetHtmlDocument()->Serialize(), before) << "Esc leaves the report unchanged";

  // "Move Cursor Here" keeps waiting; "Cancel" ends it, nothing inserted.
  view.BeginInsertPlot(PlaceholderItem("Plot", "", "Favorite", "<Plot><Series/></Plot>"));
  // The choice is set before the click because the popup menu opens and closes inside
  // PreTranslateMessage, where the test cannot step in.
  driver.ChoosePopupCommand(ReportView::kMoveCursorHere);
  view.PreTranslateMessage(&up);
  // The chosen command leaves the insertion armed, so a second click can bring up the menu again,
  // as the next lines do.
  EXPECT_TRUE(view.IsInsertionWaiting());
  ASSERT_FALSE(driver.PopupMenus().empty());
  EXPECT_EQ(driver.PopupMenus().back().size(), 5u);
  driver.ChoosePopupCommand(ReportView::kCancelInsert);
  view.PreTranslateMessage(&up);
  EXPECT_FALSE(view.IsInsertionWaiting());
  EXPECT_EQ(view.GetHtmlDocument()->Serialize(), before);
}

TEST_F(OzmiraReportViewTest, AListGoesInBareAndAPlotCentred) {
  // The last column is the number of centred divs expected on the page: none around a list, one
  // around a plot.
  const struct {
    bool list;
    const char* data;
    std::size_t centred;
  } cases[] = {{true, "<List><Series/></List>", 0}, {false, "<Plot><Series/></Plot>", 1}};
  for (const auto& c : cases) {
    // The page is loaded anew for each case, so the plot's count is not mixed with what the list
    // case inserted.
    view.Open(WritePage().c_str(), false);
    auto paragraph = view.GetHtmlDocument()->All()->Tags(L"P")->Item(0);
    ASSERT_TRUE(paragraph);
    view.GetHtmlDocument()->SetCaret(*paragraph, true);
    const PlaceholderItem item(c.list ? "List" : "Plot", "", "Favorite", c.data);
    if (c.list)
      view.BeginInsertList(item);
    else
      view.BeginInsertPlot(item);
    MSG up;
    up.message = WM_LBUTTONUP;
    driver.ChoosePopupCommand(ReportView::kInsertHere);
    EXPECT_TRUE(view.PreTranslateMessage(&up)) << c.data;
    EXPECT_FALSE(view.IsInsertionWaiting()) << c.data;
    const std::string page = view.GetHtmlDocument()->Serialize();
    EXPECT_EQ(ReportViewTestXPath(page, "//div[@align='center']").size(), c.centred) << page;
    // "Favorite" comes from the placeholder item and does not occur in the page as written, so
    // finding it proves the insertion for both kinds, also for the list, which adds no centred
    // div.
    EXPECT_NE(page.find("Favorite"), std::string::npos) << page;
  }
}

// "Insert Here" puts the plot where the click was: the page is asked for the
// caret at the click's point, in the view's own pixels, when the choice is
// made. The caret the page had before (here the first paragraph's start, as
// a fresh page has it) decided it, and the plot went to the page's top.
TEST_F(OzmiraReportViewTest, InsertHereGoesWhereTheClickWas) {
  // The page's layout stood in for: the click's point lies just after the
  // second paragraph's text.
  class ClickedView : public ReportView {
  public:
    // Each point the view asks about, in order, so the test can check both the coordinates and
    // that the question came once.
    std::vector<CPoint> asked;
    // Succeeds when a second paragraph exists and takes the caret; with no document or no such
    // paragraph it returns false and leaves the caret alone.
    bool PlaceCaretAtPoint(CPoint point) override {
      asked.push_back(point);
      HtmlDocument* document = GetHtmlDocument();
      HtmlElementPtr second = document ? document->All()->Tags(L"P")->Item(1) : nullptr;
      return second && document->SetCaret(*second, true) == HtmlResult::Ok;
    }
  } clicked;
  // Child id 2, as the fixture's own view already has 1 under the same parent.
  ASSERT_TRUE(clicked.Create(nullptr, "clicked", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 2));
  clicked.Open(WritePage().c_str(), false);
  HtmlDocument* document = clicked.GetHtmlDocument();
  ASSERT_NE(document, nullptr);
  // Puts the caret deliberately in the wrong paragraph: if the click's point were ignored, the
  // plot would land near the first text and the comparisons below would fail.
  document->SetCaret(*document->All()->Tags(L"P")->Item(0), false);
  clicked.BeginInsertPlot(PlaceholderItem("Plot", "", "Favorite", "<Plot><Series/></Plot>"));
  MSG up{};
  up.message = WM_LBUTTONUP;
  // A mouse message carries the position in the window in lParam and the one on the screen in pt.
  // The two are 500 and 300 apart here, so using the wrong one cannot go unnoticed.
  up.lParam = MAKELPARAM(120, 45);
  up.pt = CPoint(620, 345);
  driver.ChoosePopupCommand(ReportView::kInsertHere);
  EXPECT_TRUE(clicked.PreTranslateMessage(&up));
  ASSERT_EQ(clicked.asked.size(), 1u);
  EXPECT_EQ(clicked.asked[0], CPoint(120, 45)) << "the click's point in the view, not on the screen";
  const std::string page = document->Serialize();
  const std::size_t second = page.find("second paragraph"), plot = page.find("<div align=\"center\">");
  ASSERT_NE(plot, std::string::npos) << page;
  // The plot's div starts right behind the 16 characters of "second paragraph", with no tag
  // between, so it went in exactly at the caret.
  EXPECT_EQ(second + std::string("second paragraph").size(), plot) << page;
  EXPECT_LT(page.find("Scores of the model"), plot) << page;
  // Ended by hand while the object is still whole and its parent window still exists; the
  // fixture's members go after this local.
  clicked.DestroyWindow();
}

// A double click on a plot or list of the page opens it in a window of its
// own (consumed); on plain text or a placeholder of a value it is the
// page's own.
TEST_F(OzmiraReportViewTest, ADoubleClickOnAPlotOrListOfThePageIsTheViews) {
  const std::string page = folder + "/favourites.htm";
  // The definitions sit escaped in the data attribute and become XML again when the page is
  // parsed. The third placeholder shows a value and has no data to open.
  ReportViewTestWrite(page,
                      "<html><head><title>t</title></head><body><p id='text'>Scores of the model</p>"
                      "<span class='OvUpdatedPlaceholder' placeholderid='OvFavourite' id='plot' data=\""
                      "&lt;Plot PlotUniqueID='4'&gt;&lt;Group&gt;&lt;Series Name='t'/&gt;&lt;/Group&gt;&lt;/Plot&gt;\">"
                      "<b id='inside'>picture</b></span>"
                      "<span class='OvUpdatedPlaceholder' placeholderid='OvFavourite' id='list' data=\""
                      "&lt;List&gt;&lt;Group/&gt;&lt;/List&gt;\">table</span>"
                      "<span class='OvUpdatedPlaceholder' placeholderid='ModelName' id='value'>M1</span>"
                      "</body></html>");
  view.Open(page.c_str(), false);
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  // "inside" is an element within the plot's span, so the view has to look outwards from the
  // clicked element to find the placeholder around it.
  const struct {
    const char* id;
    bool consumed;
  } cases[] = {{"inside", true}, {"plot", true}, {"list", true}, {"text", false}, {"value", false}};
  for (const auto& c : cases) {
    // Hides the fixture's window of the same name within the loop; here it is the clicked element.
    std::shared_ptr<HtmlElement> target;
    auto all = view.GetHtmlDocument()->All();
    // Walks all elements in document order and stops at the first whose id matches; elements
    // without an id are passed over.
    for (long i = 0; i < all->Length() && !target; ++i) {
      auto element = all->Item(i);
      std::wstring id;
      if (element && element->GetAttribute(L"id", id) && id == HtmlWideFromUtf8(c.id)) target = element;
    }
    ASSERT_TRUE(target) << c.id;
    // The message holds no useful position, so the caret tells the view which element was
    // double-clicked.
    view.GetHtmlDocument()->SetCaret(*target, false);
    MSG twice{};
    twice.message = WM_LBUTTONDBLCLK;
    EXPECT_EQ(view.PreTranslateMessage(&twice) != FALSE, c.consumed) << c.id;
  }
}

// The linnerud project with a report stored for its model.
class OzmiraReportViewStoredTest : public linnerudtest::LinnerudProjectTest {
protected:
  // The report view in a window of its own, its commands going to target.
  void CreateReportWindows() {
    // A failed ASSERT leaves just this helper, not the test that called it, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_TRUE(target.Create(nullptr, "target", 0, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "report", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 1));
  }
  // First among these members and so the last of them to go, after the windows that depend on it.
  ui::test::Driver driver;
  ReportViewTestComm messages;
  ReportCommandLog target;
  ReportView view;
};

TEST_F(OzmiraReportViewStoredTest, TheStoredReportComesBackAndRevertNeedsOne) {
  ASSERT_NO_FATAL_FAILURE(CreateReportWindows());

  // Nothing stored yet: no saved report, and revert says so.
  EXPECT_TRUE(view.GetSavedReportFile().IsEmpty());
  EXPECT_FALSE(view.RevertToSaved());
  EXPECT_EQ(messages.LastText(), "There where no previous version saved with the project.");

  NCProject* layer = project.GetProject();
  ASSERT_NE(layer, nullptr);
  const std::string stored = "<html><head><title>PLS</title></head><body><p>kept by the user</p></body></html>";
  // Stores the page for the active model's number in the project's own data, the place the view
  // reads it from. No file is involved yet.
  ASSERT_TRUE(StoreModelReport(layer->GetDataSource(), project.GetActiveModelNumber(), stored, nullptr));
  // Asking for the file also makes it: the stored page is written to the temporary folder under
  // the project's name, and the checks below read it from there.
  const CString saved = view.GetSavedReportFile();
  ASSERT_FALSE(saved.IsEmpty());
  EXPECT_EQ(fs::path(saved.GetString()).filename().string(), std::string(project.GetName().GetString()) + ".htm");
  // Compares the folders themselves and not their spelling, so a link or a trailing slash makes no
  // difference. Both must exist.
  EXPECT_TRUE(fs::equivalent(fs::path(saved.GetString()).parent_path(),
                             GenerateReportUtilities::GetTempFilesFolder().GetString()));
  EXPECT_EQ(ReportViewTestXPath(ReportViewTestRead(saved.GetString()), "//p"),
            (std::vector<std::string>{"kept by the user"}));

  // Revert shows it, unfilled, and nothing counts as changed.
  ASSERT_TRUE(view.RevertToSaved());
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  EXPECT_EQ(ReportViewTestXPath(view.GetHtmlDocument()->Serialize(), "//p"),
            (std::vector<std::string>{"kept by the user"}));
  EXPECT_FALSE(view.QueryViewCommand(ReportView::kRevertToSaved).enabled) << "unchanged right after loading";
  EXPECT_TRUE(view.QueryViewCommand(ReportView::kRevertToDefault).enabled) << "a PLS model";
  EXPECT_EQ(view.GetShownSavedReport(), saved);
  auto paragraph = view.GetHtmlDocument()->All()->Tags(L"P")->Item(0);
  ASSERT_TRUE(paragraph);
  // Changes the document directly without telling the view, so the command's new state has to come
  // from comparing the page with what was loaded.
  paragraph->SetInnerHTML(L"edited");
  EXPECT_TRUE(view.QueryViewCommand(ReportView::kRevertToSaved).enabled) << "after an edit";
}

// "Save as default" keeps the page as the objective's custom default
// template in the templates folder, after the question; "Restore
// template" removes it again, back to the software's own.
TEST_F(OzmiraReportViewStoredTest, TheObjectivesCustomDefaultIsSavedAndRestored) {
  // Puts the application's folders under a temporary root for this test, so the template saved
  // below does not land among the user's own.
  ScopedShellFolders folders;
  ASSERT_NO_FATAL_FAILURE(CreateReportWindows());
  const std::string page = folders.Root() + "/page.htm";
  ReportViewTestWrite(page, "<html><head><title>t</title></head><body><p>the user's own report</p></body></html>");
  view.Open(page.c_str(), false);
  // Hides the fixture's window of this name; from here on it is the path of the template file.
  const CString target = view.CustomDefaultTemplatePath();
  ASSERT_FALSE(target.IsEmpty()) << "a model has an objective";
  // Checks the start of the path before anything is saved, so that a template outside the
  // temporary root would be noticed.
  EXPECT_EQ(std::string(target.GetString()).rfind(folders.Root() + "/data/", 0), 0u) << target.GetString();
  EXPECT_TRUE(view.QueryViewCommand(ReportView::kSaveAsDefault).enabled);
  EXPECT_FALSE(view.QueryViewCommand(ReportView::kRestoreTemplate).enabled) << "no custom default yet";

  // No keeps everything as it was.
  messages.comm.AddAnswer(UserComm::AnswerNo);
  EXPECT_FALSE(view.SaveAsDefaultTemplate());
  EXPECT_FALSE(fs::exists(target.GetString()));
  ASSERT_EQ(messages.comm.QuestionsAsked(), 1u);
  // Only the beginning is compared, as the objective's name follows it.
  EXPECT_EQ(messages.LastText().find("This command will use your current model settings and report and save "
                                               "it as a default template for all future projects with the "),
            0u)
      << messages.LastText();

  messages.comm.AddAnswer(UserComm::AnswerYes);
  // Goes through the command route this time, so the link from the menu command to the saving is
  // covered as well.
  EXPECT_TRUE(view.OnCmdMsg(ReportView::kSaveAsDefault, static_cast<int>(CN_COMMAND), nullptr, nullptr));
  ASSERT_TRUE(fs::exists(target.GetString()));
  EXPECT_NE(ReportViewTestRead(target.GetString()).find("the user's own report"), std::string::npos);
  EXPECT_TRUE(view.QueryViewCommand(ReportView::kRestoreTemplate).enabled);
  // Saving again asks about replacing it.
  messages.comm.AddAnswer(UserComm::AnswerNo);
  EXPECT_FALSE(view.SaveAsDefaultTemplate());
  // The question differs from the first one because the file now exists; No leaves that file in
  // place for the restore below.
  EXPECT_EQ(messages.LastText().find("There already exists a custom default template for this objective ("),
            0u)
      << messages.LastText();

  // Restore: No keeps it, Yes removes it.
  messages.comm.AddAnswer(UserComm::AnswerNo);
  EXPECT_FALSE(view.RestoreDefaultTemplate());
  EXPECT_TRUE(fs::exists(target.GetString()));
  EXPECT_EQ(messages.LastText().find("This command will replace the custom template for the current "
                                                   "objective ("),
            0u)
      << messages.LastText();
  messages.comm.AddAnswer(UserComm::AnswerYes);
  EXPECT_TRUE(view.OnCmdMsg(ReportView::kRestoreTemplate, static_cast<int>(CN_COMMAND), nullptr, nullptr));
  // Restoring deletes the custom file and copies nothing in its place, and without the file the
  // command is disabled again.
  EXPECT_FALSE(fs::exists(target.GetString()));
  EXPECT_FALSE(view.QueryViewCommand(ReportView::kRestoreTemplate).enabled);
}

// The model's new title reaches the page: the title command tells the
// report, which fills its placeholders again.
TEST_F(OzmiraReportViewStoredTest, ANewModelTitleIsShownByThePagesTitlePlaceholder) {
  ASSERT_NO_FATAL_FAILURE(CreateReportWindows());
  // The placeholder is empty when loaded, so any text found in the paragraph at the end was filled
  // in later.
  ASSERT_TRUE(view.LoadHTML("<html><body><p id='title'><span class=\"OvPlaceholder\" placeholderid=\"ModelTitle\">"
                            "</span></p></body></html>",
                            "file:///tmp/title.htm"));
  std::shared_ptr<OzmiraModel> model = project.GetActiveModel();
  ASSERT_TRUE(model);
  // The model has to change before the signal: the refill takes the title from the model, and the
  // other way round the page would show the old one.
  model->SetModelDescription("Strength and shape");
  ApplicationSignals::Instance().ModelTitleChanged();
  ASSERT_NE(view.GetHtmlDocument(), nullptr);
  EXPECT_EQ(ReportViewTestXPath(view.GetHtmlDocument()->Serialize(), "//p"),
            (std::vector<std::string>{"Strength and shape"}));
}

}  // namespace

namespace {

TEST(OzmiraReportTabs, TheSourceTabIsThereOnlyWhenSwitchedOn) {
  char name[] = "/tmp/ozreporttabsXXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  // Sends the registry store to a folder of its own, so the test neither reads nor changes
  // settings kept elsewhere.
  OvRegistryStore::SetFolder(name);
  // Both passes build the application, frame and tabs anew, so no tab from the first pass can be
  // counted in the second.
  for (int enabled : {0, 1}) {
    ui::test::Driver driver;
    CWinApp app("Ozmira");
    app.SetRegistryKey("OzmiraReportTabsTest");
    // Written before the tabs are created, so that the setting is in place when they decide which
    // pages to add.
    app.WriteProfileInt("Settings", "EnableHtmlView", enabled);
    CWnd frame;
    frame.CreateEx(0, "Frame", "", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    ReportTabbedView tabs;
    ASSERT_TRUE(tabs.CreateEx(0, "Tabs", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &frame, 1));
    std::vector<std::string> captions;
    // Reads the captions from left to right; the comparison covers their order, with the source
    // tab last.
    for (int i = 0; i < tabs.GetTabControl().GetItemCount(); ++i)
      captions.push_back(tabs.GetTabControl().GetItem(i)->GetCaption().GetString());
    const std::vector<std::string> expected =
        enabled ? std::vector<std::string>{"Report", "Template Settings", "HTML Source"}
                : std::vector<std::string>{"Report", "Template Settings"};
    EXPECT_EQ(captions, expected);
    EXPECT_NE(tabs.GetReportView(), nullptr);
  }
  // The store is pointed elsewhere before its folder is deleted, so nothing later in the process
  // writes into a folder that is gone.
  OvRegistryStore::SetFolder("");
  std::error_code ec;
  fs::remove_all(name, ec);
}

}  // namespace

namespace {

// Save report as: the proposed name takes the extension of the type the
// user picks in the dialog; a name the user typed keeps its own.
TEST(ReportFileForFilterTest, TheProposedNameFollowsThePickedType) {
  // One choice in the dialog: the path it returned, the index of the picked type, and the path the
  // report should be written to.
  struct Case {
    const char* chosen;
    int filter;
    const char* written;
  };
  // The index counts from 1, as in the Windows file dialog: 1 is the archive, 2 the page and 3 all
  // files.
  const std::vector<Case> cases = {
      {"/p/iris.mht", 2, "/p/iris.htm"},       // the page picked, the name left as proposed
      {"/p/iris.mhtml", 2, "/p/iris.htm"},
      {"/p/iris.htm", 1, "/p/iris.mht"},       // the archive picked
      {"/p/iris.mht", 1, "/p/iris.mht"},
      {"/p/iris.htm", 2, "/p/iris.htm"},
      {"/p/iris.mht", 3, "/p/iris.mht"},       // "All Files" leaves it
      {"/p/notes.mht", 2, "/p/notes.mht"},     // a name the user typed
      {"/p/notes.htm", 1, "/p/notes.htm"},
  };
  // "iris" is the proposed name. "/p/iris.mht" with type 2 has that name and becomes
  // "/p/iris.htm", while "/p/notes.mht" does not and stays. The name is all the function can
  // compare, so typing the proposed name by hand counts as leaving it.
  for (const Case& c : cases) EXPECT_EQ(ReportFileForFilter(c.chosen, c.filter, "iris"), c.written) << c.chosen;
}

}  // namespace
