// The label styles of a 2D plot in the settings dialog: the "Labels" node
// of the 2D root handler with one sub-node per style, and the style page
// that edits every selected style at once.
#include <gtest/gtest.h>

#include "glplotviews/tests/PageRules.h"

#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "glplot/plots/Plot2D.h"
#include "glplot/plots/Plot2DLabels.h"
#include "glplot/styles/OvLabel2D.h"
#include "glplot/tests/ViewTestSupport.h"
#include "glplotviews/dialog/OvSettingsDialog.h"
#include "glplotviews/fonts/OvFreetypeFontHandler.h"
#include "glplotviews/handlers/Plot2DPropertiesHandler.h"
#include "glplotviews/labels/Label2DStyleSettings.h"
#include "glplotviews/labels/LabelStyleSettings.h"
#include "glplotviews/settings/NoPropertiesPage.h"
#include "glplotviews/settings/OvSettingsPropertySheet.h"
#include "glplotviews/tests/SettingsTreeNodes.h"
#include "guicomponents/ColourPickerXP.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CTreeCtrl.h"
#include "platform/window/headless/Driver.h"

using namespace OvPlot;

namespace {

// Runs the label settings end to end: a plot with two label styles feeds the root handler, whose
// "Labels" handler keeps working copies that the style page edits. Changes made directly to the
// live styles reach those copies through UpdatePropertyHandlers, and edits in the page travel back
// to the live styles on Apply. The tests therefore set up live values first, update, show the
// dialog, drive the controls and then compare working with live styles. The node chosen in
// ShowDialog decides whether one style or both are edited.
class Label2DTestLabels : public Plot2DLabels {
public:
  // Style 0 is the default whatever argument is passed, so the label set must hold at least one
  // style when this is called.
  const LabelPtr& GetDefaultLabelStyle(unsigned) const override { return GetLabelStyleIndex(0); }
  OvLabel2D* GetDefaultLabelStylePointer(unsigned) const override { return GetLabelStyleIndex(0).get(); }
};

FontInfo Label2DTestFont(FTFontType type) {
  FontInfo f;
  f.name = "Liberation Sans";
  f.size = 10;
  f.type = type;
  return f;
}

// Holds a plot with two styles and the root handler built on it. The dialog is only given a raw
// pointer to the root, so the fixture has to control the order in which the two go away.
struct Label2DSettingsFixture : ::testing::Test {
  ui::test::Driver driver;
  boost::shared_ptr<Label2DTestLabels> labels{new Label2DTestLabels};
  boost::shared_ptr<Plot2D> plot{new Plot2D};
  std::unique_ptr<OvSettingsDialog> dialog = std::make_unique<OvSettingsDialog>();
  std::unique_ptr<Plot2DPropertiesHandler> root;

  void SetUp() override {
    UseOffScreenGL();
    labels->SetNumLabels(2);
    for (unsigned k = 0; k < labels->SizeLabels(); ++k)
      labels->GetLabelStyleIndex(k)->SetFontInfo(Label2DTestFont(Outline));
    // The labels go into the plot before the root handler is built from it; a plot without labels
    // yields no "Labels" handler.
    plot->SetLabels(labels);
    root = std::make_unique<Plot2DPropertiesHandler>(plot);
  }
  void TearDown() override {
    // The dialog lets go of the root handler and is destroyed first, because it must not hold a
    // pointer to a handler that is already gone.
    dialog->ClearPropertiesHandler();
    dialog.reset();
    root.reset();
  }
  // Looks the handler up afresh on each call instead of caching it. The result is null when the
  // root has no "Labels" node or the handler there has another type.
  std::shared_ptr<Label2DStyleParentHandler> Handler() const {
    return std::dynamic_pointer_cast<Label2DStyleParentHandler>(root->GetSettingsHandler("Labels"));
  }
  OvLabel2D& Live(unsigned k) { return *labels->GetLabelStyleIndex(k); }
  // The handler's copy of style k, which page edits change at once; Live(k) gives the plot's own
  // style, which changes on Apply.
  OvLabel2D& Working(unsigned k) { return *Handler()->GetWorkingStyles()[k]; }
};

}  // namespace

// The root handler shows "Labels" last, with a sub-node per style that
// follows styles the plot adds or removes.
TEST_F(Label2DSettingsFixture, TheLabelsNodeHasOneSubNodePerStyle) {
  ASSERT_TRUE(Handler());
  dialog->ShowDialog(root.get(), "Labels");
  EXPECT_EQ(settingstree::TopLevelNodes(*dialog), (std::vector<std::string>{"Axis", "Header", "Footer", "Legend", "Labels"}));
  EXPECT_EQ(settingstree::ChildNodes(*dialog, "Labels"), (std::vector<std::string>{"Label 1", "Label 2"}));
  EXPECT_EQ(root->GetAreaHandlerString("Labels"), "Labels");

  labels->AddLabel("third");
  // The new node is titled by its position, "Label 3", not by the text "third" given to AddLabel.
  // The tree is compared without an explicit update call in between.
  EXPECT_EQ(settingstree::ChildNodes(*dialog, "Labels"), (std::vector<std::string>{"Label 1", "Label 2", "Label 3"}));
  // Taken before the removal, since this style then moves from index 2 to index 1. The pointer
  // keeps naming the same style whatever its position.
  const boost::shared_ptr<OvLabel2D> third = labels->GetLabelStyleIndex(2);
  labels->RemoveLabel(0);
  EXPECT_EQ(settingstree::ChildNodes(*dialog, "Labels"), (std::vector<std::string>{"Label 1", "Label 2"}));
  // The second sub-node now edits the style that was third.
  third->SetRotation(33);
  // The rotation was set on the live style, so the handler has to refresh before its "Label 2" can
  // report 33.
  root->UpdatePropertyHandlers();
  ASSERT_EQ(Handler()->NumSettingsHandlers(), 2u);
  EXPECT_FLOAT_EQ(Handler()->GetSelectedLabels({{"Label 2", 1}}).at(0)->GetRotation(), 33);

  // Without a label set there is no node, and nothing to update.
  boost::shared_ptr<Plot2D> bare(new Plot2D);
  Plot2DPropertiesHandler bareRoot(bare);
  EXPECT_FALSE(bareRoot.GetSettingsHandler("Labels"));
  bareRoot.UpdatePropertyHandlers();
  dialog->UpdatePropertyHandlers(&bareRoot);
  EXPECT_EQ(settingstree::TopLevelNodes(*dialog), (std::vector<std::string>{"Axis", "Header", "Footer", "Legend"}));

  // A label set without styles: its node shows the no-properties page.
  boost::shared_ptr<Label2DTestLabels> none(new Label2DTestLabels);
  none->SetNumLabels(0);
  Label2DStyleParentHandler empty(nullptr);
  empty.SetLabels(none, nullptr);
  EXPECT_EQ(empty.NumSettingsHandlers(), 0u);
  EXPECT_EQ(empty.ChoosePage(nullptr), GetNoPropertiesPage());
}

// The label page's dividing lines are etched rules that widen with it.
TEST_F(Label2DSettingsFixture, TheDividingLinesAreEtchedAndWidenWithThePage) {
  dialog->ShowDialog(root.get(), "Label 1");
  // No further fields are expected to stretch, hence the empty second list.
  pagerules::ExpectRulesThatWiden(*GetLabel2DStylePage(), {15065, 15067, 15149}, {});
}

// Two selected styles that disagree show undecided fields; what the user
// sets reaches both on Apply, and what the user leaves keeps each style's
// own value.
TEST_F(Label2DSettingsFixture, EditsReachEverySelectedStyleAndUndecidedFieldsStayUntouched) {
  // Each property set here differs between the two styles, so its control has no common value to
  // show. Visibility is left alone, which is why the show box further down is checked and not
  // undecided.
  Live(0).SetDistance(4);
  Live(1).SetDistance(6);
  Live(0).SetRotation(10);
  Live(1).SetRotation(20);
  Live(0).GetLineStyle().SetLineStyle(LineStyleEnum::Solid);
  Live(1).GetLineStyle().SetLineStyle(LineStyleEnum::DashDot);
  Live(0).GetLineStyle().SetLineWidth(1);
  Live(1).GetLineStyle().SetLineWidth(2);
  Live(0).SetColor(0x112233);
  Live(1).SetColor(0x445566);
  Live(0).SetConnected(false);
  Live(1).SetConnected(true);
  Live(0).SetAttachPoint(AttachEnum::TopLeft);
  Live(1).SetAttachPoint(AttachEnum::Center);
  // Brings the handler's working copies up to date with the live values just set, before the page
  // reads them.
  root->UpdatePropertyHandlers();

  dialog->ShowDialog(root.get(), "Labels");
  Label2DStylePage& page = *GetLabel2DStylePage();
  ASSERT_TRUE(page.GetSafeHwnd());
  ASSERT_EQ(page.GetLabels().size(), 2u);
  EXPECT_EQ(dialog->GetSheet().GetActivePage(), &page);
  // An empty field stands for "the styles disagree"; offset 4 against 6 shows neither number.
  for (UINT id : {IDC_LABEL2D_OFFSET, IDC_LABEL2D_ROTATION, IDC_LABEL2D_LINE_WIDTH}) {
    CString text;
    page.GetDlgItemText(id, text);
    EXPECT_EQ(std::string(text), "") << id;
  }
  // -1 is the combo box's "nothing selected", its form of undecided.
  EXPECT_EQ(driver.Get<CComboBox>(page, IDC_LABEL2D_LINE_PATTERN).GetCurSel(), -1);
  EXPECT_EQ(driver.Get<CComboBox>(page, IDC_LABEL_ANCHOR).GetCurSel(), -1);
  EXPECT_EQ(driver.Get<CButton>(page, IDC_LABEL_CONNECTED).GetCheck(), BST_INDETERMINATE);
  EXPECT_EQ(driver.Get<CButton>(page, IDC_LABEL_SHOW).GetCheck(), BST_CHECKED);
  std::vector<std::string> patterns;
  CComboBox& patternList = driver.Get<CComboBox>(page, IDC_LABEL2D_LINE_PATTERN);
  for (int i = 0; i < patternList.GetCount(); ++i) {
    CString item;
    patternList.GetLBText(i, item);
    patterns.emplace_back(item);
  }
  EXPECT_EQ(patterns, (std::vector<std::string>{"Solid", "Long Dash", "Dotted", "Short Dash", "Long Short Dash",
                                                "Dash Dot"}));
  // Both styles still have the outline font from SetUp, so rotation is available even though its
  // value is undecided.
  EXPECT_TRUE(driver.Get<CWnd>(page, IDC_LABEL2D_ROTATION).IsWindowEnabled());

  // Text that is not a number must leave the working copy at 4 and must not enable Apply.
  driver.ReplaceText(page, IDC_LABEL2D_OFFSET, "x");
  EXPECT_FLOAT_EQ(Working(0).GetDistance(), 4);
  EXPECT_FALSE(dialog->IsApplyEnabled());
  driver.ReplaceText(page, IDC_LABEL2D_OFFSET, "7.5");
  // Entry 2 of the list checked above is "Dotted", counting from 0.
  driver.ChooseComboEntry(page, IDC_LABEL2D_LINE_PATTERN, 2);
  // The picker reports a COLORREF (blue in the high byte).
  page.SendMessage(CPN_SELENDOK, WPARAM(0x00CC8844), LPARAM(IDC_LABEL_COLOR));
  // One click on the undecided box turns it on for both styles, including the first, which was not
  // connected.
  driver.Click(page, IDC_LABEL_CONNECTED);
  // Choosing the value the first style already has must still count as a decision, or the second
  // style would stay at Center.
  driver.ChooseComboEntry(page, IDC_LABEL_ANCHOR, 0);  // "Top left", the first style's already
  for (unsigned k : {0u, 1u}) {
    EXPECT_FLOAT_EQ(Working(k).GetDistance(), 7.5f);
    EXPECT_EQ(Working(k).GetLineStyle().GetLineStyle(), LineStyleEnum::Dotted);
    // The picked 0x00CC8844 has blue CC, green 88 and red 44, so in the engine's order it is
    // 0x4488CC.
    EXPECT_EQ(Working(k).GetColor(), 0x4488CCu);
    EXPECT_TRUE(Working(k).IsConnected());
  }
  EXPECT_FLOAT_EQ(Live(0).GetDistance(), 4);  // not before Apply
  EXPECT_TRUE(dialog->IsApplyEnabled());
  dialog->OnApplyAll();
  for (unsigned k : {0u, 1u}) {
    EXPECT_FLOAT_EQ(Live(k).GetDistance(), 7.5f) << k;
    EXPECT_EQ(Live(k).GetLineStyle().GetLineStyle(), LineStyleEnum::Dotted) << k;
    EXPECT_EQ(Live(k).GetColor(), 0x4488CCu) << k;
    EXPECT_TRUE(Live(k).IsConnected()) << k;
    EXPECT_EQ(Live(k).GetAttachPoint(), AttachEnum::TopLeft) << k;
  }
  // Rotation and line width were never touched, so each style keeps its own. Width is the sharper
  // check: it sits in the same line style object whose pattern was just overwritten, so copying
  // that object whole would have lost it.
  EXPECT_FLOAT_EQ(Live(0).GetRotation(), 10);
  EXPECT_FLOAT_EQ(Live(1).GetRotation(), 20);
  EXPECT_FLOAT_EQ(Live(0).GetLineStyle().GetLineWidth(), 1);
  EXPECT_FLOAT_EQ(Live(1).GetLineStyle().GetLineWidth(), 2);

  // Now rotation and width: both get them, the offset stays.
  driver.ReplaceText(page, IDC_LABEL2D_ROTATION, "45");
  driver.ReplaceText(page, IDC_LABEL2D_LINE_WIDTH, "3");
  dialog->OnApplyAll();
  // A second Apply carries the new fields only; the 7.5 from the first one has to survive it.
  for (unsigned k : {0u, 1u}) {
    EXPECT_FLOAT_EQ(Live(k).GetRotation(), 45) << k;
    EXPECT_FLOAT_EQ(Live(k).GetLineStyle().GetLineWidth(), 3) << k;
    EXPECT_FLOAT_EQ(Live(k).GetDistance(), 7.5f) << k;
  }

  // One selected style edits only that one.
  dialog->ShowDialog(root.get(), "Label 2");
  // The same page object now edits a single style, so page stays usable across ShowDialog calls
  // while its list of labels shrinks from two to one.
  ASSERT_EQ(page.GetLabels().size(), 1u);
  driver.ReplaceText(page, IDC_LABEL2D_OFFSET, "9");
  dialog->OnApplyAll();
  EXPECT_FLOAT_EQ(Live(0).GetDistance(), 7.5f);
  EXPECT_FLOAT_EQ(Live(1).GetDistance(), 9);
}

// Bitmap and pixmap fonts cannot be turned: rotation is offered again once
// the font tab made the font scalable.
TEST_F(Label2DSettingsFixture, RotationNeedsAScalableFontOnEveryEditedStyle) {
  // One bitmap font among the edited styles is enough to disable rotation for the whole selection,
  // as the checks on "Labels" and then on "Label 1" alone show.
  Live(1).SetFontInfo(Label2DTestFont(Bitmap));
  root->UpdatePropertyHandlers();
  dialog->ShowDialog(root.get(), "Labels");
  Label2DStylePage& page = *GetLabel2DStylePage();
  ASSERT_TRUE(page.GetSafeHwnd());
  EXPECT_FALSE(driver.Get<CWnd>(page, IDC_LABEL2D_ROTATION).IsWindowEnabled());
  dialog->ShowDialog(root.get(), "Label 1");
  EXPECT_TRUE(driver.Get<CWnd>(page, IDC_LABEL2D_ROTATION).IsWindowEnabled());

  dialog->ShowDialog(root.get(), "Label 2");
  ASSERT_EQ(page.GetLabels().size(), 1u);
  EXPECT_FALSE(driver.Get<CWnd>(page, IDC_LABEL2D_ROTATION).IsWindowEnabled());
  OvFreetypeFontPage* fonts = Handler()->GetFontPage();
  OvSettingsPropertySheet& sheet = dialog->GetSheet();
  // The font tab must already be in the sheet, because its index is used to select it next.
  ASSERT_GE(sheet.GetPageIndex(fonts), 0);
  driver.SelectPage(sheet, sheet.GetPageIndex(fonts));
  fonts->OnScalableClicked();
  // GetFonts is indexed over all styles, so the second style is still entry 1 although "Label 2"
  // is selected alone.
  ASSERT_NE(Handler()->GetFonts()[1].type, Bitmap);
  // Returning to the style tab must re-read the font from the handler: rotation becomes available
  // here, before Apply has changed the live style.
  driver.SelectPage(sheet, sheet.GetPageIndex(&page));
  EXPECT_TRUE(driver.Get<CWnd>(page, IDC_LABEL2D_ROTATION).IsWindowEnabled());
  dialog->OnApplyAll();
  EXPECT_EQ(Live(1).GetFontInfo().type, Handler()->GetFonts()[1].type);
  // The first style was not selected during the font change and must keep its outline font.
  EXPECT_EQ(Live(0).GetFontInfo().type, Outline);
}
