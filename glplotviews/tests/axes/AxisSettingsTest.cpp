// The axis handlers and pages in the settings dialog, and the node order
// of the plots' root handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/axes/Axis.h"
#include "glplot/axes/AxisScale.h"
#include "glplot/axes/GLAxis2D.h"
#include "glplot/axes/PlotTitles.h"
#include "glplot/camera/Camera.h"
#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot3D.h"
#include "glplot/plots/Plot3DData.h"
#include "glplot/styles/StyleToStyleMapper.h"
#include "glplot/tests/ViewTestSupport.h"
#include "glplotviews/axes/AxisSettingsHandlers.h"
#include "glplotviews/axes/AxisSettingsPages.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/handlers/Plot2DPropertiesHandler.h"
#include "glplotviews/labels/LabelStyleSettings.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplot/styles/OvLabel.h"
#include "glplot/styles/Plot3DStyles.h"
#include "glplotviews/handlers/Plot3DPropertiesHandler.h"
#include "glplotviews/pages/GridLinesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/tests/PageRules.h"
#include "glplotviews/tests/SettingsTreeNodes.h"
#include "guicomponents/ColourPickerXP.h"
#include "guicomponents/InfoTipWnd.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/headless/Driver.h"
#include "winframework/dialogs/PropertyPageHelper.h"

using namespace OvPlot;
using settingstree::ChildNodes;
using settingstree::TopLevelNodes;

namespace {

// An absent tip and a tip with an empty body both give an empty string, so comparing with "" means
// that no message is showing.
std::string AxisTestLastTip() {
  InfoTipWnd* tip = InfoTipWnd::CurrentMessageTip();
  return tip ? std::string(tip->GetBodyText()) : std::string();
}

// Registers whatever handler the test has placed in it under the node "Axis". The pointer is read
// when the dialog asks for the properties, so it must be set before ShowDialog, and a test can
// swap it to fill the same node with another handler.
struct AxisAdder : OvPropertyHandlerAdder {
  std::shared_ptr<OvSettingsHandler> handler;
  void AddProperties(OvSettingsDialog* dialog) override { dialog->AddSettingsHandler("Axis", handler); }
  std::string GetPreferredActiveHandler() override { return "Axis"; }
};

// The axis pages of the sheet, in tab order (the process-wide pages of
// other tests may still be counted in by the sheets those tests left).
std::vector<CPropertyPage*> SheetPages(OvSettingsDialog& dialog) {
  // The pages keep the order they have in the sheet, so comparing the result with a list checks
  // the order as well as the presence of the pages.
  std::vector<CPropertyPage*> out;
  for (int i = 0; i < dialog.GetSheet().GetPageCount(); ++i) {
    CPropertyPage* page = dialog.GetSheet().GetPage(i);
    // A page of another class is dropped without notice. A new kind of axis page has to be added
    // here, or the comparisons below will not see it.
    if (dynamic_cast<AxisScalePage*>(page) || dynamic_cast<AxisGeneralPage*>(page) ||
        dynamic_cast<OvFreetypeFontPage*>(page) || dynamic_cast<OvGridLinesPage*>(page))
      out.push_back(page);
  }
  return out;
}

struct AxisSettingsFixture : ::testing::Test {
  // Members are built from top to bottom and destroyed in reverse. The driver therefore exists
  // before any window is made, and the helper, which handlers receive by address, outlives the
  // handler held by the adder.
  ui::test::Driver driver;
  BasePropertyPageHelper helper{0};
  boost::shared_ptr<Axis> live{new Axis(3)};
  boost::shared_ptr<PlotTitles> titles{new VectorTitles(3)};
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();
  AxisAdder adder;

  void SetUp() override {
    // Comes before the tests build their plots and pages.
    UseOffScreenGL();
    // Automatic scaling is turned off and the range fixed at 0 to 10. The tests rely on both ends:
    // the maximum field must read "10", and 0 is the bound that a refused maximum is compared
    // with.
    live->GetAxis(0).SetAutoScale(AxisScale::AutoScaleNone);
    live->GetAxis(0).SetRange(0, 10, false);
    // The message tip is reached through static functions and belongs to no fixture. One left by
    // an earlier test would be read as this test's message, so it is removed both before and
    // after.
    InfoTipWnd::DestroyMessageTip();
  }
  void TearDown() override {
    // The dialog is emptied and destroyed here rather than with the members, while the helper, the
    // live axis and the adder's handler still exist.
    dialog->ClearPropertiesHandler();
    dialog.reset();
    InfoTipWnd::DestroyMessageTip();
  }
  // The handler edits a working copy of the live axis, and Apply carries the edits over. Tests
  // compare the two to see when a value arrives. The handler is also put into the adder, so call
  // this before ShowDialog.
  std::shared_ptr<AxisParentHandler> Make3D() {
    auto handler = std::make_shared<AxisParentHandler>(live, titles, &helper);
    adder.handler = handler;
    return handler;
  }
};

}  // namespace

TEST_F(AxisSettingsFixture, WholeAxisNodeShowsTheThreeScalesTheGeneralPageAndTheFont) {
  auto handler = Make3D();
  dialog->ShowDialog(&adder, "Axis");
  EXPECT_EQ(ChildNodes(*dialog, "Axis"), (std::vector<std::string>{"Axis X", "Axis Y", "Axis Z", "Axis General"}));
  // Pages are compared by address. The scale and font pages are asked of this handler, while the
  // general page comes from a free function and is the same object for any handler that shows it.
  const std::vector<CPropertyPage*> expected = {handler->GetScalePages()[0].get(), handler->GetScalePages()[1].get(),
                                                handler->GetScalePages()[2].get(), GetAxisGeneralPage(),
                                                handler->GetFontPage()};
  EXPECT_EQ(SheetPages(*dialog), expected);

  // Choosing a child node narrows the sheet. The general node keeps the font page beside it, while
  // the Y node leaves its own scale page, index 1, and nothing else.
  dialog->ShowDialog(&adder, "Axis General");
  EXPECT_EQ(SheetPages(*dialog), (std::vector<CPropertyPage*>{GetAxisGeneralPage(), handler->GetFontPage()}));
  dialog->ShowDialog(&adder, "Axis Y");
  EXPECT_EQ(SheetPages(*dialog), std::vector<CPropertyPage*>{handler->GetScalePages()[1].get()});
}

TEST_F(AxisSettingsFixture, MaximumIsTakenAtEachKeystrokeAndEqualBoundsAreRefused) {
  auto handler = Make3D();
  dialog->ShowDialog(&adder, "Axis X");
  AxisScalePage& page = *handler->GetScalePages()[0];
  // The driver works on real controls, so the test stops here if showing the node did not create
  // the page's window.
  ASSERT_TRUE(page.GetSafeHwnd());
  CString shown;
  page.GetDlgItemText(IDC_AXIS_MAX, shown);
  EXPECT_STREQ(shown, "10");
  // Filling the fields when the page opens must not count as an edit.
  EXPECT_FALSE(handler->IsChanged());

  AxisScale& working = handler->GetWorkingAxis()->GetAxis(0);
  std::vector<float> maxima;
  // Notes the working maximum at each change signal. The connection is declared after the vector
  // it writes to, so it is cut before the vector goes.
  boost::signals2::scoped_connection seen = working.ScaleChanged.connect([&] { maxima.push_back(working.GetMax()); });
  // The field is emptied first, and that must not produce a value. Typing "30" then gives two: 3
  // after the first key, which is accepted because it is above the minimum 0, and 30 after the
  // second.
  driver.ReplaceText(page, IDC_AXIS_MAX, "");
  driver.Type(page, IDC_AXIS_MAX, "30");
  EXPECT_EQ(maxima, (std::vector<float>{3, 30}));
  EXPECT_TRUE(handler->IsChanged());
  EXPECT_FLOAT_EQ(live->GetAxis(0).GetMax(), 10);  // not before Apply
  EXPECT_EQ(AxisTestLastTip(), "");

  // A minimum equal to the maximum is refused with the minimum's message.
  driver.ReplaceText(page, IDC_AXIS_MIN, "30");
  // The maximum is 30 by now, so a minimum of 30 leaves an empty range and is turned down. The
  // working minimum stays at 0.
  EXPECT_EQ(AxisTestLastTip(), "Minimum value of axis must be smaller than the maximum");
  EXPECT_FLOAT_EQ(working.GetMin(), 0);
  // The tip is removed between the steps so that the next check cannot be met by the message of
  // the previous one.
  InfoTipWnd::DestroyMessageTip();
  // The mirror case: 0 equals the untouched minimum, so the maximum stays at 30.
  driver.ReplaceText(page, IDC_AXIS_MAX, "0");
  EXPECT_EQ(AxisTestLastTip(), "Maximum value of axis must be larger than the minimum");
  EXPECT_FLOAT_EQ(working.GetMax(), 30);
  InfoTipWnd::DestroyMessageTip();
  // Text that is no number is passed over silently, unlike a number that breaks the rule.
  driver.ReplaceText(page, IDC_AXIS_MAX, "abc");
  EXPECT_EQ(AxisTestLastTip(), "");

  // Apply copies the working range to the live axis and makes the two count as equal again, so the
  // handler no longer reports a change.
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(live->GetAxis(0).GetMax(), 30);
  EXPECT_FALSE(handler->IsChanged());
}

TEST_F(AxisSettingsFixture, ZoomingTheLivePlotRewritesTheOpenRangeFields) {
  auto handler = Make3D();
  dialog->ShowDialog(&adder, "Axis X");
  AxisScalePage& page = *handler->GetScalePages()[0];
  // This edit is left unapplied on purpose, to show that refreshing the range does not reload the
  // whole page and lose what the user has typed.
  driver.ReplaceText(page, IDC_AXIS_TITLE, "My title");
  // The range is set on the live axis, as a zoom in the plot would do, not on the working copy.
  // The open page has to follow it without being shown again.
  live->GetAxis(0).SetRange(2, 4, true);
  CString min, max, title;
  page.GetDlgItemText(IDC_AXIS_MIN, min);
  page.GetDlgItemText(IDC_AXIS_MAX, max);
  page.GetDlgItemText(IDC_AXIS_TITLE, title);
  EXPECT_STREQ(min, "2");
  EXPECT_STREQ(max, "4");
  EXPECT_STREQ(title, "My title");
  EXPECT_EQ(handler->GetWorkingAxis()->GetAxis(0).GetTitle(), "My title");
}

TEST_F(AxisSettingsFixture, GeneralPageRulesAndAutoScaleOnApply) {
  auto handler = Make3D();
  dialog->ShowDialog(&adder, "Axis General");
  AxisGeneralPage& page = *GetAxisGeneralPage();
  ASSERT_TRUE(page.GetSafeHwnd());
  // Each row is an entry that must be refused, with the message it raises. For the scale
  // adjustment the lower limit itself is refused: -1 fails, while 0 and 10 are accepted further
  // down and 10.5 is too large again.
  struct Case {
    UINT id;
    const char* text;
    const char* tip;
  } cases[] = {{IDC_AXIS_LINE_WIDTH, "0.5", "Line width must be 1 or more"},
               {IDC_AXIS_AUTO_ADJUST, "-1", "Scale adjustment is outside the recommended range: -1.0 to 10.0"},
               {IDC_AXIS_AUTO_ADJUST, "10.5", "Scale adjustment is outside the recommended range: -1.0 to 10.0"},
               {IDC_AXIS_DISTANCE, "0", "Annotation distance must be larger than 0"},
               {IDC_AXIS_TICK_SIZE, "-2", "Tick size must be larger than 0"},
               {IDC_AXIS_MINOR_TICK_SIZE, "0", "Tick size must be larger than 0"}};
  for (const Case& c : cases) {
    InfoTipWnd::DestroyMessageTip();
    // The text is judged as a whole. For 10.5 this matters, because its beginning, 10, would be
    // accepted and would mark the handler as changed.
    driver.ReplaceText(page, c.id, c.text);
    EXPECT_EQ(AxisTestLastTip(), c.tip) << c.text;
  }
  // None of the refused entries may have reached the working axis.
  EXPECT_FALSE(handler->IsChanged());
  // The field shows the factor less one: 0 is stored as 1.0 and 10 as 11.0. By the same sum the
  // refused -1 would give a factor of 0.
  driver.ReplaceText(page, IDC_AXIS_AUTO_ADJUST, "0");
  EXPECT_FLOAT_EQ(handler->GetWorkingAxis()->GetScaleAutoAdjust(), 1.0f);
  driver.ReplaceText(page, IDC_AXIS_AUTO_ADJUST, "10");
  EXPECT_FLOAT_EQ(handler->GetWorkingAxis()->GetScaleAutoAdjust(), 11.0f);

  // The picker's automatic colour is stored as none.
  page.SendMessage(CPN_SELENDOK, 0xFF000000, IDC_AXIS_LINE_COLOR);
  // The message is sent straight to the page, with the colour as first parameter and the control
  // as second, as if the picker had closed. 0xFF000000 goes in and 0xFFFFFFFF is stored.
  EXPECT_EQ(handler->GetWorkingAxis()->GetColor(), 0xFFFFFFFFu);
  // Windows keeps red in the lowest byte, the engine in the third. Pure red therefore changes from
  // 0x000000FF to 0x00FF0000, and a missing swap would turn it blue.
  page.SendMessage(CPN_SELENDOK, 0x000000FF, IDC_AXIS_ANNOTATION_COLOR);
  EXPECT_EQ(handler->GetWorkingAxis()->GetAnnotationColor(), 0x00FF0000u);

  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_FLOAT_EQ(live->GetScaleAutoAdjust(), 11.0f);
  EXPECT_EQ(live->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(live->GetAnnotationColor(), 0x00FF0000u);
}

TEST_F(AxisSettingsFixture, TwoDimensionalAxisNodeShowsScalesGridlinesGeneralAndFont) {
  // The two-dimensional handler gets axes of its own. The fixture's live axis plays no part here,
  // but its titles are reused.
  boost::shared_ptr<GLAxis2D> axes(new GLAxis2D);
  auto handler = std::make_shared<Axis2DParentHandler>(&helper);
  // The handler is built empty and receives its axes here, so this must come before the dialog
  // asks it for nodes and pages.
  handler->SetAxis(axes, titles, &helper);
  adder.handler = handler;
  dialog->ShowDialog(&adder, "Axis");
  EXPECT_EQ(ChildNodes(*dialog, "Axis"), (std::vector<std::string>{"Axis X", "Axis Y", "Axis General"}));
  // The gridlines page stands between the scale pages and the general page. It also accompanies a
  // single axis node, as the check for "Axis Y" shows, whereas a 3D axis node shows its scale page
  // alone.
  const std::vector<CPropertyPage*> expected = {handler->Get2DScalePages()[0].get(), handler->Get2DScalePages()[1].get(),
                                                GetGridLinesPage(), GetAxisGeneralPage(), handler->GetFontPage()};
  EXPECT_EQ(SheetPages(*dialog), expected);
  dialog->ShowDialog(&adder, "Axis Y");
  EXPECT_EQ(SheetPages(*dialog),
            (std::vector<CPropertyPage*>{handler->Get2DScalePages()[1].get(), GetGridLinesPage()}));
}

TEST_F(AxisSettingsFixture, RootHandlersRegisterTheirNodesInOrder) {
  {
    // The plot is given the camera's address, so the camera is declared first and outlives it. The
    // block ends all the 3D objects before the 2D part starts.
    Camera camera;
    boost::shared_ptr<Plot3D> plot(new Plot3D(&camera));
    boost::shared_ptr<Series3DData> data(new Series3DData);
    data->AddSeries("Points");
    // One object serves as data, styles and labels, which is enough to bring up the nodes for
    // symbols and labels.
    plot->SetData(data);
    plot->SetStyles(data);
    plot->SetLabels(data);
    Plot3DPropertiesHandler root(plot);
    dialog->ShowDialog(&root, "Cube");
    EXPECT_EQ(TopLevelNodes(*dialog), (std::vector<std::string>{"Cube", "Axis", "Header", "Legend", "Footer", "Symbols", "Labels"}));
    // A mapper given later makes the colours handler; its node comes when
    // the tree is built again. Region styles come between symbols and labels.
    boost::shared_ptr<SeriesToStyleMapper> mapper(new SeriesToStyleMapper);
    mapper->SetData(data);
    plot->SetDataToStyleMapper(mapper);
    // Giving the plot a mapper does not touch the tree on display, so it still has the seven nodes
    // from before.
    EXPECT_EQ(TopLevelNodes(*dialog).size(), 7u);
    // Region styles without a region (an axis of point numbers has no
    // ellipsoid) give no node: it showed only that there was nothing to set.
    plot->SetRegionStyles(boost::shared_ptr<Plot3DStyles>(new Plot3DStyles));
    // The root looks at the plot again, and the dialog then rebuilds its tree from the root. Both
    // steps are taken after each change to the plot below. Here "Colors" appears, while the empty
    // region styles add nothing.
    root.SetPlot(plot);
    dialog->UpdatePropertyHandlers(&root);
    EXPECT_EQ(TopLevelNodes(*dialog),
              (std::vector<std::string>{"Cube", "Axis", "Header", "Legend", "Footer", "Symbols", "Labels", "Colors"}));
    // The data object has a series and so provides a region style. The node takes its place
    // between symbols and labels instead of being added at the end.
    plot->SetRegionStyles(data);
    root.SetPlot(plot);
    dialog->UpdatePropertyHandlers(&root);
    EXPECT_EQ(TopLevelNodes(*dialog),
              (std::vector<std::string>{"Cube", "Axis", "Header", "Legend", "Footer", "Symbols", "Regions", "Labels", "Colors"}));
    // Translates a part of the plot into the name of a node. No part at all leads to the root's
    // first node, and a single axis leads to a child node rather than to "Axis".
    EXPECT_EQ(root.GetAreaHandlerString(PlotPartEnum::Nothing), "Cube");
    EXPECT_EQ(root.GetAreaHandlerString(PlotPartEnum::Region), "Regions");
    EXPECT_EQ(root.GetAreaHandlerString(PlotPartEnum::AxisZ), "Axis Z");
    // A node in the tree does not imply that this lookup finds a handler: "Colors" is shown above
    // and still gives null. The name must also match in case, so "axis" fails where "Axis"
    // succeeds.
    EXPECT_FALSE(root.GetSettingsHandler("Colors"));
    EXPECT_FALSE(root.GetSettingsHandler("axis"));
    EXPECT_TRUE(root.GetSettingsHandler("Axis"));
    // The dialog was handed the address of a local root, so it is emptied before that root goes
    // out of scope. The same holds for the 2D root at the end.
    dialog->ClearPropertiesHandler();
  }
  boost::shared_ptr<Plot2D> plot2D(new Plot2D);
  Plot2DPropertiesHandler root2D(plot2D);
  dialog->UpdatePropertyHandlers(&root2D);
  // The order differs from 3D: there is no root node before "Axis", and the legend follows the
  // footer.
  EXPECT_EQ(TopLevelNodes(*dialog), (std::vector<std::string>{"Axis", "Header", "Footer", "Legend"}));
  // An unknown part falls back to "Axis". The name for a region is translated even though this
  // plot shows no such node.
  EXPECT_EQ(root2D.GetAreaHandlerString("no such part"), "Axis");
  EXPECT_EQ(root2D.GetAreaHandlerString("Region"), "Regions");
  EXPECT_FALSE(root2D.GetSettingsHandler("Legend"));
  EXPECT_FALSE(root2D.GetSettingsHandler("Labels"));
  dialog->ClearPropertiesHandler();
}

TEST_F(AxisSettingsFixture, LabelStylesAreNumberedAndFollowThePlot) {
  boost::shared_ptr<Series3DData> labels(new Series3DData);
  // Sets the count to zero first, so that the three labels added next are the whole list.
  labels->SetNumLabels(0);
  for (int i = 0; i < 3; ++i) labels->AddLabel("L" + std::to_string(i));
  auto handler = std::make_shared<LabelStyleParentHandler>(&helper);
  handler->SetLabels(labels, &helper);
  ASSERT_EQ(handler->NumSettingsHandlers(), 3u);
  // Names count from 1 and indexes from 0, so index 2 is "Label 3".
  EXPECT_EQ(handler->GetHandlerString(2), "Label 3");
  // Holds the style itself, because its index changes: once label 0 is removed, the third label
  // sits at index 1 and is named "Label 2".
  const boost::shared_ptr<OvLabel> third = labels->GetLabelStyleIndex(2);
  labels->RemoveLabel(0);
  // The handler has followed the removal by itself; nothing was called on it in between.
  ASSERT_EQ(handler->NumSettingsHandlers(), 2u);
  EXPECT_EQ(handler->GetSelectedIndexes({{"Label 2", 1}}), std::vector<unsigned>{1});
  SubHandlerList all;
  handler->GetSubHandlers(all);
  // The numbers close up after the removal, leaving no gap where the first label was.
  EXPECT_EQ(all, (SubHandlerList{{"Label 1", 0}, {"Label 2", 1}}));

  // Two styles, one hidden: undecided, and one click shows both; typing 2
  // into Y sets y on both and keeps x and z.
  third->SetVisible(false);
  third->SetDistance(Vector3D(5, 6, 7));
  // The two values were set directly on the plot's style, so the handler is told to build its
  // working styles anew before the page reads them.
  handler->RebuildLabels();
  // Does for the node "Labels" what the fixture's adder does for "Axis".
  struct LabelAdder : OvPropertyHandlerAdder {
    std::shared_ptr<OvSettingsHandler> handler;
    void AddProperties(OvSettingsDialog* d) override { d->AddSettingsHandler("Labels", handler); }
    std::string GetPreferredActiveHandler() override { return "Labels"; }
  } labelAdder;
  labelAdder.handler = handler;
  dialog->ShowDialog(&labelAdder, "Labels");
  LabelStylePage& page = *GetLabelStylePage();
  ASSERT_TRUE(page.GetSafeHwnd());
  // The parent node edits both styles at once, which is why one field can stand for differing
  // values.
  ASSERT_EQ(page.GetLabels().size(), 2u);
  EXPECT_EQ(driver.Get<CButton>(page, IDC_LABEL_SHOW).GetCheck(), BST_INDETERMINATE);
  driver.Click(page, IDC_LABEL_SHOW);
  EXPECT_TRUE(handler->GetWorkingStyles()[0]->IsVisible());
  EXPECT_TRUE(handler->GetWorkingStyles()[1]->IsVisible());
  // Text that is no number leaves the old value alone, here the 6 of the third label.
  driver.ReplaceText(page, IDC_LABEL_OFFSET_Y, "abc");
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[1]->GetDistance().y, 6);
  driver.ReplaceText(page, IDC_LABEL_OFFSET_Y, "2");
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[0]->GetDistance().y, 2);
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[1]->GetDistance().y, 2);
  // The working offset has gone from (5, 6, 7) to (5, 2, 7). Writing the whole vector from the
  // page would have flattened the differences in x and z between the labels.
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[1]->GetDistance().x, 5);
  EXPECT_FLOAT_EQ(handler->GetWorkingStyles()[1]->GetDistance().z, 7);
  EXPECT_FALSE(third->IsVisible());  // not before Apply
  driver.Click(*dialog, IDC_SETTINGS_APPLY);
  EXPECT_TRUE(third->IsVisible());
  EXPECT_FLOAT_EQ(third->GetDistance().y, 2);
  dialog->ClearPropertiesHandler();

  // A plot without label styles: the node shows the no-properties page.
  boost::shared_ptr<Series3DData> none(new Series3DData);
  none->SetNumLabels(0);
  auto empty = std::make_shared<LabelStyleParentHandler>(&helper);
  empty->SetLabels(none, &helper);
  // With no styles there are no child handlers, and the page chosen is the shared one for nodes
  // without properties, compared by address.
  EXPECT_EQ(empty->NumSettingsHandlers(), 0u);
  EXPECT_EQ(empty->ChoosePage(nullptr), GetNoPropertiesPage());
}

TEST_F(AxisSettingsFixture, TheDividingLinesOfTheAxisAndLabelPagesAreEtchedAndWidenWithThePage) {
  auto handler = Make3D();
  // The page is shown before it is measured, since its controls exist once the dialog has created
  // it. The same is done for the other pages.
  dialog->ShowDialog(&adder, "Axis General");
  {
    // The checks run inside a shared helper, so the trace tells which page failed. The braces end
    // it before the next page.
    SCOPED_TRACE("Axis General");
    pagerules::ExpectRulesThatWiden(*GetAxisGeneralPage(), {15032, 15062, 15064, 15073}, {});
  }
  dialog->ShowDialog(&adder, "Axis Y");
  {
    SCOPED_TRACE("Axis Y (3D)");
    pagerules::ExpectRulesThatWiden(*handler->GetScalePages()[1], {15031, 15032}, {IDC_AXIS_TITLE});
  }
  dialog->ClearPropertiesHandler();
  // Each family of pages starts with a fresh dialog. The assignment builds the new dialog before
  // it destroys the old one, so the old one is emptied first.
  dialog = std::make_unique<OvSettingsDialog>();
  boost::shared_ptr<GLAxis2D> axes(new GLAxis2D);
  auto handler2D = std::make_shared<Axis2DParentHandler>(&helper);
  handler2D->SetAxis(axes, titles, &helper);
  // Replaces the 3D handler in the adder, so the new dialog registers the 2D one under the same
  // name.
  adder.handler = handler2D;
  dialog->ShowDialog(&adder, "Axis X");
  {
    SCOPED_TRACE("Axis X (2D)");
    pagerules::ExpectRulesThatWiden(*handler2D->Get2DScalePages()[0], {15031, 15032, 15035}, {IDC_AXIS_TITLE});
  }
  dialog->ClearPropertiesHandler();
  dialog = std::make_unique<OvSettingsDialog>();

  boost::shared_ptr<Series3DData> labels(new Series3DData);
  labels->SetNumLabels(0);
  // One label is needed: without any, the node would show the page for nodes without properties.
  labels->AddLabel("L0");
  auto labelHandler = std::make_shared<LabelStyleParentHandler>(&helper);
  labelHandler->SetLabels(labels, &helper);
  struct LabelAdder : OvPropertyHandlerAdder {
    std::shared_ptr<OvSettingsHandler> handler;
    void AddProperties(OvSettingsDialog* d) override { d->AddSettingsHandler("Labels", handler); }
    std::string GetPreferredActiveHandler() override { return "Labels"; }
  } labelAdder;
  labelAdder.handler = labelHandler;
  dialog->ShowDialog(&labelAdder, "Labels");
  {
    SCOPED_TRACE("Label style");
    pagerules::ExpectRulesThatWiden(*GetLabelStylePage(), {15065, 15066, 15067}, {});
  }
  // TearDown clears the dialog once more, so clearing twice in a row has to stay allowed.
  dialog->ClearPropertiesHandler();
}
