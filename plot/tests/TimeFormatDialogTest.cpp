// The time format dialog over the x axis of a 2D plot: OK hands the edited
// copy to the axis, Cancel leaves it alone, the automatic format ignores
// the text, and a refused format keeps the dialog open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/MessageBox.h"
#include "platform/window/DialogTemplate.h"
#include "plot/chart/ChartModel.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tools/TimeFormatDialog.h"

namespace {

// Global because the message box handler is a plain function and cannot carry a reference to the
// fixture; SetUp empties it for each test.
std::vector<std::string> g_boxes;
int RecordBox(CWnd*, const char* text, const char* caption, UINT) {
  // Null texts are replaced, since a std::string must not be built from a null pointer.
  g_boxes.push_back(std::string(caption ? caption : "") + ": " + (text ? text : ""));
  return IDOK;
}

class TimeFormatDialogTest : public plottest::PlotWindow {
protected:
  void SetUp() override {
    // The base class comes first, as the axis used below belongs to the plot it sets up.
    plottest::PlotWindow::SetUp();
    g_boxes.clear();
    m_old = OvSetMessageBoxHandler(&RecordBox);
    Axis& axis = Xaxis();
    TimeScale scale = axis.GetTimeScale();
    scale.GetImp()->SetTimeFormat("%H:%M");
    scale.GetImp()->SetAutoFormat(false);
    // The changed scale is handed back to the axis, so both tests start from a fixed format of
    // hours and minutes.
    axis.SetTimeScale(scale);
  }
  void TearDown() override {
    // The former handler goes back in, so that later tests do not record into g_boxes.
    OvSetMessageBoxHandler(m_old);
    plottest::PlotWindow::TearDown();
  }
  Axis& Xaxis() { return m_plot->GetChart()->GetChartArea().GetAxis(0); }
  OvMessageBoxHandler m_old = nullptr;
};

TEST_F(TimeFormatDialogTest, OkHandsTheEditedFormatToTheAxisAndCancelLeavesIt) {
  TimeFormatDialog cancelled(&Xaxis(), &m_parent);
  // The script is set before DoModal, which does not return until the dialog has closed.
  m_driver.ScriptModal(TimeFormatDialog::IDD, [&](CDialog& d) {
    m_driver.ReplaceText(d, 12137, "%Y");
    m_driver.Click(d, IDCANCEL);
  });
  EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
  EXPECT_EQ(Xaxis().GetTimeScale().GetTimeFormat(), CString("%H:%M"));

  TimeFormatDialog dialog(&Xaxis(), &m_parent);
  CString shown;
  m_driver.ScriptModal(TimeFormatDialog::IDD, [&](CDialog& d) {
    d.GetDlgItemText(12137, shown);
    m_driver.ReplaceText(d, 12137, "%d.%m.%Y");
    m_driver.Click(d, IDOK);
  });
  EXPECT_EQ(dialog.DoModal(), IDOK);
  // The second dialog opens with the old format, so the text typed into the cancelled one left no
  // trace.
  EXPECT_EQ(shown, CString("%H:%M"));
  EXPECT_EQ(Xaxis().GetTimeScale().GetTimeFormat(), CString("%d.%m.%Y"));
  EXPECT_FALSE(Xaxis().GetTimeScale().IsAutoFormat());
}

TEST_F(TimeFormatDialogTest, AutoFormatIgnoresTheTextAndARefusedFormatKeepsTheDialogOpen) {
  TimeFormatDialog automatic(&Xaxis(), &m_parent);
  m_driver.ScriptModal(TimeFormatDialog::IDD, [&](CDialog& d) {
    m_driver.ReplaceText(d, 12137, "%Q");
    // Control 12008 switches to the automatic format. With it on, OK accepts the same %Q that the
    // second half of the test sees refused.
    m_driver.Click(d, 12008);
    m_driver.Click(d, IDOK);
  });
  EXPECT_EQ(automatic.DoModal(), IDOK);
  EXPECT_TRUE(g_boxes.empty()) << "the text is not checked";
  EXPECT_TRUE(Xaxis().GetTimeScale().IsAutoFormat());
  EXPECT_EQ(Xaxis().GetTimeScale().GetTimeFormat(), CString("%H:%M"));

  TimeScale scale = Xaxis().GetTimeScale();
  // Automatic format is turned off again, or the refused text below would be ignored as well.
  scale.GetImp()->SetAutoFormat(false);
  Xaxis().SetTimeScale(scale);
  TimeFormatDialog refused(&Xaxis(), &m_parent);
  bool openAfterRefusal = false;
  m_driver.ScriptModal(TimeFormatDialog::IDD, [&](CDialog& d) {
    m_driver.ReplaceText(d, 12137, "%Q");
    m_driver.Click(d, IDOK);
    // Looked at inside the script, between the two clicks on OK, because after DoModal the dialog
    // is closed in any case.
    openAfterRefusal = d.GetSafeHwnd() != nullptr && d.IsWindowVisible();
    m_driver.ReplaceText(d, 12137, "%H");
    m_driver.Click(d, IDOK);
  });
  EXPECT_EQ(refused.DoModal(), IDOK);
  EXPECT_TRUE(openAfterRefusal);
  // Exactly one box: the first OK was refused with a message and the second, with %H, went
  // through.
  ASSERT_EQ(g_boxes.size(), 1u);
  // Finding the text at position 0 makes this a check of the beginning; the wording after the
  // caption is left open.
  EXPECT_EQ(g_boxes[0].rfind("Time Format: ", 0), 0u) << g_boxes[0];
  EXPECT_EQ(Xaxis().GetTimeScale().GetTimeFormat(), CString("%H"));
}

}  // namespace
