// The series specification on its own: defaults, weights, the resolution of
// stored defaults against a model record, the comparisons, and the names
// and key texts that need no project.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

#include "model/info/ModelInfo.h"
#include "project/seriesselection/ProjectVectorData.h"
#include "project/seriestypes/ProjectVectorHandler.h"
#include "project/tests/SelectionTestSupport.h"
#include "utilities/locale/Locales.h"
#include "workset/spec/ModelTypeE.h"

namespace {

using Data = ProjectVectorData;
// The expectations below show it as 4294967295, all 32 bits set. As the largest Number it also
// sorts after every real component, which the range name cases depend on.
constexpr Data::Number kUnset = Data::DefaultNumber;

// A model record of a PLS model with the given components.
Data::ModelInfoPtr PLSRecord(int number, int components) {
  // The raw record passes to the counting pointer at the return, and from then on each
  // specification that copies this pointer shares the one record.
  auto* info = new ModelInfo();
  info->modelNumber = number;
  info->modelType = ModelTypeE::PLSModel;
  info->predictiveComponents = components;
  info->numXColumns = 4;
  info->numYColumns = 1;
  info->numObservations = 15;
  // The expected names and keys take their "M2" prefix from this text, so number 2 has to give
  // exactly that.
  info->name = ("M" + std::to_string(number)).c_str();
  return Data::ModelInfoPtr(info);
}

using selectiontest::Prototype;

// A model series of the record.
Data ModelSeries(const char* id, ProjectVector::VectorTypeEnum vectorType, const Data::ModelInfoPtr& info) {
  // The expectation on the prototype does not stop the test, since a fatal assertion is not
  // allowed in a function that returns a value. An unknown id therefore shows up as a failure
  // naming the id before the caller goes on to use the result.
  Data data;
  data.SetModelInfoPtr(info);
  data.SetProjectVector(Prototype(id, vectorType, ProjectVector::Model, info.Get()));
  EXPECT_NE(data.GetProjectVector(), nullptr) << id;
  return data;
}

TEST(ProjectVectorDataTest, DefaultConstructedSpecification) {
  const Data data;
  EXPECT_EQ(data.GetProjectVector(), nullptr);
  EXPECT_EQ(data.number, kUnset);
  // Written as a literal rather than kUnset, so the 32-bit pattern itself is pinned down; the key
  // texts print it in full.
  EXPECT_EQ(data.numberID2, 0xFFFFFFFFu);
  EXPECT_EQ(data.predictiveComponent, -1);
  EXPECT_EQ(data.xSideOrthoComponent, -1);
  EXPECT_EQ(data.ySideOrthoComponent, -1);
  EXPECT_EQ(data.oscComponent, -1);
  EXPECT_EQ(data.batchIndex, -1);
  // A factor of 1 and an offset of 0 are neutral: a name built with them gets neither a prefix nor
  // a suffix.
  EXPECT_EQ(data.scaling, 1.0);
  EXPECT_EQ(data.offset, 0.0);
  EXPECT_EQ(data.multiplier1, -99.0);
  EXPECT_EQ(data.multiplier2, -99.0);
  EXPECT_TRUE(data.unscaled);
  EXPECT_TRUE(data.backTransformed);
  EXPECT_EQ(data.crossValidationRound, 1);
  EXPECT_EQ(data.startLag, 1);
  EXPECT_EQ(data.endLag, 1);
  EXPECT_EQ(data.yVar, 0);
  EXPECT_EQ(data.weightType, Data::None);
  EXPECT_EQ(data.GetDataSet(), 0);
  EXPECT_EQ(data.GetModelInfo(), nullptr);
  EXPECT_EQ(data.GetCoefficientStatus(), ProjectData::NoCoefficients);
  // With no prototype set, the key is empty rather than a row of default values.
  EXPECT_EQ(data.ToStdString(nullptr), "");
  // Two unset reference series compare equal.
  EXPECT_TRUE(data == Data());
}

// Checks three mappings for each weight type: to its name, back from that name, and to the model's
// own weight type. The last one is many to one, as P, PP and PRange all give the model's P, so it
// can't be inverted.
TEST(ProjectVectorDataTest, WeightTypeTables) {
  struct Row {
    Data::WeightType type;
    const char* name;
    WeightTypeE::WeightType model;
  };
  const Row rows[] = {
      {Data::None, "None", WeightTypeE::None},
      {Data::P, "p", WeightTypeE::P},
      {Data::PP, "pp", WeightTypeE::P},
      {Data::WStar, "w*", WeightTypeE::WStar},
      {Data::WStarWStar, "w*w*", WeightTypeE::WStar},
      {Data::AbsCoeffCS, "abs(CoeffCS)", WeightTypeE::AbsCoeffCS},
      {Data::VIP, "VIP", WeightTypeE::VIP},
      {Data::RX, "RX", WeightTypeE::RXCum},
      {Data::RY, "RY", WeightTypeE::RYCum},
      {Data::CoeffCS, "CoeffCS", WeightTypeE::CoeffCS},
      {Data::PRange, "PRange", WeightTypeE::P},
      {Data::WStarRange, "W*Range", WeightTypeE::WStar},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(Data::GetWeightName(row.type), row.name);
    EXPECT_EQ(Data::ToWeightType(row.name), row.type);
    EXPECT_EQ(Data::NCWeightType(row.type), row.model);
  }
  // The lookup is case sensitive: "w*" is known but "W*" is not, and "VIp" does not match "VIP".
  // Unknown text and null both fall back to None.
  EXPECT_EQ(Data::ToWeightType("W*"), Data::None);
  EXPECT_EQ(Data::ToWeightType("VIp"), Data::None);
  EXPECT_EQ(Data::ToWeightType(nullptr), Data::None);
  // None of these values has a row in the table above; they must give an empty name and None.
  for (int outside : {12, -1, 1000}) {
    EXPECT_STREQ(Data::GetWeightName(static_cast<Data::WeightType>(outside)), "") << outside;
    EXPECT_EQ(Data::NCWeightType(static_cast<Data::WeightType>(outside)), WeightTypeE::None) << outside;
  }
}

TEST(ProjectVectorDataTest, NumbersAndComponentsResolvedAgainstTheModel) {
  const Data::ModelInfoPtr info = PLSRecord(2, 3);
  // A component pair whose first component is predictive: capped at the
  // model's 3 components, and -1 is the last one.
  Data range = ModelSeries("T2Range", ProjectVector::VariablesAndScores, info);
  // Fatal on purpose: the capping checked below applies to component ranges, so another number
  // type would make the later failures misleading.
  ASSERT_EQ(range.GetProjectVector()->GetNumberType(), ProjectVector::ComponentRange);
  struct Case {
    Data::Number stored;
    Data::Number resolved;
  };
  // With 3 components, a stored 7 is cut to 3, the unset value becomes 3, and 2 and 3 pass
  // unchanged.
  for (const Case& c : {Case{7, 3}, Case{kUnset, 3}, Case{2, 2}, Case{3, 3}}) {
    range.number = c.stored;
    EXPECT_EQ(range.GetNumber(nullptr), c.resolved) << c.stored;
    range.numberID2 = c.stored;
    EXPECT_EQ(range.GetNumberID2(nullptr, true), c.resolved) << c.stored;
    // With false the stored value comes back untouched, so 7 stays 7 and the unset value stays
    // unset.
    EXPECT_EQ(range.GetNumberID2(nullptr, false), c.stored);
  }

  // Without a project a default item stays unresolved.
  Data variable = ModelSeries("XVar", ProjectVector::VariablesAndScores, info);
  EXPECT_EQ(variable.GetNumber(nullptr), kUnset);
  variable.SetNumber(3);
  EXPECT_EQ(variable.GetNumber(nullptr), 3u);

  // Components: -1 resolves to the model's count only when asked to.
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, info);
  EXPECT_EQ(score.GetPredComponent(false), -1);
  EXPECT_EQ(score.GetPredComponent(true), 3);
  EXPECT_EQ(score.GetComponent(true), 3);
  score.SetComponent(2);
  EXPECT_EQ(score.GetComponent(false), 2);
  // Both of these still give 3 after the component was set to 2; they follow the model's count and
  // not the stored choice.
  EXPECT_EQ(score.GetMaxComponents(nullptr), 3);
  EXPECT_EQ(score.GetNumberIDComponent(), 3);
  EXPECT_EQ(score.GetDataSourceName(), CString("M2"));

  // A dataset series has no model, whatever record it still carries.
  Data values;
  values.SetModelInfoPtr(info);
  values.SetProjectVector(Prototype("VarDS", ProjectVector::VariablesAndScores, ProjectVector::DataSet, nullptr));
  ASSERT_NE(values.GetProjectVector(), nullptr);
  EXPECT_EQ(values.GetModelInfo(), nullptr);
  // The stored component is still -1, but with no model to supply a count it resolves to 1.
  EXPECT_EQ(values.GetPredComponent(true), 1);
  values.SetDataSet(3);
  EXPECT_EQ(values.GetDataSourceName(), CString("DS3"));
}

TEST(ProjectVectorDataTest, EqualityIgnoresListsAndSettings) {
  const Data::ModelInfoPtr info = PLSRecord(1, 2);
  Data left = ModelSeries("ContSc", ProjectVector::ObservationsAndLoadings, info);
  // Copied before any change, so each difference checked below comes from the assignments that
  // follow.
  Data right = left;
  right.firstObservations = {1, 2, 3};
  right.secondObservations = {4};
  right.componentList = {1, 2};
  right.weightType = Data::PP;
  right.scaling = 2.0;
  right.offset = 1.0;
  right.multiplier1 = 3.0;
  right.unscaled = false;
  EXPECT_TRUE(left == right);
  EXPECT_FALSE(left != right);

  // The same series of another model, or another item, differs.
  Data other = ModelSeries("ContSc", ProjectVector::ObservationsAndLoadings, PLSRecord(3, 2));
  // Both records have 2 components, so a matching shape is not enough to make two series equal.
  EXPECT_FALSE(left == other);
  Data variable = ModelSeries("XVar", ProjectVector::VariablesAndScores, info);
  Data variable2 = variable;
  variable2.SetNumber(2);
  EXPECT_FALSE(variable == variable2);
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, info);
  Data score2 = score;
  // The untouched score holds -1, which would resolve to 2 for this two-component model. The two
  // still differ, so equality looks at the stored component and not the resolved one.
  score2.SetPredComponent(2);
  EXPECT_FALSE(score == score2);
  // The record is shared by copies.
  EXPECT_EQ(score2.GetModelInfoPtr().Get(), info.Get());
  // At this point info, left, right, variable, variable2, score and score2 all hold the record, so
  // 4 is a loose lower bound and the exact count is left open.
  EXPECT_GE(info.UseCount(), 4);
}

TEST(ProjectVectorDataTest, DifferentPrototypesOfOneIdJoin) {
  const Data::ModelInfoPtr info = PLSRecord(1, 2);
  Data observed = ModelSeries("XObs", ProjectVector::ObservationsAndLoadings, info);
  // Another prototype with the same id (a plain copy of the record).
  const ProjectVector twin(*observed.GetProjectVector());
  Data copy = observed;
  // The twin is declared before the copy and so outlives it. Its contents match the first
  // prototype, yet equality tells the two apart while joining accepts them.
  copy.SetProjectVector(&twin);
  EXPECT_FALSE(observed == copy);
  EXPECT_TRUE(observed.IsJoinableData(copy));
  // ... not across models or across scaling.
  Data otherModel = ModelSeries("XObs", ProjectVector::ObservationsAndLoadings, PLSRecord(2, 2));
  EXPECT_FALSE(observed.IsJoinableData(otherModel));
  // The default is true, so this one flag is now the only new difference from the pair that joined
  // above.
  copy.unscaled = false;
  EXPECT_FALSE(observed.IsJoinableData(copy));
  // A series and a different series never join.
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, info);
  EXPECT_FALSE(score.IsJoinableData(observed));
  // Unset specifications do not join.
  EXPECT_FALSE(Data().IsJoinableData(Data()));
}

TEST(ProjectVectorDataTest, ComponentRangeNames) {
  Data range = ModelSeries("T2Range", ProjectVector::VariablesAndScores, PLSRecord(1, 5));
  struct Case {
    Data::Number first, second;
    const char* suffix;
  };
  // The lower number is printed first whichever field holds it: 5 and 2 give "2 - 5". An unset
  // number counts as the last component and goes second, so unset and 3 give "3 - Last comp." even
  // on this model with 5 components.
  const Case cases[] = {
      {2, 5, "[Comp. 2 - 5]"},
      {5, 2, "[Comp. 2 - 5]"},
      {kUnset, 3, "[Comp. 3 - Last comp.]"},
      {3, kUnset, "[Comp. 3 - Last comp.]"},
      {kUnset, kUnset, "[Last comp. - Last comp.]"},
  };
  for (const Case& c : cases) {
    range.number = c.first;
    range.numberID2 = c.second;
    const std::string name = range.GetFormattedName(nullptr, 1).str();
    EXPECT_EQ(name, std::string("M1.T2Range") + c.suffix) << c.first << " " << c.second;
  }
}

// A series of one cross-validation round names its round after the
// component; a step response names its lag range.
TEST(ProjectVectorDataTest, RoundAndLagRangeNames) {
  Data rounds = ModelSeries("tPScv", ProjectVector::VariablesAndScores, PLSRecord(1, 2));
  rounds.SetPredComponent(2);
  // The default round is 1; a different one adds the "[CV. 3]" part after the component.
  rounds.crossValidationRound = 3;
  EXPECT_EQ(rounds.GetFormattedName(nullptr, 1).str(), "M1.tPScv[Comp. 2][CV. 3]");

  Data step = ModelSeries("StepResp", ProjectVector::FLag, PLSRecord(1, 2));
  step.startLag = 2;
  step.endLag = 5;
  const std::string name = step.GetFormattedName(nullptr, 1).str();
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. The
  // text between this prefix and the tail is left unchecked.
  EXPECT_EQ(name.rfind("M1.Step Response", 0), 0u) << name;
  const std::string tail = ", Start Lag=2, End Lag=5";
  // Must be fatal: with a shorter name the unsigned subtraction below would wrap and substr would
  // throw.
  ASSERT_GE(name.size(), tail.size()) << name;
  EXPECT_EQ(name.substr(name.size() - tail.size()), tail) << name;
}

TEST(ProjectVectorDataTest, ScaledNamesAndNumberSeries) {
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, PLSRecord(2, 2));
  score.SetPredComponent(1);
  EXPECT_EQ(score.GetFormattedName(nullptr, 1), CString("M2.t[Comp. 1]"));
  struct Case {
    double scaling, offset;
    const char* name;
  };
  // A factor goes in front and an offset behind, with its sign turned into the operator: 2 and -3
  // give "2 * ... - 3". Neutral values are left out, and a factor of 1 + 1e-9 is close enough to 1
  // to count as neutral.
  const Case cases[] = {
      {1.0, 0.0, "M2.t[Comp. 1]"},          {2.0, -3.0, "2 * M2.t[Comp. 1] - 3"}, {1.0, 0.5, "M2.t[Comp. 1] + 0.5"},
      {1.0, -0.25, "M2.t[Comp. 1] - 0.25"}, {-1.5, 0.0, "-1.5 * M2.t[Comp. 1]"},  {3.0, 2.0, "3 * M2.t[Comp. 1] + 2"},
      {1.0 + 1e-9, 0.0, "M2.t[Comp. 1]"},
  };
  for (const Case& c : cases) {
    score.scaling = c.scaling;
    score.offset = c.offset;
    EXPECT_EQ(score.GetProjectVectorName(nullptr, false, CString(), 1), CString(c.name)) << c.name;
  }
  score.scaling = 1.0;
  score.offset = 0.0;
  // The source prefix is dropped when the given source matches the series' own, here "M2", and
  // kept when it differs, as with "M3" below.
  EXPECT_EQ(score.GetProjectVectorName(nullptr, true, CString("M2"), 1), CString("t[Comp. 1]"));
  EXPECT_EQ(score.GetProjectVectorName(nullptr, true, CString("M3"), 1), CString("M2.t[Comp. 1]"));

  Data numbering;
  numbering.SetProjectVector(ProjectVectorHandler::Instance()->GetNumVector(ProjectVector::VariablesAndScores));
  numbering.SetModelInfoPtr(PLSRecord(1, 2));
  // Neither the model nor the weight type shows up in the name of a number series; it stays "Num".
  numbering.weightType = Data::P;
  EXPECT_EQ(numbering.GetFormattedName(nullptr, 1), CString("Num"));
  EXPECT_EQ(numbering.GetProjectVectorName(nullptr, true, CString("Nu"), 1), CString("Num"));
}

TEST(ProjectVectorDataTest, KeyTextsWithoutAProject) {
  const Data::ModelInfoPtr info = PLSRecord(2, 3);
  Data score = ModelSeries("t", ProjectVector::VariablesAndScores, info);
  score.SetPredComponent(-1);
  // The stored -1 is written as the resolved component, 3, so the key names the component actually
  // meant.
  EXPECT_EQ(score.ToStdString(nullptr), "t M2,3,0,0");
  // An unresolved item is written as the stored 32 bits.
  Data variable = ModelSeries("XVar", ProjectVector::VariablesAndScores, info);
  EXPECT_EQ(variable.ToStdString(nullptr), "XVar M2,0,4294967295,0,1,1");
  variable.unscaled = false;
  variable.SetNumber(2);
  // Compared with the key above, the second value after the model turns from the unset number into
  // 2, and the fourth from 1 to 0 with the unscaled flag.
  EXPECT_EQ(variable.ToStdString(nullptr), "XVar M2,0,2,0,0,1");
  // Component pairs: the pair resolved against the model; a first number
  // past the model is written "-1".
  Data range = ModelSeries("T2Range", ProjectVector::VariablesAndScores, info);
  range.number = 1;
  range.numberID2 = kUnset;
  EXPECT_EQ(range.ToStdString(nullptr), "T2Range M2,0,1,0,3");
  // GetNumber would cap a 9 at 3, but the key writes -1 for it. The second number, 2, is within
  // the model and is written as it is.
  range.number = 9;
  range.numberID2 = 2;
  EXPECT_EQ(range.ToStdString(nullptr), "T2Range M2,0,-1,0,2");
}

// Restores the global stream locale and the run-time library's numeric
// conventions.
class DecimalCommaScope {
public:
  // Installing the new global locale returns the old one, which is kept for the destructor.
  // Members are initialised in the order they are declared, so the guard starts only after the
  // global locale has changed.
  DecimalCommaScope()
      : previous(std::locale::global(Locales::GetLocale(Locales::DecComma))), guard(Locales::DecComma) {}
  // This body runs before the members are destroyed, so the stream locale is put back first and
  // the guard ends after it.
  ~DecimalCommaScope() { std::locale::global(previous); }

private:
  std::locale previous;
  Locales::SetDecimalSeparatorClass guard;
};

// Commas separate the fields of a key, so a decimal comma would turn 0.25 into two fields.
TEST(ProjectVectorDataTest, KeyTextsUseAPointUnderADecimalCommaLocale) {
  const Data::ModelInfoPtr info = PLSRecord(1, 2);
  Data points = ModelSeries("AlContSc", ProjectVector::ObservationsAndLoadings, info);
  ASSERT_EQ(points.GetProjectVector()->ContributionType, 5);
  // The item values used here are exact in binary, so their texts carry no rounding digits.
  points.referenceItems = {{CString("B1"), 0.25f}};
  // A colon inside an item name has to reach the key unchanged, and 1000.5 would also reveal a
  // thousands separator.
  points.groupItems = {{CString("B:2"), 1.5f}, {CString("B3"), 1000.5f}};
  points.componentList = {1, 2};
  points.weightType = Data::PP;
  points.multiplier1 = 2.5;
  // Declared outside the block so that the comparison, and any failure message, runs after the
  // locale has been restored.
  std::string key;
  {
    DecimalCommaScope comma;
    key = points.ToStdString(nullptr);
  }
  // Each item list is written as its count followed by name and value pairs, each name ending in
  // "$": one reference item, then two group items, then the components 1 and 2. The multiplier of
  // 2.5 does not appear.
  EXPECT_EQ(key, "AlContSc M1,0,0,0,1,0,1,B1$,0.25,2,B:2$,1.5,B3$,1000.5,1,2");
}

}  // namespace
