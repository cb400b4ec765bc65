// The class library's face of the HTML view: navigation handlers in their
// class-library form, resources by number and name, copying the selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/html/CHtmlView.h"
#include "platform/html/HtmlDocument.h"
#include "platform/win/HtmlResources.h"
#include "platform/window/headless/Driver.h"

namespace {

const char kPage[] = "<html><body><p id=x>copy this text</p><a href='app:Refresh'>r</a></body></html>";
const OvHtmlResource kPages[] = {{29995, kPage, sizeof kPage - 1}};
const OvHtmlResourceRegistrar kPagesRegistrar(kPages, 1);

class AppLinks : public CHtmlView {
public:
  std::vector<std::string> events;

protected:
  // As the program's views do: "app:" addresses become commands.
  void OnBeforeNavigate2(LPCTSTR url, DWORD, LPCTSTR, CByteArray& post, LPCTSTR, BOOL* cancel) override {
    events.push_back(std::string("before ") + url + " " + std::to_string(post.GetSize()));
    if (std::string(url).rfind("app:", 0) == 0) {
      *cancel = TRUE;
      events.push_back(std::string("command ") + (url + 4));
    }
  }
  void OnDocumentComplete(LPCTSTR url) override { events.push_back(std::string("complete ") + url); }
};

TEST(CHtmlView, NavigationHandlersResourcesAndCopy) {
  ui::test::Driver driver;
  CWnd frame;
  ASSERT_TRUE(frame.Create(nullptr, "frame", 0, CRect(0, 0, 200, 200), nullptr, 0));
  AppLinks view;
  ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame, 1));
  EXPECT_TRUE(view.LoadFromResource("#29995"));
  EXPECT_EQ(view.events, (std::vector<std::string>{"complete res:29995"}));
  EXPECT_FALSE(view.LoadFromResource(29996));
  view.events.clear();
  // A navigation the program starts passes the same veto as a link.
  view.Navigate2("app:Refresh");
  EXPECT_EQ(view.events, (std::vector<std::string>{"before app:Refresh 0", "command Refresh"}));
  EXPECT_EQ(view.GetLocationURL(), "res:29995");
  view.Navigate2("about:blank");
  EXPECT_EQ(view.GetLocationURL(), "about:blank");
  view.LoadFromResource(29995);
  HtmlDocument* doc = view.GetHtmlDocument();
  ASSERT_NE(doc, nullptr);
  auto p = doc->All()->Tags(L"P")->Item(0);
  ASSERT_TRUE(p);
  doc->SelectContents(*p);
  view.OnEditCopy();
  std::string copied;
  ASSERT_TRUE(ui::Context::Get().GetClipboard().GetData("Text", copied));
  EXPECT_EQ(copied, "copy this text");
  // Without a print handler printing does nothing.
  view.OnFilePrint();
  static int printed = 0;
  CHtmlView::SetPrintHandler([](HtmlView&) { ++printed; });
  view.OnFilePrint();
  CHtmlView::SetPrintHandler(nullptr);
  EXPECT_EQ(printed, 1);
}

}  // namespace
