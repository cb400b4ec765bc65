// Chart labels over the 2D control's text areas (shared by clones, found
// and removed by name, position or test) and the labels of a 2D plot: user
// label names, data labels "l<series>,<row>" and the point table that
// follows removals.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/info/LabelInfo.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/Exception.h"
#include "utilities/log/Log.h"

namespace {

// Drives the chart's label list and the plot's label calls side by side and checks that both tell
// the same story. Names lists the labels in position order, counted from 1 in the chart, and
// FillPoints supplies the points that data labels attach to. Ids in the plot's point table are
// positions in that list, so a removal has to renumber the labels behind it, and several tests
// trace this. The last tests describe labels by LabelInfo, in both directions: to place or remove
// them, and to report which one lies under a pixel.
class LabelPlot : public plottest::PlotWindow {
protected:
  ChartLabels& Labels() { return m_plot->GetChart()->GetChartLabels(); }
  std::vector<CString> Names() {
    std::vector<CString> names;
    // One wrapper is reused for the whole walk: GetLabel points it at the next label, and its name
    // is stored before the next round.
    Chart2DLabel label;
    for (int i = 1; i <= Labels().GetNumLabels(); ++i)
      if (Labels().GetLabel(i, &label)) names.push_back(label.GetName());
    return names;
  }
  // Each series gets its row count before its values. The y value is series times row, so row 3 of
  // series 2 holds 6.
  void FillPoints(int series, int rows) {
    m_plot->SetNumSeries(series);
    for (int s = 1; s <= series; ++s) {
      m_plot->SetNumRows(s, rows);
      for (int r = 1; r <= rows; ++r) {
        m_plot->SetXVal(s, r, r);
        m_plot->SetYVal(s, r, s * r);
      }
    }
  }
};

// One test object serves both FindLabel and RemoveIf, which ask it about labels instead of
// comparing names themselves.
struct NamedFirst : ChartLabelFinder {
  bool operator()(const BaseChartLabel& label) override { return label.GetName() == CString("first"); }
};

}  // namespace

TEST_F(LabelPlot, ClonesShareOneTextAreaAndFindingGoesByExactName) {
  ChartLabels& labels = Labels();
  // Keep this wrapper on the first "twin": it is compared with a second wrapper of the same label,
  // and later outlives the label.
  Chart2DLabel a = labels.AddLabel("twin", false);
  labels.AddLabel("first", false);
  labels.AddLabel("twin", false);
  EXPECT_EQ(labels.GetNumLabels(), 3);
  Chart2DLabel found;
  EXPECT_EQ(labels.FindLabel("twin", &found), 1) << "the first of two with one name";
  EXPECT_EQ(labels.FindLabel("Twin", nullptr), 0) << "names compare case-sensitively";
  // A plain line feed comes back as a carriage return and line feed, so text read from a label
  // need not equal the text that was set.
  a.SetText("one\ntwo");
  EXPECT_EQ(found.GetText(), CString("one\r\ntwo")) << "every clone reads the shared text";
  EXPECT_NE(&a.Get2DImp()->GetBorder(), &found.Get2DImp()->GetBorder()) << "each clone has its own look objects";
  // The two border objects have different addresses, yet a type set through one is read through
  // the other, because the value lies in the shared text area.
  a.Get2DImp()->GetBorder().SetBorderType(2);
  EXPECT_EQ(found.Get2DImp()->GetBorder().GetBorderType(), 2);

  // Three labels make 1 to 3 the valid positions. The numbers just outside are answered with
  // false, not with an exception.
  EXPECT_FALSE(labels.GetLabel(0, &found));
  EXPECT_FALSE(labels.GetLabel(4, &found));
  EXPECT_TRUE(labels.RemoveLabel("twin"));
  EXPECT_EQ(Names(), (std::vector<CString>{"first", "twin"})) << "only the first of that name goes";
  NamedFirst test;
  EXPECT_TRUE(labels.FindLabel(test, nullptr));
  labels.RemoveIf(test);
  EXPECT_EQ(Names(), (std::vector<CString>{"twin"}));
  // The first "twin" was removed above, but the wrapper still refers to it. Asking for its
  // attachment must throw rather than give an old value.
  EXPECT_THROW(a.Get2DImp()->GetLabelAttachment(), Exception);
}

TEST_F(LabelPlot, AttachmentsAndTheDefaultLabel) {
  ChartLabels& labels = Labels();
  EXPECT_FALSE(labels.HasDefaultLabel());
  Chart2DLabel label = labels.AddLabel("p", false);
  Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
  // The first two numbers are the data set and the point, which come back as 3 and 7 while the
  // plot type uses one set per series.
  imp.AttachDataIndex(3, 7, 1);
  EXPECT_EQ(imp.GetAttachType(), 2);
  int set = 0, point = 0;
  imp.GetAttachDataIndex(&set, &point);
  EXPECT_EQ(set, 3);
  EXPECT_EQ(point, 7);
  // The attachment itself is not touched here. Sets 1 and 2 now belong to the first bubble series,
  // so the stored set 3 is read as series 2.
  m_plot->SetType(static_cast<Plot2DTypes>(Plot2DBubble));
  imp.GetAttachDataIndex(&set, &point);
  EXPECT_EQ(set, 2) << "a bubble series spends two sets per point";
  // Attaching to a coordinate replaces the attachment to a data point, and the type goes from 2 to
  // 1. Both values are exact in binary, so nothing is lost when they come back as floats.
  imp.AttachCoord(1.5, -2.25);
  float x = 0, y = 0;
  imp.GetAttachCoord(&x, &y);
  EXPECT_EQ(imp.GetAttachType(), 1);
  EXPECT_FLOAT_EQ(x, 1.5f);
  EXPECT_FLOAT_EQ(y, -2.25f);
  imp.SetAnchor(7);
  imp.SetOffset(9);
  EXPECT_EQ(imp.GetAnchor(), 7);
  EXPECT_EQ(imp.GetOffset(), 9);

  // New labels take the default's anchor and offset but keep their font.
  label.Get2DImp()->GetFont().SetSize(20);
  // The default is taken from this label as it stands, with anchor 7, offset 9 and font size 20,
  // so these have to be set beforehand.
  labels.SetDefaultLabel(label);
  ASSERT_TRUE(labels.HasDefaultLabel());
  Chart2DLabel fresh = labels.AddLabel("q", true);
  EXPECT_EQ(fresh.Get2DImp()->GetAnchor(), 7);
  EXPECT_EQ(fresh.Get2DImp()->GetOffset(), 9);
  EXPECT_NE(fresh.Get2DImp()->GetFont().GetSize(), 20);
  // Unlike adding a label, applying the default explicitly brings the font along, so the size
  // becomes 20.
  labels.ApplyDefaultLabel(fresh);
  EXPECT_EQ(fresh.Get2DImp()->GetFont().GetSize(), 20);
}

// An empty name and a null name both get "User Defined" and a number. A wanted name that is free
// is used as it is. When "Mine" is asked for again it gets a number, and that is 3 although just
// one "Mine" exists, so the number does not count labels of that name.
TEST_F(LabelPlot, UserLabelNamesCountOnFromTakenNames) {
  m_plot->AddLabel(1, 1, "a", "", 0);
  m_plot->AddLabel(1, 2, "b", nullptr, 0);
  m_plot->AddLabel(1, 3, "c", "Mine", 0);
  m_plot->AddLabel(1, 4, "d", "Mine", 0);
  m_plot->AddLabel(1, 4, "d", "My User Defined", 0);
  EXPECT_EQ(Names(), (std::vector<CString>{"User Defined 1", "User Defined 2", "Mine", "Mine 3", "My User Defined"}));
  Chart2DLabel label;
  ASSERT_TRUE(Labels().GetLabel(1, &label));
  EXPECT_EQ(label.Get2DImp()->GetAnchor(), 3) << "unnamed user labels sit east of their point";
  EXPECT_EQ(label.Get2DImp()->GetInterior().GetBackgroundColor(), RGB(255, 255, 255));
  ASSERT_TRUE(Labels().GetLabel(3, &label));
  EXPECT_EQ(label.GetUniqueName(), CString("Mine"));

  // Labels are picked here by the start of their name: "User Defined 1" and "User Defined 2" go,
  // while "My User Defined" merely contains the text and stays.
  m_plot->GetImp2D()->RemoveAddedLabels();
  EXPECT_EQ(Names(), (std::vector<CString>{"Mine", "Mine 3", "My User Defined"})) << "the text must start the name";
  // Removal goes by name, so it also takes a label that AddLabel made at a coordinate. The answer
  // is false once the name is gone.
  EXPECT_TRUE(m_plot->GetImp2D()->RemovePixelLabel("Mine 3"));
  EXPECT_FALSE(m_plot->GetImp2D()->RemovePixelLabel("Mine 3"));
}

TEST_F(LabelPlot, DataLabelsKeepThePointTableInStepWithTheLabelList) {
  FillPoints(2, 5);
  Plot2DImp& imp = *m_plot->GetImp2D();
  // The free label takes position 1 so that ids and row numbers differ. Without it, an id mixed up
  // with a row would go unnoticed.
  m_plot->AddLabel(0, 0, "free", "Note", 0);  // position 1
  for (int r = 1; r <= 4; ++r) m_plot->SetYLabel(1, r, "obs", 0);  // positions 2..5
  // Row 3 comes after the free label and rows 1 and 2, hence id 4. The vector from Names counts
  // from 0, so the same label is at index 3.
  EXPECT_EQ(imp.LabelIdOf(1, 3), 4);
  EXPECT_EQ(Names()[3], CString("l1,3"));

  // Setting the label of a labelled point again only changes its text.
  m_plot->SetYLabel(1, 3, "third", 5);
  EXPECT_EQ(Labels().GetNumLabels(), 5);
  EXPECT_EQ(m_plot->GetYLabel(1, 3), CString("third"));
  EXPECT_EQ(m_plot->GetYLabel(2, 1), CString()) << "no label";

  // Removing position 2 moves the later ids down and leaves the earlier ones.
  imp.RemoveLabelsByPosition({2});
  EXPECT_EQ(imp.LabelIdOf(1, 1), 0) << "its own label went";
  // The list was Note, l1,1, l1,2, l1,3, l1,4 at positions 1 to 5. Without l1,1, the label of row
  // 3 goes from 4 to 3 and that of row 4 from 5 to 4.
  EXPECT_EQ(imp.LabelIdOf(1, 3), 3);
  EXPECT_EQ(imp.LabelIdOf(1, 4), 4);
  EXPECT_EQ(m_plot->GetYLabel(1, 4), CString("obs"));

  // Point (2,5) has no label and is passed over without disturbing the other removal. With l1,2
  // gone, row 3 moves from position 3 to 2.
  imp.RemoveYLabel({{1, 2}, {2, 5}});
  EXPECT_EQ(Names(), (std::vector<CString>{"Note", "l1,3", "l1,4"}));
  EXPECT_EQ(imp.LabelIdOf(1, 3), 2);

  m_plot->RemoveYLabels();
  EXPECT_EQ(Names(), (std::vector<CString>{"Note"}));
  EXPECT_EQ(imp.LabelIdOf(1, 4), 0);
  // A new label after the clearing is appended behind "Note" and gets id 2, so no old id may
  // survive in the point table.
  m_plot->SetYLabel(1, 4, "back", 0);
  EXPECT_EQ(imp.LabelIdOf(1, 4), 2);
}

TEST_F(LabelPlot, LongTextsAreCutAtTheControlsHundredLines) {
  Chart2DLabel label = Labels().AddLabel("long", false);
  CString text;
  // The text ends in a line feed, which opens one more, empty line: 130 rounds give 131 lines, the
  // number the log message names.
  for (int i = 0; i < 130; ++i) text += "line\n";
  label.SetText(text);
  const CString back = label.GetText();
  // Lines are the line feeds plus one, so 99 breaks make the expected 100. The carriage returns
  // are not counted.
  int lines = 1;
  for (int i = 0; i < back.GetLength(); ++i) lines += back[i] == '\n';
  EXPECT_EQ(lines, 100);

  // The cut is reported in the log.
  plottest::TempDir dir;
  // The log is shared by the process and may exist already, so it is created just when there is
  // none. The text is then set again, because the cut has to happen while a log is there to take
  // the message.
  if (!Log::IsValid()) {
    ASSERT_TRUE(Log::CreateInstance(dir.File("plot.log").c_str()));
  }
  label.SetText(text);
  std::vector<char> buffer(1 << 16);
  ASSERT_TRUE(Log::GetBuffer(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
  EXPECT_NE(std::string(buffer.data()).find("131 lines; only the first 100 are shown"), std::string::npos);
}

TEST_F(LabelPlot, LabelsDescribedByLabelInfoArePlacedChangedAndRemoved) {
  FillPoints(2, 4);
  Plot2DImp& imp = *m_plot->GetImp2D();
  // One LabelInfo is changed and sent twice. Its name decides which label is meant, so the second
  // call finds the first label.
  LabelInfo note;
  note.SetName("note");
  note.SetText("first");
  note.AttachToPixel(CPoint(40, 50));
  m_plot->SetLabel(note);
  note.SetText("again");
  note.AttachToCoord(2, 3, -99);
  m_plot->SetLabel(note);  // the same name: moved and changed, not added
  ASSERT_EQ(Labels().GetNumLabels(), 1);
  Chart2DLabel label;
  ASSERT_TRUE(Labels().GetLabel(1, &label));
  EXPECT_EQ(label.GetText(), CString("again"));
  EXPECT_EQ(label.GetAttachType(), 1);

  LabelInfo data;
  // A data label needs no name from the caller: series and row identify it, and it appears in the
  // list as "l2,3".
  data.AttachToYLabel(2, 3);
  data.SetText("obs");
  m_plot->SetLabel(data);
  EXPECT_EQ(imp.LabelIdOf(2, 3), 2);
  EXPECT_EQ(m_plot->GetYLabel(2, 3), CString("obs"));

  LabelInfo row;
  // This label sits at a point but is not that point's data label. That is why the removal of the
  // data label of (1,2) further down takes nothing and the count stays 3.
  row.AttachToIndex(1, 2);  // attach type 4: a named label at a point
  row.SetText("at point");
  m_plot->SetLabel(row);
  EXPECT_EQ(Names(), (std::vector<CString>{"note", "l2,3", "User Defined 1"}));
  ASSERT_TRUE(Labels().GetLabel(3, &label));
  int set = 0, point = 0;
  label.GetAttachDataIndex(&set, &point);
  EXPECT_EQ(set, 1);
  EXPECT_EQ(point, 2);

  // A data label removal answers false, also for a point without one.
  LabelInfo described;
  described.AttachToYLabel(1, 2);
  EXPECT_FALSE(m_plot->RemoveLabel(described));
  EXPECT_EQ(Labels().GetNumLabels(), 3);

  // Removing "note" by name moves the data label's id down with it.
  EXPECT_TRUE(m_plot->RemoveLabel(note));
  EXPECT_FALSE(m_plot->RemoveLabel(note));
  EXPECT_EQ(imp.LabelIdOf(2, 3), 1);
  EXPECT_EQ(m_plot->GetYLabel(2, 3), CString("obs"));
  // The answer is false although the label does go, as the id of 0 shows. A caller cannot tell
  // from the result whether a data label was removed.
  EXPECT_FALSE(m_plot->RemoveLabel(data));
  EXPECT_EQ(imp.LabelIdOf(2, 3), 0);
  EXPECT_EQ(Names(), (std::vector<CString>{"User Defined 1"}));
}

TEST_F(LabelPlot, LabelAtPixelFindsTheBoxTheControlDraws) {
  FillPoints(1, 4);
  LabelInfo note;
  note.SetName("note");
  note.SetText("abc");
  note.AttachToPixel(CPoint(100, 100));
  m_plot->SetLabel(note);
  Chart2DLabel label;
  ASSERT_EQ(Labels().FindLabel("note", &label), 1);
  // East of the point with no offset, in a 12-pixel font: the text starts
  // at 100 and its middle is at 100; three characters make a box
  // int(0.6 * 12 * 3) + 6 = 27 wide from 97, one line 16.8 high from 91.6.
  label.Get2DImp()->SetAnchor(3);
  label.Get2DImp()->SetOffset(0);
  LOGFONT font{};
  font.lfHeight = -12;
  std::strcpy(font.lfFaceName, "Arial");
  label.GetFont().SetLogFont(font);
  label.GetInterior().SetForegroundColor(RGB(1, 2, 3));
  label.GetInterior().SetBackgroundColor(RGB(200, 201, 202));

  LabelInfo found;
  ASSERT_TRUE(m_plot->LabelAtPixel(CPoint(97, 92), found));
  EXPECT_EQ(found.GetName(), CString("note"));
  EXPECT_EQ(found.GetText(), CString("abc"));
  // The box is widened to whole pixels: the height from 91.6 to 108.4 becomes 91 to 109, and the
  // width from 97 reaches 97 + 27 = 124.
  EXPECT_EQ(found.GetRect(), CRect(97, 91, 124, 109));
  EXPECT_EQ(found.GetAttachType(), LabelInfo::AttachPixel);
  EXPECT_EQ(found.GetPixel(), CPoint(100, 100));
  EXPECT_EQ(found.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(found.GetBackgroundColor(), RGB(200, 201, 202));
  EXPECT_EQ(found.GetLogFont().lfHeight, -12);
  // Left and top belong to the box, right and bottom do not. So 124 and 109 are already outside,
  // as are 96 and 90, each one pixel before the other two edges.
  for (const CPoint& outside : {CPoint(96, 100), CPoint(124, 100), CPoint(110, 90), CPoint(110, 109)})
    EXPECT_FALSE(m_plot->LabelAtPixel(outside, found)) << outside.x << "," << outside.y;

  // A hidden label covers nothing.
  label.SetVisible(false);
  EXPECT_FALSE(m_plot->LabelAtPixel(CPoint(110, 100), found));

  // A data label is described by its series and row; a label at a point
  // the point table does not know by its index.
  m_plot->SetYLabel(1, 2, "obs", 0);
  Chart2DLabel obs;
  // The hidden "note" keeps position 1, so the data label lands at 2.
  ASSERT_EQ(Labels().FindLabel("l1,2", &obs), 2);
  RECT box{};
  obs.GetRect(&box);
  ASSERT_GT(box.right, box.left);
  LabelInfo atPoint;
  // Aiming at the middle of the box the label reports keeps this step free of font measurements.
  ASSERT_TRUE(m_plot->LabelAtPixel(CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), atPoint));
  EXPECT_EQ(atPoint.GetAttachType(), LabelInfo::AttachYLabel);
  EXPECT_EQ(atPoint.GetSeries(), 1);
  EXPECT_EQ(atPoint.GetPoint(), 2);
  m_plot->RemoveYLabels();
  Chart2DLabel loose = Labels().AddLabel("loose", false);
  loose.SetText("free");
  // The attachment is made directly on the label, so the point table has no entry for (1,4). The
  // answer is therefore an index, not a data label.
  loose.Get2DImp()->AttachDataIndex(1, 4, 1);
  loose.GetRect(&box);
  ASSERT_TRUE(m_plot->LabelAtPixel(CPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2), atPoint));
  EXPECT_EQ(atPoint.GetAttachType(), LabelInfo::AttachIndex);
  EXPECT_EQ(atPoint.GetPoint(), 4);
}
