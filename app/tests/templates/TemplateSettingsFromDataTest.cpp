/*
 * Checks how template settings are derived from data the user already has: variable roles from a
 * sheet's header and column types, scaling and transformations from a workset, and generated
 * variables from a project. Each reader fills a settings object passed in by reference, and the
 * tests often put stale values there first to show that they are replaced. The workset tests share
 * a fixture with six terms, four X and two Y. The text helpers that format recipes, remove
 * substrings and split lists are checked with tables of cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/sheet/OzmiraSpreadSheet.h"
#include "app/templates/TemplateConfiguration.h"
#include "app/templates/TemplateSettingsFromData.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "numeric/scaling/TransformStruct.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/WorksetSpec.h"

namespace {

typedef std::vector<CString> Texts;

TEST(TemplateSettingsFromDataTest, VariableRolesFromTheSheetHeader) {
  OzmiraSpreadSheet sheet;
  sheet.SetDataSize(9, 2);
  const char* const names[] = {"Num", "Lot", "Zeta", "Alpha", "Grade", "Kind", "Yield", "Temp", "Skip"};
  // Columns and rows count from 1 in Set, while the names array and the type vectors count from 0.
  // Column 2, "Lot", is therefore mColumnTypes[1].
  for (int c = 1; c <= 9; ++c) sheet.Set(c, 1, names[c - 1]);
  sheet.mRowTypes = {PrimaryVarID, DataRow};
  sheet.mColumnTypes = {PrimaryObsID, ObsIDGroup,         ContinuousY, ContinuousY,   CategoricalX,
                        CategoricalExcluded, ContinuousY, ContinuousExcluded, ExcludedColumn};
  TemplateConfiguration configuration;
  // Grouping and qualitative values left from an earlier template. The reader must clear them
  // rather than add to them.
  configuration.groupBy.start = 3;
  configuration.groupBy.groups.push_back({"g", {"*"}});
  configuration.SetQualitativeVariables({"Old"});
  ReadVariableRolesFromSheet(sheet, configuration);
  // The lists come back sorted, not in column order: Num stands before Lot in the sheet. Lot is an
  // identifier and the grouping column at once.
  EXPECT_EQ((Texts{"Lot", "Num"}), configuration.GetIdVariables());
  EXPECT_EQ((Texts{"Alpha", "Yield", "Zeta"}), configuration.GetYVariables());
  // Kind is typed as an excluded categorical column, yet it counts as qualitative and is missing
  // from the excluded list. Skip, an ExcludedColumn, appears in none of the four lists.
  EXPECT_EQ((Texts{"Grade", "Kind"}), configuration.GetQualitativeVariables());
  EXPECT_EQ((Texts{"Temp"}), configuration.GetExcludedVariables());
  EXPECT_EQ(CString("Lot"), configuration.groupBy.column);
  EXPECT_EQ(0, configuration.groupBy.start);
  EXPECT_TRUE(configuration.groupBy.groups.empty());

  // A qualitative grouping column joins the qualitative list.
  sheet.mColumnTypes[1] = CategoricalGroup;
  ReadVariableRolesFromSheet(sheet, configuration);
  // With its new type Lot leaves the identifiers; a grouping column is listed under one of the two
  // roles, depending on its type.
  EXPECT_EQ((Texts{"Num"}), configuration.GetIdVariables());
  EXPECT_EQ((Texts{"Grade", "Kind", "Lot"}), configuration.GetQualitativeVariables());

  // Without a header row nothing changes.
  const TemplateConfiguration before = configuration;
  // No row is typed as PrimaryVarID any more, so there are no names to read and the earlier roles
  // have to stay as they are.
  sheet.mRowTypes = {DataRow, DataRow};
  ReadVariableRolesFromSheet(sheet, configuration);
  EXPECT_TRUE(configuration == before);
}

// X variables X1..X4 and Y variables Y1, Y2 with the default workset.
struct WorksetFixture {
  // Members are destroyed in reverse order, so the project declared first outlives the data set
  // that was built on it.
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  // The data set is counted by use, so the deleter gives up this fixture's count instead of
  // calling delete.
  std::unique_ptr<NCDataSet, void (*)(NCDataSet*)> dataSet{nullptr, [](NCDataSet* d) { d->DecrementUseCount(); }};
  WorksetSpec* spec = nullptr;
  // As a member it is in place before the constructor body builds the data set and the workset.
  datasettest::UserCommScope quiet{new ScriptedUserComm()};

  WorksetFixture() {
    for (const char* name : {"X1", "X2", "X3", "X4", "Y1", "Y2"})
      variables.push_back(datasettest::AddVariable(project, name));
    // The vector counts from 1, so 5 and 6 are Y1 and Y2. The block is set before the workset is
    // made, because the default workset takes its X and Y division from it.
    for (int k : {5, 6}) project.variables[variables[k]]->SetVariableBlock(VariableInfo::YIncluded);
    NCDataMatrix<float> values(5, 6, 0.0f);
    for (int r = 1; r <= 5; ++r) {
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
      // Gives the columns different but repeatable values. Column 1 gets 5, 2, 6, 3, 7 for rows 1
      // to 5; in column 4 the product is a multiple of 7, so each row holds 4.
      for (int c = 1; c <= 6; ++c) values(r, c, static_cast<float>((r * (c + 3)) % 7 + c));
    }
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
    spec = new WorksetSpec(dataSet.get(), nullptr);
    spec->MakeDefaultWorkset(true);
  }
  // The body runs before the members are destroyed, so the workset lets go before the data set
  // does.
  ~WorksetFixture() { spec->DecrementUseCount(); }
  // Terms count from 1: 1 to 4 are X and 5 to 6 are Y. A failed ASSERT here leaves only this
  // helper, and the calling test goes on.
  void Scale(int n, int scaleType, int centerType) {
    const ScaleStruct scale(scaleType, centerType, 1.0f, 0, 0, -99.0f);
    ASSERT_TRUE(spec->SetScale(n, &scale));
  }
  // Each term gets the same constants, so logging all six gives six equal descriptions.
  void Log(int n) {
    TransformStruct log;
    log.SetTransform(TransformE::Log);
    log.SetConstant(1, 1.0f);
    log.SetConstant(2, 0.0f);
    spec->SetTransform(n, &log);
  }
};

TEST(TemplateSettingsFromDataTest, WorksetScaling) {
  {
    // X unit variance, Y centred only: kind 0 with the Y terms individual.
    WorksetFixture f;
    // Confirms the numbering that the loops below rely on, four X terms followed by two Y terms.
    ASSERT_EQ(4, f.spec->SizeX(-1));
    ASSERT_EQ(6, f.spec->SizeTerms());
    for (int n = 1; n <= 4; ++n) f.Scale(n, ScaleE::UnitVariance, CenterTypeE::Centered);
    for (int n = 5; n <= 6; ++n) f.Scale(n, ScaleE::NoScaling, CenterTypeE::Centered);
    ScalingSettings settings;
    // A kind that must not survive, so that the expected UnitVariance can come only from the
    // reader.
    settings.kind = ScalingSettings::Pareto;
    ReadWorksetScaling(f.spec, settings);
    EXPECT_EQ(ScalingSettings::UnitVariance, settings.kind);
    EXPECT_EQ(ScaleE::UnitVariance, settings.defaultScaling.GetBaseScale());
    // Four of the six terms have unit variance, which makes it the default. Only the two terms
    // that depart from it are listed by name.
    ASSERT_EQ(2u, settings.variables.size());
    EXPECT_EQ(ScaleE::NoScaling, settings.variables.at("Y1").GetBaseScale());
    EXPECT_EQ(CenterTypeE::Centered, settings.variables.at("Y2").GetCenterType());
  }
  {
    // A tie goes to the larger scale type; X terms that differ make the
    // kind individual.
    WorksetFixture f;
    // Three terms against three: X1, X2, Y1 with unit variance and X3, X4, Y2 with Pareto. Pareto
    // wins the tie, so the other three become the individual ones.
    for (int n : {1, 2, 5}) f.Scale(n, ScaleE::UnitVariance, CenterTypeE::Centered);
    for (int n : {3, 4, 6}) f.Scale(n, ScaleE::Pareto, CenterTypeE::Centered);
    ScalingSettings settings;
    ReadWorksetScaling(f.spec, settings);
    EXPECT_EQ(ScaleE::Pareto, settings.defaultScaling.GetBaseScale());
    EXPECT_EQ(ScalingSettings::Individual, settings.kind);
    // Compares the first, second and last key of the map, which for three entries in name order
    // are X1, X2 and Y1.
    EXPECT_EQ((std::vector<CString>{"X1", "X2", "Y1"}),
              (std::vector<CString>{settings.variables.begin()->first, std::next(settings.variables.begin())->first,
                                    settings.variables.rbegin()->first}));
  }
  {
    // Kinds from the default scaling alone.
    const struct {
      int scaleType, centerType;
      float modifier;
      int kind;
    } cases[] = {
        {ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, ScalingSettings::UnitVariance},
        {ScaleE::PercentOfCenter, CenterTypeE::Centered, 12.5f, ScalingSettings::PercentOfMean},
        {ScaleE::Pareto, CenterTypeE::Centered, 1.0f, ScalingSettings::Pareto},
        {ScaleE::NoScaling, CenterTypeE::Centered, 1.0f, ScalingSettings::Center},
        {ScaleE::NoScaling, CenterTypeE::NotCentered, 1.0f, ScalingSettings::None},
    };
    // A new fixture for each case, so that no scaling carries over from the case before.
    for (const auto& c : cases) {
      WorksetFixture f;
      const ScaleStruct scale(c.scaleType, c.centerType, c.modifier, 0, 0, -99.0f);
      for (int n = 1; n <= 6; ++n) ASSERT_TRUE(f.spec->SetScale(n, &scale));
      ScalingSettings settings;
      ReadWorksetScaling(f.spec, settings);
      EXPECT_EQ(c.kind, settings.kind) << c.scaleType << "/" << c.centerType;
      EXPECT_TRUE(settings.variables.empty());
      // The percentage is taken from the modifier of the scaling and has a meaning for this kind
      // alone.
      if (c.kind == ScalingSettings::PercentOfMean) {
        EXPECT_EQ(12.5f, settings.percent);
      }
    }
  }
}

TEST(TemplateSettingsFromDataTest, WorksetTransforms) {
  {
    WorksetFixture f;
    TransformSettings settings;
    // Starts from the opposite kind, so None shows that the reader resets it when no term is
    // transformed.
    settings.kind = TransformSettings::Individual;
    ReadWorksetTransforms(f.spec, settings);
    EXPECT_EQ(TransformSettings::None, settings.kind);
    EXPECT_TRUE(settings.variables.empty());
    EXPECT_EQ(TransformE::TransformNone, settings.defaultTransform.GetTransform());
  }
  {
    WorksetFixture f;
    // One logged term against five plain ones: the default stays without transformation and X2
    // alone is listed.
    f.Log(2);
    TransformSettings settings;
    ReadWorksetTransforms(f.spec, settings);
    EXPECT_EQ(TransformSettings::Individual, settings.kind);
    EXPECT_EQ(TransformE::TransformNone, settings.defaultTransform.GetTransform());
    ASSERT_EQ(1u, settings.variables.size());
    EXPECT_EQ(TransformE::Log, settings.variables.at("X2").GetTransform());
  }
  // The kind found on entry matters here. None turns into AutomaticConditional, while Individual
  // is kept even though no variable is listed.
  for (const int kindBefore : {TransformSettings::None, TransformSettings::Individual}) {
    // Every term log-transformed: the automatic conditional kind of an
    // untransformed template; the descriptions agree, so none is individual.
    WorksetFixture f;
    for (int n = 1; n <= 6; ++n) f.Log(n);
    TransformSettings settings;
    settings.kind = kindBefore;
    ReadWorksetTransforms(f.spec, settings);
    EXPECT_EQ(kindBefore == TransformSettings::None ? TransformSettings::AutomaticConditional
                                                    : TransformSettings::Individual,
              settings.kind);
    EXPECT_EQ(TransformE::Log, settings.defaultTransform.GetTransform());
    EXPECT_TRUE(settings.variables.empty());
  }
}

TEST(TemplateSettingsFromDataTest, RecipesForDisplay) {
  // One key is the beginning of the other, so the number must be read to its end: "v12" gives "B",
  // not "A" followed by "2".
  const std::map<CString, CString> names{{"v1", "A"}, {"v12", "B"}};
  const struct {
    const char* recipe;
    const char* shown;
  } cases[] = {
      {"v1+v12*2", "A + B * 2"},
      {"log(v12)-v1/v1&v1", "log(B) - A / A & A"},
      {"Rev1+v7", "Rev1 + "},  // after a letter no reference; an unknown one is empty
      {"v", "v"},
      {"", ""},
  };
  // Operators get a blank on each side, and parentheses do not. In "Rev1+v7" the unknown v7
  // becomes empty, which leaves the trailing blank after the plus sign.
  for (const auto& c : cases) EXPECT_EQ(CString(c.shown), FormatRecipeForDisplay(names, c.recipe)) << c.recipe;
}

TEST(TemplateSettingsFromDataTest, SmallTextHelpers) {
  const struct {
    const char* text;
    const char* part;
    const char* left;
  } removals[] = {
      {"Model_PLS_x", "_pls", "Model_x"},
      {"abcABC", "ABC", "ABC"},
      {"none", "xyz", "none"},
      {"same", "", "same"},
  };
  for (const auto& c : removals) {
    CString text(c.text);
    // Only the first match goes, whatever its letter case: "abcABC" without "ABC" leaves the
    // upper-case half. An empty part changes nothing.
    RemoveSubstringNoCase(text, c.part);
    EXPECT_EQ(CString(c.left), text) << c.text;
  }
  const struct {
    const char* text;
    Texts pieces;
  } splits[] = {
      {"", {""}},
      {"a", {"a"}},
      {" a , b,,c ", {"a", "b", "", "c"}},
      {"a,", {"a", ""}},
  };
  // The number of pieces is the number of commas plus one, so empty text gives one empty piece and
  // a trailing comma adds one. Blanks around a piece are trimmed.
  for (const auto& c : splits) EXPECT_EQ(c.pieces, SplitCommaList(c.text)) << c.text;
}

}  // namespace

namespace {

TEST(TemplateSettingsFromDataTest, GeneratedVariablesOfAModel) {
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  for (const char* name : {"X1", "X2", "Ratio", "LogRatio", "Other"})
    variables.push_back(datasettest::AddVariable(project, name));
  // Recipes refer to variables by number. Ratio is variable 3, so the recipe of LogRatio below,
  // "log(v3)", depends on another generated variable.
  project.variables[variables[3]]->SetRecipe("v1+v2*2");
  project.variables[variables[4]]->SetRecipe("log(v3)");
  project.variables[variables[5]]->SetRecipe("v2-1");
  for (const char* name : {"O1", "O2"}) observations.push_back(datasettest::AddObservation(project, name));
  NCDataMatrix<float> values(2, 5, 1.0f);
  NCDataSet* dataSet = new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false);
  project.dataSets[1] = dataSet;

  // The model uses X1, Ratio and LogRatio, not Other.
  NCIntegralVector<unsigned long, 0> used;
  // Positions count from 1 and select X1, Ratio and LogRatio. X2 is left out although the recipe
  // of Ratio needs it.
  for (int k : {1, 3, 4}) used.push_back(variables[k]);
  GeneratedVariablesSettings settings;
  settings.names = {"stale"};
  ReadGeneratedVariablesOf(used, &project, settings);
  // The names keep the order of the used variables; sorted, LogRatio would come first.
  EXPECT_EQ((Texts{"Ratio", "LogRatio"}), settings.names);
  ASSERT_EQ(2u, settings.recipe.size());
  EXPECT_EQ(CString("v1+v2*2"), settings.recipe[0]);
  // The reference v3 is replaced by the recipe of Ratio in parentheses, so what remains refers to
  // plain variables only. That is why the map below holds X2, which the model does not use itself.
  EXPECT_EQ(CString("log((v1+v2*2))"), settings.recipe[1]);
  EXPECT_EQ((std::map<CString, CString>{{"v1", "X1"}, {"v2", "X2"}}), settings.variableMap);
  EXPECT_EQ(CString("log((X1 + X2 * 2))"), FormatRecipeForDisplay(settings.variableMap, settings.recipe[1]));

  // Without generated variables, or without a project of models, nothing.
  NCIntegralVector<unsigned long, 0> plain;
  plain.push_back(variables[1]);
  // settings still holds the two variables from above, so the empty result shows that all three
  // parts are cleared.
  ReadGeneratedVariablesOf(plain, &project, settings);
  EXPECT_TRUE(settings.names.empty() && settings.recipe.empty() && settings.variableMap.empty());
  settings.names = {"stale"};
  ReadGeneratedVariables(1, &project, settings);
  EXPECT_TRUE(settings.names.empty());
  // The project's entry goes before the use count is given up, so that the project does not keep a
  // pointer to a released data set.
  project.dataSets.clear();
  dataSet->DecrementUseCount();
}

}  // namespace
