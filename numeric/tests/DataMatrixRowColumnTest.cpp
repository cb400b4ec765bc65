// Data matrices: operations on single rows and columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include "numeric/containers/ThreadingControl.h"
#include "numeric/tests/DataMatrixTestSupport.h"

namespace {

using matrixtest::Elements;
using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Table;
using matrixtest::Vec;
typedef NCDataMatrix<float> FM;
typedef std::vector<std::vector<float>> Tbl;

// Keeps the order and the repeats of the braces, and both matter to the calls that take such a
// list. List({3, 1, 3}) given to RearrangeRows asks for row 3, then row 1, then row 3 again,
// counted from 1.
NCIntegralVector<int, -99> List(std::initializer_list<int> values) {
  NCIntegralVector<int, -99> v;
  for (int x : values) v.push_back(x);
  return v;
}

TEST(DataMatrixRowColumn, OperationCases) {
  // A case with an empty start hands change a default-built matrix. A change may also hold
  // expectations of its own, for results that the final table cannot show.
  struct Case {
    const char* name;
    Tbl start;
    std::function<void(FM&)> change;
    Tbl expected;
  };
  // The one missing cell stands at row 2, column 2. An operation that moves, repeats or overwrites
  // it must therefore change a column's count along with the cells.
  const Tbl abc = {{1, 2, 3}, {4, M, 6}};
  const std::vector<Case> cases = {
      {"SetRow value on all-missing row", {{M, M}, {1, 2}}, [](FM& m) { m.SetRow(1, M); }, {{M, M}, {1, 2}}},
      {"SetRow missing on partly missing row", {{1, M, 3}}, [](FM& m) { m.SetRow(1, M); }, {{M, M, M}}},
      {"SetRow value", abc, [](FM& m) { m.SetRow(2, 0.0f); }, {{1, 2, 3}, {0, 0, 0}}},
      {"SetRow vector", abc, [](FM& m) { m.SetRow(1, Vec<float>({M, 8, M})); }, {{M, 8, M}, {4, M, 6}}},
      {"SetRowValues", abc, [](FM& m) {
         // The array is indexed like the matrix's columns, from 1, so it needs one element more
         // than there are columns: four for the three columns of abc.
         const float cells[] = {0, M, 7, M};  // cells[0] unused
         m.SetRowValues(2, cells);
       },
       {{1, 2, 3}, {M, 7, M}}},
      {"SetRowValues on a shared matrix", abc, [](FM& m) {
         // The copy has to be taken before the write, since it is the write to m that must not
         // reach it. Afterwards m holds two missing cells, while the copy still counts one.
         const FM before(m);
         const float cells[] = {0, 9, M, 5};
         m.SetRowValues(1, cells);
         EXPECT_EQ(before, Make<float>({{1, 2, 3}, {4, M, 6}})) << "the copy keeps its cells";
         EXPECT_EQ(before.GetNumMisVal(), 1);
       },
       {{9, M, 5}, {4, M, 6}}},
      // Nineteen columns: two steps of eight of the vector sweep and a tail,
      // each with cells turning missing, turning present and staying so.
      {"SetRowValues over vector steps and a tail",
       {{1, M, 3, M, 5, 6, M, 8, M, 10, 11, M, 13, 14, 15, M, 17, M, 19},
        {M, 2, M, 4, M, M, 7, M, 9, M, M, 12, M, M, M, 16, M, 18, M}},
       [](FM& m) {
         // In row 1 the missing count goes from 7 to 8: columns 1, 6, 10, 13 and 14 turn missing
         // (+5), and columns 4, 9, 12 and 16 turn present (-4). Column 3 goes from 3 to 0, and a
         // zero is a present value.
         const float cells[] = {0, M, M, 0, 4, 5, M, M, 8, 9, M, 11, 12, M, M, 15, 16, 17, M, 19};
         m.SetRowValues(1, cells);
       },
       {{M, M, 0, 4, 5, M, M, 8, 9, M, 11, 12, M, M, 15, 16, 17, M, 19},
        {M, 2, M, 4, M, M, 7, M, 9, M, M, 12, M, M, M, 16, M, 18, M}}},
      {"SetColumn missing on full column", {{M}, {M}}, [](FM& m) { m.SetColumn(1, M); }, {{M}, {M}}},
      {"SetColumn missing", abc, [](FM& m) { m.SetColumn(2, M); }, {{1, M, 3}, {4, M, 6}}},
      {"SetColumn vector", abc, [](FM& m) { m.SetColumn(3, Vec<float>({M, 9})); }, {{1, 2, M}, {4, M, 9}}},
      {"CopyRow", {{1, M}, {M, 2}}, [](FM& m) { m.CopyRow(1, 2); }, {{1, M}, {1, M}}},
      {"CopyRow same", {{1, M}, {M, 2}}, [](FM& m) { m.CopyRow(2, 2); }, {{1, M}, {M, 2}}},
      {"CopyColumn", abc, [](FM& m) { m.CopyColumn(2, 1); }, {{2, 2, 3}, {M, M, 6}}},
      {"CopyContent", abc, [](FM& m) { m.CopyContent(Make<float>({{M}})); }, {{M}}},
      {"InsertRow middle", abc, [](FM& m) { m.InsertRow(2, Vec<float>({M, M, 0})); },
       {{1, 2, 3}, {M, M, 0}, {4, M, 6}}},
      {"InsertRow clamped", abc, [](FM& m) { m.InsertRow(9, Vec<float>({0, 0, 0})); },
       {{1, 2, 3}, {4, M, 6}, {0, 0, 0}}},
      {"InsertRow into empty", {}, [](FM& m) { m.InsertRow(1, Vec<float>({M, 1})); }, {{M, 1}}},
      {"push_back three", {}, [](FM& m) {
         m.push_back(Vec<float>({M, 1}));
         m.push_back(Vec<float>({2, M}));
         // The result of push_back dereferences to the row just added, here one with no present
         // cell.
         EXPECT_EQ(*m.push_back(Vec<float>({M, M})), Vec<float>({M, M}));
       },
       {{M, 1}, {2, M}, {M, M}}},
      {"InsertColumn", abc, [](FM& m) { m.InsertColumn(1, Vec<float>({M, 0})); }, {{M, 1, 2, 3}, {0, 4, M, 6}}},
      {"InsertColumn clamped", abc, [](FM& m) { m.InsertColumn(9, Vec<float>({7, 8})); },
       {{1, 2, 3, 7}, {4, M, 6, 8}}},
      {"InsertColumn into no columns", {}, [](FM& m) { m.InsertColumn(1, Vec<float>({1, M, 3})); },
       {{1}, {M}, {3}}},
      {"InsertColumns matrix", abc, [](FM& m) { m.InsertColumns(2, Make<float>({{M, 0}, {0, M}})); },
       {{1, M, 0, 2, 3}, {4, 0, M, M, 6}}},
      {"ConcatRows", abc, [](FM& m) { m.ConcatRows(Make<float>({{M, M, M}})); }, {{1, 2, 3}, {4, M, 6}, {M, M, M}}},
      {"ConcatRows into empty", {}, [](FM& m) { m.ConcatRows(Make<float>({{M, 1}})); }, {{M, 1}}},
      {"ConcatColumns", abc, [](FM& m) { m.ConcatColumns(Make<float>({{M}, {5}})); }, {{1, 2, 3, M}, {4, M, 6, 5}}},
      {"ConcatColumns into empty", {}, [](FM& m) { m.ConcatColumns(Make<float>({{M}, {5}})); }, {{M}, {5}}},
      {"SwapRows", abc, [](FM& m) { m.SwapRows(1, 2); }, {{4, M, 6}, {1, 2, 3}}},
      {"SwapColumns", abc, [](FM& m) { m.SwapColumns(2, 3); }, {{1, 3, 2}, {4, 6, M}}},
      {"RearrangeColumns repeat", {{1, 2}, {3, 4}, {5, M}}, [](FM& m) { m.RearrangeColumns({2, 2}); },
       {{2, 2}, {4, 4}, {M, M}}},
      {"RearrangeColumns empty", abc, [](FM& m) { m.RearrangeColumns({}); }, {}},
      {"RearrangeRows repeat and reorder", {{1, M}, {2, 3}, {M, M}}, [](FM& m) { m.RearrangeRows(List({3, 1, 3})); },
       {{M, M}, {1, M}, {M, M}}},
      {"RearrangeRows drops rows not named", abc, [](FM& m) { m.RearrangeRows(List({2})); }, {{4, M, 6}}},
      {"RearrangeRows outside gives missing", abc, [](FM& m) { m.RearrangeRows(List({9, 1})); },
       {{M, M, M}, {1, 2, 3}}},
      {"ReduceColumns", {{1, 2, 3}, {4, 5, 6}}, [](FM& m) { m.ReduceColumns(List({3, 1})); }, {{3, 1}, {6, 4}}},
      {"ReduceColumns repeat", abc, [](FM& m) { m.ReduceColumns(List({2, 3, 2})); }, {{2, 3, 2}, {M, 6, M}}},
      {"RemoveRows unsorted list", {{1}, {2}, {3}, {M}, {5}}, [](FM& m) { m.RemoveRows(List({4, 2})); },
       {{1}, {3}, {5}}},
      {"RemoveRows empty list", abc, [](FM& m) { m.RemoveRows(List({})); }, abc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FM m;
    for (const auto& row : c.start) {
      NCDataVector<float> v;
      for (float x : row) v.push_back(x);
      m.push_back(v);
    }
    c.change(m);
    // Cells and counts are checked apart, because a table with the right cells could still carry a
    // stale missing count.
    EXPECT_EQ(Table(m), c.expected);
    ExpectCountsExact(m);
  }
}

// Rows set by blocks on the team: the cells and counts of the rows set one
// by one, over several blocks of an odd width, from a start with missing
// cells, with rows left as they stand (null) and a first row past 1, on
// one thread and on several.
template <typename T>
void ExpectRowsSetByBlocksAsOneByOne() {
  const int rows = 2600, columns = 37;
  const T missing = NCMisVal<T>;
  NCDataMatrix<T> start(rows, columns, T(0));
  // In each row one cell in five starts out missing. In row 1 the first is column 1, as 7 + 3 = 10
  // divides by 5, and the next is column 6.
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j) start(i, j, (i * 7 + j * 3) % 5 == 0 ? missing : T(i + j));
  // Both dimensions have an unused element 0, so that cells[i].data() can be passed as a row
  // pointer whose cells are read from index 1. Rows whose number divides by 97 are missing in all
  // 37 columns.
  std::vector<std::vector<T>> cells(static_cast<std::size_t>(rows) + 1, std::vector<T>(columns + 1, T(0)));
  for (int i = 1; i <= rows; ++i)
    for (int j = 1; j <= columns; ++j)
      cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          (i * 5 + j) % 4 == 0 || i % 97 == 0 ? missing : T(j - i);
  // values[k] belongs to row first + k. The loop below ends at row 2595, which gives 2593 entries
  // and leaves rows 1, 2 and 2596 to 2600 outside the range, where they must keep their starting
  // cells.
  const int first = 3;
  std::vector<const T*> values;
  NCDataMatrix<T> oneByOne(start);
  for (int i = first; i <= rows - 5; ++i) {
    const bool kept = i % 211 == 0;
    // These pointers lead into cells, which must not be resized while values is in use. A null
    // entry stands for a row left alone, at rows 211, 422 and so on up to 2532.
    values.push_back(kept ? nullptr : cells[static_cast<std::size_t>(i)].data());
    if (!kept) oneByOne.SetRowValues(i, cells[static_cast<std::size_t>(i)].data());
  }
  // This is a snapshot by value, taken before the block calls. It serves both as the cells each
  // update must see and as the check that start itself does not change.
  const std::vector<std::vector<T>> startCells = Table(start);
  for (int processors : {1, 4}) {
    SCOPED_TRACE(processors);
    // The threading settings outlive this matrix and this pass of the loop, which is why Reset is
    // called after the last pass.
    NCMultiThreading::ThreadingControl::SetNumberOfProcessors(processors);
    NCMultiThreading::ThreadingControl::SetThreadingIsOn(processors > 1);
    NCDataMatrix<T> byBlocks(start);
    byBlocks.SetRowsValues(first, values);
    EXPECT_EQ(Table(byBlocks), Table(oneByOne));
    EXPECT_EQ(byBlocks.GetNumMisVal(), oneByOne.GetNumMisVal());
    ExpectCountsExact(byBlocks);
    EXPECT_EQ(Table(start), startCells) << "the copy it was made from keeps its cells";

    // The same rows changed where they are: each update sees its row's
    // cells as they stand, a kept row's update changes nothing.
    NCDataMatrix<T> inPlace(start);
    // The updates may run on several threads at once, so mismatches are added up in an atomic and
    // judged once, after the call has returned.
    std::atomic<int> unseen{0};
    // The update receives the matrix's row number, not the position in values, hence i - first
    // below: row 211 looks up values[208], which is null. The row pointer is indexed from 1 while
    // startCells counts from 0.
    inPlace.UpdateRowsValues(first, static_cast<int>(values.size()), [&](int i, T* row) {
      for (int j = 1; j <= columns; ++j)
        if (row[j] != startCells[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)]) ++unseen;
      const T* from = values[static_cast<std::size_t>(i - first)];
      // Copies exactly the 37 cells at indices 1 to 37; element 0 of the row is not written.
      if (from != nullptr) std::copy(from + 1, from + columns + 1, row + 1);
    });
    EXPECT_EQ(unseen.load(), 0);
    EXPECT_EQ(Table(inPlace), Table(oneByOne));
    EXPECT_EQ(inPlace.GetNumMisVal(), oneByOne.GetNumMisVal());
    ExpectCountsExact(inPlace);
    EXPECT_EQ(Table(start), startCells) << "the copy it was made from keeps its cells";
  }
  NCMultiThreading::ThreadingControl::Reset();
}

TEST(DataMatrixRowColumn, RowsSetByBlocksAsOneByOne) {
  ExpectRowsSetByBlocksAsOneByOne<float>();
  ExpectRowsSetByBlocksAsOneByOne<double>();
}

TEST(DataMatrixRowColumn, CountChangesOfSettersAndCopies) {
  FM m = Make<float>({{1, M, 3}});
  // Column 2 is missing already and must not be counted again, so the total goes from 1 to 3, not
  // to 4.
  m.SetRow(1, M);
  EXPECT_EQ(m.GetColumnMisVal(1), 1);
  EXPECT_EQ(m.GetColumnMisVal(3), 1);
  EXPECT_EQ(m.GetNumMisVal(), 3);

  FM c = Make<float>({{1, M}, {M, 2}});
  // Row 1 replaces {M, 2} with {1, M}. Column 1 loses its missing cell and column 2 gains one, so
  // the total stays at 2 although both column counts change.
  c.CopyRow(1, 2);
  EXPECT_EQ(c.GetColumnMisVal(1), 0);
  EXPECT_EQ(c.GetColumnMisVal(2), 2);
  EXPECT_EQ(c.GetNumMisVal(), 2);

  FM r = Make<float>({{1, 2, 3}, {4, 5, 6}});
  r.ReduceColumns(List({3, 1}));
  EXPECT_EQ(r.GetColumnMisVal(1), 0);
  EXPECT_EQ(r.GetColumnMisVal(2), 0);
}

// With a positive lag, row i takes the cell of row i - lag; a negative lag takes it from further
// down. Rows whose source lies outside the column become missing. For {1, M, 3, 4} and lag 2, rows
// 3 and 4 receive 1 and M, so a missing cell travels like any other.
TEST(DataMatrixRowColumn, LagCases) {
  struct Case {
    std::vector<float> column;
    int lag;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {{1, 2, 3}, 1, {M, 1, 2}},
      {{1, 2, 3}, -1, {2, 3, M}},
      {{1, 2, 3}, 3, {M, M, M}},
      {{1, 2, 3}, -3, {M, M, M}},
      {{1, 2, 3}, 0, {1, 2, 3}},
      {{1, M, 3, 4}, 2, {M, M, 1, M}},
      {{1, M, 3, 4}, -1, {M, 3, 4, M}},
      {{1, 2, 3, 4, 5}, 2, {M, M, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    FM m;
    // The constant second column shows whether the shift touches anything but the column asked
    // for.
    for (float x : c.column) m.push_back(Vec<float>({x, 10.0f}));
    const FM before(m);
    m.LagColumn(1, c.lag);
    EXPECT_EQ(Elements(m.GetColumn(1)), c.expected) << "lag " << c.lag;
    EXPECT_EQ(Elements(m.GetColumn(2)), std::vector<float>(c.column.size(), 10.0f));
    ExpectCountsExact(m);
    EXPECT_EQ(Elements(before.GetColumn(1)), c.column);
  }
}

TEST(DataMatrixRowColumn, ConcatRowsLeavesACapacityThatLaterEditsUse) {
  FM m = Make<float>({{1, 2}});
  m.ConcatRows(Make<float>({{3, M}, {5, 6}}));
  EXPECT_EQ(m.GetRowCapacity(), 3);
  // The capacity of 3 is full at this point, so the insertion needs room for a fourth row. It puts
  // a row of missing cells at position 2, and removing the first row then leaves three rows.
  m.InsertRows(2, 1);
  m.RemoveRows(1, 1);
  EXPECT_EQ(Table(m), (Tbl{{M, M}, {3, M}, {5, 6}}));
  ExpectCountsExact(m);
}

TEST(DataMatrixRowColumn, RowSubMatrix) {
  const FM m = Make<float>({{1, M}, {3, 4}, {M, 6}});
  const FM all = m.GetRowSubMatrix(1, 3);
  EXPECT_TRUE(all == m);
  const FM middle = m.GetRowSubMatrix(2, 3);
  EXPECT_EQ(Table(middle), (Tbl{{3, 4}, {M, 6}}));
  ExpectCountsExact(middle);
  // A last row one before the first gives a matrix without rows that still has the source's two
  // columns.
  const FM none = m.GetRowSubMatrix(2, 1);
  EXPECT_EQ(none.SizeRows(), 0);
  EXPECT_EQ(none.SizeColumns(), 2);
  ExpectCountsExact(none);
}

TEST(DataMatrixRowColumn, RemoveRowsWithABadListKeepsCountsInStep) {
  FM m = Make<float>({{1}, {M}, {3}});
  // Row 2 is named twice and must be removed and uncounted once. Row 7 does not exist and has no
  // effect.
  m.RemoveRows(List({2, 2, 7}));
  EXPECT_EQ(Table(m), (Tbl{{1}, {3}}));
  ExpectCountsExact(m);
}

// The rows of a tall matrix (several blocks of rows) split by group with one
// thread and with four: every split matrix holds exactly its rows, shared
// with the source, with exact counts; releasing gives every use back, so the
// source changes its rows in place again; a split matrix copied meanwhile
// keeps its rows.
TEST(DataMatrixRowColumn, SplitRowsByGroupSharesEachRowAndGivesItBack) {
  using NCMultiThreading::ThreadingControl;
  constexpr int kRows = 10000, kGroups = 4;
  FM x(kRows, 3, 0.0f);
  // The present values 3 * i + j differ for every cell: row 1 holds 4, 5, 6 and row 2 holds 7, 8,
  // 9.
  for (int i = 1; i <= kRows; ++i)
    for (int j = 1; j <= 3; ++j) x(i, j, (i + j) % 11 == 0 ? M : static_cast<float>(3 * i + j));
  // Group 4 is outside the split and -99 is no group: such rows are in
  // every others matrix and in no kept one.
  std::vector<int> groupOf(kRows + 1, 0);
  for (int i = 1; i <= kRows; ++i) groupOf[static_cast<std::size_t>(i)] = i % 97 == 0 ? -99 : i % 5;
  for (int threads : {1, 4}) {
    ThreadingControl::SetNumberOfProcessors(threads);
    ThreadingControl::SetThreadingIsOn(threads > 1);
    std::vector<FM> kept, others;
    x.SplitRowsByGroup(groupOf.data(), kGroups, &kept, &others);
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(kGroups));
    ASSERT_EQ(others.size(), static_cast<std::size_t>(kGroups));
    for (int g = 0; g < kGroups; ++g) {
      const FM& in = kept[static_cast<std::size_t>(g)];
      const FM& out = others[static_cast<std::size_t>(g)];
      // r and s count the rows met so far for each side. As every source row advances exactly one
      // of them, the check also requires both matrices to keep the source's row order.
      int r = 0, s = 0;
      for (int i = 1; i <= kRows; ++i) {
        const bool mine = groupOf[static_cast<std::size_t>(i)] == g;
        const FM& holder = mine ? in : out;
        const int at = mine ? ++r : ++s;
        // This has to stop the test before the next line indexes the matrix past its last row.
        ASSERT_LE(at, holder.SizeRows()) << "group " << g << ", row " << i;
        // Compares the addresses of the cells, not their values: an equal copy of the row would
        // fail.
        ASSERT_EQ(holder[at].GetVector(), x[i].GetVector()) << "group " << g << ", row " << i << ", " << threads;
      }
      EXPECT_EQ(in.SizeRows(), r);
      EXPECT_EQ(out.SizeRows(), s);
      ExpectCountsExact(in);
      ExpectCountsExact(out);
    }
    // others[1] holds the rows outside group 1, so this copy shares row 5 (group 0) but not row 1
    // (group 1).
    const FM copied = others[1];
    const std::vector<std::vector<float>> copiedRows = Table(copied);
    // Takes the same groups and group count as the split, and leaves both vectors empty.
    x.ReleaseRowsByGroup(groupOf.data(), kGroups, &kept, &others);
    EXPECT_TRUE(kept.empty());
    EXPECT_TRUE(others.empty());
    // Row 5 is in group 0 only (kept 0, others 1..3): all given back but
    // the copy's.
    const float* before = x[5].GetVector();
    // The copy still uses the old cells of row 5, so this write must give x new storage for the
    // row.
    x(5, 1, 1.5f);
    EXPECT_NE(x[5].GetVector(), before) << "row 5 is still shared with the copied split matrix";
    // Row 1 was in kept[1] and in the others of groups 0, 2 and 3, all released by now. The write
    // below must therefore keep its address.
    const float* own = x[1].GetVector();  // group 1: not in the copy
    x(1, 1, 2.5f);
    EXPECT_EQ(x[1].GetVector(), own) << "row 1 still counts a use by a released split matrix";
    EXPECT_EQ(Table(copied), copiedRows);
    // Puts back the starting values, 3 * 5 + 1 = 16 and 3 * 1 + 1 = 4, so that the round with four
    // threads begins with the same cells.
    x(5, 1, 16.0f);
    x(1, 1, 4.0f);
  }
  ThreadingControl::Reset();
}

TEST(DataMatrixRowColumn, DoubleMatrixKeepsCounts) {
  NCDataMatrix<double> m = Make<double>({{1, -99}, {2, 3}});
  NCDataMatrix<double> copy(m);
  // The swap gives {-99, 1}, {3, 2}; the lag turns the second column into -99, 1; then the two
  // columns of m are appended unchanged. Each step works on the result of the one before, so a
  // count left wrong early would show at the end.
  copy.SwapColumns(1, 2);
  copy.LagColumn(2, 1);
  copy.ConcatColumns(m);
  EXPECT_EQ(Table(copy), (std::vector<std::vector<double>>{{-99, -99, 1, -99}, {3, 1, 2, 3}}));
  ExpectCountsExact(copy);
  ExpectCountsExact(m);
  EXPECT_EQ(Table(m), (std::vector<std::vector<double>>{{1, -99}, {2, 3}}));
}

}  // namespace
