/*
 * Checks the model behind a label combo box that can offer observation labels, variable labels or
 * both. GetItems builds the list, GetSelection maps the columns in use to a list position, and
 * Choose maps a position back to a kind and column. All three must agree on the same layout, where
 * column 0 means "None" and real columns count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/taskpane/settings/LabelChoices.h"

namespace {

std::vector<std::string> LabelItems(const LabelComboModel& m) {
  std::vector<std::string> items;
  for (const CString& t : m.GetItems()) items.push_back(t.GetString());
  return items;
}

TEST(LabelChoicesTest, BothKindsListHeadersThatChooseNothing) {
  LabelComboModel m;
  m.ObservationWise = m.VariableWise = true;
  m.ObservationIdNames = {"Primary ID", "Site"};
  m.VariableIdNames = {"Name"};
  EXPECT_EQ(LabelItems(m), (std::vector<std::string>{"[ Observation Labels ]", "None", "Primary ID", "Site",
                                                     "[ Variable Labels ]", "None", "Name"}));
  // An observation column wins when both kinds are set: column 2 is "Site" at position 3. With
  // only variable column 1 the position is 6, "Name". No column, or one past the names, gives 0.
  EXPECT_EQ(m.GetSelection(2, 1), 3);
  EXPECT_EQ(m.GetSelection(0, 1), 6);
  EXPECT_EQ(m.GetSelection(0, 0), 0);
  EXPECT_EQ(m.GetSelection(5, 0), 0);
  const struct {
    int position;
    bool changes, observation;
    // Positions 0 and 4 are the headings, so they change nothing; 1 and 5 are the two "None"
    // entries with column 0.
    int column;
  } choices[] = {{0, false, false, 0}, {4, false, false, 0}, {1, true, true, 0},
                 {3, true, true, 2},   {5, true, false, 0},  {6, true, false, 1}};
  for (const auto& c : choices) {
    const LabelComboModel::Choice got = m.Choose(c.position);
    EXPECT_EQ(got.Changes, c.changes) << c.position;
    if (!c.changes) continue;
    EXPECT_EQ(got.Observation, c.observation) << c.position;
    EXPECT_EQ(got.Column, c.column) << c.position;
  }
  // Every selectable entry chooses what selects it again.
  for (int oc = 0; oc <= 2; ++oc) {
    // Column 0 selects the heading at position 0, which chooses nothing, so only columns 1 and 2
    // are compared.
    const LabelComboModel::Choice got = m.Choose(m.GetSelection(oc, 0));
    if (oc > 0) {
      EXPECT_EQ(got.Column, oc);
    }
  }
}

TEST(LabelChoicesTest, OneKindAndClassFitPlots) {
  LabelComboModel vars;
  vars.VariableWise = true;
  vars.VariableIdNames = {"Name", "Unit"};
  EXPECT_EQ(LabelItems(vars), (std::vector<std::string>{"None", "Name", "Unit"}));
  // With one kind there are no headings, so position equals column. The observation column is
  // ignored here, and variable column 3 of two falls back to "None".
  EXPECT_EQ(vars.GetSelection(1, 2), 2);
  EXPECT_EQ(vars.GetSelection(1, 3), 0);
  EXPECT_FALSE(vars.Choose(2).Observation);

  LabelComboModel obs;
  obs.ObservationWise = true;
  obs.ObservationIdNames = {"Primary ID"};
  EXPECT_EQ(obs.GetSelection(1, 0), 1);
  EXPECT_TRUE(obs.Choose(1).Observation);

  LabelComboModel fit;
  fit.FitPlotOfClassModel = true;
  fit.VariableWise = true;
  // A class model's fit plot lists "Primary ID" without being given any names, and variable column
  // 2 selects it at position 1.
  EXPECT_EQ(LabelItems(fit), (std::vector<std::string>{"None", "Primary ID"}));
  EXPECT_EQ(fit.GetSelection(0, 2), 1);
  EXPECT_FALSE(fit.Choose(1).Observation);
  EXPECT_TRUE(LabelItems(LabelComboModel()).empty());
}

}  // namespace
