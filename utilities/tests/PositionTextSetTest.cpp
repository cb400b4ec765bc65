// The set of texts kept by their owner: members found by text whatever the
// table's size, with or without case folding, and the texts asked for again
// when the table grows past what was expected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utilities/strings/PositionTextSet.h"

namespace {

struct TextsAt {
  const std::vector<std::string>* texts;
  const std::string& operator()(std::size_t position) const { return (*texts)[position - 1]; }
};

TEST(PositionTextSet, FindsItsMembersAndOnlyThemWithAndWithoutFolding) {
  struct Case {
    const char* name;
    bool fold;
    std::size_t expected;  // below the member count: the table grows
  };
  const Case cases[] = {
      {"exact, sized", false, 5000},
      {"exact, grown from nothing", false, 0},
      {"folded, sized", true, 5000},
      {"folded, grown", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts;
    PositionTextSet<TextsAt> set(c.expected, c.fold, TextsAt{&texts});
    for (int i = 0; i < 5000; ++i) {
      texts.push_back("Obs" + std::to_string(i));
      ASSERT_TRUE(set.Insert(texts.back(), texts.size()));
    }
    EXPECT_TRUE(set.Contains("Obs0"));
    EXPECT_TRUE(set.Contains("Obs4999"));
    EXPECT_EQ(set.Contains("OBS4999"), c.fold);
    texts.push_back("oBs17");
    EXPECT_EQ(set.Insert(texts.back(), texts.size()), !c.fold);
    EXPECT_FALSE(set.Insert("Obs17", texts.size()));
    for (const char* absent : {"Obs5000", "Obs", "Obs00", "Obs49999", "", "bs1"}) EXPECT_FALSE(set.Contains(absent)) << absent;
  }
}

}  // namespace
