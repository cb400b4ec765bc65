#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/settings/ColorByChoices.h"

namespace {

std::vector<std::string> ColorByTexts(const std::vector<ColorByItem>& items) {
  std::vector<std::string> texts;
  for (const auto& i : items) texts.push_back(std::string(i.Text) + "=" + std::to_string(i.Data));
  return texts;
}

TEST(ColorByChoicesTest, ItemsAndSelection) {
  ColorByListInput in;
  in.ObservationIdLabels = {"Primary ID", "Site"};
  in.VariableNames = {"Weight", "Waist", "Pulse"};
  in.YVariableNames = {"Pulse"};
  const auto items = BuildColorByItems(in);
  EXPECT_EQ(ColorByTexts(items),
            (std::vector<std::string>{"Default=0", "Site=1", "Weight=2", "Waist=3", "Pulse=4", "None=-1"}));
  const struct {
    int c, number;
    const char* value;
    int item;
  } cases[] = {
      {4, 0, "", 4},       // the last variable
      {1, 0, "", 1},       // the secondary ID
      {5, 0, "", 5},       // beyond the variables: None
      {-1, 0, "", 5},      // none
      {0, 3, "", 3},       // the document's number
      {0, 0, "Waist", 3},  // the document's value text
      {0, 0, "Gone", 5},   // a value no item has
      {0, -1, "Weight", 5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SelectColorByItem(items, in, c.c, c.number, c.value), c.item) << c.c << " " << c.value;

  // Hidden X variables leave the Y variables, numbered by the full list.
  ColorByListInput hidden = in;
  hidden.HideXVariables = true;
  EXPECT_EQ(ColorByTexts(BuildColorByItems(hidden)),
            (std::vector<std::string>{"Default=0", "Site=1", "Pulse=4", "None=-1"}));
  hidden.ClassModel = true;
  EXPECT_EQ(BuildColorByItems(hidden).size(), 3u);

  // An observation series is coloured by ID columns only.
  ColorByListInput xobs = in;
  xobs.ObservationRequest = true;
  const auto obsItems = BuildColorByItems(xobs);
  EXPECT_EQ(ColorByTexts(obsItems), (std::vector<std::string>{"Default=0", "Site=1", "None=-1"}));
  EXPECT_EQ(SelectColorByItem(obsItems, xobs, 3, 0, ""), 2);
}

}  // namespace
