#include <gtest/gtest.h>

#include <vector>

#include "app/project/SpreadsheetLayout.h"

namespace {

TEST(SpreadsheetLayoutTest, EvenlySpacedNumbers) {
  const struct {
    std::vector<double> numbers;
    bool even;
  } cases[] = {
      {{400, 402, 404}, true},
      {{400, 402, 410}, false},
      {{404, 402, 400}, true},  // descending axes too
      {{1000.5, 1001.0, 1001.5, 1002.0}, true},
      {{}, false},
      {{400}, false},
      // One step has no deviation: two numbers are no axis, however far
      // apart (the missing deviation is no number to divide by).
      {{13.8, 330.4}, false},
      {{500, 0}, false},
      {{0, 10}, false},
      {{0, 10, 20, 30, 40}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.even, IsEvenlySpaced(c.numbers)) << c.numbers.size() << " numbers from "
                                                << (c.numbers.empty() ? 0.0 : c.numbers[0]);
  }
}

}  // namespace
