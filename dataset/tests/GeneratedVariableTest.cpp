// Recipes of generated variables: reading their variable references,
// expanding nested recipes, refusing recipes that never end or point past
// the variable list, and the sources a generated variable is made from.
#include <gtest/gtest.h>

#include <memory>

#include "dataset/descriptors/DescriptorConstants.h"
#include "dataset/descriptors/QuantitativeVariableInfo.h"
#include "dataset/generated/DSGenVarData.h"
#include "dataset/generated/GenVarUtilities.h"
#include "dataset/lists/NCVariables.h"
#include "utilities/Exception.h"

namespace {

// A dataset's variables: position i holds the recipe recipes[i-1] (empty
// for a measured variable).
struct Dataset {
  NCVariables variables;
  NCIntegralVector<unsigned long, 0> ids;

  explicit Dataset(const std::vector<const char*>& recipes) {
    for (std::size_t i = 0; i < recipes.size(); ++i) {
      CString name;
      name.Format("var%zu", i + 1);
      auto* info = new QuantitativeVariableInfo(name, CString(recipes[i]), -1, -1, VariableInfo::Ordinary);
      variables.Add(info, nullptr);
      ids.push_back(info->GetUniqueID());
    }
  }
  unsigned long Id(int position) const { return ids[position]; }
  CString Expand(const char* recipe) const { return GenVarUtilities::ExpandRecipe(recipe, &ids, &variables); }
};

std::vector<int> RecipePositions(const char* recipe) {
  std::unique_ptr<NCIntegralVector<int, -99>> found(GenVarUtilities::GetIndexInDatasetForRecipe(recipe));
  if (!found) return {};
  return std::vector<int>(found->begin(), found->end());
}

}  // namespace

TEST(GeneratedVariableTest, ReferencesInARecipe) {
  struct Case {
    const char* recipe;
    std::vector<int> positions;
  };
  const std::vector<Case> cases = {
      {"log(v3)+v12", {3, 12}},
      {"v7*2", {7}},
      {"lev3+lev12", {}},  // after letters, as in a function name
      {"v 3", {}},
      {"Lag(v2,1)-v2/V4", {2, 2}},  // repeats kept, capital V is no reference
      {"(v007)", {7}},
      {"x_v5+9v6", {5, 6}},  // after an underscore or a digit
      {"v", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    EXPECT_EQ(RecipePositions(c.recipe), c.positions);
  }
  EXPECT_EQ(GenVarUtilities::GetIndexInDatasetForRecipe(""), nullptr);
  EXPECT_EQ(GenVarUtilities::GetIndexInDatasetForRecipe("IndexByPhase(0)"), nullptr);
}

TEST(GeneratedVariableTest, NestedRecipesExpandToAnyDepth) {
  Dataset measured({"", "", "1+v1"});
  EXPECT_EQ(measured.Expand("v2*v3"), "v2*(1+v1)");

  Dataset nested({"sqrt(v4)", "", "1+v1", ""});
  EXPECT_EQ(nested.Expand("v2*v3"), "v2*(1+(sqrt(v4)))");
  // Each reference expands on its own; a recipe used twice appears twice.
  EXPECT_EQ(nested.Expand("v1-v1"), "(sqrt(v4))-(sqrt(v4))");
  EXPECT_EQ(nested.Expand("lev3"), "lev3");
  EXPECT_EQ(nested.Expand(""), "");
}

TEST(GeneratedVariableTest, RecipesThatReferToThemselvesAreRefused) {
  struct Case {
    const char* name;
    std::vector<const char*> recipes;
    const char* recipe;
  };
  const std::vector<Case> cases = {
      {"directly", {"v1+1"}, "v1"},
      {"through two recipes", {"v2*2", "log(v1)"}, "v1"},
      {"through three, from outside the cycle", {"", "v3", "v4+v1", "v2"}, "v1+v2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dataset d(c.recipes);
    try {
      d.Expand(c.recipe);
      FAIL() << "expanded";
    } catch (const InvalidArgument& e) {
      EXPECT_NE(e.Why().Find("refers to itself"), -1) << e.Why().GetString();
    }
  }
  // A variable used along two paths is no cycle.
  Dataset diamond({"", "v1+1", "v1*2", "v2-v3"});
  EXPECT_EQ(diamond.Expand("v4"), "((v1+1)-(v1*2))");
}

TEST(GeneratedVariableTest, ExpansionsThatGrowWithoutBoundAreRefused) {
  // Each recipe uses the one before twice: the text doubles per level.
  std::vector<std::string> recipes = {""};
  for (int i = 2; i <= 40; ++i) recipes.push_back("v" + std::to_string(i - 1) + "*v" + std::to_string(i - 1));
  std::vector<const char*> texts;
  for (const std::string& r : recipes) texts.push_back(r.c_str());
  Dataset d(texts);
  EXPECT_EQ(d.Expand("v3"), "((v1*v1)*(v1*v1))");
  EXPECT_THROW(d.Expand("v40"), InvalidArgument);
}

TEST(GeneratedVariableTest, PositionsOutsideTheListAreRefused) {
  Dataset d({"", "v9"});
  for (const char* recipe : {"v0", "v3", "v2", "v99999999999999999999"}) {
    SCOPED_TRACE(recipe);
    EXPECT_THROW(d.Expand(recipe), InvalidArgument);
  }
  EXPECT_THROW(GenVarUtilities::GetSourceOfGeneratedVariable(d.Id(2), &d.ids, &d.variables), InvalidArgument);
  EXPECT_THROW(GenVarUtilities::GetParsedRecipeAndOriginalVariable("v1+v5", &d.ids, &d.variables),
               InvalidArgument);
}

TEST(GeneratedVariableTest, SourcesOfAVariable) {
  Dataset d({"", "", "IndexByPhase(0)", "v1*v1+v2", "v4/v2"});
  std::unique_ptr<NCIntegralVector<unsigned long, 0>> sources(
      GenVarUtilities::GetSourceOfGeneratedVariable(d.Id(1), &d.ids, &d.variables));
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(std::vector<unsigned long>(sources->begin(), sources->end()), (std::vector<unsigned long>{d.Id(1)}));

  EXPECT_EQ(GenVarUtilities::GetSourceOfGeneratedVariable(d.Id(3), &d.ids, &d.variables), nullptr);
  EXPECT_EQ(GenVarUtilities::GetSourceOfGeneratedVariable(NCNoUniqueID, &d.ids, &d.variables), nullptr);

  sources.reset(GenVarUtilities::GetSourceOfGeneratedVariable(d.Id(4), &d.ids, &d.variables));
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(std::vector<unsigned long>(sources->begin(), sources->end()),
            (std::vector<unsigned long>{d.Id(1), d.Id(2)}));
  // Through a nested recipe: the measured variables at the bottom.
  sources.reset(GenVarUtilities::GetSourceOfGeneratedVariable(d.Id(5), &d.ids, &d.variables));
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(std::vector<unsigned long>(sources->begin(), sources->end()),
            (std::vector<unsigned long>{d.Id(1), d.Id(2)}));
}

TEST(GeneratedVariableTest, ReferencesMapToVariableIDs) {
  Dataset d({"", "", "v01+1"});
  const std::map<CString, unsigned long> parsed =
      GenVarUtilities::GetParsedRecipeAndOriginalVariable("v2*v003", &d.ids, &d.variables);
  const std::map<CString, unsigned long> expected = {{"v1", d.Id(1)}, {"v2", d.Id(2)}};
  EXPECT_EQ(parsed, expected);
}

TEST(GeneratedVariableTest, RecordCopiesShareTheirText) {
  DSGenVarData empty;
  EXPECT_STREQ(empty.GetRecipe(), "");
  EXPECT_EQ(empty.GetVarID(), 0ul);

  std::string source = "v1+v2";
  auto* original = new DSGenVarData(source.c_str(), 12);
  source = "changed";
  DSGenVarData copy(*original);
  DSGenVarData assigned;
  assigned = copy;
  EXPECT_EQ(copy.GetRecipe(), original->GetRecipe());
  EXPECT_EQ(copy.GetShareCount(), 3);
  delete original;
  EXPECT_STREQ(copy.GetRecipe(), "v1+v2");
  EXPECT_EQ(copy.GetVarID(), 12ul);
  EXPECT_STREQ(assigned.GetRecipe(), "v1+v2");
  EXPECT_EQ(assigned.GetShareCount(), 2);
}
