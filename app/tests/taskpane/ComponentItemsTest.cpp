#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/settings/ComponentItems.h"

namespace {

std::vector<std::string> ComponentTexts(const ComponentItems& list) {
  std::vector<std::string> texts;
  for (const ComponentItem& item : list.Items) texts.push_back(item.Text.GetString());
  return texts;
}

TEST(ComponentItemsTest, O2plsClassModelNamesItsComponents) {
  // An O2PLS-DA model (class type, O2PLS base) with 2 predictive, 1 X-side
  // and 1 Y-side orthogonal components.
  const ComponentModelFacts model{4, 2, 1, 1, 88};
  ComponentItems list = BuildComponentItems(model, false, true, true, -1);
  EXPECT_EQ(ComponentTexts(list),
            (std::vector<std::string>{"1 Predictive (between class)", "2 Predictive (between class)",
                                      "1 Orthogonal (within class)", "1 (Y-side)", "Last component"}));
  EXPECT_EQ(list.Items[3].Data, 4);
  EXPECT_EQ(list.Items[4].Data, -1);
  EXPECT_EQ(list.IndexOf(-1), 4);
  EXPECT_EQ(list.IndexOf(3), 2);
  // Not a class model: the plain names; without orthogonal ones the list
  // stops after the predictive components.
  const ComponentModelFacts plain{4, 2, 1, 1, 8};
  EXPECT_EQ(ComponentTexts(BuildComponentItems(plain, false, false, false, -1)),
            (std::vector<std::string>{"1 Predictive", "2 Predictive"}));
  EXPECT_EQ(ComponentTexts(BuildComponentItems(plain, false, false, true, -1))[2], "1 Orthogonal");
}

TEST(ComponentItemsTest, LimitsZeroAndDefaults) {
  const ComponentModelFacts pca{5, 5, 0, 0, 1};
  // The phase limit cuts the list.
  ComponentItems limited = BuildComponentItems(pca, false, false, true, 2);
  EXPECT_EQ(ComponentTexts(limited), (std::vector<std::string>{"1", "2"}));
  // Without "Last component" the default is the last number.
  EXPECT_EQ(limited.IndexOf(-1), 1);
  EXPECT_EQ(limited.IndexOf(5), -1);
  // A DModX series starts at 0.
  ComponentItems dmodx = BuildComponentItems(pca, true, true, true, -1);
  EXPECT_EQ(dmodx.First, 0);
  EXPECT_EQ(ComponentTexts(dmodx).front(), "0");
  EXPECT_EQ(dmodx.IndexOf(0), 0);
  EXPECT_EQ(dmodx.IndexOf(-1), 6);
  // No components and nothing else: an empty list whose default is item 0.
  ComponentItems none = BuildComponentItems(ComponentModelFacts{}, false, false, true, -1);
  EXPECT_TRUE(none.Items.empty());
  EXPECT_EQ(none.IndexOf(-1), -1);
}

}  // namespace
