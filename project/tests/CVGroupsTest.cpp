// Cross-validation groups: the rules on plain values, the stored record,
// and the groups of a project's models set, stored, refused and used in a
// fit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "model/pca/NCPCModel.h"
#include "model/pls/NCPLSModel.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/tests/ReferenceTableSupport.h"
#include "platform/ncutil/NCError.h"
#include "project/cvgroups/CVGroups.h"
#include "project/tests/ProjectFileFixture.h"
#include "project/tests/ProjectTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/OvPointer.h"
#include "utilities/bytestream/ByteStream.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/WorksetSpec.h"

namespace {

// Positions in NCDataVector count from 1, so element i of the input goes to position i + 1. An
// empty input gives a vector of size 0.
NCDataVector<float> CVValues(const std::vector<float>& values) {
  NCDataVector<float> v(static_cast<int>(values.size()), 0.0f);
  for (std::size_t i = 0; i < values.size(); ++i) v(static_cast<int>(i) + 1, values[i]);
  return v;
}

std::vector<int> CVList(const NCIntegralVector<int, -99>& groups) { return std::vector<int>(groups.begin(), groups.end()); }

// Puts a scripted user in place for the calling thread while alive.
class CVScriptedUser {
public:
  // The order of the members matters: user is declared before previous and so is constructed
  // first, which means that a finished object is registered here. The destructor body runs before
  // either member is destroyed, so the old user is back in place before this one goes away.
  // Instances must nest, since each puts back what it found.
  CVScriptedUser() : previous(UserComm::SetUserComm(&user)) {}
  ~CVScriptedUser() { UserComm::SetUserComm(previous); }
  ScriptedUserComm user;

private:
  UserComm* previous;
};

TEST(CVGroupsRules, GroupsOfPlainValues) {
  enum Rule { Nth, Similar, Dissimilar, Identical };
  struct Case {
    const char* name;
    Rule rule;
    std::vector<float> values;
    int n;
    std::vector<int> expected;
    int expectedN;
  };
  // The value -99 stands for a missing one. Each expected list holds one group number per
  // position, numbered from 0, and expectedN is the count after the call, which differs from n
  // only for the identical rule.
  const std::vector<Case> cases = {
      {"default rounds over 10", Nth, std::vector<float>(10, 0.0f), 7, {1, 2, 3, 4, 5, 6, 0, 1, 2, 3}, 7},
      {"one group", Nth, std::vector<float>(4, 0.0f), 1, {0, 0, 0, 0}, 1},
      {"similar, 10 values in 3", Similar, {9, 2, 7, 0, 5, 8, 1, 3, 6, 4}, 3, {2, 0, 2, 0, 1, 2, 0, 0, 1, 1}, 3},
      {"similar with a missing value", Similar, {5, -99, 1, 3}, 2, {1, 1, 0, 0}, 2},
      {"similar, fewer values than groups", Similar, {3, 1}, 4, {1, 0}, 4},
      {"similar, missing values wrap downwards", Similar, {-99, 2, -99, 1, -99}, 2, {1, 1, 0, 0, 1}, 2},
      {"dissimilar, 7 in 3", Dissimilar, {70, 10, 40, 20, 60, 30, 50}, 3, {0, 0, 0, 1, 2, 2, 1}, 3},
      {"dissimilar, ties in position order, missing last", Dissimilar, {-99, 5, 5, 1}, 2, {1, 1, 0, 0}, 2},
      {"identical", Identical, {3, 1, 3, -99, 1, 2}, 7, {3, 1, 3, 0, 1, 2}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NCDataVector<float> values = CVValues(c.values);
    // A fresh copy for each case, because MakeGroupNumVector reports the number of groups it found
    // through this argument and the case itself is const.
    int n = c.n;
    NCIntegralVector<int, -99> groups;
    switch (c.rule) {
      case Nth:
        // Position modulo n, with positions from 1: of 10 positions in 7 groups, position 6 gets
        // 6, position 7 gets 0 and position 8 starts over at 1. With n = 1 every position gets 0.
        groups = CVGroups::GetEveryNth(values.Size(), n);
        break;
      case Similar:
        // The present values are cut into consecutive runs in rising order, and the earlier groups
        // take the surplus: 10 values in 3 groups become 0 to 3, 4 to 6 and 7 to 9. Missing values
        // are dealt out afterwards from the highest group down, so three of them in 2 groups get
        // 1, 0 and 1. With 2 values in 4 groups, groups 2 and 3 stay empty and n is still 4.
        groups = CVGroups::GroupSimilar(values, false, n);
        break;
      case Dissimilar:
        // The values are dealt out in turn in rising order: 10, 20 and 30 get groups 0, 1 and 2,
        // and 40 starts again at 0. In the case with ties, 1 gets 0, the first 5 gets 1, the
        // second 5 gets 0, and the missing value continues the deal with 1.
        groups = CVGroups::GroupDissimilar(values, false, n);
        break;
      case Identical:
        // One group for each distinct value, numbered in rising order, whatever n asks for. The
        // missing value counts as a value of its own and comes first: -99, 1, 2 and 3 become 0, 1,
        // 2 and 3, so n goes from 7 to 4.
        groups = CVGroups::MakeGroupNumVector(values, n);
        break;
    }
    EXPECT_EQ(CVList(groups), c.expected);
    EXPECT_EQ(n, c.expectedN);
  }
}

TEST(CVGroupsRules, MissingValuesAreToldOnlyWhenAsked) {
  const NCDataVector<float> values = CVValues({5, -99, 1, 3});
  CVScriptedUser scripted;
  CVGroups::GroupSimilar(values, false, 2);
  CVGroups::GroupDissimilar(values, false, 2);
  EXPECT_TRUE(scripted.user.GetEntries().empty());
  // One missing value is enough for a message, and each of the next two calls sends one. The third
  // also asks for it but has nothing missing, which is why two entries are expected and not three.
  CVGroups::GroupSimilar(values, true, 2);
  CVGroups::GroupDissimilar(values, true, 2);
  CVGroups::GroupSimilar(CVValues({1, 2}), true, 2);
  ASSERT_EQ(scripted.user.GetEntries().size(), 2u);
  for (const ScriptedUserComm::Entry& entry : scripted.user.GetEntries()) {
    EXPECT_EQ(entry.kind, ScriptedUserComm::Entry::Inform);
    EXPECT_EQ(entry.messageId, 98542u);
    EXPECT_EQ(entry.caption, CString("Assigning cross validation groups."));
  }
}

TEST(CVGroupsRules, PlainTextDescriptions) {
  struct Case {
    CVGroups groups;
    const char* text;
  };
  // With only a count, the text describes every nth observation, in words for 2 and 3 and as an
  // ordinal for 21; a count of 1 means no cross validation. The last two rows have a type without
  // a grouping rule and a type value forced by a cast, and both fall back to the unknown text.
  const std::vector<Case> cases = {
      {CVGroups(1), "No cross validation."},
      {CVGroups(2), "Group every other observation in one group."},
      {CVGroups(3), "Group every third observation in one group."},
      {CVGroups(21), "Group every 21st observation in one group"},
      {CVGroups(4, CVGroups::ByScores, CVGroups::Similar, 2),
       "Divide the observations into 4 groups using the scores from model 2.\nSimilar observations are grouped "
       "together."},
      {CVGroups(5, CVGroups::ByVariable, CVGroups::Dissimilar, 3),
       "Divide the observations into 5 groups using variable 3.\nDissimilar observations are grouped together."},
      {CVGroups(6, CVGroups::ByObservationID, CVGroups::Identical, 2),
       "Divide the observations into 6 groups using observation ID 2.\nObservations with the exact same values are "
       "grouped together."},
      {CVGroups(6, CVGroups::ByVariable, CVGroups::NoGrouping, 2), "Unknown cross validation strategy."},
      {CVGroups(6, static_cast<CVGroups::CVGroupType>(9)), "Unknown cross validation strategy."},
  };
  for (const Case& c : cases) EXPECT_EQ(c.groups.GetPlainTextDescription(), CString(c.text));
}

// ------------------------------------------------------------ the record

// A record written by hand with the given entries (id, bytes).
std::string CVHandRecord(const std::vector<std::pair<unsigned short, std::string>>& entries) {
  std::ostringstream os(std::ios::binary);
  // The literal is split because a hex escape takes in every hex digit that follows, so the C of
  // the tag would otherwise become part of the escape before it. The explicit length is needed
  // since the text holds zero bytes, at which a C string would end.
  os.write("\x03\x00" "CVG" "\x01\x00", 7);
  OutputStreamDirectory dir(os, 5);
  for (const auto& [id, bytes] : entries) dir.GetOutput(id).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  dir.Close();
  return os.str();
}

std::string CVShort(std::int16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
std::string CVInt(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST(CVGroupsRecord, RoundTripsAndReadsOptionalAndMissingEntries) {
  CVGroups written(5, CVGroups::ByVariable, CVGroups::Similar, 3);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(written.WriteObject(os));
  const std::string bytes = os.str();
  ASSERT_EQ(bytes.substr(0, 7), std::string("\x03\x00" "CVG" "\x01\x00", 7));
  CVGroups read;
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(read.ReadObject(is));
  EXPECT_EQ(read.GetGroupType(), CVGroups::ByVariable);
  EXPECT_EQ(read.GetGroupBy(), CVGroups::Similar);
  EXPECT_EQ(read.GetNum(), 3);
  EXPECT_EQ(read.GetNumGroups(), 5);
  EXPECT_EQ(read.GetNumGroupsUsed(), 5);
  EXPECT_EQ(read.GetVersionRead(), 1);
  // Writing the object that was read must give the same bytes, which also covers stored data that
  // no getter above looks at.
  std::ostringstream again(std::ios::binary);
  ASSERT_TRUE(read.WriteObject(again));
  EXPECT_EQ(again.str(), bytes);

  // Four entries: the groups used are the groups asked for.
  {
    CVGroups four;
    // Entry 0 holds the type, 1 the grouping rule, 2 the number of the variable or model, and 3
    // the number of groups asked for. With no further entry the used count is taken from entry 3,
    // here 9.
    std::istringstream in(CVHandRecord({{0, CVShort(1)}, {1, CVShort(2)}, {2, CVInt(4)}, {3, CVInt(9)}}),
                          std::ios::binary);
    ASSERT_TRUE(four.ReadObject(in));
    EXPECT_EQ(four.GetGroupType(), CVGroups::ByScores);
    EXPECT_EQ(four.GetGroupBy(), CVGroups::Identical);
    EXPECT_EQ(four.GetNum(), 4);
    EXPECT_EQ(four.GetNumGroups(), 9);
    EXPECT_EQ(four.GetNumGroupsUsed(), 9);
  }
  // A required entry missing, or another tag: not read.
  {
    CVGroups missing;
    std::istringstream in(CVHandRecord({{0, CVShort(1)}, {1, CVShort(2)}, {2, CVInt(4)}}), std::ios::binary);
    EXPECT_FALSE(missing.ReadObject(in));
    std::istringstream other(std::string("\x03\x00" "XYZ" "\x01\x00", 7), std::ios::binary);
    EXPECT_FALSE(CVGroups().ReadObject(other));
  }
  // 16-bit entries are sign-extended.
  {
    CVGroups negative;
    // The two bytes of -1 are both 0xFF. Read as unsigned they would give 65535, so the cast to
    // int below tells the two readings apart.
    std::istringstream in(CVHandRecord({{0, CVShort(-1)}, {1, CVShort(0)}, {2, CVInt(-1)}, {3, CVInt(3)}}),
                          std::ios::binary);
    ASSERT_TRUE(negative.ReadObject(in));
    EXPECT_EQ(static_cast<int>(negative.GetGroupType()), -1);
  }
}

// ------------------------------------------------------------ a project's models

class CVGroupsProjectTest : public projecttest::ProjectInFileTest {
protected:
  CVGroupsProjectTest() : ProjectInFileTest("oz-cvgroups", "Groups.otp") {}

  // Dataset 1 from the rows (first column the response when withY), made
  // by the first call, and its default workset stored as a model of type.
  int AddModel(const std::vector<std::vector<float>>& rows, int columns, bool withY, ModelTypeE::CombinedType type) {
    // Only the first call builds the dataset. Later calls in the same project ignore rows, columns
    // and withY and add another model on dataset 1.
    if (project->GetNumDataSets() == 0) {
      std::vector<std::string> texts;
      // All texts are in place before any c_str is taken, because a growing vector may move its
      // strings and leave earlier pointers dangling.
      for (int c = 1; c <= columns; ++c) texts.push_back(c == 1 && withY ? "Y" : "V" + std::to_string(c));
      std::vector<projecttest::Column> names;
      for (const std::string& text : texts) names.push_back({text.c_str(), {}});
      std::vector<std::vector<CString>> ids;
      for (std::size_t i = 1; i <= rows.size(); ++i) ids.push_back({CString(("o" + std::to_string(i)).c_str())});
      auto parts = projecttest::Parts("Data", names, ids, rows);
      if (withY) (*parts->variables)[0]->SetVariableBlock(VariableInfo::YIncluded);
      projecttest::DataSetHold made(project->CreateDataset(parts.get(), false));
      if (made.Get() == nullptr) return 0;
    }
    projecttest::DataSetHold dataSet(project->GetDataSet(1));
    if (dataSet.Get() == nullptr) return 0;
    WorksetSpec* spec = new WorksetSpec(dataSet.Get(), nullptr);
    spec->MakeDefaultWorkset(true);
    spec->SetModelNumber(-1);
    OvPointer<PSData> data;
    PSPipe* pipe = spec->GetPipe(&data, 0, type, true, true, false);
    const bool saved =
        pipe != nullptr && project->SaveWorkSet(spec, pipe, data.Get(), 0, nullptr, nullptr, type, false, 0);
    // The saved model's number is taken from the spec, so it must be read before the spec is
    // released below. A failed save returns 0, which the tests treat as no model.
    const int number = spec->GetModelNumber();
    if (pipe != nullptr) pipe->DecrementUseCount();
    spec->DecrementUseCount();
    return saved ? number : 0;
  }

  // 20 observations: a response, a column of five distinct values and two
  // more X columns.
  static std::vector<std::vector<float>> FiveLevelRows() {
    std::vector<std::vector<float>> rows;
    for (int i = 1; i <= 20; ++i) {
      // Row 1 has a = 1, b = 7 and c = 1, so its response is 2 + 3.5 - 0.1 = 5.4. Column a runs
      // through 1, 2, 3, 4, 0 and repeats, which puts four observations on each level.
      const float a = static_cast<float>(i % 5), b = static_cast<float>((i * 7) % 11), c = static_cast<float>(i);
      rows.push_back({2.0f * a + 0.5f * b - 0.1f * c, a, b, c});
    }
    return rows;
  }

  // An empty result means that no NCError was thrown, so comparing with a non-empty text also
  // checks that the call failed. Exceptions not derived from NCError pass through and fail the
  // test.
  static std::string CVErrorText(const std::function<void()>& call) {
    try {
      call();
    } catch (const NCError& error) {
      return std::string(error.Why().GetString());
    }
    return std::string();
  }
};

TEST_F(CVGroupsProjectTest, AnUnfittedModelHasTheDefaultGroupsOfTheProject) {
  std::vector<std::vector<float>> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back({static_cast<float>(i), static_cast<float>(i * i % 7), 1.0f * (i % 3)});
  const int number = AddModel(rows, 3, true, ModelTypeE::PLSModel);
  ASSERT_EQ(number, 1);
  const CVGroups stored = project->GetCVGroups(number);
  EXPECT_EQ(stored.GetGroupType(), CVGroups::EveryNth);
  EXPECT_EQ(stored.GetNumGroups(), 7);
  int n = 0;
  EXPECT_EQ(CVList(project->GetCVGroupsVector(number, n)), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 1, 2, 3}));
  EXPECT_EQ(n, 7);
  // A model with no record has nothing to group.
  EXPECT_EQ(CVGroups::GetMaxCVGroups(*project, 9), 0);
  EXPECT_EQ(CVGroups::GetMaxCVGroups(*project, number), 10);
}

TEST_F(CVGroupsProjectTest, IdenticalValuesOnAPLSModelAndTheLimitOfAPCAModel) {
  const int pls = AddModel(FiveLevelRows(), 4, true, ModelTypeE::PLSModel);
  ASSERT_EQ(pls, 1);
  // Column 2 of the primary dataset holds five distinct values.
  const CVGroups identical(7, CVGroups::ByVariable, CVGroups::Identical, 2);
  project->SetCVGroups(pls, identical);
  int n = 0;
  const NCIntegralVector<int, -99> groups = project->GetCVGroupsVector(pls, n);
  // Seven groups were asked for, but the identical rule sets the count from the data: column 2 has
  // the levels 0 to 4, numbered in rising order, so each group number equals the value i % 5.
  EXPECT_EQ(n, 5);
  ASSERT_EQ(groups.Size(), 20);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(groups[i], i % 5) << i;
  // The model holds them, and the project keeps the settings.
  ProjectionModel* model = project->GetModel(pls);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(CVList(model->GetObservationCVGroupsVector()), CVList(groups));
  EXPECT_EQ(model->GetModelOptions()->GetCVRounds(), 5);
  model->DecrementUseCount();
  const CVGroups stored = project->GetCVGroups(pls);
  EXPECT_EQ(stored.GetGroupType(), CVGroups::ByVariable);
  EXPECT_EQ(stored.GetGroupBy(), CVGroups::Identical);
  EXPECT_EQ(stored.GetNum(), 2);

  // A PCA model of the three X terms allows no more than three groups.
  const int pca = AddModel(FiveLevelRows(), 4, true, ModelTypeE::PCA_X);
  ASSERT_GT(pca, 0);
  EXPECT_EQ(CVGroups::GetMaxCVGroups(*project, pca), 3);
  // The settings that the PLS model accepted give five groups here too, which is above the limit
  // of three, so the call has to throw.
  const std::string text = CVErrorText([&] { project->SetCVGroups(pca, identical); });
  EXPECT_NE(text.find("calls for 5 groups\nbut the maximum number can only be 3."), std::string::npos) << text;
}

TEST_F(CVGroupsProjectTest, FittedModelsAndSingleGroupsAreRefused) {
  std::vector<std::vector<float>> rows = FiveLevelRows();
  for (auto& row : rows) row[3] = 4.0f;  // a constant column
  const int number = AddModel(rows, 4, true, ModelTypeE::PLSModel);
  ASSERT_EQ(number, 1);
  // Column 4 was made constant above, so the identical rule finds a single group, and holding it
  // out would leave no observations to fit.
  const std::string single =
      CVErrorText([&] { project->SetCVGroups(number, CVGroups(7, CVGroups::ByVariable, CVGroups::Identical, 4)); });
  EXPECT_NE(single.find("there is only one group and there has to be at least two."), std::string::npos) << single;

  ProjectionModel* model = project->GetModel(number);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(dynamic_cast<NCPLSModel&>(*model).NextComponent(nullptr, true, false));
  EXPECT_EQ(CVErrorText([&] { project->SetCVGroups(number, CVGroups(3)); }),
            "CV groups can only be set for unfitted models.");
  model->DecrementUseCount();
  CVScriptedUser scripted;
  EXPECT_EQ(CVErrorText([&] { project->SetCVGroups(42, CVGroups(3)); }),
            "Internal error in NCProject::SetCVGroups.The CV groups could not be set.");
}

TEST_F(CVGroupsProjectTest, StoredGroupsGiveTheQ2OfAnIndependentFit) {
  const auto tables = reftable::ReadTables("cvgroups_pls_q2.txt");
  const reftable::Table& table = reftable::Find(tables, "DATA");
  ASSERT_EQ(table.rows, 20);
  std::vector<std::vector<float>> rows;
  for (int i = 1; i <= table.rows; ++i) {
    rows.emplace_back();
    for (int j = 1; j <= table.columns; ++j) rows.back().push_back(static_cast<float>(table(i, j)));
  }
  const int number = AddModel(rows, table.columns, true, ModelTypeE::PLSModel);
  ASSERT_EQ(number, 1);
  // Four groups over the 20 values of column 2, cut in rising order. They must be in place before
  // the first component is computed, because Q2 comes from the predictions of held-out groups.
  project->SetCVGroups(number, CVGroups(4, CVGroups::ByVariable, CVGroups::Similar, 2));

  // Reopened, the unfitted model gets the stored groups when it loads.
  ASSERT_NO_FATAL_FAILURE(Reopen());
  const reftable::Table& expectedGroups = reftable::Find(tables, "GROUPS");
  ProjectionModel* model = project->GetModel(number);
  ASSERT_NE(model, nullptr);
  const NCIntegralVector<int, -99> groups = model->GetObservationCVGroupsVector();
  ASSERT_EQ(groups.Size(), 20);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(groups[i], static_cast<int>(expectedGroups(1, i))) << i;
  for (int a = 1; a <= 2; ++a) ASSERT_TRUE(dynamic_cast<NCPLSModel&>(*model).NextComponent(nullptr, true, false)) << a;
  const reftable::Table& q2 = reftable::Find(tables, "Q2");
  const reftable::Table& q2Cum = reftable::Find(tables, "Q2CUM");
  for (int a = 1; a <= 2; ++a) {
    EXPECT_NEAR(model->GetQ2(a), q2(1, a), 1e-4) << a;
    EXPECT_NEAR(model->GetQ2Cum(a), q2Cum(1, a), 1e-4) << a;
  }
  model->DecrementUseCount();
}

}  // namespace
