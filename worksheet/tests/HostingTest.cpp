/*
 * Checks how a worksheet interface, its window and its frame are tied together, and which of them
 * goes when another is closed. Show makes a frame or takes a given one, and Hide or an agreed
 * close clears the interface's links to both frame and window. Further tests put the worksheet
 * into a dialog or into a document template's view. Each test builds its Driver first, so that it
 * outlives the other local objects.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/window/BasicControls.h"
#include "platform/window/CDocTemplate.h"
#include "platform/window/CDocument.h"
#include "platform/window/CFrameWnd.h"
#include "platform/window/CWinApp.h"
#include "platform/window/Clipboard.h"
#include "platform/window/headless/Driver.h"
#include "worksheet/floatstring/FloatStringInterface.h"
#include "worksheet/hosting/VWSControl.h"
#include "worksheet/hosting/VirtualWorksheetInterface.h"
#include "worksheet/hosting/VirtualWorksheetWindow.h"
#include "worksheet/tests/TestSheet.h"
#include "worksheet/window/VirtualWorksheet.h"

namespace {

// A minimal interface whose close answer the test controls. The destructor reports through the
// gone pointer, so a test can see the deletion without touching the deleted object; the flag must
// outlive the sheet.
class FrameSheet : public VirtualWorksheetInterface {
public:
  explicit FrameSheet(const char* caption = "Frame sheet", bool* gone = nullptr)
      : VirtualWorksheetInterface(caption), m_gone(gone) {}
  ~FrameSheet() override {
    if (m_gone) *m_gone = true;
  }
  CString GetData(int, int) override { return "x"; }
  bool UserChangedData(int, int, const char*) override { return true; }
  bool CanClose() override { return allowClose; }
  bool allowClose = true;

protected:
  void UpdateValue(int, int, const char*) override {}

private:
  bool* m_gone;
};

}  // namespace

TEST(HostingTest, ShowTwiceMakesOneFrameAndTheTitleFollowsTheCaption) {
  ui::test::Driver driver;
  FrameSheet sheet;
  sheet.SetSize(3, 3);
  sheet.Show(nullptr);
  CMDIChildWnd* frame = sheet.GetWorksheetFrame();
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetSafeHwnd(), nullptr);
  EXPECT_TRUE(sheet.GetWindowLink() != nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Frame sheet");
  // A second Show keeps the frame already open, hence the same pointer.
  sheet.Show(nullptr);
  EXPECT_EQ(sheet.GetWorksheetFrame(), frame);
  // The number is looked up as a text, and the title of the open frame follows at once, without
  // another Show.
  sheet.SetCaption(22028u);
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Spreadsheet");
  EXPECT_EQ(sheet.GetCaption(), "Spreadsheet");
  sheet.Hide();
  EXPECT_EQ(sheet.GetWorksheetFrame(), nullptr);
  EXPECT_EQ(sheet.GetWindowLink(), nullptr);
}

// The sheet was never given a size, so Show puts up a message and makes no frame.
TEST(HostingTest, AnEmptyTableIsNotShown) {
  ui::test::Driver driver;
  FrameSheet sheet;
  sheet.Show(nullptr);
  EXPECT_EQ(sheet.GetWorksheetFrame(), nullptr);
  ASSERT_EQ(driver.MessageBoxes().size(), 1u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Nothing to show in BaseWorksheetInterface.");
}

// A refused close leaves both the frame and its window in place. After the agreed one the old
// frame pointer is no longer used; the sheet is asked instead.
TEST(HostingTest, TheFrameClosesOnlyWithTheInterfacesConsent) {
  ui::test::Driver driver;
  FrameSheet sheet;
  sheet.SetSize(2, 2);
  sheet.Show(nullptr);
  CMDIChildWnd* frame = sheet.GetWorksheetFrame();
  sheet.allowClose = false;
  frame->SendMessage(WM_CLOSE);
  ASSERT_EQ(sheet.GetWorksheetFrame(), frame);
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  sheet.allowClose = true;
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(sheet.GetWorksheetFrame(), nullptr);
  EXPECT_EQ(sheet.GetWindowLink(), nullptr);
  // And it can be shown again.
  sheet.Show(nullptr);
  EXPECT_NE(sheet.GetWorksheetFrame(), nullptr);
  sheet.Hide();
}

// With no interface to give consent, WM_CLOSE has no effect, and the test has to destroy the
// window directly.
TEST(HostingTest, AFrameWithoutAnInterfaceCannotBeClosed) {
  ui::test::Driver driver;
  auto* frame = new VirtualWorksheetWindow();
  ASSERT_TRUE(frame->Create(nullptr, "alone", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 200), nullptr));
  frame->SendMessage(WM_CLOSE);
  EXPECT_NE(frame->GetSafeHwnd(), nullptr);
  frame->DestroyWindow();
}

TEST(HostingTest, AnAutoDestructingInterfaceGoesWithItsClosedFrame) {
  ui::test::Driver driver;
  bool gone = false;
  // Allocated with new because closing the frame deletes it. After WM_CLOSE only the local flag
  // may be read.
  auto* sheet = new FrameSheet("auto", &gone);
  sheet->SetSize(2, 2);
  sheet->SetAutoDestruct(true);
  sheet->Show(nullptr);
  sheet->GetWorksheetFrame()->SendMessage(WM_CLOSE);
  EXPECT_TRUE(gone);
}

TEST(HostingTest, ShowingInAnotherFrameHidesTheHeldOne) {
  ui::test::Driver driver;
  FrameSheet sheet;
  sheet.SetSize(2, 2);
  sheet.Show(nullptr);
  // Built for the same sheet, but it becomes the held frame only through Show, after which the
  // sheet's window link leads to this frame's worksheet.
  auto* other = new VirtualWorksheetWindow(&sheet);
  ASSERT_TRUE(other->Create(nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr));
  sheet.Show(other);
  EXPECT_EQ(sheet.GetWorksheetFrame(), other);
  EXPECT_EQ(other->GetWorksheet(), sheet.GetWindowLink());
  sheet.Hide();
}

// The worksheet takes over both the id 700 and the exact rectangle of the static control, so the
// dialog finds it under the old id. With no control numbered 701 the call fails.
TEST(HostingTest, CreateFromStaticTakesTheControlsPlaceAndId) {
  ui::test::Driver driver;
  CWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
  auto* placeholder = new CStatic;
  ASSERT_TRUE(placeholder->Create("", WS_CHILD | WS_VISIBLE, CRect(20, 30, 320, 230), &dialog, 700));
  TestSheet sheet;
  sheet.SetSize(3, 3);
  ASSERT_TRUE(VirtualWorksheet::CreateFromStatic(700, &sheet, &dialog));
  auto* worksheet = dynamic_cast<VirtualWorksheet*>(dialog.GetDlgItem(700));
  ASSERT_NE(worksheet, nullptr);
  EXPECT_EQ(worksheet->GetRectInParent(), CRect(20, 30, 320, 230));
  // 129 is 0x81, the same code that VWSControl::SetInterface leaves in the next test.
  EXPECT_EQ(sheet.GetDlgCode(), 129u);
  EXPECT_FALSE(VirtualWorksheet::CreateFromStatic(701, &sheet, &dialog));
  // The replaced control's C++ object still belongs to the caller.
  delete placeholder;
}

TEST(HostingTest, AVWSControlShowsTheWorksheetOverItsRectangle) {
  ui::test::Driver driver;
  CWnd dialog;
  ASSERT_TRUE(dialog.Create(nullptr, "dialog", WS_VISIBLE, CRect(0, 0, 500, 400), nullptr, 0));
  CStatic placeholder;
  ASSERT_TRUE(placeholder.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &dialog, 22057));
  TestSheet sheet;
  sheet.SetSize(3, 3);
  VWSControl control;
  // The interface is handed over before the control is subclassed, so the worksheet window can be
  // asked for right afterwards.
  control.SetInterface(&sheet);
  EXPECT_EQ(sheet.GetDlgCode(), 0x81u);
  ASSERT_TRUE(control.SubclassDlgItem(22057, &dialog));
  VirtualWorksheet* worksheet = control.GetWorksheetWindow();
  ASSERT_NE(worksheet, nullptr);
  // Left and top move in by one, from 10 to 11, while right and bottom stay. CreateFromStatic, in
  // contrast, keeps the rectangle as it is.
  EXPECT_EQ(worksheet->GetRectInParent(), CRect(11, 11, 210, 160));
  EXPECT_FALSE(control.IsWindowVisible());
}

TEST(HostingTest, CreateWorksheetViewGivesTheTemplatesViewItsInterface) {
  ui::test::Driver driver;
  CWinApp app{"OzmiraHostingTest"};
  CMDIFrameWnd main;
  ASSERT_TRUE(main.Create(nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600), nullptr));
  app.m_pMainWnd = &main;
  CMultiDocTemplate docTemplate(0, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(VirtualWorksheetWindow),
                                RUNTIME_CLASS(VirtualWorksheet));
  // Without a template there is no view, and the result is null.
  EXPECT_EQ(CreateWorksheetView(nullptr, nullptr, nullptr, 0, SW_SHOW), nullptr);
  bool gone = false;
  // The call takes ownership even when it fails: a sheet without cells is deleted and null is
  // returned, so the caller must not use the pointer again.
  auto* empty = new FrameSheet("empty", &gone);
  EXPECT_EQ(CreateWorksheetView(&docTemplate, nullptr, empty, 0, SW_SHOW), nullptr);
  EXPECT_TRUE(gone) << "an empty sheet's interface is deleted";

  bool shownGone = false;
  auto* sheet = new FrameSheet("view", &shownGone);
  sheet->SetSize(2, 2);
  CFrameWnd* frame = CreateWorksheetView(&docTemplate, nullptr, sheet, 0, SW_SHOW);
  ASSERT_NE(frame, nullptr);
  auto* view = dynamic_cast<VirtualWorksheet*>(frame->GetActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetInterface(), sheet);
  // The view's interface is set to delete itself, which is why destroying the frame below also
  // ends the sheet.
  EXPECT_TRUE(sheet->GetAutoDestruct());
  frame->DestroyWindow();
  EXPECT_TRUE(shownGone) << "the interface went with its window";
  // main is destroyed before app, so the pointer is cleared while both still exist.
  app.m_pMainWnd = nullptr;
}

// A table the user types into shows in a frame of its own like any other,
// and a copy asked for by its window's cell editor copies the selection.
TEST(HostingTest, AFloatStringTableShowsInItsOwnFrameAndItsEditorsCopyTheSelection) {
  ui::test::Driver driver;
  FloatStringInterface sheet("Typed table");
  sheet.SetSize(2, 2);
  // Eleven digits are more than a float can hold, so the copied text also shows that the number
  // was kept exactly.
  sheet.UserSetCellValue(1, 1, "12345678901");
  sheet.UserSetCellValue(2, 1, "abc");
  sheet.Show(nullptr);
  CMDIChildWnd* frame = sheet.GetWorksheetFrame();
  ASSERT_NE(frame, nullptr);
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Typed table");
  VirtualWorksheet* window = sheet.GetWorksheet();
  ASSERT_NE(window, nullptr);
  const CPoint from(1, 1), to(2, 1);
  window->SetSelection(&from, &to, 1);
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Emptied first, so that text left from an earlier copy cannot pass for this one.
  EmptyClipboard();
  CloseClipboard();
  window->ControlGotEditCopy();
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE text = GetClipboardData(CF_TEXT);
  // The text is copied out while the memory is locked and the clipboard open. Without a text entry
  // it stays empty, and the comparison below fails instead of a null pointer being read.
  const std::string copied = text != nullptr ? static_cast<const char*>(GlobalLock(text)) : "";
  if (text != nullptr) GlobalUnlock(text);
  CloseClipboard();
  // Cells in a row are parted by a tab, and the row ends with CR and LF.
  EXPECT_EQ(copied, "12345678901\tabc\r\n");
  sheet.Hide();
  EXPECT_EQ(sheet.GetWorksheetFrame(), nullptr);
}
