/*
 * Runs tasks on a worker thread behind a modal progress dialog and checks what the caller gets
 * back, and also tries a modeless progress bar. A script queued with the driver before
 * ExecuteWithProgress plays the user while the task waits on a shared future. Once the script or
 * the abort callback has set the promise, the script moves the driver's clock until the dialog has
 * noticed the end of the task. What the scripts record in captured locals is compared after the
 * call has returned.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/window/headless/Driver.h"
#include "utilities/Exception.h"
#include "winframework/progress/ExecuteWithProgress.h"
#include "winframework/progress/ProgressDialog.h"

namespace {

// Moves the clock until the dialog has seen its task end: the worker is
// waited for through the dialog's own check, with no sleeping.
void RunUntilClosed(ui::test::Driver& driver, ProgressDialog& dialog) {
  // There is no time limit, so the task must already be free to finish when this is called, or the
  // loop never ends.
  while (!dialog.Closed()) {
    driver.AdvanceClock(50);
    std::this_thread::yield();
  }
}

TEST(ExecuteWithProgressTest, ExceptionsOfTheTaskReachTheCaller) {
  ui::test::Driver driver;
  try {
    ExecuteWithProgress([] { throw Exception("Task failed."); }, "Working");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Why(), "Task failed.");
  }
  // An int carries nothing the caller could read, so it arrives as UnknownException instead of as
  // the int.
  EXPECT_THROW(ExecuteWithProgress([] { throw 7; }, "Working"), ProgressInfo::UnknownException);
  bool ran = false;
  ExecuteWithProgress([&] { ran = true; }, "Working");
  EXPECT_TRUE(ran);
}

TEST(ExecuteWithProgressTest, DialogStaysOpenWhileTheTaskRuns) {
  ui::test::Driver driver;
  std::promise<void> release;
  // Shared, because a shared_future can be copied into the task's lambda and a plain future
  // cannot.
  std::shared_future<void> go = release.get_future().share();
  // Both start with the value the test rejects, so a script that never ran would fail it.
  bool escapeClosed = true, abortVisible = true;
  driver.ScriptModal(ProgressDialog::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ProgressDialog&>(d);
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(title, "Copying");
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);  // Escape
    dialog.SendMessage(WM_CLOSE);
    escapeClosed = dialog.Closed();
    abortVisible = driver.Find(dialog, ProgressDialog::kAbortId)->IsWindowVisible();
    int step = dialog.Bar().GetStep();
    driver.AdvanceClock(50);
    // The bar moves one step per 50 of the clock and wraps at 25: after step 24 comes 0.
    EXPECT_EQ(dialog.Bar().GetStep(), (step + 1) % 25);
    // Has to come before the wait below, since the task blocks until the promise is set.
    release.set_value();
    RunUntilClosed(driver, dialog);
  });
  ExecuteWithProgress([go] { go.wait(); }, "Copying");
  EXPECT_FALSE(escapeClosed);
  EXPECT_FALSE(abortVisible);
}

TEST(ExecuteWithProgressTest, AbortRunsOnTheUiThread) {
  ui::test::Driver driver;
  std::promise<void> release;
  std::shared_future<void> go = release.get_future().share();
  std::thread::id abortThread;
  int heightWithAbort = 0, buttonHeight = 0;
  driver.ScriptModal(ProgressDialog::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ProgressDialog&>(d);
    CWnd* button = driver.Find(dialog, ProgressDialog::kAbortId);
    EXPECT_TRUE(button->IsWindowEnabled());
    EXPECT_TRUE(button->IsWindowVisible());
    // The Abort button's row is added below the bar.
    CRect window;
    dialog.GetWindowRect(&window);
    heightWithAbort = window.Height();
    buttonHeight = button->GetRectInParent().Height();
    // The click runs the abort callback, which releases the task; without it the loop below would
    // not end.
    driver.Click(dialog, ProgressDialog::kAbortId);
    RunUntilClosed(driver, dialog);
  });
  ExecuteWithProgress([go] { go.wait(); },
                      [&] {
                        // Compared later with the test's own thread, which called
                        // ExecuteWithProgress; the worker would have another id.
                        abortThread = std::this_thread::get_id();
                        release.set_value();
                      },
                      "Copying");
  EXPECT_EQ(abortThread, std::this_thread::get_id());
  // Without an Abort call the dialog keeps its template's height.
  std::promise<void> again;
  std::shared_future<void> goAgain = again.get_future().share();
  int heightWithoutAbort = 0;
  driver.ScriptModal(ProgressDialog::kTemplateId, [&](CDialog& d) {
    auto& dialog = dynamic_cast<ProgressDialog&>(d);
    CRect window;
    dialog.GetWindowRect(&window);
    heightWithoutAbort = window.Height();
    again.set_value();
    RunUntilClosed(driver, dialog);
  });
  ExecuteWithProgress([goAgain] { goAgain.wait(); }, "Copying");
  ASSERT_GT(heightWithoutAbort, 0);
  EXPECT_GT(buttonHeight, 0);
  EXPECT_EQ(heightWithAbort, heightWithoutAbort + buttonHeight);
}

TEST(ExecuteWithProgressTest, IndeterminateShades) {
  // The amount is added to each channel and held within 0 to 255: 120 + 153 = 273 becomes 255, and
  // 0 - 102 becomes 0, while 120 - 102 gives 18.
  EXPECT_EQ(IndeterminateProgressCtrl::Shade(RGB(0, 120, 215), 153), RGB(153, 255, 255));
  EXPECT_EQ(IndeterminateProgressCtrl::Shade(RGB(0, 120, 215), -102), RGB(0, 18, 113));
}

}  // namespace

#include "winframework/progress/ProgressDlg.h"

namespace {

TEST(ProgressDlgTest, ModelessTopmostBar) {
  ui::test::Driver driver;
  ProgressDlg dialog("Copying files", nullptr);
  ASSERT_TRUE(dialog.IsWindow());
  EXPECT_TRUE(dialog.IsWindowVisible());
  // 0x8 is WS_EX_TOPMOST.
  EXPECT_NE(dialog.GetExStyle() & 0x8u, 0u);
  CString title;
  dialog.GetWindowText(title);
  EXPECT_EQ(title, "Copying files");
  EXPECT_EQ(dialog.DoModal(), 0);
  dialog.SetRange(0, 30);
  dialog.SetStep(10);
  dialog.StepIt();
  dialog.StepIt();
  EXPECT_EQ(dialog.GetPos(), 20);
  dialog.StepIt();
  // The steps go 10, 20, 30, and the fourth starts over at 0.
  dialog.StepIt();  // past the end: from the start again
  EXPECT_EQ(dialog.GetPos(), 0);
  // SetPos returns the position before the call, here 0, and holds the new one within the range,
  // so 99 becomes 30.
  EXPECT_EQ(dialog.SetPos(99), 0);
  EXPECT_EQ(dialog.GetPos(), 30);
  int low = -1, high = -1;
  dialog.GetRange(low, high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 30);
}

}  // namespace
