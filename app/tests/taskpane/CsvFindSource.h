// A find source over a small CSV table: the first two columns are the
// observation ID columns, the others variables; a variable whose cells are
// not all numbers is qualitative. -99 is a missing value.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/taskpane/find/FindMatching.h"
#include "utilities/strings/OvString.h"

// Callers count observations, variables and ID columns from 1, while rows and cells are stored
// from 0. With two ID cells in front, variable 1 is cell 2, hence the variable + 1 below.
class CsvFindSource : public FindValueSource {
public:
  explicit CsvFindSource(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
      std::vector<CString> cells;
      std::stringstream s(line);
      std::string cell;
      while (std::getline(s, cell, ',')) cells.push_back(cell.c_str());
      // Reading up to commas gives no cell after a trailing one: "a,b," would yield two cells, and
      // this adds the empty third.
      if (line.back() == ',') cells.push_back("");
      if (header) {
        names.assign(cells.begin() + 2, cells.end());
        header = false;
      } else {
        rows.push_back(cells);
      }
    }
  }
  int GetNumObservations() override { return static_cast<int>(rows.size()); }
  int GetNumVariables() override { return static_cast<int>(names.size()); }
  std::vector<CString> GetObservationIds(int column) override { return Column(column - 1); }
  std::vector<CString> GetVariableIds(int row) override {
    // The names are the single row of variable identifiers; another row number gives an empty
    // list.
    return row == 1 ? names : std::vector<CString>{};
  }
  std::vector<float> GetVariableValues(int variable) override {
    std::vector<float> values;
    for (const CString& t : Column(variable + 1)) {
      float v = -99;
      // An empty or non-numeric cell becomes the missing value, so the result keeps one entry per
      // observation.
      values.push_back(OvString::ToFloat(t, v) ? v : -99.0f);
    }
    return values;
  }
  std::vector<CString> GetQualitativeValues(int variable) override {
    std::vector<CString> texts = Column(variable + 1);
    for (const CString& t : texts) {
      float v = 0;
      // One numeric cell is enough to treat the variable as not qualitative: red, 5, blue gives
      // three empty texts, still one per observation.
      if (!t.IsEmpty() && OvString::ToFloat(t, v)) return std::vector<CString>(texts.size());
    }
    return texts;
  }
  std::vector<CString> GetObservationRowTexts(int observation) override {
    if (observation < 1 || observation > GetNumObservations()) return {};
    const std::vector<CString>& r = rows[observation - 1];
    return std::vector<CString>(r.begin() + 2, r.end());
  }

  std::vector<CString> names;
  std::vector<std::vector<CString>> rows;

private:
  std::vector<CString> Column(int c) {
    std::vector<CString> texts;
    // A row too short for the column gives an empty text rather than being skipped, which keeps
    // positions equal to observations.
    for (const auto& r : rows) texts.push_back(c >= 0 && c < static_cast<int>(r.size()) ? r[c] : CString());
    return texts;
  }
};
