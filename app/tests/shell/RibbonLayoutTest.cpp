/*
 * Opens the program's main frame under a headless window driver and compares the ribbon,
 * application menu, context menus and their texts with expected ids, captions, order and pictures.
 * Tests built on the fixture call OpenFrame first and then walk from tab to group to control, or
 * through a popup's command bar; its static helper Controls flattens a control list into strings,
 * so one vector comparison covers order, count, caption and kind. Tests of right-click menus swap
 * in a recording popup handler, whose results land in file-level globals, and put the previous
 * handler back before they check anything. Command texts are read straight from the string
 * resources, without a frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <typeinfo>

#include "app/core/MainWindow.h"
#include "app/lists/OzmiraListView.h"
#include "app/plottasks/PlotGalleries.h"
#include "app/plottasks/ReportControls.h"
#include "app/shell/mainframe/ApplyPredSetComboBox.h"
#include "app/shell/mainframe/MainFrame.h"
#include "app/shell/mainframe/RibbonLayout.h"
#include "app/tests/core/ShellTestSupport.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CMenu.h"
#include "platform/toolkit/commandbars/XTPCommandBar.h"
#include "platform/toolkit/commandbars/XTPCommandBars.h"
#include "platform/toolkit/commandbars/XTPControl.h"
#include "platform/toolkit/commandbars/XTPControlComboBox.h"
#include "platform/toolkit/commandbars/XTPControlGallery.h"
#include "platform/toolkit/commandbars/XTPImageManager.h"
#include "platform/toolkit/commandbars/XTPRibbonBar.h"
#include "platform/win/Resources.h"
#include "platform/window/CWinApp.h"
#include "platform/window/headless/Driver.h"

namespace {

// Fixed answers for SetMailAvailability, so that what the Send item offers is decided by the test
// and not by the machine it runs on.
bool NoMail() { return false; }
bool WithMail() { return true; }

class RibbonLayoutTest : public ::testing::Test {
protected:
  // Runs before the frame exists, so LoadFrame already finds the registry key, program name and
  // mail answer set here. The name matters to the results: captions such as "Exit Ozmira" and the
  // tip "Ozmira Button" are compared literally.
  void SetUp() override {
    app.SetRegistryKey("OzmiraRibbonLayoutTest");
    OvSetAppName("Ozmira");
    // The call hands back the function it replaces; TearDown needs it, since the setting is not
    // part of the fixture and would otherwise carry over into later tests.
    previousMail = ribbonlayout::SetMailAvailability(&NoMail);
  }
  void TearDown() override {
    // frame stays null in a test that never opened one. The window is destroyed first, while app
    // still points to it, and only then is m_pMainWnd cleared, so app is not left with a pointer
    // to a destroyed window.
    if (frame != nullptr) frame->DestroyWindow();
    app.m_pMainWnd = nullptr;
    ribbonlayout::SetMailAvailability(previousMail);
    OvSetAppName(nullptr);
  }
  // A fatal assertion in a helper ends only the helper, not the test that called it. That is why
  // callers wrap this in ASSERT_NO_FATAL_FAILURE; without the wrapper they would go on and use a
  // frame that failed to load.
  void OpenFrame() {
    // Stored in the member before LoadFrame is checked, so TearDown still destroys the frame when
    // loading fails.
    frame = new CMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
  }
  // Dereferences frame and its ribbon without a check, so it may be called only after OpenFrame
  // has succeeded.
  CXTPRibbonBar& Ribbon() const { return *frame->GetRibbonBar(); }
  CXTPCommandBar* ApplicationMenu() const { return Ribbon().GetSystemButton()->GetCommandBar(); }

  // "id caption" of each control of bar, with "[popup]" for the kinds
  // that open a popup.
  static std::vector<std::string> Controls(CXTPControls* controls) {
    // Captions are kept raw: "&" marks and trailing spaces stay in, and an empty caption leaves
    // just the id and the space. A split button 57607 captioned "&Print" gives "57607 &Print
    // [popup]", while a plain button 32774 without a caption gives "32774 ".
    std::vector<std::string> lines;
    for (int i = 0; i < controls->GetCount(); ++i) {
      CXTPControl* c = controls->GetAt(i);
      std::string line = std::to_string(c->GetID()) + " " + c->GetCaption().str();
      const XTPControlType type = c->GetType();
      // Only these three kinds get the mark. A label or combo box is listed without it, so a
      // change of kind between plain and drop-down shows up as a changed string.
      if (type == xtpControlPopup || type == xtpControlButtonPopup || type == xtpControlSplitButtonPopup)
        line += " [popup]";
      lines.push_back(line);
    }
    return lines;
  }

  // Members are built in this order and destroyed in reverse: app goes before the driver, and the
  // driver before the folders. The order of declaration therefore has to stay as it is wherever
  // one of them relies on an earlier one.
  ScopedShellFolders folders;
  ui::test::Driver driver;
  CWinApp app{"Ozmira"};
  CMainFrame* frame = nullptr;
  ribbonlayout::MailAvailability previousMail = nullptr;
};

// One group of a tab: its id and caption and its controls, "id caption" in
// order.
struct GroupRow {
  int tab;
  // Zero for several groups, even within one tab: tab 32948 has "Editing" and "Report" both under
  // 0. The id alone does not identify a row, so the caption takes part in the lookup too.
  int group;
  const char* caption;
  std::vector<std::string> controls;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter, so a
// failing row reads "32951/Clipboard" instead of a dump of bytes.
void PrintTo(const GroupRow& row, std::ostream* os) { *os << row.tab << "/" << row.caption; }

// Each row becomes a test of its own. Captions must match exactly, down to the trailing space of
// "Labels " and the empty captions of 32774 and 32786. A group's id may equal that of one of its
// controls, as 57637 does for Clipboard and Paste.
const GroupRow kGroups[] = {
    {32951, 57637, "Clipboard", {"57635 Cut", "57634 Copy", "57637 Paste", "57643 Undo", "57644 Redo"}},
    {32951, 32930, "Report", {"32908 Labels ", "32924 Color by", "32922 Prediction sets", "32934 Refresh",
                              "29383 Edit with [popup]"}},
    {32951, 57696, "Font", {"29223 Format", "29321 Font", "29322 Font Size", "29001 Bold", "29002 Italic",
                            "29003 Underline", "29323 Text Color [popup]", "29219 Insert Image"}},
    {32951, 29193, "Paragraph", {"29199 Unordered List", "29196 Ordered List", "29197 Decrease Indent",
                                 "29192 Increase Indent", "29194 Align Left", "29193 Center", "29195 Align Right"}},
    {32951, 0, "", {"32923 Templates [popup]"}},
    {32947, 32793, "Filter", {"32826 Change Spectral Filter [popup]"}},
    {32947, 32792, "Model", {"32920 Select model [popup]", "129 Select Active Phase [popup]"}},
    {32947, 32795, "Modify the model", {"32795 &Change model...", "32854 Change objective [popup]",
                                        "32856 Change transform [popup]",
                                        "32855 Change scaling [popup]", "32798 Re-include observations",
                                        "32853 Autofit", "32852 Add component", "32859 Remove component"}},
    {32950, 0, "Predictions", {"32921 Add", "32926 Delete"}},
    {32949, 32836, "Observation level Batch Control Charts",
     {"32875 Scores", "32873 Hotelling's T2 Range", "32872 Distance to Model", "32874 Observed vs. Predicted",
      "32876 Variable Trend"}},
    {32949, 32891, "Observation plots", {"32891 Scores [popup]", "32881 Hotelling's T2 Range",
                                         "32879 Distance to Model", "32887 Observed vs. Predicted",
                                         "32886 Residuals Normal Probability [popup]", "32883 Loadings Bi Plot"}},
    {32949, 32892, "Spectral plots", {"32892 Spectrum [popup]", "32894 Wavelength Correlation [popup]"}},
    {32949, 32885, "Variable plots", {"33058 Batch Variable Importance", "32885 Loadings [popup]",
                                      "32878 Coefficients", "32895 S-Plot", "32899 VIP [popup]",
                                      "32897 Variable Trend"}},
    {32949, 32880, "Model plots", {"32880 Goodness of Fit", "32900 X/Y Overview"}},
    {32949, 33026, "Spreadsheets", {"33026 Dataset", "33035 Predictionset [popup]",
                                    "33022 Classification list [popup]", "33084 Descriptive Statistics"}},
    {32948, 12695, "Select and zoom", {"12653 Select [popup]", "12666 Zoom [popup]", "12667 Zoom out"}},
    {32948, 33037, "View as", {"33031 Line", "33024 Column", "33037 Scatter", "33018 3D Scatter", "59410 List",
                               "33028 Histogram"}},
    {32948, 0, "Editing", {"33082 Sort [popup]", "57636 Find", "33034 Settings", "32773 Add and Remove Series"}},
    {32948, 0, "Report", {"33076 Update plot in report", "32990 Add to report"}},
    {33002, 33003, "Create from Selection", {"32778 Line", "32776 Column", "32785 Scatter", "32781 Scatter 2D",
                                             "32783 Scatter 3D", "33091 Histogram", "32780 List"}},
    {33002, 33004, "Drilldown Plots", {"32791 Spectrum", "32774 ", "32786 ", "32898 Variable Average"}},
    {33002, 33005, "Modify the Model", {"32796 Exclude and Refit", "32797 Group Differences"}},
    {32952, 0, "Format Rows", {"33017 Variable Name (Primary)", "32935 Variable Name (Secondary)",
                               "32812 Exclude Row", "32848 Include Row"}},
    {32952, 0, "Format Columns", {"32865 Observation Name", "32919 Continuous Data", "32916 Categorical Data",
                                  "32811 Exclude Column", "32953 Batch ID", "32954 Phase ID"}},
    {32952, 0, "Commands", {"32809 Clear Formatting", "32810 Transpose", "32808 Auto Format"}},
    {32952, 0, "Close", {"33088 Close Format Spreadsheet View"}},
};

// Combines the fixture with a table row as parameter, so each row opens a fresh frame and a broken
// group fails alone.
class RibbonGroups : public RibbonLayoutTest, public testing::WithParamInterface<GroupRow> {};

TEST_P(RibbonGroups, EachGroupHoldsItsControlsInOrder) {
  const GroupRow& row = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPRibbonTab* tab = Ribbon().FindTab(row.tab);
  ASSERT_NE(nullptr, tab);
  CXTPRibbonGroup* group = nullptr;
  // Searches by id and caption together, because FindGroup with id 0 could not tell such groups
  // apart. The loop stops at the first match.
  for (int g = 0; g < tab->GetGroups()->GetCount() && group == nullptr; ++g) {
    CXTPRibbonGroup* candidate = tab->GetGroups()->GetAt(g);
    if (candidate->GetID() == row.group && candidate->GetCaption() == row.caption) group = candidate;
  }
  ASSERT_NE(nullptr, group) << "no group " << row.group << " " << row.caption;
  // Comparing whole vectors catches a missing, added, moved or renamed control alike.
  EXPECT_EQ(row.controls, Controls(group->GetControls()));
}

INSTANTIATE_TEST_SUITE_P(Tabs, RibbonGroups, testing::ValuesIn(kGroups));

// The tab tables of the ribbon's layout, transcribed by
// reference/ribbon_groups.py into data/ribbon_groups.tsv: per tab, its
// groups in order, each "group id caption" with its controls "id caption"
// ("id ?" where only the kind is named), "[popup]" for drop-downs and split
// buttons.
struct TranscribedGroup {
  // The group's id and caption joined by a space, "32793 Filter"; a group with neither id nor
  // caption reads "0 ".
  std::string head;
  std::vector<std::string> controls;
};
using TranscribedTabs = std::map<int, std::vector<TranscribedGroup>>;

// Each line carries six tab-separated fields: tab id, group id, group caption, control id, control
// caption and a flag that is "1" for a popup. A line of 32947, 32793, Filter, 32826, Change
// Spectral Filter, 1 adds "32826 Change Spectral Filter [popup]" to the group "32793 Filter" of
// tab 32947.
TranscribedTabs ReadTranscribedTabs() {
  TranscribedTabs tabs;
  // A file that cannot be opened raises no error here: the loop never runs and the map comes back
  // empty, which the caller notices by its size.
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/ribbon_groups.tsv");
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    // Skips blank or malformed lines. Empty fields in the middle are kept, but getline yields no
    // cell after a final tab, so a line whose last field is empty counts five and is dropped; the
    // flag must always be written out.
    if (fields.size() != 6) continue;
    // The first use of a tab id creates its empty list. stoi throws if the field does not start
    // with a number, which fails the test that reads the file.
    std::vector<TranscribedGroup>& groups = tabs[std::stoi(fields[0])];
    const std::string head = fields[1] + " " + fields[2];
    // A line is compared only with the group before it, so a group's lines must stand together.
    // The same head turning up again after another group starts a second group.
    if (groups.empty() || groups.back().head != head) groups.push_back({head, {}});
    groups.back().controls.push_back(fields[3] + " " + fields[4] + (fields[5] == "1" ? " [popup]" : ""));
  }
  return tabs;
}

// Goes through the transcribed tabs by ascending id, as the map sorts them, so it says nothing of
// the order of the tabs on screen; groups and controls are compared by position within each tab.
TEST_F(RibbonLayoutTest, EveryTabHoldsTheGroupsAndControlsOfTheTranscribedTables) {
  const TranscribedTabs expected = ReadTranscribedTabs();
  // Checked before the frame opens: with an empty map the loop below would have nothing to compare
  // and the test would pass without testing anything.
  ASSERT_EQ(7u, expected.size()) << "data/ribbon_groups.tsv is missing or damaged";
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  for (const auto& [tabId, groups] : expected) {
    CXTPRibbonTab* tab = Ribbon().FindTab(tabId);
    ASSERT_NE(nullptr, tab) << tabId;
    // The ribbon's groups, the groups the update rules add on demand left
    // out (the tab row has not been updated yet, so there are none).
    std::vector<TranscribedGroup> actual;
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      // Built in the same form as the heads read from the file, so the two can be compared as
      // plain strings.
      TranscribedGroup row{std::to_string(group->GetID()) + " " + group->GetCaption().str(),
                           Controls(group->GetControls())};
      actual.push_back(row);
    }
    // Fatal, because the loop below uses one index for both vectors and would run past the end of
    // the shorter one. The control counts are checked the same way before their loop.
    ASSERT_EQ(groups.size(), actual.size()) << "groups of tab " << tabId;
    for (size_t g = 0; g < groups.size(); ++g) {
      EXPECT_EQ(groups[g].head, actual[g].head) << "tab " << tabId << " group " << g;
      ASSERT_EQ(groups[g].controls.size(), actual[g].controls.size()) << groups[g].head;
      for (size_t c = 0; c < groups[g].controls.size(); ++c) {
        const std::string& want = groups[g].controls[c];
        const std::string& have = actual[g].controls[c];
        // For "32774 ?" the mark is found at position 5, and the first 6 characters, "32774 ", are
        // compared. Keeping the space in makes the whole id count: 327741 would not match. A real
        // caption that contained " ?" would also be taken for an unknown one.
        const size_t unknown = want.find(" ?");
        if (unknown == std::string::npos) {
          EXPECT_EQ(want, have) << groups[g].head;
        } else {
          // The caption is the string resource's: only the id and the kind.
          EXPECT_EQ(want.substr(0, unknown + 1), have.substr(0, unknown + 1)) << groups[g].head;
          // The popup mark stands behind the caption, outside the compared prefix, so its presence
          // is compared on its own.
          EXPECT_EQ(want.find("[popup]") != std::string::npos, have.find("[popup]") != std::string::npos)
              << groups[g].head << ": " << have;
        }
      }
    }
  }
}

// The description a button shows when the pointer rests on it: the
// spreadsheet, presentation and marked-points commands' own texts.
// The report view's own commands have their short names after the line
// feed of their texts, as menus, tips and the context menu take them.
TEST(ReportCommandTexts, EachCommandHasItsShortName) {
  // These texts come from the string resources alone, so the test needs neither fixture nor frame.
  const std::pair<unsigned, const char*> commands[] = {{29213, "View in Browser"},
                                                       {29218, "Insert Hyperlink"},
                                                       {29202, "Show tags"},
                                                       {29250, "Report Properties"},
                                                       {29200, "Apply Stylesheet"}};
  for (const auto& [id, name] : commands) {
    const char* text = OvFindStringResource(id);
    ASSERT_NE(text, nullptr) << id;
    const std::string whole(text);
    // Everything after the first line feed counts as the short name, so a text "Shows the
    // tags\nShow tags" passes for "Show tags", and a second line feed would make the comparison
    // fail. A text without any stops the test, since feed + 1 would otherwise wrap round to 0 and
    // compare the whole text.
    const std::size_t feed = whole.find('\n');
    ASSERT_NE(feed, std::string::npos) << id;
    EXPECT_EQ(whole.substr(feed + 1), name) << id;
  }
}

TEST_F(RibbonLayoutTest, TheSpreadsheetButtonsDescribeWhatTheyDo) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  struct Description {
    int tab, id;
    const char* caption;
    const char* text;
  };
  // Each row names only the tab and the control, not the group, so a control may move between
  // groups of its tab without touching this table; its place is checked by the group tests.
  const Description descriptions[] = {
      {32949, 33026, "Dataset", "View the dataset spreadsheet."},
      {32949, 33084, "Descriptive Statistics", "View the Descriptive Statistics list."},
      {32948, 59410, "List", "View as a spreadsheet."},
      {32947, 32798, "Re-include observations", "Re-include all observations that are excluded in the model."},
      {33002, 32796, "Exclude and Refit",
       "Exclude the selected points and refit the model. The report and all plots will be updated with the updated "
       "model."},
      {33002, 32797, "Group Differences",
       "Investigate group differences between selected points and the not selected points or between two groups of "
       "selected points."},
      {33002, 32791, "Spectrum", "Spectrum Plot"},
      {33002, 32898, "Variable Average",
       "The variable average plot displays the variable average for the selected variables."},
      {32952, 33017, "Variable Name (Primary)",
       "A row with unique labels containing the variable names. This name will by default be displayed in plots."},
      {32952, 32935, "Variable Name (Secondary)",
       "A row with labels containing the variable names. This is an alternate variable name and can be used to be "
       "displayed in plots."},
      {32952, 32812, "Exclude Row", "Exclude a row. Excluded rows will not be imported."},
      {32952, 32848, "Include Row", "Include rows that have been excluded or clear rows marked as variable names."},
      {32952, 32865, "Observation Name",
       "A column containing the names of the observations. Observation names can be displayed in plots."},
      {32952, 32919, "Continuous Data",
       "Continuous measurements such as temperature, costs, pressures etc. These columns can only contain numbers."},
      {32952, 32916, "Categorical Data",
       "Categorical measurements that can only take some values (levels) and are expressed as numbers or text, for "
       "example color, gender, and rating. There must be several observations in each level."},
      {32952, 32811, "Exclude Column", "Exclude a column. Excluded columns will not be imported."},
      {32952, 32809, "Clear Formatting", "Clears the formatting of the spreadsheet."},
      {32952, 32810, "Transpose", "Transpose the spreadsheet."},
      {32952, 32808, "Auto Format",
       "Automatically identify observation and variable names, categorical and continuous data in the spreadsheet."},
      {32952, 33088, "Close Format Spreadsheet View",
       "Close the 'Format Spreadsheet' view. You will be prompted to save the dataset if changes have been made."},
  };
  for (const Description& d : descriptions) {
    CXTPRibbonTab* tab = Ribbon().FindTab(d.tab);
    ASSERT_NE(nullptr, tab) << d.tab;
    CXTPControl* control = nullptr;
    // Asks the groups in turn and stops at the first that knows the id. Should a tab hold the same
    // id twice, only the control in the earlier group is looked at.
    for (int g = 0; g < tab->GetGroups()->GetCount() && control == nullptr; ++g)
      control = tab->GetGroups()->GetAt(g)->FindControl(d.id);
    ASSERT_NE(nullptr, control) << d.id;
    EXPECT_EQ(d.caption, control->GetCaption().str()) << d.id;
    EXPECT_EQ(d.text, control->GetDescription().str()) << d.id;
  }
}

// Every button of every group shows a picture at both sizes the ribbon
// draws (its large and its small look), and every group has a picture to
// fold into (its own or a control's). Labels, galleries and the model
// summary show no picture.
TEST_F(RibbonLayoutTest, EveryButtonOfEveryGroupHasItsPictureAtBothSizes) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPImageManager* images = frame->GetCommandBars()->GetImageManager();
  // Tells whether an icon exists at this width and has at least one pixel that is not fully
  // transparent. The top byte of a pixel is its alpha, so 0x00FFFFFF does not count and 0x01000000
  // does; an icon that exists but is blank is reported like a missing one.
  auto inked = [images](int id, int width) {
    const CXTPImageManagerIcon* icon = images->GetImage(static_cast<UINT>(id), width);
    if (icon == nullptr) return false;
    for (std::uint32_t p : icon->GetPixels())
      if ((p >> 24) != 0) return true;
    return false;
  };
  for (int t = 0; t < Ribbon().GetTabCount(); ++t) {
    CXTPRibbonTab* tab = Ribbon().GetTab(t);
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPRibbonGroup* group = tab->GetGroups()->GetAt(g);
      // Starts with the group's own icon and is widened below by any control's large one, since
      // either is enough for the folded group.
      bool groupPicture = inked(group->GetIconId(), 32);
      for (int i = 0; i < group->GetCount(); ++i) {
        CXTPControl* c = group->GetAt(i);
        // Besides labels and galleries this leaves out controls without an id or a caption, such
        // as 32774 and 32786 of the drilldown group. What is skipped here cannot supply the
        // group's picture either.
        if (c->GetType() == xtpControlLabel || dynamic_cast<CXTPControlGallery*>(c) != nullptr ||
            c->GetID() <= 0 || c->GetCaption().IsEmpty())
          continue;
        // Non-fatal, so a single run lists each missing picture with its tab, group and size. The
        // icon id is asked for, not the command id, as the two may differ: About is 57664 but uses
        // icon 32847.
        for (int width : {16, 32})
          EXPECT_TRUE(inked(c->GetIconId(), width))
              << "tab " << tab->GetID() << " group " << group->GetCaption().str() << ": " << c->GetID() << " "
              << c->GetCaption().str() << " at " << width;
        groupPicture = groupPicture || inked(c->GetIconId(), 32);
      }
      // A group without controls passes without a picture. One that holds only skipped controls
      // does not, and needs an icon of its own.
      EXPECT_TRUE(groupPicture || group->GetCount() == 0)
          << "tab " << tab->GetID() << " group " << group->GetID() << " " << group->GetCaption().str();
    }
  }
  // The tab row's About and the Quick Access controls too.
  for (UINT id : {57664u, 32818u, 57607u}) {
    // Looks in three places, each only when the one before found nothing: what the ribbon itself
    // reports as reachable, then the tab row's controls, then the Quick Access ones. Only the 16
    // pixel picture is required of these.
    CXTPControl* c = Ribbon().FindReachable(id);
    if (c == nullptr)
      for (int i = 0; i < Ribbon().GetControls()->GetCount(); ++i)
        if (Ribbon().GetControls()->GetAt(i)->GetID() == static_cast<int>(id)) c = Ribbon().GetControls()->GetAt(i);
    if (c == nullptr)
      for (int i = 0; i < Ribbon().GetQuickAccessControls()->GetCount(); ++i)
        if (Ribbon().GetQuickAccessControls()->GetAt(i)->GetID() == static_cast<int>(id))
          c = Ribbon().GetQuickAccessControls()->GetAt(i);
    ASSERT_NE(c, nullptr) << id;
    EXPECT_TRUE(inked(c->GetIconId(), 16)) << id;
  }
}

TEST_F(RibbonLayoutTest, TheReportGroupHoldsTheDocumentWideControlsAndThePlotsTabTheGalleries) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPRibbonGroup* report = Ribbon().FindTab(32951)->FindGroup(32930);
  ASSERT_NE(nullptr, report);
  CXTPControl* labels = report->FindControl(32908);
  // dynamic_cast of a null pointer yields null, so this one assertion covers both a missing
  // control and one of the wrong class, and the lines after it may use the pointer. The two combo
  // boxes below are checked the same way.
  ASSERT_NE(nullptr, dynamic_cast<ReportLabelComboBox*>(labels));
  EXPECT_EQ(200, labels->GetWidth());
  EXPECT_EQ("Labels ", labels->GetCaption().str());
  CXTPControl* colours = report->FindControl(32924);
  ASSERT_NE(nullptr, dynamic_cast<ReportColorByComboBox*>(colours));
  EXPECT_EQ(200, colours->GetWidth());
  CXTPControl* sets = report->FindControl(32922);
  ASSERT_NE(nullptr, dynamic_cast<ApplyPredSetComboBox*>(sets));
  EXPECT_EQ(200, sets->GetWidth());
  // No plain combo box stands in for one of the richer ones anywhere on
  // the tabs.
  for (int t = 0; t < Ribbon().GetTabCount(); ++t) {
    CXTPRibbonTab* tab = Ribbon().GetTab(t);
    for (int g = 0; g < tab->GetGroups()->GetCount(); ++g) {
      CXTPControls* controls = tab->GetGroups()->GetAt(g)->GetControls();
      for (int i = 0; i < controls->GetCount(); ++i) {
        CXTPControl* c = controls->GetAt(i);
        // typeid compares the exact class of the object. A dynamic_cast would not do here, because
        // it also succeeds for classes derived from CXTPControlComboBox, which are the ones
        // allowed.
        EXPECT_NE(typeid(CXTPControlComboBox), typeid(*c)) << "plain combo box " << c->GetID();
      }
    }
  }
  // Scores and Loadings open their galleries, resizable both ways.
  CXTPRibbonTab* plots = Ribbon().FindTab(32949);
  // The group id comes first, then the button's. They are the same number in both pairs, because
  // each of these groups carries the id of its gallery button.
  const std::pair<int, int> galleries[] = {{32891, 32891}, {32885, 32885}};
  for (const auto& [groupId, id] : galleries) {
    CXTPControl* button = plots->FindGroup(groupId)->FindControl(id);
    ASSERT_NE(nullptr, button) << id;
    EXPECT_EQ(xtpControlSplitButtonPopup, button->GetType()) << id;
    ASSERT_NE(nullptr, button->GetCommandBar()) << id;
    // The popup holds the gallery and nothing else, which is what allows taking item 0 below.
    ASSERT_EQ(1, button->GetCommandBar()->GetControls()->GetCount()) << id;
    CXTPControl* gallery = button->GetCommandBar()->GetControls()->GetAt(0);
    if (id == 32891) {
      EXPECT_NE(nullptr, dynamic_cast<ScoresControlGallery*>(gallery));
    } else {
      EXPECT_NE(nullptr, dynamic_cast<LoadingsControlGallery*>(gallery));
    }
    // Establishes the type that the two static_casts after it rely on; the EXPECTs above do not
    // stop the test when they fail.
    ASSERT_NE(nullptr, dynamic_cast<CXTPControlGallery*>(gallery)) << id;
    EXPECT_TRUE(static_cast<CXTPControlGallery*>(gallery)->IsResizable(TRUE)) << id;
    EXPECT_TRUE(static_cast<CXTPControlGallery*>(gallery)->IsResizable(FALSE)) << id;
  }
}

TEST_F(RibbonLayoutTest, TheTabsComeInOrderAndMarkedPointsIsContextual) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  std::vector<int> tabs;
  for (int i = 0; i < Ribbon().GetTabCount(); ++i) tabs.push_back(Ribbon().GetTab(i)->GetID());
  // The order on screen, which is not numerical. Comparing the whole list also fails on an extra
  // or a missing tab, which the lookups by id in the other tests would not notice for an extra
  // one.
  EXPECT_EQ((std::vector<int>{32951, 32947, 32950, 32949, 32948, 33002, 32952}), tabs);
  CXTPRibbonTab* marked = Ribbon().FindTab(33002);
  EXPECT_EQ(xtpRibbonTabContextColorGreen, marked->GetContextColor());
  EXPECT_EQ("Actions", marked->GetContextCaption());
  CXTPControl* about = Ribbon().GetControls()->FindControl(57664);
  ASSERT_NE(nullptr, about);
  // The flags are a bit set, so the one of interest is masked out and other flags may be set
  // beside it.
  EXPECT_NE(0u, about->GetFlags() & xtpFlagRightAlign);
  EXPECT_EQ(32847, about->GetIconId());
}

TEST_F(RibbonLayoutTest, TheApplicationMenuTurnsItsItemsIntoPagesAndNamesTheProgram) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  EXPECT_EQ("Ozmira Button", Ribbon().GetSystemButton()->GetTooltip());
  // Send has no "[popup]" here because the fixture answers that there is no mail; with mail the
  // same item opens a page, as the next test shows.
  EXPECT_EQ((std::vector<std::string>{"57600 &New", "57601 &Open", "32818 &Save", "32819 Save &As [popup]",
                                      "57607 &Print [popup]", "32820 Send", "33063 Templates [popup]",
                                      "57602 &Close", "57616 Recent Files", "33027 Ozmira options",
                                      "57665 Exit Ozmira"}),
            Controls(ApplicationMenu()->GetControls()));
  // Each page is headed by its label, then the items of its menu.
  struct Page {
    int id;
    std::vector<std::string> items;
  };
  // The leading entry with id 0 is the heading label. An item's own command may come back on its
  // page under another caption: 32819 is "Save &As" in the menu and "Save project &as" on the
  // page.
  const Page pages[] = {
      {32819, {"0 Save as", "32819 Save project &as", "33052 Save as a &report", "32932 Save as a template",
               "33064 Save plot or list as"}},
      {57607, {"0 Preview and print", "57607 &Print", "57606 P&rint Setup...", "57609 Print Pre&view"}},
      {33063, {"0 Manage templates", "32993 Import", "32992 Delete", "32996 Restore", "33000 Templates folder"}},
  };
  for (const Page& page : pages) {
    CXTPControl* item = ApplicationMenu()->GetControls()->FindControl(page.id);
    ASSERT_NE(nullptr, item);
    ASSERT_NE(nullptr, item->GetCommandBar()) << page.id;
    EXPECT_EQ(page.items, Controls(item->GetCommandBar()->GetControls())) << page.id;
    EXPECT_EQ(CSize(32, 32), item->GetCommandBar()->GetIconSize());
  }
  EXPECT_EQ(xtpControlSplitButtonPopup, ApplicationMenu()->GetControls()->FindControl(32819)->GetType());
  EXPECT_NE(0u, ApplicationMenu()->GetControls()->FindControl(33063)->GetFlags() & xtpFlagManualUpdate);
}

TEST_F(RibbonLayoutTest, WithMailTheSendItemOpensTheMailPageWhosePowerPointOptionsIsAHeading) {
  // Must come before OpenFrame, so that the menu is built with mail available. The returned
  // function, NoMail, is dropped on purpose: TearDown restores the one that SetUp saved.
  ribbonlayout::SetMailAvailability(&WithMail);
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPControl* send = ApplicationMenu()->GetControls()->FindControl(32820);
  ASSERT_NE(nullptr, send);
  ASSERT_NE(nullptr, send->GetCommandBar());
  EXPECT_EQ((std::vector<std::string>{"0 Send by e-mail", "57612 Send Report by E-Mail",
                                      "32822 Send Templates by E-Mail", "33093 Send to Microsoft PowerPoint [popup]"}),
            Controls(send->GetCommandBar()->GetControls()));
  CXTPControl* powerPoint = send->GetCommandBar()->GetControls()->FindControl(33093);
  EXPECT_EQ(xtpControlSplitButtonPopup, powerPoint->GetType());
  CXTPControl* options = powerPoint->GetCommandBar()->GetControls()->FindControl(33098);
  ASSERT_NE(nullptr, options);
  EXPECT_EQ(xtpControlLabel, options->GetType()) << "a heading, not a command";
}

TEST_F(RibbonLayoutTest, TheContextMenusAndTheMiniToolbarAreRegisteredUnderTheirIds) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  CXTPCommandBarsContextMenus* menus = frame->GetCommandBars()->GetContextMenus();
  // 199 is the mini tool bar's id among the registered bars. The same number appears below as the
  // id of the control "C&reate from selection" inside the plot menu, so it has to be read by where
  // it is used.
  CXTPCommandBar* mini = menus->FindCommandBar(199);
  ASSERT_NE(nullptr, mini);
  EXPECT_EQ((std::vector<std::string>{"12653 &Select [popup]", "12666 &Zoom [popup]", "12667 Zoo&m out",
                                      "33074 &View As [popup]", "33082 S&ort [popup]"}),
            Controls(mini->GetControls()));
  EXPECT_EQ(180, mini->GetWidth());
  // These are looked up by id and compared by title only; the plot menu's entries are then checked
  // in full.
  const std::pair<UINT, const char*> menusById[] = {
      {175, "Plot Context Menu"}, {172, "List Context Menu"}, {130, "Plot 3D Context Menu"}};
  for (const auto& [id, title] : menusById) {
    CXTPCommandBar* menu = menus->FindCommandBar(id);
    ASSERT_NE(nullptr, menu) << id;
    EXPECT_EQ(title, menu->GetTitle());
  }
  EXPECT_EQ((std::vector<std::string>{"57634 &Copy", "33093 S&end to Microsoft PowerPoint [popup]",
                                      "32990 Add &to report", "33076 &Update plot in report",
                                      "199 C&reate from selection [popup]", "57604 Save &as...", "57607 &Print...",
                                      "12670 Format a&xes...", "12671 Format &header and footer...",
                                      "12672 Format p&lot area...", "12673 Save as &default plot settings",
                                      "12674 Save plot settin&gs as...", "12676 S&witch plot settings..."}),
            Controls(menus->FindCommandBar(175)->GetControls()));
}

// What a right click on a list shows, as the menu handler gets it: the
// mini tool bar's items, then the list's popup bar, whose "Create from
// selection" is a drop-down of the kinds of window it makes (a plain item
// of that number runs nothing).
struct RltShownMenu {
  // Counts the calls of the handler, so a test can tell one menu from none or from two shown in a
  // row; the lists below hold the last menu only. Entries are stored by caption, as in "&Select>"
  // for a drop-down.
  int count = 0;
  std::vector<std::string> items;  // "id" or "id>" for a drop-down, "-" for a line
  std::vector<UINT> createItems;   // the drop-down of 199
};
// The handler is a free function with a fixed signature and has nowhere else to leave its result.
// A test assigns a fresh value before each showing so that an earlier count does not add up.
RltShownMenu g_rltShown;

// The commands of a menu and of its sub-menus, in the order shown.
void RltCommandsOf(const CMenu& menu, std::vector<UINT>& commands) {
  // Goes depth first: an entry with a sub-menu is replaced, at its place, by that sub-menu's
  // commands and adds no id of its own. Separators are left out.
  for (int k = 0; k < menu.GetMenuItemCount(); ++k) {
    if (CMenu* sub = menu.GetSubMenu(k))
      RltCommandsOf(*sub, commands);
    else if (!(menu.GetMenuState(static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR))
      commands.push_back(menu.GetMenuItemID(k));
  }
}

// Takes the place of showing the menu: it copies out what it needs during the call, so nothing
// depends on the menu still existing when the test looks at the result.
int RltRecordMenu(CMenu* menu, UINT, int, int, CWnd*) {
  ++g_rltShown.count;
  g_rltShown.items.clear();
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      g_rltShown.items.push_back("-");
      continue;
    }
    CMenu* sub = (state & MF_POPUP) ? menu->GetSubMenu(i) : nullptr;
    CString text;
    menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    g_rltShown.items.push_back(text.str() + (sub != nullptr ? ">" : ""));
    // Compares only the start of the caption, as its ending depends on whether points are marked.
    // If no such drop-down is present, createItems keeps its former content, hence the reset in
    // the test.
    if (sub != nullptr && text.Find("C&reate") == 0) {
      g_rltShown.createItems.clear();
      RltCommandsOf(*sub, g_rltShown.createItems);
    }
  }
  return 0;
}

TEST_F(RibbonLayoutTest, AListsContextMenuIsTheMiniToolBarWithTheListBarWhoseCreateDropsDown) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  g_rltShown = RltShownMenu();
  const OvPopupMenuHandler previous = OvSetPopupMenuHandler(&RltRecordMenu);
  OzmiraListView view;
  view.ShowListContextMenu(120, 80);
  // Put back straight after the call and ahead of the first assertion: a fatal one returns from
  // the test and would leave the recorder installed for those that follow.
  OvSetPopupMenuHandler(previous);
  ASSERT_EQ(1, g_rltShown.count);
  const std::vector<std::string>& items = g_rltShown.items;
  // Guards the access to items[0] and prints the whole list when it fails.
  ASSERT_GE(items.size(), 5u) << ::testing::PrintToString(items);
  EXPECT_EQ("&Select>", items[0]) << "the mini tool bar's items come first";
  EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "Loc&k column")) << ::testing::PrintToString(items);
  // Captioned "Create from selection" while points are marked, else "Create".
  EXPECT_NE(items.end(), std::find_if(items.begin(), items.end(), [](const std::string& item) {
              // rfind with position 0 tests only for a match at the very start. Because it is
              // evaluated first, back() is not called on an empty caption.
              return item.rfind("C&reate", 0) == 0 && item.back() == '>';
            })) << ::testing::PrintToString(items);
  // The whole series' windows, then those of the marked points.
  EXPECT_EQ((std::vector<UINT>{32779, 32777, 32775, 32784, 32780, 32778, 32776, 32785, 32781, 32783, 33091}),
            g_rltShown.createItems);
}

// The Select split buttons of the Tools tab and of the plots' mini tool bar
// offer the four marking modes and "No Mark", in which a click selects an
// alarm zone to move, resize or delete it.
TEST_F(RibbonLayoutTest, TheSelectSplitButtonsOfferTheFourMarkingsAndNoMark) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  const std::vector<std::string> items = {"12695 Free-form selection", "12696 Rectangular selection",
                                          "12697 Select along the X-axis", "12698 Select along the Y-axis",
                                          "12699 No Mark"};
  // The Select button of the ribbon is in the tab's first group. The button on the mini tool bar
  // is a separate control with the same id, and both have to offer the same list.
  CXTPControl* ribbonSelect = Ribbon().FindTab(CMainFrame::kTabTools)->GetGroups()->GetAt(0)->FindControl(12653);
  CXTPControl* miniSelect =
      frame->GetCommandBars()->GetContextMenus()->FindCommandBar(199)->GetControls()->FindControl(12653);
  for (CXTPControl* select : {ribbonSelect, miniSelect}) {
    ASSERT_NE(nullptr, select);
    ASSERT_NE(nullptr, select->GetCommandBar());
    EXPECT_EQ(items, Controls(select->GetCommandBar()->GetControls()));
  }
}

TEST_F(RibbonLayoutTest, TheSortSplitButtonHoldsTheSortMenu) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  // Taken by position, as the group "Editing" has id 0 and shares it with "Report". Moving a group
  // in front of it on this tab breaks the lookup.
  CXTPControl* sort = Ribbon().FindTab(CMainFrame::kTabTools)->GetGroups()->GetAt(2)->FindControl(33082);
  ASSERT_NE(nullptr, sort);
  EXPECT_EQ(xtpControlSplitButtonPopup, sort->GetType());
  ASSERT_NE(nullptr, sort->GetCommandBar());
  EXPECT_EQ((std::vector<std::string>{"33038 Sort ascending", "33039 Sort descending", "33040 Original sort order",
                                      "33081 [ Sort options ]"}),
            Controls(sort->GetCommandBar()->GetControls()));
}


// Access keys. A menu's entry is picked from the keyboard by the letter
// after its "&" ("&&" is an ampersand shown as it is; an accelerator after
// a tab is no part of it); two entries of one menu with the same letter
// leave the letter to pick the first of them.
char RltAccessKey(const std::string& caption) {
  // Cuts off the accelerator; without a tab, find returns npos and the whole caption is kept.
  const std::string shown = caption.substr(0, caption.find('\t'));
  // Stops one short of the end because each "&" is judged with the character after it, so a lone
  // "&" at the end gives no key. "Save &as..." gives 'a'; in "R&&D &x" the pair is stepped over
  // and the result is 'x'.
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    if (shown[i] != '&') continue;
    if (shown[i + 1] == '&') {
      ++i;
      continue;
    }
    // Lower-cased so that "&Copy" and "S&cale" count as the same key. The cast is needed because
    // tolower is undefined for negative values, which a plain char can hold for letters outside
    // ASCII.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(shown[i + 1])));
  }
  return 0;
}

// Every level of a menu: the captions of its entries (separators left
// out), the sub-menus' levels after their own.
void RltMenuLevels(CMenu& menu, const std::string& name, std::vector<std::pair<std::string, std::vector<std::string>>>& out) {
  // A level is appended once its entries are done, so those of its sub-menus come before it and
  // the top level is the last element of out. For a menu "shown" with a drop-down "S&ort", the
  // order is "shown > S&ort", then "shown". Callers that need the top level take back().
  std::vector<std::string> captions;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    const UINT state = menu.GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_SEPARATOR) continue;
    CString text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    // An entry that opens a sub-menu is itself picked by its letter, so its caption counts in this
    // level as well.
    captions.push_back(text.str());
    if (CMenu* sub = (state & MF_POPUP) ? menu.GetSubMenu(i) : nullptr) RltMenuLevels(*sub, name + " > " + text.str(), out);
  }
  out.emplace_back(name, captions);
}

// The entries of one level that share an access key, "caption, caption".
std::vector<std::string> RltSharedAccessKeys(const std::vector<std::string>& captions) {
  // Entries without a key are left out, so any number of them never counts as a clash. {"&Copy",
  // "&Close", "Find"} gives a single string that starts with "c: " and lists the first two; an
  // empty result means that each letter is used once.
  std::map<char, std::vector<std::string>> byKey;
  for (const std::string& caption : captions)
    if (const char key = RltAccessKey(caption)) byKey[key].push_back(caption);
  std::vector<std::string> shared;
  for (const auto& [key, entries] : byKey)
    if (entries.size() > 1) shared.push_back(std::string(1, key) + ": " + ::testing::PrintToString(entries));
  return shared;
}

std::vector<std::pair<std::string, std::vector<std::string>>> g_rltShownLevels;
int RltRecordMenuLevels(CMenu* menu, UINT, int, int, CWnd*) {
  // Holds only the menu shown last. A null menu leaves the list empty, which the test takes as
  // nothing shown.
  g_rltShownLevels.clear();
  if (menu != nullptr) RltMenuLevels(*menu, "shown", g_rltShownLevels);
  return 0;
}

// The program's menus give each of their entries a letter of its own: the
// menu resources, level by level, and the context menus of the plots and
// lists as a right click shows them (the mini tool bar's entries, then the
// window's popup bar, one menu). In the 2D and 3D plots' menus every entry
// has one.
TEST_F(RibbonLayoutTest, NoTwoEntriesOfAMenuShareAnAccessKey) {
  ASSERT_NO_FATAL_FAILURE(OpenFrame());
  // Loaded straight from the resources, without being shown, so the clashes found here belong to a
  // single resource. The merged context menus are checked further down, where two bars with no
  // clash of their own may still collide.
  const UINT resources[] = {ribbonlayout::kMainMenu,       171, 173, 176, 177, 178, 179, 180,
                            ribbonlayout::kSortMenu,       ribbonlayout::kPowerPointMenu,
                            ribbonlayout::kPlotContextMenu, ribbonlayout::kListContextMenu,
                            ribbonlayout::kPlot3DContextMenu, 197, ribbonlayout::kCreateMenu,
                            ribbonlayout::kViewAsMenu};
  for (const UINT id : resources) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(id)) << "menu resource " << id;
    std::vector<std::pair<std::string, std::vector<std::string>>> levels;
    RltMenuLevels(menu, "menu " + std::to_string(id), levels);
    for (const auto& [name, captions] : levels)
      EXPECT_EQ(std::vector<std::string>{}, RltSharedAccessKeys(captions)) << name;
  }
  // everyEntry also demands a key for each top-level entry; it is off for the list menu, which is
  // checked for clashes only.
  struct Shown {
    UINT popup;
    bool everyEntry;
  };
  for (const Shown shown : {Shown{ribbonlayout::kPlotContextMenu, true}, Shown{ribbonlayout::kPlot3DContextMenu, true},
                            Shown{ribbonlayout::kListContextMenu, false}}) {
    // Emptied first, because a handler that is not called would leave the previous menu's levels
    // in place and they would be checked a second time.
    g_rltShownLevels.clear();
    const OvPopupMenuHandler previous = OvSetPopupMenuHandler(&RltRecordMenuLevels);
    // Shows both bars as one menu, which puts the mini tool bar's entries and the popup's on one
    // level, where their letters compete.
    ShowContextMenuBars(ribbonlayout::kMiniToolBar, shown.popup, 100, 100);
    OvSetPopupMenuHandler(previous);
    ASSERT_FALSE(g_rltShownLevels.empty()) << "context menu " << shown.popup << " did not show";
    for (const auto& [name, captions] : g_rltShownLevels)
      EXPECT_EQ(std::vector<std::string>{}, RltSharedAccessKeys(captions)) << "context menu " << shown.popup << ", " << name;
    if (!shown.everyEntry) continue;
    // The last level recorded is the top one; the sub-menus' levels stand before it and are not
    // held to having a key for each entry.
    const std::vector<std::string>& top = g_rltShownLevels.back().second;
    // A lower bound, so that the loop below cannot pass merely because the menu came up almost
    // empty.
    ASSERT_GE(top.size(), 10u) << ::testing::PrintToString(top);
    for (const std::string& caption : top)
      EXPECT_NE(0, RltAccessKey(caption)) << "context menu " << shown.popup << ": \"" << caption << "\" has no access key";
  }
}

}  // namespace
