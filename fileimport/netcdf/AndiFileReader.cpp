/*
 * Imports uniformly sampled chromatograms as a table with one row per file and one column per time
 * point that the filter accepts. Open expands the path into file names, reads each header into an
 * entry, and lets SetOptions compare the files and settle the filter constraints. Detector values
 * are not loaded at that stage: Read opens the files again, one by one, for the rows the sink asks
 * for. Time points are computed from the shared interval and delay, so one set of columns serves
 * all files. Failures are kept in m_nStatus, which the later calls test first.
 */
#include "fileimport/netcdf/AndiFileReader.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <sstream>

#include "fileimport/SpreadsheetData.h"
#include "fileimport/netcdf/NetCDFHandle.h"
#include "fileimport/spectral/ApproxCompare.h"
#include "fileimport/spectral/USDConstraints.h"
#include "platform/classlib/AppModule.h"
#include "platform/classlib/CString.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"
#include "utilities/typedstream/StreamException.h"

namespace {

// "t %g" in the C locale.
std::string AndiOrdinalLabel(float value) {
  // Six significant digits hide the noise of widening a float: 0.1f becomes 0.10000000149 as a
  // double but is labelled "t 0.1". They fit easily in 64 characters, so the result's error code
  // is not examined.
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, 6);
  return "t " + std::string(text, result.ptr);
}

// Header values were narrowed to float, so they are compared with a tolerance; exact equality
// could reject files that differ by rounding alone.
bool AndiFloatsDiffer(float a, float b) { return ApproxCompare(a, b, kApproxCompareEpsilon) != 0; }

}  // namespace

AndiFileReader::~AndiFileReader() = default;

// Multiplying by the index instead of adding the interval repeatedly keeps rounding errors from
// piling up. With interval 0.5 and delay 2, point 3 lies at 3.5.
float AndiFileReader::TimeOf(int point) const {
  return static_cast<float>(point) * m_samplingInterval + m_delay;
}

// The wording depends on how many paths were selected, not on m_entries, because reading headers
// stops at the first bad file and leaves the entries incomplete. Statuses that are not this
// reader's own go to the base class.
void AndiFileReader::GetErrorMessage(char* buffer, unsigned size) {
  const bool several = m_paths.size() > 1;
  const std::string application = static_cast<const char*>(OvGetAppName());
  const char* together =
      "To be able to import several files at a time, all selected files must have the same sampling interval and "
      "the same time delay between the injection and the start of data acquisition. In this case, ";
  std::string text;
  switch (m_nStatus) {
    case StatusCannotOpen: text = "Unable to open file."; break;
    case StatusNotOpened: text = "Unable to read file. The file was not opened or Open File failed."; break;
    case StatusNotAndi:
      text = several ? "Unable to read one or more of the selected files, not all files seem to be valid "
                       "ANDI/chromatography files."
                     : "The file does not seem to be a valid ANDI/chromatography file.";
      break;
    case StatusAttributes:
      text = several ? "Error while reading file attributes in one of the selected files."
                     : "Error while reading file attributes.";
      break;
    case StatusNotUniform:
      text = (several ? std::string("Error while reading file attributes in one or more of the selected files. ")
                      : std::string("Error while reading file attributes in the file. ")) +
             "Files with non-uniform sampling of data is not supported by " + application + ".";
      break;
    case StatusDifferentDelay:
      text = std::string(together) + "the delay time was not equal in all selected files.";
      break;
    case StatusDifferentInterval:
      text = std::string(together) + "not all selected files had the same sampling interval.";
      break;
    case StatusDifferentUnit:
      text = std::string(together) + "not all selected files had the same retention unit.";
      break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text.c_str());
}

// A status that is already set is returned before any header is read. With a null path no entry is
// made, and CheckFiles, called through SetOptions, then reports StatusNotOpened. The result of
// SetOptions can be ignored because its failures are also recorded in m_nStatus.
int AndiFileReader::Open(bool read, const char* path, OvImportOpenOptions* options) {
  m_paths.clear();
  if (path) OvFile::GetFileNames(path, m_paths);
  if (m_nStatus) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  m_entries.clear();
  for (const std::string& file : m_paths)
    if (const int status = ReadFileHeader(file.c_str())) return m_nStatus = status;
  SetOptions(options);
  return m_nStatus;
}

int AndiFileReader::ReadFileHeader(const char* path) {
  NetCDFHandle handle(path);
  if (!handle.IsOpen()) return m_nStatus = StatusNotAndi;
  // Index -1 addresses the file's global attributes. A netCDF file lacking one of these four is
  // treated as some other kind of data.
  for (const char* name : {"netcdf_revision", "aia_template_revision", "dataset_completeness", "sample_name"})
    if (!handle.HasAttribute(-1, name)) return m_nStatus = StatusNotAndi;
  AndiFileEntry entry;
  entry.path = path;
  double values[3];
  const char* names[3] = {"actual_run_time_length", "actual_sampling_interval", "actual_delay_time"};
  for (int k = 0; k < 3; ++k)
    if (!handle.FirstValue(handle.VariableId(names[k]), values[k]) || !std::isfinite(values[k]))
      return m_nStatus = StatusAttributes;
  entry.runLength = static_cast<float>(values[0]);
  entry.samplingInterval = static_cast<float>(values[1]);
  entry.delay = static_cast<float>(values[2]);
  const int ordinates = handle.VariableId("ordinate_values");
  if (ordinates < 0) return m_nStatus = StatusAttributes;
  std::string flag;
  // Upper or lower case Y is accepted; a missing flag counts as non-uniform. TimeOf depends on
  // even spacing, since no time values are read from the file.
  if (!handle.TextAttribute(ordinates, "uniform_sampling_flag", flag) || strcasecmp(flag.c_str(), "Y") != 0)
    return m_nStatus = StatusNotUniform;
  std::size_t points = 0;
  if (!handle.DimensionLength("point_number", points)) return m_nStatus = StatusAttributes;
  std::vector<std::size_t> shape;
  // The declared length sizes a buffer in Read, so it must fit an int and may not exceed the
  // file's size in bytes: 5000 points claimed by a 1000 byte file are refused. The variable must
  // be one-dimensional and at least that long, so that reading from index 0 stays within it.
  if (points > INT_MAX || points > handle.FileSize() || !handle.VariableShape(ordinates, shape) || shape.size() != 1 || shape[0] < points)
    return m_nStatus = StatusAttributes;
  entry.numberOfPoints = static_cast<int>(points);
  if (!handle.TextAttribute(-1, "retention_unit", entry.retentionUnit)) entry.retentionUnit = "seconds";
  handle.TextAttribute(-1, "sample_name", entry.sampleName);
  // These hold the figures of the file read last until CheckFiles replaces them with those of the
  // whole selection.
  m_samplingInterval = entry.samplingInterval;
  m_delay = entry.delay;
  m_endTime = entry.delay + entry.runLength;
  m_entries.push_back(std::move(entry));
  return 0;
}

// The first entry is the reference for interval, delay and unit. Both SetOptions and Read call
// this, so the shared members are rebuilt from the entries each time.
int AndiFileReader::CheckFiles() {
  if (m_nStatus) return m_nStatus;
  if (m_entries.empty()) return m_nStatus = StatusNotOpened;
  const AndiFileEntry& first = m_entries.front();
  m_delay = first.delay;
  m_samplingInterval = first.samplingInterval;
  m_endTime = first.runLength + first.delay;
  m_numberOfPoints = first.numberOfPoints;
  m_retentionUnit = first.retentionUnit;
  for (std::size_t k = 1; k < m_entries.size(); ++k) {
    const AndiFileEntry& entry = m_entries[k];
    if (AndiFloatsDiffer(entry.samplingInterval, m_samplingInterval)) return m_nStatus = StatusDifferentInterval;
    if (AndiFloatsDiffer(entry.delay, m_delay)) return m_nStatus = StatusDifferentDelay;
    if (strcasecmp(entry.retentionUnit.c_str(), m_retentionUnit.c_str()) != 0) return m_nStatus = StatusDifferentUnit;
    // Lengths may differ: files of 1000 and 1200 points give 1200 candidate points, and the
    // shorter file's row ends early.
    m_numberOfPoints = std::max(m_numberOfPoints, entry.numberOfPoints);
    m_endTime = std::max(m_endTime, entry.runLength + entry.delay);
  }
  return 0;
}

// Constraints come from the stored block when there is one, and no wizard is shown; otherwise the
// user is asked. CheckFiles has to run first because the wizard queries this object for delay, end
// time, interval and unit.
bool AndiFileReader::SetOptions(OvImportOpenOptions* options) {
  if (CheckFiles() != 0) return false;
  USDConstraints constraints;
  if (options && options->length > 0 && options->bytes) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(options->bytes),
                                      static_cast<std::size_t>(options->length)),
                          std::ios::binary);
    try {
      constraints.Read(in);
    } catch (const StreamException&) {
      m_nStatus = StatusCannotOpen;
      return false;
    }
  } else {
    // Default constraints replace those of an earlier use before the wizard opens.
    USDBase::SetConstraints(constraints);
    if (!RunUSDImportWizard("AIA/ANDI Chromatography File Import Wizard", constraints, *this,
                            USDImportWiz::AIAChromatography)) {
      m_nStatus = StatusAbortedByUser;
      return false;
    }
    // The accepted choices are written back into the caller's options, from which a later import
    // can repeat them without the wizard.
    if (options && !StoreConstraintsInOptions(constraints, options, m_optionBytes)) {
      m_nStatus = StatusCannotOpen;
      return false;
    }
  }
  USDBase::SetConstraints(constraints);
  return m_nStatus == 0;
}

int AndiFileReader::GetNumCols() {
  if (m_nStatus || m_entries.empty() || m_numberOfPoints <= 0) return -1;
  // Counts over the longest file, as Read does for its header. The two extra columns hold the ID
  // and the name, so 500 accepted points give 502 columns; the upper bound keeps that addition
  // from overflowing.
  const int kept = CountAcceptedPoints(m_numberOfPoints, m_delay, m_samplingInterval);
  if (kept < 0 || kept > INT_MAX - 2) return -1;
  m_nColumns = kept + 2;
  return m_nColumns;
}

int AndiFileReader::GetNumRows() {
  if (m_nStatus || m_entries.empty()) return -1;
  // One header row, an optional row of numeric times, then one row per file: three files with
  // ordinal values make five rows.
  m_nRows = static_cast<int>(m_entries.size()) + 1 + (includeOrdinalValues ? 1 : 0);
  m_bSizeKnown = 1;
  return m_nRows;
}

// The sink decides which rows are produced: GetNextRow(n) gives the next wanted row after n, and a
// negative answer ends the data loop. Rows that are not wanted cost no file access.
int AndiFileReader::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus) return m_nStatus;
  if (m_entries.empty()) return m_nStatus = StatusNotOpened;
  if (const int status = CheckFiles()) return status;
  m_warning.clear();
  if (sink->GetNextRow(0) == 1) {
    sink->Set(1, 1, "Primary ID");
    sink->Set(2, 1, "Name");
    // The filter is reset before each pass over the points, so that a pass does not continue from
    // where the previous one ended and the columns stay aligned.
    ResetFilter();
    int column = 3;
    for (int i = 0; i < m_numberOfPoints; ++i) {
      float t = TimeOf(i);
      if (!AcceptOrdinal(t)) continue;
      // When a separate row carries the numeric times, the header holds text labels such as "t
      // 12.5"; otherwise the header holds the numbers themselves.
      if (includeOrdinalValues)
        sink->Set(column++, 1, AndiOrdinalLabel(t).c_str());
      else
        sink->Set(column++, 1, t);
    }
  }
  const int firstDataRow = includeOrdinalValues ? 3 : 2;
  if (includeOrdinalValues && sink->GetNextRow(1) == 2) {
    ResetFilter();
    int column = 3;
    for (int i = 0; i < m_numberOfPoints; ++i) {
      float t = TimeOf(i);
      if (AcceptOrdinal(t)) sink->Set(column++, 2, t);
    }
    sink->Set(1, 2, 1);
    sink->Set(2, 2, ("Retention Time(" + m_retentionUnit + ")").c_str());
  }
  int wanted = sink->GetNextRow(firstDataRow - 1);
  std::vector<float> values;
  for (std::size_t k = 0; k < m_entries.size() && wanted >= 0; ++k) {
    const int row = firstDataRow + static_cast<int>(k);
    if (row != wanted) continue;
    // Asked before the file is opened, because the failure branch below leaves the iteration early
    // and the next file must still be matched against a new row.
    wanted = sink->GetNextRow(row);
    const AndiFileEntry& entry = m_entries[k];
    sink->Set(1, row, row - 1);
    const std::string title = static_cast<const char*>(OvGetFileTitle(entry.path.c_str()));
    sink->Set(2, row, (entry.sampleName.empty() ? title : title + ": " + entry.sampleName).c_str());
    // A file that can no longer be read keeps its row, without values.
    NetCDFHandle handle(entry.path.c_str());
    const int ordinates = handle.VariableId("ordinate_values");
    values.assign(static_cast<std::size_t>(entry.numberOfPoints), 0.0f);
    if (entry.numberOfPoints > 0 &&
        !handle.ReadFloats(ordinates, {0}, {static_cast<std::size_t>(entry.numberOfPoints)}, values.data())) {
      if (!m_warning.empty()) m_warning += "\n";
      m_warning += "The file '" + entry.path + "' could not be read; its values are left empty.";
      continue;
    }
    ResetFilter();
    int column = 3;
    for (int i = 0; i < entry.numberOfPoints && i < m_numberOfPoints; ++i) {
      float t = TimeOf(i);
      float y = values[static_cast<std::size_t>(i)];
      // Non-finite values are replaced before the filter sees them, so neither it nor the sink
      // receives NaN or infinity.
      if (!std::isfinite(y)) y = -99.0f;
      if (AcceptPoint(t, y)) sink->Set(column++, row, y);
    }
  }
  return 0;
}

// Returns the number of peaks, or 0 when the table is absent or unreadable. With maxCount -1 it
// returns before touching the arrays, which may then be null. Otherwise both need room for
// maxCount values, and a result of 0 can still leave starts filled if reading the end times
// failed.
int AndiFileReader::GetPeakRanges(float* starts, float* ends, int maxCount) {
  if (m_entries.empty()) return 0;
  NetCDFHandle handle(m_entries.front().path.c_str());
  std::size_t peaks = 0;
  const int startVariable = handle.VariableId("peak_start_time");
  if (!handle.DimensionLength("peak_number", peaks) || startVariable < 0) return 0;
  if (peaks > INT_MAX || peaks > handle.FileSize()) return 0;
  if (maxCount == -1) return static_cast<int>(peaks);
  const std::size_t count = std::min<std::size_t>(peaks, maxCount < 0 ? 0 : static_cast<std::size_t>(maxCount));
  if (count == 0) return 0;
  if (!handle.ReadFloats(startVariable, {0}, {count}, starts)) return 0;
  const int endVariable = handle.VariableId("peak_end_time");
  if (endVariable < 0 || !handle.ReadFloats(endVariable, {0}, {count}, ends)) return 0;
  return static_cast<int>(count);
}

// Asks for the count, sizes the buffers, then reads. The file is opened anew for the second call,
// so just the number of peaks that call reports is turned into pairs.
std::vector<std::pair<float, float>> AndiFileReader::GetPeakRanges() {
  const int count = GetPeakRanges(nullptr, nullptr, -1);
  std::vector<float> starts(static_cast<std::size_t>(std::max(count, 0))), ends(starts.size());
  const int read = count > 0 ? GetPeakRanges(starts.data(), ends.data(), count) : 0;
  std::vector<std::pair<float, float>> ranges;
  for (int k = 0; k < read; ++k) ranges.emplace_back(starts[static_cast<std::size_t>(k)], ends[static_cast<std::size_t>(k)]);
  return ranges;
}
