// The "Import from Database" dialog run by scripts over the screen interface:
// it offers the data sources of the driver manager, runs the query typed
// into it through the SQLite ODBC driver, stays open with a message for a
// missing query, a bad query or a wrong data source, and keeps a password
// out of sight and out of the messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileimport/MemorySpreadsheetData.h"
#include "fileimport/database/DatabaseQueryDialog.h"
#include "fileimport/database/ImportDatabase.h"
#include "fileimport/screen/ImportScreenUserInterface.h"
#include "fileimport/tests/DatabaseTestSupport.h"
#include "fileimport/tests/ImportTestSupport.h"
#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"
#include "platform/window/headless/Driver.h"

namespace {

using importtest::TempFolder;
using Dialog = DatabaseQueryDialog;

// Reads the text a control holds at this moment, so it can be called between the steps of a script
// while the dialog is still open.
std::string ControlText(CDialog& dialog, UINT id) {
  CString text;
  ui::test::Driver::Find(dialog, static_cast<int>(id))->GetWindowText(text);
  return text.GetString();
}

// Each test gets its own folder, database file and driver, so the message boxes counted in one
// test cannot come from another.
class DatabaseDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ImportScreenUserInterface::InstallOnScreen();
    database = (folder.Path() / "reference.db").string();
    databasetest::MakeReferenceDatabase(database);
  }
  // Installing the screen interface reaches beyond the fixture, so it is taken back after each
  // test, a failed one included.
  void TearDown() override { ImportScreenUserInterface::Uninstall(); }

  TempFolder folder;
  std::string database;
  ui::test::Driver driver;
};

TEST_F(DatabaseDialog, AChosenSourceAndATypedQueryFillTheTableAndMistakesKeepItOpen) {
  // Kept alive to the end of the test: the source must be known both when the dialog fills its
  // list and when the query connects.
  databasetest::ScopedDataSources sources((folder.Path() / "odbc.ini").string(), {{"OzmiraDialogSource", database}});
  // The query typed over lines, as a user writes it.
  std::string query = databasetest::ReferenceQuery();
  // Replaces the six characters of " FROM " so that the keyword begins a new line. The reference
  // table can only come out if the query still means the same after the break.
  query.replace(query.find(" FROM "), 6, "\r\nFROM ");
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, true);
  // Registered before Init, which opens the dialog and does not return until it ends. The script
  // runs inside that call, so the variables it captures by reference are still alive.
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    CString caption;
    d.GetWindowText(caption);
    EXPECT_EQ(std::string(caption), "Import from Database");
    auto& list = ui::test::Driver::Get<CComboBox>(d, Dialog::kSourcesId);
    int offered = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString name;
      list.GetLBText(i, name);
      if (name == "OzmiraDialogSource") offered = i;
    }
    ASSERT_GE(offered, 0) << "the data source of the test's odbc.ini is offered";
    driver.ChooseComboEntry(d, Dialog::kSourcesId, offered);
    // Choosing an entry of the list copies its name into the source field, which is where the
    // connection is made from.
    EXPECT_EQ(ControlText(d, Dialog::kSourceId), "OzmiraDialogSource");

    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded()) << "no query yet";
    // The text is well-formed SQL, so it passes the dialog's own check for a missing query and
    // fails in the database.
    driver.ReplaceText(d, Dialog::kQueryId, "SELECT id\r\nFROM nowhere");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded()) << "a bad query leaves the dialog to mend it";
    EXPECT_EQ(ControlText(d, Dialog::kQueryId), "SELECT id\r\nFROM nowhere");
    driver.ReplaceText(d, Dialog::kQueryId, query);
    driver.Click(d, IDOK);
    EXPECT_TRUE(d.IsEnded());
  });
  ASSERT_TRUE(import.Init());
  EXPECT_TRUE(driver.UnscriptedModals().empty());
  // One box for each of the two refused clicks, and none for the third. This is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Give the SQL query to run.");
  // rfind with position 0 can match only at the start, so a result of 0 means that the message
  // begins with this text.
  EXPECT_EQ(driver.MessageBoxes()[1].text.rfind("CDBException: ", 0), 0u) << driver.MessageBoxes()[1].text;
  EXPECT_NE(driver.MessageBoxes()[1].text.find("no such table: nowhere"), std::string::npos);
  EXPECT_EQ(import.GetConnectString(), "DSN=OzmiraDialogSource");
  databasetest::ExpectReferenceTable(table);
}

TEST_F(DatabaseDialog, AWrongSourceIsToldAPasswordStaysHiddenAndCancelFetchesNothing) {
  MemorySpreadsheetData table;
  ImportDatabase import(nullptr, &table, false);
  driver.ScriptModal(Dialog::kTemplateId, [&](CDialog& d) {
    // Source and query are both empty at this click, and the message expected further down is the
    // one about the source: it is asked for first.
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded()) << "no source yet";
    EXPECT_NE(ui::test::Driver::Find(d, Dialog::kPasswordId)->GetStyle() & ES_PASSWORD, 0u);
    driver.ReplaceText(d, Dialog::kSourceId, "OzmiraNoSuchSource");
    // The semicolon would end the value in a connection string if it were written without braces.
    // The word after it is the one the refusal is searched for.
    driver.ReplaceText(d, Dialog::kPasswordId, "top;secret");
    driver.ReplaceText(d, Dialog::kQueryId, "SELECT 1");
    driver.Click(d, IDOK);
    EXPECT_FALSE(d.IsEnded());
    driver.Click(d, IDCANCEL);
  });
  // Cancel makes Init return false, and the table must then hold no cell, even though a connection
  // had been tried before.
  EXPECT_FALSE(import.Init());
  ASSERT_EQ(driver.MessageBoxes().size(), 2u);
  EXPECT_EQ(driver.MessageBoxes()[0].text, "Give the name of a data source or a connection string.");
  const std::string& refused = driver.MessageBoxes()[1].text;
  EXPECT_NE(refused.find("Data source name not found"), std::string::npos) << refused;
  EXPECT_EQ(refused.find("secret"), std::string::npos) << refused;
  EXPECT_EQ(table.StoredCells(), 0u);
}

TEST(DatabaseQueryDialogTexts, ConnectionsAndQueriesAreMadeFromWhatWasTyped) {
  // A bare name is trimmed and gets "DSN=" in front, whereas text such as "Driver=X;..." is kept
  // as a connection string, and its final semicolon is not doubled. The password goes in braces
  // with each } doubled: p;w}d becomes {p;w}}d}. Without a source the result is empty, even if a
  // password was typed.
  const struct {
    std::string source, password, connection;
  } connections[] = {
      {" Sales ", "", "DSN=Sales"},
      {"Sales", "p;w}d", "DSN=Sales;PWD={p;w}}d}"},
      {"Driver=X;Database=/tmp/y.db;", "pw", "Driver=X;Database=/tmp/y.db;PWD={pw}"},
      {"", "pw", ""},
  };
  for (const auto& c : connections)
    EXPECT_EQ(DatabaseQueryDialog::MakeConnection(c.source, c.password), c.connection) << c.source;
  // CR LF, LF and a lone CR each become one space, so "a\r\nFROM" gives "a FROM" with a single
  // space, and words on neighbouring lines do not run together.
  EXPECT_EQ(DatabaseQueryDialog::OneLine("SELECT a\r\nFROM t\nWHERE x\r= 1"), "SELECT a FROM t WHERE x = 1");
}

}  // namespace
