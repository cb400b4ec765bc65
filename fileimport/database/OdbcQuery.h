#pragma once
// One SQL statement run over ODBC (unixODBC), without the driver's dialog:
// its result columns and, record by record, its values. Kept apart from the
// platform layer's Windows type names, which the ODBC headers define too.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class OdbcQueryError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class OdbcQuery {
public:
  // The kinds of values, by the column's SQL type.
  enum Kind { Byte, Short, Long, Single, Double, DateTime, Text, Binary, Unknown };

  struct Timestamp {
    int year, month, day, hour, minute, second;
  };

  // A data source the driver manager knows (user and system ones).
  struct DataSource {
    std::string name;
    std::string description;  // the driver's
  };
  // What SQLDataSources lists, in its order; empty when the driver manager
  // cannot be asked.
  static std::vector<DataSource> ListDataSources();
  // The connection text for what the user typed: a text with "=" is a
  // connection string as it stands, anything else names a data source.
  static std::string ConnectionFor(const std::string& sourceOrConnection);
  // The text with every password of the connection string, and every
  // PWD=/PASSWORD= value in the text itself, shown as "****": for messages
  // that may quote the connection.
  static std::string HidePasswords(const std::string& text, const std::string& connection);

  // Connects and runs the statement; throws OdbcQueryError with the
  // driver's diagnostics. The connection text is not kept.
  OdbcQuery(const std::string& connection, const std::string& statement);
  ~OdbcQuery();
  OdbcQuery(const OdbcQuery&) = delete;
  OdbcQuery& operator=(const OdbcQuery&) = delete;

  int Columns() const;
  std::string ColumnName(int column) const;  // columns from 1
  Kind ColumnKind(int column) const;
  // Counts the records by fetching them all, then runs the statement again.
  int CountRowsAndRestart();
  // The next record; false after the last.
  bool Next();
  // The field's value; false when it is null.
  // Integers of any width; the caller decides what fits.
  bool GetInteger(int column, long long& value);
  bool GetFloat(int column, float& value);
  bool GetDouble(int column, double& value);
  bool GetTimestamp(int column, Timestamp& value);
  bool GetText(int column, std::string& value);

private:
  struct Handles;
  std::unique_ptr<Handles> m_handles;
};
