/*
 * Imports MATLAB matrices as a table and exports a table as level 4 matrices. Open tells the
 * formats apart: level 5 goes to its own reader, while a level 4 file is indexed header by header,
 * after which the user picks one matrix or a recognised layout of data with names or identifiers.
 * For level 4, m_nCurMatrix is the shared cursor: the size and element helpers work on the matrix
 * it points at, so the loops that move it put it back. Reading places one matrix, or several at
 * offsets in the same table. Writing puts out the data and then its identifiers, under names the
 * layout search knows.
 */
#include "fileimport/matlab/MatFile.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "fileimport/ImportUserInterface.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/ShownNumber.h"
#include "fileimport/matlab/MatLevel5Reader.h"
#include "fileimport/spectral/SpectralImportUserInterface.h"
#include "platform/classlib/CString.h"
#include "platform/win/MessageBox.h"

namespace {

// A sparse matrix becomes a dense block of the table: one no table can hold
// is refused before any cell is set.
constexpr std::uint64_t kMaxLevel4SparseCells = std::uint64_t(1) << 24;

// Each byte is widened before the shift, because a byte of 128 or more moved up by 24 would not
// fit a signed int.
std::uint32_t Level4Word(const unsigned char* bytes, bool bigEndian) {
  return bigEndian ? (std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 |
                      bytes[3])
                   : (std::uint32_t(bytes[3]) << 24 | std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[1]) << 8 |
                      bytes[0]);
}

// The number a name continues with after its prefix: its leading digits, 0
// without any.
int Level4IdentifierNumber(const std::string& name, std::size_t prefixLength) {
  // "COLUMNID12" with prefix length 8 gives 12, and "OBSID3X" with 5 gives 3. Once the value
  // reaches 1000000 further digits are ignored, so it always fits an int.
  long long value = 0;
  for (std::size_t k = prefixLength; k < name.size() && name[k] >= '0' && name[k] <= '9'; ++k)
    if (value < 1000000) value = value * 10 + (name[k] - '0');
  return static_cast<int>(value);
}

// A name shorter than the prefix compares as different, so no length check is needed first.
bool Level4StartsWith(const std::string& name, const char* prefix) {
  return name.compare(0, std::strlen(prefix), prefix) == 0;
}

// "%g" in the C locale.
std::string MatWriterNumberText(double value) {
  // std::to_chars ignores the locale, so the decimal sign is always a point: 1234567 becomes
  // "1.23457e+06".
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  return std::string(text, result.ptr);
}

// A number cell's value as written: the number its text shows (a whole
// identifier like 100000001 has no float of its own), else its float.
double CellNumber(WriteSpreadSheetData* source, int col, int row) {
  const float value = source->GetFloatData(col, row);
  std::string shown;
  double number = 0.0;
  return ShownNumber(source->GetStringData(col, row), value, shown, number) ? number : value;
}

// The numbers 1 to count, each once.
bool RunsFromOne(std::vector<int> numbers) {
  // With n numbers, all between 1 and n and none repeated, every place must be taken. 2, 1, 3
  // passes; 1, 3 fails because 3 exceeds the count of 2; 1, 1 fails as a repeat. An empty list
  // passes, so callers check for that themselves.
  std::vector<bool> seen(numbers.size() + 1, false);
  for (int n : numbers) {
    if (n < 1 || n > static_cast<int>(numbers.size()) || seen[static_cast<std::size_t>(n)]) return false;
    seen[static_cast<std::size_t>(n)] = true;
  }
  return true;
}

}  // namespace

MatFile::MatFile() = default;
MatFile::~MatFile() = default;

// Takes the digits between the first two blanks: "MATLAB 5.0 MAT-file" gives 5, as the point ends
// the number. Without two blanks the answer is 0, which Open takes as a sign to try level 4.
int MatFile::VersionOf(const unsigned char* first20, std::size_t count) {
  std::string text(reinterpret_cast<const char*>(first20), std::min<std::size_t>(count, 20));
  // Cuts the text at its first NUL, so the binary words of a level 4 header are not searched for
  // blanks beyond it.
  text.resize(std::strlen(text.c_str()));
  const std::size_t blank = text.find(' ');
  if (blank == std::string::npos) return 0;
  const std::size_t second = text.find(' ', blank + 1);
  if (second == std::string::npos) return 0;
  int version = 0;
  for (std::size_t k = blank + 1; k < second && text[k] >= '0' && text[k] <= '9'; ++k)
    if (version < 100000) version = version * 10 + (text[k] - '0');
  return version;
}

// With the mode back at 0, neither Read nor Write accepts the object until it is opened again.
void MatFile::Close() {
  if (m_file.is_open()) m_file.close();
  m_level5.reset();
  m_nOpenMode = 0;
  SpreadsheetFile::Close();
}

void MatFile::GetErrorMessage(char* buffer, unsigned size) {
  const char* text = nullptr;
  switch (m_nStatus) {
    case StatusCannotOpen: text = "Unable to open file."; break;
    case StatusNotMatFile:
      text = "An error occurred while reading the file. The file does not seem to be a valid MATLAB MAT-file and "
             "cannot be imported as such.";
      break;
    case StatusCorrupt:
      text = "An error occurred while reading the file. The file seems to be corrupt and cannot be imported.";
      break;
    case StatusBadHeader:
      text = "An error occurred while reading the matrix header in the file. The file seems to be corrupt and cannot "
             "be imported.";
      break;
    case StatusBadMatrix:
      text = "An error occurred while reading a matrix in the file. The file seems to be corrupt and cannot be "
             "imported.";
      break;
    case StatusWriteFailed: text = "An error occurred while writing the file."; break;
    case StatusCannotExport: text = "This type of list can not be exported to MATLAB."; break;
    case StatusTextInData:
      text = "The list holds texts among its values, which a MATLAB file cannot hold. Save it as a text or DIF "
             "file to keep them.";
      break;
    // The text comes from the level 5 reader, which is handed this string by Read; it belongs to
    // the object and so outlives the copy below.
    case StatusArrayProblem: text = m_arrayProblem.c_str(); break;
    case StatusUnknownType: text = "The file contains data of a type that cannot be interpreted."; break;
    case StatusVersion73: text = "The file seems to be created in MATLAB version 7.3, which is not supported."; break;
    default: SpreadsheetFile::GetErrorMessage(buffer, size); return;
  }
  CopyText(buffer, size, text);
}

// ---- Opening ---------------------------------------------------------------

int MatFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  // Opening for writing empties an existing file at once, before Write has looked at the table.
  // Opening for reading also runs the user's choice for level 4 files, so the status may come back
  // as aborted although the file is sound.
  if (m_nStatus) return m_nStatus;
  m_path = path ? path : "";
  if (!read) {
    m_nOpenMode = 2;
    m_file.open(m_path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_file.is_open()) return m_nStatus = StatusCannotOpen;
    return 0;
  }
  m_nOpenMode = 1;
  std::error_code error;
  // Refuses folders and other non-files before the stream is tried; the error_code overload
  // reports a failed lookup as false instead of throwing.
  if (m_path.empty() || !std::filesystem::is_regular_file(m_path, error)) return m_nStatus = StatusCannotOpen;
  m_file.open(m_path, std::ios::in | std::ios::binary);
  if (!m_file.is_open()) return m_nStatus = StatusCannotOpen;
  m_file.seekg(0, std::ios::end);
  m_fileSize = static_cast<std::int64_t>(m_file.tellg());
  m_file.seekg(0);
  unsigned char first[20];
  // Twenty bytes are one whole level 4 header, the least such a file can hold, and also enough for
  // the version text.
  if (m_fileSize < 20 || !m_file.read(reinterpret_cast<char*>(first), 20)) return m_nStatus = StatusNotMatFile;
  const int version = VersionOf(first, 20);
  if (version >= 6) return m_nStatus = StatusVersion73;
  if (version == 5) {
    m_bLevel5 = true;
    m_level5 = std::make_unique<MatLevel5Reader>(m_file, m_fileSize);
    return m_nStatus = m_level5->Open();
  }
  // The first word is the matrix type, and it also shows the byte order: little-endian files hold
  // 0 to 52 and big-endian ones 1000 to 1052. The bytes 00 00 03 E8 are far above 52 when read as
  // little-endian but 1000 as big-endian, so the file is marked reversed.
  const std::uint32_t little = Level4Word(first, false);
  if (little <= 52) {
    m_bLevel4Reversed = false;
  } else {
    const std::uint32_t big = Level4Word(first, true);
    if (big < 1000 || big > 1052) return m_nStatus = StatusNotMatFile;
    m_bLevel4Reversed = true;
  }
  if (const int status = OpenLevel4(m_fileSize)) return m_nStatus = status;
  SetOptions();
  return m_nStatus;
}

// Builds the index without loading values: each entry keeps its shape and the offset of its data.
// A header is five words (type, rows, columns, imaginary flag, name length), followed by the name
// and then the values. Bad headers end the whole open; matrices beyond the maximum count are left
// out of the index.
int MatFile::OpenLevel4(std::int64_t fileSize) {
  m_matrices.clear();
  std::int64_t position = 0;
  while (position < fileSize && static_cast<int>(m_matrices.size()) < kMaxLevel4Matrices) {
    unsigned char header[20];
    if (fileSize - position < 20 || !ReadRaw(position, header, 20)) return StatusBadHeader;
    const std::uint32_t type = Level4Word(header, m_bLevel4Reversed);
    const std::uint32_t machine = m_bLevel4Reversed ? 1000 : 0;
    // Every matrix must use the byte order found in the first one.
    if (type < machine || type > machine + 52) return StatusBadHeader;
    Level4Matrix matrix;
    // The tens digit is the number format and the units digit the kind; the big-endian 1000 drops
    // out of both. 1051 gives precision 5 and kind 1, a text stored as bytes.
    matrix.precision = static_cast<int>(type / 10 % 10);
    matrix.kind = static_cast<int>(type % 10);
    if (matrix.precision > 5 || matrix.kind > 2) return StatusBadHeader;
    matrix.rows = static_cast<std::int32_t>(Level4Word(header + 4, m_bLevel4Reversed));
    matrix.columns = static_cast<std::int32_t>(Level4Word(header + 8, m_bLevel4Reversed));
    // Only zero or not zero matters, so the byte order can be ignored.
    const bool imaginary = (header[12] | header[13] | header[14] | header[15]) != 0;
    matrix.nameLength = static_cast<std::int32_t>(Level4Word(header + 16, m_bLevel4Reversed));
    if (matrix.rows < 0 || matrix.columns < 0 || matrix.nameLength < 1 ||
        matrix.nameLength > fileSize - position - 20)
      return StatusBadMatrix;
    // A sparse matrix shows its imaginary part by a fourth column, whatever the flag says.
    matrix.complex = imaginary || (matrix.kind == 2 && matrix.columns == 4);
    std::string name(static_cast<std::size_t>(matrix.nameLength), '\0');
    if (!ReadRaw(position + 20, name.data(), name.size())) return StatusBadMatrix;
    // The stored length counts the closing NUL, so the name is cut here while nameLength keeps the
    // full count for the data offset.
    name.resize(std::strlen(name.c_str()));
    matrix.name = name;
    matrix.dataOffset = position + 20 + matrix.nameLength;
    static const int sizes[] = {8, 4, 4, 2, 2, 1};
    std::uint64_t bytes = std::uint64_t(matrix.rows) * std::uint64_t(matrix.columns) *
                          std::uint64_t(sizes[matrix.precision]);
    // The imaginary part of a full matrix follows the real part as a block of equal size. It is
    // never read, but it must be counted or the next header would be sought in the middle of it. A
    // sparse matrix has it in its columns already.
    if (imaginary && matrix.kind != 2) bytes *= 2;
    if (bytes > std::uint64_t(fileSize - matrix.dataOffset)) return StatusBadMatrix;
    // The last row of a sparse matrix holds its size, so one without rows cannot be used.
    if (matrix.kind == 2 && (matrix.rows < 1 || (matrix.columns != 3 && matrix.columns != 4)))
      return StatusBadMatrix;
    position = matrix.dataOffset + static_cast<std::int64_t>(bytes);
    m_matrices.push_back(std::move(matrix));
  }
  m_file.clear();
  m_nMatrices = static_cast<int>(m_matrices.size());
  // The first matrix is current until the user chooses; -1 stands for none.
  m_nCurMatrix = m_nMatrices > 0 ? 0 : -1;
  FindLayouts();
  return 0;
}

// Compares the count with the bytes left rather than adding it to the position, so the sum cannot
// overflow. The flags are cleared because an earlier read at the end would block the seek.
bool MatFile::ReadRaw(std::int64_t position, void* bytes, std::size_t count) {
  if (position < 0 || position > m_fileSize || static_cast<std::int64_t>(count) > m_fileSize - position) return false;
  m_file.clear();
  m_file.seekg(position);
  return static_cast<bool>(m_file.read(static_cast<char*>(bytes), static_cast<std::streamsize>(count)));
}

void MatFile::FindLayouts() {
  // The slots hold indexes into m_matrices: 0 is the data, the others its names or identifiers.
  // The extra slot is needed by the name layout, which fills five slots even when VARNUM is absent
  // and the file has only four matrices.
  m_companion.assign(static_cast<std::size_t>(m_nMatrices) + 1, -1);
  m_bNameLayout = FindNameMatrixLayout();
  m_bIdLayout = !m_bNameLayout && FindIdentifierLayout();
}

// Recognises four fixed names and takes a matrix with any other name as the data. VARNUM alone may
// be missing; ReadLevel4 does not use it.
bool MatFile::FindNameMatrixLayout() {
  if (m_nMatrices != 4 && m_nMatrices != 5) return false;
  std::vector<int> entry(5, -1);
  for (int k = 0; k < m_nMatrices; ++k) {
    const std::string& name = m_matrices[static_cast<std::size_t>(k)].name;
    const int slot = name == "OBSNUM" ? 1 : name == "OBSNAM" ? 2 : name == "VARNUM" ? 3 : name == "VARNAM" ? 4 : 0;
    entry[static_cast<std::size_t>(slot)] = k;
  }
  if (entry[0] < 0 || entry[1] < 0 || entry[2] < 0 || entry[4] < 0) return false;
  const Level4Matrix& data = m_matrices[static_cast<std::size_t>(entry[0])];
  // The shapes must fit together: data of 10 rows and 3 columns needs 10 rows each in OBSNUM and
  // OBSNAM and 3 rows in VARNAM.
  if (data.kind != 0 || data.rows != m_matrices[static_cast<std::size_t>(entry[1])].rows ||
      data.rows != m_matrices[static_cast<std::size_t>(entry[2])].rows ||
      data.columns != m_matrices[static_cast<std::size_t>(entry[4])].rows)
    return false;
  for (int k = 0; k < 5; ++k) m_companion[static_cast<std::size_t>(k)] = entry[static_cast<std::size_t>(k)];
  return true;
}

// Looks for one DATA matrix with numbered identifiers for both directions. COLUMNID and OBSID
// matrices become columns left of the data, ROWID and VARID matrices become rows above it.
// Matrices with other names are ignored, and so is an identifier without a number above 0.
bool MatFile::FindIdentifierLayout() {
  int data = -1;
  bool columnIds = false, rowIds = false, obsIds = false, varIds = false;
  std::vector<int> columnNumbers, rowNumbers, columnMatrices, rowMatrices;
  for (int k = 0; k < m_nMatrices; ++k) {
    const std::string& name = m_matrices[static_cast<std::size_t>(k)].name;
    if (name == "DATA") {
      if (data >= 0) return false;
      data = k;
      continue;
    }
    int number = 0;
    if (Level4StartsWith(name, "COLUMNID") && (number = Level4IdentifierNumber(name, 8)) > 0) {
      columnIds = true;
      columnNumbers.push_back(number);
      columnMatrices.push_back(k);
    } else if (Level4StartsWith(name, "OBSID") && (number = Level4IdentifierNumber(name, 5)) > 0) {
      obsIds = true;
      columnNumbers.push_back(number);
      columnMatrices.push_back(k);
    } else if (Level4StartsWith(name, "ROWID") && (number = Level4IdentifierNumber(name, 5)) > 0) {
      rowIds = true;
      rowNumbers.push_back(number);
      rowMatrices.push_back(k);
    } else if (Level4StartsWith(name, "VARID") && (number = Level4IdentifierNumber(name, 5)) > 0) {
      varIds = true;
      rowNumbers.push_back(number);
      rowMatrices.push_back(k);
    }
  }
  // Each number must find its own place: gaps, repeats or numbers beyond the
  // count leave no layout.
  if (data < 0 || !((columnIds && rowIds) || (obsIds && varIds))) return false;
  // Text cannot serve as the data; full and sparse matrices can.
  if (m_matrices[static_cast<std::size_t>(data)].kind == 1) return false;
  if (!RunsFromOne(columnNumbers) || !RunsFromOne(rowNumbers)) return false;
  m_nColumnIds = static_cast<int>(columnNumbers.size());
  m_nRowIds = static_cast<int>(rowNumbers.size());
  // Places go by number, not by order in the file: column identifiers take slots 1 to m_nColumnIds
  // and row identifiers the slots after them. With OBSID1, OBSID2 and VARID1, the last lands in
  // slot 3.
  m_companion[0] = data;
  for (std::size_t k = 0; k < columnNumbers.size(); ++k)
    m_companion[static_cast<std::size_t>(columnNumbers[k])] = columnMatrices[k];
  for (std::size_t k = 0; k < rowNumbers.size(); ++k)
    m_companion[static_cast<std::size_t>(m_nColumnIds + rowNumbers[k])] = rowMatrices[k];
  return true;
}

// ---- The user's choice -----------------------------------------------------

bool MatFile::IsComplex() const {
  return m_nCurMatrix >= 0 && m_nCurMatrix < m_nMatrices && m_matrices[static_cast<std::size_t>(m_nCurMatrix)].complex;
}

// An index out of range leaves no current matrix, after which the level 4 counts answer -1 and
// reading ends in StatusNotMatFile.
void MatFile::SetCurMatrix(int index) { m_nCurMatrix = index >= 0 && index < m_nMatrices ? index : -1; }

int MatFile::GetMatrixList(std::vector<CString>& list) {
  if (m_nStatus) return m_nStatus;
  if (m_nCurMatrix < 0) return m_nStatus = StatusNotMatFile;
  const int current = m_nCurMatrix;
  for (int k = 0; k < m_nMatrices; ++k) {
    const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(k)];
    std::int32_t rows = matrix.rows, columns = matrix.columns;
    // The stored row count of a sparse matrix is its number of entries, so its real size must be
    // read from the file. SparseSize works on the current matrix, hence the move of the cursor,
    // undone after the loop. A size that cannot be used is listed as 0x0.
    if (matrix.kind == 2) {
      m_nCurMatrix = k;
      if (!SparseSize(rows, columns)) rows = columns = 0;
    }
    const char* kind = matrix.kind == 0 ? "numeric" : matrix.kind == 1 ? "string" : "sparse";
    const std::string name = matrix.name.substr(0, 20);
    char line[128];
    std::snprintf(line, sizeof line, "  %dx%d  %s matrix%s", rows, columns, kind,
                  matrix.complex ? " (complex)" : "");
    list.push_back(CString((name + line).c_str()));
  }
  m_nCurMatrix = current;
  return 0;
}

// Returns true when the import must stop, with the reason in m_nStatus. With fewer than two
// matrices there is nothing to choose, so no question is asked and any layout is dropped.
bool MatFile::SetOptions() {
  if (m_nStatus) return true;
  if (m_nMatrices <= 1) {
    m_bNameLayout = m_bIdLayout = false;
    return false;
  }
  std::vector<CString> list;
  const bool listed = GetMatrixList(list) == 0;
  // GetMatrixList reports failure through the status as well; that must not end the import here,
  // where the list only serves the question.
  m_nStatus = 0;
  int selected = 0;
  bool useLayout = false;
  if (listed && (m_bNameLayout || m_bIdLayout)) {
    const int answer = ImportUserInterface::Get().MessageBox(
        nullptr,
        "The MATLAB-file you selected contains matrices holding variable names and observation names/numbers. Do "
        "you want to use these names/numbers for your dataset?",
        "MATLAB", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) {
      m_nStatus = StatusAbortedByUser;
      return true;
    }
    // No leads on to the list of single matrices, while Cancel gives up the import.
    useLayout = answer == IDYES;
  }
  if (!useLayout && listed) {
    std::vector<std::string> items;
    for (const CString& line : list) items.emplace_back(static_cast<const char*>(line));
    if (!SpectralImportUserInterface::Get().ChooseOne(
            "Select MATLAB Matrix",
            "The MATLAB-file you selected contains two or more matrices. Please select the matrix you want to "
            "import from the list below.",
            "Variable name: Size and Type of Matrix:", items, selected)) {
      m_file.close();
      m_nStatus = StatusAbortedByUser;
      return true;
    }
  }
  // With a layout the data matrix is the one whose real part is read.
  SetCurMatrix(useLayout ? m_companion[0] : selected);
  // Tested only after the cursor is set, since the question concerns the matrix that supplies the
  // values.
  if (IsComplex()) {
    const int answer = ImportUserInterface::Get().MessageBox(
        nullptr,
        "The matrix you selected is complex which is not supported. If you continue, only the real part of the "
        "matrix will be imported.\n\nDo you want to continue?",
        "MATLAB", MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) {
      m_nStatus = StatusAbortedByUser;
      return true;
    }
  }
  // The counts and ReadLevel4 branch on these flags, so they must be off once a single matrix is
  // chosen, or the layout would be read all the same.
  if (!useLayout) m_bNameLayout = m_bIdLayout = false;
  return m_nStatus != 0;
}

// ---- Counts ----------------------------------------------------------------

bool MatFile::SparseSize(std::int32_t& rows, std::int32_t& columns) {
  // Reads the real size from the last row of the entry list. Values lie column by column, so with
  // k entries the row count is element k - 1 and the column count element 2k - 1: for k = 5 and
  // doubles, bytes 32 and 72 of the data. This moves the file position, so a caller must seek
  // before it reads on.
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  const std::int64_t k = matrix.rows;
  const int size = BytesPerElement();
  double last[2];
  for (int which = 0; which < 2; ++which) {
    const std::int64_t element = which == 0 ? k - 1 : 2 * k - 1;
    m_file.clear();
    m_file.seekg(matrix.dataOffset + element * size);
    if (ReadMatlabElement(last[which])) return false;
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(last[which] >= 0 && last[which] <= INT_MAX)) return false;
  }
  rows = static_cast<std::int32_t>(last[0]);
  columns = static_cast<std::int32_t>(last[1]);
  // The product is formed in 64 bits; 4096 by 4096 is exactly the limit and still passes.
  return std::uint64_t(rows) * std::uint64_t(columns) <= kMaxLevel4SparseCells;
}

int MatFile::GetNumCols() {
  if (m_nStatus) return -1;
  // A level 5 read announces the real size itself.
  if (m_bLevel5) return 1;
  if (m_nMatrices == 0 || m_nCurMatrix < 0) return -1;
  int extra = 0;
  if (m_bNameLayout || m_bIdLayout) {
    m_nCurMatrix = m_companion[0];
    // The name layout puts observation numbers and names in two columns before the data; the
    // identifier layout adds one column for each identifier matrix.
    extra = m_bNameLayout ? 2 : m_nColumnIds;
  }
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  // Each row of a text matrix is one string, so it fills a single column however wide it is
  // stored.
  std::int64_t columns = matrix.kind == 0 ? matrix.columns : 1;
  if (matrix.kind == 2) {
    std::int32_t rows, sparseColumns;
    if (!SparseSize(rows, sparseColumns)) return -1;
    columns = sparseColumns;
  }
  columns += extra;
  // The sum is kept in 64 bits, so a count too large for an int is seen here and refused.
  return columns > INT_MAX ? -1 : static_cast<int>(columns);
}

int MatFile::GetNumRows() {
  if (m_nStatus) return -1;
  if (m_bLevel5) return 1;
  if (m_nMatrices == 0 || m_nCurMatrix < 0) return -1;
  int extra = 0;
  if (m_bNameLayout || m_bIdLayout) {
    m_nCurMatrix = m_companion[0];
    // The name layout has one heading row, the variable names. Data of 10 rows and 3 columns thus
    // becomes a table of 11 rows and 5 columns.
    extra = m_bNameLayout ? 1 : m_nRowIds;
  }
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  std::int64_t rows = matrix.rows;
  if (matrix.kind == 2) {
    std::int32_t sparseRows, columns;
    if (!SparseSize(sparseRows, columns)) return -1;
    rows = sparseRows;
  }
  rows += extra;
  return rows > INT_MAX ? -1 : static_cast<int>(rows);
}

// ---- Reading ---------------------------------------------------------------

int MatFile::Read(ReadSpreadSheetData* sink) {
  if (m_nStatus) return m_nStatus;
  if (m_nOpenMode != 1) return m_nStatus = StatusWrongMode;
  if (m_bLevel5) return m_nStatus = m_level5->Read(sink, m_arrayProblem);
  return m_nStatus = ReadLevel4(sink);
}

int MatFile::BytesPerElement() const {
  static const int sizes[] = {8, 4, 4, 2, 2, 1};
  const int precision = m_matrices[static_cast<std::size_t>(m_nCurMatrix)].precision;
  return precision >= 0 && precision <= 5 ? sizes[precision] : 0;
}

// Reads one value at the file's current position and moves past it; the caller seeks to the start
// of a block and then calls it in a row. The number format is that of the current matrix. Returns
// 0 on success, so a true result means failure.
int MatFile::ReadMatlabElement(double& value) {
  const int precision = m_matrices[static_cast<std::size_t>(m_nCurMatrix)].precision;
  const int size = BytesPerElement();
  unsigned char bytes[8];
  if (size == 0 || !m_file.read(reinterpret_cast<char*>(bytes), size)) return StatusBadMatrix;
  std::uint64_t bits = 0;
  for (int k = 0; k < size; ++k) {
    // The highest byte must go in first: it comes first in a reversed file and last in a
    // little-endian one.
    const int at = m_bLevel4Reversed ? k : size - 1 - k;
    bits = bits << 8 | bytes[at];
  }
  switch (precision) {
    case 0: std::memcpy(&value, &bits, 8); break;
    case 1: {
      const auto word = static_cast<std::uint32_t>(bits);
      float single;
      std::memcpy(&single, &word, 4);
      value = single;
      break;
    }
    // The narrowing casts restore the sign: the two bytes FF FF become -1 for precision 3, while
    // for precision 4 they fall to the default and stay 65535.
    case 2: value = static_cast<std::int32_t>(bits); break;
    case 3: value = static_cast<std::int16_t>(bits); break;
    default: value = static_cast<double>(bits); break;
  }
  return 0;
}

// NaN and infinity become empty cells. WriteData stores missing values as NaN, so they come back
// as blanks.
void MatFile::PlaceValue(ReadSpreadSheetData* sink, int column, int row, double value) {
  if (std::isfinite(value))
    sink->Set(column, row, value);
  else
    sink->Set(column, row, "");
}

// The keep flag has no effect on a sparse matrix, which is always placed the way it is stored.
int MatFile::ReadCurrent(ReadSpreadSheetData* sink, bool keep) {
  switch (m_matrices[static_cast<std::size_t>(m_nCurMatrix)].kind) {
    case 0: return ReadFull(sink, keep);
    case 1: return ReadText(sink, keep);
    default: return ReadSparse(sink);
  }
}

// Copies the real part of a full matrix. With keep it stands as stored; without, rows and columns
// change places. The room left after the offsets is checked before the first cell is set, so a
// table that is too small gets nothing.
int MatFile::ReadFull(ReadSpreadSheetData* sink, bool keep) {
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  const std::int64_t m = matrix.rows, n = matrix.columns;
  const std::int64_t sinkRows = sink->GetNumberOfRows() - m_nRowOffset;
  const std::int64_t sinkColumns = sink->GetNumberOfColumns() - m_nColumnOffset;
  if (keep ? (sinkRows < m || sinkColumns < n) : (sinkColumns < m || sinkRows < n)) return StatusBadMatrix;
  m_file.clear();
  m_file.seekg(matrix.dataOffset);
  // The file holds one column after another, so with columns outside the values are read straight
  // through without seeking. At column offset 2 and row offset 1, the first value goes to column
  // 3, row 2.
  for (std::int64_t c = 0; c < n; ++c) {
    for (std::int64_t r = 0; r < m; ++r) {
      double value;
      if (ReadMatlabElement(value)) return StatusCorrupt;
      const int column = static_cast<int>(m_nColumnOffset + (keep ? c : r) + 1);
      const int row = static_cast<int>(m_nRowOffset + (keep ? r : c) + 1);
      PlaceValue(sink, column, row, value);
    }
  }
  return 0;
}

// Turns each matrix row into one text. With keep the texts run down one column; without, they run
// along one row, as headings do. Characters lie column by column, the first letters of all texts
// before the second ones, so all texts are built up together before any is set.
int MatFile::ReadText(ReadSpreadSheetData* sink, bool keep) {
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  const std::int64_t m = matrix.rows, n = matrix.columns;
  if (keep ? sink->GetNumberOfRows() - m_nRowOffset < m : sink->GetNumberOfColumns() - m_nColumnOffset < m)
    return StatusBadMatrix;
  if ((keep ? sink->GetNumberOfColumns() - m_nColumnOffset : sink->GetNumberOfRows() - m_nRowOffset) < 1)
    return StatusBadMatrix;
  // Read in the matrix's own precision: a writer that stores characters as
  // bytes gives the same texts as one that stores them as doubles.
  std::vector<std::string> strings(static_cast<std::size_t>(m), std::string(static_cast<std::size_t>(n), ' '));
  m_file.clear();
  m_file.seekg(matrix.dataOffset);
  for (std::int64_t c = 0; c < n; ++c) {
    for (std::int64_t r = 0; r < m; ++r) {
      double value;
      if (ReadMatlabElement(value)) return StatusCorrupt;
      // Converting a double outside the integer's range is undefined, so such a value counts as 0,
      // which ends its text at that place.
      const long long code = std::isfinite(value) && std::fabs(value) < 1e18 ? static_cast<long long>(value) : 0;
      strings[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = static_cast<char>(code & 0xFF);
    }
  }
  for (std::int64_t r = 0; r < m; ++r) {
    std::string& text = strings[static_cast<std::size_t>(r)];
    // Ends the text at its first NUL; blanks that fill it to the full width stay.
    text.resize(std::strlen(text.c_str()));
    const int column = static_cast<int>(m_nColumnOffset + (keep ? 1 : r + 1));
    const int row = static_cast<int>(m_nRowOffset + (keep ? r + 1 : 1));
    sink->Set(column, row, text.c_str());
  }
  return 0;
}

// The entries are stored as all row numbers, then all column numbers, then all values, so both
// index lists are read first and the stream then stands at the values.
int MatFile::ReadSparse(ReadSpreadSheetData* sink) {
  const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
  std::int32_t rows, columns;
  if (!SparseSize(rows, columns)) return StatusBadMatrix;
  if (sink->GetNumberOfRows() - m_nRowOffset < rows || sink->GetNumberOfColumns() - m_nColumnOffset < columns)
    return StatusBadMatrix;
  const std::int64_t k = matrix.rows;
  std::vector<std::int64_t> rowIndex(static_cast<std::size_t>(k)), columnIndex(static_cast<std::size_t>(k));
  m_file.clear();
  // SparseSize has moved the position, so the seek must come after it.
  m_file.seekg(matrix.dataOffset);
  for (auto* indexes : {&rowIndex, &columnIndex}) {
    for (std::int64_t& index : *indexes) {
      double value;
      if (ReadMatlabElement(value)) return StatusBadMatrix;
      // An index that is not a usable number becomes -1 and fails the range test below, so its
      // entry is skipped.
      index = std::isfinite(value) && std::fabs(value) < 1e15 ? static_cast<std::int64_t>(value) : -1;
    }
  }
  // A sparse matrix lists only some of its cells; the rest are zeros, set here before the entries
  // go over them.
  for (int column = 1; column <= columns; ++column)
    for (int row = 1; row <= rows; ++row) sink->Set(m_nColumnOffset + column, m_nRowOffset + row, 0.0f);
  // Stops one short because the last entry is the size, not a cell. Indexes count from 1 as the
  // table does, so only the offsets are added. Reading ends within the third column, so an
  // imaginary fourth one is not touched.
  for (std::int64_t e = 0; e + 1 < k; ++e) {
    double value;
    if (ReadMatlabElement(value)) return StatusCorrupt;
    const std::int64_t r = rowIndex[static_cast<std::size_t>(e)], c = columnIndex[static_cast<std::size_t>(e)];
    if (r >= 1 && c >= 1 && r <= rows && c <= columns)
      PlaceValue(sink, static_cast<int>(m_nColumnOffset + c), static_cast<int>(m_nRowOffset + r), value);
  }
  return 0;
}

// Reads either the current matrix alone or each matrix of a layout at its own offset in one table.
// Moves the cursor from piece to piece and returns it to the data matrix, also on failure, because
// the counts depend on it.
int MatFile::ReadLevel4(ReadSpreadSheetData* sink) {
  if (!m_file.is_open() || m_nCurMatrix < 0) return StatusNotMatFile;
  // The entry is a slot of m_companion, not an index into m_matrices. The offsets are the table
  // columns and rows left free before the piece, and keep set to false lays it along a row.
  struct Piece {
    int entry;
    int columnOffset, rowOffset;
    bool keep;
  };
  std::vector<Piece> pieces;
  if (m_bNameLayout) {
    // Data starts at column 3, row 2; observation numbers and names fill columns 1 and 2 beside
    // it, and the variable names run along row 1 from column 3.
    pieces = {{0, 2, 1, true}, {1, 0, 1, true}, {2, 1, 1, true}, {4, 2, 0, false}};
  } else if (m_bIdLayout) {
    // With two column identifiers and one row identifier, the data starts at column 3, row 2, the
    // column identifiers fill columns 1 and 2 from row 2, and the row identifier runs along row 1
    // from column 3.
    pieces.push_back({0, m_nColumnIds, m_nRowIds, true});
    for (int i = 1; i <= m_nColumnIds; ++i) pieces.push_back({i, i - 1, m_nRowIds, true});
    for (int k = 1; k <= m_nRowIds; ++k) pieces.push_back({m_nColumnIds + k, m_nColumnIds, k - 1, false});
  }
  if (pieces.empty()) {
    m_nColumnOffset = m_nRowOffset = 0;
    return ReadCurrent(sink, true);
  }
  // The file keeps no caption of its identifier columns. The first, OBSID1,
  // holds the table's primary identifiers (a list saves its identifier column
  // there): headed as the program's readers head them, it is taken for the
  // observations' names, not for one more identifier beside numbers.
  // The others are headed as further identifiers, so that a column of
  // numbers among them is not taken for a variable.
  if (m_bIdLayout && m_nRowIds > 0)
    for (int i = 1; i <= m_nColumnIds; ++i) {
      const std::string heading = i == 1 ? std::string("Primary ID") : "Obs. Sec. ID:" + std::to_string(i);
      sink->Set(i, 1, heading.c_str());
    }
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    m_nCurMatrix = m_companion[static_cast<std::size_t>(piece.entry)];
    m_nColumnOffset = piece.columnOffset;
    m_nRowOffset = piece.rowOffset;
    const Level4Matrix& matrix = m_matrices[static_cast<std::size_t>(m_nCurMatrix)];
    // The name layout decides by the piece's place in the list, the first two as numbers and the
    // names as text, whatever kind is stored. The identifier layout goes by the kind, since its
    // identifiers may be either.
    int status;
    if (m_bNameLayout)
      status = (p == 0 || p == 1) ? ReadFull(sink, piece.keep) : ReadText(sink, piece.keep);
    else
      status = matrix.kind == 2 ? ReadSparse(sink) : matrix.kind == 1 ? ReadText(sink, piece.keep)
                                                                      : ReadFull(sink, piece.keep);
    if (status) {
      m_nCurMatrix = m_companion[0];
      return status;
    }
  }
  m_nCurMatrix = m_companion[0];
  return 0;
}

// ---- Writing ---------------------------------------------------------------

bool MatFile::WriteHeader(int type, std::int32_t rows, std::int32_t columns, const std::string& name) {
  // Always writes little-endian words by shifting, whatever the machine. The fourth field says
  // there is no imaginary part. The name length counts the closing NUL: "DATA" is stored as 5, and
  // its values start 25 bytes after the header's start.
  const std::uint32_t fields[5] = {static_cast<std::uint32_t>(type), static_cast<std::uint32_t>(rows),
                                   static_cast<std::uint32_t>(columns), 0,
                                   static_cast<std::uint32_t>(name.size() + 1)};
  unsigned char bytes[20];
  for (int f = 0; f < 5; ++f)
    for (int b = 0; b < 4; ++b) bytes[4 * f + b] = static_cast<unsigned char>(fields[f] >> (8 * b));
  m_file.write(reinterpret_cast<const char*>(bytes), 20);
  m_file.write(name.c_str(), static_cast<std::streamsize>(name.size() + 1));
  return static_cast<bool>(m_file);
}

// Spells out the byte order in the same way, matching the little-endian type that WriteHeader's
// callers give. An empty list writes nothing.
bool MatFile::WriteDoubles(const std::vector<double>& values) {
  std::vector<unsigned char> bytes(values.size() * 8);
  for (std::size_t k = 0; k < values.size(); ++k) {
    std::uint64_t bits;
    std::memcpy(&bits, &values[k], 8);
    for (int b = 0; b < 8; ++b) bytes[8 * k + static_cast<std::size_t>(b)] = static_cast<unsigned char>(bits >> (8 * b));
  }
  m_file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(m_file);
}

bool MatFile::WriteData(WriteSpreadSheetData* source, int columns, int rows, int firstColumn, int firstRow) {
  // With 11 rows and the first data row 2, the matrix has 10 rows. A table without data cells
  // gives 0, not a negative size.
  const int m = std::max(0, rows - firstRow + 1), n = std::max(0, columns - firstColumn + 1);
  if (!WriteHeader(0, m, n, "DATA")) return false;
  // A cell that is no number is written as NaN, which reading turns into an empty cell.
  std::uint64_t missingBits = 0xFFF8000000000000ull;
  double missing;
  std::memcpy(&missing, &missingBits, 8);
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(m));
  // Goes column by column, the order the format wants, and so holds only one column in memory at a
  // time.
  for (int c = firstColumn; c <= columns; ++c) {
    values.clear();
    for (int r = firstRow; r <= rows; ++r)
      values.push_back(source->IsFloat(c, r) ? static_cast<double>(source->GetFloatData(c, r)) : missing);
    if (!WriteDoubles(values)) return false;
  }
  return true;
}

// Writes one identifier column, or with alongRow one heading row, as a matrix with one row for
// each observation or variable. The two small lambdas swap the roles of index and k, so the rest
// serves both directions.
bool MatFile::WriteIdentifier(WriteSpreadSheetData* source, int index, int first, int last, bool alongRow,
                              const std::string& name) {
  const int n = std::max(0, last - first + 1);
  auto column = [&](int k) { return alongRow ? k : index; };
  auto row = [&](int k) { return alongRow ? index : k; };
  // Numbers are kept as numbers only if no cell holds a text; missing cells do not prevent this
  // and are written as 0. A single text, or a cell of some other kind, turns the whole identifier
  // into text.
  bool numeric = true;
  for (int k = first; k <= last && numeric; ++k)
    numeric = !source->IsString(column(k), row(k)) &&
              (source->IsFloat(column(k), row(k)) || source->IsMisVal(column(k), row(k)));
  if (numeric) {
    if (!WriteHeader(0, n, 1, name)) return false;
    std::vector<double> values;
    for (int k = first; k <= last; ++k)
      values.push_back(source->IsFloat(column(k), row(k)) ? CellNumber(source, column(k), row(k)) : 0.0);
    return WriteDoubles(values);
  }
  // The width is that of the texts as written, numbers in their "%g" form
  // included, so that no text is cut.
  std::vector<std::string> texts;
  // At least one column wide, so that a list of empty texts still has a character to store.
  std::size_t width = 1;
  for (int k = first; k <= last; ++k) {
    const int c = column(k), r = row(k);
    std::string text;
    if (source->IsString(c, r)) {
      const char* stored = source->GetStringData(c, r);
      text = stored ? stored : "";
    } else if (source->IsFloat(c, r)) {
      text = MatWriterNumberText(source->GetFloatData(c, r));
    } else {
      text = " ";
    }
    width = std::max(width, text.size());
    texts.push_back(std::move(text));
  }
  if (width > static_cast<std::size_t>(INT_MAX)) return false;
  if (!WriteHeader(1, n, static_cast<std::int32_t>(width), name)) return false;
  std::vector<double> values;
  // Writes the first characters of all texts, then the second ones, filling short texts with
  // blanks: "AB" and "C" give 65, 67, then 66, 32. Bytes above 127 go out as negative numbers, and
  // ReadText's mask brings them back: E9 is stored as -23 and read as E9.
  for (std::size_t j = 0; j < width; ++j) {
    values.clear();
    for (const std::string& text : texts)
      values.push_back(j < text.size() ? static_cast<double>(static_cast<signed char>(text[j])) : 32.0);
    if (!WriteDoubles(values)) return false;
  }
  return true;
}

// Columns left of the first data cell and rows above it are the identifiers. With the first cell
// at column 3, row 2, the file holds DATA, OBSID1, OBSID2 and VARID1, which FindIdentifierLayout
// recognises on reading.
int MatFile::Write(WriteSpreadSheetData* source) {
  if (m_nStatus) return m_nStatus;
  if (m_nOpenMode != 2) return m_nStatus = StatusWrongMode;
  const int rows = source->GetNumberOfRows();
  const int columns = source->GetNumberOfColumns();
  int firstColumn = 0, firstRow = 0;
  if (!source->GetFirstDataCell(&firstColumn, &firstRow) || firstColumn < 1 || firstRow < 1)
    return m_nStatus = StatusCannotExport;
  // Checked before a byte is written: a text would come back as a missing
  // value, the file read as the list without it. The empty file the open
  // made goes, so that no file that is not the list is left under its name.
  for (int c = firstColumn; c <= columns; ++c)
    for (int r = firstRow; r <= rows; ++r)
      if (source->IsString(c, r)) {
        // Closed before it is removed, because Windows does not delete a file that is still open
        // here.
        m_file.close();
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        return m_nStatus = StatusTextInData;
      }
  bool written = WriteData(source, columns, rows, firstColumn, firstRow);
  for (int c = 1; written && c < firstColumn; ++c)
    written = WriteIdentifier(source, c, firstRow, rows, false, "OBSID" + std::to_string(c));
  for (int r = 1; written && r < firstRow; ++r)
    written = WriteIdentifier(source, r, firstColumn, columns, true, "VARID" + std::to_string(r));
  // Output is buffered, so a full disk may show only at the flush or the close; both are checked
  // before success is reported.
  if (written) written = static_cast<bool>(m_file.flush());
  if (written) {
    m_file.close();
    written = !m_file.fail();
  }
  return m_nStatus = written ? 0 : StatusWriteFailed;
}

// ---- Factory ---------------------------------------------------------------

MatFileFactory::MatFileFactory()
    : SprFileFactory("Matlab File", "Matlab Files (*.mat)", "Matlab Files (*.mat)", 1, ".mat\0", true, true, false,
                     false, false) {}

// The name alone settles nothing; Open decides from the file's first bytes.
SprFileFactory::MyKindOfFile MatFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

SpreadsheetFile* MatFileFactory::NewSpreadsheetFile() { return new MatFile; }
