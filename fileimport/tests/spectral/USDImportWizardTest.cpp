// The spectral import wizard's pages, scripted as a user would click them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "fileimport/spectral/USDBase.h"
#include "fileimport/spectral/USDConstraints.h"
#include "fileimport/spectral/USDImportWizard.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::ScriptedImportUi;
using importtest::TempFolder;

// A reader of one uniform axis of n points that counts through a real filter.
class UniformAxisSource : public USDImportSource, public USDBase {
public:
  UniformAxisSource(int n, double first, double step) : n_(n), first_(first), step_(step) {}
  // Two columns are added to the accepted points, so tests subtract 2 from GetNumCols before they
  // compare.
  int GetNumCols() override { return CountAcceptedPoints(n_, first_, step_) + 2; }
  void SetConstraints(const USDConstraints& constraints) override {
    ++applied;
    USDBase::SetConstraints(constraints);
  }
  double GetFirstPoint() override { return first_; }
  double GetLastPoint() override { return first_ + (n_ - 1) * step_; }
  double GetPointSpacing() override { return step_; }
  int applied = 0;

private:
  int n_;
  double first_, step_;
};

// Page 2 over an axis of 301 points from 400 to 700. The page is given the addresses of
// constraints and reader, so both are declared before it and outlive it; messages shown by the
// page are collected in ui.
struct USDImportWizPage2 : ::testing::Test {
  UniformAxisSource reader{301, 400, 1};
  USDConstraints constraints;
  USDImportWiz2 page{&constraints, &reader, USDImportWiz::GalacticSPC};
  ScriptedImportUi ui;

  void SetUp() override {
    constraints.useAllPoints = false;
    page.OnInitDialog("Import Data");
  }
  // Plays one click on Add and tells by the length of the list whether the interval went in. False
  // covers both a refusal with a message and a silent one, so tests that care look at the messages
  // too.
  bool Add(const std::string& from, const std::string& to) {
    const std::size_t before = page.Intervals().size();
    page.fromText = from;
    page.toText = to;
    page.OnAdd();
    return page.Intervals().size() > before;
  }
  std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back().text; }
};

// The preset turns at 2000 points: 1999 leave the reduce box clear and offer Finish, 2000 check it
// and offer Next, since page 2 is then needed.
TEST(USDImportWizPage1, PresetsFollowTheNumberOfPoints) {
  struct Case {
    int points;
    bool reduce;
    unsigned buttons;
  };
  for (const Case& c : {Case{1999, false, USDWizardFinish}, Case{2000, true, USDWizardNext}}) {
    UniformAxisSource reader(c.points, 1000, 1);
    USDConstraints constraints;
    USDImportWiz page(&constraints, &reader, USDImportWiz::GalacticSPC);
    page.OnInitDialog();
    EXPECT_EQ(page.reduceChecked, c.reduce) << c.points;
    EXPECT_EQ(page.OnSetActive(), c.buttons) << c.points;
    EXPECT_TRUE(page.includeOrdinalsChecked);
    EXPECT_EQ(page.pointCountText, "Your dataset contain " + std::to_string(c.points) + " ordinal values.");
  }
}

TEST(USDImportWizPage1, NextAndFinishStoreTheChoices) {
  UniformAxisSource reader(10, 1, 1);
  USDConstraints constraints;
  const float one = 1;
  // One interval is stored beforehand so that the 0 expected after Finish shows that taking all
  // points drops old intervals.
  constraints.SetIntervals(&one, &one, 1);
  USDImportWiz page(&constraints, &reader, USDImportWiz::GalacticSPC);
  page.OnInitDialog();
  page.includeOrdinalsChecked = false;
  page.reduceChecked = true;
  EXPECT_EQ(page.Enabler(), USDWizardNext);
  page.OnWizardNext();
  EXPECT_FALSE(constraints.useAllPoints);
  EXPECT_FALSE(constraints.includeOrdinalValues);
  page.reduceChecked = false;
  EXPECT_TRUE(page.OnWizardFinish());
  EXPECT_TRUE(constraints.useAllPoints);
  EXPECT_EQ(constraints.numIntervals, 0);
  // A format without a reader of its own counts nothing.
  USDImportWiz other(&constraints, &reader, 7);
  other.OnInitDialog();
  EXPECT_EQ(other.pointCountText, "Your dataset contain 0 ordinal values.");
}

TEST_F(USDImportWizPage2, InitShowsTheFileAndNothingToCountYet) {
  EXPECT_EQ(page.fileInfoText, "Range: [400 .. 700]\nPoint spacing: 1");
  EXPECT_EQ(page.pointCountText, "Number of points: 301");
  EXPECT_EQ(page.fromText, "400");
  EXPECT_EQ(page.toText, "700");
  EXPECT_EQ(page.resultText, "N/A");
  EXPECT_FALSE(page.removeEnabled);
  EXPECT_FALSE(page.averageEditEnabled);
  EXPECT_EQ(page.OnSetActive(), unsigned(USDWizardBack | USDWizardFinish));
}

// The bounds are put in order before they are stored, and both ends belong to the interval: 400 to
// 700 by 1 counts 301 points, not 300.
TEST_F(USDImportWizPage2, ReversedBoundsAreSwapped) {
  EXPECT_TRUE(Add("700", "400"));
  ASSERT_EQ(page.listLines.size(), 1u);
  EXPECT_EQ(page.listLines[0], "[400 .. 700]");
  EXPECT_EQ(page.resultText, "301");
  EXPECT_TRUE(page.removeEnabled);
}

TEST_F(USDImportWizPage2, OverlapsAndDuplicatesAreRefusedAndTheListStaysInAxisOrder) {
  ASSERT_TRUE(Add("400", "500"));
  EXPECT_FALSE(Add("450", "800"));
  EXPECT_EQ(LastMessage(), "Please use non overlapping intervals");
  // This interval encloses [400 .. 500] with neither of its own ends inside, a case that a check
  // of the new end points alone would let through.
  EXPECT_FALSE(Add("300", "900"));
  EXPECT_EQ(LastMessage(), "Please use non overlapping intervals");
  const std::size_t shown = ui.messages.size();
  EXPECT_FALSE(Add("400", "500"));
  EXPECT_EQ(ui.messages.size(), shown);  // silently
  EXPECT_TRUE(Add("600", "700"));
  // Added last but listed first. It lies below the axis and adds no points, so the total is 101 +
  // 101 + 0 = 202.
  EXPECT_TRUE(Add("100", "200"));
  EXPECT_EQ(page.listLines, (std::vector<std::string>{"[100 .. 200]", "[400 .. 500]", "[600 .. 700]"}));
  EXPECT_EQ(page.resultText, "202");
  EXPECT_EQ(ui.messages.front().title, "Import Data");
}

TEST_F(USDImportWizPage2, TheTwoHundredAndFirstIntervalIsRefused) {
  // The intervals run [1000 .. 1001], [1002 .. 1003] up to [1398 .. 1399], so no two touch. They
  // all lie off the axis, which does not keep them out of the list.
  for (int i = 0; i < 200; ++i)
    ASSERT_TRUE(Add(std::to_string(1000 + 2 * i), std::to_string(1000 + 2 * i + 1)));
  EXPECT_FALSE(Add("5000", "5001"));
  EXPECT_EQ(LastMessage(), "The internal limit on maximum number of allowed ranges (200) is now reached.");
}

TEST_F(USDImportWizPage2, BadNumbersNeverReachTheList) {
  EXPECT_FALSE(Add("abc", "500"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_FALSE(ui.messages[0].text.empty());
  EXPECT_TRUE(page.Intervals().empty());
}

TEST_F(USDImportWizPage2, AveragingCountNotAboveZeroShowsNAAndFinishRefusesIt) {
  ASSERT_TRUE(Add("400", "500"));
  page.OnAverageSwitch(true);
  EXPECT_TRUE(page.averageEditEnabled);
  EXPECT_EQ(page.resultText, "N/A");
  page.OnAverageTextChanged("0");
  EXPECT_EQ(page.resultText, "N/A");
  EXPECT_FALSE(page.OnWizardFinish());
  EXPECT_EQ(LastMessage(), "Invalid value in 'use average' edit field. ");
  page.OnAverageTextChanged("10");
  EXPECT_EQ(page.resultText, "10");
  // The count reaches the constraints as it is typed, before Finish.
  EXPECT_EQ(constraints.averageCount, 10);
  EXPECT_TRUE(page.OnWizardFinish());
}

TEST_F(USDImportWizPage2, FinishRefusesAnEmptyListAndIntervalsWithoutPoints) {
  EXPECT_FALSE(page.OnWizardFinish());
  EXPECT_EQ(LastMessage(), "There are no specified intervals to import.");
  // [10 .. 20] is a valid interval and enters the list, but the axis starts at 400, so Finish
  // refuses it for holding no points rather than for an empty list.
  ASSERT_TRUE(Add("10", "20"));
  EXPECT_EQ(page.resultText, "0");
  EXPECT_FALSE(page.OnWizardFinish());
  EXPECT_EQ(LastMessage(),
            "The intervals you have specified will leave no data to import. \n"
            "Please make sure that the intervals are correct.");
}

TEST_F(USDImportWizPage2, FinishHandsTheListToTheConstraintsAndTheReader) {
  ASSERT_TRUE(Add("600", "700"));
  ASSERT_TRUE(Add("400", "500"));
  page.OnAverageSwitch(true);
  page.OnAverageTextChanged("10");
  ASSERT_TRUE(page.OnWizardFinish());
  ASSERT_EQ(constraints.numIntervals, 2);
  EXPECT_EQ(constraints.intervalStarts[0], 400);
  EXPECT_EQ(constraints.intervalEnds[1], 700);
  EXPECT_EQ(constraints.averageCount, 10);
  // The two intervals accept 101 points each, and 202 / 10 rounded up is 21. The reader can only
  // give that if Finish passed it both the intervals and the averaging count.
  EXPECT_EQ(reader.GetNumCols() - 2, 21);
}

TEST_F(USDImportWizPage2, RemoveLeavesTheLastRemovedIntervalInTheEdits) {
  ASSERT_TRUE(Add("100", "200"));
  ASSERT_TRUE(Add("400", "500"));
  ASSERT_TRUE(Add("600", "700"));
  page.OnSelectionChanged({});
  EXPECT_FALSE(page.removeEnabled);
  page.OnRemove();
  EXPECT_EQ(page.Intervals().size(), 3u);
  // The indices come out of order. Taking out index 0 first would move the entry at 2 to 1, so
  // removal has to allow for that. The edits end up with [600 .. 700], the later one in the list,
  // although it is named first here.
  page.OnSelectionChanged({2, 0});
  EXPECT_TRUE(page.removeEnabled);
  page.OnRemove();
  EXPECT_EQ(page.listLines, std::vector<std::string>{"[400 .. 500]"});
  EXPECT_EQ(page.fromText, "600");
  EXPECT_EQ(page.toText, "700");
  EXPECT_EQ(page.resultText, "101");
}

TEST_F(USDImportWizPage2, DefaultsTakeTheWholeAxisAscendingOrDescending) {
  page.OnDefaults();
  EXPECT_EQ(page.listLines, std::vector<std::string>{"[400 .. 700]"});
  EXPECT_TRUE(page.removeEnabled);
  EXPECT_EQ(page.resultText, "301");
  EXPECT_TRUE(ui.messages.empty());

  // The first point is 700 and the last 700 + 300 * -1 = 400; the interval is still listed with
  // the lower bound first.
  UniformAxisSource descending(301, 700, -1);
  USDImportWiz2 other(&constraints, &descending, USDImportWiz::GalacticSPC);
  other.OnInitDialog();
  other.OnDefaults();
  EXPECT_EQ(other.listLines, std::vector<std::string>{"[400 .. 700]"});

  USDImportWiz2 unknown(&constraints, &descending, 5);
  unknown.OnInitDialog();
  EXPECT_EQ(unknown.fileInfoText, "No information available.");
  unknown.OnDefaults();
  EXPECT_EQ(LastMessage(), "No default values could be found.");
}

TEST_F(USDImportWizPage2, TwoIntervalsSaveAsTwentyBytesAndLoadBackAlsoWithCrLf) {
  TempFolder folder;
  const std::string path = (folder.Path() / "settings.inv").string();
  page.OnSave(path);
  EXPECT_EQ(LastMessage(), "There are no regions to save.");
  ASSERT_TRUE(Add("400", "500"));
  ASSERT_TRUE(Add("600", "700"));
  page.OnSave(path);
  EXPECT_EQ(LastMessage(), "The intervals have been saved for this project.");
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Four bytes of count and two floats of four bytes for each interval: 4 + 2 * 8 = 20.
  ASSERT_EQ(bytes.size(), 20u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4));

  USDImportWiz2 loader(&constraints, &reader, USDImportWiz::GalacticSPC);
  loader.OnInitDialog();
  loader.OnLoad(path);
  EXPECT_EQ(loader.Intervals(), page.Intervals());
  EXPECT_EQ(loader.resultText, "202");

  // The count 10 as Windows' text mode writes it: 0D 0A 00 00 00.
  std::vector<std::pair<float, float>> ten;
  for (int i = 0; i < 10; ++i) ten.emplace_back(static_cast<float>(400 + 10 * i), static_cast<float>(405 + 10 * i));
  ASSERT_TRUE(USDImportWiz2::WriteIntervalFile(path, ten));
  std::ifstream raw(path, std::ios::binary);
  std::string crlf;
  for (char c; raw.get(c);) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  // Ten intervals take 4 + 10 * 8 = 84 bytes, and 85 shows that just one byte, the one in the
  // count, was 0A and got a 0D before it.
  ASSERT_EQ(crlf.size(), 85u);
  const std::string windowsPath = folder.Write("windows.inv", crlf);
  // The loader still holds the two intervals from before, so this also shows that a load replaces
  // the list.
  loader.OnLoad(windowsPath);
  EXPECT_EQ(loader.Intervals(), ten);
}

TEST_F(USDImportWizPage2, DamagedIntervalFilesEmptyTheListWithTheReadFailure) {
  TempFolder folder;
  ASSERT_TRUE(Add("400", "500"));
  // The lengths are passed along because the strings hold zero bytes, at which a plain C string
  // would end.
  const std::string cases[] = {
      std::string("\x01\x00\x00", 3),                                   // short count
      std::string("\x02\x00\x00\x00\x00\x00\xc8\x43", 8),               // short intervals
      std::string("\xc9\x00\x00\x00", 4) + std::string(8 * 201, '\0'),  // 201 intervals
      std::string("\xff\xff\xff\xff", 4),                               // negative
      std::string("\x00\x00\x00\x00\x01", 5),                           // bytes left over
  };
  int n = 0;
  for (const std::string& bytes : cases) {
    // n is raised here, so the expectations below print 1 for the first case. The page enters the
    // loop with one interval, and the first failed load must already clear it.
    page.OnLoad(folder.Write("bad" + std::to_string(n++) + ".inv", bytes));
    EXPECT_EQ(LastMessage(), "Internal Error: Read failed.\n\nSorry.") << n;
    EXPECT_TRUE(page.Intervals().empty()) << n;
    EXPECT_EQ(page.resultText, "N/A");
  }
  page.OnLoad((folder.Path() / "missing.inv").string());
  EXPECT_EQ(LastMessage(), "Internal Error: Read failed.\n\nSorry.");
}

TEST(USDImportWizardSheet, HeadlessFinishesWithThePresetsAndAnInstalledSheetDecides) {
  UniformAxisSource reader(3000, 1, 1);
  USDConstraints constraints;
  // This test has not installed a sheet yet. All points are taken even though 3000 is past the
  // count at which page 1 checks its reduce box.
  EXPECT_TRUE(RunUSDImportWizard("Galactic SPC File Import Wizard", constraints, reader, 0));
  EXPECT_TRUE(constraints.useAllPoints);
  EXPECT_TRUE(constraints.includeOrdinalValues);

  struct ScriptedSheet : SpectralImportUserInterface {
    bool RunWizard(const char* title, USDImportWiz& page1, USDImportWiz2& page2) override {
      seenTitle = title;
      page1.OnInitDialog();
      // With 3000 points OnInitDialog has already checked the reduce box, so Next stores
      // useAllPoints as false without a click.
      page1.OnWizardNext();
      page2.OnInitDialog();
      page2.fromText = "10";
      page2.toText = "19";
      page2.OnAdd();
      return page2.OnWizardFinish();
    }
    std::string seenTitle;
  } sheet;
  SpectralImportUserInterface* previous = SpectralImportUserInterface::Install(&sheet);
  USDConstraints chosen;
  EXPECT_TRUE(RunUSDImportWizard("Galactic SPC File Import Wizard", chosen, reader, 0));
  // The old interface goes back before any check that could end the test early; sheet is a local
  // and must not stay installed after it is gone.
  SpectralImportUserInterface::Install(previous);
  EXPECT_EQ(sheet.seenTitle, "Galactic SPC File Import Wizard");
  EXPECT_FALSE(chosen.useAllPoints);
  ASSERT_EQ(chosen.numIntervals, 1);
  EXPECT_EQ(reader.GetNumCols() - 2, 10);
}

}  // namespace
