// The plot area dialog on a line plot with grouped series and limits: its
// tree, how a tree selection becomes the series or lines the pages edit,
// renaming series, what Apply writes into the live chart and that Cancel
// writes nothing; and the point and series symbol pages by themselves.
#include <cairo.h>
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/classlib/CMenu.h"
#include "platform/window/BasicControls.h"
#include "plot/pages/AlarmZonesStylePage.h"
#include "plot/pages/BubbleSettingsPage.h"
#include "plot/pages/ColumnStylePages.h"
#include "plot/pages/EllipsePage.h"
#include "plot/pages/LegendPage.h"
#include "plot/pages/LineStylePages.h"
#include "plot/pages/PageCommands.h"
#include "plot/pages/PlotAreaPages.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/PlotAreaPropertiesDialog.h"
#include "plot/pages/PlotPropertyDialogs.h"
#include "plot/pages/SymbolStylePages.h"
#include "plot/plots/Plot2DImp.h"
#include "plot/tests/pages/PageTestSupport.h"

namespace plotareatest {

using namespace PlotPageIds;
using namespace PlotAreaPageIds;

// Five series of three points; series 1 and 2 form group "A", 3 and 4
// group "B", 5 group "C"; an x and a y limit both called "Spec".
class GroupsInfo : public pagetest::PointsInfo {
public:
  // The flag is read in CreatePlot, so it has to be chosen at construction.
  explicit GroupsInfo(bool withZones = false) : zones(withZones) {}
  bool zones;
  // Builds the whole fixture plot: data first with updates held back, then groups, limits, symbols
  // and, on request, two alarm zones. The tests rely on these exact numbers and names.
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot2D* plot = GetPlotFactory()->CreatePlot2D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    // Updates are held back while the data are incomplete and switched on again after the last
    // series has its values and name.
    plot->SetUpdatePlot(false, false);
    plot->SetValuesAsVector(1);
    plot->SetNumSeries(5);
    for (int s = 1; s <= 5; ++s) {
      plot->SetNumRows(s, 3);
      for (int r = 1; r <= 3; ++r) {
        plot->SetXVal(s, r, r);
        // Y is series plus row, so series 1 runs 2, 3, 4 and series 5 runs 6, 7, 8. The largest y
        // of the data is 8, the largest x is 3.
        plot->SetYVal(s, r, s + r);
      }
      plot->SetSeriesName(s, ("S" + std::to_string(s)).c_str());
    }
    plot->SetUpdatePlot(true, true);
    Plot2DImp& imp = *plot->GetImp2D();
    const char* groups[] = {"A", "A", "B", "B", "C"};
    // Series count from 1 and the array from 0, hence s - 1: series 3 takes groups[2], "B".
    for (int s = 1; s <= 5; ++s) plot->SetNamedSeries(s, groups[s - 1], false, s, nullptr);
    // The x and the y limit share their name on purpose: the tests check that picking one "Spec"
    // item selects both lines.
    imp.SetXLimit(1, 2.0, "", "Spec", RGB(200, 0, 0), 1);
    imp.SetYLimit(1, 4.0, "", "Spec", RGB(0, 0, 200), 1);
    for (int s = 1; s <= 5; ++s) plot->GetChart()->GetChartGroup(1).GetChartStyle(s).SetSymbolVisible(true);
    // The last two arguments of SetAlarmZoneLocation are top and height: zone 2 is read back later
    // with top 8 and height 1. Just zone 2 gets a name, so zone 1 appears in the tree as
    // "AlarmZone 1".
    if (zones) {
      plot->AddAlarmZone(nullptr);
      plot->SetAlarmZoneLocation(1, 1, 1, 6, 2);
      plot->AddAlarmZone(nullptr);
      plot->SetAlarmZoneLocation(2, 2, 1, 8, 1);
      plot->GetChart()->GetChart2DArea().GetAlarmZones().GetZone(2).SetName("High");
    }
    return plot;
  }
};

// Lists the texts in walk order, a branch followed by its children, so one comparison covers the
// content and the order of the tree.
std::vector<std::string> TreeTexts(OvPlotTreeCtrl& tree) {
  std::vector<std::string> texts;
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    texts.push_back(std::string(tree.GetItemText(item)));
  return texts;
}

// The text is compared first, so skip counts down on matches alone. With skip 1 the first "Spec"
// is passed over and the second returned; null means there were not enough matches.
HTREEITEM Find(OvPlotTreeCtrl& tree, const char* text, int skip = 0) {
  for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item))
    if (tree.GetItemText(item) == text && skip-- == 0) return item;
  return nullptr;
}

// The page must have its window and the control must exist, so tests check the page's m_hWnd or
// select its item before they call this.
CString Text(CWnd& page, int id) {
  CString text;
  page.GetDlgItem(id)->GetWindowText(text);
  return text;
}

// A text put into an edit field at once, as pasting does, past its
// number-only filter.
void PasteText(CWnd& page, int id, const char* text) {
  // The notification is sent by hand after the text is set, and the idle run then brings dependent
  // fields and buttons up to date. A missing field ends this helper, not the test that called it.
  CWnd* field = page.GetDlgItem(id);
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
  ui::Context::Get().RunIdle();
}

// Zones are numbered from 1 here; number 0, the default zone, is not searched.
bool HasZone(AlarmZones& zones, const char* name) {
  for (int i = 1; i <= zones.GetNumZones(); ++i)
    if (zones.GetZone(i).GetName() == name) return true;
  return false;
}

// FindLabel returns a position above 0 when it finds the name. The label it fills is needed for
// the call but not looked at.
bool HasLabel(Chart& chart, const char* name) {
  Chart2DLabel label;
  return chart.GetChartLabels().FindLabel(name, &label) > 0;
}

class PlotAreaDialogTest : public pagetest::PageFixture {
protected:
  // Replaces the plot of an earlier call, so references into the old one must not be used
  // afterwards. Tests that loop call it again in each round to start from an unedited plot.
  GroupsInfo& Groups(bool zones = false) {
    m_info = std::make_unique<GroupsInfo>(zones);
    // EXPECT instead of ASSERT, because the ASSERT macros return without a value and this method
    // has to return a reference.
    EXPECT_NE(m_info->CreatePlot(&m_parent, CRect(0, 0, 400, 300), 1), nullptr);
    return *m_info;
  }
  void TearDown() override {
    // The plot was created as a child of m_parent, so it is released before the base class tears
    // down.
    m_info.reset();
    PageFixture::TearDown();
  }
  // The tree's selection as a user makes it: item alone, or added with Ctrl.
  void Pick(OvPlotTreeCtrl& tree, HTREEITEM item, bool add = false) {
    ASSERT_NE(item, nullptr);
    tree.EnsureVisible(item);
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    m_driver.PressMouse(tree, r.CenterPoint(), add ? MK_CONTROL : 0);
    m_driver.ReleaseMouse(tree, r.CenterPoint());
  }
  std::unique_ptr<GroupsInfo> m_info;
};

TEST_F(PlotAreaDialogTest, TheTreeListsSeriesGroupsAndLimitsAndOpensOnTheFirstSeriesWithItsGroup) {
  GroupsInfo& info = Groups();
  // Checks that the groups took effect, since the selections below expand by them.
  ASSERT_EQ(info.Plot2DOf()->GetImp2D()->GetSeriesNameAt(3), CString("B")) << "fixture: series groups";
  Chart& chart = *info.ChartOf();
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, 5);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(TreeTexts(dialog.GetTree()),
              (std::vector<std::string>{"Series", "S1", "S2", "S3", "S4", "S5", "Series Groups", "A", "B", "C",
                                        "Background", "Legend", "Limits", "Spec", "Spec", "Alarm Zones", "Default", "Location"}));
    EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString("S1"))
        << "series number 5 with selector 1 still opens on the first series";
    // S1 belongs to group "A", which also holds series 2, so both are edited together.
    EXPECT_EQ(dialog.GetSelectedSeries(), (std::vector<int>{1, 2})) << "a series stands for its group";
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetSeriesSheet());
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(caption, CString("Format Plot Area"));
    EXPECT_FALSE(dialog.CanApply());
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  // These checks run after the dialog is gone: it has to put the default label and zone back and
  // leave no template object in the live chart.
  EXPECT_TRUE(chart.GetChartLabels().HasDefaultLabel());
  EXPECT_TRUE(chart.GetChart2DArea().GetAlarmZones().HasDefaultZone());
  EXPECT_FALSE(HasLabel(chart, "mysillylabel")) << "the template label was only borrowed";
  EXPECT_FALSE(HasZone(chart.GetChart2DArea().GetAlarmZones(), "mysillyalarmzone"));
}

TEST_F(PlotAreaDialogTest, TreeSelectionsBecomeTheSeriesAndLinesThePagesEdit) {
  GroupsInfo& info = Groups();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    struct Case {
      const char* item;
      int skip;
      std::vector<int> series;
    };
    // A series expands to its group: S3 gives {3, 4}, while S5 is alone in "C" and gives {5}. Both
    // branch items give the five series.
    const Case cases[] = {{"S3", 0, {3, 4}}, {"S5", 0, {5}}, {"C", 0, {5}}, {"A", 0, {1, 2}},
                          {"Series", 0, {1, 2, 3, 4, 5}}, {"Series Groups", 0, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
      Pick(tree, Find(tree, c.item, c.skip));
      EXPECT_EQ(dialog.GetSelectedSeries(), c.series) << c.item;
      // The page has to receive the same list as the dialog, or edits would go to other series
      // than those selected.
      EXPECT_EQ(dialog.GetSymbolPage()->GetSeries(), c.series) << c.item;
    }
    Pick(tree, Find(tree, "S1"));
    // The picks add up after expansion: S1 brings {1, 2}, S5 brings {5}.
    Pick(tree, Find(tree, "S5"), true);
    EXPECT_EQ(dialog.GetSelectedSeries(), (std::vector<int>{1, 2, 5})) << "two picked series and a group";

    const std::vector<int> both{imp.GetXLimitSeries(1), imp.GetYLimitSeries(1)};
    // Were both numbers equal, the comparisons below could not show that two lines are selected.
    ASSERT_NE(both[0], both[1]);
    // The second "Spec" item is picked, and it still gives the x line before the y line: the lines
    // are found by name, not by item.
    Pick(tree, Find(tree, "Spec", 1));
    EXPECT_EQ(dialog.GetSelectedLimits(), both) << "one limit name selects the x and the y line";
    EXPECT_EQ(dialog.GetShownSheet(), &dialog.GetLimitsSheet());
    Pick(tree, dialog.GetLimitsItem());
    // Two items carry the name and each stands for both lines, yet the branch lists a line once.
    EXPECT_EQ(dialog.GetSelectedLimits(), both);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(PlotAreaDialogTest, RenamedSeriesReachTheLiveChartWithApplyAndApplyIsDisabledAgain) {
  GroupsInfo& info = Groups();
  Chart& chart = *info.ChartOf();
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    EXPECT_FALSE(tree.CanEdit(dialog.GetSeriesItem())) << "only series are renamed";
    HTREEITEM second = Find(tree, "S2");
    ASSERT_TRUE(tree.CanEdit(second));
    // EndLabelEdit finishes a rename directly, without the edit box. Passing the old name must not
    // count as a change.
    tree.EndLabelEdit(second, "S2");
    EXPECT_FALSE(dialog.CanApply()) << "the same name is no rename";
    tree.EndLabelEdit(second, "Second");
    EXPECT_TRUE(dialog.CanApply());
    EXPECT_EQ(chart.GetChartGroup(1).GetSeriesLabels().GetLabel(2), CString("S2")) << "nothing before Apply";
    // The rename did not go through PasteText, so pending idle work is run here before the button
    // is clicked.
    ui::Context::Get().RunIdle();
    m_driver.Click(d, kApply);
    EXPECT_EQ(chart.GetChartGroup(1).GetSeriesLabels().GetLabel(2), CString("Second"));
    EXPECT_EQ(chart.GetChartGroup(1).GetSeriesLabels().GetLabel(1), CString("S1"));
    EXPECT_FALSE(dialog.CanApply());
    // One Apply notifies the plot's owner once; the rename alone did not.
    EXPECT_EQ(info.settingsChanged, 1);
    EXPECT_EQ(tree.GetItemText(second), CString("Second")) << "the tree keeps the new name";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

// The road the user takes: the tree's context menu offers Rename, which puts
// a box over the series' label; Escape leaves the name, Enter renames.
TEST_F(PlotAreaDialogTest, RenameFromTheTreeMenuEditsTheSeriesLabelInPlace) {
  // The first part checks the menu resource by itself: one popup holding the single command that
  // is sent to the dialog further down.
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kRenameMenu));
  ASSERT_NE(menu.GetSubMenu(0), nullptr);
  ASSERT_EQ(menu.GetSubMenu(0)->GetMenuItemCount(), 1);
  EXPECT_EQ(menu.GetSubMenu(0)->GetMenuItemID(0), kRename);
  CString caption;
  menu.GetSubMenu(0)->GetMenuString(0, caption, MF_BYPOSITION);
  EXPECT_EQ(caption, CString("Rename"));
  menu.DestroyMenu();

  GroupsInfo& info = Groups();
  Chart& chart = *info.ChartOf();
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    Pick(tree, dialog.GetSeriesItem());
    // Sent with lParam 0, the form in which a menu sends its command, so the popup need not be
    // opened.
    d.SendMessage(WM_COMMAND, kRename, 0);
    EXPECT_EQ(tree.GetEditControl(), nullptr) << "the Series branch is not renamed";

    HTREEITEM third = Find(tree, "S3");
    Pick(tree, third);
    struct Case {
      WPARAM key;
      const char* shown;
      bool renamed;
    };
    // Escape comes first, because it leaves "S3" in place and the second round can start from the
    // same name. Both rounds type the same text, so the key alone decides the outcome.
    for (const Case& c : {Case{VK_ESCAPE, "S3", false}, Case{VK_RETURN, "Third", true}}) {
      d.SendMessage(WM_COMMAND, kRename, 0);
      CEdit* edit = tree.GetEditControl();
      ASSERT_NE(edit, nullptr);
      CString start;
      edit->GetWindowText(start);
      EXPECT_EQ(start, CString("S3"));
      edit->SetWindowText("Third");
      // The key message goes straight to PreTranslateMessage, the stage before the dialog could
      // take Escape as Cancel or Enter as OK. A true result means the message is used up.
      MSG key{};
      key.hwnd = edit->m_hWnd;
      key.message = WM_KEYDOWN;
      key.wParam = c.key;
      EXPECT_TRUE(tree.PreTranslateMessage(&key)) << "the key is the box's, not the dialog's";
      EXPECT_FALSE(tree.IsEditingLabel());
      EXPECT_EQ(tree.GetItemText(third), CString(c.shown));
      // After Escape nothing is pending; after Enter the rename waits for Apply.
      EXPECT_EQ(dialog.CanApply(), c.renamed);
    }
    ui::Context::Get().RunIdle();
    m_driver.Click(d, kApply);
    EXPECT_EQ(chart.GetChartGroup(1).GetSeriesLabels().GetLabel(3), CString("Third"));
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

TEST_F(PlotAreaDialogTest, SymbolEditsOfAGroupApplyToItsSeriesOnlyAndCancelWritesNothing) {
  // Both rounds make the same edits on a fresh plot and differ in the closing button, so the
  // result can be put down to OK or Cancel.
  for (const bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "OK" : "Cancel");
    GroupsInfo& info = Groups();
    ChartGroup& live = info.ChartOf()->GetChartGroup(1);
    const int size3 = live.GetChartStyle(3).GetSymbolSize();
    // A common starting shape makes a change to Star visible and lets the page show one shape for
    // the group.
    for (int s = 1; s <= 5; ++s) live.GetChartStyle(s).SetSymbolShape(ShapeEnum::Box);
    PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      CWnd& page = *dialog.GetSymbolPage();
      ASSERT_NE(page.m_hWnd, nullptr);
      EXPECT_EQ(Text(page, kShape), CString(ShapeEnum::ToString(ShapeEnum::Box)));
      PasteText(page, kSize, "12a");
      EXPECT_FALSE(dialog.CanApply()) << "a size that is no number changes nothing";
      // The field is empty when the selected series differ, so a text here proves a shared size
      // that can be typed back in.
      const CString shared = Text(page, kSize);
      ASSERT_FALSE(shared.IsEmpty()) << "the group's series share their size";
      // Writing the present size back must not enable Apply: the page compares with the series'
      // values and does not just react to typing.
      PasteText(page, kSize, shared);
      EXPECT_FALSE(dialog.CanApply()) << "nor does the size every selected series has";
      m_driver.ChooseComboEntry(page, kShape, ShapeEnum::Star);
      m_driver.ReplaceText(page, kSize, "12");
      EXPECT_TRUE(dialog.CanApply());
      EXPECT_EQ(live.GetChartStyle(1).GetSymbolShape(), ShapeEnum::Box) << "the live chart waits for Apply";
      m_driver.Click(d, apply ? IDOK : IDCANCEL);
    });
    dialog.DoModal();
    for (int s = 1; s <= 5; ++s) {
      // The dialog opens on S1, so series 1 and 2 are the edited ones, and they change with OK
      // alone. Series 3 to 5 keep Box in both rounds.
      const bool edited = apply && s <= 2;
      EXPECT_EQ(live.GetChartStyle(s).GetSymbolShape(), edited ? ShapeEnum::Star : ShapeEnum::Box) << s;
      if (edited) {
        EXPECT_EQ(live.GetChartStyle(s).GetSymbolSize(), 12) << s;
      }
    }
    EXPECT_EQ(live.GetChartStyle(3).GetSymbolSize(), size3);
  }
}

TEST_F(PlotAreaDialogTest, ThePlotViewsOpenTheDialogThroughTheInstalledDialogs) {
  GroupsInfo& info = Groups();
  // Set inside the script, so the test also fails when no dialog opens at all.
  bool opened = false;
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    opened = caption == "Format Plot Area";
    m_driver.Click(d, IDCANCEL);
  });
  PlotPropertyDialogs dialogs;
  dialogs.ShowPlotAreaDialog(&info, info.ChartOf(), 1, nullptr, 2);
  EXPECT_TRUE(opened);
}

// A colour accepted in the page's picker.
void PickColour(CWnd& page, int id, COLORREF colour) {
  // Skips the picker's popup: the colour is set and the acceptance message sent with the colour as
  // wParam and the control id as lParam. Both steps are needed, one for what the control holds,
  // the other to tell the page.
  auto& picker = ui::test::Driver::Get<CColourPickerXP>(page, id);
  picker.SetColor(colour);
  page.SendMessage(CPN_SELENDOK, colour, id);
}

TEST_F(PlotAreaDialogTest, ARedPlotAreaWithTheLegendOnTopIsDrawnSo) {
  GroupsInfo& info = Groups();
  Chart& chart = *info.ChartOf();
  const COLORREF before = chart.GetInterior().GetForegroundColor();
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    // Selecting the item shows its sheet and creates the page window, which the picker needs.
    dialog.SelectItem(dialog.GetBackgroundItem());
    CWnd& page = *dialog.GetPlotAreaPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    PickColour(page, kPlotAreaColour, RGB(255, 0, 0));
    EXPECT_NE(chart.GetChart2DArea().GetPlotAreaInterior().GetBackgroundColor(), RGB(255, 0, 0)) << "not before OK";
    dialog.SelectItem(dialog.GetLegendItem());
    // Position 0 corresponds to anchor 1, as checked after the dialog closes.
    m_driver.Click(*dialog.GetLegendPage(), kLegendPositions[0]);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  ASSERT_EQ(chart.GetChart2DArea().GetPlotAreaInterior().GetBackgroundColor(), RGB(255, 0, 0));
  EXPECT_EQ(chart.GetInterior().GetForegroundColor(), before) << "foreground colours stay";

  const std::string file = ::testing::TempDir() + "plotarea_red.png";
  // Saving draws the chart, so the pixels and the rectangles read below come from the same
  // finished layout.
  ASSERT_TRUE(chart.SaveImage(file.c_str()));
  cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  RECT area{};
  chart.GetChart2DArea().GetPlotAreaRect(&area);
  // The sampled points lie inside the plot area, so these bounds keep the pixel reads within the
  // image.
  ASSERT_LT(area.right, cairo_image_surface_get_width(image));
  ASSERT_LT(area.bottom, cairo_image_surface_get_height(image));
  // Series, limits and grid lines cross the area: most of a grid of samples
  // around its centre shows the background.
  auto pixel = [&](int x, int y) {
    // Rows are addressed through the stride, because cairo may make a row longer than its visible
    // pixels.
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    // The mask drops the top byte and leaves red, green and blue, so pure red compares as
    // 0xFF0000.
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
  };
  int red = 0, samples = 0;
  const int cx = (area.left + area.right) / 2, cy = (area.top + area.bottom) / 2;
  // Five by five samples at steps of a sixth of the area reach from one sixth to five sixths of
  // it, clear of the borders.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy, ++samples)
      red += pixel(cx + dx * (area.right - area.left) / 6, cy + dy * (area.bottom - area.top) / 6) == 0xFF0000u;
  // With 25 samples the integer half is 12, so at least 13 must be red. Lines and symbols may
  // cover the rest.
  EXPECT_GT(red, samples / 2) << red << " of " << samples;
  EXPECT_EQ(chart.GetLegend().GetAnchor(), 1) << "the legend goes to the top";
  EXPECT_EQ(chart.GetLegend().GetOrientation(), kLegendHorizontal);
  // Where the chart's own layout put the legend: its box above the plot area.
  RECT legend{};
  chart.GetLegend().GetRect(&legend);
  EXPECT_GT(legend.right, legend.left);
  EXPECT_GT(legend.bottom, legend.top);
  EXPECT_LE(legend.bottom, area.top) << "legend " << legend.top << ".." << legend.bottom << ", plot area from " << area.top;
  // Together with the next check this makes the legend overlap the plot area horizontally, so it
  // is above the area and not beside it.
  EXPECT_LT(legend.left, area.right);
  EXPECT_GT(legend.right, area.left);
  // The image data belong to the surface, so it is destroyed after the last pixel read; then the
  // temporary file can go.
  cairo_surface_destroy(image);
  std::remove(file.c_str());
}

TEST_F(PlotAreaDialogTest, LocationRefusesALeftPastTheRightAndMarginsShowWhatTheChartReports) {
  GroupsInfo& info = Groups();
  Chart& chart = *info.ChartOf();
  // Left 10 and right 310 give a width of 300, top 20 and bottom 220 a height of 200. The page
  // shows width and height in fields 2 and 3, not the right and bottom edges.
  chart.SetLayout(RECT{10, 20, 310, 220}, false, false, false, false);
  chart.GetChart2DArea().SetMargins(RECT{5, 6, 7, 8}, false, false, false, false);
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    dialog.SelectItem(dialog.GetLocationItem());
    CWnd& location = *dialog.GetLocationPage();
    ASSERT_NE(location.m_hWnd, nullptr);
    EXPECT_EQ(Text(location, kLocationFields[2]), CString("300"));
    // 310 equals the right edge and would leave a width of 0, so the edit is dropped.
    PasteText(location, kLocationFields[0], "310");
    EXPECT_FALSE(dialog.CanApply()) << "a left edge at the right edge is ignored";
    // Top and left behave differently: a new top keeps the height of 200 and moves the bottom to
    // 250, while a new left of 60 keeps the right edge at 310 and shrinks the width to 250.
    PasteText(location, kLocationFields[1], "50");
    EXPECT_EQ(Text(location, kLocationFields[3]), CString("200")) << "a fixed height moves with its top";
    PasteText(location, kLocationFields[0], "60");
    EXPECT_EQ(Text(location, kLocationFields[2]), CString("250")) << "the right edge stays";
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  RECT r{};
  // GetLayout also reports four default flags; they are needed for the call and not checked here.
  bool defaults[4];
  chart.GetLayout(&r, &defaults[0], &defaults[1], &defaults[2], &defaults[3]);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 310);
  EXPECT_EQ(r.bottom, 250);

  PlotAreaPropertiesDialog margins(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    margins.SelectItem(margins.GetLocationItem());
    // The margins are the second tab of the location sheet, so the tab is chosen to give that page
    // its window.
    m_driver.SelectPage(margins.GetLocationSheet(), 1);
    CWnd& page = *margins.GetMarginPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    // The fields run left, right, top, bottom, while RECT runs left, top, right, bottom. Field 1
    // therefore shows 7, the third number set above.
    EXPECT_EQ(Text(page, kMarginFields[1]), CString("7")) << "right";
    // The box is ticked first, so that its clearing by the typed text can be seen.
    PlotPages::SetCheck(page, kMarginBoxes[0], BST_CHECKED);
    PasteText(page, kMarginFields[0], "");
    EXPECT_EQ(page.IsDlgButtonChecked(kMarginBoxes[0]), BST_UNCHECKED) << "typing a margin unchecks its box";
    ui::Context::Get().RunIdle();
    m_driver.Click(d, kApply);
    RECT live{};
    bool flags[4];
    chart.GetChart2DArea().GetMargins(&live, &flags[0], &flags[1], &flags[2], &flags[3]);
    EXPECT_EQ(live.left, 0) << "an empty margin is 0";
    EXPECT_FALSE(flags[0]);
    for (int i = 0; i < 4; ++i) {
      // Maps the order of the fields to the members of RECT.
      const LONG value = i == 0 ? live.left : i == 1 ? live.right : i == 2 ? live.top : live.bottom;
      // Apply refreshes the fields from the live chart, so even the emptied left field has to show
      // a number again.
      EXPECT_EQ(Text(page, kMarginFields[i]), CString(std::to_string(value).c_str())) << "what the chart reports " << i;
    }
    m_driver.Click(d, IDCANCEL);
  });
  margins.DoModal();
}

TEST_F(PlotAreaDialogTest, LegendPlacesSetAnchorAndOrientationAndHidingGoesThroughThePlot) {
  GroupsInfo& info = Groups();
  Chart& chart = *info.ChartOf();
  // Anchor 0 stands for no place chosen, which the page shows as its sixth button.
  chart.GetLegend().SetAnchor(0);
  struct Case {
    int index;  // anchor - 1
    int orientation;
  };
  // The two entries with horizontal orientation are anchors 1 and 2; the others tried here are
  // vertical. The last entry, index 7, stays selected and gives the anchor 8 expected after OK.
  const Case cases[] = {{0, kLegendHorizontal}, {1, kLegendHorizontal}, {2, kLegendVertical},
                        {3, kLegendVertical},   {4, kLegendVertical},   {7, kLegendVertical}};
  PlotAreaPropertiesDialog dialog(&info, &chart, 2, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_EQ(dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem()), CString("Legend")) << "selector 2";
    CWnd& page = *dialog.GetLegendPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    EXPECT_EQ(page.IsDlgButtonChecked(kLegendPositions[5]), BST_CHECKED) << "no place shows as top right";
    for (const Case& c : cases) {
      m_driver.Click(page, kLegendPositions[c.index]);
      // A click changes the dialog's working chart at once; the live chart gets the values with
      // OK.
      EXPECT_EQ(dialog.GetWorkingChart()->GetLegend().GetAnchor(), c.index + 1);
      EXPECT_EQ(dialog.GetWorkingChart()->GetLegend().GetOrientation(), c.orientation) << c.index + 1;
    }
    // The click toggles, so the box has to be ticked beforehand for the click to hide the legend.
    ASSERT_TRUE(page.IsDlgButtonChecked(kShowLegend) == BST_CHECKED);
    m_driver.Click(page, kShowLegend);
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(chart.GetLegend().GetAnchor(), 8);
  EXPECT_EQ(chart.GetLegend().GetOrientation(), kLegendVertical);
  EXPECT_FALSE(chart.GetLegend().IsVisible());
  // The plot holds a legend mode of its own besides the chart's visible flag, and both have to
  // agree after hiding.
  EXPECT_EQ(info.GetPlot()->GetLegendVisibility(), LegendHidden) << "the plot keeps the legend mode";
}

TEST_F(PlotAreaDialogTest, AlarmZoneItemsHandTheirNumbersAndApplyCopiesTheZones) {
  GroupsInfo& info = Groups(true);
  Chart& chart = *info.ChartOf();
  AlarmZones& live = chart.GetChart2DArea().GetAlarmZones();
  ASSERT_EQ(live.GetNumZones(), 2);
  PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    OvPlotTreeCtrl& tree = dialog.GetTree();
    struct Case {
      const char* item;
      std::vector<int> zones;
      bool positions;
    };
    // Number 0 is the default zone, which has no place of its own, so its left field is disabled.
    // The branch item also includes 0 but keeps the field enabled for zones 1 and 2.
    const Case cases[] = {{"Alarm Zones", {0, 1, 2}, true},
                          {"Default", {0}, false},
                          {"AlarmZone 1", {1}, true},
                          {"High", {2}, true}};
    // The order matters: the last case leaves "High", zone 2, selected for the edits below.
    for (const Case& c : cases) {
      dialog.SelectItem(Find(tree, c.item));
      EXPECT_EQ(dialog.GetAlarmZonesPage()->GetAlarmZones(), c.zones) << c.item;
      EXPECT_EQ(dialog.GetAlarmZonesFontPage()->GetHelpers().size(), c.zones.size()) << c.item;
      EXPECT_EQ(dialog.GetAlarmZonesPage()->GetDlgItem(kZoneLeft)->IsWindowEnabled(), c.positions) << c.item;
    }
    CWnd& page = *dialog.GetAlarmZonesPage();
    EXPECT_EQ(Text(page, kZoneTop), CString("8"));
    PasteText(page, kZoneTop, "5");
    EXPECT_EQ(live.GetZone(2).GetTop(), 8) << "the live zone waits for Apply";
    // The bad left is entered after a good top, to show that Apply refuses the edits together: the
    // top of 8 is still there after the message.
    PasteText(page, kZoneLeft, "x");
    ui::Context::Get().RunIdle();
    m_driver.Click(d, kApply);
    ASSERT_FALSE(m_driver.MessageBoxes().empty()) << "a left that is no number stops Apply";
    EXPECT_EQ(m_driver.MessageBoxes().back().caption, "Alarm Zones");
    EXPECT_EQ(live.GetZone(2).GetTop(), 8);
    // Correcting the one bad field is enough, since the pending top of 5 was kept.
    PasteText(page, kZoneLeft, "2.5");
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_EQ(live.GetZone(2).GetTop(), 5);
  EXPECT_EQ(live.GetZone(2).GetHeight(), 1) << "moving keeps the size";
  EXPECT_EQ(live.GetZone(2).GetLeft(), 2.5);
  // Zone 1 was not selected at the time of the edits, so its top stays 6.
  EXPECT_EQ(live.GetZone(1).GetTop(), 6);
  EXPECT_FALSE(HasZone(live, "mysillyalarmzone"));
}

TEST_F(PlotAreaDialogTest, EllipseEditsMoveEverySelectedCentreOnApplyAndCancelKeepsThemAfterATreeChange) {
  for (const bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "OK" : "Cancel");
    GroupsInfo& info = Groups();
    Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
    // After the number come the horizontal and vertical semi-axes and then the centre: ellipse 1
    // has 2 and 1 around (3, 4). The second shares the centre but has 3 and 2.
    imp.SetEllipse(1, 2, 1, 3, 4, "first");
    imp.SetEllipse(2, 3, 2, 3, 4, "second");
    PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      dialog.SelectItem(dialog.GetEllipsesItem());
      CWnd& page = *dialog.GetEllipsePage();
      ASSERT_NE(page.m_hWnd, nullptr);
      // The branch item hands over both ellipses, so fields show the shared centre and stay blank
      // where the values differ.
      EXPECT_EQ(dialog.GetEllipsePage()->GetEllipses(), (std::vector<int>{1, 2}));
      EXPECT_EQ(Text(page, kEllipseFields[0]), CString("3"));
      EXPECT_EQ(Text(page, kEllipseFields[1]), CString("4"));
      EXPECT_EQ(Text(page, kEllipseFields[2]), CString("")) << "the semi-axes differ";
      EXPECT_EQ(Text(page, kEllipseFields[3]), CString(""));
      PasteText(page, kEllipseFields[1], "four");
      EXPECT_FALSE(dialog.CanApply()) << "no number, no change";
      PasteText(page, kEllipseFields[0], "5");
      EXPECT_TRUE(dialog.CanApply());
      // Changing the selection reloads the page from the pending edits: the x of 5 typed for both
      // ellipses shows for ellipse 1 alone, next to its own semi-axis of 2.
      dialog.SelectItem(Find(dialog.GetTree(), "Ellipse 1"));
      EXPECT_EQ(Text(page, kEllipseFields[0]), CString("5")) << "the edit waits for Apply, not lost";
      EXPECT_EQ(Text(page, kEllipseFields[2]), CString("2"));
      double right = 0, top = 0, cx = 0, cy = 0;
      ASSERT_TRUE(imp.GetEllipse(2, right, top, cx, cy));
      EXPECT_NEAR(cx, 3, 1e-9) << "the plot waits for Apply";
      m_driver.Click(d, apply ? IDOK : IDCANCEL);
    });
    dialog.DoModal();
    // Row 0 is padding, so the ellipse number can serve as the index.
    const double semi[3][2] = {{0, 0}, {2, 1}, {3, 2}};
    for (int n : {1, 2}) {
      // The plot reports the right and top extremes.
      double right = 0, top = 0, cx = 0, cy = 0;
      ASSERT_TRUE(imp.GetEllipse(n, right, top, cx, cy));
      EXPECT_NEAR(cx, apply ? 5 : 3, 1e-6) << n;
      EXPECT_NEAR(cy, 4, 1e-6) << n;
      // The right extreme less the centre is the horizontal semi-axis. With OK ellipse 2 gives 8 -
      // 5 = 3, with Cancel 6 - 3 = 3.
      EXPECT_NEAR(right - cx, semi[n][0], 1e-6) << "each keeps its own semi-axes " << n;
      EXPECT_NEAR(top - cy, semi[n][1], 1e-6) << n;
    }
  }
}

// A dialog made wider widens its pages, and every separator line of every
// page and tab (the rules under the group captions) reaches across the
// wider page as it reached across the narrow one, also on the pages first
// shown after the dialog grew.
TEST_F(PlotAreaDialogTest, TheSeparatorsOfEveryPageStretchWithAWiderDialog) {
  GroupsInfo& info = Groups();
  // The ellipse adds its branch to the tree, so its pages are visited too.
  info.Plot2DOf()->GetImp2D()->SetEllipse(1, 2, 1, 3, 4, "first");
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    CRect grown;
    d.GetWindowRect(&grown);
    grown.right += 240;
    // The dialog grows before the loop visits the pages, so pages first created later are tested
    // at the new width as well.
    d.MoveWindow(&grown);
    int lines = 0;
    std::set<std::string> pages;
    OvPlotTreeCtrl& tree = dialog.GetTree();
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextItem(item)) {
      dialog.SelectItem(item);
      auto* sheet = dynamic_cast<CPropertySheet*>(dialog.GetShownSheet());
      // Items that show no property sheet have no tabs to look through.
      if (sheet == nullptr) continue;
      for (int tab = 0; tab < sheet->GetPageCount(); ++tab) {
        m_driver.SelectPage(*sheet, tab);
        CPropertyPage* page = sheet->GetActivePage();
        if (page == nullptr || page->m_hWnd == nullptr) continue;
        CString caption;
        page->GetWindowText(caption);
        // The font page's rules span half the page each (FontPageTest).
        if (caption == "Font") continue;
        const CRect area = page->GetRectInParent();
        for (CWnd* child : page->GetChildren()) {
          const CRect r = child->GetRectInParent();
          CString text;
          child->GetWindowText(text);
          // A rule: an empty static a pixel or two high reaching past the
          // page's middle.
          if (child->GetWidgetKind() != ui::WidgetKind::Static || !text.IsEmpty() || r.Height() > 3 ||
              r.right < area.Width() / 2)
            continue;
          ++lines;
          pages.insert(std::string(caption));
          // A rule may end up to 30 pixels before the page's right edge. One that kept its old
          // width would fall about 240 pixels short.
          EXPECT_GE(r.right, area.Width() - 30)
              << "rule " << child->GetDlgCtrlID() << " of \"" << caption << "\" under \"" << tree.GetItemText(item)
              << "\" ends at " << r.right << " of " << area.Width();
        }
      }
    }
    // Guards against a loop that finds nothing to check. Captions are collected in a set, so a
    // page met under several items counts once.
    EXPECT_GE(pages.size(), 5u) << lines << " rules seen";
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
}

// An ellipse made smaller on its page no longer holds the scales out: the
// plot's data ranges are found again on Apply.
TEST_F(PlotAreaDialogTest, AShrunkEllipseGivesTheScalesBackTheirRoom) {
  GroupsInfo& info = Groups();
  Plot2DImp& imp = *info.Plot2DOf()->GetImp2D();
  // Centre 3 plus 200 reaches x 203, and 4 plus 100 reaches y 104, far beyond the data, so the
  // ellipse alone sets these maxima.
  imp.SetEllipse(1, 200, 100, 3, 4, "wide");
  ASSERT_GE(imp.GetMaxXVal(), 203);
  ASSERT_GE(imp.GetMaxYVal(), 104);
  PlotAreaPropertiesDialog dialog(&info, info.ChartOf(), 1, nullptr, -1);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    dialog.SelectItem(dialog.GetEllipsesItem());
    CWnd& page = *dialog.GetEllipsePage();
    // The last two fields are the semi-axes. With 1 each, the ellipse ends at x 3 + 1 = 4 and y 4
    // + 1 = 5.
    PasteText(page, kEllipseFields[2], "1");
    PasteText(page, kEllipseFields[3], "1");
    m_driver.Click(d, IDOK);
  });
  dialog.DoModal();
  EXPECT_LT(imp.GetMaxXVal(), 203);
  EXPECT_LT(imp.GetMaxYVal(), 104);
  // The data end at x 3, so a maximum of at least 4 shows that the small ellipse still counts.
  EXPECT_GE(imp.GetMaxXVal(), 4) << "the ellipse's right end is still inside";
  EXPECT_GE(imp.GetMaxYVal(), 5);
}

// The "Show line" box of the line page of "Ellipses" and of "Limits"
// takes the ellipse or the limit lines off the plot's picture with OK, and
// puts them back the same way: the picture then counts as many pixels of
// their colour as at first.
TEST_F(PlotAreaDialogTest, TheShowBoxOfTheEllipseAndLimitLinePagesHidesAndShowsThemInThePicture) {
  constexpr int kShowLine = 12060;
  struct Case {
    const char* what;
    std::function<HTREEITEM(PlotAreaPropertiesDialog&)> item;
    std::function<CWnd*(PlotAreaPropertiesDialog&)> page;
    // The line's colour as drawn (the limit's red is drawn lightened).
    std::function<bool(std::uint32_t)> inColour;
  };
  auto channel = [](std::uint32_t p, int shift) { return static_cast<int>(p >> shift & 0xFF); };
  // Dark in the three channels, which leaves some room for antialiased edges of the ellipse's
  // line.
  auto black = [&](std::uint32_t p) { return channel(p, 16) < 48 && channel(p, 8) < 48 && channel(p, 0) < 48; };
  // Compares red with the stronger of the other two channels, so a lightened red counts while grey
  // and white, with equal channels, do not.
  auto red = [&](std::uint32_t p) { return channel(p, 16) - std::max(channel(p, 8), channel(p, 0)) > 60; };
  const Case cases[] = {
      {"ellipse", [](PlotAreaPropertiesDialog& d) { return d.GetEllipsesItem(); },
       [](PlotAreaPropertiesDialog& d) -> CWnd* { return d.GetEllipseLinePage(); }, black},
      {"limits", [](PlotAreaPropertiesDialog& d) { return d.GetLimitsItem(); },
       [](PlotAreaPropertiesDialog& d) -> CWnd* { return d.GetLimitPage(); }, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupsInfo& info = Groups();
    Chart& chart = *info.ChartOf();
    // Spans x 1.2 to 2.8 and y 3 to 7, so it lies within the range of the data.
    info.Plot2DOf()->GetImp2D()->SetEllipse(1, 0.8, 2, 2, 5, "T2");
    const std::string file = ::testing::TempDir() + "plotarea_lines.png";
    // Draws the live chart to a file anew at each call and counts the pixels that match the case's
    // colour, so it sees what the last dialog wrote.
    auto count = [&] {
      EXPECT_TRUE(chart.SaveImage(file.c_str()));
      cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
      EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
      int n = 0;
      for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(image) +
                                                            y * cairo_image_surface_get_stride(image));
        for (int x = 0; x < cairo_image_surface_get_width(image); ++x) n += c.inColour(row[x]);
      }
      cairo_surface_destroy(image);
      std::remove(file.c_str());
      return n;
    };
    // The starting picture is the reference for both rounds.
    const int shown = count();
    // The rounds build on each other: the first hides the lines, the second finds them hidden and
    // shows them again. The new dialog in each round has to read the state back from the plot.
    for (const bool show : {false, true}) {
      PlotAreaPropertiesDialog dialog(&info, &chart, 1, nullptr, -1);
      m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
        dialog.SelectItem(c.item(dialog));
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(dialog.GetShownSheet());
        ASSERT_NE(sheet, nullptr);
        CWnd* page = c.page(dialog);
        ASSERT_TRUE(sheet->SetActivePage(dynamic_cast<CPropertyPage*>(page)));
        auto* box = dynamic_cast<CButton*>(page->GetDlgItem(kShowLine));
        ASSERT_NE(box, nullptr);
        // The box must show the state before the click, the opposite of what the round is going to
        // make.
        EXPECT_EQ(box->GetCheck(), show ? BST_UNCHECKED : BST_CHECKED);
        m_driver.Click(*page, kShowLine);
        m_driver.Click(d, IDOK);
      });
      dialog.DoModal();
      const int now = count();
      // Showing again must restore the exact count. Hiding has to remove more than 40 pixels, so a
      // few stray matches do not decide the result.
      if (show) EXPECT_EQ(now, shown) << "shown again";
      else EXPECT_LT(now + 40, shown) << "hidden: " << now << " pixels of its colour, " << shown << " shown";
    }
  }
}

// ---- the point style pages alone ----

class PointStylePageTest : public pagetest::PageFixture {
protected:
  // Puts one page in a sheet of its own, runs the script on it and closes with Cancel. Scripts
  // that want values written therefore call OnApply themselves.
  void Run(CPropertyPage& page, std::function<void(CPropertySheet&, CPropertyPage&)> script) {
    PlotSettingsPropertySheet sheet("Points");
    sheet.AddPage(&page);
    m_driver.ScriptSheet([&](CPropertySheet& s) {
      script(s, *s.GetActivePage());
      m_driver.Click(s, IDCANCEL);
    });
    sheet.DoModal();
  }
};

TEST_F(PointStylePageTest, EitherCrossHatchedEntryStoresTheFirstValueOfThatText) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  // Two entries of the list carry the same text. Choosing entry 12 has to store 10, just as entry
  // 10 does.
  for (const int entry : {10, 12}) {
    PointStyleBarPage page(&chart, nullptr, info.Plot2DOf()->GetImp2D());
    // Two points are handed over, so the checks also cover that the choice is written to both.
    page.SetPoints({{1, 2}, {1, 3}});
    Run(page, [&](CPropertySheet&, CPropertyPage& p) {
      m_driver.ChooseComboEntry(p, kFillPattern, entry);
      EXPECT_TRUE(page.IsChanged());
      page.OnApply();
    });
    EXPECT_EQ(chart.GetChartGroup(1).GetPointStyle(1, 2).GetFillStyle(), 10) << entry;
    EXPECT_EQ(chart.GetChartGroup(1).GetPointStyle(1, 3).GetFillStyle(), 10) << entry;
  }
}

TEST_F(PointStylePageTest, PickedPointsShowWhatTheyShareAndABadSizeChangesNoSize) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  ChartGroup& group = chart.GetChartGroup(1);
  // The points differ in size and visibility, so the page has to show a blank size and a
  // half-ticked box.
  group.GetPointStyle(1, 1).SetSymbolSize(5);
  group.GetPointStyle(1, 2).SetSymbolSize(9);
  group.GetPointStyle(1, 1).SetSymbolVisible(true);
  group.GetPointStyle(1, 2).SetSymbolVisible(false);
  PointStyleSymbolPage page(&chart, nullptr, info.Plot2DOf()->GetImp2D());
  page.SetPoints({{1, 1}, {1, 2}});
  Run(page, [&](CPropertySheet&, CPropertyPage& p) {
    EXPECT_EQ(Text(p, kSize), CString("")) << "sizes differ";
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, kShowSymbols).GetCheck(), BST_INDETERMINATE);
    PasteText(p, kSize, "5a");
    // Unlike the series page, which ignores such a text, this page marks itself changed. The bad
    // number must then be left out when Apply writes the rest.
    EXPECT_TRUE(page.IsChanged()) << "a bad size still marks the page";
    // Returns true to report success but keeps the changed mark, since nothing was written yet.
    EXPECT_TRUE(page.OnApplyToAll()) << "points belong to this plot alone";
    EXPECT_TRUE(page.IsChanged()) << "so a later Apply still writes the edits";
    m_driver.Click(p, kShowSymbols);
    EXPECT_EQ(ui::test::Driver::Get<CButton>(p, kShowSymbols).GetCheck(), BST_UNCHECKED)
        << "an indeterminate box unchecks";
    // Hidden symbols have no size to edit, so the field goes with the box.
    EXPECT_FALSE(p.GetDlgItem(kSize)->IsWindowEnabled());
    page.OnApply();
  });
  // Both the blank field at the start and the bad text mean no common size, so 5 and 9 survive the
  // Apply.
  EXPECT_EQ(group.GetPointStyle(1, 1).GetSymbolSize(), 5);
  EXPECT_EQ(group.GetPointStyle(1, 2).GetSymbolSize(), 9) << "each point keeps its own size";
  EXPECT_FALSE(group.GetPointStyle(1, 1).IsSymbolVisible());
}

TEST_F(PointStylePageTest, PlotType3DisablesTheSeriesSizeButNotShapeAndColour) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  info.Plot2DOf()->GetImp2D()->SetType(3);
  // The symbols are made visible so that hidden symbols cannot be the reason for the disabled
  // size.
  chart.GetChartGroup(1).GetChartStyle(1).SetSymbolVisible(true);
  DummyChart work;
  work.CopyFrom(chart, false);
  SymbolStylePage page(chart.GetChartGroup(1), work.GetChartGroup(1), nullptr, info.Plot2DOf()->GetImp2D(),
                       chart.GetChartLabels(), &work.GetChartLabels());
  // The page starts with series 1 without being given a selection.
  EXPECT_EQ(page.GetSeries(), (std::vector<int>{1}));
  Run(page, [&](CPropertySheet&, CPropertyPage& p) {
    EXPECT_FALSE(p.GetDlgItem(kSize)->IsWindowEnabled());
    EXPECT_FALSE(p.GetDlgItem(kSizeLabel)->IsWindowEnabled());
    EXPECT_TRUE(p.GetDlgItem(kShape)->IsWindowEnabled());
    EXPECT_TRUE(p.GetDlgItem(kSymbolColour)->IsWindowEnabled());
  });
}

TEST_F(PointStylePageTest, AFreshBubblePlotShowsFiveAndTwentyAndANegativeMaximumIsRefused) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  DummyChart work;
  work.CopyFrom(chart, false);
  BubbleSettingsPage page(&chart.GetChart2DArea(), &work.GetChart2DArea());
  Run(page, [&](CPropertySheet&, CPropertyPage& p) {
    EXPECT_EQ(Text(p, kBubbleMin), CString("5"));
    EXPECT_EQ(Text(p, kBubbleMax), CString("20"));
    // A valid 30 goes in before the -1. The kept value is then 30 and not the initial 20, which
    // shows that the refusal goes back to the last accepted number.
    PasteText(p, kBubbleMax, "30");
    PasteText(p, kBubbleMax, "-1");
    BubbleSettings kept;
    work.GetChart2DArea().GetBubbleSettings(&kept);
    EXPECT_EQ(kept.maximumSize, 30) << "a negative size is refused";
    EXPECT_NE(InfoTipWnd::CurrentMessageTip(), nullptr) << "with a tip";
    // The tip is a window of its own, so it is closed here and does not stay on into later steps.
    InfoTipWnd::DestroyMessageTip();
    m_driver.ChooseComboEntry(p, kBubbleType, 1);
    page.OnApply();
    // The field held the refused "-1" until now; Apply reloads it from the stored settings.
    EXPECT_EQ(Text(p, kBubbleMax), CString("30")) << "Apply shows what was written";
  });
  BubbleSettings live;
  chart.GetChart2DArea().GetBubbleSettings(&live);
  EXPECT_EQ(live.type, 1);
  EXPECT_EQ(live.minimumSize, 5);
  EXPECT_EQ(live.maximumSize, 30);
}

TEST_F(PointStylePageTest, BoxSizeHalvesForTheMarksAndABadColumnWidthKeepsTheWidth) {
  pagetest::PointsInfo& info = Single();
  Chart& chart = *info.ChartOf();
  DummyChart work;
  work.CopyFrom(chart, false);
  // The page writes the marks to the first style of the second group, so that style has to exist.
  if (work.GetChartGroup(2).GetNumChartStyles() < 1) work.GetChartGroup(2).SetNumChartStyles(1);
  BoxWhiskerStylePage boxes(&chart, &work, nullptr);
  Run(boxes, [&](CPropertySheet&, CPropertyPage& p) {
    // An odd size shows the rounding: 15 / 2 gives 7 for the marks.
    PasteText(p, kSize, "15");
    boxes.OnApply();
  });
  EXPECT_EQ(work.GetChartGroup(1).GetChartStyle(1).GetSymbolSize(), 15);
  EXPECT_EQ(work.GetChartGroup(2).GetChartStyle(1).GetSymbolSize(), 7) << "the marks are half the boxes";
  EXPECT_EQ(chart.GetChartGroup(1).GetChartStyle(1).GetSymbolSize(), 15) << "Apply writes the plot";

  int overlap = 0, width = 0;
  // A known pattern is set before the page is built, so its text can be compared with what the
  // page shows.
  work.GetChartGroup(1).GetChartStyle(1).SetFillStyle(3);
  // Reads the present overlap and width as the reference; the bad text must leave both as they are
  // in the working chart.
  work.GetChart2DArea().GetBarSettings(&overlap, &width);
  BarStylePage bars(&chart, &work, nullptr);
  Run(bars, [&](CPropertySheet&, CPropertyPage& p) {
    EXPECT_EQ(Text(p, kFillPattern), CString(FillPatternEnum::ToString(3)));
    PasteText(p, kColumnWidth, "12a");
    EXPECT_TRUE(bars.IsChanged()) << "a bad width still marks the page";
  });
  int overlapAfter = 0, widthAfter = 0;
  work.GetChart2DArea().GetBarSettings(&overlapAfter, &widthAfter);
  EXPECT_EQ(widthAfter, width);
  EXPECT_EQ(overlapAfter, overlap);
}

}  // namespace plotareatest
