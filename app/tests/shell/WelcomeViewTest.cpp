/*
 * Drives a real welcome view inside a real main frame, with a headless window driver standing in
 * for the desktop and an application object that notes which documents it is asked to open. The
 * fixture builds the frame, the view and a recent file list before a test and undoes the
 * process-wide settings after it. Tests then act through the list, dropped paths, link clicks or
 * markup, and read the outcome from the view's element tree, the noted paths and the driver's
 * message boxes. A changed recent file list reaches the page when BuildPage runs again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/welcome/OzmiraCustomization.h"
#include "app/shell/welcome/WelcomeView.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/gdiplus/GdiplusImage.h"
#include "platform/window/CRecentFileList.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

namespace fs = std::filesystem;

class RecordingApp : public CWinApp {
public:
  RecordingApp() : CWinApp("Ozmira") {}
  // Notes the path and loads nothing. The null result does not stop a drop of two files: the
  // template and data file case below expects both paths in order.
  CDocument* OpenDocumentFile(LPCTSTR path) override {
    opened.push_back(path);
    return nullptr;
  }
  std::vector<std::string> opened;
};

class WelcomeViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    app.SetRegistryKey("OzmiraWelcomeViewTest");
    OvSetAppName("Ozmira");
    OzmiraCustomization::Instance().Read("", "");
    // Sixteen entries leave room for more files than the page has places, so the page's own limit
    // of three is what the tests see.
    app.m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", 16);
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
    view = new WelcomeView;
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, 0xE900));
    // Called by hand, as the view is created here directly. It builds the first page, which is why
    // a test can query elements before its own BuildPage.
    view->OnInitialUpdate();
  }
  void TearDown() override {
    // The opener is static and may hold references to a finished test's local variables, so it is
    // cleared before the windows go.
    OvXtpMarkupView::SetAddressOpener(nullptr);
    // Destroying the frame also destroys the view, its child window, so the view needs no call of
    // its own.
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    OzmiraCustomization::Instance().Reset();
    OvSetAppName(nullptr);
  }
  // Gives "missing" for an element that is not in the page, which keeps an absent place apart from
  // one that is present but collapsed.
  std::string Visibility(const char* name) const {
    CXTPMarkupUIElement* e = view->GetRoot()->FindName(name);
    return e != nullptr ? e->GetAttribute("Visibility").str() : "missing";
  }
  // The text of the first hyperlink of element name.
  std::string LinkText(const char* name) const {
    // Depth-first search in document order, null when nothing is found. It is a std::function
    // because the lambda has to call itself for the children.
    std::function<const CXTPMarkupUIElement*(const CXTPMarkupUIElement&)> link =
        [&](const CXTPMarkupUIElement& e) -> const CXTPMarkupUIElement* {
      if (e.GetType() == "Hyperlink") return &e;
      for (auto& c : e.GetChildren())
        if (const CXTPMarkupUIElement* hit = link(*c)) return hit;
      return nullptr;
    };
    // Both lookups are used unchecked, so the named element must exist and contain a hyperlink.
    const CXTPMarkupUIElement* l = link(*view->GetRoot()->FindName(name));
    std::string text;
    for (auto& c : l->GetChildren()) text += c->GetText();
    return text;
  }
  // Writes a single byte, whatever the extension, so tests using it depend on names and not on
  // content. The path is joined with "/" because tests compare it as a string.
  std::string File(const std::string& name) {
    const std::string path = folders.Root() + "/" + name;
    std::ofstream(path) << "x";
    return path;
  }

  // Declared first and therefore destroyed last: the folders outlive the driver and the
  // application.
  ScopedShellFolders folders;
  ui::test::Driver driver;
  RecordingApp app;
  CMainFrame* frame = nullptr;
  WelcomeView* view = nullptr;
};

TEST_F(WelcomeViewTest, TheRecentFilesFillThePlacesThePageHas) {
  EXPECT_EQ("Collapsed", Visibility("MRUList")) << "no recent files";
  // Added from 5 down to 1 because the latest addition heads the list, which puts project1 in
  // MRU1.
  for (int i = 5; i >= 1; --i) app.m_pRecentFileList->Add(File("project" + std::to_string(i) + ".otp").c_str());
  view->BuildPage();
  EXPECT_EQ("Visible", Visibility("MRUList"));
  for (const char* name : {"MRU1", "MRU2", "MRU3"}) EXPECT_EQ("Visible", Visibility(name)) << name;
  EXPECT_EQ("missing", Visibility("MRU4")) << "the built-in page has three places";
  const std::string first = LinkText("MRU1");
  EXPECT_EQ(0u, first.find("project1.otp  (")) << first;
  EXPECT_EQ(folders.Root() + "/project1.otp",
            view->GetRoot()->FindName("MRU1")->GetChildren()[0]->GetAttribute("ToolTip").str());

  // Two files: the third place is collapsed.
  app.m_pRecentFileList->Remove(4);
  // Removing from the highest index down keeps the lower indices valid: 4, 3 and 2 go, and entries
  // 0 and 1 stay.
  app.m_pRecentFileList->Remove(3);
  app.m_pRecentFileList->Remove(2);
  view->BuildPage();
  EXPECT_EQ("Visible", Visibility("MRU2"));
  EXPECT_EQ("Collapsed", Visibility("MRU3"));
}

// Every recent file shows its name and its whole folder, however long the
// folder of another entry is; only a folder too long for the page is
// shortened, in its middle.
TEST_F(WelcomeViewTest, EveryRecentFileShowsItsNameAndFolderTheSameWay) {
  const std::string shortFolder = folders.Root() + "/a";
  const std::string longerFolder = folders.Root() + "/a folder with a longer name";
  // The part below the root alone is 75 characters (1 + 70 + 4), beyond the 60 that a shown folder
  // may take.
  const std::string longFolder = folders.Root() + "/" + std::string(70, 'x') + "/end";
  for (const std::string& f : {shortFolder, longerFolder, longFolder}) fs::create_directories(f);
  // Reverse order again, so the short folder ends up in MRU1 and the long one in MRU3.
  for (const std::string& f : {longFolder, longerFolder, shortFolder}) {
    const std::string path = f + "/study.otp";
    std::ofstream(path) << "x";
    app.m_pRecentFileList->Add(path.c_str());
  }
  view->BuildPage();
  EXPECT_EQ("study.otp  (" + shortFolder + ")", LinkText("MRU1"));
  EXPECT_EQ("study.otp  (" + longerFolder + ")", LinkText("MRU2"));
  const std::string third = LinkText("MRU3");
  EXPECT_EQ(0u, third.find("study.otp  (" + longFolder.substr(0, 20) + "...")) << third;
  EXPECT_NE(std::string::npos, third.find("xxx/end)")) << third;
  // The fixed text "study.otp  ()" has 13 characters, so the whole link may have at most 73.
  EXPECT_LE(third.size(), std::string("study.otp  ()").size() + 60) << third;
}

TEST_F(WelcomeViewTest, DroppedFilesOpenOneProjectOrOneDataFile) {
  const std::string project = File("study.otp");
  ASSERT_TRUE(driver.DropFiles(*view, {project}));
  EXPECT_EQ((std::vector<std::string>{project}), app.opened);

  app.opened.clear();
  fs::create_directories(folders.Root() + "/folder");
  // The folder comes first and a valid project second, and still nothing may open.
  view->DropPaths({CString((folders.Root() + "/folder").c_str()), CString(project.c_str())});
  EXPECT_TRUE(app.opened.empty()) << "a folder stops the whole drop";
  view->DropPaths({CString(File("a.csv").c_str()), CString(File("b.csv").c_str())});
  view->DropPaths({CString(project.c_str()), CString(File("other.otp").c_str())});
  EXPECT_TRUE(app.opened.empty());
  // The boxes accumulate over the three refused drops in order; the assertion also guards the
  // indexing that follows.
  ASSERT_EQ(3u, driver.MessageBoxes().size());
  EXPECT_EQ("Folders cannot be dropped in Ozmira.", driver.MessageBoxes()[0].text);
  EXPECT_EQ("Data files can only be open one at a time when using drag & drop.", driver.MessageBoxes()[1].text);
  EXPECT_EQ("Ozmira project files can only be open one at a time.", driver.MessageBoxes()[2].text);

  const std::string data = File("plant.csv"), templ = File("site.oztemplate");
  view->DropPaths({CString(templ.c_str()), CString(data.c_str())});
  EXPECT_EQ((std::vector<std::string>{templ, data}), app.opened);
}

TEST_F(WelcomeViewTest, AJpgPictureBecomesTheBackgroundAndOtherPicturesAreRefused) {
  // The file holds no picture data, so acceptance here rests on the extension, compared without
  // regard to case.
  view->DropPaths({CString(File("holiday.JPG").c_str())});
  const CString background = WelcomeView::GetBackgroundImagePath();
  EXPECT_EQ("background_image.JPG", fs::path(background.str()).filename().string()) << "the dropped case kept";
  EXPECT_EQ("file://" + background.str(), view->GetRoot()->FindName("BackgroundImage")->GetAttribute("Source").str());
  view->DropPaths({CString(File("logo.png").c_str())});
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("Only jpg files are accepted as background images.", driver.MessageBoxes()[0].text);
  // Removing it through the context menu.
  driver.ChoosePopupCommand(1);
  view->ShowContextMenu(CPoint(10, 10));
  EXPECT_TRUE(WelcomeView::GetBackgroundImagePath().IsEmpty());
}

TEST_F(WelcomeViewTest, ADroppedJpgPictureIsDrawnAsTheBackground) {
  // A 4 by 3 picture written through the JPEG encoder.
  using namespace Gdiplus;
  UINT count = 0, size = 0;
  ASSERT_EQ(Ok, GetImageEncodersSize(&count, &size));
  std::vector<ImageCodecInfo> encoders(count);
  ASSERT_EQ(Ok, GetImageEncoders(count, size, encoders.data()));
  const std::string path = folders.Root() + "/garden.jpg";
  const std::wstring wide(path.begin(), path.end());
  Bitmap picture(4, 3);
  // The encoder is taken by its position in the list, so this relies on JPEG being second. Unlike
  // the one-byte files, this picture has to decode.
  ASSERT_EQ(Ok, picture.Save(wide.c_str(), &encoders[1].Clsid));
  view->DropPaths({CString(path.c_str())});
  const CString stored = WelcomeView::GetBackgroundImagePath();
  ASSERT_FALSE(stored.IsEmpty());
  const CXTPMarkupImage* image = view->FindImage(("file://" + stored).str());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(CSize(4, 3), image->size);
  EXPECT_NE(nullptr, image->bitmap);
}

TEST_F(WelcomeViewTest, LinksPostTheirCommandsAndOnlyWebAddressesOpen) {
  std::vector<std::string> addresses;
  OvXtpMarkupView::SetAddressOpener([&](const CString& address) { addresses.push_back(address.str()); });
  ASSERT_TRUE(view->SetMarkup(
      "<Page><StackPanel>"
      "<TextBlock><Hyperlink Name='open' Tag='OpenProject'>Open</Hyperlink></TextBlock>"
      "<TextBlock><Hyperlink Name='web' Tag='https://example.org/guide'>Guide</Hyperlink></TextBlock>"
      "<TextBlock><Hyperlink Name='file' Tag='file:///etc/passwd'>File</Hyperlink></TextBlock>"
      "<TextBlock><Hyperlink Name='none'>Nothing</Hyperlink></TextBlock>"
      "</StackPanel></Page>"));
  // Four clicks must give one opened address and one message box; the file address must not reach
  // the opener.
  for (const char* name : {"open", "web", "file", "none"}) view->OnHyperlinkClick(*view->GetRoot()->FindName(name));
  EXPECT_EQ((std::vector<std::string>{"https://example.org/guide"}), addresses);
  ASSERT_EQ(1u, driver.MessageBoxes().size());
  EXPECT_EQ("Error: hyperlink clicked to a non-mapped ID.", driver.MessageBoxes()[0].text);
}

TEST_F(WelcomeViewTest, AMarkupErrorShowsTheRedErrorLine) {
  // SetMarkup reports the failure and still leaves a root element, which now carries the error
  // text.
  EXPECT_FALSE(view->SetMarkup("<Page><TextBlock>unclosed</Page>"));
  CXTPMarkupUIElement* root = view->GetRoot();
  ASSERT_NE(nullptr, root);
  EXPECT_EQ("TextBlock", root->GetType());
  EXPECT_EQ("Red", root->GetAttribute("Foreground"));
  EXPECT_EQ("Center", root->GetAttribute("HorizontalAlignment"));
  // The message may sit on the root or in its children, so both are joined before the prefix is
  // checked.
  std::string text = root->GetText();
  for (auto& c : root->GetChildren()) text += c->GetText();
  EXPECT_EQ(0u, text.find("Internal error: ")) << text;
}

}  // namespace
