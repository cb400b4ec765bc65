// The time scale page, opened from the scale page's "..." button: a bad
// format or an unreadable time base keeps the sheet open, automatic
// formatting takes any text, and OK hands the scale to the axis.
#include <gtest/gtest.h>

#include <ctime>

#include "plot/chart/DummyChart.h"
#include "plot/pages/AxisPropertiesDialog.h"
#include "plot/pages/TimeSettingsPage.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace {

using namespace PlotPageIds;

class TimeSettingsPageTest : public pagetest::PageFixture {
protected:
  // Opens the time sheet from the x axis of a plot's axis dialog and runs
  // script on it; OK on the dialog afterwards.
  void FromAxisDialog(pagetest::PointsInfo& info, std::function<void(CPropertySheet&, CPropertyPage&)> script) {
    AxisPropertiesDialog dialog(&info, 6, info.ChartOf(), nullptr, nullptr);
    // Registered before the dialog runs because the time sheet opens from within the dialog's own
    // script, nested inside its modal loop.
    m_driver.ScriptSheet([&](CPropertySheet& s) { script(s, *s.GetActivePage()); });
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      m_driver.SelectPage(dialog.GetAxesSheet(), 0);
      CPropertyPage& scale = *dialog.GetAxesSheet().GetActivePage();
      m_driver.Click(scale, 12162);
      m_driver.Click(scale, 12007);
      // Read after the time sheet has closed but before OK applies the dialog, and copied to the
      // fixture because the page belongs to a dialog local to this method. The reference cast
      // throws if the page has another type.
      scaleChanged = dynamic_cast<OvPropertyPage&>(scale).IsChanged();
      m_driver.Click(d, IDOK);
    });
    dialog.DoModal();
  }
  bool scaleChanged = false;
};

TEST_F(TimeSettingsPageTest, ABadFormatOrTimeBaseKeepsTheSheetOpenAndOkHandsTheScaleToTheAxis) {
  pagetest::PointsInfo& info = Single();
  // Recorded inside the script and checked after the dialogs have closed.
  bool openAfterBadFormat = false, openAfterBadBase = false;
  FromAxisDialog(info, [&](CPropertySheet& s, CPropertyPage& p) {
    EXPECT_EQ(s.GetDlgItem(ID_APPLY_NOW), nullptr) << "the time sheet has no Apply";
    CString caption;
    s.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Time Scale"));
    // A click toggles the box, so it is clicked only when checked. Automatic formatting must be
    // off here, or the bad format would be accepted.
    if (ui::test::Driver::Get<CButton>(p, 12008).GetCheck() == BST_CHECKED) m_driver.Click(p, 12008);
    m_driver.ReplaceText(p, 12137, "%Q");
    m_driver.Click(s, IDOK);
    openAfterBadFormat = !s.IsEnded();
    // The format is repaired first, so the next OK gets as far as the time base and its own
    // message.
    m_driver.ReplaceText(p, 12137, "%H:%M");
    CString base;
    p.GetDlgItemText(12136, base);
    m_driver.ReplaceText(p, 12136, "not a date");
    m_driver.Click(s, IDOK);
    openAfterBadBase = !s.IsEnded();
    // The text comes from the page's own formatter, so it has the form that the page can read
    // back.
    m_driver.ReplaceText(p, 12136, std::string(TimeSettingsPage::FormatTimeBase(86400 * 365)));
    m_driver.ChooseComboEntry(p, 12081, 2);
    // Only the leading number counts: "12abc" is stored as a step of 12.
    m_driver.ReplaceText(p, 12138, "12abc");
    m_driver.Click(s, IDOK);
    EXPECT_TRUE(s.IsEnded());
  });
  EXPECT_TRUE(openAfterBadFormat);
  EXPECT_TRUE(openAfterBadBase);
  EXPECT_TRUE(scaleChanged) << "OK on the time sheet marks the scale page changed";
  const auto& boxes = m_driver.MessageBoxes();
  // Stops the test before the indexing below if a message is absent.
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Invalid date/time format.");
  EXPECT_EQ(boxes[0].caption, "Time Format");
  EXPECT_EQ(boxes[1].text, "Invalid date/time.") << "an unreadable base is refused, not stored as -1";
  EXPECT_EQ(boxes[1].caption, "Time Base");
  const TimeScale scale = AxisOf(info, 1).GetTimeScale();
  EXPECT_EQ(scale.GetTimeFormat(), CString("%H:%M"));
  EXPECT_FALSE(scale.IsAutoFormat());
  EXPECT_EQ(scale.GetTimeUnit(), 2);
  EXPECT_EQ(scale.GetTimeStep(), 12);
  // The subtraction drops odd seconds, which the shown text may omit. Here 86400 * 365 is
  // 31536000, a multiple of 60, so the expected base is that very number.
  EXPECT_EQ(scale.GetTimeBase(), 86400 * 365 - (86400 * 365) % 60) << "shown to the minute or second";
  EXPECT_EQ(AxisOf(info, 1).GetAnnotationMethod(), 3);
}

TEST_F(TimeSettingsPageTest, AutomaticFormattingTakesAnyTextAndStoresNone) {
  pagetest::PointsInfo& info = Single();
  TimeScale before = AxisOf(info, 1).GetTimeScale();
  // A known format with automatic formatting off makes the field start enabled and gives a value
  // to recognise at the end.
  before.SetTimeFormat("%Y");
  before.SetAutoFormat(false);
  // The changes were made to a local scale, so it has to be set on the axis before the dialog
  // opens.
  AxisOf(info, 1).SetTimeScale(before);
  FromAxisDialog(info, [&](CPropertySheet& s, CPropertyPage& p) {
    EXPECT_TRUE(p.GetDlgItem(12137)->IsWindowEnabled());
    // Typed before the click, which disables the field. The other test shows this same text being
    // refused when automatic formatting is off.
    m_driver.ReplaceText(p, 12137, "%Q");
    m_driver.Click(p, 12008);
    EXPECT_FALSE(p.GetDlgItem(12137)->IsWindowEnabled());
    m_driver.Click(s, IDOK);
    EXPECT_TRUE(s.IsEnded());
  });
  EXPECT_TRUE(m_driver.MessageBoxes().empty());
  EXPECT_TRUE(AxisOf(info, 1).GetTimeScale().IsAutoFormat());
  // The earlier format survives; the typed "%Q" is dropped without a message.
  EXPECT_EQ(AxisOf(info, 1).GetTimeScale().GetTimeFormat(), CString("%Y"));
}

TEST(TimeBaseTextTest, ALocalTimeReadsBackToTheSameSecond) {
  for (long long t : {0LL, 86400LL * 365 * 30 + 3600 * 5 + 60 * 7 + 9, 1700000000LL}) {
    long long back = -1;
    ASSERT_TRUE(TimeSettingsPage::ParseTimeBase(TimeSettingsPage::FormatTimeBase(t), back))
        << TimeSettingsPage::FormatTimeBase(t);
    // The margin allows for text without seconds: 1700000000 is 20 seconds past a full minute and
    // could read back 20 lower. An error of an hour, as from mixing local time and UTC, would
    // still fail.
    EXPECT_LE(std::llabs(back - t), 59) << TimeSettingsPage::FormatTimeBase(t);
  }
  long long ignored = 0;
  // Unreadable and empty text are reported through the return value, so the output is not
  // examined.
  EXPECT_FALSE(TimeSettingsPage::ParseTimeBase("yesterday", ignored));
  EXPECT_FALSE(TimeSettingsPage::ParseTimeBase("", ignored));
}

}  // namespace
