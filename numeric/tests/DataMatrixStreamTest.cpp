// The "NCDM" record: round trips, older versions, refusals and damage.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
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
      for (const auto& row : rowObjects) entry << row;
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

TEST(DataMatrixStream, RoundTripsOfEveryShape) {
  const struct {
    const char* name;
    FM matrix;
  } cases[] = {
      {"3 x 2 with a missing cell", Make<float>({{1, 2}, {M, 4}, {5, 6}})},
      {"0 x 0", FM()},
      {"0 x 3", FM(0, 3, 0.0f)},
      {"2 x 0", FM(2, 0, 0.0f)},
      {"all missing", FM(2, 3, M)},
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
  const struct {
    const char* name;
    FM matrix;
  } cases[] = {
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
  for (int team : {1, 4}) {
    if (team == 1)
      kerneltest::ThreadingGuard::Single();
    else
      kerneltest::ThreadingGuard::Team(team);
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
  }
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
  for (short version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    FM back;
    ASSERT_TRUE(ReadFrom(Inline(version, m, 2, 2, 1), back));
    EXPECT_TRUE(back == m);
    ExpectCountsExact(back);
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
