// Data matrices: storage and shape, sharing, result targets, raw hand-out.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numeric/tests/DataMatrixTestSupport.h"

namespace {

using matrixtest::Elements;
using matrixtest::ExpectCountsExact;
using matrixtest::M;
using matrixtest::Make;
using matrixtest::Table;
using matrixtest::Vec;
// The element type is float so that M, a float -99, can be stored and compared exactly. Tbl is the
// nested-vector form that Table() returns, which lets expected content be written as a brace list.
typedef NCDataMatrix<float> FM;
typedef std::vector<std::vector<float>> Tbl;

// Exposes the protected services that other operations of the library use.
class OpenMatrix : public FM {
public:
  using FM::FM;
  using FM::GetMatrixAsPointerPointer;
  using FM::GetReturnMatrix;
  using FM::GetReturnVector;
  using FM::SetNoMisVal;
};

// ---------------------------------------------------------------------------
// Every changing operation, applied to an assigned copy: the source keeps
// its content and counts, and both keep exact counts.

TEST(DataMatrixSharing, ChangingACopyLeavesTheSourceAndCountsIntact) {
  // Each change takes the matrix by non-const reference and works in place. The name goes to
  // SCOPED_TRACE, so a failure tells which operation caused it.
  struct Case {
    const char* name;
    std::function<void(FM&)> change;
  };
  // The cases run on a 3x3 matrix with missing elements at (2,1) and (3,2), so the true counts are
  // 2 in total, 1, 1, 0 by column and 0, 1, 1 by row. Operations that add, overwrite, move or drop
  // a missing element therefore have to adjust the counts.
  const std::vector<Case> cases = {
      {"cell", [](FM& m) { m(1, 2, 5.0f); }},
      {"cell to missing", [](FM& m) { m(1, 1, M); }},
      {"row through access", [](FM& m) { m(2)(2, 8.0f); }},
      {"SetAllValues", [](FM& m) { m.SetAllValues(0.0f); }},
      {"SetAllValues missing", [](FM& m) { m.SetAllValues(M); }},
      {"SetSize", [](FM& m) { m.SetSize(2, 5); }},
      {"Resize", [](FM& m) { m.Resize(4, 2); }},
      {"ReserveRows", [](FM& m) {
         // Reserving alone need not alter an element, so a value is written afterwards. If the
         // storage were still shared at that point, the 7 would show up in the source.
         m.ReserveRows(50);
         m(1, 1, 7.0f);
       }},
      {"ReserveColumns", [](FM& m) {
         // As with the rows, the write after the reservation makes storage that is still shared
         // visible in the source.
         m.ReserveColumns(50);
         m(1, 1, 7.0f);
       }},
      {"InsertRows", [](FM& m) { m.InsertRows(2, 2); }},
      {"InsertColumns", [](FM& m) { m.InsertColumns(1, 2); }},
      {"RemoveRows range", [](FM& m) { m.RemoveRows(1, 2); }},
      {"RemoveColumns", [](FM& m) { m.RemoveColumns(2, 2); }},
      {"SetRow vector", [](FM& m) { m.SetRow(1, Vec<float>({M, M, 1})); }},
      {"SetRow value", [](FM& m) { m.SetRow(2, M); }},
      {"SetColumn value", [](FM& m) { m.SetColumn(1, 4.0f); }},
      {"SetColumn array", [](FM& m) {
         const float values[] = {0, M, 2, 3};
         m.SetColumn(3, values);
       }},
      {"SetColumn vector", [](FM& m) { m.SetColumn(2, Vec<float>({M, M, M})); }},
      {"CopyRow", [](FM& m) { m.CopyRow(2, 1); }},
      {"CopyColumn", [](FM& m) { m.CopyColumn(2, 1); }},
      {"CopyColumn other", [](FM& m) { m.CopyColumn(1, Make<float>({{M}, {5}, {6}}), 1); }},
      {"CopyContent", [](FM& m) { m.CopyContent(Make<float>({{1, M}})); }},
      {"InsertRow", [](FM& m) { m.InsertRow(1, Vec<float>({M, 0, M})); }},
      {"InsertRow own row", [](FM& m) { m.InsertRow(1, m[3]); }},
      {"push_back", [](FM& m) { m.push_back(Vec<float>({1, 2, M})); }},
      {"InsertColumn", [](FM& m) { m.InsertColumn(2, Vec<float>({M, 1, 2})); }},
      {"InsertColumns matrix", [](FM& m) { m.InsertColumns(1, Make<float>({{M}, {M}, {1}})); }},
      {"InsertColumns itself", [](FM& m) { m.InsertColumns(2, m); }},
      {"ConcatRows", [](FM& m) { m.ConcatRows(Make<float>({{M, 1, 1}})); }},
      {"ConcatRows itself", [](FM& m) { m.ConcatRows(m); }},
      {"ConcatColumns", [](FM& m) { m.ConcatColumns(Make<float>({{M}, {M}, {M}})); }},
      {"SwapRows", [](FM& m) { m.SwapRows(1, 3); }},
      {"SwapColumns", [](FM& m) { m.SwapColumns(1, 3); }},
      {"RearrangeColumns", [](FM& m) { m.RearrangeColumns({3, 3, 1}); }},
      {"ReduceColumns", [](FM& m) {
         // The list names column 2 twice, and that column holds a missing element, so the counts
         // have to agree with the result for a duplicate entry as well.
         NCIntegralVector<int, -99> keep;
         keep.push_back(2);
         keep.push_back(2);
         m.ReduceColumns(keep);
       }},
      {"RemoveRows list", [](FM& m) {
         // The row numbers are given in descending order, so the case does not rely on a sorted
         // list.
         NCIntegralVector<int, -99> list;
         list.push_back(3);
         list.push_back(1);
         m.RemoveRows(list);
       }},
      {"LagColumn with missing", [](FM& m) { m.LagColumn(1, 1); }},
      {"LagColumn without missing", [](FM& m) { m.LagColumn(3, -1); }},
      {"LagColumn all", [](FM& m) { m.LagColumn(2, 3); }},
      {"ForceUnlink", [](FM& m) {
         // The write of a missing value turns the 9 at (3,3) into M. It must reach the copy alone,
         // in content as well as in the counts.
         m.ForceUnlink();
         m(3, 3, M);
       }},
      {"Clear", [](FM& m) { m.Clear(); }},
      {"swap", [](FM& m) {
         // After the swap the local matrix holds the storage that the copy had in common with the
         // source, and it is destroyed when the lambda ends. The source must outlive that.
         FM other = Make<float>({{1}});
         m.swap(other);
       }},
  };
  // The expected content is a plain table with storage of its own, so a write that leaks into the
  // source cannot change both sides of the comparison.
  const Tbl original = {{1, 2, 3}, {M, 5, 6}, {7, M, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FM source = Make<float>({{1, 2, 3}, {M, 5, 6}, {7, M, 9}});
    FM copy;
    // The copy comes from assignment to a default-constructed matrix, not from the copy
    // constructor. Both matrices are built anew for each case, so no case sees the effect of an
    // earlier one.
    copy = source;
    EXPECT_TRUE(copy == source);
    c.change(copy);
    EXPECT_EQ(Table(source), original);
    ExpectCountsExact(source);
    ExpectCountsExact(copy);
  }
}

// Here the second matrix comes from the copy constructor. Clearing it must give up its own hold on
// the storage only, and leave it with no rows and no columns.
TEST(DataMatrixSharing, ClearOfASharerReleasesNothingInUse) {
  FM a = Make<float>({{1, M}});
  FM b(a);
  b.Clear();
  EXPECT_EQ(b.SizeRows(), 0);
  EXPECT_EQ(b.SizeColumns(), 0);
  EXPECT_EQ(Table(a), (Tbl{{1, M}}));
  ExpectCountsExact(a);
  // Self-assignment, also of a matrix without row storage.
  FM empty;
  empty = *&empty;
  a = *&a;
  EXPECT_EQ(Table(a), (Tbl{{1, M}}));
}

// ---------------------------------------------------------------------------
// Construction and shape

TEST(DataMatrixShape, ConstructionCounts) {
  // The constructor has to count its fill value: 3 rows times 2 columns of M give 6 in total and 3
  // in each column.
  const FM missing(3, 2, M);
  EXPECT_EQ(missing.GetNumMisVal(), 6);
  EXPECT_EQ(missing.GetColumnMisVal(1), 3);
  ExpectCountsExact(missing);
  const FM zeros(3, 2, 0.0f);
  EXPECT_EQ(zeros.GetNumMisVal(), 0);
  // A matrix without rows still keeps its column count, and the missing count of each of those
  // columns can be asked for and is 0.
  const FM wide(0, 4, 1.0f);
  EXPECT_EQ(wide.SizeRows(), 0);
  EXPECT_EQ(wide.SizeColumns(), 4);
  for (int j = 1; j <= 4; ++j) EXPECT_EQ(wide.GetColumnMisVal(j), 0);
  const NCDataMatrix<double> d(2, 2, -99.0);
  EXPECT_EQ(d.GetNumMisVal(), 4);
}

TEST(DataMatrixShape, SizeAndResizeCases) {
  struct Case {
    const char* name;
    std::function<void(FM&)> change;
    Tbl expected;
  };
  // SetSize to another shape drops the content and fills with missing values, even when rows are
  // added; to the same shape it keeps everything. Resize keeps the overlap: 3x3 to 2x4 retains
  // rows 1 and 2 and pads column 4 with M. Insert and remove take a position and a number, and an
  // insert position past the end means append, so InsertRows(10, 2) adds rows 4 and 5.
  const std::vector<Case> cases = {
      {"SetSize same keeps", [](FM& m) { m.SetSize(3, 3); }, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"SetSize other drops", [](FM& m) { m.SetSize(2, 1); }, {{M}, {M}}},
      {"SetSize grows", [](FM& m) { m.SetSize(4, 1); }, {{M}, {M}, {M}, {M}}},
      {"Resize keeps overlap", [](FM& m) { m.Resize(2, 4); }, {{1, 2, 3, M}, {4, 5, 6, M}}},
      {"Resize grows rows", [](FM& m) { m.Resize(4, 2); }, {{1, 2}, {4, 5}, {7, 8}, {M, M}}},
      {"InsertRows middle", [](FM& m) { m.InsertRows(2, 1); },
       {{1, 2, 3}, {M, M, M}, {4, 5, 6}, {7, 8, 9}}},
      {"InsertRows clamped", [](FM& m) { m.InsertRows(10, 2); },
       {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {M, M, M}, {M, M, M}}},
      {"InsertRows none", [](FM& m) { m.InsertRows(1, 0); }, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
      {"InsertColumns clamped", [](FM& m) { m.InsertColumns(10, 1); },
       {{1, 2, 3, M}, {4, 5, 6, M}, {7, 8, 9, M}}},
      {"InsertColumns front", [](FM& m) { m.InsertColumns(1, 1); },
       {{M, 1, 2, 3}, {M, 4, 5, 6}, {M, 7, 8, 9}}},
      {"RemoveRows", [](FM& m) { m.RemoveRows(2, 2); }, {{1, 2, 3}}},
      {"RemoveColumns", [](FM& m) { m.RemoveColumns(1, 2); }, {{3}, {6}, {9}}},
      {"SetAllValues", [](FM& m) { m.SetAllValues(M); }, {{M, M, M}, {M, M, M}, {M, M, M}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FM m = Make<float>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    c.change(m);
    EXPECT_EQ(Table(m), c.expected);
    ExpectCountsExact(m);
  }
}

TEST(DataMatrixShape, RowCapacity) {
  FM m = Make<float>({{1}, {2}, {3}, {4}, {5}});
  // The starting capacity is read, not assumed; the test requires only that removing rows leaves
  // it unchanged.
  const int capacity = m.GetRowCapacity();
  // The arguments are first row and number of rows, so rows 2 and 3 go and 1, 4, 5 remain.
  m.RemoveRows(2, 2);
  EXPECT_EQ(Table(m), (Tbl{{1}, {4}, {5}}));
  EXPECT_EQ(m.GetRowCapacity(), capacity);
  m.ReserveRows(20);
  EXPECT_EQ(m.GetRowCapacity(), 20);
  m.InsertRows(2, 1);  // in place
  EXPECT_EQ(m.GetRowCapacity(), 20);
  EXPECT_EQ(Table(m), (Tbl{{1}, {M}, {4}, {5}}));
  // Rows appended one by one follow the growth rule.
  FM grown;
  for (int i = 0; i < 5; ++i) grown.push_back(Vec<float>({1.0f}));
  EXPECT_EQ(grown.GetRowCapacity(), 8);
  ExpectCountsExact(grown);
}

TEST(DataMatrixShape, Equality) {
  const FM a = Make<float>({{1, 2}, {3, 4}});
  EXPECT_TRUE(a == Make<float>({{1, 2}, {3, 4}}));
  EXPECT_FALSE(a == Make<float>({{1, 2}}));
  EXPECT_FALSE(a == Make<float>({{1, 2}, {3, 5}}));
  // With no rows there are no elements to compare, so the differing column counts alone must make
  // these unequal.
  EXPECT_FALSE(FM(0, 3, 0.0f) == FM(0, 4, 0.0f));
  EXPECT_TRUE(FM() == FM());
}

// ---------------------------------------------------------------------------
// Result targets and the raw hand-out

TEST(DataMatrixResult, NamedTargetsAreUsedOnce) {
  const OpenMatrix a(2, 2, 1.0f);
  FM target(2, 2, 0.0f);
  // The sharer is made before the target is named, so the later write of 5 would reach it if the
  // two still had storage in common.
  FM sharer(target);
  a.Result(&target);
  {
    // The holder goes out of scope before the target is read again. It must not own the target, a
    // local variable, or its destructor would delete it.
    MatrixDestroyer<float> holder;
    a.GetReturnMatrix(holder, 2, 2);
    EXPECT_EQ(holder.matrix, &target);
    EXPECT_FALSE(holder.owner);
    (*holder.matrix)(1, 1, 5.0f);
  }
  EXPECT_EQ(target[1][1], 5.0f);
  EXPECT_EQ(sharer[1][1], 0.0f);  // the target was un-shared first
  {
    // The first request used up the name, so this one gets a new matrix that the holder owns.
    MatrixDestroyer<float> holder;
    a.GetReturnMatrix(holder, 0, 3);
    EXPECT_NE(holder.matrix, &target);
    EXPECT_TRUE(holder.owner);
    EXPECT_EQ(holder.matrix->SizeRows(), 0);
    EXPECT_EQ(holder.matrix->SizeColumns(), 3);
  }
  {
    MatrixDestroyer<float> holder;
    a.GetReturnMatrix(holder, 2, 0);
    EXPECT_EQ(holder.matrix->SizeRows(), 2);
    EXPECT_EQ(holder.matrix->SizeColumns(), 0);
    ExpectCountsExact(*holder.matrix);
  }
  {
    // A new result matrix starts out all missing: 2 times 3 gives 6.
    MatrixDestroyer<float> holder;
    a.GetReturnMatrix(holder, 2, 3);
    EXPECT_EQ(holder.matrix->GetNumMisVal(), 6);
  }
}

TEST(DataMatrixResult, GetColumnWritesIntoANamedVector) {
  const FM m = Make<float>({{1, 2}, {3, 4}, {5, M}});
  const NCDataVector<float> column = m.GetColumn(2);
  EXPECT_EQ(Elements(column), (std::vector<float>{2, 4, M}));
  EXPECT_EQ(column.GetNumMisVal(), 1);
  NCDataVector<float> target(3, 0.0f);
  const NCDataVector<float> shared = m.Result(&target).GetColumn(2);
  EXPECT_EQ(Elements(target), (std::vector<float>{2, 4, M}));
  EXPECT_EQ(target.GetNumMisVal(), 1);
  EXPECT_TRUE(shared == target);
  // The name was used up: the next column is a new vector.
  const NCDataVector<float> next = m.GetColumn(1);
  EXPECT_EQ(Elements(target), (std::vector<float>{2, 4, M}));
  EXPECT_EQ(Elements(next), (std::vector<float>{1, 3, 5}));
}

TEST(DataMatrixResult, PointerHandOut) {
  OpenMatrix m(2, 3, 0.0f);
  m(2, 3, 7.0f);
  float** kept = OpenMatrix::GetMatrixAsPointerPointer(m, true);
  EXPECT_EQ(kept[2][3], 7.0f);
  // With true the matrix keeps its rows, and the array merely points at their storage. The caller
  // therefore deletes the array alone; freeing the rows too would release them twice.
  EXPECT_EQ(kept[2], m[2].GetVector());
  delete[] kept;
  EXPECT_EQ(m.SizeRows(), 2);

  // With a sharer alive, the hand-out has to leave the sharer's content intact while still
  // emptying the matrix it was called on.
  FM sharer(m);
  float** taken = OpenMatrix::GetMatrixAsPointerPointer(m, false);
  EXPECT_EQ(taken[2][3], 7.0f);
  EXPECT_EQ(m.SizeRows(), 0);
  EXPECT_EQ(m.SizeColumns(), 0);
  EXPECT_EQ(sharer[2][3], 7.0f);
  // The taken rows now belong to the caller. The row count is passed explicitly because the matrix
  // has already become 0x0.
  OpenMatrix::FreeMatrixPointerPointer(taken, 2);
}

TEST(DataMatrixResult, SetNoMisValClearsTheCounts) {
  OpenMatrix m(2, 2, 0.0f);
  m(1)(1, 3.0f);  // a present value written through the row
  // No element is missing here, so zero counts are also the true ones, which the recount below
  // confirms.
  m.SetNoMisVal();
  EXPECT_EQ(m.GetNumMisVal(), 0);
  ExpectCountsExact(m);
}

}  // namespace
