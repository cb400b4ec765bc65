// Roles of rows and columns, the role-change rule, and the editing of the
// specification's shape.
#include <gtest/gtest.h>

#include <vector>

#include "importspec/ImportSpec.h"
#include "utilities/Exception.h"

namespace {

// Sets roles on the rows and columns of a specification, then inserts, removes, resets, copies and
// transposes, and compares the layout that results. No table is needed, as only the
// specification's own state is read back. Positions count from 1, and -1 stands for "no such
// line". Sizes are given as rows, then columns. Callbacks write into local lists, which show both
// what was announced and in which order.
typedef ImportSpec S;

// Lists the roles from column 1 to the last, so that a test can compare the whole layout at once
// and also catch a change in a column it did not aim at.
std::vector<S::RowColType> ColRoles(const S& spec) {
  std::vector<S::RowColType> roles;
  for (int c = 1; c <= spec.SizeCols(); ++c) roles.push_back(spec.GetColType(c));
  return roles;
}

std::vector<S::RowColType> RowRoles(const S& spec) {
  std::vector<S::RowColType> roles;
  for (int r = 1; r <= spec.SizeRows(); ++r) roles.push_back(spec.GetRowType(r));
  return roles;
}

}  // namespace

TEST(ImportSpecRoles, NewSpecificationIsAllDataAndEmptyHasNoFirstLine) {
  S spec(3, 4);
  EXPECT_EQ(spec.GetFirstRow(S::Data), 1);
  EXPECT_EQ(spec.GetFirstCol(S::Data), 1);
  EXPECT_EQ(spec.GetFirstRow(S::PrimaryVarID), -1);
  EXPECT_EQ(spec.GetFirstCol(S::PrimaryObsID), -1);
  EXPECT_EQ(spec.SizeRows(S::Data), 3);
  EXPECT_EQ(spec.SizeCols(S::Data), 4);
  // With no rows even Data has no first row, yet the five columns still exist and answer as usual:
  // each axis is looked up on its own.
  S empty(0, 5);
  EXPECT_EQ(empty.GetFirstRow(S::Data), -1);
  EXPECT_EQ(empty.GetFirstCol(S::Data), 1);
  S noColumns(2, 0);
  EXPECT_EQ(noColumns.GetFirstCol(S::Data), -1);
}

TEST(ImportSpecRoles, UniqueRoleDemotesOldHolderToExcludedAndCallsBackFirst) {
  S spec(3, 6);
  std::vector<std::pair<int, S::RowColType>> calls;
  // The callback reads the role at the moment it is called. The recorded pairs therefore hold the
  // old role, which proves that the call comes before the change.
  spec.SetSetColumnTypeCallBack([&](int c) { calls.push_back({c, spec.GetColType(c)}); });
  spec.SetCol(3, S::PrimaryObsID, false, true);
  spec.SetCol(5, S::PrimaryObsID, false, true);
  EXPECT_EQ(spec.GetColType(3), S::Excluded);
  EXPECT_EQ(spec.GetColType(5), S::PrimaryObsID);
  EXPECT_EQ(spec.SizeCols(S::PrimaryObsID), 1);
  // The caller hears of each change before it happens: column 5 first (the
  // SetCol), then column 3 (the demotion) while it still holds the role.
  const std::vector<std::pair<int, S::RowColType>> expected = {
      {3, S::Data}, {5, S::Data}, {3, S::PrimaryObsID}};
  EXPECT_EQ(calls, expected);
  // Without notification only the demoted holder is announced.
  calls.clear();
  // The last argument asks for a notification of the column being set. With false, column 1 takes
  // the role unannounced, but column 5, which loses it, is still reported.
  spec.SetCol(1, S::PrimaryObsID, false, false);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, 5);
}

TEST(ImportSpecRoles, FirstColumnMovesOnAndQueriesFollowTheTable) {
  S spec(4, 6);
  spec.SetCol(2, S::Qualitative, false, false);
  spec.SetCol(4, S::Qualitative, false, false);
  // Column 2 was the first holder, so giving it up must move the first position on to 4. Once
  // column 4 gives the role up too, the answer falls back to -1.
  spec.SetCol(2, S::Data, false, false);
  EXPECT_EQ(spec.GetFirstCol(S::Qualitative), 4);
  spec.SetCol(4, S::Data, false, false);
  EXPECT_EQ(spec.GetFirstCol(S::Qualitative), -1);

  // The two axes differ here: 0 is accepted as "before the first" for columns, but gives -1 for
  // rows. A loop over rows cannot be started from 0 the way a loop over columns can.
  EXPECT_EQ(spec.GetNextRow(S::Data, 0), -1);
  EXPECT_EQ(spec.GetNextCol(S::Data, 0), 1);

  spec.SetCol(3, S::Time, false, false);
  // Time belongs to one column at a time, so column 6 takes it from column 3 and the count stays
  // 1.
  spec.SetCol(6, S::Time, false, false);
  EXPECT_EQ(spec.SizeCols(S::Time), 1);
  // The answer is -1 although column 6, behind column 3, holds Time. GetNextCol does not lead to
  // the holder of this role here.
  EXPECT_EQ(spec.GetNextCol(S::Time, 3), -1);
  // BatchID is a role for columns. Asked of the rows it does not give -1: with four data rows the
  // answer is 1.
  EXPECT_EQ(spec.GetFirstRow(S::BatchID), 1);

  S names(3, 5);
  names.SetCol(1, S::PrimaryObsID, false, false);
  names.SetCol(2, S::Qualitative, false, false);
  // A row role asked of the columns gives no -1 either. Column 1 holds the observation identifiers
  // and is passed over; column 2 is returned although it is Qualitative and not Data.
  EXPECT_EQ(names.GetFirstCol(S::PrimaryVarID), 2);
  EXPECT_EQ(names.GetNextBCColumn(0), -1);
  names.SetCol(4, S::QualBatchCondition, false, false);
  // The search starts after the given column: from 0 it finds column 4, from 4 it finds nothing
  // more. Passing -1 gives -1 again, so a result of "none" fed back in does not restart the
  // search.
  EXPECT_EQ(names.GetNextBCColumn(0), 4);
  EXPECT_EQ(names.GetNextBCColumn(4), -1);
  EXPECT_EQ(names.GetNextBCColumn(-1), -1);

  // A role several columns hold moves on to the next holder.
  S y(2, 5);
  y.SetCol(2, S::YVariable, false, false);
  y.SetCol(4, S::YVariable, false, false);
  y.SetCol(2, S::Data, false, false);
  EXPECT_EQ(y.GetFirstCol(S::YVariable), 4);
}

// The second argument of IsVariable widens the answer to batch conditions. Only the four batch
// condition roles change with it; identifiers and Excluded stay false both ways.
TEST(ImportSpecRoles, ClassificationOfRoles) {
  struct Case {
    S::RowColType role;
    bool variable, variableWithBC, batchCondition;
  };
  const Case cases[] = {
      {S::Data, true, true, false},           {S::Excluded, false, false, false},
      {S::Qualitative, true, true, false},    {S::YQualitative, true, true, false},
      {S::YVariable, true, true, false},      {S::PrimaryObsID, false, false, false},
      {S::SecondaryObsID, false, false, false}, {S::BatchID, false, false, false},
      {S::PhaseID, false, false, false},      {S::YDateTime, true, true, false},
      {S::DateTime, true, true, false},       {S::Time, true, true, false},
      {S::Maturity, true, true, false},       {S::BatchCondition, false, true, true},
      {S::QualBatchCondition, false, true, true}, {S::YQualBatchCondition, false, true, true},
      {S::YBatchCondition, false, true, true}, {S::PrimaryVarID, false, false, false},
      {S::SecondaryVarID, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.role));
    EXPECT_EQ(S::IsVariable(c.role, false), c.variable);
    EXPECT_EQ(S::IsVariable(c.role, true), c.variableWithBC);
    EXPECT_EQ(S::IsBatchCondition(c.role), c.batchCondition);
  }
}

// Valid positions run from 1 to the size, so 0 and size + 1 are refused. Insertion may start one
// past the end, which is 4 for three rows, and so 5 is too far. RemoveColumn(3, 3) would reach
// column 5 of 4. The other calls give an axis a role that belongs to the other one.
TEST(ImportSpecRoles, PositionsOutsideAndRolesTheAxisCannotHoldAreRejected) {
  S spec(3, 4);
  EXPECT_THROW(spec.GetRowType(0), InvalidArgument);
  EXPECT_THROW(spec.GetColType(5), InvalidArgument);
  EXPECT_THROW(spec.SetRow(4, S::Data, false), InvalidArgument);
  EXPECT_THROW(spec.SetRow(1, S::PrimaryObsID, false), InvalidArgument);
  EXPECT_THROW(spec.SetCol(1, S::PrimaryVarID, false, false), InvalidArgument);
  EXPECT_THROW(spec.AddRow(5, 1, S::Data, false), InvalidArgument);
  EXPECT_THROW(spec.RemoveColumn(3, 3, false), InvalidArgument);
  EXPECT_THROW(spec.AddColumn(1, 1, S::SecondaryVarID, false), InvalidArgument);
  // Nothing changed by the refused calls.
  EXPECT_EQ(spec.SizeRows(), 3);
  EXPECT_EQ(spec.SizeCols(), 4);
}

TEST(ImportSpecRoles, DateTimeInfoOfAColumnKeepsTheFirst) {
  S spec(2, 5);
  spec.AddDateTimeInfo(4, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "a", "", OvTimeUtl::SimpDateTime(),
                                                DateTimeVariableInfo::Day));
  // A second info for the same column is dropped without an exception, so the caller gets no sign
  // that "b" was not stored.
  spec.AddDateTimeInfo(4, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "b", "", OvTimeUtl::SimpDateTime(),
                                                DateTimeVariableInfo::Day));
  EXPECT_EQ(spec.GetDateTimeInfos().at(4).format.str(), "a");
}

TEST(ImportSpecRoles, AssignmentCopiesDefaultsDeeply) {
  S source(2, 3), target(2, 3);
  S sourceDefaults(2, 3), targetDefaults(2, 3);
  sourceDefaults.SetCol(2, S::Qualitative, false, false);
  targetDefaults.SetCol(3, S::YVariable, false, false);
  source.SetDefaults(&sourceDefaults);
  target.SetDefaults(&targetDefaults);
  std::vector<int> heard;
  target.SetSetColumnTypeCallBack([&](int c) { heard.push_back(c); });
  // Assignment replaces the target's earlier defaults as a whole: column 3, YVariable in the old
  // ones, is Data afterwards.
  target = source;
  ASSERT_TRUE(target.HasDefaults());
  EXPECT_EQ(target.GetDefaults()->GetColType(2), S::Qualitative);
  EXPECT_EQ(target.GetDefaults()->GetColType(3), S::Data);
  // The third argument writes the role into the defaults as well. The source's defaults change
  // while the target's keep Qualitative, so the two do not share one object.
  source.SetCol(2, S::Data, true, false);
  EXPECT_EQ(source.GetDefaults()->GetColType(2), S::Data);
  EXPECT_EQ(target.GetDefaults()->GetColType(2), S::Qualitative);
  // The target keeps its own callback.
  target.SetCol(1, S::Excluded, false, true);
  // The list holds nothing but 1, so the assignment itself ran no callback either.
  EXPECT_EQ(heard, std::vector<int>{1});
  S copy(source);
  EXPECT_EQ(ColRoles(copy), ColRoles(source));
}

TEST(ImportSpecEditing, ResetFromDefaultsPadsWithExcluded) {
  S defaults(3, 6);
  defaults.SetRow(1, S::PrimaryVarID, false);
  defaults.SetCol(2, S::Qualitative, false, false);
  defaults.SetCol(5, S::PrimaryObsID, false, false);
  defaults.SetCol(6, S::YVariable, false, false);
  S spec(3, 6);
  spec.SetDefaults(&defaults);
  std::vector<int> heard;
  spec.SetSetColumnTypeCallBack([&](int c) { heard.push_back(c); });
  // Set so that the reset has something to clear: the file index column is -1 afterwards.
  spec.SetFileIndexColumn(2);
  // The new shape has two rows more and two columns fewer than the defaults. Rows 4 and 5 have no
  // default and become Excluded. Default columns 5 and 6 are cut off, so PrimaryObsID and
  // YVariable end up without a holder, and their first positions must be -1 and not point past the
  // last column.
  spec.Reset(5, 4, true);
  EXPECT_EQ(RowRoles(spec),
            (std::vector<S::RowColType>{S::PrimaryVarID, S::Data, S::Data, S::Excluded, S::Excluded}));
  EXPECT_EQ(ColRoles(spec), (std::vector<S::RowColType>{S::Data, S::Qualitative, S::Data, S::Data}));
  EXPECT_EQ(spec.GetFirstCol(S::PrimaryObsID), -1);
  EXPECT_EQ(spec.GetFirstCol(S::YVariable), -1);
  EXPECT_EQ(spec.GetFirstRow(S::Excluded), 4);
  EXPECT_EQ(spec.GetFileIndexColumn(), -1);
  // A reset changes many roles at once but calls no column callback. Whoever mirrors the roles has
  // to read them again afterwards.
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(spec.HasDefaults());

  // With false the defaults are ignored, though still kept, and each row and column becomes Data.
  spec.Reset(5, 4, false);
  EXPECT_EQ(spec.SizeRows(S::Data), 5);
  EXPECT_EQ(spec.SizeCols(S::Data), 4);
  spec.SetDefaults(nullptr);
  EXPECT_FALSE(spec.HasDefaults());
}

TEST(ImportSpecEditing, DefaultsOfAnotherSizeLeaveTheRestData) {
  S small(2, 2);
  small.SetCol(1, S::PrimaryObsID, false, false);
  small.SetRow(2, S::Excluded, false);
  S spec(4, 5);
  // The stored defaults take the size of the specification, 4 by 5, and not that of the smaller
  // one passed in. Lines beyond the given ones become Data here, whereas Reset fills lines beyond
  // its defaults with Excluded.
  spec.SetDefaults(&small);
  ASSERT_TRUE(spec.HasDefaults());
  const S* d = spec.GetDefaults();
  EXPECT_EQ(d->SizeRows(), 4);
  EXPECT_EQ(d->SizeCols(), 5);
  EXPECT_EQ(ColRoles(*d), (std::vector<S::RowColType>{S::PrimaryObsID, S::Data, S::Data, S::Data, S::Data}));
  EXPECT_EQ(RowRoles(*d), (std::vector<S::RowColType>{S::Data, S::Excluded, S::Data, S::Data}));
}

// Each case runs one insertion or removal on the rows, then checks the roles and the first
// position of each role used.
TEST(ImportSpecEditing, InsertionAndRemoval) {
  struct Case {
    const char* name;
    int rows;
    std::vector<S::RowColType> before;
    bool insert;
    int start, count;
    // Used for insertion only; for a removal it is a filler, as RemoveRow takes no role.
    S::RowColType role;
    std::vector<S::RowColType> after;
  };
  // In the first case the new rows 2, 3 and 4 take PrimaryVarID in turn, each pushing the one
  // before to Excluded, so row 4 keeps it. The old holder moves from row 5 to row 8 and is
  // Excluded too. The append case starts at 3 with two rows, one past the end.
  const Case cases[] = {
      {"unique role ends on the last new row", 6,
       {S::Data, S::Data, S::Data, S::Data, S::PrimaryVarID, S::Data}, true, 2, 3, S::PrimaryVarID,
       {S::Data, S::Excluded, S::Excluded, S::PrimaryVarID, S::Data, S::Data, S::Data, S::Excluded, S::Data}},
      {"append", 2, {S::PrimaryVarID, S::Data}, true, 3, 2, S::Data,
       {S::PrimaryVarID, S::Data, S::Data, S::Data}},
      {"remove the middle", 5, {S::PrimaryVarID, S::Excluded, S::SecondaryVarID, S::Data, S::Data}, false, 2, 2,
       S::Data, {S::PrimaryVarID, S::Data, S::Data}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    S spec(c.rows, 2);
    for (int r = 1; r <= c.rows; ++r) spec.SetRow(r, c.before[static_cast<std::size_t>(r - 1)], false);
    if (c.insert) spec.AddRow(c.start, c.count, c.role, false);
    else spec.RemoveRow(c.start, c.count, false);
    EXPECT_EQ(RowRoles(spec), c.after);
    // Inserting and removing shift positions, so the first row reported for each role is checked
    // against a plain scan. A role without a holder must give -1, the value the scan starts with.
    for (S::RowColType role : {S::Data, S::Excluded, S::PrimaryVarID, S::SecondaryVarID}) {
      int first = -1;
      for (int r = 1; r <= spec.SizeRows(); ++r)
        if (spec.GetRowType(r) == role) {
          first = r;
          break;
        }
      EXPECT_EQ(spec.GetFirstRow(role), first) << role;
    }
  }
}

TEST(ImportSpecEditing, ColumnsCarryFileIndexAndDateTimeInfos) {
  S spec(2, 6);
  spec.SetFileIndexColumn(3);
  const auto info = [](const char* format) {
    return S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, format, "", OvTimeUtl::SimpDateTime(),
                                 DateTimeVariableInfo::Second);
  };
  spec.AddDateTimeInfo(4, info("four"));
  // Two columns go in before column 3, so everything from 3 on moves up by two: the file index
  // from 3 to 5 and the date-time info from 4 to 6.
  spec.AddColumn(3, 2, S::Data, false);
  EXPECT_EQ(spec.GetFileIndexColumn(), 5);
  EXPECT_EQ(spec.GetDateTimeInfos().count(4), 0u);
  EXPECT_EQ(spec.GetDateTimeInfos().at(6).format.str(), "four");

  S removing(2, 7);
  removing.SetCol(3, S::BatchID, false, false);
  removing.SetCol(6, S::PhaseID, false, false);
  removing.AddDateTimeInfo(2, info("two"));
  removing.AddDateTimeInfo(5, info("five"));
  std::vector<int> heard;
  removing.SetSetColumnTypeCallBack([&](int c) { heard.push_back(c); });
  // Columns 2 and 3 go, and with them BatchID and the info "two". What lay behind moves down by
  // two: PhaseID from 6 to 4 and "five" from 5 to 3.
  removing.RemoveColumn(2, 2, false);
  EXPECT_EQ(removing.GetFirstCol(S::BatchID), -1);
  EXPECT_EQ(removing.GetFirstCol(S::PhaseID), 4);
  EXPECT_EQ(removing.GetDateTimeInfos().size(), 1u);
  EXPECT_EQ(removing.GetDateTimeInfos().at(3).format.str(), "five");
  // The numbers heard are the removed range. Columns that only move down, such as 6 to 4, are not
  // announced.
  EXPECT_EQ(heard, (std::vector<int>{2, 3}));
}

TEST(ImportSpecEditing, UpdateDateTimeInfoColumnIx) {
  S spec(1, 8);
  for (int c : {2, 3, 5}) {
    // The format text holds the column the info was first given to, so later checks show which
    // info moved where.
    spec.AddDateTimeInfo(c, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, std::to_string(c), "",
                                                  OvTimeUtl::SimpDateTime(), DateTimeVariableInfo::Second));
  }
  S inserted(spec);
  // Works whether or not the copy brought the infos along, since AddDateTimeInfo keeps an info
  // that is already there.
  for (const auto& e : spec.GetDateTimeInfos()) inserted.AddDateTimeInfo(e.first, e.second);
  // True makes room at column 3: keys below 3 stay, keys from 3 on go up by one, so 2, 3, 5 become
  // 2, 4, 6.
  inserted.UpdateDateTimeInfoColumnIx(3, true);
  std::vector<std::pair<int, std::string>> got;
  for (const auto& e : inserted.GetDateTimeInfos()) got.push_back({e.first, e.second.format.str()});
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2, "2"}, {4, "3"}, {6, "5"}}));
  spec.AddDateTimeInfo(4, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseCustom, "4", "",
                                                OvTimeUtl::SimpDateTime(), DateTimeVariableInfo::Second));
  // False closes the gap of a removed column 3: its info is dropped and the later ones go down by
  // one, so 4 becomes 3 and 5 becomes 4.
  spec.UpdateDateTimeInfoColumnIx(3, false);
  got.clear();
  for (const auto& e : spec.GetDateTimeInfos()) got.push_back({e.first, e.second.format.str()});
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{2, "2"}, {3, "4"}, {4, "5"}}));
}

TEST(ImportSpecEditing, TransposeMapsRolesAndDropsDateTimeInfos) {
  S spec(3, 2);
  spec.SetCol(1, S::PrimaryObsID, false, false);
  spec.SetRow(1, S::PrimaryVarID, false);
  spec.AddDateTimeInfo(2, S::CreateDateTimeInfo(DateTimeVariableInfo::ParseLocale, "", "", OvTimeUtl::SimpDateTime(),
                                                DateTimeVariableInfo::Day));
  spec.SetFileIndexRow(2);
  std::vector<int> rowsHeard, colsHeard;
  spec.SetSetRowTypeCallBack([&](int r) { rowsHeard.push_back(r); });
  spec.SetSetColumnTypeCallBack([&](int c) { colsHeard.push_back(c); });
  // Three rows by two columns become two by three. The primary roles change sides, so variable
  // names in row 1 turn into observation names in column 1 and the other way round.
  spec.Transpose();
  EXPECT_EQ(spec.SizeRows(), 2);
  EXPECT_EQ(spec.SizeCols(), 3);
  EXPECT_EQ(spec.GetRowType(1), S::PrimaryVarID);
  EXPECT_EQ(spec.GetColType(1), S::PrimaryObsID);
  // The file index row is still row 2 after the turn.
  EXPECT_EQ(spec.GetFileIndexRow(), 2);
  EXPECT_TRUE(spec.GetDateTimeInfos().empty());
  // Non-data holders first, then every new row and column.
  EXPECT_EQ(rowsHeard, (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(colsHeard, (std::vector<int>{1, 1, 2, 3}));

  struct Case {
    S::RowColType column, row;
  };
  // Rows know fewer roles than columns, so the mapping loses detail. Qualitative kinds have no row
  // counterpart and become Excluded, the secondary, batch and phase identifiers merge into
  // SecondaryVarID, and the remaining value roles become Data. Turning twice need not restore the
  // start: BatchID becomes SecondaryVarID and then SecondaryObsID.
  const Case mapping[] = {{S::Qualitative, S::Excluded},   {S::YQualitative, S::Excluded},
                          {S::QualBatchCondition, S::Excluded}, {S::YQualBatchCondition, S::Excluded},
                          {S::SecondaryObsID, S::SecondaryVarID}, {S::BatchID, S::SecondaryVarID},
                          {S::PhaseID, S::SecondaryVarID}, {S::YVariable, S::Data},
                          {S::YDateTime, S::Data},           {S::DateTime, S::Data},
                          {S::Time, S::Data},                {S::Maturity, S::Data},
                          {S::BatchCondition, S::Data},      {S::YBatchCondition, S::Data},
                          {S::Excluded, S::Excluded}};
  for (const Case& m : mapping) {
    // One cell is enough, as the single column's role becomes the single row's role.
    S one(1, 1);
    one.SetCol(1, m.column, false, false);
    one.Transpose();
    EXPECT_EQ(one.GetRowType(1), m.row) << m.column;
  }
  S rows(2, 1);
  rows.SetRow(2, S::SecondaryVarID, false);
  rows.Transpose();
  EXPECT_EQ(rows.GetColType(2), S::SecondaryObsID);
}
