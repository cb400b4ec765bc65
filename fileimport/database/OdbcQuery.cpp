/*
 * Wraps an ODBC connection and one statement, and reports ODBC failures as OdbcQueryError with the
 * driver's own diagnostic text. The constructor connects, prepares and executes the statement and
 * records the name and kind of each column. CountRowsAndRestart then reads the result to its end
 * and executes the statement again, after which Next steps through the rows and the Get methods
 * read the current one. Separate helpers build connection texts, list data sources and mask
 * passwords in messages.
 */
#include "fileimport/database/OdbcQuery.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

// ODBC numbers the diagnostic records of a handle from 1. Up to nine are joined by line breaks,
// and the first one that cannot be read ends the loop; if there is none, a general sentence is
// returned.
std::string OdbcDiagnosticText(SQLSMALLINT kind, SQLHANDLE handle) {
  std::string text;
  for (SQLSMALLINT i = 1; i < 10; ++i) {
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetDiagRec(kind, handle, i, state, &native, message, sizeof message, &length))) break;
    if (!text.empty()) text += "\n";
    text += reinterpret_cast<const char*>(message);
  }
  return text.empty() ? "The database reported an error." : text;
}

// SQL_SUCCESS_WITH_INFO passes as success, which lets cut-off names and partial text through.
// SQL_NO_DATA does not pass, so callers for which it is a normal end test for it first.
void OdbcRequire(SQLRETURN result, SQLSMALLINT kind, SQLHANDLE handle) {
  if (!SQL_SUCCEEDED(result)) throw OdbcQueryError(OdbcDiagnosticText(kind, handle));
}

OdbcQuery::Kind OdbcKindOf(SQLSMALLINT type, bool isUnsigned) {
  switch (type) {
    // An unsigned value of 0 to 255 becomes Byte, which the import reads as an integer; a signed
    // one becomes Short, which it reads as a float.
    case SQL_TINYINT: return isUnsigned ? OdbcQuery::Byte : OdbcQuery::Short;
    case SQL_SMALLINT: return OdbcQuery::Short;
    case SQL_INTEGER: return OdbcQuery::Long;
    case SQL_REAL: return OdbcQuery::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE: return OdbcQuery::Double;
    // The SQL_TYPE_ codes are those of ODBC 3, the shorter names those of ODBC 2; both are
    // accepted.
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIME:
    case SQL_TIMESTAMP: return OdbcQuery::DateTime;
    // Decimal and 64-bit numbers come as their text.
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_BIGINT: return OdbcQuery::Text;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: return OdbcQuery::Binary;
    // Types not listed above, such as SQL_BIT and SQL_GUID, end here and are imported as missing
    // values.
    default: return OdbcQuery::Unknown;
  }
}

// One fixed-size column value of the current row; false for NULL.
template <typename SqlValue>
bool OdbcGetFixed(SQLHSTMT stmt, int column, SQLSMALLINT cType, SqlValue& value) {
  // The import reads each column of a row once and from left to right, the order that drivers
  // without SQL_GD_ANY_ORDER require.
  SQLLEN indicator = 0;
  OdbcRequire(SQLGetData(stmt, static_cast<SQLUSMALLINT>(column), cType, &value, sizeof value, &indicator),
              SQL_HANDLE_STMT, stmt);
  return indicator != SQL_NULL_DATA;
}

bool OdbcIsPasswordKey(const std::string& key) {
  std::string upper;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which plain char can give for non-ASCII bytes.
  for (const char c : key) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return upper == "PWD" || upper == "PASSWORD";
}

// Where the value that starts at `from` ends: at the next ";" or, for a
// value in braces (spaces before them allowed), after the closing brace
// ("}}" stands for one brace).
std::size_t OdbcValueEnd(const std::string& text, std::size_t from) {
  std::size_t start = from;
  while (start < text.size() && text[start] == ' ') ++start;
  if (start < text.size() && text[start] == '{') {
    // In "{a}}b};X=1" the pair at 2 and 3 is skipped and the brace at 5 closes the value, so the
    // result is 6, the position of the ";".
    for (std::size_t i = start + 1; i < text.size(); ++i) {
      if (text[i] != '}') continue;
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      return i + 1;
    }
    // With no closing brace the value runs to the end of the text, so that nothing after the open
    // brace is left out of the span.
    return text.size();
  }
  const std::size_t end = text.find(';', from);
  return end == std::string::npos ? text.size() : end;
}

// The value spans of every PWD= and PASSWORD= key of the text, whether the
// text is a connection string or a message quoting one.
std::vector<std::pair<std::size_t, std::size_t>> OdbcPasswordSpans(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::size_t at = 0;
  // For "DSN=a;PWD=x;" the first "=" belongs to DSN and is passed over; the second, at 9, follows
  // PWD and gives the span from 10 to 11. Only letters count as part of a key, so a key is also
  // found in the middle of a sentence.
  for (std::size_t equals; (equals = text.find('=', at)) != std::string::npos;) {
    std::size_t keyEnd = equals;
    while (keyEnd > 0 && text[keyEnd - 1] == ' ') --keyEnd;
    std::size_t keyStart = keyEnd;
    while (keyStart > 0 && std::isalpha(static_cast<unsigned char>(text[keyStart - 1]))) --keyStart;
    if (!OdbcIsPasswordKey(text.substr(keyStart, keyEnd - keyStart))) {
      at = equals + 1;
      continue;
    }
    const std::size_t end = OdbcValueEnd(text, equals + 1);
    spans.emplace_back(equals + 1, end);
    // The search goes on after the value, so a "=" inside a password is not taken for the end of
    // another key.
    at = end;
  }
  return spans;
}

}  // namespace

std::vector<OdbcQuery::DataSource> OdbcQuery::ListDataSources() {
  std::vector<DataSource> sources;
  SQLHENV env = SQL_NULL_HENV;
  // A failure gives an empty list and no exception; the dialog then disables its list, and a
  // source can still be typed.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return sources;
  // The version has to be set before the environment is used for anything else, or the driver
  // manager refuses the call.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[SQL_MAX_DSN_LENGTH + 1];
  SQLCHAR description[1024];
  SQLSMALLINT nameLength = 0, descriptionLength = 0;
  for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
    const SQLRETURN r = SQLDataSources(env, direction, name, sizeof name, &nameLength, description,
                                       sizeof description, &descriptionLength);
    // The end of the list and an error both stop the loop, and the sources found so far are
    // returned.
    if (!SQL_SUCCEEDED(r)) break;
    sources.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(description)});
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return sources;
}

// " sales " becomes "DSN=sales", while text with a "=" is taken for a connection string and only
// trimmed. Blank input gives an empty string, which the dialog reads as no source given.
std::string OdbcQuery::ConnectionFor(const std::string& sourceOrConnection) {
  const auto first = sourceOrConnection.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = sourceOrConnection.find_last_not_of(" \t\r\n");
  const std::string text = sourceOrConnection.substr(first, last - first + 1);
  return text.find('=') != std::string::npos ? text : "DSN=" + text;
}

std::string OdbcQuery::HidePasswords(const std::string& text, const std::string& connection) {
  std::string out = text;
  // The connection's own passwords wherever the text repeats them, with and
  // without their braces.
  for (const auto& [from, to] : OdbcPasswordSpans(connection)) {
    std::vector<std::string> forms{connection.substr(from, to - from)};
    if (forms[0].size() >= 2 && forms[0].front() == '{' && forms[0].back() == '}')
      forms.push_back(forms[0].substr(1, forms[0].size() - 2));
    for (const std::string& secret : forms) {
      if (secret.empty()) continue;
      // The search resumes after the four stars just written; otherwise a password that is itself
      // "*" would be found in its own replacement without end.
      for (std::size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 4))
        out.replace(at, secret.size(), "****");
    }
  }
  // Then any password the text names itself, from the last so the spans stay.
  const auto spans = OdbcPasswordSpans(out);
  for (auto span = spans.rbegin(); span != spans.rend(); ++span)
    if (span->second > span->first) out.replace(span->first, span->second - span->first, "****");
  return out;
}

// Owns the ODBC handles. When the OdbcQuery constructor throws, the class's destructor does not
// run, but this member is still destroyed and frees whatever was allocated until then. ODBC fixes
// the order: statement, disconnect, connection, environment.
struct OdbcQuery::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool connected = false;
  std::vector<std::string> names;
  std::vector<Kind> kinds;
  ~Handles() {
    if (stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (connected) SQLDisconnect(dbc);
    if (dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

OdbcQuery::OdbcQuery(const std::string& connection, const std::string& statement)
    : m_handles(std::make_unique<Handles>()) {
  Handles& h = *m_handles;
  // There is no handle to ask for diagnostics yet, so a failure here gives the general sentence of
  // OdbcDiagnosticText.
  OdbcRequire(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h.env), SQL_HANDLE_ENV, SQL_NULL_HANDLE);
  OdbcRequire(SQLSetEnvAttr(h.env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
              SQL_HANDLE_ENV, h.env);
  OdbcRequire(SQLAllocHandle(SQL_HANDLE_DBC, h.env, &h.dbc), SQL_HANDLE_ENV, h.env);
  // SQLDriverConnect takes a pointer to non-const characters, hence the writable copy with its own
  // terminating zero.
  std::vector<SQLCHAR> text(connection.begin(), connection.end());
  text.push_back(0);
  SQLCHAR out[1024];
  SQLSMALLINT outLength = 0;
  const SQLRETURN connected =
      SQLDriverConnect(h.dbc, nullptr, text.data(), SQL_NTS, out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  // The connection text may hold a password: no copy stays in memory.
  std::fill(text.begin(), text.end(), 0);
  std::memset(out, 0, sizeof out);
  // Checked only after both buffers are overwritten, because OdbcRequire may leave by an
  // exception. The flag below is set after the check, so that the destructor disconnects only what
  // was connected.
  OdbcRequire(connected, SQL_HANDLE_DBC, h.dbc);
  h.connected = true;
  OdbcRequire(SQLAllocHandle(SQL_HANDLE_STMT, h.dbc, &h.stmt), SQL_HANDLE_DBC, h.dbc);
  std::vector<SQLCHAR> sql(statement.begin(), statement.end());
  sql.push_back(0);
  // Prepared apart from its execution, so that CountRowsAndRestart can execute the same statement
  // again.
  OdbcRequire(SQLPrepare(h.stmt, sql.data(), SQL_NTS), SQL_HANDLE_STMT, h.stmt);
  OdbcRequire(SQLExecute(h.stmt), SQL_HANDLE_STMT, h.stmt);
  SQLSMALLINT columns = 0;
  OdbcRequire(SQLNumResultCols(h.stmt, &columns), SQL_HANDLE_STMT, h.stmt);
  for (SQLSMALLINT c = 1; c <= columns; ++c) {
    SQLCHAR name[512] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    OdbcRequire(SQLDescribeCol(h.stmt, static_cast<SQLUSMALLINT>(c), name, sizeof name, &nameLength, &type, &size,
                               &digits, &nullable),
                SQL_HANDLE_STMT, h.stmt);
    // The call's result is not checked: if the driver sets nothing, the column counts as signed.
    SQLLEN isUnsigned = SQL_FALSE;
    SQLColAttribute(h.stmt, static_cast<SQLUSMALLINT>(c), SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
    h.names.emplace_back(reinterpret_cast<const char*>(name));
    h.kinds.push_back(OdbcKindOf(type, isUnsigned == SQL_TRUE));
  }
}

// Defined here because destroying the unique_ptr needs the complete type Handles, which only this
// file has.
OdbcQuery::~OdbcQuery() = default;

int OdbcQuery::Columns() const { return static_cast<int>(m_handles->names.size()); }
// Columns count from 1 as in ODBC. For 0 the index wraps to a huge number, and at() throws
// std::out_of_range, as it does past the last column.
std::string OdbcQuery::ColumnName(int column) const { return m_handles->names.at(static_cast<std::size_t>(column - 1)); }
OdbcQuery::Kind OdbcQuery::ColumnKind(int column) const {
  return m_handles->kinds.at(static_cast<std::size_t>(column - 1));
}

// Has to run before the first Next, since it counts from the current position to the end and then
// puts the cursor before the first row of a new run.
int OdbcQuery::CountRowsAndRestart() {
  Handles& h = *m_handles;
  int rows = 0;
  for (SQLRETURN r; (r = SQLFetch(h.stmt)) != SQL_NO_DATA; ++rows) OdbcRequire(r, SQL_HANDLE_STMT, h.stmt);
  // An open cursor has to be closed before the statement can be executed again.
  SQLCloseCursor(h.stmt);
  OdbcRequire(SQLExecute(h.stmt), SQL_HANDLE_STMT, h.stmt);
  return rows;
}

bool OdbcQuery::Next() {
  const SQLRETURN r = SQLFetch(m_handles->stmt);
  if (r == SQL_NO_DATA) return false;
  OdbcRequire(r, SQL_HANDLE_STMT, m_handles->stmt);
  return true;
}

// Asks for 64 bits whatever the column's declared type, so larger values are not cut. For NULL,
// value becomes 0 and the result is false.
bool OdbcQuery::GetInteger(int column, long long& value) {
  SQLBIGINT v = 0;
  const bool present = OdbcGetFixed(m_handles->stmt, column, SQL_C_SBIGINT, v);
  value = v;
  return present;
}

bool OdbcQuery::GetFloat(int column, float& value) {
  SQLREAL v = 0;
  const bool present = OdbcGetFixed(m_handles->stmt, column, SQL_C_FLOAT, v);
  value = v;
  return present;
}

bool OdbcQuery::GetDouble(int column, double& value) {
  SQLDOUBLE v = 0;
  const bool present = OdbcGetFixed(m_handles->stmt, column, SQL_C_DOUBLE, v);
  value = v;
  return present;
}

bool OdbcQuery::GetTimestamp(int column, Timestamp& value) {
  SQL_TIMESTAMP_STRUCT v{};
  const bool present = OdbcGetFixed(m_handles->stmt, column, SQL_C_TYPE_TIMESTAMP, v);
  // Fractions of a second are dropped.
  value = {v.year, v.month, v.day, v.hour, v.minute, static_cast<int>(v.second)};
  return present;
}

// Reads the value in pieces, since its length may be unknown beforehand. NULL returns false, while
// an empty text returns true with value empty.
bool OdbcQuery::GetText(int column, std::string& value) {
  value.clear();
  char chunk[4096];
  SQLLEN indicator = 0;
  for (;;) {
    const SQLRETURN got =
        SQLGetData(m_handles->stmt, static_cast<SQLUSMALLINT>(column), SQL_C_CHAR, chunk, sizeof chunk, &indicator);
    if (got == SQL_NO_DATA) break;
    OdbcRequire(got, SQL_HANDLE_STMT, m_handles->stmt);
    if (indicator == SQL_NULL_DATA) return false;
    // The indicator gives the bytes left before this call, or SQL_NO_TOTAL. A text of 5000 bytes
    // first reports 5000 and yields 4095, as one byte of the buffer goes to the terminating zero;
    // the second call reports 905 and ends with SQL_SUCCESS.
    const std::size_t length = indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk)
                                   ? sizeof chunk - 1
                                   : static_cast<std::size_t>(indicator);
    value.append(chunk, length);
    if (got == SQL_SUCCESS) break;
  }
  return true;
}
