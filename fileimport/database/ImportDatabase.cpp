/*
 * Runs one SQL statement through OdbcQuery and copies its result, cell by cell, into the sink.
 * Init lets the user supply the connection and the statement, and its callback goes through Open
 * to Connect2Database; a caller that sets both strings itself starts at Open or Connect2Database.
 * Failures inside Connect2Database end as one message box and a false result, and passwords are
 * masked in that text before it is shown. Cells that are NULL, binary or of unknown type are never
 * set in the sink.
 */
#include "fileimport/database/ImportDatabase.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "fileimport/ImportProgress.h"
#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/database/OdbcQuery.h"
#include "platform/window/CWnd.h"
#include "platform/win/MessageBox.h"

namespace {

const char* const kDatabaseCaption = "Import from database";

// Messages that appear at most once per process.
bool gBinaryMessageShown = false;
bool gUnknownMessageShown = false;

}  // namespace

ImportDatabase::ImportDatabase(CWnd* owner, ReadSpreadSheetData* sink, bool createProject)
    : m_pOwner(owner), m_pSink(sink), m_bCreateProject(createProject) {}

ImportDatabase::~ImportDatabase() {
  // The connection string may hold a password: no copy outlives the object.
  std::fill(m_connection.begin(), m_connection.end(), '\0');
}

bool ImportDatabase::Init() {
  std::vector<std::string> sources;
  for (const OdbcQuery::DataSource& source : OdbcQuery::ListDataSources()) sources.push_back(source.name);
  // The dialog may call this several times, once for each try, so it replaces both strings and the
  // table size before it opens.
  const auto run = [this](const std::string& connection, const std::string& sql) {
    SetConnectString(connection);
    SetSQLString(sql);
    // A try after a failed one starts from an empty table, so no cell of the
    // failed one stays behind.
    if (m_pSink) m_pSink->SetDataSize(0, 0);
    return Open();
  };
  return ImportUserInterface::Get().AskDatabaseQuery(m_pOwner, sources, run);
}

bool ImportDatabase::Open() {
  if (!Connect2Database()) return false;
  // The message goes out only after a complete table and only to an owner that has a window;
  // without one, the return value is the only sign of success.
  if (m_pOwner != nullptr && m_pOwner->GetSafeHwnd() != nullptr) m_pOwner->PostMessage(kCompletionMessage, 0, 0);
  return true;
}

// Line breaks are dropped and not replaced, so "a\nb" is stored as "ab". A caller whose words are
// parted only by a line break has to put a space there first.
void ImportDatabase::SetSQLString(const std::string& statement) {
  m_sql.clear();
  for (const char c : statement)
    if (c != '\n' && c != '\r') m_sql.push_back(c);
}

void ImportDatabase::SetConnectString(const std::string& connection) {
  std::fill(m_connection.begin(), m_connection.end(), '\0');
  m_connection = connection;
}

bool ImportDatabase::Connect2Database() {
  std::unique_ptr<ImportProgress> progress = ImportUserInterface::Get().CreateProgress(m_pOwner, "Getting Data", 0, 1);
  std::string error;
  try {
    // Thrown inside the try block, so that a null sink is reported in the same way as a database
    // error.
    if (!m_pSink) throw OdbcQueryError("No table to write the data to.");
    OdbcQuery query(m_connection, m_sql);
    const int columns = query.Columns();
    // A forward cursor cannot go back: the records are counted by a first run.
    const int rows = query.CountRowsAndRestart();
    m_nColumnCount = columns;
    // One row more than there are records, for the column names: 3 records make 4 rows, and
    // records 1 to 3 go to rows 2 to 4.
    m_nRowCount = rows + 1;
    if (progress) progress->SetRange(0, static_cast<float>(rows));
    m_pSink->SetDataSize(columns, rows + 1);
    for (int c = 1; c <= columns; ++c) m_pSink->Set(c, 1, query.ColumnName(c).c_str());
    // A second run that finds more records than the first stops at the count.
    for (int record = 1; record <= rows && query.Next(); ++record) {
      if (progress) progress->Set(static_cast<float>(record));
      const int row = record + 1;
      for (int c = 1; c <= columns; ++c) {
        switch (query.ColumnKind(c)) {
          case OdbcQuery::Byte:
          case OdbcQuery::Long: {
            // A driver may hand a 64-bit number in a column it calls 32-bit
            // (SQLite's INTEGER): a value beyond int keeps its size.
            long long value = 0;
            // For a NULL this break leaves only the switch; the cell stays unset and the loop goes
            // on to the next column.
            if (!query.GetInteger(c, value)) break;
            // The cast picks the overload of Set: 2147483647 is still stored as int, 3000000000 as
            // a 64-bit integer.
            if (value >= INT_MIN && value <= INT_MAX)
              m_pSink->Set(c, row, static_cast<int>(value));
            else
              m_pSink->Set(c, row, static_cast<std::int64_t>(value));
            break;
          }
          case OdbcQuery::Short:
          case OdbcQuery::Single: {
            // A float holds every 16-bit integer exactly, so the small integer kinds lose nothing
            // by sharing this path with single precision.
            float value = 0;
            if (query.GetFloat(c, value)) m_pSink->Set(c, row, value);
            break;
          }
          case OdbcQuery::Double: {
            double value = 0;
            if (query.GetDouble(c, value)) m_pSink->Set(c, row, value);
            break;
          }
          case OdbcQuery::DateTime: {
            OdbcQuery::Timestamp value{};
            if (!query.GetTimestamp(c, value)) break;
            // One date outside these ranges ends the whole import through the handlers below; rows
            // written before it stay in the sink.
            if (value.year < 1900 || value.month < 1 || value.month > 12 || value.day < 1 || value.day > 31 ||
                value.hour < 0 || value.hour > 23 || value.minute < 0 || value.minute > 59 || value.second < 0 ||
                value.second > 59)
              throw std::invalid_argument("The database holds a date outside the calendar of this program.");
            std::tm local{};
            // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and
            // 2.
            local.tm_year = value.year - 1900;
            local.tm_mon = value.month - 1;
            local.tm_mday = value.day;
            local.tm_hour = value.hour;
            local.tm_min = value.minute;
            local.tm_sec = value.second;
            local.tm_isdst = -1;
            // Called for what it fills in: "%c" can print the weekday, which mktime works out from
            // the date. The -1 above lets it decide about daylight saving time.
            std::mktime(&local);
            char text[128] = {};
            if (std::strftime(text, sizeof text, "%c", &local) == 0) text[0] = 0;
            m_pSink->Set(c, row, text);
            break;
          }
          case OdbcQuery::Text: {
            std::string text;
            if (query.GetText(c, text)) m_pSink->Set(c, row, text.c_str());
            break;
          }
          case OdbcQuery::Binary:
            if (!gBinaryMessageShown) {
              gBinaryMessageShown = true;
              // The position counts from 0 with the row of names as row 0: column 3 of record 5,
              // written at (3, 6), is reported as (2,5).
              const std::string text = "Can not handle binary data, position (" + std::to_string(c - 1) + "," +
                                       std::to_string(record) + ") will be missing value";
              ImportUserInterface::Get().MessageBox(m_pOwner, text.c_str(), kDatabaseCaption, MB_ICONERROR);
            }
            break;
          case OdbcQuery::Unknown:
            if (!gUnknownMessageShown) {
              gUnknownMessageShown = true;
              ImportUserInterface::Get().MessageBox(
                  m_pOwner, "Some of the imported data is of an unknown type\nand will be replaced with missing values.",
                  kDatabaseCaption, MB_ICONERROR);
            }
            break;
        }
      }
    }
    return true;
  } catch (const OdbcQueryError& e) {
    error = std::string("CDBException: ") + e.what();
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, which would catch
    // std::bad_alloc too.
    error = "Out-of-Memory.";
  } catch (const std::exception& e) {
    error = std::string(e.what()).substr(0, 255);
  } catch (...) {
    error = "Unexpected Error";
  }
  // A driver's message may quote the connection string.
  error = OdbcQuery::HidePasswords(error, m_connection);
  // The query object was destroyed on leaving the try block, so the connection is already closed
  // while this box is open.
  ImportUserInterface::Get().MessageBox(m_pOwner, error.c_str(), kDatabaseCaption, MB_ICONERROR);
  return false;
}
