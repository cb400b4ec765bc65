// Chart labels over the 2D control's text areas (shared by clones, found
// and removed by name, position or test) and the labels of a 2D plot: user
// label names, data labels "l<series>,<row>" and the point table that
// follows removals.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "plot/chart/ChartModel.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "utilities/Exception.h"
#include "utilities/log/Log.h"

namespace {

class LabelPlot : public plottest::PlotWindow {
protected:
  ChartLabels& Labels() { return m_plot->GetChart()->GetChartLabels(); }
  std::vector<CString> Names() {
    std::vector<CString> names;
    Chart2DLabel label;
    for (int i = 1; i <= Labels().GetNumLabels(); ++i)
      if (Labels().GetLabel(i, &label)) names.push_back(label.GetName());
    return names;
  }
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

struct NamedFirst : ChartLabelFinder {
  bool operator()(const BaseChartLabel& label) override { return label.GetName() == CString("first"); }
};

}  // namespace

TEST_F(LabelPlot, ClonesShareOneTextAreaAndFindingGoesByExactName) {
  ChartLabels& labels = Labels();
  Chart2DLabel a = labels.AddLabel("twin", false);
  labels.AddLabel("first", false);
  labels.AddLabel("twin", false);
  EXPECT_EQ(labels.GetNumLabels(), 3);
  Chart2DLabel found;
  EXPECT_EQ(labels.FindLabel("twin", &found), 1) << "the first of two with one name";
  EXPECT_EQ(labels.FindLabel("Twin", nullptr), 0) << "names compare case-sensitively";
  a.SetText("one\ntwo");
  EXPECT_EQ(found.GetText(), CString("one\r\ntwo")) << "every clone reads the shared text";
  EXPECT_NE(&a.Get2DImp()->GetBorder(), &found.Get2DImp()->GetBorder()) << "each clone has its own look objects";
  a.Get2DImp()->GetBorder().SetBorderType(2);
  EXPECT_EQ(found.Get2DImp()->GetBorder().GetBorderType(), 2);

  EXPECT_FALSE(labels.GetLabel(0, &found));
  EXPECT_FALSE(labels.GetLabel(4, &found));
  EXPECT_TRUE(labels.RemoveLabel("twin"));
  EXPECT_EQ(Names(), (std::vector<CString>{"first", "twin"})) << "only the first of that name goes";
  NamedFirst test;
  EXPECT_TRUE(labels.FindLabel(test, nullptr));
  labels.RemoveIf(test);
  EXPECT_EQ(Names(), (std::vector<CString>{"twin"}));
  EXPECT_THROW(a.Get2DImp()->GetLabelAttachment(), Exception);
}

TEST_F(LabelPlot, AttachmentsAndTheDefaultLabel) {
  ChartLabels& labels = Labels();
  EXPECT_FALSE(labels.HasDefaultLabel());
  Chart2DLabel label = labels.AddLabel("p", false);
  Chart2DLabel::Chart2DLabelImp& imp = *label.Get2DImp();
  imp.AttachDataIndex(3, 7, 1);
  EXPECT_EQ(imp.GetAttachType(), 2);
  int set = 0, point = 0;
  imp.GetAttachDataIndex(&set, &point);
  EXPECT_EQ(set, 3);
  EXPECT_EQ(point, 7);
  m_plot->SetType(static_cast<Plot2DTypes>(Plot2DBubble));
  imp.GetAttachDataIndex(&set, &point);
  EXPECT_EQ(set, 2) << "a bubble series spends two sets per point";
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
  labels.SetDefaultLabel(label);
  ASSERT_TRUE(labels.HasDefaultLabel());
  Chart2DLabel fresh = labels.AddLabel("q", true);
  EXPECT_EQ(fresh.Get2DImp()->GetAnchor(), 7);
  EXPECT_EQ(fresh.Get2DImp()->GetOffset(), 9);
  EXPECT_NE(fresh.Get2DImp()->GetFont().GetSize(), 20);
  labels.ApplyDefaultLabel(fresh);
  EXPECT_EQ(fresh.Get2DImp()->GetFont().GetSize(), 20);
}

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

  m_plot->GetImp2D()->RemoveAddedLabels();
  EXPECT_EQ(Names(), (std::vector<CString>{"Mine", "Mine 3", "My User Defined"})) << "the text must start the name";
  EXPECT_TRUE(m_plot->GetImp2D()->RemovePixelLabel("Mine 3"));
  EXPECT_FALSE(m_plot->GetImp2D()->RemovePixelLabel("Mine 3"));
}

TEST_F(LabelPlot, DataLabelsKeepThePointTableInStepWithTheLabelList) {
  FillPoints(2, 5);
  Plot2DImp& imp = *m_plot->GetImp2D();
  m_plot->AddLabel(0, 0, "free", "Note", 0);  // position 1
  for (int r = 1; r <= 4; ++r) m_plot->SetYLabel(1, r, "obs", 0);  // positions 2..5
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
  EXPECT_EQ(imp.LabelIdOf(1, 3), 3);
  EXPECT_EQ(imp.LabelIdOf(1, 4), 4);
  EXPECT_EQ(m_plot->GetYLabel(1, 4), CString("obs"));

  imp.RemoveYLabel({{1, 2}, {2, 5}});
  EXPECT_EQ(Names(), (std::vector<CString>{"Note", "l1,3", "l1,4"}));
  EXPECT_EQ(imp.LabelIdOf(1, 3), 2);

  m_plot->RemoveYLabels();
  EXPECT_EQ(Names(), (std::vector<CString>{"Note"}));
  EXPECT_EQ(imp.LabelIdOf(1, 4), 0);
  m_plot->SetYLabel(1, 4, "back", 0);
  EXPECT_EQ(imp.LabelIdOf(1, 4), 2);
}

TEST_F(LabelPlot, LongTextsAreCutAtTheControlsHundredLines) {
  Chart2DLabel label = Labels().AddLabel("long", false);
  CString text;
  for (int i = 0; i < 130; ++i) text += "line\n";
  label.SetText(text);
  const CString back = label.GetText();
  int lines = 1;
  for (int i = 0; i < back.GetLength(); ++i) lines += back[i] == '\n';
  EXPECT_EQ(lines, 100);

  // The cut is reported in the log.
  plottest::TempDir dir;
  if (!Log::IsValid()) {
    ASSERT_TRUE(Log::CreateInstance(dir.File("plot.log").c_str()));
  }
  label.SetText(text);
  std::vector<char> buffer(1 << 16);
  ASSERT_TRUE(Log::GetBuffer(buffer.data(), static_cast<std::uint32_t>(buffer.size())));
  EXPECT_NE(std::string(buffer.data()).find("131 lines; only the first 100 are shown"), std::string::npos);
}
