#include "fileimport/CsvFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "fileimport/ImportProgress.h"
#include "fileimport/SpreadsheetData.h"
#include "fileimport/TextEncoding.h"
#include "numeric/containers/TaskTeam.h"
#include "utilities/locale/Locales.h"

namespace {

constexpr std::size_t kCsvFirstLineChars = 1023;
// Progress moves (and Break is looked at) once per this many bytes.
constexpr std::size_t kCsvProgressStep = 1 << 20;
// From this size on a file without quotes is parsed in pieces (CsvPieces).
constexpr std::size_t kCsvPiecesFrom = std::size_t{1} << 22;

// A read-only mapping of a whole file; empty when the file cannot be opened
// or mapped or has no bytes.
class CsvMappedFile {
public:
  explicit CsvMappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
      void* address = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (address != MAP_FAILED) {
        m_data = static_cast<const char*>(address);
        m_size = static_cast<std::size_t>(info.st_size);
        ::madvise(address, m_size, MADV_SEQUENTIAL);
      }
    }
    ::close(fd);
  }
  CsvMappedFile(const CsvMappedFile&) = delete;
  CsvMappedFile& operator=(const CsvMappedFile&) = delete;
  ~CsvMappedFile() {
    if (m_data) ::munmap(const_cast<char*>(m_data), m_size);
  }
  const char* Data() const { return m_data; }
  std::size_t Size() const { return m_size; }
  // Gives back the pages of the file before p: the file's bytes count in
  // the process's resident memory as long as they stay mapped, and a read
  // passes over each byte once (a later pass reads them in again).
  void ReleaseBefore(const char* p) const {
    if (!m_data || p <= m_data) return;
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = static_cast<std::size_t>(p - m_data) / page * page;
    if (length > 0) ::madvise(const_cast<char*>(m_data), length, MADV_DONTNEED);
  }

private:
  const char* m_data = nullptr;
  std::size_t m_size = 0;
};

// The first-line check: false for a byte that is neither printable ASCII
// (other than '#') nor part of valid UTF-8, and then refused tells where.
// hasSemicolon tells whether the checked part holds a semicolon.
bool CsvFirstLineAcceptable(const unsigned char* p, const unsigned char* end, bool& hasSemicolon,
                            const unsigned char*& refused) {
  hasSemicolon = false;
  refused = nullptr;
  std::size_t copied = 0;
  while (p < end && copied < kCsvFirstLineChars) {
    const unsigned char c = *p;
    if (c == '\r') {
      ++p;
      continue;
    }
    if (c == '\n' || c == 0 || c == 0xFF) break;
    if (c == '\t') {
      if (copied + 3 > kCsvFirstLineChars) break;
      copied += 3;
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = textencoding::Utf8SequenceLength(p, end);
      if (length == 0) return refused = p, false;
      if (copied + length > kCsvFirstLineChars) break;
      copied += length;
      p += length;
      continue;
    }
    if (c < 0x20 || c > 0x7E || c == '#') return refused = p, false;
    if (c == ';') hasSemicolon = true;
    ++copied;
    ++p;
  }
  return true;
}

// The parse state and the grammar over one delimiter. Fields are stored in
// the sink as soon as they are recognised; nothing is undone when a later
// byte fails the parse, which is why each attempt starts by clearing the
// sink.
class CsvParser {
public:
  CsvParser(ReadSpreadSheetData* sink, ImportProgress* progress, std::function<void(const char*)> passed)
      : m_sink(sink), m_progress(progress), m_passed(std::move(passed)) {
    m_sink->SetDataSize(1, 1);
  }

  enum Outcome { Parsed, Failed, Cancelled };

  Outcome Parse(const char* begin, const char* end, char delimiter, int rowEstimate) {
    m_column = m_row = m_columnCount = m_rowCount = 1;
    m_rowEstimate = rowEstimate;
    m_endsWithLineEnd = false;
    m_sink->SetDataSize(1, 1);
    m_sink->Set(1, 1, "");
    BuildClasses(delimiter);
    m_delimiter = delimiter;
    m_begin = begin;
    m_nextProgress = kCsvProgressStep;
    if (m_progress) m_progress->SetRange(0.0f, static_cast<float>(end - begin));

    const char* p = begin;
    ParseRecord(p, end);
    while (p < end && (*p == '\r' || *p == '\n')) {
      p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
      if (p == end) m_endsWithLineEnd = true;
      if (static_cast<std::size_t>(p - begin) >= m_nextProgress) {
        m_nextProgress += kCsvProgressStep;
        if (m_passed) m_passed(p);
        if (m_progress && !m_progress->Set(static_cast<float>(p - begin))) return Cancelled;
      }
      ParseRecord(p, end);
    }
    m_stoppedAt = p;
    return p == end ? Parsed : Failed;
  }

  // Where the last parse stopped short of the end of the file.
  const char* StoppedAt() const { return m_stoppedAt; }
  int Columns() const { return m_columnCount; }
  int Rows() const { return m_endsWithLineEnd ? m_rowCount - 1 : m_rowCount; }

private:
  enum CharClass : unsigned char { Other = 0, Text = 1, Delimiter = 2, LineEnd = 3, Quote = 4 };

  void BuildClasses(char delimiter) {
    for (int c = 0; c < 256; ++c) {
      CharClass k = Other;
      if ((c >= 0x20 && c <= 0x7E) || c >= 0x80) k = Text;
      if (c == '#') k = Other;
      if (c == '"') k = Quote;
      if (c == '\r' || c == '\n') k = LineEnd;
      m_classes[c] = k;
    }
    m_classes[static_cast<unsigned char>(delimiter)] = Delimiter;
  }

  CharClass ClassOf(char c) const { return static_cast<CharClass>(m_classes[static_cast<unsigned char>(c)]); }

  void ParseRecord(const char*& p, const char* end) {
    ParseField(p, end);
    while (p < end && *p == m_delimiter) {
      ++p;
      ParseField(p, end);
    }
    m_column = 1;
    ++m_row;
  }

  void ParseField(const char*& p, const char* end) {
    if (p < end && *p == '"') {
      // Quoted: text, delimiters, line ends and doubled quotes up to the
      // closing quote; without one the field is an empty unquoted one here.
      m_field.clear();
      const char* q = p + 1;
      while (q < end) {
        const CharClass k = ClassOf(*q);
        if (k == Quote) {
          if (q + 1 < end && q[1] == '"') {
            m_field.push_back('"');
            q += 2;
            continue;
          }
          break;
        }
        if (k == Other) break;
        m_field.push_back(*q);
        ++q;
      }
      if (q < end && *q == '"') {
        p = q + 1;
        m_field.push_back('\0');
        StoreField(m_field.data(), m_field.size() - 1);
        return;
      }
      StoreField("", 0);
      return;
    }
    const char* start = p;
    while (p < end && ClassOf(*p) == Text) ++p;
    const std::size_t length = static_cast<std::size_t>(p - start);
    if (length == 0) {
      StoreField("", 0);
      return;
    }
    m_field.assign(start, p);
    m_field.push_back('\0');
    StoreField(m_field.data(), length);
  }

  void StoreField(const char* text, std::size_t length) {
    if (m_row > m_rowCount && m_column == 1) {
      ++m_rowCount;
      if (m_sink->GetNumberOfRows() < m_row)
        m_sink->SetDataSize(m_columnCount, std::max(m_rowCount, m_rowEstimate));
    }
    if (m_sink->GetNumberOfColumns() < m_column) {
      ++m_columnCount;
      m_sink->SetDataSize(m_columnCount, m_rowCount == 1 ? 1 : std::max(m_rowCount, m_rowEstimate));
    }
    if (length > 0) m_sink->Set(m_column, m_row, text);
    ++m_column;
  }

  ReadSpreadSheetData* m_sink;
  ImportProgress* m_progress;
  std::function<void(const char*)> m_passed;  // told of the bytes passed, now and then
  int m_column = 1;
  int m_row = 1;
  int m_columnCount = 1;
  int m_rowCount = 1;
  int m_rowEstimate = -1;
  bool m_endsWithLineEnd = false;
  char m_delimiter = ',';
  const char* m_begin = nullptr;
  const char* m_stoppedAt = nullptr;
  std::size_t m_nextProgress = 0;
  std::vector<char> m_field;
  unsigned char m_classes[256] = {};
};

// A large file without quotes is parsed in pieces on the thread team: each
// piece starts at a line start, so its records are whole, and without a
// quote no record spans a line end. A first pass counts the records and
// fields of every piece (and finds whether the delimiter parses the file at
// all); the sink then lays the whole table out and the pieces set their
// rows at once. A file with quotes, or one the delimiter does not parse,
// goes through CsvParser as before.
class CsvPieces {
public:
  CsvPieces(const char* begin, const char* end, char delimiter) : m_delimiter(delimiter) {
    for (int c = 0; c < 256; ++c) m_classes[c] = ((c >= 0x20 && c <= 0x7E) || c >= 0x80) ? Text : Stop;
    m_classes[static_cast<unsigned char>('#')] = Stop;
    m_classes[static_cast<unsigned char>('"')] = Stop;
    m_classes[static_cast<unsigned char>('\r')] = LineEnd;
    m_classes[static_cast<unsigned char>('\n')] = LineEnd;
    m_classes[static_cast<unsigned char>(delimiter)] = Delimiter;
    const std::size_t size = static_cast<std::size_t>(end - begin);
    const std::size_t count = std::max<std::size_t>(1, size / kCsvPieceBytes);
    m_starts.push_back(begin);
    for (std::size_t k = 1; k < count; ++k) {
      const char* from = std::max(begin + size / count * k, m_starts.back());
      const void* lineFeed = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
      if (lineFeed == nullptr) break;
      const char* start = static_cast<const char*>(lineFeed) + 1;
      if (start >= end) break;
      if (start > m_starts.back()) m_starts.push_back(start);
    }
    m_starts.push_back(end);
    m_records.assign(Count(), 0);
    m_widths.assign(Count(), 0);
    m_fields.assign(Count(), 0);
  }

  int Count() const { return static_cast<int>(m_starts.size()) - 1; }

  // The first pass: false when a byte of the piece stops the parse here (a
  // quote, '#' or a control character).
  bool Measure(int piece) {
    const char* const first = m_starts[static_cast<std::size_t>(piece)];
    const char* const end = m_starts[static_cast<std::size_t>(piece) + 1];
    const char* p = first;
    long long records = 0, allFields = 0;
    int fields = 1, widest = 0;
    // A line end ends a record, a line feed right after a carriage return
    // none of its own.
    const auto lineEnd = [&](const char* at) {
      if (*at == '\n' && at > first && at[-1] == '\r') return;
      ++records;
      widest = std::max(widest, fields);
      allFields += fields;
      fields = 1;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time: most hold neither a line end nor a byte that
    // stops the pieces, and only their delimiters are counted.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i delimiter = _mm_set1_epi8(m_delimiter);
    for (; end - p >= 16; p += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i special = NonTextBytes(bytes);
      const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn))));
      const unsigned delimiters = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, delimiter)));
      if ((static_cast<unsigned>(_mm_movemask_epi8(special)) & ~(ends | delimiters)) != 0) return false;
      if (ends == 0) {
        // A few delimiters at most: counted one by one, as the baseline
        // instructions have no population count.
        for (unsigned rest = delimiters; rest != 0; rest &= rest - 1) ++fields;
        continue;
      }
      for (unsigned marks = ends | delimiters; marks != 0; marks &= marks - 1) {
        const int bit = __builtin_ctz(marks);
        if ((delimiters >> bit & 1) != 0)
          ++fields;
        else
          lineEnd(p + bit);
      }
    }
#endif
    for (; p < end; ++p) {
      const unsigned char c = m_classes[static_cast<unsigned char>(*p)];
      if (c == Text) continue;
      if (c == Delimiter) {
        ++fields;
        continue;
      }
      if (c != LineEnd) return false;
      lineEnd(p);
    }
    // The file's last record need not end with a line end.
    if (end > first && m_classes[static_cast<unsigned char>(end[-1])] != LineEnd) {
      ++records;
      widest = std::max(widest, fields);
      allFields += fields;
    }
    m_records[static_cast<std::size_t>(piece)] = records;
    m_widths[static_cast<std::size_t>(piece)] = widest;
    m_fields[static_cast<std::size_t>(piece)] = allFields;
    return true;
  }

  // After every piece was measured: whether the rectangle of the widest
  // line by the records is far larger than the fields the file has (one
  // long line over short ones). Such a table is not laid out at once: the
  // sink gets the fields one by one and judges the extent by what it held.
  bool FarEmptierThanItsExtent(int columns, int rows) const {
    long long fields = 0;
    for (long long n : m_fields) fields += n;
    const long long spanned = static_cast<long long>(columns) * rows;
    return spanned > kCsvEagerCells && spanned > kCsvMostCellsPerField * fields;
  }

  // After every piece was measured: the extent of the table and the first
  // row of every piece. False when the table cannot be addressed by int.
  bool Extent(int& columns, int& rows) {
    long long total = 0;
    columns = 1;
    m_firstRows.assign(Count(), 0);
    for (int k = 0; k < Count(); ++k) {
      m_firstRows[static_cast<std::size_t>(k)] = total + 1;
      total += m_records[static_cast<std::size_t>(k)];
      columns = std::max(columns, m_widths[static_cast<std::size_t>(k)]);
    }
    if (total < 1 || total >= 0x7FFFFFFF) return false;
    rows = static_cast<int>(total);
    return true;
  }

  // The second pass: the piece's fields into the sink, row by row; stops
  // early (false) once stop is set.
  bool Store(int piece, ReadSpreadSheetData* sink, const std::atomic<bool>& stop) const {
    const char* p = m_starts[static_cast<std::size_t>(piece)];
    const char* end = m_starts[static_cast<std::size_t>(piece) + 1];
    int row = static_cast<int>(m_firstRows[static_cast<std::size_t>(piece)]);
    // A record's fields go to the sink in one call: the sink finds the
    // record's row once, not once for every cell.
    std::vector<std::string_view> fields;
    fields.reserve(64);
    while (p < end) {
      const char* start = p;
      p = SkipText(p, end);
      fields.emplace_back(start, static_cast<std::size_t>(p - start));
      if (p == end) break;
      if (*p == m_delimiter) {
        ++p;
        continue;
      }
      p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
      sink->SetRowTexts(row, fields.data(), static_cast<int>(fields.size()));
      fields.clear();
      if ((++row & 4095) == 0 && stop.load(std::memory_order_relaxed)) return false;
    }
    if (!fields.empty()) sink->SetRowTexts(row, fields.data(), static_cast<int>(fields.size()));
    return true;
  }

  const char* Start(int piece) const { return m_starts[static_cast<std::size_t>(piece)]; }

#if defined(__SSE2__)
  // The bytes of sixteen that can be no text: control characters (line
  // ends and a tab among them), delete, '#' and '"'.
  static __m128i NonTextBytes(__m128i bytes) {
    __m128i special = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(0x1F)), bytes);
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
    special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('#')));
    return _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
  }
#endif

  // The first byte from p on that is not text (end when there is none),
  // sixteen bytes at a time where the machine has the instructions: every
  // byte of the file passes here twice.
  const char* SkipText(const char* p, const char* end) const {
#if defined(__SSE2__)
    const __m128i delimiter = _mm_set1_epi8(m_delimiter);
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i stop = _mm_or_si128(NonTextBytes(bytes), _mm_cmpeq_epi8(bytes, delimiter));
      const int mask = _mm_movemask_epi8(stop);
      if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
      p += 16;
    }
#endif
    while (p < end && m_classes[static_cast<unsigned char>(*p)] == Text) ++p;
    return p;
  }

private:
  static constexpr std::size_t kCsvPieceBytes = std::size_t{1} << 21;
  // As the program's sheet judges a held table's extent.
  static constexpr long long kCsvEagerCells = 1LL << 22;
  static constexpr long long kCsvMostCellsPerField = 8;
  enum PieceClass : unsigned char { Stop = 0, Text = 1, Delimiter = 2, LineEnd = 3 };

  char m_delimiter;
  unsigned char m_classes[256] = {};
  std::vector<const char*> m_starts;
  std::vector<long long> m_records;
  std::vector<int> m_widths;
  std::vector<long long> m_fields;
  std::vector<long long> m_firstRows;
};

enum class CsvPiecesOutcome { NotTaken, Parsed, Cancelled };

// Parses [begin, end) in pieces when the whole of it parses with the
// delimiter and the sink takes rows from several threads; NotTaken leaves
// the sink as it was.
CsvPiecesOutcome ParseInPieces(const char* begin, const char* end, char delimiter, ReadSpreadSheetData* sink,
                               ImportProgress* progress, const std::function<void(const char*)>& passed,
                               int& columns, int& rows) {
  CsvPieces pieces(begin, end, delimiter);
  std::atomic<bool> stop{false};
  NCMultiThreading::RunTasks(pieces.Count(), [&](int k) {
    if (!stop.load(std::memory_order_relaxed) && !pieces.Measure(k)) stop = true;
  });
  // The first pass read every page in; they are read again piece by piece.
  if (passed) passed(end);
  if (stop || !pieces.Extent(columns, rows) || pieces.FarEmptierThanItsExtent(columns, rows))
    return CsvPiecesOutcome::NotTaken;
  if (!sink->LayOutForParallelRows(columns, rows)) return CsvPiecesOutcome::NotTaken;

  // Progress and Break belong to the thread that started the read; the
  // others learn of a break through stop.
  const std::thread::id caller = std::this_thread::get_id();
  if (progress) progress->SetRange(0.0f, static_cast<float>(end - begin));
  std::mutex doneLock;
  std::vector<char> done(static_cast<std::size_t>(pieces.Count()), 0);
  int contiguous = 0;
  std::atomic<long long> bytesDone{0};
  NCMultiThreading::RunTasks(pieces.Count(), [&](int k) {
    if (stop.load(std::memory_order_relaxed) || !pieces.Store(k, sink, stop)) return;
    bytesDone += pieces.Start(k + 1) - pieces.Start(k);
    {
      // The pages of the pieces done from the start on are given back.
      std::lock_guard<std::mutex> lock(doneLock);
      done[static_cast<std::size_t>(k)] = 1;
      const int before = contiguous;
      while (contiguous < pieces.Count() && done[static_cast<std::size_t>(contiguous)]) ++contiguous;
      if (contiguous > before && passed) passed(pieces.Start(contiguous));
    }
    if (progress && std::this_thread::get_id() == caller && !progress->Set(static_cast<float>(bytesDone.load())))
      stop = true;
  });
  return stop ? CsvPiecesOutcome::Cancelled : CsvPiecesOutcome::Parsed;
}


// Why a parse stopped at a byte, and on which line and character: the text
// an analyst needs to find and mend the place in the file.
std::string CsvDescribeByte(unsigned char c) {
  if (c == '#') return std::string("the character '#'");
  if (c == '\t') return std::string("a tab character");
  char code[48];
  if (c >= 0x80) {
    std::snprintf(code, sizeof code, "a byte that is not UTF-8 (0x%02X)", c);
    return std::string(code);
  }
  std::snprintf(code, sizeof code, "a control character (byte 0x%02X)", c);
  return std::string(code);
}

std::string DescribeCsvStop(const char* begin, const char* end, const char* at, char delimiter) {
  int line = 1;
  const char* lineStart = begin;
  for (const char* p = begin; p < at; ++p) {
    if (*p == '\n' || (*p == '\r' && (p + 1 >= end || p[1] != '\n'))) {
      ++line;
      lineStart = p + 1;
    }
  }
  const auto fieldStartsAt = [&](const char* p) {
    return p == lineStart || p[-1] == delimiter || p[-1] == '\n' || p[-1] == '\r';
  };
  const auto describeByte = CsvDescribeByte;
  std::string reason;
  const char* where = at;
  if (*at == '"' && fieldStartsAt(at)) {
    // A quoted field that is not closed, or that holds a byte no field may.
    const char* q = at + 1;
    while (q < end) {
      const unsigned char c = static_cast<unsigned char>(*q);
      if (c == '"') {
        if (q + 1 < end && q[1] == '"') {
          q += 2;
          continue;
        }
        break;
      }
      if (c == '#' || c == '\t' || c == 0x7F || (c < 0x20 && c != '\r' && c != '\n')) break;
      ++q;
    }
    if (q >= end) {
      reason = "a quoted field is not closed";
    } else {
      reason = describeByte(static_cast<unsigned char>(*q)) + " in a quoted field";
      where = q;
      for (const char* p = at; p < q; ++p) {
        if (*p == '\n' || (*p == '\r' && (p + 1 >= end || p[1] != '\n'))) {
          ++line;
          lineStart = p + 1;
        }
      }
    }
  } else if (*at == '"') {
    reason = "a double quote inside a field that does not begin with one";
  } else if (at > begin && at[-1] == '"' && at - 1 != lineStart) {
    reason = "text after the closing quote of a quoted field";
  } else {
    reason = describeByte(static_cast<unsigned char>(*at));
  }
  char place[64];
  std::snprintf(place, sizeof place, "Line %d, character %d: ", line, static_cast<int>(where - lineStart) + 1);
  return place + reason + ".";
}

}  // namespace

void CsvFile::GetErrorMessage(char* buffer, unsigned size) {
  switch (m_nStatus) {
    case StatusNoDelimiterParses:
      CopyText(buffer, size, m_failure.empty() ? "Failed to read file." : ("Failed to read file. " + m_failure).c_str());
      return;
    case StatusCannotWrite: CopyText(buffer, size, "Can not write csv files."); return;
    case StatusNoData: CopyText(buffer, size, "The file contains no data."); return;
    case StatusNotCsv:
      CopyText(buffer, size,
               ("The file is not a correct .csv file. It contains non printable characters or #." +
                (m_failure.empty() ? std::string() : " " + m_failure)).c_str());
      return;
    default: SpreadsheetFile::GetErrorMessage(buffer, size);
  }
}

int CsvFile::Open(bool read, const char* path, OvImportOpenOptions*) {
  if (!read) {
    m_nStatus = StatusCannotWrite;
    return m_nStatus;
  }
  m_path = path ? path : "";
  return m_nStatus;
}

int CsvFile::EstablishSize() {
  m_nColumns = 1;
  m_nRows = 1;
  return m_nStatus;
}

std::string CsvFile::CandidateDelimiters(bool firstLineHasSemicolon) {
  std::string candidates = firstLineHasSemicolon ? ";," : ",";
  const char listSeparator = Locales::GetDecimalSeparator() == Locales::DecComma ? ';' : ',';
  if (candidates.find(listSeparator) == std::string::npos) candidates.push_back(listSeparator);
  return candidates;
}

int CsvFile::Read(ReadSpreadSheetData* sink) {
  const CsvMappedFile file(m_path);
  if (!file.Data()) {
    m_nStatus = StatusNoData;
    return m_nStatus;
  }
  return ReadBytes(file.Data(), file.Size(), sink, [&file](const char* p) { file.ReleaseBefore(p); });
}

int CsvFile::ReadBytes(const char* data, std::size_t size, ReadSpreadSheetData* sink,
                       const std::function<void(const char*)>& passed) {
  if (!data || size == 0 || !sink) {
    m_nStatus = StatusNoData;
    return m_nStatus;
  }
  const char* begin = data;
  const char* end = data + size;
  m_failure.clear();
  m_warning.clear();
  // A UTF-8 byte-order mark is not part of the first cell.
  if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
      static_cast<unsigned char>(data[2]) == 0xBF)
    begin += 3;
  // A file that is not UTF-8 was written in a single-byte code page: read
  // as Latin-1, its accented names and texts are kept instead of refused
  // (first line) or stored as broken text (later lines).
  std::string converted;
  std::function<void(const char*)> passedOver = passed;
  if (!textencoding::IsUtf8(reinterpret_cast<const unsigned char*>(begin), reinterpret_cast<const unsigned char*>(end))) {
    converted = textencoding::Latin1ToUtf8(std::string_view(begin, static_cast<std::size_t>(end - begin)));
    if (passed) passed(end);  // the file's own bytes are read no more
    passedOver = {};
    begin = converted.data();
    end = converted.data() + converted.size();
    m_warning = textencoding::kReadAsLatin1;
  }
  bool hasSemicolon = false;
  const unsigned char* refused = nullptr;
  if (!CsvFirstLineAcceptable(reinterpret_cast<const unsigned char*>(begin),
                              reinterpret_cast<const unsigned char*>(end), hasSemicolon, refused)) {
    if (refused) {
      const int character = static_cast<int>(refused - reinterpret_cast<const unsigned char*>(begin)) + 1;
      m_failure = "Line 1, character " + std::to_string(character) + ": " + CsvDescribeByte(*refused) + ".";
    }
    m_nStatus = StatusNotCsv;
    return m_nStatus;
  }
  m_nStatus = 0;
  auto* table = dynamic_cast<SpreadsheetData*>(sink);
  CsvParser parser(sink, table ? table->GetProgress() : nullptr, passedOver);

  const std::string delimiters = CandidateDelimiters(hasSemicolon);
  if (static_cast<std::size_t>(end - begin) >= kCsvPiecesFrom) {
    int columns = 0, rows = 0;
    const CsvPiecesOutcome outcome = ParseInPieces(begin, end, delimiters.front(), sink,
                                                   table ? table->GetProgress() : nullptr, passedOver, columns, rows);
    if (outcome == CsvPiecesOutcome::Cancelled) {
      m_nStatus = StatusAbortedByUser;
      return m_nStatus;
    }
    if (outcome == CsvPiecesOutcome::Parsed) {
      sink->SetDataSize(columns, rows);
      return m_nStatus;
    }
  }
  long long lineFeeds = 0;
  for (const char* p = begin; (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
       ++p)
    ++lineFeeds;
  const int rowEstimate = static_cast<int>(std::min<long long>(lineFeeds + 1, 0x7FFFFFFF));
  if (passedOver) passedOver(end);

  // The delimiter that parsed furthest is taken as the file's own: where it
  // stopped is the place the message names.
  const char* furthest = nullptr;
  char furthestDelimiter = delimiters.front();
  for (const char delimiter : delimiters) {
    const CsvParser::Outcome outcome = parser.Parse(begin, end, delimiter, rowEstimate);
    if (outcome == CsvParser::Cancelled) {
      m_nStatus = StatusAbortedByUser;
      return m_nStatus;
    }
    if (outcome == CsvParser::Parsed) {
      sink->SetDataSize(parser.Columns(), parser.Rows());
      return m_nStatus;
    }
    if (!furthest || parser.StoppedAt() > furthest) {
      furthest = parser.StoppedAt();
      furthestDelimiter = delimiter;
    }
  }
  if (furthest && furthest < end) m_failure = DescribeCsvStop(begin, end, furthest, furthestDelimiter);
  m_nStatus = StatusNoDelimiterParses;
  return m_nStatus;
}

CsvFileFactory::CsvFileFactory()
    : SprFileFactory("CSV File", "CSV Files (*.csv)", nullptr, 1, ".csv\0", false, true, false, true, true) {}

SprFileFactory::MyKindOfFile CsvFileFactory::IsMyKindOfFile(const char*) { return CannotTell; }

SpreadsheetFile* CsvFileFactory::NewSpreadsheetFile() { return new CsvFile; }
