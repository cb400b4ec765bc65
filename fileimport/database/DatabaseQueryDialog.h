#pragma once
// "Import from Database": where the user gives the query that the database
// import runs. A data source name (chosen from the ones the ODBC driver
// manager knows, or typed) or a whole connection string, an optional
// password kept out of sight, and the SQL text. "Run Query" hands them to
// the caller's run function; when that fails (it has shown why) the dialog
// stays open with what was typed, so the query can be mended.
#include <functional>
#include <string>
#include <vector>

#include "platform/window/BasicControls.h"
#include "platform/window/CDialog.h"

class DatabaseQueryDialog : public CDialog {
public:
  static constexpr UINT kTemplateId = 14040;
  static constexpr UINT kSourcesId = 14041;   // the known data sources
  static constexpr UINT kSourceId = 14042;    // name or connection string
  static constexpr UINT kPasswordId = 14043;  // optional
  static constexpr UINT kQueryId = 14044;     // the SQL text

  // connection: the ODBC connection text; sql: the statement on one line.
  // True when the table was written.
  using RunQuery = std::function<bool(const std::string& connection, const std::string& sql)>;

  DatabaseQueryDialog(std::vector<std::string> sources, RunQuery run, CWnd* parent = nullptr);

  // The connection text for a source as typed and a password: a name
  // becomes "DSN=name"; a password is added as PWD in braces.
  static std::string MakeConnection(const std::string& source, const std::string& password);
  // The SQL text with its line breaks as spaces, so that lines typed apart
  // stay apart words.
  static std::string OneLine(const std::string& sql);

protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnSourceChosen();
  DECLARE_MESSAGE_MAP()

private:
  std::string ControlText(UINT id) const;

  std::vector<std::string> m_sources;
  RunQuery m_run;
  CComboBox m_sourceList;
};
