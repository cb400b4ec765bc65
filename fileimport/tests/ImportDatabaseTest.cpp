// The database import over ODBC with the SQLite driver: a table made by the
// test is fetched with its column names, null fields stay empty, binary
// fields and failures give their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/database/ImportDatabase.h"
#include "fileimport/database/OdbcQuery.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using importtest::ScriptedImportUi;
using importtest::TempFolder;

std::string SqliteConnection(const std::string& file) { return "Driver=SQLite3;Database=" + file; }

// Runs statements that return no result, for the test's own database.
void RunStatements(const std::string& connection, const std::vector<std::string>& statements) {
  for (const std::string& statement : statements) OdbcQuery(connection, statement);
}

TEST(ImportDatabase, QueryResultBecomesATableWithNamesInTheFirstRow) {
  TempFolder folder;
  const std::string connection = SqliteConnection((folder.Path() / "data.db").string());
  ASSERT_NO_THROW(RunStatements(connection, {"CREATE TABLE t (id INTEGER, name TEXT, weight REAL, picture BLOB)",
                                             "INSERT INTO t VALUES (1, 'alpha', 2.5, x'0102')",
                                             "INSERT INTO t VALUES (2, NULL, NULL, x'0304')"}));
  ScriptedImportUi ui;
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, true);
  import.SetConnectString(connection);
  // Line breaks of a statement are dropped.
  import.SetSQLString("SELECT id, name, weight\r\nFROM t\nORDER BY id");
  EXPECT_EQ(import.GetSQLString(), "SELECT id, name, weightFROM tORDER BY id");
  import.SetSQLString("SELECT id, name,\nweight FROM t ORDER BY id");
  ASSERT_TRUE(import.Connect2Database()) << (ui.messages.empty() ? "" : ui.messages.back().text);
  EXPECT_EQ(import.GetNumCols(), 3);
  EXPECT_EQ(import.GetNumRows(), 3);
  EXPECT_EQ(table.GetNumberOfColumns(), 3);
  EXPECT_EQ(table.GetNumberOfRows(), 3);
  EXPECT_EQ(table.Text(1, 1), "id");
  EXPECT_EQ(table.Text(2, 1), "name");
  EXPECT_EQ(table.Text(3, 1), "weight");
  EXPECT_FLOAT_EQ(table.GetFloatData(1, 2), 1.0f);
  EXPECT_EQ(table.Text(2, 2), "alpha");
  EXPECT_FLOAT_EQ(table.GetFloatData(3, 2), 2.5f);
  EXPECT_FLOAT_EQ(table.GetFloatData(1, 3), 2.0f);
  // Null fields leave their cells as the sink made them.
  EXPECT_FALSE(table.IsSet(2, 3));
  EXPECT_FALSE(table.IsSet(3, 3));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(import.IsCreateProject());

  // Binary fields: one message for the first, none for the next, in this
  // process.
  MemorySpreadsheetData pictures;
  ImportDatabase binary(nullptr, &pictures, false);
  binary.SetConnectString(connection);
  binary.SetSQLString("SELECT id, picture FROM t ORDER BY id");
  ASSERT_TRUE(binary.Connect2Database());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Can not handle binary data, position (1,1) will be missing value");
  EXPECT_EQ(ui.messages[0].title, "Import from database");
  EXPECT_FALSE(pictures.IsSet(2, 2));
  EXPECT_FLOAT_EQ(pictures.GetFloatData(1, 3), 2.0f);
  ImportDatabase again(nullptr, &pictures, false);
  again.SetConnectString(connection);
  again.SetSQLString("SELECT picture FROM t");
  ASSERT_TRUE(again.Connect2Database());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(ImportDatabase, FailuresAreShownAndAnswerFalse) {
  TempFolder folder;
  const std::string connection = SqliteConnection((folder.Path() / "data.db").string());
  ASSERT_NO_THROW(RunStatements(connection, {"CREATE TABLE t (id INTEGER)"}));
  const struct {
    std::string connection;
    std::string sql;
  } cases[] = {
      {connection, "SELECT nothing FROM nowhere"},
      {"Driver=NoSuchDriver;PWD=secret-password", "SELECT 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    ScriptedImportUi ui;
    MemorySpreadsheetData table;
    ImportDatabase import(nullptr, &table, false);
    import.SetConnectString(c.connection);
    import.SetSQLString(c.sql);
    EXPECT_FALSE(import.Connect2Database());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text.rfind("CDBException: ", 0), 0u) << ui.messages[0].text;
    // The connection string (and its password) is never shown.
    EXPECT_EQ(ui.messages[0].text.find("secret-password"), std::string::npos);
  }
}

TEST(ImportDatabase, InitSaysTheQueryToolIsMissing) {
  ScriptedImportUi ui;
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, false);
  EXPECT_FALSE(import.Init());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].title, "Import from Database");
  EXPECT_EQ(ui.messages[0].text.rfind("MS Query was not found on this computer.\n\n\nMS Query is a database component", 0),
            0u);
  // Not a file reader.
  EXPECT_EQ(import.Open(true, "x", nullptr), 1);
  EXPECT_EQ(import.Read(&table), 1);
}

}  // namespace
