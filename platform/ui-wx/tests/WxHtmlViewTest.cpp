// HTML views on screen: the web engine backend under a real (virtual) X
// server, in this process. The tests wait for the engine through the event
// loop (a page loaded, a command posted) with a generous cap; without a
// display they skip (CI runs them under xvfb-run).
#include <arpa/inet.h>
#include <cairo.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/html/LibxmlHtmlDocument.h"
#include "platform/html/tests/PlaceholderPass.h"
#include "platform/ui-wx/WxBackend.h"
#include "platform/ui-wx/WxHtmlEngine.h"
#include "platform/ui-wx/WxHtmlView.h"
#include "platform/ui-wx/tests/WxScreenBackend.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/CDialog.h"
#include "platform/window/DialogTemplate.h"

namespace {

constexpr UINT kUpdateReportCommand = 29204;
// Far beyond what the engine needs on a loaded machine; only a hang meets it.
constexpr int kEngineWaitMs = 60000;

std::string HtmlFixture(const char* name) { return std::string(OZ_HTML_TEST_DATA) + "/" + name; }

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The web backend once per test process: the toolkit starts once.

#define OZ_SKIP_WITHOUT_WEB_ENGINE()                    \
  do {                                                  \
    std::string why;                                    \
    if (!WxScreenBackendStarted(why)) GTEST_SKIP() << why;   \
  } while (0)

class CommandTarget : public CWnd {
public:
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return TRUE;
  }
};

class ScreenView : public HtmlView {
public:
  std::vector<std::string> completed, errors;

protected:
  void OnDocumentComplete(const CString& url) override { completed.push_back(url.GetString()); }
  void OnNavigateError(const CString& url, const CString&, bool&) override { errors.push_back(url.GetString()); }
};

// A port on the loopback interface that only a fetch would connect to.
class FetchListener {
public:
  FetchListener() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_fd, 8) == 0 &&
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      m_port = ntohs(addr.sin_port);
  }
  ~FetchListener() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FetchListener(const FetchListener&) = delete;
  FetchListener& operator=(const FetchListener&) = delete;
  int Port() const { return m_port; }
  std::string Url(const char* file) const { return "http://127.0.0.1:" + std::to_string(m_port) + "/" + file; }
  bool Contacted() const {
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

private:
  int m_fd = -1;
  int m_port = 0;
};

std::filesystem::path HtmlScratch(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ozwx-html-" + name + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

class WxScreenHtml : public testing::Test {
protected:
  // Before the first fixture is made: views take their backend when made.
  static void SetUpTestSuite() {
    std::string why;
    WxScreenBackendStarted(why);
  }
  void SetUp() override {
    OZ_SKIP_WITHOUT_WEB_ENGINE();
    ASSERT_TRUE(target.Create(nullptr, "HTML view", WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &target, 1));
    view.SetAppCommandMap({{"UpdateReport", kUpdateReportCommand}}, &target);
  }
  void TearDown() override {
    if (view.GetSafeHwnd()) view.DestroyWindow();
    if (target.GetSafeHwnd()) target.DestroyWindow();
  }

  // Goes to the address and waits until the page has loaded.
  bool Show(const std::string& url) {
    const std::size_t before = view.completed.size();
    if (!view.Navigate(url.c_str())) return false;
    return ui::wx::RunLoopUntil([&] { return view.completed.size() > before && !view.GetBusy(); }, kEngineWaitMs);
  }
  bool ShowHtml(const std::string& html, const std::string& url) {
    const std::size_t before = view.completed.size();
    if (!view.LoadHTML(html, url.c_str())) return false;
    return ui::wx::RunLoopUntil([&] { return view.completed.size() > before && !view.GetBusy(); }, kEngineWaitMs);
  }
  bool Settled() {
    return ui::wx::RunLoopUntil([&] { return !view.GetBusy(); }, kEngineWaitMs);
  }
  // The program's script in the page; its result as JSON.
  std::string Script(const std::string& script) {
    std::string json;
    EXPECT_TRUE(view.Backend().RunScript(script, json)) << script << ": " << json;
    return json;
  }

  CommandTarget target;
  ScreenView view;
};

}  // namespace

TEST_F(WxScreenHtml, FilledPageIsTheHeadlessPageAndTheEngineShowsIt) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  EXPECT_EQ(view.GetReadyState(), 4);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(html_test::FillFixturePlaceholders(*doc), 2);
  html_test::EditFixture(*doc);
  const std::string expected = ReadWholeFile(HtmlFixture("report_filled.htm"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(doc->Serialize(), expected);

  // The engine shows the edited document: the same tree as the filled
  // page loaded as it stands.
  ASSERT_TRUE(Settled());
  const std::string shownAfterEdits = Script("document.documentElement.outerHTML");
  EXPECT_NE(shownAfterEdits.find("<b>Summary</b>"), std::string::npos) << shownAfterEdits;
  EXPECT_NE(shownAfterEdits.find("OvUpdatedPlaceholder"), std::string::npos);
  ASSERT_TRUE(ShowHtml(expected, "file://" + HtmlFixture("report_filled.htm")));
  EXPECT_EQ(Script("document.documentElement.outerHTML"), shownAfterEdits);
  // Reading the unchanged page back gives the same document.
  EXPECT_EQ(view.GetHtmlDocument()->Serialize(), expected);
}

TEST_F(WxScreenHtml, ScriptsOfPagesDoNotRun) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  // The template's script would have renamed the page.
  EXPECT_EQ(Script("document.title"), "\"Score report\"");
  EXPECT_EQ(view.GetHtmlDocument()->Title(), L"Score report");

  const std::string page =
      "<html><head><title>quiet</title><script>document.title = 'element ran'</script></head>"
      "<body onload=\"document.title = 'onload ran'\">"
      "<img src=\"missing.png\" onerror=\"document.title = 'onerror ran'\">"
      "<a id=\"js\" href=\"javascript:document.title = 'link ran'\">js</a>"
      "<div id=\"d\" onclick=\"document.title = 'click ran'\">click</div></body></html>";
  ASSERT_TRUE(ShowHtml(page, "about:blank"));
  Script("document.getElementById('js').click(); document.getElementById('d').click(); 0");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Script("document.title"), "\"quiet\"");
  // The handler attributes are not even in the engine's tree; the document
  // keeps them as text, as a saved page must.
  EXPECT_EQ(Script("document.body.getAttribute('onload')"), "null");
  EXPECT_NE(view.GetHtmlDocument()->Serialize().find("onerror"), std::string::npos);
}

TEST_F(WxScreenHtml, NothingIsFetchedFromTheNetwork) {
  FetchListener listener;
  ASSERT_NE(listener.Port(), 0);
  const auto folder = HtmlScratch("network");
  // A local picture the page may show, through the view's reader.
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 7, 5);
  ASSERT_EQ(cairo_surface_write_to_png(picture, (folder / "local.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(picture);
  const std::string page =
      "<html><head><link rel=\"stylesheet\" href=\"" + listener.Url("style.css") +
      "\"><style>@font-face { font-family: Far; src: url(" + listener.Url("font.ttf") +
      "); } p { font-family: Far; } body { background-image: url(" + listener.Url("back.png") +
      "); }</style></head><body><p>text</p>"
      "<img id=\"far\" src=\"" + listener.Url("logo.png") + "\"><img id=\"near\" src=\"local.png\">"
      "<iframe src=\"" + listener.Url("frame.htm") + "\"></iframe>"
      "<a id=\"away\" href=\"" + listener.Url("away.htm") + "\">away</a></body></html>";
  {
    std::ofstream out(folder / "page.htm", std::ios::binary);
    out << page;
  }
  ASSERT_TRUE(Show((folder / "page.htm").string()));
  // The machinery works: the local picture came through the view's reader.
  EXPECT_EQ(Script("document.getElementById('near').naturalWidth"), "7");
  EXPECT_EQ(Script("document.getElementById('far').naturalWidth"), "0");
  // A link to the network is refused by the view.
  Script("document.getElementById('away').click(); 0");
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !view.errors.empty(); }, kEngineWaitMs));
  EXPECT_EQ(view.errors.back(), listener.Url("away.htm"));
  EXPECT_EQ(view.completed.size(), 1u);
  EXPECT_FALSE(listener.Contacted());
  std::filesystem::remove_all(folder);
}

TEST_F(WxScreenHtml, AppLinkIsVetoedAndArrivesAsItsCommand) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  const std::string shown = Script("location.href");
  Script("document.querySelector('a[href^=\"app:\"]').click(); 0");
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !target.commands.empty(); }, kEngineWaitMs));
  EXPECT_EQ(target.commands, std::vector<WPARAM>{kUpdateReportCommand});
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Script("location.href"), shown);
  EXPECT_EQ(view.completed.size(), 1u);
  EXPECT_TRUE(view.errors.empty());

  // A real click on the link, as the user makes it.
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  ui::wx::ScreenRect rect;
  ASSERT_TRUE(ui::wx::GetScreenRect(view, rect));
  const std::string at = Script(
      "var b = document.querySelector('a[href^=\"app:\"]').getBoundingClientRect();"
      "Math.round(b.left + b.width / 2) + ' ' + Math.round(b.top + b.height / 2)");
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(at.c_str(), "\"%d %d\"", &x, &y), 2) << at;
  ui::wx::FlushDisplay();
  const std::string click = "xdotool mousemove " + std::to_string(rect.x + x) + " " + std::to_string(rect.y + y) +
                            " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return target.commands.size() == 2; }, kEngineWaitMs));
  EXPECT_EQ(target.commands.back(), kUpdateReportCommand);
  EXPECT_EQ(view.completed.size(), 1u);
}

TEST_F(WxScreenHtml, UserEditsInDesignModeReachTheDocument) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  view.SetDesignMode(true);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->DesignMode());
  EXPECT_EQ(Script("document.body.isContentEditable"), "true");

  // The user selects the comment's text in the page; the editor's command
  // acts on that selection.
  Script("var t = document.querySelector('span.OvComment').firstChild;"
         "var r = document.createRange(); r.setStart(t, 0); r.setEnd(t, 5);"
         "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
  EXPECT_EQ(doc->SelectionType(), HtmlSelectionType::Text);
  EXPECT_TRUE(doc->ExecCommand(L"bold"));
  EXPECT_TRUE(doc->QueryCommandState(L"bold"));
  auto range = doc->CreateRange();
  ASSERT_TRUE(range);
  EXPECT_EQ(range->Text(), L"Check");

  auto bold = doc->All()->Tags(L"B");
  ASSERT_EQ(bold->Length(), 1);
  EXPECT_EQ(bold->Item(0)->InnerText(), L"Check");
  HtmlElementPtr parent = bold->Item(0)->ParentElement();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->ClassName(), L"OvComment");

  // Typing into the page: the text reaches the document too.
  Script("document.querySelector('h1').firstChild.data = 'Overview of '; 0");
  EXPECT_EQ(doc->All()->Tags(L"H1")->Item(0)->InnerText(), L"Overview of [Project name]");

  // The program's own edit afterwards is shown by the engine.
  doc->All()->Tags(L"H1")->Item(0)->SetAttribute(L"title", L"edited");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Script("document.querySelector('h1').title"), "\"edited\"");
  EXPECT_EQ(Script("document.querySelector('h1').textContent"), "\"Overview of [Project name]\"");
}

// A command that comes while the program awaits one of its scripts in the
// page (a menu's Select All delivered while the idle pass asks the page for
// the commands' states) acts on the page: it was refused and lost, which a
// loaded machine met often. The loop's most urgent source runs the command
// in the first turn of the wait.
TEST_F(WxScreenHtml, ACommandThatComesWhileAScriptIsAwaitedActsOnThePage) {
  ASSERT_TRUE(ShowHtml("<html><body><p>one two three</p></body></html>", "about:blank"));
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  // The user's selection is the page's, as after a click into it.
  Script("getSelection().removeAllRanges(); 0");
  struct Nested {
    HtmlDocument* doc = nullptr;
    bool ran = false, duringWait = false, selected = false;
  } nested;
  nested.doc = doc;
  g_idle_add_full(
      G_PRIORITY_HIGH,
      [](gpointer data) -> gboolean {
        auto* n = static_cast<Nested*>(data);
        n->ran = true;
        n->duringWait = ui::wx::WaitingForEngine();
        n->selected = n->doc->ExecCommand(L"SelectAll");
        return G_SOURCE_REMOVE;
      },
      &nested, nullptr);
  doc->QueryCommandEnabled(L"Copy");
  ASSERT_TRUE(nested.ran);
  ASSERT_TRUE(nested.duringWait) << "the command did not come while a script was awaited";
  EXPECT_TRUE(nested.selected);
  auto range = doc->CreateRange();
  ASSERT_TRUE(range);
  EXPECT_EQ(range->Text(), L"one two three");
  EXPECT_TRUE(doc->QueryCommandEnabled(L"Copy"));
}

// A left click's release in the page reaches the view as its WM_LBUTTONUP,
// where the button went up (a plot waiting to be placed in the report is
// placed by it; the view heard of no left click at all).
TEST_F(WxScreenHtml, ALeftReleaseReachesTheViewAsTheDesktopsMessage) {
  class ClickView : public ScreenView {
  public:
    std::vector<MSG> heard;
    BOOL PreTranslateMessage(void* message) override {
      const MSG& m = *static_cast<MSG*>(message);
      if (m.message != WM_LBUTTONUP && m.message != WM_LBUTTONDBLCLK) return HtmlView::PreTranslateMessage(message);
      heard.push_back(m);
      return TRUE;
    }
  } clickView;
  CommandTarget clickFrame;
  ASSERT_TRUE(clickFrame.Create(nullptr, "HTML click view", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  ASSERT_TRUE(clickView.Create(nullptr, "click view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &clickFrame, 1));
  WebKitWebView* web = ui::wx::EngineViewOf(clickView);
  ASSERT_NE(web, nullptr);
  // A left button event at (30, 40) of the view, (330, 240) on the screen.
  const auto send = [web](GdkEventType type) {
    GdkEvent* event = gdk_event_new(type);
    // The view's own window, as a real event names it (the engine asks its
    // screen for the double-click settings); the event lets go of it.
    if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(web))) event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.button = 1;
    event->button.x = 30;
    event->button.y = 40;
    event->button.x_root = 330;
    event->button.y_root = 240;
    // The desktop's pointer, as a real release carries it.
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gboolean taken = FALSE;
    g_signal_emit_by_name(web, type == GDK_BUTTON_RELEASE ? "button-release-event" : "button-press-event", event,
                          &taken);
    gdk_event_free(event);
  };
  send(GDK_BUTTON_RELEASE);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !clickView.heard.empty(); }, kEngineWaitMs));
  ASSERT_EQ(clickView.heard.size(), 1u);
  const MSG& m = clickView.heard.front();
  EXPECT_EQ(m.hwnd, clickView.GetSafeHwnd());
  EXPECT_EQ(m.pt.x, 330);
  EXPECT_EQ(m.pt.y, 240);
  EXPECT_EQ(LOWORD(m.lParam), 30);
  EXPECT_EQ(HIWORD(m.lParam), 40);
  EXPECT_EQ(m.message, WM_LBUTTONUP) << "a single click is no double click";

  // The second press of a double click: its release is the desktop's double
  // click, then the release, at the same place.
  clickView.heard.clear();
  send(GDK_2BUTTON_PRESS);
  send(GDK_BUTTON_RELEASE);
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return clickView.heard.size() >= 2; }, kEngineWaitMs));
  ASSERT_EQ(clickView.heard.size(), 2u);
  EXPECT_EQ(clickView.heard[0].message, WM_LBUTTONDBLCLK);
  EXPECT_EQ(clickView.heard[1].message, WM_LBUTTONUP);
  for (const MSG& each : clickView.heard) {
    EXPECT_EQ(each.pt.x, 330);
    EXPECT_EQ(HIWORD(each.lParam), 40);
  }
  clickView.DestroyWindow();
  clickFrame.DestroyWindow();
}

// A read-only part of an editable page that the user selects whole (a click
// into it selects it whole) is the document's control selection, as a
// picture is: the report's plots and lists are such parts, and the program
// finds what the user is on through it.
TEST_F(WxScreenHtml, AReadOnlyPartSelectedWholeIsTheDocumentsControlSelection) {
  ASSERT_TRUE(ShowHtml("<html><body><p>before <span id='part' style='-webkit-user-modify: read-only'>"
                       "<b>locked</b></span> after</p></body></html>",
                       "about:blank"));
  view.SetDesignMode(true);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  Script("var r = document.createRange(); r.selectNode(document.getElementById('part'));"
         "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
  EXPECT_EQ(doc->SelectionType(), HtmlSelectionType::Control);
  HtmlElementPtr control = doc->ControlElement();
  ASSERT_TRUE(control);
  std::wstring id;
  EXPECT_TRUE(control->GetAttribute(L"id", id));
  EXPECT_EQ(id, L"part");
  // Text that only begins in the part stays a text selection.
  Script("var p = document.querySelector('p'); var r = document.createRange();"
         "r.setStart(p.firstChild, 0); r.setEnd(p.firstChild, 6);"
         "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
  EXPECT_EQ(doc->SelectionType(), HtmlSelectionType::Text);
}

// The user's caret in a table cell of a page whose text has no TBODY (the
// engine gives every table one) is the document's caret in that cell: the
// program's insertion at the caret (a plot placed by a click in the report)
// went to the page's end, the caret not found.
TEST_F(WxScreenHtml, TheCaretInATableCellIsTheDocumentsThoughTheEngineAddsATableBody) {
  ASSERT_TRUE(ShowHtml("<html><body><table><tr><td>cell one</td><td>cell two</td></tr></table><p>after</p></body></html>",
                       "about:blank"));
  view.SetDesignMode(true);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Script("document.querySelector('table').firstElementChild.tagName"), "\"TBODY\"");
  Script("var t = document.querySelectorAll('td')[1].firstChild;"
         "var r = document.createRange(); r.setStart(t, 2); r.collapse(true);"
         "getSelection().removeAllRanges(); getSelection().addRange(r); 0");
  auto range = doc->CreateRange();
  ASSERT_TRUE(range) << "no caret in the document";
  HtmlElementPtr parent = range->ParentElement();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->TagName(), L"TD");
  EXPECT_EQ(parent->InnerText(), L"cell two");
}

// A view with a menu of its own hears of the engine's context menu as the
// desktop's messages: a press of the right button, a single one or one soon
// after another (the toolkit's double and triple presses), as the button's
// release where it went down; the menu key as WM_CONTEXTMENU. A quick
// second right click was taken for the menu key, and its menu opened away
// from the mouse or not at all.
TEST_F(WxScreenHtml, TheEnginesContextMenuReachesAViewWithItsOwnMenuAsTheDesktopsMessage) {
  class OwnMenuView : public ScreenView {
  public:
    std::vector<MSG> heard;
    bool HasOwnContextMenu() const override { return true; }
    BOOL PreTranslateMessage(void* message) override {
      const MSG& m = *static_cast<MSG*>(message);
      if (m.message != WM_RBUTTONUP && m.message != WM_CONTEXTMENU) return HtmlView::PreTranslateMessage(message);
      heard.push_back(m);
      return TRUE;
    }
  } menuView;
  // A window of its own, over the fixture's: the mouse below finds it.
  CommandTarget menuFrame;
  ASSERT_TRUE(menuFrame.Create(nullptr, "HTML menu view", WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  ASSERT_TRUE(menuView.Create(nullptr, "menu view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &menuFrame, 1));
  WebKitWebView* web = ui::wx::EngineViewOf(menuView);
  ASSERT_NE(web, nullptr);
  struct Case {
    GdkEventType type;
    UINT message;
  };
  const Case cases[] = {{GDK_BUTTON_PRESS, WM_RBUTTONUP},
                        {GDK_2BUTTON_PRESS, WM_RBUTTONUP},
                        {GDK_3BUTTON_PRESS, WM_RBUTTONUP},
                        {GDK_KEY_PRESS, WM_CONTEXTMENU}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    GdkEvent* event = gdk_event_new(c.type);
    if (c.type == GDK_KEY_PRESS) {
      event->key.keyval = GDK_KEY_Menu;
    } else {
      event->button.button = 3;
      event->button.x = 30;
      event->button.y = 40;
      event->button.x_root = 330;
      event->button.y_root = 240;
    }
    WebKitContextMenu* menu = webkit_context_menu_new();
    gboolean taken = FALSE;
    menuView.heard.clear();
    g_signal_emit_by_name(web, "context-menu", menu, event, nullptr, &taken);
    g_object_unref(menu);
    gdk_event_free(event);
    EXPECT_TRUE(taken) << "the engine would show its own menu";
    ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !menuView.heard.empty(); }, kEngineWaitMs));
    ASSERT_EQ(menuView.heard.size(), 1u);
    const MSG& m = menuView.heard.front();
    EXPECT_EQ(m.hwnd, menuView.GetSafeHwnd());
    EXPECT_EQ(m.message, c.message);
    if (c.message == WM_RBUTTONUP) {
      EXPECT_EQ(m.pt.x, 330);
      EXPECT_EQ(m.pt.y, 240);
      EXPECT_EQ(LOWORD(m.lParam), 30);
      EXPECT_EQ(HIWORD(m.lParam), 40);
    }
  }

  // A right button held down on the page: the engine asks for its menu at
  // the press, and the view hears of it at the release. A menu opened while
  // the button was down took the release for a click beside its entries and
  // closed at once.
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is missing";
  struct Asked {
    WebKitWebView* web = nullptr;
    int times = 0;
  } asked;
  asked.web = web;
  const guint signal = g_signal_lookup("context-menu", WEBKIT_TYPE_WEB_VIEW);
  const gulong hook = g_signal_add_emission_hook(
      signal, 0,
      [](GSignalInvocationHint*, guint, const GValue* values, gpointer data) -> gboolean {
        auto* a = static_cast<Asked*>(data);
        if (g_value_get_object(&values[0]) == a->web) ++a->times;
        return TRUE;
      },
      &asked, nullptr);
  ui::wx::ScreenRect rect;
  ASSERT_TRUE(ui::wx::GetScreenRect(menuView, rect));
  const int x = rect.x + rect.width / 2, y = rect.y + rect.height / 2;
  ui::wx::FlushDisplay();
  menuView.heard.clear();
  const std::string press = "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " mousedown 3";
  ASSERT_EQ(std::system(press.c_str()), 0);
  const bool askedForMenu = ui::wx::RunLoopUntil([&] { return asked.times > 0; }, kEngineWaitMs);
  // What the engine's request queued for the loop runs now.
  wxTheApp->ProcessPendingEvents();
  const std::vector<MSG> heardWhileDown = menuView.heard;
  ASSERT_EQ(std::system("xdotool mouseup 3"), 0);
  g_signal_remove_emission_hook(signal, hook);
  ASSERT_TRUE(askedForMenu) << "the engine asked for no menu at the right button's press";
  EXPECT_TRUE(heardWhileDown.empty()) << "the menu opens while the button is still down";
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !menuView.heard.empty(); }, kEngineWaitMs));
  ASSERT_EQ(menuView.heard.size(), 1u);
  EXPECT_EQ(menuView.heard.front().message, static_cast<UINT>(WM_RBUTTONUP));
  EXPECT_EQ(menuView.heard.front().pt.x, x);
  EXPECT_EQ(menuView.heard.front().pt.y, y);
  menuView.DestroyWindow();
  menuFrame.DestroyWindow();
}

// The user's edits in the page are undone and redone by the editor's Undo
// and Redo.
TEST_F(WxScreenHtml, UndoAndRedoTakeBackAndRedoTheUsersTyping) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  view.SetDesignMode(true);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  // Typing at the end of the heading, as the editor types (an edit the
  // engine can undo).
  Script("var h = document.querySelector('h1'); var r = document.createRange();"
         "r.selectNodeContents(h); r.collapse(false); getSelection().removeAllRanges(); getSelection().addRange(r);"
         "document.execCommand('insertText', false, ' typed'); 0");
  auto heading = [&] { return Script("document.querySelector('h1').textContent"); };
  const std::string typed = heading();
  ASSERT_NE(typed.find(" typed"), std::string::npos) << typed;
  EXPECT_TRUE(doc->QueryCommandSupported(L"undo"));
  EXPECT_TRUE(doc->QueryCommandEnabled(L"undo"));
  EXPECT_FALSE(doc->QueryCommandEnabled(L"redo"));
  EXPECT_TRUE(doc->ExecCommand(L"undo"));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return heading().find(" typed") == std::string::npos; }, kEngineWaitMs))
      << heading();
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return doc->QueryCommandEnabled(L"redo"); }, kEngineWaitMs));
  EXPECT_TRUE(doc->ExecCommand(L"redo"));
  EXPECT_TRUE(ui::wx::RunLoopUntil([&] { return heading() == typed; }, kEngineWaitMs)) << heading();
}

// With the user's selection in the page, a command's state asked again
// with nothing changed between is the answer given before, not a new
// question to the engine: each question runs the loop, which brings the
// next idle pass and its questions, and the program stayed busy for as long
// as the selection was in the page.
TEST_F(WxScreenHtml, ACommandStateIsAskedOnceWhileNothingChanges) {
  ASSERT_TRUE(Show(HtmlFixture("report_template.htm")));
  view.SetDesignMode(true);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  // The program's scripts share one world: the questions are counted there.
  Script("window.__asked = 0; var ask = document.queryCommandState.bind(document);"
         "document.queryCommandState = function (c) { window.__asked++; return ask(c); }; 0");
  const bool first = doc->QueryCommandState(L"bold");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(first, doc->QueryCommandState(L"bold"));
  EXPECT_EQ(Script("window.__asked"), "1");
  // A change (here the program's script that read the count) asks again.
  doc->QueryCommandState(L"bold");
  EXPECT_EQ(Script("window.__asked"), "2");
}

TEST_F(WxScreenHtml, SavedPageOpensWithTheExpectedText) {
  std::string error;
  std::unique_ptr<HtmlDocument> filled = ParseHtmlDocument(ReadWholeFile(HtmlFixture("report_template.htm")), &error);
  ASSERT_TRUE(filled) << error;
  html_test::FillFixturePlaceholders(*filled);
  html_test::EditFixture(*filled);
  const auto folder = HtmlScratch("saved");
  const std::string path = (folder / "report.htm").string();
  {
    std::ofstream out(path, std::ios::binary);
    out << filled->Serialize();
  }
#ifdef OZ_XMLLINT
  EXPECT_EQ(std::system(("'" + std::string(OZ_XMLLINT) + "' --html --noout '" + path + "'").c_str()), 0);
#endif
  ASSERT_TRUE(Show(path));
  EXPECT_EQ(Script("document.querySelector('h1').innerText"), "\"Summary of ProjectName & été\"");

  const std::string png = (folder / "report.png").string();
  ASSERT_TRUE(ui::wx::SnapshotHtmlView(view, png, error)) << error;
  // The heading's text is drawn in the page's own style (navy) inside the
  // heading's box, and nowhere below the page's content.
  const std::string box = Script(
      "var b = document.querySelector('h1').getBoundingClientRect();"
      "[Math.floor(b.left), Math.floor(b.top), Math.ceil(b.right), Math.ceil(b.bottom),"
      " Math.ceil(document.body.getBoundingClientRect().bottom)].join(' ')");
  int left = 0, top = 0, right = 0, bottom = 0, contentBottom = 0;
  ASSERT_EQ(std::sscanf(box.c_str(), "\"%d %d %d %d %d\"", &left, &top, &right, &bottom, &contentBottom), 5) << box;
  cairo_surface_t* shot = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(shot), CAIRO_STATUS_SUCCESS);
  const int width = cairo_image_surface_get_width(shot), height = cairo_image_surface_get_height(shot);
  auto pixel = [&](int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(shot) + y * cairo_image_surface_get_stride(shot);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  };
  auto isNavyInk = [](std::uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    return b > r + 40 && b > g + 40;
  };
  int navyInHeading = 0, navyElsewhere = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (!isNavyInk(pixel(x, y))) continue;
      if (x >= left && x < right && y >= top && y < bottom) ++navyInHeading;
      else if (y > contentBottom) ++navyElsewhere;
    }
  cairo_surface_destroy(shot);
  EXPECT_GT(navyInHeading, 50);
  EXPECT_EQ(navyElsewhere, 0);
  std::filesystem::remove_all(folder);
}

TEST_F(WxScreenHtml, ViewWithoutWindowWorksAsHeadlessAndShowsItsPageLater) {
  ScreenView unshown;
  ASSERT_TRUE(unshown.Navigate(HtmlFixture("report_template.htm").c_str()));
  EXPECT_EQ(unshown.completed.size(), 1u);
  HtmlDocument* doc = unshown.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  html_test::FillFixturePlaceholders(*doc);
  html_test::EditFixture(*doc);
  EXPECT_FALSE(unshown.GetBusy());
  EXPECT_EQ(doc->Serialize(), ReadWholeFile(HtmlFixture("report_filled.htm")));

  // Given a window, it shows the filled page without a second completion.
  ASSERT_TRUE(unshown.Create(nullptr, "later", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &target, 2));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return !unshown.GetBusy(); }, kEngineWaitMs));
  std::string json;
  ASSERT_TRUE(unshown.Backend().RunScript("document.querySelector('h1').innerHTML", json));
  EXPECT_NE(json.find("<b>Summary</b>"), std::string::npos) << json;
  EXPECT_EQ(unshown.completed.size(), 1u);
  unshown.DestroyWindow();
}

namespace {

// A picture and two pages in the program's resource table.
void RegisterScreenResources() {
  static std::string picture;
  static const char first[] =
      "<html><body><img id=\"pic\" src=\"res://ozmira/29982\"><a id=\"next\" href=\"res://ozmira/29983\">next</a>"
      "</body></html>";
  static const char second[] = "<html><body><p id=\"second\">second page</p></body></html>";
  static bool done = false;
  if (done) return;
  done = true;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &picture);
  cairo_surface_destroy(surface);
  static const OvHtmlResource table[] = {{29981, first, sizeof first - 1},
                                         {29982, picture.data(), picture.size()},
                                         {29983, second, sizeof second - 1}};
  OvRegisterHtmlResources(table, 3);
}

}  // namespace

TEST_F(WxScreenHtml, ResourcesAndLocalLinksGoThroughTheView) {
  RegisterScreenResources();
  ASSERT_TRUE(view.LoadFromResource(29981));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return view.completed.size() == 1 && !view.GetBusy(); }, kEngineWaitMs));
  EXPECT_EQ(Script("document.getElementById('pic').naturalWidth"), "3");
  Script("document.getElementById('next').click(); 0");
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return view.completed.size() == 2 && !view.GetBusy(); }, kEngineWaitMs));
  EXPECT_EQ(std::string(view.GetLocationURL().GetString()), "res://ozmira/29983");
  EXPECT_EQ(Script("document.getElementById('second').textContent"), "\"second page\"");
  EXPECT_EQ(view.GetHtmlDocument()->All()->Tags(L"P")->Item(0)->InnerText(), L"second page");

  // A relative link of a page read from a file leads to the file beside it.
  const auto folder = HtmlScratch("links");
  {
    std::ofstream(folder / "a b.htm", std::ios::binary) << "<html><body><a id=\"on\" href=\"c.htm\">on</a></body></html>";
    std::ofstream(folder / "c.htm", std::ios::binary) << "<html><body><p id=\"here\">arrived</p></body></html>";
  }
  ASSERT_TRUE(Show((folder / "a b.htm").string()));
  Script("document.getElementById('on').click(); 0");
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return view.completed.size() == 4 && !view.GetBusy(); }, kEngineWaitMs));
  EXPECT_EQ(std::string(view.GetLocationURL().GetString()), "file://" + (folder / "c.htm").string());
  EXPECT_EQ(Script("document.getElementById('here').textContent"), "\"arrived\"");
  EXPECT_TRUE(view.errors.empty());
  std::filesystem::remove_all(folder);
}

TEST_F(WxScreenHtml, ShowingTheProgramsEditKeepsThePlaceInThePage) {
  std::string page = "<html><body>";
  for (int i = 0; i < 200; ++i) page += "<p>line " + std::to_string(i) + "</p>";
  page += "</body></html>";
  ASSERT_TRUE(ShowHtml(page, "about:blank"));
  Script("window.scrollTo(0, 500); 0");
  ASSERT_EQ(Script("window.scrollY"), "500");
  view.GetHtmlDocument()->All()->Tags(L"P")->Item(3)->SetInnerHTML(L"<b>edited</b>");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(Script("document.getElementsByTagName('p')[3].innerHTML"), "\"<b>edited</b>\"");
  EXPECT_EQ(Script("window.scrollY"), "500");
}

// A view that blanks its page and loads a report, and does it again before
// the engine has shown anything (two document updates in a row), shows the
// report: the engine decides the four loads in turn, and the last is the
// one that must not be refused for having the address of an earlier one.
TEST_F(WxScreenHtml, TheLastOfSeveralLoadsInARowIsShown) {
  const std::string page = HtmlFixture("report_template.htm");
  const std::size_t before = view.completed.size();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(view.Navigate("about:blank"));
    ASSERT_TRUE(view.Navigate(page.c_str()));
  }
  ASSERT_TRUE(ui::wx::RunLoopUntil(
      [&] { return view.completed.size() > before && view.completed.back() != "about:blank" && !view.GetBusy(); },
      kEngineWaitMs))
      << "the page never completed";
  const std::string shown = Script("document.body ? document.body.innerHTML : ''");
  EXPECT_NE(shown.find("OvPlaceholder"), std::string::npos) << shown;
}

// A page of the program's resources (a built-in report template) whose
// placeholders were filled with pictures the report wrote to a folder of
// its own: the pictures are named by their local paths and must show.
TEST_F(WxScreenHtml, PicturesByLocalPathShowInAResourcePage) {
  const auto folder = HtmlScratch("resource-pictures");
  const std::string picture = (folder / "score plot.png").string();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 5, 4);
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, picture.c_str()));
  cairo_surface_destroy(surface);
  ASSERT_TRUE(ShowHtml("<html><body><p><img id='pic' src='" + picture + "'></p></body></html>", "res:147"));
  ASSERT_TRUE(ui::wx::RunLoopUntil([&] { return Script("document.getElementById('pic').complete") == "true"; },
                                   kEngineWaitMs));
  EXPECT_EQ(Script("document.getElementById('pic').naturalWidth"), "5");
  EXPECT_TRUE(view.errors.empty());
  std::filesystem::remove_all(folder);
}

// A page shown from memory at an address with a section (the help window's
// "chm://help/index.html#fit") opens at that section, whose heading is then
// at the top of the view; without a section it opens at its top.
TEST_F(WxScreenHtml, APageShownAtASectionsAddressOpensAtThatSection) {
  std::string page = "<html><body>";
  for (int i = 0; i < 200; ++i) {
    if (i == 120) page += "<h2 id=\"fit\">Fitting a model</h2>";
    page += "<p>line " + std::to_string(i) + "</p>";
  }
  page += "</body></html>";
  ASSERT_TRUE(ShowHtml(page, "chm://help/index.html#fit"));
  EXPECT_NE(Script("window.scrollY"), "0");
  EXPECT_EQ(Script("Math.round(document.getElementById('fit').getBoundingClientRect().top)"), "0");
  ASSERT_TRUE(ShowHtml(page, "chm://help/index.html"));
  EXPECT_EQ(Script("window.scrollY"), "0");
  // A fragment that names nothing, or would end the program's script,
  // leaves the page at its top.
  ASSERT_TRUE(ShowHtml(page, "chm://help/index.html#no'); window.scrollTo(0, 300); ('"));
  EXPECT_EQ(Script("window.scrollY"), "0");
}

namespace {

constexpr UINT kEndsItselfDialogId = 9071;

// A dialog that ends with OK as soon as its loop takes its first message,
// as a file dialog the user closes at once.
class EndsItselfDialog : public CDialog {
public:
  EndsItselfDialog() : CDialog(kEndsItselfDialogId, nullptr) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    PostMessage(WM_COMMAND, IDOK, 0);
    return TRUE;
  }
};

// The tip of a page's element (a button's title, which the engine sets on
// the view while the pointer rests on it) does not come back when a dialog
// that the button opened has closed and the pointer still rests there: it
// stays away until the engine sets it again, for the next element the
// pointer goes to.
TEST_F(WxScreenHtml, AnElementsTipDoesNotComeBackWhenTheDialogItOpenedHasClosed) {
  ASSERT_TRUE(ShowHtml("<html><body><button id='browse' title='Click to browse for files... '>...</button></body></html>",
                       "about:blank"));
  WebKitWebView* web = ui::wx::EngineViewOf(view);
  ASSERT_NE(web, nullptr);
  GtkWidget* widget = GTK_WIDGET(web);
  gtk_widget_set_tooltip_text(widget, "Click to browse for files... ");
  ASSERT_TRUE(gtk_widget_get_has_tooltip(widget));
  ui::DialogTemplate t;
  t.id = kEndsItselfDialogId;
  t.caption = "Open";
  t.rect = CRect(0, 0, 120, 40);
  t.controls = {{ui::WidgetKind::Button, IDOK, "OK", CRect(60, 20, 110, 34), WS_CHILD | WS_VISIBLE | WS_TABSTOP}};
  ui::DialogTemplates::Register(t);
  EndsItselfDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(gtk_widget_get_tooltip_text(widget), nullptr) << "the tip is back on the view";
  EXPECT_FALSE(gtk_widget_get_has_tooltip(widget));
  // The engine's next tip shows as before.
  gtk_widget_set_tooltip_text(widget, "Enter the name of your project");
  EXPECT_TRUE(gtk_widget_get_has_tooltip(widget));
}

}  // namespace
