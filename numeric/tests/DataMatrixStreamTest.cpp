// The "NCDM" record: round trips, older versions, refusals and damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "numeric/tests/DataMatrixTestSupport.h"
#include "numeric/tests/MatrixKernelTestSupport.h"
#include "numeric/tests/RecordTestSupport.h"
#include "streams/persist/StreamDirectory.h"
#include "utilities/bytestream/ByteStream.h"

namespace {

using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Table;
using matrixtest::Vec;
using recordtest::ReadFrom;
using recordtest::TagRecord;
using recordtest::Written;
typedef NCDataMatrix<float> FM;
typedef std::vector<std::vector<float>> Tbl;

std::string Int32(std::int32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

// An older inline record: counts, then whole row and count objects.
std::string Inline(short version, const FM& m, std::int32_t rows, std::int32_t columns, std::int32_t total) {
  std::ostringstream out(std::ios::binary);
  out << TagRecord("NCDM", version) << TagRecord("USB", 1);
  if (version == 2) WriteBinaryString("whatever", out);
  out << Int32(rows) << Int32(columns) << Int32(total);
  for (const NCDataVector<float>& row : m) out << row;
  NCIntegralVector<int, -99> counts;
  for (int j = 1; j <= m.SizeColumns(); ++j) counts.push_back(m.GetColumnMisVal(j));
  out << counts;
  return out.str();
}

// A version-4 record assembled entry by entry, to leave some out or spoil them.
struct Record {
  bool withRows = true, withCounts = true, withTotal = true;
  std::int32_t rows, columns, total;
  std::vector<NCDataVector<float>> rowObjects;
  // Rows (counted from 0) stored as these bytes in place of their own record.
  std::vector<std::pair<std::size_t, std::string>> rowBytes;
  NCIntegralVector<int, -99> counts;

  // The record behind the bytes before (a directory's offsets count from
  // the start of the stream).
  std::string Bytes(const std::string& before = std::string()) const {
    std::ostringstream out(std::ios::binary);
    out << before << TagRecord("NCDM", 4) << TagRecord("USB", 1);
    OutputStreamDirectory dir(out, 5);
    WriteFourBytes(&rows, 1, dir.GetOutput(0));
    WriteFourBytes(&columns, 1, dir.GetOutput(1));
    if (withTotal) WriteFourBytes(&total, 1, dir.GetOutput(2));
    if (withRows && !rowObjects.empty()) {
      std::ostream& entry = dir.GetOutput(3);
      for (std::size_t k = 0; k < rowObjects.size(); ++k) {
        const auto own = std::find_if(rowBytes.begin(), rowBytes.end(), [k](const auto& b) { return b.first == k; });
        if (own == rowBytes.end())
          entry << rowObjects[k];
        else
          entry << own->second;
      }
    }
    if (withCounts) dir.GetOutput(4) << counts;
    dir.Close();
    return out.str();
  }
};

Record Of(const FM& m) {
  Record r;
  r.rows = m.SizeRows();
  r.columns = m.SizeColumns();
  r.total = m.GetNumMisVal();
  for (const auto& row : m) r.rowObjects.push_back(row);
  for (int j = 1; j <= m.SizeColumns(); ++j) r.counts.push_back(m.GetColumnMisVal(j));
  return r;
}

// Rows enough for the row room to grow many times while the matrix is
// read, with a missing cell now and then.
FM Tall(int rows) {
  FM m(rows, 2, 0.0f);
  for (int i = 1; i <= rows; ++i) {
    m(i, 1, static_cast<float>(i));
    m(i, 2, i % 97 == 0 ? M : 0.5f * static_cast<float>(i));
  }
  return m;
}

struct NamedMatrix {
  const char* name;
  FM matrix;
};

// check(team) with threading off (team 1) and on a team of four.
template <typename Check>
void OnOneThreadAndATeam(Check check) {
  for (int team : {1, 4}) {
    if (team == 1)
      kerneltest::ThreadingGuard::Single();
    else
      kerneltest::ThreadingGuard::Team(team);
    check(team);
  }
}

TEST(DataMatrixStream, RoundTripsOfEveryShape) {
  const NamedMatrix cases[] = {
      {"3 x 2 with a missing cell", Make<float>({{1, 2}, {M, 4}, {5, 6}})},
      {"0 x 0", FM()},
      {"0 x 3", FM(0, 3, 0.0f)},
      {"2 x 0", FM(2, 0, 0.0f)},
      {"all missing", FM(2, 3, M)},
      // Tall enough for the row room to grow many times while it is read.
      {"7,001 x 2", Tall(7001)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Written(c.matrix);
    FM back = Make<float>({{9}});
    ASSERT_TRUE(ReadFrom(bytes, back));
    EXPECT_TRUE(back == c.matrix);
    EXPECT_EQ(back.SizeRows(), c.matrix.SizeRows());
    EXPECT_EQ(back.SizeColumns(), c.matrix.SizeColumns());
    ExpectCountsExact(back);
    EXPECT_EQ(back.end() - back.begin(), c.matrix.SizeRows());
    EXPECT_EQ(back.GetUStreamVersionNumber(), 4);
  }
  const NCDataMatrix<double> d = Make<double>({{1.5, -99}, {2.25, 3}});
  NCDataMatrix<double> dBack;
  ASSERT_TRUE(ReadFrom(Written(d), dBack));
  EXPECT_TRUE(dBack == d);
  EXPECT_EQ(FM::GetMyUStreamVersionNumber(), 4);
}

// The rows' records are formed in memory by batches, on the team's threads
// when there are several: the bytes are those of the rows written one by
// one, behind other bytes of the stream or at its start, for tables of one
// batch and of several (a wide one, a tall narrow one), with missing cells.
TEST(DataMatrixStream, RowsWrittenByBatchesGiveTheBytesOfOneByOne) {
  kerneltest::ThreadingGuard guard;
  const NamedMatrix cases[] = {
      {"300 x 700", kerneltest::RandomMatrix<float>(300, 700, 0.01, 3)},
      {"7001 x 3", kerneltest::RandomMatrix<float>(7001, 3, 0.05, 4)},
      // Formed by rounds of chunks on a team.
      {"40001 x 3", kerneltest::RandomMatrix<float>(40001, 3, 0.05, 9)},
      {"1 x 5", kerneltest::RandomMatrix<float>(1, 5, 0.2, 5)},
      // Rows long enough to be written straight from the rows.
      {"40 x 1500", kerneltest::RandomMatrix<float>(40, 1500, 0.01, 6)},
      {"2 x 9", kerneltest::RandomMatrix<float>(2, 9, 0.1, 7)},
      {"3 x 9", kerneltest::RandomMatrix<float>(3, 9, 0.1, 8)},
  };
  OnOneThreadAndATeam([&](int team) {
    for (const auto& c : cases) {
      for (const std::string& before : {std::string(), std::string("seventeen bytes..")}) {
        SCOPED_TRACE(testing::Message() << c.name << ", team " << team << ", " << before.size() << " bytes before");
        std::ostringstream out(std::ios::binary);
        out << before << c.matrix;
        ASSERT_TRUE(out.good());
        const std::string want = Of(c.matrix).Bytes(before);
        ASSERT_EQ(out.str().size(), want.size());
        EXPECT_TRUE(out.str() == want);
        if (before.empty()) {
          FM back;
          ASSERT_TRUE(ReadFrom(out.str(), back));
          EXPECT_TRUE(back == c.matrix);
        }
      }
    }
  });
}

// A stream in memory whose put area is a window of a fixed size over its
// bytes, as a stream kept in blocks has: a record that does not fit the
// window's rest is written over its end, and a seek moves the window.
class WindowBuffer : public std::streambuf {
public:
  explicit WindowBuffer(std::size_t window) : m_window(window) { Open(0); }
  std::string Bytes() {
    Sync();
    return m_bytes.substr(0, m_end);
  }

protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    Open(Sync());
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    const std::size_t here = Sync();
    const off_type base = dir == std::ios_base::beg ? 0 : static_cast<off_type>(dir == std::ios_base::end ? m_end : here);
    return seekpos(pos_type(base + off), which);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    Sync();
    const off_type wanted = static_cast<off_type>(position);
    if ((which & std::ios_base::out) == 0 || wanted < 0 || static_cast<std::size_t>(wanted) > m_end)
      return pos_type(off_type(-1));
    Open(static_cast<std::size_t>(wanted));
    return position;
  }

private:
  // The put position; the furthest byte written brought up to it.
  std::size_t Sync() {
    const std::size_t here = m_start + static_cast<std::size_t>(pptr() - pbase());
    m_end = std::max(m_end, here);
    return here;
  }
  // The window holding position at (the next one at its end), put there.
  void Open(std::size_t at) {
    m_start = at / m_window * m_window;
    if (m_bytes.size() < m_start + m_window) m_bytes.resize(m_start + m_window);
    setp(m_bytes.data() + m_start, m_bytes.data() + m_start + m_window);
    pbump(static_cast<int>(at - m_start));
  }
  std::size_t m_window, m_start = 0, m_end = 0;
  std::string m_bytes;
};

// The rows' records formed in the stream's own buffer where it is large,
// by the team or by one thread, and written through the stream where a
// record goes over the buffer's end; gathered beside a small buffer. The
// bytes are those of the rows written one by one in every case.
TEST(DataMatrixStream, RowsFormedInTheStreamsBufferGiveTheBytesOfOneByOne) {
  kerneltest::ThreadingGuard guard;
  const NamedMatrix cases[] = {
      {"40001 x 3", kerneltest::RandomMatrix<float>(40001, 3, 0.05, 11)},
      {"3000 x 50", kerneltest::RandomMatrix<float>(3000, 50, 0.02, 12)},
      // Records just short of 4 KiB, gathered beside a small buffer.
      {"200 x 1000", kerneltest::RandomMatrix<float>(200, 1000, 0.01, 13)},
      // Records written from their rows beside a small buffer.
      {"150 x 1100", kerneltest::RandomMatrix<float>(150, 1100, 0.01, 14)},
  };
  // Large windows of an odd size, so that records go over their ends, a
  // window of a few records, and one of less than a record.
  const std::size_t windows[] = {(std::size_t{1} << 17) + 37, (std::size_t{1} << 20) + 5, std::size_t{1} << 16, 1000};
  OnOneThreadAndATeam([&](int team) {
    for (const auto& c : cases)
      for (std::size_t window : windows)
        for (const std::string& before : {std::string(), std::string("seventeen bytes..")}) {
          SCOPED_TRACE(testing::Message() << c.name << ", team " << team << ", window " << window << ", "
                                          << before.size() << " bytes before");
          WindowBuffer buffer(window);
          std::ostream out(&buffer);
          out << before << c.matrix;
          ASSERT_TRUE(out.good());
          const std::string got = buffer.Bytes();
          const std::string want = Of(c.matrix).Bytes(before);
          ASSERT_EQ(got.size(), want.size());
          EXPECT_TRUE(got == want);
        }
  });
}

TEST(DataMatrixStream, LayoutOfTheHeadAndTheEmptyMatrix) {
  const std::string one = Written(Make<float>({{1, M}}));
  EXPECT_EQ(one.substr(0, 15), TagRecord("NCDM", 4) + TagRecord("USB", 1));
  // Directory of capacity 5; entry 2 holds the total 1.
  EXPECT_EQ(one.substr(15, 2), "xA");
  EXPECT_EQ(one.substr(15 + 2, 4), std::string("\x05\x00\x05\x00", 4));
  EXPECT_EQ(one.substr(15 + 40 + 8, 4), Int32(1));
  // Without rows the directory holds entries 0, 1, 2 and 4 only.
  const std::string empty = Written(FM());
  EXPECT_EQ(empty.substr(15 + 2, 4), std::string("\x05\x00\x04\x00", 4));
  EXPECT_EQ(empty.substr(15 + 6, 8), std::string("\x00\x00\x01\x00\x02\x00\x04\x00", 8));
}

TEST(DataMatrixStream, OlderVersionsRead) {
  const FM m = Make<float>({{1, M}, {3, 4}});
  const FM tall = Tall(5003);
  for (short version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    FM back;
    ASSERT_TRUE(ReadFrom(Inline(version, m, 2, 2, 1), back));
    EXPECT_TRUE(back == m);
    ExpectCountsExact(back);
    FM tallBack;
    ASSERT_TRUE(ReadFrom(Inline(version, tall, 5003, 2, tall.GetNumMisVal()), tallBack));
    EXPECT_TRUE(tallBack == tall);
    ExpectCountsExact(tallBack);
  }
}

TEST(DataMatrixStream, NewerVersionIsRefusedAndTheMatrixKept) {
  std::string newer = Written(Make<float>({{1}}));
  newer[6] = 5;
  FM m = Make<float>({{7, M}});
  EXPECT_FALSE(ReadFrom(newer, m));
  EXPECT_EQ(Table(m), (Tbl{{7, M}}));
  ExpectCountsExact(m);
}

TEST(DataMatrixStream, DamagedRecordsFailAndLeaveAnEmptyMatrix) {
  const FM m = Make<float>({{1, M}, {3, 4}});
  const std::string good = Written(m);
  std::vector<std::pair<std::string, std::string>> cases;
  cases.emplace_back("truncated", good.substr(0, good.size() - 6));
  cases.emplace_back("truncated inside the rows", good.substr(0, good.size() / 2));
  {
    Record r = Of(m);
    r.withCounts = false;
    cases.emplace_back("no column counts", r.Bytes());
  }
  {
    Record r = Of(m);
    r.withTotal = false;
    cases.emplace_back("no total", r.Bytes());
  }
  {
    Record r = Of(m);
    r.withRows = false;
    cases.emplace_back("no rows", r.Bytes());
  }
  {
    Record r = Of(m);
    r.rows = std::numeric_limits<std::int32_t>::max();
    cases.emplace_back("claims 2^31 - 1 rows", r.Bytes());
  }
  {
    Record r = Of(m);
    r.rows = std::numeric_limits<std::int32_t>::min();
    cases.emplace_back("claims 2^31 rows", r.Bytes());
  }
  {
    Record r = Of(FM(0, 0, 0.0f));
    r.rows = std::numeric_limits<std::int32_t>::max();
    cases.emplace_back("claims rows without columns or data", r.Bytes());
  }
  {
    Record r = Of(m);
    r.columns = 3;
    cases.emplace_back("rows shorter than the column count", r.Bytes());
  }
  {
    Record r = Of(m);
    r.rowObjects[1] = Vec<float>({3, 4, 5});
    cases.emplace_back("one row of another length", r.Bytes());
  }
  {
    Record r = Of(m);
    r.total = 0;
    cases.emplace_back("total disagrees", r.Bytes());
  }
  {
    Record r = Of(m);
    r.counts(2) = 0;
    r.counts(1) = 1;
    cases.emplace_back("column counts disagree", r.Bytes());
  }
  {
    Record r = Of(m);
    r.counts.push_back(0);
    cases.emplace_back("too many column counts", r.Bytes());
  }
  {
    Record r = Of(m);
    r.columns = -2;
    cases.emplace_back("negative columns", r.Bytes());
  }
  cases.emplace_back("inline rows short", Inline(1, m, 3, 2, 1));
  cases.emplace_back("inline counts disagree", Inline(3, m, 2, 2, 2));
  cases.emplace_back("inline huge rows", Inline(1, m, std::numeric_limits<std::int32_t>::max(), 2, 1));
  {
    const std::string full = Inline(2, m, 2, 2, 1);
    cases.emplace_back("inline truncated in the counts object", full.substr(0, full.size() - 3));
  }
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    FM target = Make<float>({{7, M}});
    EXPECT_FALSE(ReadFrom(bytes, target));
    EXPECT_EQ(target.SizeRows(), 0);
    EXPECT_EQ(target.SizeColumns(), 0);
    EXPECT_EQ(target.GetNumMisVal(), 0);
    ExpectCountsExact(target);
  }
}

// The record of an older row (version 1: size, missing count, cells inline).
std::string OldRowRecord(const NCDataVector<float>& row, std::int32_t missing) {
  std::ostringstream out(std::ios::binary);
  recordtest::WriteHeader(out, "NCDV", 1);
  const std::int32_t size = row.size();
  WriteFourBytes(&size, 1, out);
  WriteFourBytes(&missing, 1, out);
  for (int j = 1; j <= row.size(); ++j) {
    const float x = row[j];
    WriteFourBytes(&x, 1, out);
  }
  return out.str();
}

// A tall matrix's rows are read many records at a time where they repeat
// the first one's layout: a later record of another layout is read by the
// row's own reader, and a damaged one far from the first fails the read as
// it does when read row by row.
TEST(DataMatrixStream, TallTablesReadPastRecordsOfAnotherLayout) {
  const FM m = kerneltest::RandomMatrix<float>(30001, 3, 0.05, 11);
  const auto oldRow = [&m](std::size_t k, std::int32_t missing) {
    return std::make_pair(k, OldRowRecord(m[static_cast<int>(k) + 1], missing));
  };
  const auto missingOf = [&m](std::size_t k) { return m[static_cast<int>(k) + 1].GetNumMisVal(); };
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> rowBytes;
    bool reads;
  };
  const std::size_t far = 25000;
  const Case cases[] = {
      {"as written", {}, true},
      {"an older record far on", {oldRow(far, missingOf(far))}, true},
      {"older records second and last", {oldRow(1, missingOf(1)), oldRow(30000, missingOf(30000))}, true},
      {"an older record with a wrong missing count", {oldRow(far, missingOf(far) + 1)}, false},
      {"a longer row far on", {{far, Written(Vec<float>({1, 2, 3, 4}))}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record r = Of(m);
    r.rowBytes = c.rowBytes;
    FM back = Make<float>({{9}});
    ASSERT_EQ(ReadFrom(r.Bytes(), back), c.reads);
    if (!c.reads) {
      EXPECT_EQ(back.SizeRows(), 0);
      continue;
    }
    EXPECT_TRUE(back == m);
    ExpectCountsExact(back);
  }
  // A record of the first one's layout whose stored missing count is wrong,
  // far from the first: found by its cells, the count stands just before.
  std::string bytes = Written(m);
  const NCDataVector<float>& row = m[static_cast<int>(far) + 1];
  const std::string cells(reinterpret_cast<const char*>(row.GetVector() + 1), 3 * sizeof(float));
  const std::size_t at = bytes.find(cells);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(cells, at + 1), std::string::npos);
  bytes[at - 4] = static_cast<char>(bytes[at - 4] + 1);
  FM back;
  EXPECT_FALSE(ReadFrom(bytes, back));
  EXPECT_EQ(back.SizeRows(), 0);
}

// The columns picked from a record without the rest of its rows.
bool PickedFrom(const std::string& bytes, const std::vector<int>& columns, FM& picked) {
  std::istringstream in(bytes, std::ios::binary);
  return FM::ReadRecordColumns(in, columns, picked);
}

// The wanted columns of the whole matrix, in the order asked for.
FM ColumnsOf(const FM& m, const std::vector<int>& columns) {
  FM out(m.SizeRows(), static_cast<int>(columns.size()), 0.0f);
  for (std::size_t c = 0; c < columns.size(); ++c) out.SetColumn(static_cast<int>(c) + 1, m.GetColumn(columns[c]));
  return out;
}

// Picking columns gives the cells and counts of the whole read's columns,
// bit for bit: of short records read many at a time, of wide ones whose
// rest is passed over by a seek, past records of another layout read by
// the row's own reader (near the start and far on), and of the older
// inline versions.
TEST(DataMatrixStream, PickedColumnsAreTheWholeReadsColumns) {
  const FM narrow = kerneltest::RandomMatrix<float>(7001, 3, 0.05, 21);
  const FM wide = kerneltest::RandomMatrix<float>(300, 700, 0.02, 22);
  const FM tall = kerneltest::RandomMatrix<float>(30001, 3, 0.05, 23);
  const auto withOldRow = [](const FM& m, std::size_t k) {
    Record r = Of(m);
    r.rowBytes.emplace_back(k, OldRowRecord(m[static_cast<int>(k) + 1], m[static_cast<int>(k) + 1].GetNumMisVal()));
    return r.Bytes();
  };
  struct Case {
    const char* name;
    FM matrix;
    std::string bytes;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {"short records, two columns out of order", narrow, Written(narrow), {3, 1}},
      {"short records, a column twice", narrow, Written(narrow), {2, 2}},
      {"wide records, the first column", wide, Written(wide), {1}},
      {"wide records, two columns", wide, Written(wide), {350, 5}},
      {"wide records, the last column", wide, Written(wide), {700}},
      {"wide records, an older record far on", wide, withOldRow(wide, 250), {1, 2}},
      {"wide records, an older second record", wide, withOldRow(wide, 1), {3}},
      {"tall short records, an older record far on", tall, withOldRow(tall, 25000), {2}},
      {"inline version 1", narrow, Inline(1, narrow, 7001, 3, narrow.GetNumMisVal()), {3}},
      {"inline version 3", wide, Inline(3, wide, 300, 700, wide.GetNumMisVal()), {700, 1}},
      {"no rows", FM(0, 4, 0.0f), Written(FM(0, 4, 0.0f)), {4}},
      {"no columns asked for", narrow, Written(narrow), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FM picked = Make<float>({{9}});
    ASSERT_TRUE(PickedFrom(c.bytes, c.columns, picked));
    const FM expected = ColumnsOf(c.matrix, c.columns);
    EXPECT_EQ(picked.SizeRows(), c.matrix.SizeRows());
    EXPECT_EQ(picked.SizeColumns(), static_cast<int>(c.columns.size()));
    EXPECT_EQ(Table(picked), Table(expected));
    ExpectCountsExact(picked);
  }
}

// What the whole read refuses is refused when columns are picked, also
// where the damage lies in cells that are not picked, and so is a column
// the record does not have; the target is left as it was.
TEST(DataMatrixStream, PickedColumnsRefuseDamagedRecords) {
  const FM wide = kerneltest::RandomMatrix<float>(300, 700, 0.02, 31);
  const FM small = Make<float>({{1, M}, {3, 4}});
  const std::string good = Written(wide);
  struct Case {
    std::string name, bytes;
    std::vector<int> columns;
  };
  std::vector<Case> cases;
  cases.push_back({"truncated inside the rows", good.substr(0, good.size() / 2), {1}});
  cases.push_back({"truncated in the counts", good.substr(0, good.size() - 6), {1}});
  cases.push_back({"column 0", good, {0}});
  cases.push_back({"a column past the last", good, {1, 701}});
  {
    Record r = Of(small);
    r.counts(1) = 1;
    r.counts(2) = 0;
    cases.push_back({"the picked column's count disagrees", r.Bytes(), {2}});
  }
  {
    Record r = Of(small);
    r.total = 0;
    cases.push_back({"total disagrees", r.Bytes(), {1}});
  }
  {
    Record r = Of(small);
    r.rowObjects[1] = Vec<float>({3, 4, 5});
    cases.push_back({"one row of another length", r.Bytes(), {1}});
  }
  {
    Record r = Of(wide);
    const NCDataVector<float>& row = wide[251];
    r.rowBytes.emplace_back(250, OldRowRecord(row, row.GetNumMisVal() + 1));
    cases.push_back({"an older record far on with a wrong count", r.Bytes(), {1}});
  }
  {
    // A record of the first one's layout far on whose missing count is one
    // too many: the cells that are not read cannot tell, the total does.
    std::string bytes = good;
    const NCDataVector<float>& row = wide[251];
    const std::string cells(reinterpret_cast<const char*>(row.GetVector() + 1), 16 * sizeof(float));
    const std::size_t at = bytes.find(cells);
    ASSERT_NE(at, std::string::npos);
    bytes[at - 4] = static_cast<char>(bytes[at - 4] + 1);
    cases.push_back({"a wrong missing count far on", bytes, {700}});
  }
  cases.push_back({"newer version", [&] {
                     std::string newer = Written(small);
                     newer[6] = 5;
                     return newer;
                   }(),
                   {1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FM picked = Make<float>({{7, M}});
    EXPECT_FALSE(PickedFrom(c.bytes, c.columns, picked));
    EXPECT_EQ(Table(picked), (Tbl{{7, M}}));
    ExpectCountsExact(picked);
  }
}

TEST(DataMatrixStream, WrittenOncePerPass) {
  // Two objects of one pass that reach the same matrix write it once; the
  // next pass writes it again.
  struct Pair : public virtual UStreamBase {
    FM& m;
    explicit Pair(FM& matrix) : m(matrix) {}

  protected:
    bool UStreamableStartWrite(std::ostream& s) override {
      return Call(m, s) && Call(m, s);
    }
    static bool Call(FM& target, std::ostream& s) {
      struct Access : FM {
        static bool Start(FM& x, std::ostream& os) { return (x.*(&Access::UStreamableStartWrite))(os); }
      };
      return Access::Start(target, s);
    }
    void UStreamableReset() override {
      struct Access : FM {
        static void Reset(FM& x) { (x.*(&Access::UStreamableReset))(); }
      };
      Access::Reset(m);
      UStreamBase::UStreamableReset();
    }
  };
  FM m = Make<float>({{1, 2}});
  const std::string single = Written(m);
  Pair pair(m);
  const std::string twice = Written(pair);
  EXPECT_EQ(twice, single);
  EXPECT_EQ(Written(pair), single);
}

}  // namespace
