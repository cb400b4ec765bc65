// The database import over ODBC with the SQLite driver: a table made by the
// test is fetched with its column names and the cells Python's sqlite3
// module reads, null fields stay empty, binary fields and failures give
// their messages, and passwords never reach a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/database/ImportDatabase.h"
#include "fileimport/database/OdbcQuery.h"
#include "fileimport/tests/DatabaseTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"

namespace {

using databasetest::RunStatements;
using databasetest::SqliteConnection;
using importtest::ScriptedImportUi;
using importtest::TempFolder;

using databasetest::ReferenceQuery;

// A fresh database holding the reference script's table, and a sink.
class ReferenceDatabase : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so no test queries a database that was
  // never made.
  void SetUp() override {
    ASSERT_NO_THROW(connection = databasetest::MakeReferenceDatabase((folder.Path() / "reference.db").string()));
  }
  // Declared first and so destroyed last: the folder outlives the connection string that names a
  // file in it.
  TempFolder folder;
  std::string connection;
  // No import is handed this object, yet its messages are what the tests check, so it has to be
  // alive before an import runs.
  ScriptedImportUi ui;
  MemorySpreadsheetData table;
};

TEST_F(ReferenceDatabase, IntegersRealsTextsAndNullsGiveTheCellsPythonReads) {
  ImportDatabase import(nullptr, &table, true);
  import.SetConnectString(connection);
  import.SetSQLString(ReferenceQuery());
  // The guard matters because back() on an empty vector is undefined, and a failed connect need
  // not have left a message.
  ASSERT_TRUE(import.Connect2Database()) << (ui.messages.empty() ? "" : ui.messages.back().text);
  EXPECT_TRUE(ui.messages.empty());
  databasetest::ExpectReferenceTable(table);
}

// The tries are worked off inside one call of Init. Had the third run as well, its one-column
// result would have replaced the reference table and the last check would fail.
TEST_F(ReferenceDatabase, InitRunsTheQueryTheUserGivesAndATryAfterAFailureStartsClean) {
  ImportDatabase import(nullptr, &table, true);
  // The first try fails after the table was sized by nobody; the second
  // fills it; the third is never needed.
  ui.queryTries = {{connection, "SELECT id, missing FROM measurements"},
                   {connection, ReferenceQuery()},
                   {connection, "SELECT 1"}};
  ASSERT_TRUE(import.Init());
  // Two tries but one ask: the retry after the failure happens within the same question to the
  // user.
  EXPECT_EQ(ui.queryAsks, 1);
  ASSERT_EQ(ui.messages.size(), 1u) << "the failed try was told";
  // rfind with position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(ui.messages[0].text.rfind("CDBException: ", 0), 0u) << ui.messages[0].text;
  EXPECT_EQ(import.GetConnectString(), connection);
  databasetest::ExpectReferenceTable(table);

  // A wider first result that fails late leaves nothing in a narrower second.
  MemorySpreadsheetData narrow;
  // The leftover is planted by hand: a cell in the far corner of a 9 by 9 table, well outside the
  // 1 by 2 result that follows.
  narrow.SetDataSize(9, 9);
  narrow.Set(9, 9, "stale");
  ImportDatabase again(nullptr, &narrow, false);
  ui.queryTries = {{connection, "SELECT name FROM measurements WHERE id = 2"}};
  ASSERT_TRUE(again.Init());
  EXPECT_EQ(narrow.GetNumberOfColumns(), 1);
  // One row for the column name and one for the single record with id 2. Cells are addressed
  // column first, so "beta" is at (1, 2).
  EXPECT_EQ(narrow.GetNumberOfRows(), 2);
  EXPECT_EQ(narrow.Text(1, 2), "beta");
  // The name and the value, nothing else. The size alone would not show that the cell at (9, 9) is
  // gone from the store.
  EXPECT_EQ(narrow.StoredCells(), 2u);

  // The user who gives up gets no table.
  ui.queryTries.clear();
  // With no tries left in the script the question ends without a result, which Init reports as
  // false.
  ImportDatabase cancelled(nullptr, &narrow, false);
  EXPECT_FALSE(cancelled.Init());
}

// Unlike the other imports here, this one runs with no ScriptedImportUi in place. Init has to
// return false and leave the table at zero rows.
TEST(ImportDatabase, WithoutAScreenNobodyIsAskedAndNothingIsRun) {
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, false);
  EXPECT_FALSE(import.Init());
  EXPECT_EQ(table.GetNumberOfRows(), 0);
  // Not a file reader.
  EXPECT_EQ(import.Open(true, "x", nullptr), 1);
  // Nonzero means failure, for Read as for Open.
  EXPECT_EQ(import.Read(&table), 1);
}

TEST(ImportDatabase, TheDataSourcesOfTheDriverManagerAreOffered) {
  TempFolder folder;
  const std::string file = (folder.Path() / "listed.db").string();
  ASSERT_NO_THROW(RunStatements(SqliteConnection(file), {"CREATE TABLE t (x INTEGER)", "INSERT INTO t VALUES (42)"}));
  // Has to stay in scope until Init has run, since the query below connects by one of these names.
  databasetest::ScopedDataSources sources((folder.Path() / "odbc.ini").string(),
                                          {{"OzmiraTestOne", file}, {"OzmiraTestTwo", file}});
  // Kept in the order listed, because the offer is compared with the whole list further down. The
  // two names are searched for, not counted, as the machine may have data sources of its own.
  std::vector<std::string> names;
  for (const OdbcQuery::DataSource& source : OdbcQuery::ListDataSources()) names.push_back(source.name);
  EXPECT_NE(std::find(names.begin(), names.end(), "OzmiraTestOne"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "OzmiraTestTwo"), names.end());

  ScriptedImportUi ui;
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, false);
  ui.queryTries = {{OdbcQuery::ConnectionFor("OzmiraTestTwo"), "SELECT x FROM t"}};
  ASSERT_TRUE(import.Init());
  EXPECT_EQ(ui.offeredSources, names);
  EXPECT_EQ(table.Text(1, 1), "x");
  EXPECT_FLOAT_EQ(table.GetFloatData(1, 2), 42.0f);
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
  // Nothing takes the place of a dropped break, so "weight" and "FROM" run together and this text
  // could not be executed. The statement set next breaks after a comma, where the joined text is
  // still valid SQL.
  EXPECT_EQ(import.GetSQLString(), "SELECT id, name, weightFROM tORDER BY id");
  import.SetSQLString("SELECT id, name,\nweight FROM t ORDER BY id");
  ASSERT_TRUE(import.Connect2Database()) << (ui.messages.empty() ? "" : ui.messages.back().text);
  EXPECT_EQ(import.GetNumCols(), 3);
  // Two records and the row of names: record n is in table row n + 1.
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
  // IsSet tells a cell that was never written from one holding an empty text or a zero.
  EXPECT_FALSE(table.IsSet(3, 3));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(import.IsCreateProject());

  // Binary fields: one message for the first, none for the next, in this
  // process.
  MemorySpreadsheetData pictures;
  ImportDatabase binary(nullptr, &pictures, false);
  binary.SetConnectString(connection);
  binary.SetSQLString("SELECT id, picture FROM t ORDER BY id");
  // Binary fields do not make the import fail; the other fields of their records still arrive, as
  // the id in row 3 shows.
  ASSERT_TRUE(binary.Connect2Database());
  ASSERT_EQ(ui.messages.size(), 1u);
  // The position is one less than the table's own numbering: the first picture belongs in column
  // 2, row 2, and is told as (1,1).
  EXPECT_EQ(ui.messages[0].text, "Can not handle binary data, position (1,1) will be missing value");
  EXPECT_EQ(ui.messages[0].title, "Import from database");
  EXPECT_FALSE(pictures.IsSet(2, 2));
  EXPECT_FLOAT_EQ(pictures.GetFloatData(1, 3), 2.0f);
  // A new object stays silent too, so the memory of having told outlives an import. A test that
  // imported binary data earlier in the same process would use up the message counted above.
  ImportDatabase again(nullptr, &pictures, false);
  again.SetConnectString(connection);
  again.SetSQLString("SELECT picture FROM t");
  ASSERT_TRUE(again.Connect2Database());
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(ImportDatabase, AWrongSourceOrABadQueryIsToldClearly) {
  TempFolder folder;
  const std::string connection = SqliteConnection((folder.Path() / "data.db").string());
  ASSERT_NO_THROW(RunStatements(connection, {"CREATE TABLE t (id INTEGER)"}));
  const struct {
    std::string connection;
    std::string sql;
    std::string said;  // a part of the message
  } cases[] = {
      {connection, "SELECT id FROM nowhere", "no such table: nowhere"},
      {connection, "SELEKT id FROM t", "syntax error"},
      {"DSN=OzmiraNoSuchSource", "SELECT 1", "Data source name not found"},
      {"DSN=OzmiraNoSuchSource;UID=me;PWD=secret-password", "SELECT 1", "Data source name not found"},
      {"Driver=NoSuchDriver;PWD={secret;password}", "SELECT 1", "Can't open lib 'NoSuchDriver'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.connection + " / " + c.sql);
    // Made anew for each case, so that the count of one message below concerns this case alone.
    ScriptedImportUi ui;
    MemorySpreadsheetData table;
    ImportDatabase import(nullptr, &table, false);
    import.SetConnectString(c.connection);
    import.SetSQLString(c.sql);
    EXPECT_FALSE(import.Connect2Database());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Import from database");
    EXPECT_EQ(ui.messages[0].text.rfind("CDBException: ", 0), 0u) << ui.messages[0].text;
    // Searched for anywhere in the text, since the driver's wording surrounds it.
    EXPECT_NE(ui.messages[0].text.find(c.said), std::string::npos) << ui.messages[0].text;
    // The connection string's password is never shown.
    EXPECT_EQ(ui.messages[0].text.find("secret"), std::string::npos) << ui.messages[0].text;
  }
}

// A password is found in two ways: by its key in the message, or by its value, taken from the
// connection string, wherever that occurs.
TEST(OdbcQuery, PasswordsAreHiddenInMessagesAndNamesBecomeConnections) {
  // In the second case the braced value runs past the semicolon and the doubled brace, which
  // stands for a literal one, to the single closing brace; " end" survives. In the fifth the
  // connection's braces are stripped before the search, so a bare br;ace is hidden, while the
  // fourth keeps {br;ace} because the password there is another. A key must match whole: pwdx is
  // left alone.
  const struct {
    std::string text, connection, shown;
  } hidden[] = {
      {"login failed with PWD=hunter2;UID=me", "", "login failed with PWD=****;UID=me"},
      {"password= {a;b}}c} end", "", "password=**** end"},
      {"Pwd = x", "", "Pwd =****"},
      {"user me said hunter2 and {br;ace}", "DSN=a;PWD=hunter2", "user me said **** and {br;ace}"},
      {"user me said br;ace", "DSN=a;Password={br;ace}", "user me said ****"},
      {"no secret here; pwdx=1", "DSN=a", "no secret here; pwdx=1"},
  };
  for (const auto& c : hidden) EXPECT_EQ(OdbcQuery::HidePasswords(c.text, c.connection), c.shown) << c.text;

  // A bare name is trimmed and gets the DSN key; a text already in key=value form passes
  // unchanged, and blanks alone give an empty string.
  EXPECT_EQ(OdbcQuery::ConnectionFor("  Sales  "), "DSN=Sales");
  EXPECT_EQ(OdbcQuery::ConnectionFor("Driver=SQLite3;Database=/tmp/a.db"), "Driver=SQLite3;Database=/tmp/a.db");
  EXPECT_EQ(OdbcQuery::ConnectionFor(" \t"), "");
}

}  // namespace
