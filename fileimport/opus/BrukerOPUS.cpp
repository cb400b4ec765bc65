/*
 * Turns Bruker OPUS spectrum files into a sheet with a title row, a row of x values and one row
 * per file. Open runs ParseFile over the chosen files and keeps the results in m_records, without
 * loading the points. EstablishSize and Read work from those records, and Read goes back to a file
 * for its points when its row is wanted. A failure sets m_nStatus, which makes later calls of
 * these methods return at once, and the reader's own failures leave their text in m_message for
 * GetErrorMessage.
 */
#include "fileimport/opus/BrukerOPUS.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/spectral/ApproxCompare.h"
#include "platform/classlib/CString.h"
#include "platform/win/MessageBox.h"
#include "utilities/files/OvFile.h"
#include "utilities/files/OvPath.h"

namespace {

constexpr unsigned char kOpusMagic[4] = {0x0A, 0x0A, 0xFE, 0xFE};

// Each byte is widened before its shift: a byte of 0x80 or more moved up 24 bits as a plain int
// would run into the sign bit. The bytes 18 00 00 00 give 24 on a host of either byte order.
std::uint32_t OpusU32(const unsigned char* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

std::uint64_t OpusU64(const unsigned char* bytes) {
  return std::uint64_t(OpusU32(bytes)) | std::uint64_t(OpusU32(bytes + 4)) << 32;
}

// The bits are assembled as an integer first and then copied with memcpy, which needs no alignment
// of the source and breaks no aliasing rule.
double OpusDouble(const unsigned char* bytes) {
  const std::uint64_t bits = OpusU64(bytes);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

float OpusFloat(const unsigned char* bytes) {
  const std::uint32_t bits = OpusU32(bytes);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

// "%g" in the C locale.
std::string OpusNumber(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

std::string OpusFileName(const std::string& path) { return static_cast<const char*>(OvGetFileName(path.c_str())); }

// Equal within a tolerance, so that x limits differing only by rounding count as the same in Open.
bool OpusSame(double a, double b) { return ApproxCompare(a, b, kApproxCompareEpsilon) == 0; }

// Reads exactly count bytes at position; false past the end.
bool OpusReadAt(std::ifstream& in, std::uint64_t fileSize, std::uint64_t position, void* bytes, std::size_t count) {
  // The count is compared with what is left after position, not added to it, so a huge offset from
  // the file cannot wrap round and pass. With a size of 100 and a position of 96, a count of 4
  // passes and 5 does not.
  if (position > fileSize || count > fileSize - position) return false;
  if (count == 0) return true;
  // A stream that hit its end or failed earlier would refuse the seek until its state is cleared.
  in.clear();
  in.seekg(static_cast<std::streamoff>(position));
  return static_cast<bool>(in.read(static_cast<char*>(bytes), static_cast<std::streamsize>(count)));
}

}  // namespace

BrukerOPUS::~BrukerOPUS() = default;

bool BrukerOPUS::IsOpusFile(const char* path) {
  if (!path) return false;
  std::ifstream in(path, std::ios::binary);
  unsigned char magic[4];
  // The read comes first in the condition, so a file shorter than four bytes is turned down before
  // magic is compared.
  return in.read(reinterpret_cast<char*>(magic), 4) && std::memcmp(magic, kOpusMagic, 4) == 0;
}

// An unknown code comes back unchanged and so becomes the heading of the x row as it stands.
std::string BrukerOPUS::UnitName(const std::string& code) {
  if (code == "WN") return "Wavenumber cm-1";
  if (code == "MI") return "Micron";
  if (code == "LGW") return "Log Wavenumber";
  if (code == "MIN") return "Minutes";
  if (code == "PNT") return "Points";
  return code;
}

void BrukerOPUS::Close() {
  m_records.reset();
  SpreadsheetFile::Close();
}

void BrukerOPUS::GetErrorMessage(char* buffer, unsigned size) {
  // These two statuses have their text in m_message; any other status is left to the base class.
  if (m_nStatus == StatusFailed || m_nStatus == StatusAbortedByUser)
    CopyText(buffer, size, m_message.c_str());
  else
    SpreadsheetFile::GetErrorMessage(buffer, size);
}

// Returns the status so that Open can leave with it in one step. The records are dropped here, so
// a reference into m_records must not be used after the call.
int BrukerOPUS::Fail(const std::string& message) {
  m_message = message;
  m_records.reset();
  return m_nStatus = StatusFailed;
}

bool BrukerOPUS::ParseFile(BrukerOPUSFileInfo& record) {
  const std::string& path = record.path;
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  // The overload with an error code reports a failure without throwing; the check below turns it
  // into a message.
  const std::uint64_t fileSize = in ? std::filesystem::file_size(path, error) : 0;
  unsigned char header[24];
  if (!in || error || !OpusReadAt(in, fileSize, 0, header, 24) || std::memcmp(header, kOpusMagic, 4) != 0) {
    m_message = "A corrupt header block was found in the file '" + path + "'. Import aborted.";
    return false;
  }
  // The header gives the directory's offset at byte 12 and its entry count at byte 20. An offset
  // beyond the end leaves no room and so no entries. In a file of 1000 bytes with the directory at
  // 24, at most 976 / 12 = 81 entries are looked at, whatever the count says.
  const std::uint32_t directory = OpusU32(header + 12);
  // No more entries than the file can hold from the directory on.
  const std::uint64_t room = directory <= fileSize ? (fileSize - directory) / 12 : 0;
  const std::uint64_t entries = std::min<std::uint64_t>(OpusU32(header + 20), room);
  std::vector<std::uint32_t> blocks;
  bool status = false, parameters = false, data = false;
  // The walk ends once a status block, a parameter block and a data block have been found; entries
  // after that are not looked at.
  for (std::uint64_t k = 0; k < entries && !(status && parameters && data); ++k) {
    unsigned char entry[12];
    if (!OpusReadAt(in, fileSize, directory + 12 * k, entry, 12)) break;
    const std::uint32_t type = OpusU32(entry);
    // The type is split into bits 0-1, 2-3 and 4-9. 0x1F gives 3, 3, 1, the status block; 0x0F
    // gives 3, 3, 0, the data block; 0x20 gives 0, 0, 2, a parameter block. Other combinations are
    // passed over.
    const std::uint32_t valueKind = type & 3, spectrumKind = type >> 2 & 3, blockClass = type >> 4 & 0x3F;
    const std::uint32_t offset = OpusU32(entry + 8);
    if (valueKind == 0 && blockClass > 0) {
      blocks.push_back(offset);
      parameters = true;
    } else if (valueKind == 3 && spectrumKind == 3 && blockClass == 1) {
      blocks.push_back(offset);
      status = true;
    } else if (valueKind == 3 && spectrumKind == 3 && blockClass == 0) {
      record.dataOffset = offset;
      data = true;
    }
  }
  // Parameter blocks may be missing, since they are not needed to find the points; without them
  // the fields they would fill keep their defaults.
  if (!status || !data) {
    m_message = "Could not find any data in '" + path +
                "'. Import aborted.\n\n(Sample and reference data cannot be imported.) ";
    return false;
  }
  // The blocks are read in directory order into the same record, so a name that occurs twice keeps
  // its last value.
  for (const std::uint32_t start : blocks) {
    std::uint64_t position = start;
    for (;;) {
      unsigned char head[8];
      // A block that runs to the end of the file without an END ends quietly here; one that breaks
      // off inside a parameter is an error.
      if (position >= fileSize) break;
      if (!OpusReadAt(in, fileSize, position, head, 8)) {
        m_message = "A corrupt data status block was found in the file '" + path + "'. Import aborted.";
        return false;
      }
      // The name takes up to four bytes and need not end in a zero byte, hence the bounded length.
      const std::string name(reinterpret_cast<const char*>(head), strnlen(reinterpret_cast<const char*>(head), 4));
      if (name == "END") break;
      // The size counts 16-bit words: 2 means a value of 4 bytes, and the next parameter then
      // starts 12 bytes after this one. As the number is signed, a set top bit shows up as
      // negative and is refused.
      const std::int16_t words = static_cast<std::int16_t>(head[6] | head[7] << 8);
      if (words < 0) {
        m_message = "A corrupt data status block was found in the file '" + path + "'. Import aborted.";
        return false;
      }
      const std::size_t bytes = static_cast<std::size_t>(words) * 2;
      std::vector<unsigned char> value(bytes);
      if (!OpusReadAt(in, fileSize, position + 8, value.data(), bytes)) {
        m_message = "A corrupt data status block was found in the file '" + path + "'. Import aborted.";
        return false;
      }
      // The declared size decides where the next parameter starts.
      position += 8 + bytes;
      // Text ends at its first zero byte or, if it has none, at the declared size.
      const auto text = [&] {
        if (value.empty()) return std::string();
        return std::string(reinterpret_cast<const char*>(value.data()),
                           strnlen(reinterpret_cast<const char*>(value.data()), bytes));
      };
      // Each number is decoded only if its value is long enough; a shorter one is skipped and the
      // field keeps what it had.
      if (name == "DPF" && bytes >= 4) {
        // Read takes the points as 4-byte floats, so a file that states another format must stop
        // here.
        if (static_cast<std::int32_t>(OpusU32(value.data())) != 1) {
          m_message = path + ": The Bruker OPUS File import does currently not support files where data has not "
                             "been saved as 'REAL32'. Import aborted.";
          return false;
        }
      } else if (name == "NPT" && bytes >= 4) {
        record.numberOfPoints = static_cast<std::int32_t>(OpusU32(value.data()));
      } else if (name == "FXV" && bytes >= 8) {
        record.firstX = OpusDouble(value.data());
      } else if (name == "LXV" && bytes >= 8) {
        record.lastX = OpusDouble(value.data());
      } else if (name == "CSF" && bytes >= 8) {
        record.yScale = OpusDouble(value.data());
      } else if (name == "DXU") {
        record.xUnit = text();
      } else if (name == "DAT") {
        record.date = text();
      } else if (name == "TIM") {
        record.time = text();
      } else if (name == "SNM") {
        record.sampleName = text();
      } else if (name == "SFM") {
        record.sampleForm = text();
      }
    }
  }
  // The data block must hold every point the status block announces.
  if (record.numberOfPoints < 1 || record.numberOfPoints > INT_MAX - 5 ||
      std::uint64_t(record.dataOffset) + 4 * std::uint64_t(record.numberOfPoints) > fileSize) {
    m_message = "The file '" + path + "' seems to be corrupt.";
    return false;
  }
  return true;
}

// The path may name several files. They are parsed before any are compared, and the first one that
// fails ends the import. Differing point counts are an error, while differing x limits are put to
// the user.
int BrukerOPUS::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (m_nStatus) return m_nStatus;
  if (!read) return m_nStatus = StatusWrongMode;
  std::vector<std::string> paths;
  if (path) OvFile::GetFileNames(path, paths);
  m_records = std::make_unique<std::vector<BrukerOPUSFileInfo>>();
  m_bSizeKnown = 0;
  for (const std::string& file : paths) {
    BrukerOPUSFileInfo record;
    record.path = file;
    if (!ParseFile(record)) return Fail(m_message);
    m_records->push_back(std::move(record));
  }
  if (m_records->empty()) return Fail("No data was found. Import aborted.");

  const BrukerOPUSFileInfo& first = m_records->front();
  bool failed = false;
  std::string message;
  // Holds the distinct start and end values seen so far. With starts of 400, 400 and 500 and equal
  // ends, the second file adds nothing and the third adds a value and a line to the summary.
  std::vector<double> firsts = {first.firstX}, lasts = {first.lastX};
  std::string summary = "File: " + OpusFileName(first.path) + "; first X value: " + OpusNumber(first.firstX) +
                        "; last X value: " + OpusNumber(first.lastX) + "\n";
  for (std::size_t k = 1; k < m_records->size(); ++k) {
    const BrukerOPUSFileInfo& record = (*m_records)[k];
    if (record.numberOfPoints != first.numberOfPoints) {
      message = "Not all files have the same number of x-values.\n\nThe file " + OpusFileName(first.path) + " has " +
                std::to_string(first.numberOfPoints) + " values but the file " + OpusFileName(record.path) +
                " has " + std::to_string(record.numberOfPoints) + ".";
      failed = true;
    }
    bool added = false;
    if (std::none_of(firsts.begin(), firsts.end(), [&](double x) { return OpusSame(x, record.firstX); })) {
      firsts.push_back(record.firstX);
      added = true;
    }
    if (std::none_of(lasts.begin(), lasts.end(), [&](double x) { return OpusSame(x, record.lastX); })) {
      lasts.push_back(record.lastX);
      added = true;
    }
    if (added)
      summary += "File: " + OpusFileName(record.path) + "; first X value: " + OpusNumber(record.firstX) +
                 "; last X value: " + OpusNumber(record.lastX) + "\n";
  }
  // The records must still be there while the loop runs, so the failure is carried out only now.
  // The text is that of the last file that differed.
  if (failed) return Fail(message);
  if (firsts.size() > 1 || lasts.size() > 1) {
    const std::string question =
        "Not all files starts and/or ends at the same x-values but all files have the same number of values:\n\n" +
        summary + "\nDo you still want to continue importing the files?";
    if (ImportUserInterface::Get().MessageBox(nullptr, question.c_str(), "Bruker OPUS File",
                                              MB_YESNO | MB_ICONQUESTION) != IDYES) {
      // Fail stores the text and drops the records; the status it sets is then replaced, so that a
      // cancel can be told from an error.
      Fail("Import canceled.");
      return m_nStatus = StatusAbortedByUser;
    }
  }
  return 0;
}

int BrukerOPUS::EstablishSize() {
  if (m_nStatus) return m_nStatus;
  if (!m_records || m_records->empty()) return m_nStatus = StatusSizeFailed;
  std::int32_t largest = 0;
  for (const BrukerOPUSFileInfo& record : *m_records) largest = std::max(largest, record.numberOfPoints);
  // Five text columns come before the points, and two heading rows before the spectra: three files
  // of 1000 points make 1005 columns and 5 rows.
  m_nColumns = largest + 5;
  m_nRows = static_cast<int>(std::min<std::size_t>(m_records->size() + 2, INT_MAX));
  m_bSizeKnown = 1;
  return 0;
}

// The sink names the rows it wants through GetNextRow, and rows it passes over are not produced.
// The x row is built from the first file alone, even if the user accepted files with other limits.
int BrukerOPUS::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus) return m_nStatus;
  if (!m_records || m_records->empty()) return m_nStatus = StatusSizeFailed;
  const BrukerOPUSFileInfo& first = m_records->front();
  if (sink->GetNextRow(0) == 1) {
    const char* titles[] = {"File Name", "Sample Name", "Sample Form", "Date", "Time"};
    for (int c = 0; c < 5; ++c) sink->Set(c + 1, 1, titles[c]);
    for (std::int32_t k = 1; k <= first.numberOfPoints; ++k) sink->Set(5 + k, 1, ("Var_" + std::to_string(k)).c_str());
  }
  if (sink->GetNextRow(1) == 2) {
    sink->Set(1, 2, UnitName(first.xUnit).c_str());
    // Points are evenly spaced from first to last: 4000 to 400 over 1801 points gives a step of
    // -2, so column 6 holds 4000 and column 7 holds 3998. A single point gets a step of 0, which
    // avoids a division by zero.
    const double step =
        first.numberOfPoints > 1 ? (first.lastX - first.firstX) / static_cast<double>(first.numberOfPoints - 1) : 0.0;
    for (std::int32_t k = 0; k < first.numberOfPoints; ++k)
      sink->Set(6 + k, 2, static_cast<float>(first.firstX + static_cast<double>(k) * step));
  }
  int wanted = sink->GetNextRow(2);
  std::vector<unsigned char> bytes;
  for (std::size_t r = 0; r < m_records->size() && wanted >= 0; ++r) {
    const int row = 3 + static_cast<int>(r);
    // Moves on to the wanted row without opening the files between; a negative answer from the
    // sink ends the loop.
    if (row != wanted) continue;
    wanted = sink->GetNextRow(row);
    const BrukerOPUSFileInfo& record = (*m_records)[r];
    std::ifstream in(record.path, std::ios::binary);
    std::error_code error;
    const std::uint64_t fileSize = in ? std::filesystem::file_size(record.path, error) : 0;
    bytes.resize(static_cast<std::size_t>(record.numberOfPoints) * 4);
    // The file is opened anew and its size is taken again, because it may have changed since Open
    // checked it.
    if (!in || error || !OpusReadAt(in, fileSize, record.dataOffset, bytes.data(), bytes.size())) {
      m_message = "The file '" + record.path + "' seems to be corrupt.";
      return m_nStatus = StatusFailed;
    }
    sink->Set(1, row, OpusFileName(record.path).c_str());
    sink->Set(2, row, record.sampleName.c_str());
    sink->Set(3, row, record.sampleForm.c_str());
    sink->Set(4, row, record.date.c_str());
    sink->Set(5, row, record.time.c_str());
    for (std::int32_t k = 0; k < record.numberOfPoints; ++k) {
      const float value = OpusFloat(bytes.data() + 4 * k) * static_cast<float>(record.yScale);
      // Infinities and NaN, whether stored or produced by the scaling, are written as empty text.
      if (std::isfinite(value))
        sink->Set(6 + k, row, value);
      else
        sink->Set(6 + k, row, "");
    }
  }
  return 0;
}

BrukerOPUSFileFactory::BrukerOPUSFileFactory()
    : SprFileFactory("Bruker OPUS File", "Bruker OPUS File (*.*)", nullptr, 1, ".*\0", false, true, true, true,
                     false) {}

// Certain only if every named file carries the magic bytes. Two out of three give Likely, and no
// match or no file gives NotThisFormat.
SprFileFactory::MyKindOfFile BrukerOPUSFileFactory::IsMyKindOfFile(const char* path) {
  std::vector<std::string> paths;
  if (path) OvFile::GetFileNames(path, paths);
  std::size_t passed = 0;
  for (const std::string& file : paths) passed += BrukerOPUS::IsOpusFile(file.c_str()) ? 1 : 0;
  if (!paths.empty() && passed == paths.size()) return Certainly;
  return passed > 0 ? Likely : NotThisFormat;
}

SpreadsheetFile* BrukerOPUSFileFactory::NewSpreadsheetFile() { return new BrukerOPUS; }
