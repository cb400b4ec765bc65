/*
 * Checks the template helpers: title validation, tolerance comparison, reading text from a stream
 * directory, and turning a column into groups. The group tests expect two parallel results, a list
 * of group names and one number per observation that points into it, counting from 1. They run on
 * a project with one dataset and on one whose active model uses a smaller dataset than the
 * primary, because the groups must match the model's observations. Expected values come from
 * literals, a data file or a separate calculation in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/templates/TemplateHelpers.h"
#include "app/tests/projectdata/LinnerudProject.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/streamsource/OvStreamError.h"

namespace {

const char kPhraseMessage[] =
    "The template title can not contain any of the following phrases:\n_pca, _pls, _plsda, _opls, _oplsda";
const char kCharsMessage[] = "A template name cannot contain any of the following characters:\n~*?\\=[]$";

TEST(TemplateNameValidatorTest, TitlesAndMessages) {
  // All three long titles have 1024 characters (1023 + 1, 1019 + 5), with the forbidden part at
  // the very end. A check that looked at a shortened copy of the title would wrongly accept the
  // last two.
  const std::string longOrdinary(1024, 'a');
  const std::string longWithDollar = std::string(1023, 'b') + "$";
  const std::string longWithPhrase = std::string(1019, 'c') + "_OPLS";
  const struct {
    std::string title;
    bool valid;
    const char* message;
  } cases[] = {
      {"Batch_PLS", false, kPhraseMessage},
      {"x_plsda", false, kPhraseMessage},
      {"my_pca_run", false, kPhraseMessage},
      {"PLS batch", true, nullptr},
      {"Tablets 2024", true, nullptr},
      {"", false, "A template name can not be blank"},
      {"a*b", false, kCharsMessage},
      {"cost$", false, kCharsMessage},
      {"[x]", false, kCharsMessage},
      {longOrdinary, true, nullptr},
      {longWithDollar, false, kCharsMessage},
      {longWithPhrase, false, kPhraseMessage},
  };
  // Phrases match in either case and anywhere in the title, so "Batch_PLS" fails on "_pls". "PLS
  // batch" passes because it has no underscore before the letters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.substr(0, 40));
    // A new validator for each title keeps a message left by one case from satisfying the next.
    TemplateNameValidator validator;
    EXPECT_EQ(validator.IsValid(c.title.c_str()), c.valid);
    if (c.message) {
      EXPECT_STREQ(validator.GetErrorMessage(), c.message);
    }
  }
  // The phrase message does not stick to a later base failure.
  TemplateNameValidator validator;
  EXPECT_FALSE(validator.IsValid("a_pls"));
  EXPECT_FALSE(validator.IsValid("a*"));
  EXPECT_STREQ(validator.GetErrorMessage(), kCharsMessage);
}

TEST(CompareWithToleranceTest, AgreesWithPythonIsclose) {
  std::ifstream table(std::string(OZ_TEST_DATA_DIR) + "/tolerance_pairs.txt");
  ASSERT_TRUE(table);
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    // Blank lines and lines starting with '#' are not data. Other lines must hold a, b, epsilon
    // and the expected result, or the test stops there.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    double a = 0, b = 0, epsilon = 0;
    int expected = 0;
    ASSERT_TRUE(fields >> a >> b >> epsilon >> expected) << line;
    EXPECT_EQ(CompareWithTolerance(a, b, epsilon), expected) << line;
    ++rows;
  }
  // Without this, a table holding nothing but comments would pass with no comparison made.
  EXPECT_GT(rows, 0);
}



TEST(StreamDirectoryTextTest, EntryOneHoldsTheTextAndFailuresThrow) {
  std::stringstream bytes;
  {
    // The inner scope ends the writer before the same stream is rewound and read. Entry 2 is left
    // unwritten, and reading entry 1 must still work.
    OutputStreamDirectory directory(bytes, 2);
    WriteBinaryString("<Configuration/>", directory.GetOutput(1));
    directory.Close();
  }
  bytes.seekg(0);
  InputStreamDirectory directory(bytes);
  CString text;
  EXPECT_TRUE(ReadStringFromStreamDirectory(directory, text));
  EXPECT_EQ(text, "<Configuration/>");

  std::stringstream other;
  {
    OutputStreamDirectory without(other, 2);
    // Text is present, but in entry 2, so a reader that took the first filled entry would not
    // throw as expected below.
    WriteBinaryString("x", without.GetOutput(2));
    without.Close();
  }
  other.seekg(0);
  InputStreamDirectory missing(other);
  EXPECT_THROW(ReadStringFromStreamDirectory(missing, text), OvStreamError);
  // The explicit size 4 keeps the zero byte, at which a plain C string would end. The literal is
  // split because "a" and "b" are hex digits and would otherwise be taken into the \x00 escape.
  std::istringstream cut(std::string("\x10\x00" "ab", 4));
  EXPECT_THROW(ReadStringFromStream(cut, text), OvStreamError);
}

}  // namespace

namespace {

// Groups from the linnerud project's columns: an identifier column of three
// kinds and the numeric variable "Chins".
class GroupsFromColumnTest : public linnerudtest::LinnerudProjectTest {};

TEST_F(GroupsFromColumnTest, AnIdentifierColumnAndANumericVariableGiveTheirGroups) {
  std::vector<CString> kinds;
  // The remainder of i by 4 picks the kind: 1, 2, 3 give a, b, c, and 0 gives a blank. Observation
  // 5 is "a", observation 8 is blank.
  for (int i = 1; i <= 20; ++i) kinds.emplace_back(i % 4 == 0 ? "" : i % 4 == 1 ? "a" : i % 4 == 2 ? "b" : "c");
  ASSERT_GE(project.SetObservationIDColumn(1, "Kind", kinds), 2);
  std::vector<CString> names;
  std::vector<int> numbers;
  // The column was stored as "Kind", so the lookup must ignore case.
  ASSERT_TRUE(ResolveGroupsFromColumn(project, "kind", names, numbers));
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(std::string(names[0].GetString()) + names[1].GetString() + names[2].GetString(), "abc");
  ASSERT_EQ(numbers.size(), 20u);
  // A blank identifier belongs to no group and gets 0, so numbers[i - 1] - 1 is not a valid index
  // into names for every observation.
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(numbers[i - 1], i % 4) << "observation " << i;

  // "Chins" as categories of its values in order of first appearance.
  const auto x = linnerudtest::Reference().at("LINNERUD_X");
  std::vector<std::string> expected;
  std::vector<int> expectedNumbers;
  for (const auto& row : x) {
    char text[32];
    // The value goes through float before formatting, so the text has single precision, and %g
    // leaves whole numbers without decimals.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(static_cast<float>(row[0])));
    const auto at = std::find(expected.begin(), expected.end(), text);
    // The number is taken before a new text is appended: when nothing is found, the distance
    // equals the current size, and adding 1 gives the next free number. Values 5, 2, 5 would give
    // 1, 2, 1.
    expectedNumbers.push_back(static_cast<int>(at - expected.begin()) + 1);
    if (at == expected.end()) expected.emplace_back(text);
  }
  ASSERT_TRUE(GetColumnCategories(numbers, *project.GetPrimaryDataSet(), "CHINS", names));
  std::vector<std::string> got;
  for (const CString& n : names) got.emplace_back(n.GetString());
  EXPECT_EQ(got, expected);
  EXPECT_EQ(numbers, expectedNumbers);
  ASSERT_TRUE(ResolveGroupsFromColumn(project, "Chins", names, numbers));
  EXPECT_EQ(numbers, expectedNumbers) << "a numeric grouping variable gives its value categories";

  EXPECT_FALSE(GetColumnCategories(numbers, *project.GetPrimaryDataSet(), "Nothing", names));
  // The two functions treat an unknown column differently: GetColumnCategories returns false,
  // while this one succeeds and clears both outputs, which still held the groups of "Chins".
  ASSERT_TRUE(ResolveGroupsFromColumn(project, "Nothing", names, numbers));
  EXPECT_TRUE(names.empty());
  EXPECT_TRUE(numbers.empty());
}

}  // namespace

namespace {

// A project whose active model is fitted on a dataset of observations 6-10
// of the twenty of its primary dataset.
class GroupsOfTheModelDataTest : public linnerudtest::WrittenProjectTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // An ASSERT inside the lambda leaves just the lambda, so this wrapper is what makes a failure
    // there end SetUp too.
    ASSERT_NO_FATAL_FAILURE(OpenWritten("subset.otp", [](NCProject& nc) {
      auto all = linnerudtest::LinnerudParts("Linnerud", 1, 20);
      projecttest::DataSetHold primary(nc.CreateDataset(all.get(), false));
      ASSERT_NE(primary.Get(), nullptr);
      auto some = linnerudtest::LinnerudParts("Some", 6, 10);
      projecttest::DataSetHold subset(nc.CreateDataset(some.get(), false));
      ASSERT_NE(subset.Get(), nullptr);
      ASSERT_EQ(projecttest::SaveDefaultWorkset(nc, subset.Get(), ModelTypeE::PLSModel), 1);
      ASSERT_NO_FATAL_FAILURE(linnerudtest::FitComponents(nc, 1, 1));
      nc.SetActiveModel(1, false);
    }));
  }
};

TEST_F(GroupsOfTheModelDataTest, AnIdentifierColumnGroupsTheObservationsOfTheActiveModel) {
  // Both datasets get a "Kind" column with different contents. Reading the primary one by mistake
  // would show up as a single group "all" with twenty numbers.
  ASSERT_GE(project.SetObservationIDColumn(1, "Kind", std::vector<CString>(20, CString("all"))), 2);
  ASSERT_GE(project.SetObservationIDColumn(2, "Kind", {"c", "c", "b", "a", "a"}), 2);
  std::vector<CString> names;
  std::vector<int> numbers;
  ASSERT_TRUE(ResolveGroupsFromColumn(project, "Kind", names, numbers));
  std::string joined;
  for (const CString& n : names) joined += n.GetString();
  // Groups are numbered by first appearance, not alphabetically: c, c, b, a, a gives c = 1, b = 2,
  // a = 3.
  EXPECT_EQ(joined, "cba");
  EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2, 3, 3})) << "the model's five observations";
}

}  // namespace
