#pragma once
// The tables of app/tests/data/import_roads/: what a project made from one
// of those files must hold (CASE.expected, written by
// app/tests/reference/make_import_road_fixtures.py), and the comparison of
// a project file's dataset with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/project/OzmiraProject.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "numeric/containers/NCDataMatrix.h"
#include "project/core/NCProject.h"

namespace importroads {

// A template of no variables of its own: every column of a table made into
// a project with it is the table's.
inline void WriteAnyTemplate(const std::string& path) {
  std::ofstream(path)
        << "<html><head><title>any</title><!--NOCRYPT<Configuration Version=\"1\"><TemplateSettings "
           "Description=\"\" Application=\"\" IsGeneric=\"1\"/><ProjectSettings><ModelSettings UseOPLS=\"0\" "
           "AutoFitMaxNumComponents=\"-1\"><Variables Qualitative=\"\" ID=\"\" YVariables=\"\" "
           "Excluded=\"\"/></ModelSettings></ProjectSettings></Configuration>--></head><body></body></html>\n";
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

// The table a case's file must give (see the script for the lines).
struct ExpectedTable {
  int observations = 0, variables = 0;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> axes;
  // Per observation: primary identifier, secondary identifiers, values.
  std::vector<std::vector<std::string>> rows;
  int secondaryIds = 0;
  // What the user must be told of the table's rows and columns that are
  // not its observations and variables, line by line.
  std::vector<std::string> told;
};

inline ExpectedTable ReadExpected(const std::string& path) {
  ExpectedTable table;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> f = SplitTabs(line);
    if (f.empty()) continue;
    const std::string kind = f.front();
    f.erase(f.begin());
    if (kind == "observations") table.observations = std::atoi(f.at(0).c_str());
    if (kind == "variables") table.variables = std::atoi(f.at(0).c_str());
    if (kind == "name") table.names = f;
    if (kind == "axis") table.axes.push_back(f);
    if (kind == "obs") table.rows.push_back(f);
    if (kind == "told") table.told.push_back(f.at(0));
  }
  if (!table.rows.empty()) table.secondaryIds = static_cast<int>(table.rows.front().size()) - 1 - table.variables;
  return table;
}

inline bool ReadsAsNumber(const std::string& text, double& number) {
  if (text.empty()) return false;
  char* end = nullptr;
  number = std::strtod(text.c_str(), &end);
  return end != nullptr && *end == '\0';
}

// The dataset of the project file against the table; told is what the
// user was told of the table (the run's stderr, the page's summary), where a
// row taken for variable identifiers must be named. dataSet 0: the
// project's last dataset (a prediction set just added).
inline void Compare(const std::string& project, const std::string& told, const ExpectedTable& expected,
                    const std::string& label, int dataSet = 1) {
  // A row taken for variable identifiers is never taken unseen, nor a row
  // or a column left out; and none is told that was not.
  EXPECT_EQ(!expected.axes.empty(), told.find("taken as secondary variable identifiers") != std::string::npos)
      << label << "\n" << told;
  bool leftOut = false;
  for (const std::string& line : expected.told) {
    EXPECT_NE(std::string::npos, told.find(line)) << label << "\n" << told;
    leftOut = leftOut || line.find("not imported") != std::string::npos;
  }
  EXPECT_EQ(leftOut, told.find("not imported") != std::string::npos) << label << "\n" << told;

  const ProjectAccessScope reading(ProjectAccess::Reading);
  OzmiraProject opened(false);
  ASSERT_TRUE(opened.Open(project.c_str())) << label;
  NCDataSet* data = opened.GetProject()->GetDataSet(dataSet > 0 ? dataSet : opened.GetProject()->GetNumDataSets());
  ASSERT_NE(nullptr, data) << label;
  ASSERT_EQ(expected.observations, data->SizeObservations()) << label;
  ASSERT_EQ(expected.variables, data->SizeVariables()) << label;
  for (int k = 1; k <= expected.variables; ++k) {
    EXPECT_EQ(expected.names[k - 1], std::string(data->GetVariableID(k, 1))) << label << " variable " << k;
    for (std::size_t a = 0; a < expected.axes.size(); ++a)
      EXPECT_EQ(expected.axes[a][k - 1], std::string(data->GetVariableID(k, 2 + static_cast<int>(a))))
          << label << " axis " << a + 1 << " of variable " << k;
  }
  const NCDataMatrix<float>& values = *data->GetData();
  for (int i = 1; i <= expected.observations; ++i) {
    const std::vector<std::string>& row = expected.rows[static_cast<std::size_t>(i - 1)];
    const std::string where = label + " observation " + std::to_string(i);
    EXPECT_EQ(row[0], std::string(data->GetObservationID(i, 1))) << where << " primary identifier";
    for (int s = 1; s <= expected.secondaryIds; ++s)
      EXPECT_EQ(row[static_cast<std::size_t>(s)], std::string(data->GetObservationID(i, 1 + s)))
          << where << " identifier " << 1 + s;
    for (int k = 1; k <= expected.variables; ++k) {
      const std::string& cell = row[static_cast<std::size_t>(expected.secondaryIds + k)];
      double number = 0;
      const float value = values[i][k];
      if (cell.empty()) {
        EXPECT_EQ(-99.0f, value) << where << " variable " << k << " is missing";
      } else if (ReadsAsNumber(cell, number) && !data->GetVariableInfo(k, -1)->IsQualitative()) {
        EXPECT_EQ(static_cast<float>(number), value) << where << " variable " << k;
      } else {
        EXPECT_EQ(cell, std::string(data->GetStrValue(i, k, -1).GetString())) << where << " variable " << k;
      }
    }
  }
  opened.Close();
}

}  // namespace importroads
