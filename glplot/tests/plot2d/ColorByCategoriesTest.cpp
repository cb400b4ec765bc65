/*
 * Checks that rows are coloured by category and that the legend and the saved settings follow the
 * categorizer. A small categorizer with predictable answers stands in for real data, and a mapper
 * with a single style leaves the category as the only thing that separates rows. The mapper asks
 * the categorizer for each row's category and keeps one styles holder per style and category, so
 * tests compare holders by address.
 */
#include "glplot/settings/ConfigObj.h"
#include "glplot/styles/ColorByCategoriesStyleMapper.h"
#include "glplot/styles/ColorLegendItems.h"
#include "glplot/styles/OvLegend.h"
#include "glplot/styles/Plot3DStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace OvPlot;

namespace {

// Rows are put in category row % count; category 2 has no rows.
class ModuloCategories : public DataCategorizer {
public:
  explicit ModuloCategories(unsigned count) : count_(count) {}
  std::string GetDescription() override { return "by modulo"; }
  std::string GetLegendTitle() override { return "Groups"; }
  unsigned NumberOfCategories() override { return count_; }
  // The modulus is two more than the count, so some rows fall outside the declared categories:
  // with a count of 4, row 4 gives category 4 and row 5 gives category 5.
  unsigned GetCategory(unsigned row) override { return row % (count_ + 2); }
  std::string GetCategoryName(unsigned c) override { return "g" + std::to_string(c); }
  // Makes colours that tell the category: 1 gives 0x200000 and 3 gives 0x400000.
  unsigned GetCategoryColor(unsigned c) override { return 0x100000 * (c + 1); }
  bool HasDataValues(unsigned c) const override { return c != 2; }
  void InitFromConfig(const ConfigNode& node) override { node.TryGetInt("Count", reinterpret_cast<int&>(count_)); }
  void SaveToConfig(ConfigNode& node) override { node.SetIntAttribute("Count", int(count_)); }

private:
  unsigned count_;
};

// One style for all rows.
class OneStyleMapper : public ColorByCategoriesStyleMapper {
public:
  unsigned GetStyleIndex(unsigned) const override { return 0; }
};

}  // namespace

TEST(ColorByCategoriesStyleMapper, HoldersByStyleAndCategory) {
  OneStyleMapper mapper;
  auto styles = boost::shared_ptr<Plot3DStyles>(new Plot3DStyles);
  styles->AddStyle("a", "a");
  mapper.SetStyles(styles);
  mapper.SetCategorizer(boost::shared_ptr<DataCategorizer>(new ModuloCategories(4)));
  // Rows 0 and 6 are category 0; row 1 is category 1.
  EXPECT_EQ(&mapper.GetStylesHolder(0), &mapper.GetStylesHolder(6));
  EXPECT_NE(&mapper.GetStylesHolder(0), &mapper.GetStylesHolder(1));
  EXPECT_EQ(mapper.GetObjectColor(1), 0x200000u);
  // Category 4 (= the count) is the extra last holder; category 5 lies past
  // the list and grows it instead of reading beyond it.
  mapper.GetStylesHolder(4);
  mapper.GetStylesHolder(5);
  // Row 11 is 11 % 6 = 5, the same category as row 5. Both addresses are taken after the list has
  // grown.
  EXPECT_EQ(&mapper.GetStylesHolder(5), &mapper.GetStylesHolder(11));
}

TEST(ColorByCategoriesStyleMapper, LegendListsCategoriesWithRows) {
  OneStyleMapper mapper;
  mapper.SetCategorizer(boost::shared_ptr<DataCategorizer>(new ModuloCategories(4)));
  auto legend = boost::shared_ptr<OvLegend>(new OvLegend);
  mapper.SetLegend(legend);
  EXPECT_EQ(legend->GetLegendTitle(), "Groups");
  std::vector<std::string> names;
  for (unsigned i = 0; i < legend->size(); ++i) {
    auto item = boost::dynamic_pointer_cast<ColorLegendItem>(legend->GetItem(i));
    ASSERT_TRUE(item);
    names.push_back(item->GetText());
  }
  // Category 2 reports no rows and is left out, so legend positions are not category numbers: item
  // 2 is category 3.
  EXPECT_EQ(names, (std::vector<std::string>{"g0", "g1", "g3"}));
  EXPECT_EQ(boost::dynamic_pointer_cast<ColorLegendItem>(legend->GetItem(2))->GetItemColor(), 0x400000u);
}

TEST(ColorByCategoriesStyleMapper, CategorizerSettingsInTheirOwnElement) {
  ConfigObj doc;
  ConfigNode node = doc.AddNode("StyleMapper");
  OneStyleMapper without;
  without.SaveToConfig(node);
  // Without a categorizer no empty element is written.
  EXPECT_FALSE(node.HasChild("Categorizer"));
  ConfigNode child = node.AddChild("Categorizer");
  child.SetIntAttribute("Count", 7);
  without.InitFromConfig(node);  // no categorizer: the child is skipped
  OneStyleMapper with;
  auto categories = boost::shared_ptr<DataCategorizer>(new ModuloCategories(4));
  with.SetCategorizer(categories);
  with.InitFromConfig(node);
  // The mapper shares the categorizer instead of copying it, so the value it read is visible
  // through the test's own pointer.
  EXPECT_EQ(categories->NumberOfCategories(), 7u);
  ConfigNode out = doc.AddNode("Saved");
  with.SaveToConfig(out);
  EXPECT_EQ(out.GetChild("Categorizer").GetIntAttribute("Count"), 7);
}
