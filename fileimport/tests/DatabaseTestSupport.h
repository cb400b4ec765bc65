#pragma once
// Helpers of the database import tests: a SQLite file made through the
// SQLite ODBC driver (named by its file, so no driver registration is
// needed), a data source list of the test's own (ODBCINI) and the fixtures
// of the reference script (reference/make_database_fixtures.py).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/database/OdbcQuery.h"

namespace databasetest {

// A DSN-less connection to a SQLite file.
inline std::string SqliteConnection(const std::string& file) {
  return std::string("Driver=") + OZ_SQLITE_ODBC_DRIVER + ";Database=" + file;
}

// Runs statements that return no result, for the test's own database.
inline void RunStatements(const std::string& connection, const std::vector<std::string>& statements) {
  for (const std::string& statement : statements) OdbcQuery(connection, statement);
}

// The user data sources of the driver manager are those of an odbc.ini of
// the test's own while this lives.
class ScopedDataSources {
public:
  // sources: name -> database file; each uses the SQLite driver.
  ScopedDataSources(const std::string& iniPath, const std::map<std::string, std::string>& sources) {
    std::ofstream ini(iniPath);
    for (const auto& [name, file] : sources)
      ini << "[" << name << "]\nDescription=test data source\nDriver=" << OZ_SQLITE_ODBC_DRIVER
          << "\nDatabase=" << file << "\n\n";
    ini.close();
    const char* previous = ::getenv("ODBCINI");
    if (previous != nullptr) previous_ = previous, hadPrevious_ = true;
    ::setenv("ODBCINI", iniPath.c_str(), 1);
  }
  ScopedDataSources(const ScopedDataSources&) = delete;
  ScopedDataSources& operator=(const ScopedDataSources&) = delete;
  ~ScopedDataSources() {
    if (hadPrevious_)
      ::setenv("ODBCINI", previous_.c_str(), 1);
    else
      ::unsetenv("ODBCINI");
  }

private:
  std::string previous_;
  bool hadPrevious_ = false;
};

inline std::string Unescaped(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      c = e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
    out.push_back(c);
  }
  return out;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(Unescaped(line));
  return lines;
}

// The table Python's sqlite3 module read: per cell a kind ('t' text, 'n'
// number) and its text.
struct ExpectedTable {
  int columns = 0;
  int rows = 0;
  std::map<std::pair<int, int>, std::pair<char, std::string>> cells;
};

inline ExpectedTable ReadExpectedTable(const std::string& path) {
  ExpectedTable table;
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
      parts.push_back(line.substr(from, tab - from));
    parts.push_back(line.substr(from));
    if (parts.size() == 3 && parts[0] == "size") {
      table.columns = std::stoi(parts[1]);
      table.rows = std::stoi(parts[2]);
    } else if (parts.size() == 4) {
      table.cells[{std::stoi(parts[0]), std::stoi(parts[1])}] = {parts[2][0], Unescaped(parts[3])};
    }
  }
  return table;
}

// The sink holds what Python read: texts as they are, numbers to float
// precision, and nothing in the cells of NULL fields.
inline void ExpectSameTable(MemorySpreadsheetData& table, const ExpectedTable& expected) {
  ASSERT_GT(expected.rows, 0) << "no expectation";
  EXPECT_EQ(table.GetNumberOfColumns(), expected.columns);
  EXPECT_EQ(table.GetNumberOfRows(), expected.rows);
  for (int row = 1; row <= expected.rows; ++row)
    for (int column = 1; column <= expected.columns; ++column) {
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      const auto found = expected.cells.find({column, row});
      if (found == expected.cells.end()) {
        EXPECT_FALSE(table.IsSet(column, row)) << table.Text(column, row);
        continue;
      }
      const auto& [kind, text] = found->second;
      ASSERT_TRUE(table.IsSet(column, row));
      if (kind == 't') {
        EXPECT_EQ(table.Text(column, row), text);
      } else {
        const double value = std::stod(text);
        EXPECT_FALSE(table.IsString(column, row)) << table.Text(column, row);
        EXPECT_NEAR(table.GetFloatData(column, row), value, 1e-6 * std::max(1.0, std::fabs(value)));
      }
    }
}

// The reference script's table, made in a fresh database file through
// ODBC; the connection to it.
inline std::string MakeReferenceDatabase(const std::string& file) {
  const std::string connection = SqliteConnection(file);
  RunStatements(connection, ReadLines(std::string(OZ_TEST_DATA_DIR) + "/database/sqlite_types.sql"));
  return connection;
}

// The reference script's query, and its table as Python read it.
inline std::string ReferenceQuery() {
  return ReadLines(std::string(OZ_TEST_DATA_DIR) + "/database/sqlite_types.query").at(0);
}
inline void ExpectReferenceTable(MemorySpreadsheetData& table) {
  ExpectSameTable(table, ReadExpectedTable(std::string(OZ_TEST_DATA_DIR) + "/database/sqlite_types.expected"));
}

}  // namespace databasetest
