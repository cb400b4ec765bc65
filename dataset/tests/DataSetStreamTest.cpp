/*
 * Checks what survives when a dataset is written to bytes and read back, and which records the
 * reader must refuse. Records come from the dataset's own writer or are put together field by
 * field, which is how old layouts and damaged ones are made. Auxiliary data goes to a separate
 * project stream named after the dataset's number, so reading a whole dataset takes both the bytes
 * and a project that holds that stream. The summary object, the trim values and the reading of
 * single stored columns are checked the same way.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dataset/auxiliary/AuxiliaryData.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/batch/ClassInfo.h"
#include "dataset/centring/LocalCenteringInfo.h"
#include "dataset/dataset/NCDataSetInfo.h"
#include "dataset/tests/DataSetTestSupport.h"
#include "dataset/tests/DatasetRecordSupport.h"
#include "numeric/containers/MissingValue.h"
#include "numeric/containers/NCDataMatrix.h"
#include "numeric/containers/NCDataVector.h"
#include "numeric/containers/NCStringVector.h"
#include "streams/persist/StreamDirectory.h"

using namespace datasettest;
using namespace recordtest;

namespace {

// A hand-made dataset stream of an old version with the values of the
// fixture: the body every old version ends with. Written in place: nested
// objects keep positions within the whole stream.
void OldBody(std::ostream& out, Fixture& f) {
  // The order of these writes is the layout: name, row IDs, column IDs, values, then the trim
  // records. The caller must already have written the tag, the base part and whatever its version
  // puts before the name.
  Str(out, "Old");
  // Written as objects, whatever text forms the containers also have.
  out << static_cast<const UStreamBase&>(f.obsIDs) << static_cast<const UStreamBase&>(f.varIDs)
      << static_cast<const UStreamBase&>(f.values);
  U32(out, 0);  // values before trimming
  U32(out, 0);  // trimmed variables
  U32(out, 1);  // one set of trim values, old layout
  U32(out, 2);
  F32(out, 1.0f);
  F32(out, 2.0f);
  U32(out, 1);
  U32(out, 0);
  U32(out, 1);
}

}  // namespace

// Optional parts are filled in before the write, because a part that was empty from the start
// would compare equal even if the record lost it.
TEST(DataSetStreamTest, AFullDatasetReloadsEqual) {
  Fixture f;
  DataSetHolder dataSet(f.Make(1));
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  batches.push_back(new BatchInfo("B2"));
  dataSet->SetBatchInfoVector(&batches);
  // The second entry is an empty pointer on purpose. It has to come back as null in second place;
  // dropping it would shorten the list and shift whatever followed.
  std::vector<OvPointer<ClassInfo>> phases{OvPointer<ClassInfo>(new ClassInfo("P1")), OvPointer<ClassInfo>()};
  dataSet->SetPhaseInfoVector(&phases);
  LocalCenteringInfo centring(2, true);
  centring.AddData("B1", "P1", "X1", 3.5f);
  dataSet->SetLocalCenteringInfo(&centring);
  NCDataVector<float> aux(4);
  aux(2, 8.0f);
  dataSet->AddAuxiliaryData(1, "t1", &aux, 1, VariableInfo::HierarchicalScore, 1, nullptr);
  // The fourth argument records the change as a trim of column 2, which gives the comparison of
  // trimmed variables further down an entry that could get lost.
  dataSet->SetValue(2, 2, 0.5f, true, false);

  const std::string bytes = Write(*dataSet);
  ASSERT_FALSE(bytes.empty());
  EXPECT_FALSE(dataSet->IsDirty());
  // Writing dataset 1 also fills this second stream, as a side effect on the project and not in
  // the returned bytes.
  EXPECT_EQ(f.project.source.Streams().count("ncauxiliarydata1"), 1u);

  // The same project and number are needed here: the number leads to ncauxiliarydata1, and the
  // project resolves the stored IDs.
  DataSetHolder back(new NCDataSet(&f.project, 1));
  ASSERT_TRUE(Read(bytes, *back));
  EXPECT_FALSE(back->IsDirty());
  EXPECT_EQ(back->GetName(), CString("Data"));
  EXPECT_EQ(back->GetImportLog(), CString("log"));
  EXPECT_EQ(back->GetUStreamVersionNumber(), 4);
  ASSERT_EQ(back->SizeObservations(), 4);
  ASSERT_EQ(back->SizeVariables(), 3);
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 3; ++c) EXPECT_FLOAT_EQ((*back->GetData())[r][c], (*dataSet->GetData())[r][c]);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ((*back->GetObsIDs())[r], f.obsIDs[r]);
  EXPECT_EQ(back->GetTrimmedVariables(), dataSet->GetTrimmedVariables());
  ASSERT_NE(back->GetPhaseInfoVector(), nullptr);
  ASSERT_EQ(back->GetPhaseInfoVector()->size(), 2u);
  EXPECT_EQ((*back->GetPhaseInfoVector())[0]->GetPhaseName(), CString("P1"));
  EXPECT_EQ((*back->GetPhaseInfoVector())[1].Get(), nullptr);
  ASSERT_NE(back->GetLocalCenteringInfo(), nullptr);
  EXPECT_FLOAT_EQ(back->GetLocalCenteringInfo()->GetData("B1", "P1", "X1"), 3.5f);
  // Seen for model 1, the table has its three own columns plus the auxiliary one, so t1 is column
  // 4 and its second value, 8, is found at row 2.
  EXPECT_EQ(back->SizeVariables(1), 4);
  EXPECT_FLOAT_EQ(back->GetDataMatrix(1)[2][4], 8.0f);
  // The stored list is the current one: no rebuild needed.
  back->ProjectDestroyed();
  // The project is already detached at this point, so the list returned is the one that came with
  // the record.
  const BatchInfoVector* list = back->GetBatchInfoVector();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2);
  EXPECT_EQ((*list)[1]->GetBatchName(), CString("B2"));
}

TEST(DataSetStreamTest, OptionalEntriesAreAbsentWithoutTheirData) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  const std::string bytes = Write(*dataSet);
  ASSERT_FALSE(bytes.empty());
  // The directory holds no entries 2, 3 and 14.
  std::istringstream in(bytes, std::ios::binary);
  // The head is walked in the order it was written: tag, base string, two-byte version. The
  // directory starts right after them, so leaving out one of these reads would make head bytes
  // pass for directory entries.
  NCDataSet::MyStreamableData.Check(in);
  std::string base;
  ReadBinaryString(base, in);
  std::int16_t version = 0;
  ReadTwoBytes(&version, 1, in);
  InputStreamDirectory dir(in);
  // Entry 1 must be found, otherwise the nulls below could come from a directory that finds
  // nothing at all.
  EXPECT_NE(dir.GetInput(1), nullptr);
  EXPECT_EQ(dir.GetInput(2), nullptr);
  EXPECT_EQ(dir.GetInput(3), nullptr);
  EXPECT_EQ(dir.GetInput(14), nullptr);

  // A dataset that had all three loses them.
  DataSetHolder back(new NCDataSet(&f.project, 2));
  BatchInfoVector batches;
  batches.push_back(new BatchInfo("B1"));
  back->SetBatchInfoVector(&batches);
  std::vector<OvPointer<ClassInfo>> phases{OvPointer<ClassInfo>(new ClassInfo("P1"))};
  back->SetPhaseInfoVector(&phases);
  LocalCenteringInfo centring(1, false);
  back->SetLocalCenteringInfo(&centring);
  // Reading replaces the state and does not merge into it. An entry missing from the directory has
  // to reset its member, or batches and phases of the earlier content would stay beside the new
  // table.
  ASSERT_TRUE(Read(bytes, *back));
  EXPECT_EQ(back->GetBatchInfoVector(), nullptr);
  EXPECT_EQ(back->GetPhaseInfoVector(), nullptr);
  EXPECT_EQ(back->GetLocalCenteringInfo(), nullptr);
}

TEST(DataSetStreamTest, OlderVersionsReadAndNewerAreRefused) {
  Fixture f;
  // Dataset 3 is never written here, so its auxiliary stream is supplied by hand; a read without
  // that stream fails whatever the version.
  f.project.source.Streams()["ncauxiliarydata3"] = Written(AuxiliaryData(&f.project.variables));
  {
    SCOPED_TRACE("version 1");
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", 1);
    Base(out);
    OldBody(out, f);
    DataSetHolder back(new NCDataSet(&f.project, 3));
    ASSERT_TRUE(Read(out.str(), *back));
    EXPECT_EQ(back->GetName(), CString("Old"));
    // In version 1 the name follows the base part directly, with no log before it, so the log
    // comes back empty.
    EXPECT_EQ(back->GetImportLog(), CString(""));
    EXPECT_TRUE(back->IsBatchInfoVecDirty());
    back->ProjectDestroyed();
    // The list is marked for rebuilding but no project is left to rebuild from, so the getter
    // gives what the record brought: nothing for version 1, and the stored B7 in the version 2
    // case below.
    EXPECT_EQ(back->GetBatchInfoVector(), nullptr);
    EXPECT_FLOAT_EQ((*back->GetData())[4][3], 43.0f);
  }
  {
    SCOPED_TRACE("version 2 with CR LF in the log");
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", 2);
    Base(out);
    // A CR LF pair becomes a single LF, while the lone CR at the end is kept. The text holds both
    // so that a reader dropping all CRs would be noticed.
    Str(out, "line one\r\nline two\r");
    U8(out, 1);
    U8(out, 0);  // no condition names
    U32(out, 1);
    out << static_cast<const UStreamBase&>(BatchInfo("B7"));
    U32(out, 0);
    OldBody(out, f);
    DataSetHolder back(new NCDataSet(&f.project, 3));
    ASSERT_TRUE(Read(out.str(), *back));
    EXPECT_EQ(back->GetImportLog(), CString("line one\nline two\r"));
    EXPECT_TRUE(back->IsBatchInfoVecDirty());
    EXPECT_EQ(back->GetPhaseInfoVector(), nullptr);
    // Values let go come back from the old layout, read past its head.
    f.project.source.Streams()["ncdataset3"] = out.str();
    // The release is granted because the record now stands under the dataset's own stream name and
    // nothing has changed since the read.
    ASSERT_TRUE(back->ReleaseValues());
    ASSERT_EQ(back->GetData()->SizeRows(), 4);
    for (int r = 1; r <= 4; ++r)
      for (int c = 1; c <= 3; ++c) EXPECT_EQ((*back->GetData())[r][c], f.values[r][c]);
    back->ProjectDestroyed();
    ASSERT_NE(back->GetBatchInfoVector(), nullptr);
    EXPECT_EQ((*back->GetBatchInfoVector())[0]->GetBatchName(), CString("B7"));
  }
  {
    SCOPED_TRACE("version 5");
    std::ostringstream out(std::ios::binary);
    // The number is one above the version 4 that the writer produces, so the reader has to stop at
    // the head and not try the body.
    Tag(out, "NCDS", 5);
    Base(out);
    OldBody(out, f);
    DataSetHolder back(new NCDataSet(&f.project, 3));
    EXPECT_FALSE(Read(out.str(), *back));
    // A changed dataset is saved at its last release. A mark left by the failed read would
    // therefore put the unread dataset in the place of a good record.
    EXPECT_FALSE(back->IsDirty());
  }
}

TEST(DataSetStreamTest, DamagedOrIncompleteStreamsFail) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  const std::string bytes = Write(*dataSet);
  ASSERT_FALSE(bytes.empty());
  // The last cut removes just three bytes, so a loss at the very end must be noticed as well as
  // one in the middle of the table.
  for (std::size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 3}) {
    SCOPED_TRACE(cut);
    DataSetHolder back(new NCDataSet(&f.project, 2));
    EXPECT_FALSE(Read(bytes.substr(0, cut), *back));
  }
  {
    SCOPED_TRACE("values of another shape than the IDs");
    Fixture g;
    // Two rows of values stand against four row IDs. The matrix is well formed in itself, so the
    // mismatch shows up when the two are compared.
    NCDataMatrix<float> wrong(2, 3, 1.0f);
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", 1);
    Base(out);
    Str(out, "Bad");
    out << static_cast<const UStreamBase&>(g.obsIDs) << static_cast<const UStreamBase&>(g.varIDs)
        << static_cast<const UStreamBase&>(wrong);
    for (int k = 0; k < 6; ++k) U32(out, 0);
    // With the auxiliary stream in place, its absence cannot be what makes this read fail.
    g.project.source.Streams()["ncauxiliarydata2"] = Written(AuxiliaryData(&g.project.variables));
    DataSetHolder back(new NCDataSet(&g.project, 2));
    EXPECT_FALSE(Read(out.str(), *back));
  }
  {
    SCOPED_TRACE("a huge count in the old trim records");
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDS", 1);
    Base(out);
    Str(out, "Bad");
    out << static_cast<const UStreamBase&>(f.obsIDs) << static_cast<const UStreamBase&>(f.varIDs)
        << static_cast<const UStreamBase&>(f.values);
    // This stands where OldBody writes 0 for the values before trimming. No elements follow, so
    // the read must end in failure and not in an attempt to hold that many.
    U32(out, 0xFFFFFFF0u);
    DataSetHolder back(new NCDataSet(&f.project, 2));
    EXPECT_FALSE(Read(out.str(), *back));
  }
  {
    SCOPED_TRACE("no auxiliary stream");
    // This case has to come last: the ones above that read dataset 2 from this project need the
    // stream, and would otherwise fail for lack of it and not for their own damage.
    f.project.source.Streams().erase("ncauxiliarydata2");
    DataSetHolder back(new NCDataSet(&f.project, 2));
    EXPECT_FALSE(Read(bytes, *back));
  }
}

TEST(DataSetStreamTest, AFailedAuxiliaryWriteKeepsTheDatasetChanged) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  f.project.source.SetReadOnly(true);
  std::ostringstream out(std::ios::binary);
  out << *dataSet;
  // The string stream itself could take all the bytes. The auxiliary stream is what cannot be
  // written, and the failure is passed on through the state of the stream given to the operator.
  EXPECT_FALSE(out.good());
  // Keeping the mark lets a later save try again; clearing it would lose the data silently.
  EXPECT_TRUE(dataSet->IsDirty());
}

TEST(DataSetStreamTest, SummaryFollowsTheDatasetAndRoundTrips) {
  Fixture f;
  DataSetHolder dataSet(f.Make(2));
  NCDataSetInfo info(dataSet.get());
  EXPECT_EQ(info.observations, 4);
  EXPECT_EQ(info.variables, 3);
  EXPECT_EQ(info.number, 2);
  EXPECT_EQ(info.name, CString("Data"));
  EXPECT_FALSE(info.hasBatchConditions);

  NCDataSetInfo other(info);
  // Equality leaves yVariables out, so 7 against the original value still compares equal, whereas
  // the name counts with its case.
  other.yVariables = 7;
  EXPECT_TRUE(other == info);
  other.name = "data";
  EXPECT_TRUE(other != info);

  NCDataSetInfo back;
  info.yVariables = 2;
  info.hasBatchConditions = true;
  ASSERT_TRUE(ReadFrom(Written(info), back));
  EXPECT_EQ(back, info);
  // Checked separately because the comparison above would pass with a wrong yVariables.
  EXPECT_EQ(back.yVariables, 2);

  struct Case {
    std::int16_t version;
    bool reads;
  };
  for (const Case& c : {Case{1, true}, Case{2, true}, Case{4, false}}) {
    SCOPED_TRACE(c.version);
    std::ostringstream out(std::ios::binary);
    Tag(out, "NCDSI", c.version);
    Base(out);
    // Version 2 puts yVariables in front of the other counts. Read by the version 1 layout, the 5
    // would end up as the number of observations and shift the rest by one field.
    if (c.version == 2) I32(out, 5);
    I32(out, 10);
    I32(out, 20);
    I32(out, 3);
    Str(out, "Old");
    NCDataSetInfo old;
    ASSERT_EQ(ReadFrom(out.str(), old), c.reads);
    if (!c.reads) continue;
    EXPECT_EQ(old.observations, 10);
    EXPECT_EQ(old.variables, 20);
    EXPECT_EQ(old.number, 3);
    EXPECT_EQ(old.name, CString("Old"));
    EXPECT_EQ(old.yVariables, c.version == 2 ? 5 : 0);
  }
}

TEST(DataSetStreamTest, TrimValuesRoundTripAndANewerVersionIsRefused) {
  TrimdVarStruct values;
  values.values = {3.0f, -1.0f, 2.5f};
  TrimdVarStruct back;
  ASSERT_TRUE(ReadFrom(Written(values), back));
  EXPECT_EQ(back.values, values.values);

  std::string bytes = Written(values);
  std::ostringstream newer(std::ios::binary);
  Tag(newer, "TVS", 2);
  // The body is the one just read successfully, so the version number is the sole reason for the
  // refusal.
  newer << bytes.substr(7);  // after "TVS" and its version
  EXPECT_FALSE(ReadFrom(newer.str(), back));
}

// A few variables' columns taken from a stored dataset without its table:
// the dataset's own cells and row IDs, in the order asked for, all missing
// for a variable it does not have; of the current layout and of an old one;
// a damaged record gives nothing.
TEST(DataSetStreamTest, StoredColumnsAreTheDatasetsOwn) {
  Fixture f;
  f.values(2, 3, NCMisVal<float>);
  f.values(4, 1, NCMisVal<float>);
  DataSetHolder dataSet(f.Make(1));
  const std::string current = Write(*dataSet);
  std::ostringstream old(std::ios::binary);
  Tag(old, "NCDS", 1);
  Base(old);
  OldBody(old, f);
  const unsigned long absent = f.varIDs[3] + 1000;
  // Asked for as column 3, an unknown ID, column 1: neither the stored order nor a complete match,
  // so the result must follow the request and not the record.
  const std::vector<unsigned long> asked{f.varIDs[3], absent, f.varIDs[1]};
  for (const auto& [name, bytes] : {std::pair<const char*, std::string>{"current layout", current},
                                    std::pair<const char*, std::string>{"version 1", old.str()}}) {
    SCOPED_TRACE(name);
    std::istringstream in(bytes, std::ios::binary);
    NCIntegralVector<unsigned long, 0> rows;
    NCDataMatrix<float> columns;
    ASSERT_TRUE(NCDataSet::ReadStoredColumns(in, asked, rows, columns));
    EXPECT_TRUE(rows == f.obsIDs);
    ASSERT_EQ(columns.SizeRows(), 4);
    ASSERT_EQ(columns.SizeColumns(), 3);
    for (int r = 1; r <= 4; ++r) {
      EXPECT_EQ(columns[r][1], f.values[r][3]) << r;
      EXPECT_EQ(columns[r][2], NCMisVal<float>) << r;
      EXPECT_EQ(columns[r][3], f.values[r][1]) << r;
    }
    EXPECT_EQ(columns.GetColumnMisVal(1), 1);
    EXPECT_EQ(columns.GetColumnMisVal(2), 4);
    EXPECT_EQ(columns.GetColumnMisVal(3), 1);
    // One missing cell in each of the two real columns plus four in the absent one make 6. The
    // counts are kept by the matrix and must agree with the cells filled in.
    EXPECT_EQ(columns.GetNumMisVal(), 6);
  }
  std::istringstream cut(current.substr(0, current.size() / 2), std::ios::binary);
  NCIntegralVector<unsigned long, 0> rows;
  NCDataMatrix<float> columns;
  EXPECT_FALSE(NCDataSet::ReadStoredColumns(cut, asked, rows, columns));
}
