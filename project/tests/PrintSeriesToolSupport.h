#pragma once
// The developer tool ozprintseries run in a process of its own on a project
// file, and its CSV read back: what the tests of a project reopened by
// another program share.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/containers/NCDataMatrix.h"

namespace projecttest {

// What the tool printed on each stream and how it ended.
struct ToolRun {
  std::string output;
  std::string errors;
  int status = -1;
};

// Runs the tool to its end (the call returns when the process has exited).
inline ToolRun RunPrintSeries(const std::vector<std::string>& arguments) {
  ToolRun run;
  const char* tmp = std::getenv("TMPDIR");
  std::string errorFile = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/ozprintseries-errors-XXXXXX";
  const int descriptor = ::mkstemp(errorFile.data());
  if (descriptor < 0) return run;
  ::close(descriptor);
  std::string command = "'" OZ_PRINT_SERIES_TOOL "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>'" + errorFile + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe != nullptr) {
    std::array<char, 4096> buffer{};
    size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errors(errorFile);
    std::ostringstream text;
    text << errors.rdbuf();
    run.errors = text.str();
  }
  ::unlink(errorFile.c_str());
  return run;
}

// Splits one CSV line whose fields may be quoted.
inline std::vector<std::string> CsvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        fields.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        fields.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// The tool's CSV read back: column names, classes, row labels, values.
struct PrintedSeries {
  std::vector<std::string> columns;
  std::vector<std::string> classes;
  std::vector<std::string> labels;
  NCDataMatrix<float> values{0, 0, -99.0f};
};

inline PrintedSeries ParsePrinted(const std::string& csv) {
  PrintedSeries printed;
  std::stringstream lines(csv);
  std::string line;
  std::vector<std::vector<float>> rows;
  bool header = true;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields = CsvFields(line);
    if (header) {
      printed.columns.assign(fields.begin() + 1, fields.end());
      header = false;
      continue;
    }
    if (fields.front() == "Class") {
      printed.classes.assign(fields.begin() + 1, fields.end());
      continue;
    }
    printed.labels.push_back(fields.front());
    std::vector<float> row;
    for (size_t j = 1; j < fields.size(); ++j) row.push_back(fields[j].empty() ? -99.0f : std::stof(fields[j]));
    rows.push_back(row);
  }
  const int columns = rows.empty() ? 0 : static_cast<int>(rows.front().size());
  printed.values = NCDataMatrix<float>(static_cast<int>(rows.size()), columns, -99.0f);
  for (size_t i = 0; i < rows.size(); ++i)
    for (int j = 1; j <= columns && j <= static_cast<int>(rows[i].size()); ++j)
      printed.values(static_cast<int>(i) + 1, j, rows[i][static_cast<size_t>(j - 1)]);
  return printed;
}

}  // namespace projecttest
