#pragma once
// A table fetched from a database: the result of an SQL statement run over
// ODBC (unixODBC), written to a sink as a first row of column names and one
// row per record. The query comes from the user through the "Import from
// Database" dialog (ImportUserInterface::AskDatabaseQuery), which offers
// the data sources the driver manager knows, or from a caller that sets the
// connection string and the statement itself. The connection string may
// hold a password: it is kept in this object only, never logged, stored or
// shown (messages show "****" in its place).
#include <string>

#include "fileimport/SpreadsheetFile.h"

class CWnd;
class ReadSpreadSheetData;

class ImportDatabase : public SpreadsheetFile {
public:
  // The message a window owner would receive when the table is complete.
  static constexpr unsigned kCompletionMessage = 0x1A43;

  ImportDatabase(CWnd* owner, ReadSpreadSheetData* sink, bool createProject);
  ImportDatabase(const ImportDatabase&) = delete;
  ImportDatabase& operator=(const ImportDatabase&) = delete;
  ~ImportDatabase() override;

  // Asks the user for the query and runs it; true when the table was
  // written (and the completion message posted), false when the user gave
  // up or nobody can be asked.
  bool Init();
  // Runs the query that is set (Connect2Database) and, on success, posts
  // the completion message to the owner window.
  bool Open();
  // The statement loses its line breaks, as the query tool's text did.
  void SetSQLString(const std::string& statement);
  void SetConnectString(const std::string& connection);
  // Runs the statement and writes the table; false (after a message) on
  // failure, with what was already set left in the sink.
  bool Connect2Database();

  const std::string& GetSQLString() const { return m_sql; }
  const std::string& GetConnectString() const { return m_connection; }
  bool IsCreateProject() const { return m_bCreateProject; }
  int GetNumCols() override { return m_nColumnCount; }
  int GetNumRows() override { return m_nRowCount; }

  // Not opened as a file: the reader operations do nothing.
  int Open(bool, const char*, OvImportOpenOptions*) override { return 1; }
  int Read(ReadSpreadSheetData*) override { return 1; }
  void GetErrorMessage(char*, unsigned) override {}

protected:
  int EstablishSize() override { return 1; }

private:
  CWnd* m_pOwner;
  ReadSpreadSheetData* m_pSink;
  bool m_bCreateProject;
  std::string m_sql;
  std::string m_connection;
  int m_nColumnCount = 0;
  int m_nRowCount = 0;
};
