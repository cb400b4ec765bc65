// The text tool: a click opens an edit box on the chart with its lower left
// corner at the click; the text becomes a label when the box loses the
// focus, Escape discards it, and the tool learns when the box has gone.
#include <gtest/gtest.h>

#include "platform/window/BasicControls.h"
#include "plot/chart/ChartModel.h"
#include "plot/info/LabelInfo.h"
#include "plot/tests/PlotToolsTestSupport.h"
#include "plot/tools/TextTool.h"

namespace {

class TextToolTest : public plottest::ToolWindowTest {
protected:
  int LabelCount() { return plot->GetChart()->GetChartLabels().GetNumLabels(); }
  // Labels are numbered from 1, so the count itself is the index of the newest one. A failed
  // lookup gives an empty string.
  CString LastLabelText() {
    ChartLabels& labels = plot->GetChart()->GetChartLabels();
    Chart2DLabel label;
    if (!labels.GetLabel(labels.GetNumLabels(), &label)) return CString();
    return label.GetText();
  }
  CWnd& Chart() { return *CWnd::FromHandle(plot->GetPlotWnd()); }
  // Clicks by pressing and releasing at one point, without a move, then asks the tool for its box;
  // null means none opened. The box deletes itself when it closes, so the returned pointer must
  // not be used after a commit, an Escape or a loss of focus. The tests ask GetEdit again instead.
  LabelEdit* Open(CPoint at) {
    m_driver.PressMouse(*view, at);
    m_driver.ReleaseMouse(*view, at);
    return TextTool::Instance()->GetEdit();
  }
};

TEST_F(TextToolTest, AClickOpensABoxAtTheClickAndLosingTheFocusAddsTheLabel) {
  EXPECT_EQ(OvPlot::GetToolInstance("TextTool"), TextTool::Instance());
  Use(TextTool::Instance());
  const int before = LabelCount();
  const CPoint at = Pixel(40, 40);
  LabelEdit* edit = Open(at);
  ASSERT_NE(edit, nullptr);
  CRect box;
  edit->GetWindowRect(&box);
  // GetWindowRect answers in screen coordinates, while the click was given in client pixels.
  Chart().ScreenToClient(&box);
  EXPECT_EQ(box.left, at.x);
  EXPECT_EQ(box.bottom, at.y);
  EXPECT_GE(box.Width(), 50);
  EXPECT_GE(box.Height(), 20);
  edit->SetWindowText("Outlier");
  // Losing the focus is what commits the text here; from this line on `edit` points to a deleted
  // window.
  view->SetFocus();
  EXPECT_EQ(TextTool::Instance()->GetEdit(), nullptr) << "the box deleted itself";
  ASSERT_EQ(LabelCount(), before + 1);
  EXPECT_EQ(LastLabelText(), CString("Outlier"));
}

TEST_F(TextToolTest, EscapeDiscardsTheTextAndAnEmptyBoxAddsNothing) {
  Use(TextTool::Instance());
  const int before = LabelCount();
  LabelEdit* edit = Open(Pixel(40, 40));
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("Gone");
  edit->SendMessage(WM_CHAR, 27, 0);
  EXPECT_EQ(TextTool::Instance()->GetEdit(), nullptr);
  EXPECT_EQ(LabelCount(), before);

  edit = Open(Pixel(60, 60));
  ASSERT_NE(edit, nullptr);
  // Enter in a box without text still closes it, but leaves no label behind.
  edit->SendMessage(WM_CHAR, 13, 0);
  EXPECT_EQ(TextTool::Instance()->GetEdit(), nullptr);
  EXPECT_EQ(LabelCount(), before);
}

TEST_F(TextToolTest, EnterCommitsAndResizingTheWindowClosesAnOpenBox) {
  Use(TextTool::Instance());
  const int before = LabelCount();
  LabelEdit* edit = Open(Pixel(40, 40));
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText("Kept");
  edit->SendMessage(WM_CHAR, 13, 0);
  EXPECT_EQ(LabelCount(), before + 1);
  // This second box stays open on purpose, so that the resize has something to close.
  ASSERT_NE(Open(Pixel(60, 60)), nullptr);
  PlotToolControl::Instance()->Resize(info, 0, 500, 400);
  EXPECT_EQ(TextTool::Instance()->GetEdit(), nullptr);
}

TEST_F(TextToolTest, TypingNearTheRightEdgeWidensTheBoxOnlyToTheChartsEdge) {
  Use(TextTool::Instance());
  CRect chart;
  Chart().GetClientRect(&chart);
  const CRect a = Area();
  // The box starts 100 pixels left of the chart's right edge, which is less than the 28 characters
  // typed below need.
  LabelEdit* edit = Open(CPoint(chart.right - 100, a.CenterPoint().y));
  ASSERT_NE(edit, nullptr);
  // Each character is sent as its own WM_CHAR, as typing would do, because the box has to widen
  // while the text grows.
  for (char c : std::string("a long label that cannot fit")) edit->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
  CString typed;
  edit->GetWindowText(typed);
  EXPECT_EQ(typed, CString("a long label that cannot fit"));
  CRect box;
  edit->GetWindowRect(&box);
  Chart().ScreenToClient(&box);
  EXPECT_EQ(box.right, chart.right) << "widened, up to the chart's edge";
  // Closes the box without a label, so the shared tool instance holds no open edit when the window
  // is torn down.
  edit->SendMessage(WM_CHAR, 27, 0);
}

}  // namespace

TEST_F(TextToolTest, AClickOnALabelEditsItsTextInPlace) {
  Use(TextTool::Instance());
  LabelInfo note;
  note.SetName("note");
  note.SetText("before");
  note.AttachToPixel(Pixel(40, 40));
  plot->SetLabel(note);
  const int before = LabelCount();
  LabelInfo shown;
  // Two pixels right of the anchor still hits the label. The lookup also fills `shown` with the
  // drawn rectangle that the box position is compared with.
  ASSERT_TRUE(plot->LabelAtPixel(Pixel(40, 40) + CPoint(2, 0), shown));
  LabelEdit* edit = Open(Pixel(40, 40) + CPoint(2, 0));
  ASSERT_NE(edit, nullptr);
  CString text;
  edit->GetWindowText(text);
  EXPECT_EQ(text, CString("before"));
  CRect box;
  edit->GetWindowRect(&box);
  Chart().ScreenToClient(&box);
  EXPECT_EQ(box.left, shown.GetRect().left) << "the box sits on the label's lower left corner";
  EXPECT_EQ(box.bottom, shown.GetRect().bottom);
  edit->SetWindowText("after");
  edit->SendMessage(WM_CHAR, 13, 0);
  EXPECT_EQ(LabelCount(), before) << "the label changed, none was added";
  Chart2DLabel label;
  // FindLabel returns 0 when the name is unknown. Finding "note" with the new text shows that the
  // edit kept the label's name.
  ASSERT_NE(plot->GetChart()->GetChartLabels().FindLabel("note", &label), 0);
  EXPECT_EQ(label.GetText(), CString("after"));
}
