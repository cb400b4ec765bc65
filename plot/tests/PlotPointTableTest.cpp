// The per-point records of a 2D plot: rows made in any order are found and
// visited by series then row, a record is made once, and dropping the rows
// beyond a limit keeps the others.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plot/plots/PlotPointTable.h"

namespace {

std::vector<std::pair<int, int>> Keys(const PlotPointTable& table) {
  std::vector<std::pair<int, int>> keys;
  table.ForEach([&](int series, int row, const PlotPointRecord&) { keys.emplace_back(series, row); });
  return keys;
}

TEST(PlotPointTable, RowsInAnyOrderAreKeptInOrderOnce) {
  PlotPointTable table;
  for (auto [series, row] : std::vector<std::pair<int, int>>{{2, 5}, {1, 3}, {2, 1}, {2, 9}, {1, 1}, {2, 5}, {2, 7}})
    table.At(series, row).valueInfo = series * 100 + row;
  EXPECT_EQ(Keys(table), (std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 1}, {2, 5}, {2, 7}, {2, 9}}));
  ASSERT_NE(table.Find(2, 7), nullptr);
  EXPECT_EQ(table.Find(2, 7)->valueInfo, 207);
  EXPECT_EQ(table.Find(2, 6), nullptr);
  EXPECT_EQ(table.Find(3, 1), nullptr);
  EXPECT_FALSE(table.Contains(1, 2));
  // A record already made keeps what it holds.
  table.At(1, 3).group = 4;
  EXPECT_EQ(table.At(1, 3).valueInfo, 103);
  EXPECT_TRUE(table.Any([](const PlotPointRecord& r) { return r.group == 4; }));
  EXPECT_FALSE(table.Any([](const PlotPointRecord& r) { return r.group == 5; }));
}

struct Forget {
  const char* name;
  int series, rows;
  std::vector<std::pair<int, int>> kept;
};

class PlotPointTableForget : public ::testing::TestWithParam<Forget> {};

TEST_P(PlotPointTableForget, KeepsTheOthers) {
  PlotPointTable table;
  for (int series = 1; series <= 3; ++series)
    for (int row = 1; row <= 3; ++row) table.At(series, row);
  table.ForgetBeyond(GetParam().series, GetParam().rows);
  EXPECT_EQ(Keys(table), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, PlotPointTableForget,
    ::testing::Values(Forget{"SeriesAbove", 1, -1, {{1, 1}, {1, 2}, {1, 3}}},
                      Forget{"RowsOfOneSeries", 2, 1, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}},
                      Forget{"AllRowsOfOneSeries", 3, 0, {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}},
                      Forget{"NothingBeyond", 3, -1,
                             {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}}}),
    [](const ::testing::TestParamInfo<Forget>& info) { return info.param.name; });

}  // namespace
