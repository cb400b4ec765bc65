#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlView.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/headless/Driver.h"
#include "utilities/tests/FileTestSupport.h"

namespace {

constexpr UINT kUpdateReport = 29204;

class CommandLog : public CWnd {
public:
  std::vector<WPARAM> commands;
  BOOL OnCommand(WPARAM wParam, LPARAM) override {
    commands.push_back(wParam);
    return TRUE;
  }
};

class RecordingView : public HtmlView {
public:
  std::vector<std::string> events;
  std::string refuse;  // OnBeforeNavigate2 cancels addresses that begin with this

protected:
  void OnBeforeNavigate2(const CString& url, bool& cancel) override {
    events.push_back(std::string("before ") + url.GetString());
    if (!refuse.empty() && std::string(url.GetString()).rfind(refuse, 0) == 0) cancel = true;
  }
  void OnDocumentComplete(const CString& url) override { events.push_back(std::string("complete ") + url.GetString()); }
  void OnNavigateError(const CString& url, const CString&, bool&) override {
    events.push_back(std::string("error ") + url.GetString());
  }
};

// A port on the loopback interface that nobody but a fetch would connect to.
class LoopbackListener {
public:
  LoopbackListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 4) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
  }
  ~LoopbackListener() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Port() const { return port_; }
  // Whether a connection is waiting (looked at now, without waiting).
  bool Contacted() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }

private:
  int fd_ = -1;
  int port_ = 0;
};

const char kResourcePage[] = "<html><body><p id=r>from the resource table</p></body></html>";
const OvHtmlResource kResources[] = {{29990, kResourcePage, sizeof kResourcePage - 1}};
const OvHtmlResourceRegistrar kRegistrar(kResources, 1);

class HtmlViewTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(target.Create(nullptr, "target", 0, CRect(0, 0, 100, 100), nullptr, 0));
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &target, 1));
    view.SetAppCommandMap({{"UpdateReport", kUpdateReport}}, &target);
  }

  static std::string TemplatePath() { return std::string(OZ_TEST_DATA_DIR) + "/report_template.htm"; }

  ui::test::Driver driver;
  CommandLog target;
  RecordingView view;
};

}  // namespace

TEST_F(HtmlViewTest, AppLinksAreVetoedAndArriveAsTheirCommand) {
  ASSERT_TRUE(view.Navigate(TemplatePath().c_str()));
  HtmlElementPtr link = view.GetHtmlDocument()->All()->Tags(L"A")->Item(0);
  ASSERT_TRUE(link);
  std::wstring href;
  ASSERT_TRUE(link->GetAttribute(L"href", href));
  const CString location = view.GetLocationURL();
  view.events.clear();

  EXPECT_FALSE(view.FollowLink(HtmlUtf8FromWide(href).c_str()));
  // The scheme's letter case does not count, the command text's does.
  EXPECT_FALSE(view.FollowLink("APP:UpdateReport"));
  EXPECT_FALSE(view.FollowLink("app:updatereport"));
  // A command the map does not know is vetoed too and posts nothing.
  EXPECT_FALSE(view.FollowLink("app:NoSuchCommand"));
  // Navigating to one directly loads nothing either.
  EXPECT_FALSE(view.Navigate("app:UpdateReport"));
  EXPECT_TRUE(target.commands.empty());  // posted, not sent
  driver.Idle();
  EXPECT_EQ(target.commands, (std::vector<WPARAM>{kUpdateReport, kUpdateReport}));
  // The page stays.
  EXPECT_EQ(view.GetLocationURL(), location);
  EXPECT_EQ(view.events, (std::vector<std::string>{"before app:UpdateReport", "before APP:UpdateReport",
                                                   "before app:updatereport", "before app:NoSuchCommand"}));
}

TEST_F(HtmlViewTest, ADerivedViewCanCancelANavigation) {
  ASSERT_TRUE(view.Navigate("about:blank"));
  view.refuse = "file:";
  view.events.clear();
  EXPECT_FALSE(view.FollowLink(("file://" + TemplatePath()).c_str()));
  EXPECT_EQ(view.GetLocationURL(), CString("about:blank"));
  view.refuse.clear();
  EXPECT_TRUE(view.FollowLink(("file://" + TemplatePath()).c_str()));
  EXPECT_EQ(view.GetHtmlDocument()->Title(), L"Score report");
}

TEST_F(HtmlViewTest, NothingIsFetchedFromTheNetwork) {
  LoopbackListener listener;
  ASSERT_NE(listener.Port(), 0);
  const std::string remote = "http://127.0.0.1:" + std::to_string(listener.Port());
  // A page with a remote image loads; the image is an address only.
  const std::string page = "<html><body><img src=\"" + remote + "/logo.png\"><link rel=stylesheet href=\"" + remote +
                           "/s.css\"><iframe src=\"" + remote + "/\"></iframe></body></html>";
  ASSERT_TRUE(view.LoadHTML(page));
  EXPECT_EQ(view.GetHtmlDocument()->Images()->Length(), 1);
  // Remote addresses are refused as navigation errors.
  for (const std::string& url : {remote + "/", std::string("https://example.invalid/"),
                                 std::string("ftp://example.invalid/x"), std::string("javascript:alert(1)"),
                                 std::string("data:text/html,<p>x</p>"), std::string("report.htm")}) {
    view.events.clear();
    EXPECT_FALSE(view.Navigate(url.c_str())) << url;
    EXPECT_EQ(view.events, (std::vector<std::string>{"error " + url})) << url;
  }
  EXPECT_FALSE(listener.Contacted());
}

TEST_F(HtmlViewTest, ScriptsOfPagesDoNotRun) {
  ASSERT_TRUE(view.Navigate(("file://" + TemplatePath()).c_str()));
  // The template's script would have set the title.
  EXPECT_EQ(view.GetHtmlDocument()->Title(), L"Score report");
  std::string json;
  EXPECT_FALSE(view.Backend().RunScript("document.title", json));
}

TEST_F(HtmlViewTest, ResourcesAndLocalFilesLoad) {
  EXPECT_EQ(view.GetWidgetKind(), ui::WidgetKind::HtmlView);
  EXPECT_EQ(view.GetReadyState(), 0);
  view.events.clear();
  ASSERT_TRUE(view.LoadFromResource(29990));
  EXPECT_EQ(view.events, (std::vector<std::string>{"complete res:29990"}));
  EXPECT_EQ(view.GetReadyState(), 4);
  EXPECT_EQ(view.GetHtmlDocument()->Body()->InnerText(), L"from the resource table");
  ASSERT_TRUE(view.Navigate("res:///usr/lib/ozmira/libOzmira.so/29990"));
  EXPECT_FALSE(view.Navigate("res://ozmira/29991"));
  EXPECT_FALSE(view.Navigate("res://ozmira/"));

  // A file name with a blank, written escaped in the address.
  const std::string path = testing::TempDir() + "html view page.htm";
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fputs("<p>local file</p>", f);
  std::fclose(f);
  std::string escaped = path;
  for (std::size_t at = escaped.find(' '); at != std::string::npos; at = escaped.find(' ')) escaped.replace(at, 1, "%20");
  ASSERT_TRUE(view.Navigate(("file://" + escaped).c_str()));
  EXPECT_EQ(view.GetHtmlDocument()->Body()->InnerText(), L"local file");
  // A fragment or a query still names the same file; an escaped "#" is part of the name.
  EXPECT_TRUE(view.Navigate(("file://" + escaped + "#part").c_str()));
  EXPECT_TRUE(view.Navigate(("file://" + escaped + "?page=2").c_str()));
  EXPECT_FALSE(view.Navigate(("file://" + escaped + "%23part").c_str()));
  std::remove(path.c_str());
  EXPECT_FALSE(view.Navigate(("file://" + escaped).c_str()));
  // A failed load keeps the page that was shown.
  EXPECT_EQ(view.GetHtmlDocument()->Body()->InnerText(), L"local file");
}

TEST(HtmlViewBackendTest, ViewsTakeTheirBackendFromTheFactory) {
  // What the toolkit layer's backend sees and does: pages as bytes from
  // memory, link requests through the view.
  struct FakeBackend : HtmlViewBackend {
    explicit FakeBackend(HtmlView& v, std::vector<std::string>& log) : view(v), log(log) {}
    bool LoadPage(const std::string& bytes, const std::string& url) override {
      log.push_back(url + " " + std::to_string(bytes.size()));
      return true;  // completes later, as an engine does
    }
    HtmlDocument* Document() override { return nullptr; }
    bool IsBusy() const override { return true; }
    long ReadyState() const override { return 1; }
    void SetDesignMode(bool) override {}
    bool RunScript(const std::string&, std::string& json) override {
      json = "{}";
      return true;
    }
    HtmlView& view;
    std::vector<std::string>& log;
  };
  ui::test::Driver driver;
  std::vector<std::string> log;
  HtmlView::SetBackendFactory([&](HtmlView& v) { return std::make_unique<FakeBackend>(v, log); });
  {
    HtmlView onScreen;
    ASSERT_TRUE(onScreen.LoadHTML("<p>x</p>", "about:blank"));
    EXPECT_TRUE(onScreen.GetBusy());
    // The engine asks before it follows a link the user clicked.
    auto& backend = static_cast<FakeBackend&>(onScreen.Backend());
    EXPECT_FALSE(backend.view.BeforeNavigate("app:Anything"));
    EXPECT_TRUE(backend.view.BeforeNavigate("file:///tmp/x.htm"));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"about:blank 8"}));
  HtmlView::SetBackendFactory(nullptr);
  HtmlView headless;
  EXPECT_NE(dynamic_cast<HeadlessHtmlBackend*>(&headless.Backend()), nullptr);
}
