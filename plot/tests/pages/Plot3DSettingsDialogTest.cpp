// The settings dialog of the 3D surface and triangulated contour plots: the
// element it opens on, the borrowed default label, the legend places, the
// view page's buttons and checks, the contour levels and their colours
// (colorsys reference in tests/reference/make_contour_reference.py) and
// the mesh switch of the triangulated plot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "guicomponents/ColourPickerXP.h"
#include "plot/chart/ChartModel.h"
#include "plot/chart/ConfigDataChart.h"
#include "plot/chart/DummyChart.h"
#include "plot/pages/Axis3DPropertiesDialog.h"
#include "plot/pages/ContourLevelPages.h"
#include "plot/pages/LegendPage.h"
#include "plot/pages/PlotAreaPageTemplates.h"
#include "plot/pages/Plot3DPages.h"
#include "plot/pages/Plot3DPageTemplates.h"
#include "plot/pages/Plot3DSettingsDialog.h"
#include "plot/pages/PlotPropertyDialogs.h"
#include "plot/plots/Plot3D.h"
#include "plot/plots/PlotTrigContour.h"
#include "plot/tests/Plot2DTestSupport.h"
#include "plot/tests/pages/PageTestSupport.h"
#include "plot/views/PlotSettingsHandler.h"
#include "utilities/config/ConfigurationSection.h"

namespace settings3dtest {

using namespace Plot3DPageIds;
using PlotPageIds::kApply;
using PlotPageIds::kPropertiesDialog;

// A 5 x 5 surface z = column + row with levels 0, 5 and 10, or a
// triangulated contour plot.
class SurfaceInfo : public PlotInfo {
public:
  explicit SurfaceInfo(bool triangulated = false) : m_triangulated(triangulated) {}
  // The triangulated plot gets neither mesh size nor heights nor levels, so tests that count on
  // the three levels must use the plain surface.
  Plot* CreatePlot(CWnd* parent, const CRect& rect, UINT id) override {
    Plot3D* plot = m_triangulated ? new PlotTrigContour(parent, rect, id, WS_VISIBLE)
                                  : new Plot3D(parent, rect, id, WS_VISIBLE);
    SetPlot(plot);
    if (!m_triangulated) {
      plot->SetMeshSize(5, 5);
      // Columns and rows count from 1, so the heights run from 1 + 1 = 2 to 5 + 5 = 10 and lie
      // within the levels 0 to 10.
      for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r) plot->SetZVal(c, r, c + r);
      const double levels[] = {0, 5, 10};
      plot->SetContourLevels(levels, 3);
    }
    return plot;
  }
  // Valid only after CreatePlot has set the plot; before that the cast yields null and must not be
  // dereferenced.
  Plot3D& Surface() { return *dynamic_cast<Plot3D*>(GetPlot()); }
  Chart& ChartOf() { return *Surface().GetImp()->GetChart(); }
  // Counts the notices, so a test can tell one combined notice from one per sheet.
  void OnPlotSettingsChanged() override { ++settingsChanged; }
  int settingsChanged = 0;

private:
  bool m_triangulated;
};

// Sets the text, sends the change notice the page listens for, and then runs the idle work, so
// that the checks that follow see its results.
void Paste3D(CWnd& page, int id, const char* text) {
  CWnd* field = page.GetDlgItem(id);
  ASSERT_NE(field, nullptr);
  field->SetWindowText(text);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), EN_CHANGE), reinterpret_cast<LPARAM>(field->m_hWnd));
  ui::Context::Get().RunIdle();
}

// Collects the names in the order ForEach visits the labels. Comparing two such lists therefore
// notices a changed order as well as an added or lost label.
std::vector<CString> LabelNames(Chart& chart) {
  struct Names : Chart3DLabelFunctor {
    std::vector<CString> names;
    void operator()(Chart3DLabel& label) override { names.push_back(label.GetName()); }
  } names;
  chart.GetChart3DLabels().ForEach(names);
  return names.names;
}

// Contour levels are numbered from 1, while the vector counts from 0: level 1 lands in levels[0].
std::vector<double> LevelsOf(const Contour& contour) {
  std::vector<double> levels;
  for (int i = 1; i <= contour.GetNumLevels(); ++i) levels.push_back(contour.GetLevel(i));
  return levels;
}

// Points the configuration directory at a temporary one for the length of each test, so stored
// plot settings stay apart from those of the user running the tests.
class Settings3DTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The flag tells a variable that was unset from one that was set but empty, so that TearDown
    // can restore either state exactly.
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_old = old, m_hadOld = true;
    ::setenv("XDG_CONFIG_HOME", m_dir.Path().c_str(), 1);
    ASSERT_TRUE(m_parent.Create(nullptr, "Plots", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
  }
  void TearDown() override {
    // The plot goes first, while its parent window still exists and the temporary configuration
    // directory is still in force.
    m_info.reset();
    if (m_hadOld)
      ::setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }
  // A second call replaces the plot information, so a reference returned earlier must not be used
  // after it.
  SurfaceInfo& Surface(bool triangulated = false) {
    m_info = std::make_unique<SurfaceInfo>(triangulated);
    EXPECT_NE(m_info->CreatePlot(&m_parent, CRect(0, 0, 600, 400), 1), nullptr);
    return *m_info;
  }
  // Runs the dialog with script, then cancels it.
  void Run(SurfaceInfo& info, int element, std::function<void(Plot3DSettingsDialog&, CDialog&)> script) {
    // The element code picks the item the dialog opens on. The grid argument is null here, which
    // is why Apply to All stays hidden in tests that use this helper.
    Plot3DSettingsDialog dialog(&info, &info.ChartOf(), info.Surface().Imp(), element, nullptr, nullptr);
    // The script gets the same dialog twice, once with its own type for the pages and once as a
    // plain window for clicks. It is queued before DoModal, which blocks until Cancel is clicked.
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      script(dialog, d);
      m_driver.Click(d, IDCANCEL);
    });
    dialog.DoModal();
  }

  ui::test::Driver m_driver;
  plottest::TempDir m_dir;
  std::string m_old;
  bool m_hadOld = false;
  CWnd m_parent;
  std::unique_ptr<SurfaceInfo> m_info;
};

TEST_F(Settings3DTest, CodeTwoOpensOnTheLegendEveryOtherOnThe3DLabelAndTheLabelsStayAsTheyWere) {
  SurfaceInfo& info = Surface();
  // A label of the plot's own gives the list a known entry, so the comparison at the end catches a
  // lost label as well as a left-over one.
  info.Surface().Imp()->AddLabel(CPoint(20, 20), "note", "Note");
  const std::vector<CString> before = LabelNames(info.ChartOf());
  for (int code : {0, 1, 2, 3}) {
    Run(info, code, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
      EXPECT_EQ(dialog.GetShownSheet(), code == 2 ? &dialog.GetLegendSheet() : &dialog.GetLabelSheet()) << code;
      std::vector<CString> items;
      // Walks only the siblings of the root item, so the list covers the top level of the tree and
      // no children.
      for (HTREEITEM i = dialog.GetTree().GetRootItem(); i; i = dialog.GetTree().GetNextSiblingItem(i))
        items.push_back(dialog.GetTree().GetItemText(i));
      EXPECT_EQ(items, (std::vector<CString>{"3D Label", "Legend", "Contour Levels", "Background", "View 3D"}));
      EXPECT_FALSE(d.GetDlgItem(PlotPageIds::kApplyToAll)->IsWindowVisible()) << "no grid";
      EXPECT_FALSE(dialog.CanApply());
    });
  }
  EXPECT_EQ(LabelNames(info.ChartOf()), before) << "no \"thetestlabel\" or any other is left";
}

TEST_F(Settings3DTest, TopAndBottomMakeTheLegendHorizontalAndApplyNotifiesOnce) {
  SurfaceInfo& info = Surface();
  Chart& chart = info.ChartOf();
  // The flag is compared with this value at the end: Apply may not leave the chart's repainting
  // switched differently from how it found it.
  const bool repaint = chart.GetRepaint();
  Run(info, 2, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    CWnd& page = *dialog.GetLegendPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    const struct {
      int button;  // position in kLegendPositions: top, bottom, right, left, ...
      int orientation;
    } cases[] = {{0, kLegendHorizontal}, {2, kLegendVertical}, {1, kLegendHorizontal}, {4, kLegendVertical}};
    // The cases alternate between horizontal and vertical, so from the second click on each one
    // has to change the orientation and cannot pass on the value left by the one before.
    for (const auto& c : cases) {
      m_driver.Click(page, PlotAreaPageIds::kLegendPositions[c.button]);
      EXPECT_EQ(dialog.GetWorkingChart().GetLegend().GetOrientation(), c.orientation) << c.button;
    }
    // The loop ends on another position, so the bottom is chosen again. Button index 1 is expected
    // as anchor 2 in the plot after Apply.
    m_driver.Click(page, PlotAreaPageIds::kLegendPositions[1]);
    // A page is reached through its tree item before its controls are used; the assert stops the
    // script if selecting the item gave it no window.
    dialog.SelectItem(dialog.GetBackgroundItem());
    ASSERT_NE(dialog.GetBackgroundPage()->m_hWnd, nullptr);
    Paste3D(*dialog.GetBackgroundPage(), kWindowWidth, "3");
    // One click has to carry both edits, the legend position and the border width, to the plot,
    // and leaves nothing more to apply.
    m_driver.Click(d, kApply);
    EXPECT_FALSE(dialog.CanApply());
  });
  EXPECT_EQ(chart.GetLegend().GetAnchor(), 2);
  EXPECT_EQ(chart.GetLegend().GetOrientation(), kLegendHorizontal);
  EXPECT_EQ(chart.GetBorder().GetBorderWidth(), 3);
  EXPECT_EQ(info.settingsChanged, 1) << "two sheets, one notice";
  EXPECT_EQ(chart.GetRepaint(), repaint);
}

TEST_F(Settings3DTest, RecommendedScalesFollowTheViewAndOnlyThatSetChanges) {
  // Runs the same steps once for each view, as the recommended X scale is 100 in the 3D view and
  // 135 in the 2D view.
  for (bool meshed : {false, true}) {
    SCOPED_TRACE(meshed ? "3D view" : "2D view");
    SurfaceInfo& info = Surface();
    info.Surface().SetIsMeshed(meshed);
    PlotCube& cube = info.ChartOf().GetChart3DArea().GetPlotCube();
    // The argument of GetXScale is true for the 2D view's set and false for the 3D view's. Passing
    // meshed thus reads the set that is not shown: for a meshed plot, true gives the 2D set.
    const double otherX = cube.GetXScale(meshed);
    Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
      dialog.SelectItem(dialog.GetViewItem());
      CWnd& page = *dialog.GetViewPage();
      ASSERT_NE(page.m_hWnd, nullptr);
      m_driver.Click(page, kRecommended);
      CString x;
      page.GetDlgItem(kScales[0])->GetWindowText(x);
      EXPECT_EQ(x, CString(meshed ? "100" : "135"));
      m_driver.Click(d, kApply);
    });
    // Here !meshed picks the shown view's set: for a meshed plot GetXScale(false) must be 100, for
    // the other GetXScale(true) must be 135.
    EXPECT_DOUBLE_EQ(cube.GetXScale(!meshed), meshed ? 100 : 135);
    EXPECT_DOUBLE_EQ(cube.GetXScale(meshed), otherX) << "the other view's set stays";
    View3D view;
    info.ChartOf().GetChart3DArea().GetView(&view);
    // Unlike the scales, perspective and rotations are expected to be the same for both views.
    EXPECT_DOUBLE_EQ(view.perspective, 2.5);
    EXPECT_DOUBLE_EQ(view.rotationX, 45);
    EXPECT_DOUBLE_EQ(view.rotationZ, 45);
  }
}

TEST_F(Settings3DTest, ALetterInARotationMarksThePageButApplyStopsWithTheNumberMessage) {
  SurfaceInfo& info = Surface();
  View3D before;
  // Taken from the plot before the dialog opens, as the reference for the working chart during the
  // script and for the plot after it.
  info.ChartOf().GetChart3DArea().GetView(&before);
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    dialog.SelectItem(dialog.GetViewItem());
    CWnd& page = *dialog.GetViewPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    // "1x" begins with a digit but is not a number as a whole. The page counts as changed, while
    // the working chart keeps its rotation until the text can be read.
    Paste3D(page, kRotations[1], "1x");
    EXPECT_TRUE(dialog.CanApply());
    View3D work;
    dialog.GetWorkingChart().GetChart3DArea().GetView(&work);
    EXPECT_DOUBLE_EQ(work.rotationY, before.rotationY) << "no number, no change";
    // A valid value in another field shows that the page is refused as a whole: this 30 must not
    // reach the plot while "1x" is still in its field.
    Paste3D(page, kRotations[0], "30");
    m_driver.Click(d, kApply);
  });
  // The driver records the message boxes, so they can still be read after the dialog has closed.
  // Checking for an empty list first keeps back() valid.
  ASSERT_FALSE(m_driver.MessageBoxes().empty());
  EXPECT_EQ(m_driver.MessageBoxes().back().caption, "View 3D");
  EXPECT_EQ(m_driver.MessageBoxes().back().text, "Value is not a number. Please enter a number.");
  View3D after;
  info.ChartOf().GetChart3DArea().GetView(&after);
  EXPECT_DOUBLE_EQ(after.rotationX, before.rotationX) << "the refused page wrote nothing";
}

TEST_F(Settings3DTest, AsPlotSettingsTakesTheStoredViewAndKeepsWhatIsNotStored) {
  SurfaceInfo& info = Surface();
  info.Surface().SetIsMeshed(true);
  {
    // The block writes settings for the button to read later. Its handler and section are released
    // at the closing brace, before the dialog opens.
    std::shared_ptr<PlotSettingsHandler> handler = info.GetPlotSettingsHandler(nullptr);
    ASSERT_TRUE(handler);
    std::unique_ptr<ConfigurationSection> section(handler->GetConfigSection());
    ASSERT_TRUE(section);
    // This chart works on the section, so the values set through it are stored values, which
    // Save() then makes permanent.
    ConfigDataChart stored(*section, 2);
    View3D view;
    stored.GetChart3DArea().GetView(&view);
    view.rotationX = 12;
    stored.GetChart3DArea().SetView(view);
    // The plot is meshed, so the scale is stored in the 3D view's set, the one with the argument
    // false.
    stored.GetChart3DArea().GetPlotCube().SetXScale(false, 77);
    ASSERT_TRUE(handler->Save());
  }
  // Read after the settings were stored and before the dialog opens, so it holds the perspective
  // the plot itself had, which the button must leave alone.
  View3D before;
  info.ChartOf().GetChart3DArea().GetView(&before);
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    dialog.SelectItem(dialog.GetViewItem());
    CWnd& page = *dialog.GetViewPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    m_driver.Click(page, kAsPlotSettings);
    m_driver.Click(d, kApply);
  });
  View3D after;
  info.ChartOf().GetChart3DArea().GetView(&after);
  EXPECT_DOUBLE_EQ(after.rotationX, 12);
  EXPECT_DOUBLE_EQ(after.perspective, before.perspective) << "not stored: kept, not -99";
  EXPECT_DOUBLE_EQ(info.ChartOf().GetChart3DArea().GetPlotCube().GetXScale(false), 77);
}

TEST_F(Settings3DTest, CountTwoOnZeroToTenGivesZeroAndTenAndRemoveNeedsThreeLevels) {
  SurfaceInfo& info = Surface();
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    dialog.SelectItem(dialog.GetContourItem());
    ContourLevelColorsPage& page = *dialog.GetContourColorsPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    EXPECT_EQ(page.GetLevelList().GetItemCount(), 3);
    // List items count from 0, so this selects the second level, 5. A level has to be selected for
    // the state of the Remove button to depend on the count alone.
    m_driver.ClickListItem(page.GetLevelList(), 1);
    EXPECT_TRUE(page.GetDlgItem(kRemoveLevel)->IsWindowEnabled()) << "three levels";
    Paste3D(page, kLevelCount, "1");
    EXPECT_EQ(dialog.GetWorkingChart().GetChart3DGroup().GetContour().GetNumLevels(), 3) << "a count of 1 is ignored";
    // The range goes in before the count, because the count is what rebuilds the levels. Two
    // levels spread over 0 to 10 are just the two ends.
    Paste3D(page, kLevelMin, "0");
    Paste3D(page, kLevelMax, "10");
    Paste3D(page, kLevelCount, "2");
    EXPECT_EQ(LevelsOf(dialog.GetWorkingChart().GetChart3DGroup().GetContour()), (std::vector<double>{0, 10}));
    EXPECT_EQ(page.GetLevelList().GetItemCount(), 2);
    // The list has been rebuilt, so an item is selected again. The button is then disabled because
    // of the two levels and not for want of a selection.
    m_driver.ClickListItem(page.GetLevelList(), 0);
    EXPECT_FALSE(page.GetDlgItem(kRemoveLevel)->IsWindowEnabled()) << "two levels stay";
    m_driver.Click(d, kApply);
  });
  EXPECT_EQ(LevelsOf(info.ChartOf().GetChart3DGroup().GetContour()), (std::vector<double>{0, 10}));
}

TEST_F(Settings3DTest, ALevelBetweenTwoTakesTheirHsvMiddleAndTheEndsTakeTheRampColours) {
  SurfaceInfo& info = Surface();
  // Black and white serve as the Begin and End colours, which levels outside the present range are
  // expected to take.
  info.Surface().SetContourColors(RGB(0, 0, 0), RGB(255, 255, 255), false);
  ContourStyles& live = info.ChartOf().GetChart3DGroup().GetContour().GetContourStyles();
  // The styles are set on the plot before the dialog opens, so that its working chart starts with
  // them. Styles 1 and 2 belong to the levels 0 and 5.
  live.GetStyle(1).SetColor(RGB(200, 40, 10));
  live.GetStyle(2).SetColor(RGB(30, 120, 220));
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog&) {
    dialog.SelectItem(dialog.GetContourItem());
    ContourLevelColorsPage& page = *dialog.GetContourColorsPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    Contour& work = dialog.GetWorkingChart().GetChart3DGroup().GetContour();
    // The new level lies between 0 and 5 and becomes the second. Hues of about 9.5 and 211.6
    // degrees average to 110.5, saturations of 0.95 and 0.86 to 0.91, and values of 200 and 220 to
    // 210. That gives RGB 49, 210, 19 with fractions cut off, where a plain RGB average would be
    // 115, 80, 115.
    Paste3D(page, kNewLevel, "2.5");
    m_driver.Click(page, kAddLevel);
    EXPECT_EQ(LevelsOf(work), (std::vector<double>{0, 2.5, 5, 10}));
    // tests/reference/make_contour_reference.py
    EXPECT_EQ(work.GetContourStyles().GetStyle(2).GetColor(), RGB(49, 210, 19));
    CString count;
    page.GetDlgItem(kLevelCount)->GetWindowText(count);
    EXPECT_EQ(count, CString("4"));
    // Both differ from the level 5 by 0.0000001, just under 2^-23, which is about 0.00000012. One
    // lies below and one above, so both neighbours are tested.
    for (const char* equal : {"4.9999999", "5.0000001"}) {
      Paste3D(page, kNewLevel, equal);
      m_driver.Click(page, kAddLevel);
      EXPECT_EQ(work.GetNumLevels(), 4) << equal << ": equal within 2^-23 is no new level";
    }
    // 20 lies above the highest level, 10, and becomes the fifth after 0, 2.5, 5 and 10. It has
    // only one neighbour, so there is no middle to take.
    Paste3D(page, kNewLevel, "20");
    m_driver.Click(page, kAddLevel);
    EXPECT_EQ(work.GetContourStyles().GetStyle(5).GetColor(), RGB(255, 255, 255)) << "above all: the End colour";
    // -1 goes in front and moves every other level up by one, so its style is number 1 and the
    // count becomes six.
    Paste3D(page, kNewLevel, "-1");
    m_driver.Click(page, kAddLevel);
    EXPECT_EQ(work.GetContourStyles().GetStyle(1).GetColor(), RGB(0, 0, 0)) << "below all: the Begin colour";
    // Text that is no number must leave the six levels as they are and show a message, whose
    // caption is checked after the dialog has closed.
    Paste3D(page, kNewLevel, "level");
    m_driver.Click(page, kAddLevel);
    EXPECT_EQ(work.GetNumLevels(), 6) << "no number";
    EXPECT_TRUE(page.AreLevelsChanged());
  });
  ASSERT_FALSE(m_driver.MessageBoxes().empty());
  EXPECT_EQ(m_driver.MessageBoxes().back().caption, "Contour level must be a floating point value");
}

TEST_F(Settings3DTest, ColoursAloneKeepThePlotsLevelsAndReplaceItsStyles) {
  SurfaceInfo& info = Surface();
  Contour& live = info.ChartOf().GetChart3DGroup().GetContour();
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    dialog.SelectItem(dialog.GetContourItem());
    ContourLevelColorsPage& page = *dialog.GetContourColorsPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    // Item 1 of the list, counted from 0, is the same level as style 2, counted from 1.
    m_driver.ClickListItem(page.GetLevelList(), 1);
    auto& picker = ui::test::Driver::Get<CColourPickerXP>(page, kLevelColour);
    picker.SetColor(RGB(1, 2, 3));
    // The test sends the picker's selection message to the page itself, with the colour and the
    // control id as its parameters.
    page.SendMessage(CPN_SELENDOK, RGB(1, 2, 3), kLevelColour);
    ui::Context::Get().RunIdle();
    // The page keeps level changes apart from colour changes. Only the colour was edited, so Apply
    // must leave 0, 5 and 10 in the plot.
    EXPECT_FALSE(page.AreLevelsChanged());
    EXPECT_EQ(dialog.GetWorkingChart().GetChart3DGroup().GetContour().GetContourStylesOf().GetStyleOf(2).GetColor(),
              RGB(1, 2, 3));
    m_driver.Click(d, kApply);
  });
  EXPECT_EQ(LevelsOf(live), (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(live.GetContourStylesOf().GetStyleOf(2).GetColor(), RGB(1, 2, 3));
}

TEST_F(Settings3DTest, ATriangulatedContourPlotSwitchesItsMeshOffOnApply) {
  SurfaceInfo& info = Surface(true);
  // The mesh is switched on first, so that finding it off at the end is an effect of Apply.
  info.Surface().SetIsMeshed(true);
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    dialog.SelectItem(dialog.GetContourItem());
    // The contour sheet holds more than one page, so the page with the mesh switch has to be made
    // active before its controls are used.
    dialog.GetContourSheet().SetActivePage(dialog.GetContourLevelsPage());
    CWnd& page = *dialog.GetContourLevelsPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    // The switch is disabled and unchecked although the plot is meshed at this point, so the page
    // does not show the plot's own state here.
    EXPECT_FALSE(page.GetDlgItem(kShowMesh)->IsWindowEnabled());
    EXPECT_EQ(page.IsDlgButtonChecked(kShowMesh), 0u);
    // The click on another control gives Apply a change to carry out. The script never touches the
    // mesh switch, yet Apply turns the mesh off.
    m_driver.Click(page, kShowContourLines);
    m_driver.Click(d, kApply);
  });
  EXPECT_FALSE(info.Surface().IsMeshed());
}

TEST_F(Settings3DTest, TrueTypeDisablesTheStrokeFontsAndABadSizeChangesNothing) {
  SurfaceInfo& info = Surface();
  Chart& chart = info.ChartOf();
  // True Type has to be off at the start, or the stroke font combo would not be enabled for the
  // choice below.
  chart.SetUseTrueType(false);
  const int size = chart.GetChart3DLabels().GetDefaultLabel().Get3DImp()->GetFont3DSize();
  Run(info, 1, [&](Plot3DSettingsDialog& dialog, CDialog& d) {
    Select3DLabelPage& page = *dialog.GetLabelPage();
    ASSERT_NE(page.m_hWnd, nullptr);
    EXPECT_TRUE(page.GetDlgItem(kFont3D)->IsWindowEnabled());
    // Unlike a bad rotation on the view page, a bad size does not even mark this page as changed.
    Paste3D(page, kFont3DSize, "1x");
    EXPECT_FALSE(page.IsChanged());
    // The stroke font is chosen before True Type is switched on, because that click disables the
    // combo. The choice must survive it and reach the plot.
    m_driver.ChooseComboEntry(page, kFont3D, Font3DTypeEnum::Script);
    m_driver.Click(page, kUseTrueType);
    EXPECT_FALSE(page.GetDlgItem(kFont3D)->IsWindowEnabled());
    m_driver.Click(d, kApply);
  });
  EXPECT_TRUE(chart.GetUseTrueType());
  EXPECT_EQ(chart.GetChart3DLabels().GetDefaultLabel().Get3DImp()->GetFont3DType(), Font3DTypeEnum::Script)
      << "the stroke font travels with Apply";
  EXPECT_EQ(chart.GetChart3DLabels().GetDefaultLabel().Get3DImp()->GetFont3DSize(), size);
}

}  // namespace settings3dtest

namespace settings3dtest {

TEST_F(Settings3DTest, TheViewsOpenTheDialogFromTheWindowThePlotAreaAndTheLegend) {
  SurfaceInfo& info = Surface();
  PlotPropertyDialogs dialogs;
  // Registers a local object for all plots, so it has to be taken out again before this function
  // ends.
  OvPlot::SetPlotSettingsDialogs(&dialogs);
  const struct {
    int region;
    const char* item;  // the element it opens on
  } cases[] = {{1, "3D Label"}, {12, "3D Label"}, {11, "Legend"}};
  for (const auto& c : cases) {
    CString opened;
    m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
      // The cast to a reference throws if any other dialog opens, so a wrong dialog cannot pass
      // unnoticed.
      auto& dialog = dynamic_cast<Plot3DSettingsDialog&>(d);
      opened = dialog.GetTree().GetItemText(dialog.GetTree().GetSelectedItem());
      m_driver.Click(d, IDCANCEL);
    });
    OvPlot::ShowPlotSettingsDialog(&info, static_cast<PlotSettingsEnum::SettingsType>(c.region), CPoint(0, 0),
                                   nullptr);
    EXPECT_EQ(opened, CString(c.item)) << c.region;
  }
  // An axis region opens the 3D axis dialog, the header nothing of these.
  bool axis = false;
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    axis = dynamic_cast<Axis3DPropertiesDialog*>(&d) != nullptr;
    m_driver.Click(d, IDCANCEL);
  });
  OvPlot::ShowPlotSettingsDialog(&info, static_cast<PlotSettingsEnum::SettingsType>(5), CPoint(0, 0), nullptr);
  EXPECT_TRUE(axis);
  // No script is queued for this region. A dialog that opened anyway would be recorded as an
  // unscripted modal, which the next check looks for.
  OvPlot::ShowPlotSettingsDialog(&info, static_cast<PlotSettingsEnum::SettingsType>(9), CPoint(0, 0), nullptr);
  EXPECT_TRUE(m_driver.UnscriptedModals().empty());

  // The grid's settings command opens the 3D labels wherever the plot is hit.
  GridLayout grid(1, 1);
  grid.AddPlot(1, 1, new SurfaceInfo);
  grid.CreatePlots(&m_parent, CRect(0, 0, 600, 400));
  CString opened;
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    // With a pointer cast a different dialog just leaves the text empty and fails the comparison
    // below. Cancel is clicked in either case, so ShowSettings can return.
    if (auto* dialog = dynamic_cast<Plot3DSettingsDialog*>(&d))
      opened = dialog->GetTree().GetItemText(dialog->GetTree().GetSelectedItem());
    m_driver.Click(d, IDCANCEL);
  });
  CRect rect;
  grid.GetPlot(1, 1)->GetPlot()->GetPlotRect(rect);
  // The point lies two pixels inside the upper left corner of the plot, away from any particular
  // chart element.
  grid.ShowSettings(grid.GetPlot(1, 1), CPoint(rect.left + 2, rect.top + 2));
  EXPECT_EQ(opened, CString("3D Label"));
  // The registered object is about to go out of scope, so the pointer is cleared for the tests
  // that follow.
  OvPlot::SetPlotSettingsDialogs(nullptr);
}

}  // namespace settings3dtest

namespace settings3dtest {

TEST_F(Settings3DTest, ApplyToAllReachesTheSurfacePlotsOfAMixedGridAndLeavesThe2DPlot) {
  GridLayout grid(3, 1);
  grid.AddPlot(1, 1, new SurfaceInfo);
  grid.AddPlot(2, 1, new SurfaceInfo);
  grid.AddPlot(3, 1, new pagetest::PointsInfo);
  grid.CreatePlots(&m_parent, CRect(0, 0, 880, 400));
  auto& first = *dynamic_cast<SurfaceInfo*>(grid.GetPlot(1, 1));
  auto& second = *dynamic_cast<SurfaceInfo*>(grid.GetPlot(2, 1));
  auto& flat = *dynamic_cast<pagetest::PointsInfo*>(grid.GetPlot(3, 1));
  Chart& flatChart = *flat.ChartOf();
  const int flatAnchor = flatChart.GetLegend().GetAnchor();
  const int flatWidth = flatChart.GetBorder().GetBorderWidth();
  // The 2D plot must not already have the values applied below, or finding it unchanged would
  // prove nothing.
  ASSERT_NE(flatAnchor, 2) << "fixture";
  ASSERT_NE(flatWidth, 4) << "fixture";
  // The first plot shows the 3D view and the second the 2D view, so each uses a different one of
  // the two scale sets.
  first.Surface().SetIsMeshed(true);
  second.Surface().SetIsMeshed(false);
  // The scales 150, 90 and 80 all differ from each other and from the recommended 100, so each
  // result below shows which set it came from.
  first.ChartOf().GetChart3DArea().GetPlotCube().SetXScale(true, 150);
  second.ChartOf().GetChart3DArea().GetPlotCube().SetXScale(true, 90);
  second.ChartOf().GetChart3DArea().GetPlotCube().SetXScale(false, 80);
  // The dialog is built here and not by Run, because it needs the grid for Apply to All. It starts
  // from the first plot and opens on the legend.
  Plot3DSettingsDialog dialog(&first, &first.ChartOf(), first.Surface().Imp(), 2, &grid, nullptr);
  m_driver.ScriptModal(kPropertiesDialog, [&](CDialog& d) {
    EXPECT_TRUE(d.GetDlgItem(PlotPageIds::kApplyToAll)->IsWindowVisible());
    m_driver.Click(*dialog.GetLegendPage(), PlotAreaPageIds::kLegendPositions[1]);
    dialog.SelectItem(dialog.GetBackgroundItem());
    Paste3D(*dialog.GetBackgroundPage(), kWindowWidth, "4");
    dialog.SelectItem(dialog.GetViewItem());
    // The first plot is meshed, so this puts 100 into the 3D set of the page's chart and leaves
    // its 2D set at 150.
    m_driver.Click(*dialog.GetViewPage(), kRecommended);
    EXPECT_TRUE(dialog.CanApplyToAll());
    // Apply to All has already written to the plots when Cancel closes the dialog, so the checks
    // below read applied values.
    m_driver.Click(d, PlotPageIds::kApplyToAll);
    m_driver.Click(d, IDCANCEL);
  });
  dialog.DoModal();
  for (SurfaceInfo* info : {&first, &second}) {
    EXPECT_EQ(info->ChartOf().GetLegend().GetAnchor(), 2);
    EXPECT_EQ(info->ChartOf().GetBorder().GetBorderWidth(), 4);
  }
  // The page edits the 3D view's set; each plot takes the set of its own
  // view from the same set of the page's chart, and keeps its other set.
  EXPECT_DOUBLE_EQ(first.ChartOf().GetChart3DArea().GetPlotCube().GetXScale(false), 100);
  // The second plot shows the 2D view, so its 90 is replaced by the 150 of the page's 2D set. Its
  // 3D set keeps 80 and does not take the recommended 100.
  EXPECT_DOUBLE_EQ(second.ChartOf().GetChart3DArea().GetPlotCube().GetXScale(true), 150);
  EXPECT_DOUBLE_EQ(second.ChartOf().GetChart3DArea().GetPlotCube().GetXScale(false), 80);
  EXPECT_EQ(flatChart.GetLegend().GetAnchor(), flatAnchor) << "the 2D plot has its own dialog";
  EXPECT_EQ(flatChart.GetBorder().GetBorderWidth(), flatWidth);
}

}  // namespace settings3dtest
