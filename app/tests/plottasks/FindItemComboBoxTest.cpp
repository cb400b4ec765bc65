// The find condition's value box and its popup: the galleries of
// identifiers, categories and observation values, and the sliders over a
// quantitative variable's values, percentages and counts, driven without a
// screen through the popup's controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Lingo.h"
#include "app/plottasks/FindItemComboBox.h"
#include "app/taskpane/find/FindArguments.h"
#include "app/taskpane/find/FindMatching.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/window/headless/Driver.h"

namespace {

// Feeds the value box from lists held in memory and works its popup through the controls, by id. A
// test fills the source, calls SetField to choose field and operator, then reads the rows of
// GetValuePopup or chooses an entry in one of them. A choice ends up as text in the box and as a
// message to the parent, and the tests check both. After the source's lists change, SetField is
// called again before the popup is read.
class PickerTestSource : public FindValueSource {
public:
  // The count follows values alone: a test that fills only ids, categories or row reports no
  // observations. The other methods ignore their argument, so a field's number doesn't change the
  // lists it gets.
  int GetNumObservations() override { return static_cast<int>(values.size()); }
  int GetNumVariables() override { return 1; }
  std::vector<CString> GetObservationIds(int) override { return ids; }
  std::vector<CString> GetVariableIds(int) override { return {"Weight"}; }
  std::vector<float> GetVariableValues(int) override { return values; }
  std::vector<CString> GetQualitativeValues(int) override { return categories; }
  std::vector<CString> GetObservationRowTexts(int) override { return row; }
  std::vector<float> values;
  std::vector<CString> ids, categories, row;
};

// The box's parent: counts the value-changed messages of its box.
class PickerTestParent : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The box's id arrives in wParam; storing it for each message lets a test check both how many
    // came and from which box.
    if (message == kFindValueChangedMessage) told.push_back(static_cast<int>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<int> told;
};

class FindItemComboBoxTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, "find", 0, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 150, 200), &parent, 1087));
    // The box gets a function that returns the fixture's source, so a test can replace the lists
    // after SetUp.
    box.SetSource([this]() -> FindValueSource* { return &source; });
  }
  void TearDown() override {
    // The box is a child window of parent and is destroyed before it.
    box.DestroyWindow();
    parent.DestroyWindow();
  }
  // "<id> <caption>" of every control of the popup, in order.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    CXTPPopupBar* popup = box.GetValuePopup();
    if (popup == nullptr) return out;
    CXTPControls* controls = popup->GetControls();
    for (int i = 0; i < controls->GetCount(); ++i)
      out.push_back(std::to_string(controls->GetAt(i)->GetID()) + " " + controls->GetAt(i)->GetCaption().GetString());
    return out;
  }
  // Null means either that there is no popup or that it has no control of that id; the tests use
  // the second case to show that an operator leaves a slider out.
  CXTPControl* Control(int id) {
    CXTPPopupBar* popup = box.GetValuePopup();
    return popup != nullptr ? popup->GetControls()->FindControl(id) : nullptr;
  }
  std::string Text() {
    CString text;
    box.GetWindowText(text);
    return text.GetString();
  }
  // Moves slider id to position as the user's drag does.
  std::string Pick(int id, int position) {
    CXTPControl* slider = Control(id);
    EXPECT_NE(slider, nullptr) << id;
    // EXPECT_NE lets the test go on, so the null pointer has to be kept from the call below.
    if (slider != nullptr) {
      EXPECT_TRUE(slider->ChooseEntry(position)) << id;
    }
    return Text();
  }

  // Members are destroyed in reverse order: the box goes first, while its parent, the source its
  // function returns and the driver still exist.
  ui::test::Driver driver;
  PickerTestSource source;
  PickerTestParent parent;
  FindItemComboBox box;
};

TEST_F(FindItemComboBoxTest, SlidersPickByValuePercentageAndCount) {
  // 1 to 11 out of order, with a missing value.
  source.values = {7, 1, 11, -99, 3, 5, 2, 10, 4, 9, 6, 8};
  box.SetField(false, false, 1, FindVariableValues, FindOpEqual);
  const std::string observations = ExpandLingo("$(Observation;pl)").GetString();
  // Of the 12 entries -99 is missing, so the count is 11. Headings have id 0, and a slider's
  // caption row comes just before it with an id higher by FindCaptionOffset, as 1035 before 1025.
  // With no text in the box the value slider starts at the minimum, 1.
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "0 Select by value (min: 1, max: 11)", "1039 Value: 1", "1029 ",
                        "0 Select by percentage", "1035 Top 10%", "1025 ", "1036 Bottom 10%", "1026 ",
                        "0 Select by number of " + observations + " (count: 11)", "1037 Top 5 " + observations, "1027 ",
                        "1038 Bottom 5 " + observations, "1028 "}));
  // Ten percent of 11 values is 1.1, and the expected limit is the second value from the end: 10
  // from the top, 2 from the bottom.
  EXPECT_EQ(Pick(FindSliderTopPercent, 10), "10");
  EXPECT_EQ(Pick(FindSliderBottomPercent, 10), "2");
  // The third highest of 11, 10, 9 is the limit that takes in three values.
  EXPECT_EQ(Pick(FindSliderTopCount, 3), "9");
  EXPECT_EQ(Control(FindSliderTopCount + FindCaptionOffset)->GetCaption(), CString(("Top 3 " + observations).c_str()));
  EXPECT_EQ(Pick(FindSliderBottomCount, 3), "3");
  // Position 50 is halfway between minimum and maximum: 1 + 0.5 * (11 - 1) = 6.
  EXPECT_EQ(Pick(FindSliderValue, 50), "6");
  EXPECT_EQ(std::string(Control(FindSliderValue + FindCaptionOffset)->GetCaption()), "Value: 6");
  // Every pick tells the parent once, with the box's id.
  EXPECT_EQ(parent.told, std::vector<int>(5, 1087));

  // A click on a caption row acts like its slider.
  box.SetWindowText("");
  // The text was cleared first, so "10" can only come from this click, which uses the slider's
  // present position. The total of six messages also shows that setting the text from code sends
  // none.
  Control(FindSliderTopPercent + FindCaptionOffset)->OnClick();
  EXPECT_EQ(Text(), "10");
  EXPECT_EQ(parent.told.size(), 6u);

  // The next popup starts where the user left the sliders, and the value
  // slider at the typed value.
  box.SetWindowText("6");
  box.SetField(false, false, 1, FindVariableValues, FindOpEqual);
  EXPECT_EQ(Control(FindSliderTopCount)->GetCaption(), CString());
  // The count slider keeps the 3 chosen above, while the value slider follows the text: (6 - 1) /
  // (11 - 1) is half way, position 50.
  EXPECT_EQ(dynamic_cast<FindItemSlider*>(Control(FindSliderTopCount))->GetPos(), 3);
  EXPECT_EQ(dynamic_cast<FindItemSlider*>(Control(FindSliderValue))->GetPos(), 50);
}

TEST_F(FindItemComboBoxTest, TheOperatorChoosesTheSlidersAndCountsFollowTheSize) {
  source.values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  box.SetField(false, false, 1, FindVariableValues, FindOpGreater);
  // "Greater" offers only the sliders that count from the top, and "less or equal" below only
  // those from the bottom.
  EXPECT_NE(Control(FindSliderTopPercent), nullptr);
  EXPECT_EQ(Control(FindSliderBottomPercent), nullptr);
  EXPECT_EQ(Control(FindSliderBottomCount), nullptr);
  // This test has a box of its own, so the slider stands at its starting count of 5, and its range
  // ends at the number of values, 10.
  EXPECT_EQ(dynamic_cast<FindItemSlider*>(Control(FindSliderTopCount))->GetPos(), 5);
  EXPECT_EQ(dynamic_cast<FindItemSlider*>(Control(FindSliderTopCount))->GetRangeMax(), 10);
  box.SetField(false, false, 1, FindVariableValues, FindOpLessEqual);
  EXPECT_EQ(Control(FindSliderTopPercent), nullptr);
  EXPECT_EQ(Control(FindSliderTopCount), nullptr);
  EXPECT_NE(Control(FindSliderBottomCount), nullptr);

  // Equal values put the value slider at its start; no values, no sliders.
  source.values = {4, 4, 4};
  box.SetWindowText("4");
  box.SetField(false, false, 1, FindVariableValues, FindOpEqual);
  // Minimum and maximum are both 4, so there is no span to place the value in; position 0 must
  // still give 4.
  EXPECT_EQ(dynamic_cast<FindItemSlider*>(Control(FindSliderValue))->GetPos(), 0);
  EXPECT_EQ(Pick(FindSliderValue, 0), "4");
  source.values = {-99, -99};
  box.SetField(false, false, 1, FindVariableValues, FindOpEqual);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"0 There are no values to choose from."}));
}

TEST_F(FindItemComboBoxTest, GalleriesListTheFieldsTexts) {
  source.ids = {"B1", "A10", "A9", "A9"};
  box.SetField(true, false, 1, FindObservationIdColumn, FindOpEqual);
  auto* gallery = dynamic_cast<CXTPControlGallery*>(Control(FindPickerGallery));
  ASSERT_NE(gallery, nullptr);
  // The repeated A9 is listed once, and numbers inside the text sort by value: A9 comes before
  // A10, which a plain text comparison would turn round.
  ASSERT_EQ(gallery->GetItemCount(), 3);
  EXPECT_EQ(std::string(gallery->GetItem(0)->GetCaption()), "A9");
  EXPECT_EQ(std::string(gallery->GetItem(1)->GetCaption()), "A10");
  EXPECT_EQ(std::string(gallery->GetItem(2)->GetCaption()), "B1");
  // Three rows of 22 pixels and 4 more make 70.
  EXPECT_EQ(gallery->GetHeight(), 3 * 22 + 4);
  EXPECT_EQ(box.GetValuePopup()->GetWidth(), 200) << "at least 200 pixels wide";
  EXPECT_TRUE(gallery->ChooseEntry(1));
  EXPECT_EQ(Text(), "A10");
  EXPECT_EQ(parent.told, std::vector<int>{1087});

  // Categories in their order; an observation's values sorted, duplicates kept.
  source.categories = {"low", "high", "low", "mid", ""};
  box.SetField(false, true, 2, FindVariableValues, FindOpEqual);
  gallery = dynamic_cast<CXTPControlGallery*>(Control(FindPickerGallery));
  ASSERT_NE(gallery, nullptr);
  // The second "low" and the empty text drop out, leaving low, high, mid in order of first
  // appearance; sorted by name, "high" would be at index 0 instead of 1.
  ASSERT_EQ(gallery->GetItemCount(), 3);
  EXPECT_EQ(std::string(gallery->GetItem(1)->GetCaption()), "high");
  source.row.clear();
  // Gives each digit from 0 to 9 twice, in falling order. After sorting, index 1 holds the second
  // "0", which shows that duplicates stay.
  for (int i = 20; i > 0; --i) source.row.push_back(std::to_string(i % 10).c_str());
  box.SetField(false, false, 3, FindObservationValues, FindOpEqual);
  gallery = dynamic_cast<CXTPControlGallery*>(Control(FindPickerGallery));
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->GetItemCount(), 20);
  EXPECT_EQ(std::string(gallery->GetItem(1)->GetCaption()), "0");
  // Twenty rows by the same rule would need 20 * 22 + 4 = 444 pixels, so the height stops at 300.
  EXPECT_EQ(gallery->GetHeight(), 300) << "a long list scrolls";

  // Without a field a click opens nothing.
  box.SetField(true, false, -1, FindObservationIdColumn, FindOpEqual);
  EXPECT_EQ(box.GetValuePopup(), nullptr);
}

TEST_F(FindItemComboBoxTest, TypingTellsTheParentAndAClickOnTheArrowOpensThePopup) {
  // Typing is imitated by the notification a combo box sends to its parent; it has to come back to
  // the parent as the value-changed message.
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(1087, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
  EXPECT_EQ(parent.told, std::vector<int>{1087});
  source.ids = {"x"};
  box.SetField(true, false, 1, FindObservationIdColumn, FindOpEqual);
  // A click into the text is for typing: no popup takes the keys.
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 8));
  // SetField left the popup to be built later, and the flag stays set until something needs the
  // popup.
  EXPECT_TRUE(box.RebuildPopup) << "a click into the text built the popup";
  EXPECT_TRUE(driver.PopupMenus().empty());
  EXPECT_EQ(CWnd::GetFocus(), &box);
  CRect client;
  box.GetClientRect(&client);
  // The arrow is at the right end, so the click is placed from the real client width.
  box.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.right - 4, 8));
  EXPECT_FALSE(box.RebuildPopup) << "the click on the arrow built the popup";
  ASSERT_FALSE(driver.PopupMenus().empty());
}

}  // namespace
