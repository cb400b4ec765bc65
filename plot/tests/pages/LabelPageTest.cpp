// The "Labels" branch of the plot area dialog: which labels it lists, what
// a selection of several labels shows and edits, deleting labels from the
// tree and from the plot, and that data-point labels are never touched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plot/chart/ChartUtilities.h"
#include "plot/pages/LabelPage.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/pages/PlotPropertyDialogs.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace labelpagetest {

using namespace PlotPageIds;
using namespace PlotAreaPageIds;

// A line plot with two free labels of different texts and visibilities
// and one data-point label of its series.
class LabelsInfo : public pagetest::PointsInfo {
public:
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot* plot = PointsInfo::CreatePlot(parent, rect, id);
    Plot2DImp& imp = *Plot2DOf()->GetImp2D();
    imp.AddLabel(1.0, 2.0, "first", "Note", 0);
    imp.AddLabel(5.0, 2.5, "second", "Mark", 0);
    imp.SetYLabel(1, 2, "point", 0);
    Chart2DLabel mark;
    ChartOf()->GetChartLabels().FindLabel("Mark", &mark);
    mark.SetVisible(false);
    return plot;
  }
};

struct Found {
  bool found = false;
  std::string text;
  bool visible = false;
};

Found LabelOf(Chart& chart, const char* name) {
  Chart2DLabel label;
  Found f;
  f.found = chart.GetChartLabels().FindLabel(name, &label) > 0;
  if (f.found) {
    f.text = std::string(label.GetText());
    f.visible = label.IsVisible();
  }
  return f;
}

int PointLabels(Chart& chart) {
  int n = 0;
  for (int i = 1; i <= chart.GetChartLabels().GetNumLabels(); ++i) {
    Chart2DLabel label;
    if (chart.GetChartLabels().GetLabel(i, &label) && ChartUtilities::IsYLabel()(label)) ++n;
  }
  return n;
}

std::vector<std::string> Children(OvPlotTreeCtrl& tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM c = tree.GetChildItem(parent); c != nullptr; c = tree.GetNextSiblingItem(c))
    texts.push_back(std::string(tree.GetItemText(c)));
  return texts;
}

HTREEITEM Child(OvPlotTreeCtrl& tree, HTREEITEM parent, const char* text) {
  for (HTREEITEM c = tree.GetChildItem(parent); c != nullptr; c = tree.GetNextSiblingItem(c))
    if (tree.GetItemText(c) == text) return c;
  return nullptr;
}

CString Text(CWnd& page, int id) {
  CString text;
  page.GetDlgItem(id)->GetWindowText(text);
  return text;
}

class LabelPageTest : public pagetest::PageFixture {
protected:
  LabelsInfo& Labels() {
    m_info = std::make_unique<LabelsInfo>();
    EXPECT_NE(m_info->CreatePlot(&m_parent, CRect(0, 0, 400, 300), 1), nullptr);
    return *m_info;
  }
  void TearDown() override {
    m_info.reset();
    PageFixture::TearDown();
  }
  void Pick(OvPlotTreeCtrl& tree, HTREEITEM item, bool add = false) {
    ASSERT_NE(item, nullptr);
    tree.EnsureVisible(item);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    m_driver.PressMouse(tree, r.CenterPoint(), add ? MK_CONTROL : 0);
    m_driver.ReleaseMouse(tree, r.CenterPoint());
  }
  std::unique_ptr<LabelsInfo> m_info;
};

TEST_F(LabelPageTest, APlotWithOnlyPointLabelsHasNoLabelsBranch) {
  pagetest::PointsInfo& info = Single();
  info.Plot2DOf()->GetImp2D()->SetYLabel(1, 1, "point", 0);
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(dialog.GetLabelsItem(), nullptr);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(LabelPageTest, TwoLabelsShowWhatTheyShareAndEditsReachBothWithApply) {
  LabelsInfo& info = Labels();
  Chart& chart = *info.ChartOf();
  PlotAreaPropertiesDialog dialog(&info, &chart, "Mark", nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    ASSERT_NE(dialog.GetLabelsItem(), nullptr);
    EXPECT_EQ(Children(tree, dialog.GetLabelsItem()), (std::vector<std::string>{"Note", "Mark"}))
        << "free labels only, in chart order";
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), CString("Mark")) << "opened on the named label";
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetLabelsSheet());
    Pick(tree, dialog.GetLabelsItem());
    LabelPage& page = *dialog.GetLabelPage();
    ASSERT_EQ(page.GetSelection().size(), 2u);
    EXPECT_EQ(Text(page, kLabelText), CString("")) << "texts differ";
    EXPECT_EQ(ui::test::Driver::Get<CButton>(page, kLabelShow).GetCheck(), BST_INDETERMINATE);
    EXPECT_FALSE(dialog.CanApply()) << "showing a selection changes nothing";
    m_driver.Click(page, kLabelShow);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(page, kLabelShow).GetCheck(), BST_UNCHECKED)
        << "an indeterminate box unchecks";
    page.GetDlgItem(kLabelText)->SetWindowText("both");
    page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(kLabelText), EN_CHANGE),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(kLabelText)->m_hWnd));
    EXPECT_TRUE(dialog.CanApply());
    m_driver.Click(d, kApply);
    EXPECT_FALSE(dialog.CanApply());
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  for (const char* name : {"Note", "Mark"}) {
    const Found f = LabelOf(chart, name);
    ASSERT_TRUE(f.found) << name;
    EXPECT_EQ(f.text, "both") << name;
    EXPECT_FALSE(f.visible) << name;
  }
  EXPECT_EQ(PointLabels(chart), 1) << "the data-point label is not the page's";
  EXPECT_TRUE(LabelOf(chart, "l1,2").found);
}

TEST_F(LabelPageTest, DeletingAsksAndNoKeepsEveryLabelWhileYesRemovesItemAndLabel) {
  struct Case {
    int answer;
    std::vector<std::string> left;
    bool noteInChart;
  };
  const Case cases[] = {{IDNO, {"Note", "Mark"}, true}, {IDYES, {"Mark"}, false}};
  for (const Case& c : cases) {
    LabelsInfo& info = Labels();
    Chart& chart = *info.ChartOf();
    PlotAreaPropertiesDialog dialog(&info, &chart, "Note", nullptr);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      OvPlotTreeCtrl& tree = dialog.GetTree();
      LabelPage& page = *dialog.GetLabelPage();
      ASSERT_EQ(page.GetSelection().size(), 1u);
      EXPECT_EQ(Text(page, kLabelText), CString("first"));
      m_driver.AnswerMessageBox(c.answer);
      m_driver.Click(page, kLabelDelete);
      ASSERT_FALSE(m_driver.MessageBoxes().empty());
      EXPECT_EQ(m_driver.MessageBoxes().back().text, "Are you really sure that you want to delete this label?");
      EXPECT_EQ(Children(tree, dialog.GetLabelsItem()), c.left) << c.answer;
      EXPECT_EQ(dialog.CanApply(), c.answer == IDYES);
      m_driver.Click(d, IDOK);
    });
    dialog.DoModal();
    EXPECT_EQ(LabelOf(chart, "Note").found, c.noteInChart) << c.answer;
    EXPECT_TRUE(LabelOf(chart, "Mark").found) << c.answer;
    EXPECT_EQ(LabelOf(chart, "Mark").text, "second") << "labels not deleted come back as they were";
    EXPECT_EQ(PointLabels(chart), 1) << c.answer;
  }
}

TEST_F(LabelPageTest, DeletingTheLastLabelRemovesTheBranch) {
  LabelsInfo& info = Labels();
  Chart& chart = *info.ChartOf();
  PlotAreaPropertiesDialog dialog(&info, &chart, "Note", nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    Pick(tree, dialog.GetLabelsItem());
    m_driver.AnswerMessageBox(IDYES);
    m_driver.Click(*dialog.GetLabelPage(), kLabelDelete);
    EXPECT_EQ(dialog.GetLabelsItem(), nullptr);
    EXPECT_EQ(Child(tree, tree.GetRootItem(), "Note"), nullptr);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_FALSE(LabelOf(chart, "Note").found);
  EXPECT_FALSE(LabelOf(chart, "Mark").found);
  EXPECT_EQ(PointLabels(chart), 1);
}

}  // namespace labelpagetest
