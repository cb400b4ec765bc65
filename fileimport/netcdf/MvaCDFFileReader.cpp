/*
 * Imports observation tables from one or more MVACDF files, stacking the files' observations below
 * one another under a single header row. The constructor runs CheckFiles, which fixes the table
 * size and remembers each file's observation count. Read then writes the labels, taken from the
 * first file, and the observations the sink asks for. Files are reopened and their settings read
 * again at each stage, so a file that has changed or vanished since the check loses its values but
 * not its place in the table.
 */
#include "fileimport/netcdf/MvaCDFFileReader.h"

#include <netcdf.h>
#include <strings.h>

#include <charconv>
#include <climits>
#include <cmath>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/netcdf/NetCDFHandle.h"
#include "fileimport/netcdf/NetCDFFile.h"
#include "fileimport/spectral/ApproxCompare.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CString.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

// A number in the C locale with the given significant digits ("%.*g").
std::string MvaNumberText(double value, int digits) {
  // Seventeen digits with sign, point and exponent stay well below 64 characters, so the
  // conversion cannot run out of room.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
  return std::string(text, result.ptr);
}

// The whole text as a number in the C locale, leading and trailing blanks
// allowed; false when it is none.
bool MvaParseNumber(const std::string& text, double& value) {
  std::size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return false;
  std::size_t end = text.find_last_not_of(" \t\r\n") + 1;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand: "
  // +3.5 " parses as 3.5.
  if (text[begin] == '+') ++begin;
  const auto result = std::from_chars(text.data() + begin, text.data() + end, value);
  // Parsing must also consume everything up to the last non-blank character; "12 abc" is rejected
  // although it begins with a number.
  return result.ec == std::errc() && result.ptr == text.data() + end;
}

}  // namespace

// The files are checked at once, so size and status are available without calling Open. A null
// path leaves the list empty, which CheckFiles reports as StatusNotMvaCDF.
MvaCDFFileReader::MvaCDFFileReader(const char* path) {
  if (path) OvFile::GetFileNames(path, m_paths);
  m_nStatus = CheckFiles();
}

// The arguments are ignored: the paths given to the constructor are checked again, and the outcome
// replaces any earlier status.
int MvaCDFFileReader::Open(bool, const char*, OvImportOpenOptions*) { return m_nStatus = CheckFiles(); }

int MvaCDFFileReader::GetNumCols() { return m_nStatus || !m_bSizeKnown ? -1 : m_nColumns; }

int MvaCDFFileReader::GetNumRows() { return m_nStatus || !m_bSizeKnown ? -1 : m_nRows; }

void MvaCDFFileReader::GetErrorMessage(char* buffer, unsigned size) {
  const bool several = m_paths.size() > 1;
  const std::string application = static_cast<const char*>(OvGetAppName());
  std::string text;
  switch (m_nStatus) {
    case StatusNotMvaCDF:
      text = several ? "One or more files seem not to be a valid MVACDF files."
                     : "The file does not seem to be a valid MVACDF file.";
      break;
    case StatusNoSize:
      text = "The size of the observation data could not be established. Necessary variables ID's could not be "
             "found in the file.";
      break;
    case StatusMatrices:
      text = (several ? "The observation data is stored as matrices in one or more of the selected files. "
                      : "The observation data is stored as matrices in the file. ") +
             application + " can currently not import MVACDF file matrices.";
      break;
    case StatusNoData: text = "Observation data could not be found in the file."; break;
    case StatusDifferentPoints: text = "The files contain different number of variables."; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text.c_str());
}

// Returns a status without storing it in m_nStatus, because the callers react differently:
// CheckFiles rejects the selection, WriteHeaderRow falls back to generated labels, and
// WriteObservations leaves the file's rows empty.
int MvaCDFFileReader::ReadAttributes(const NetCDFHandle& handle, FileSettings& settings) {
  std::string text;
  settings = FileSettings();
  if (handle.TextAttribute(-1, "raw_data_mva_format", text)) {
    static const struct {
      const char* name;
      int type;
    } kinds[] = {{"float", NC_FLOAT}, {"double", NC_DOUBLE}, {"byte", NC_BYTE}, {"short", NC_SHORT},
                 {"long", NC_INT}};
    // Zero marks a format name that matches none of the table's entries. A file without the
    // attribute skips this block and keeps the default type. "long" maps to NC_INT because a
    // netCDF long has 32 bits.
    settings.elementType = 0;
    for (const auto& kind : kinds)
      if (strcasecmp(text.c_str(), kind.name) == 0) settings.elementType = kind.type;
    if (settings.elementType == 0) return StatusNoSize;
  }
  if (handle.TextAttribute(-1, "missing_value", text)) {
    std::size_t begin = text.find_first_not_of(' ');
    const std::string trimmed = begin == std::string::npos ? "" : text.substr(begin);
    // Just the first three letters are compared, in either case, so longer spellings that begin
    // with "nan" count too.
    if (strncasecmp(trimmed.c_str(), "nan", 3) == 0) {
      settings.missingIsNaN = true;
    } else {
      // A text that is no number declares nothing missing but NaN.
      double value;
      settings.missingValue = MvaParseNumber(text, value) ? value : std::nan("");
    }
  }
  // Each size may be stored under a general or a spectral dimension name; it is an error only when
  // neither exists.
  if (!handle.DimensionLength("number_data_points", settings.dataPoints) &&
      !handle.DimensionLength("number_spectral_data_points", settings.dataPoints))
    return StatusNoSize;
  if (!handle.DimensionLength("sequence_no", settings.observations)) return StatusNoSize;
  // Whether the dimension exists matters even when its length is 1, since the data variable is
  // then read with a third index. More than one row per point is refused because a table cell
  // takes a single value.
  settings.hasRowsDimension = handle.DimensionLength("number_rows_per_data_point", settings.rowsPerPoint);
  if (!settings.hasRowsDimension) settings.rowsPerPoint = 1;
  if (settings.rowsPerPoint > 1) return StatusMatrices;
  settings.dataVariable = handle.VariableId("observation");
  if (settings.dataVariable < 0) settings.dataVariable = handle.VariableId("spectral_data_values");
  if (settings.dataVariable < 0) return StatusNoData;
  if (!handle.DimensionLength("string_len", settings.stringLength) &&
      !handle.DimensionLength("_32_byte_string", settings.stringLength))
    return StatusNoSize;
  // Every value takes at least one byte of the file: sizes no file backs
  // size no table.
  const std::uint64_t bytes = handle.FileSize();
  // The product is formed in 64 bits even where size_t is narrower. For example, 200 points by 50
  // observations need a file of at least 10000 bytes.
  if (settings.dataPoints > bytes || settings.observations > bytes || settings.stringLength > bytes ||
      std::uint64_t(settings.dataPoints) * settings.observations > bytes)
    return StatusNoSize;
  return 0;
}

// Clearing m_bSizeKnown first makes GetNumCols and GetNumRows answer -1 after any failure below.
// The counts gathered here are what WriteObservations later uses to place the files.
int MvaCDFFileReader::CheckFiles() {
  m_bSizeKnown = 0;
  if (m_paths.empty()) return StatusNotMvaCDF;
  std::size_t total = 0;
  m_observations.clear();
  for (std::size_t k = 0; k < m_paths.size(); ++k) {
    if (NetCDFFile::GetTemplateKind(m_paths[k].c_str()) != NetCDFFile::KindMvaCDF) return StatusNotMvaCDF;
    NetCDFHandle handle(m_paths[k].c_str());
    FileSettings settings;
    int result = ReadAttributes(handle, settings);
    if (k == 0 && result == 0) m_dataPoints = settings.dataPoints;
    // From the second file on, a differing number of points takes precedence over whatever status
    // ReadAttributes returned.
    if (k > 0 && settings.dataPoints != m_dataPoints) result = StatusDifferentPoints;
    if (result) return result;
    total += settings.observations;
    m_observations.push_back(settings.observations);
  }
  // Rows and columns are numbered from 1, hence the subtraction: ten observations starting at row
  // 2 would end at row 11. The sums are made in size_t and compared with INT_MAX before they are
  // narrowed.
  const std::size_t rows = m_firstDataRow + total - 1;
  const std::size_t columns = m_firstDataColumn + m_dataPoints - 1;
  if (rows > INT_MAX || columns > INT_MAX) return StatusNoSize;
  m_nRows = static_cast<int>(rows);
  m_nColumns = static_cast<int>(columns);
  m_bSizeKnown = 1;
  return 0;
}

int MvaCDFFileReader::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus) return m_nStatus;
  m_warning.clear();
  if (const int status = WriteHeaderRow(sink)) return m_nStatus = status;
  return m_nStatus = WriteObservations(sink);
}

void MvaCDFFileReader::Warn(const std::string& text) {
  if (!m_warning.empty()) m_warning += "\n";
  m_warning += text;
}

// Labels come from the first of three sources that is available: the text variable column_headers,
// numeric ranges described by start and end values, or generated names. A first file that can no
// longer be read gets the generated names, so this step does not fail the import.
int MvaCDFFileReader::WriteHeaderRow(ReadSpreadSheetData* sink) {
  const int lastColumn = m_firstDataColumn + static_cast<int>(m_dataPoints) - 1;
  NetCDFHandle handle(m_paths[0].c_str());
  FileSettings settings;
  const bool readable = handle.IsOpen() && ReadAttributes(handle, settings) == 0;
  const int headers = readable ? handle.VariableId("column_headers") : -1;
  std::size_t descriptions = 0;
  const int startColumns = handle.VariableId("vardescr_startcol"), endColumns = handle.VariableId("vardescr_endcol");
  const int startValues = handle.VariableId("vardescr_startval"), endValues = handle.VariableId("vardescr_endval");
  if (headers >= 0) {
    for (std::size_t i = 0; i < m_dataPoints; ++i) {
      std::string text;
      if (handle.ReadTextRow(headers, i, settings.stringLength, text))
        sink->Set(m_firstDataColumn + static_cast<int>(i), 1, text.c_str());
    }
  } else if (readable && handle.DimensionLength("number_variable_descriptions", descriptions) && descriptions > 0 &&
             startColumns >= 0 && endColumns >= 0 && startValues >= 0 && endValues >= 0) {
    int column = m_firstDataColumn;
    for (std::size_t d = 0; d < descriptions; ++d) {
      long s = 0, e = 0;
      if (!handle.ReadLong(startColumns, d, s) || !handle.ReadLong(endColumns, d, e)) continue;
      // Start and end are 1-based and inclusive; ranges that are reversed or reach outside the
      // data points are skipped.
      if (s < 1 || e > static_cast<long>(m_dataPoints) || e < s) continue;
      double a = 0, b = 0;
      const std::vector<std::size_t> at = {d}, one = {1};
      if (!handle.ReadDoubles(startValues, at, one, &a) || !handle.ReadDoubles(endValues, at, one, &b)) continue;
      // Labels are spread evenly between the two end values. Columns 1 to 5 running from 400 to
      // 408 give a step of 2 and the labels 400, 402, 404, 406 and 408. A range of one column
      // would divide by zero, so it takes the start value with step 0.
      const double step = e != s ? (b - a) / static_cast<double>(e - s) : 0.0;
      // The column runs on from one description to the next, and lastColumn stops overlapping
      // ranges from writing beyond the table.
      for (long k = s; k <= e && column <= lastColumn; ++k, ++column) {
        // Fixed notation writes out all digits, over 300 for the largest doubles, which is why the
        // buffer is this big. No decimals are kept, so 1203.7 is labelled 1204; a non-finite value
        // gives an empty label.
        char text[400];
        const double value = a + static_cast<double>(k - s) * step;
        const auto result = std::isfinite(value)
                                ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0)
                                : std::to_chars_result{text, std::errc()};
        sink->Set(column, 1, std::string(text, result.ptr).c_str());
      }
    }
  } else {
    for (std::size_t i = 1; i <= m_dataPoints; ++i)
      sink->Set(m_firstDataColumn + static_cast<int>(i) - 1, 1, ("VAR_" + std::to_string(i)).c_str());
  }
  sink->Set(1, 1, "Name");
  sink->Set(2, 1, "Decimal Time");
  return 0;
}

// NaN never equals itself, so it needs its own test. A NaN in missingValue means that no usable
// number was declared, and then nothing matches here; the caller blanks non-finite values in any
// case.
bool MvaCDFFileReader::IsMissing(const FileSettings& settings, double value) {
  if (settings.missingIsNaN) return std::isnan(value);
  if (std::isnan(settings.missingValue)) return false;
  return ApproxCompare(value, settings.missingValue, kApproxCompareEpsilon) == 0;
}

// Walks through the files in order, with rowCounter at the first row of the current one. Rows the
// sink does not want are passed over, and a negative next row ends the work for the remaining
// files as well.
int MvaCDFFileReader::WriteObservations(ReadSpreadSheetData* sink) {
  int rowCounter = m_firstDataRow;
  int next = sink->GetNextRow(rowCounter - 1);
  for (const std::string& path : m_paths) {
    NetCDFHandle handle(path.c_str());
    FileSettings settings;
    // The point count must still be the checked one, because the buffer and the table's columns
    // are sized by it.
    const bool readable = handle.IsOpen() && ReadAttributes(handle, settings) == 0 &&
                          settings.dataPoints == m_dataPoints;
    // A file that cannot be read now keeps the rows it had when it was
    // checked; its cells stay empty.
    const std::size_t observations = m_observations[static_cast<std::size_t>(&path - m_paths.data())];
    if (!readable) Warn("The file '" + path + "' could not be read; its rows are left empty.");
    const int names = readable ? handle.VariableId("name_of_measurement") : -1;
    const int times = readable ? handle.VariableId("dectime_of_measurement") : -1;
    const int dataType = readable ? handle.VariableType(settings.dataVariable) : 0;
    std::vector<double> values(readable ? m_dataPoints : 0);
    for (std::size_t o = 0; o < observations; ++o) {
      const int row = rowCounter + static_cast<int>(o);
      if (next < 0) return 0;
      if (row != next) continue;
      // Also covers a file that now holds fewer observations than when it was checked. The next
      // row must be requested before continuing, or later rows would never match.
      if (!readable || o >= settings.observations) {
        next = sink->GetNextRow(row);
        continue;
      }
      std::string name;
      // Substitute names count within the file, so Obs_1 can occur once for each file.
      if (names < 0 || !handle.ReadTextRow(names, o, settings.stringLength, name)) name = "Obs_" + std::to_string(o + 1);
      sink->Set(1, row, name.c_str());
      double time = 0;
      const std::vector<std::size_t> at = {o}, one = {1};
      // The temporary string lives until the end of the full expression, so its pointer stays
      // valid throughout the call to Set.
      sink->Set(2, row, times >= 0 && handle.ReadDoubles(times, at, one, &time) ? MvaNumberText(time, 7).c_str()
                                                                                  : "N/A");
      // Selects one observation across all points. For o = 4 and 100 points the start is {4, 0}
      // and the count {1, 100}; with the extra dimension they become {4, 0, 0} and {1, 100, 1}.
      std::vector<std::size_t> start = {o, 0}, count = {1, m_dataPoints};
      if (settings.hasRowsDimension) {
        start.push_back(0);
        count.push_back(1);
      }
      // If the read fails, the name and time already written stay, and the import goes on with the
      // next observation.
      if (m_dataPoints && !handle.ReadDoubles(settings.dataVariable, start, count, values.data())) {
        Warn("Observation " + std::to_string(o + 1) + " of the file '" + path +
             "' could not be read; its values are left empty.");
      } else {
        for (std::size_t i = 0; i < m_dataPoints; ++i) {
          const double value = values[i];
          std::string text;
          // Digits that give back the stored number: nine for a float,
          // seventeen for a double; integers are whole anyway.
          text = MvaNumberText(dataType == NC_FLOAT ? static_cast<float>(value) : value, dataType == NC_FLOAT ? 9 : 17);
          // Missing and non-finite values become empty text, but the cell is still set, so the
          // columns after it keep their positions.
          if (IsMissing(settings, value) || !std::isfinite(value)) text.clear();
          sink->Set(m_firstDataColumn + static_cast<int>(i), row, text.c_str());
        }
      }
      next = sink->GetNextRow(row);
    }
    // Advances by the count from the check, not by what the file holds now, so later files land on
    // the rows that GetNumRows accounted for.
    rowCounter += static_cast<int>(observations);
  }
  return 0;
}
