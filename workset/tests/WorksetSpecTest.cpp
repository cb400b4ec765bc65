// Worksets: sharing between copies, identity, observations and classes,
// the dataset messages, and the pipe of a model by model type.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdint>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/ObservationInfo.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "platform/ncutil/NCError.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/pipes/BlockData.h"
#include "workset/pipes/BlockPipe.h"
#include "workset/pipes/PSData.h"
#include "workset/pipes/PSPipe.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

using worksettest::Column;
using worksettest::Matrix;

namespace {

// Deleter that gives up one use count instead of deleting. A new workset starts with a count of 1,
// and the holder adopts that count, so no IncrementUseCount goes with putting it into a holder.
struct ReleaseWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
typedef std::unique_ptr<WorksetSpec, ReleaseWorkset> WorksetHolder;

struct ReleasePSPipe {
  void operator()(PSPipe* p) const {
    if (p != nullptr) p->DecrementUseCount();
  }
};
// GetPipe and GetDefaultPipe return a raw pipe that carries a use count for the caller. Wrapping
// the result at once releases it on every way out of a test, a failed ASSERT included. A null
// result is held without harm.
typedef std::unique_ptr<PSPipe, ReleasePSPipe> PSPipeHolder;

// A project whose variables V1.. hold the columns of a table; the last
// variable is a Y variable when asked.
struct WorksetProject {
  // Declared first so that it is destroyed last: the data set is built on a pointer to this
  // project, and members go in reverse order of declaration.
  MemoryProject project;
  // The IDs the project gave out, counted from 1: variables[2] is the ID of V2, not its column
  // number.
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;

  // Builds the whole chain: variables and observations enter the project first, then the data set
  // ties their IDs to the values. When classes is not empty it needs one entry per row, with 0 for
  // a row without a class.
  WorksetProject(const std::vector<std::vector<float>>& rows, bool lastIsY, const std::vector<int>& classes = {}) {
    const NCDataMatrix<float> values = Matrix(rows);
    // The matrix and the ID vectors count from 1, while the std::vector of classes counts from 0,
    // hence classes[r - 1] beside observations[r] below.
    for (int c = 1; c <= values.SizeColumns(); ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    // The role is stored on the variable in the project. Default reads it only when it runs, so a
    // test may still mark further Y variables between this constructor and the call to Default.
    if (lastIsY) project.variables[variables[values.SizeColumns()]]->SetVariableBlock(VariableInfo::YIncluded);
    for (int r = 1; r <= values.SizeRows(); ++r) {
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
      if (!classes.empty()) project.observations[observations[r]]->SetDefaultClass(classes[r - 1]);
    }
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
  }
  // Returns a workset holding one use count. It refers to the data set of this project, so the
  // project must be declared before the holder and thus outlive it.
  WorksetHolder Default(bool roles = true) {
    WorksetHolder w(new WorksetSpec(dataSet.get(), nullptr));
    w->MakeDefaultWorkset(roles);
    return w;
  }
};

// Reads the numbers row by row from wherever the stream stands, so successive calls take
// successive tables. A failed read leaves the stream failed, so the caller can check once after
// the last table.
std::vector<std::vector<float>> ReadRows(std::istream& in, int rows, int columns) {
  std::vector<std::vector<float>> m(rows, std::vector<float>(columns));
  for (auto& row : m)
    for (float& v : row) in >> v;
  return m;
}

}  // namespace

// Copies refer to one shared body with a count of its sharers. The first change to one of them
// must split it off and leave the other as it was.
TEST(WorksetSpecTest, CopiesShareUntilOneChanges) {
  WorksetProject p({{1, 2}, {3, 4}, {5, 7}}, false);
  WorksetHolder first = p.Default(false);
  WorksetHolder copy(new WorksetSpec(*first));
  // The count belongs to the group, not to the object: after one copy it is 2, and both return the
  // same block pointer and the same ID.
  EXPECT_EQ(first->GetSharedCount(), 2);
  EXPECT_EQ(copy->GetXBlock(), first->GetXBlock());
  EXPECT_EQ(copy->GetWSID(), first->GetWSID());

  *copy = *first;  // one group: nothing happens
  // An assignment inside the group must neither add a sharer (3) nor drop one (1).
  EXPECT_EQ(first->GetSharedCount(), 2);

  // The setter separates the copy before it writes. The group of 2 becomes two groups of 1, the
  // copy's X block is a new object, and the number 3 reaches only that block.
  copy->SetModelNumber(3);
  EXPECT_EQ(first->GetSharedCount(), 1);
  EXPECT_EQ(copy->GetSharedCount(), 1);
  EXPECT_NE(copy->GetXBlock(), first->GetXBlock());
  // A workset that was never given a model number reports -1, which also shows that the write of 3
  // did not leak through the shared body.
  EXPECT_EQ(first->GetModelNumber(), -1);
  EXPECT_EQ(copy->GetXBlock()->GetModelNumber(), 3);

  copy->RemoveTerm(1);
  EXPECT_EQ(first->SizeTerms(), 2);
  EXPECT_EQ(copy->SizeTerms(), 1);

  // Clear empties the terms and gives a new ID, since the content is no longer the same workset.
  // The data set and the use count belong to the object and stay.
  const unsigned long id = first->GetWSID();
  first->Clear();
  EXPECT_NE(first->GetWSID(), id);
  EXPECT_EQ(first->SizeTerms(), 0);
  EXPECT_EQ(first->GetDataSet(), p.dataSet.get());
  EXPECT_EQ(first->GetUseCount(), 1);

  // The use count keeps the object alive until its last holder lets go.
  WorksetSpec* counted = new WorksetSpec(p.dataSet.get(), nullptr);
  // No holder here, because the counting itself is tested: 1, up to 2, back to 1. The last
  // decrement gives up the final count, so the pointer must not be used after it.
  counted->IncrementUseCount();
  counted->DecrementUseCount();
  EXPECT_EQ(counted->GetUseCount(), 1);
  counted->DecrementUseCount();
}

// A workset gets messages about data sets in general and has to act only on those about its own.
// The use count shows from outside whether an operation was queued, since a queued operation holds
// the workset.
TEST(WorksetSpecTest, OwnDatasetMessagesQueueTheModelNumber) {
  WorksetProject p({{1, 2}, {3, 4}}, false);
  WorksetProject other({{1}, {2}}, false);
  WorksetHolder w = p.Default(false);
  w->SetModelNumber(2);
  {
    SyncClass sync("test");
    // Same message and same class ID as the second wrapper; only the data set pointer differs, so
    // it is this pointer that decides.
    ConstructDestructMessageWrapper foreign{other.dataSet.get(), 0, &sync};
    w->CDMessage(NCDataSet::Removed, NCDataSet::GetClassID(), &foreign);
    EXPECT_EQ(w->GetUseCount(), 1);  // nothing queued
    ConstructDestructMessageWrapper own{p.dataSet.get(), 0, &sync};
    w->CDMessage(NCDataSet::Removed, NCDataSet::GetClassID(), &own);
    EXPECT_EQ(w->GetUseCount(), 2);  // the queued operation holds the workset
    // The queued work gets its turn here. The model number set before, 2, must still be there
    // afterwards.
    ASSERT_TRUE(sync.AttemptToSynchronize());
    sync.SyncDone();
    EXPECT_EQ(w->GetXBlock()->GetModelNumber(), 2);
  }
  // Checked after the SyncClass has gone out of scope: by then the operation has given back its
  // use count, and only the holder's is left.
  EXPECT_EQ(w->GetUseCount(), 1);
}

// Rows 1 and 4 are in class 1, rows 2 and 5 in class 2, and row 3 has none. Class number 0 asks
// for all rows, and the flag after it drops the rows without a class.
TEST(WorksetSpecTest, ObservationsOfAClass) {
  WorksetProject p({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 1}}, false, {1, 2, 0, 1, 2});
  WorksetHolder w = p.Default(false);
  ASSERT_NE(w->GetObservationClasses(), nullptr);
  // The number 0 of the unclassified rows is reported along with the real classes.
  EXPECT_EQ(w->GetUsedObsClassNums(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(w->GetObsToUse(0, false), worksettest::Ints({1, 2, 3, 4, 5}));
  EXPECT_EQ(w->GetObsToUse(1, false), worksettest::Ints({1, 4}));
  EXPECT_EQ(w->GetObsToUse(0, true), worksettest::Ints({1, 2, 4, 5}));
  // A class without members falls back on the unclassified rows, or fails
  // with the class's name when those are to be dropped.
  EXPECT_EQ(w->GetObsToUse(7, false), worksettest::Ints({3}));
  // The raw pointer is kept so that the recorded entries can be read once the scope has put this
  // object in place to take the messages.
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  // The failure is an empty list and a message to the user, not an exception, so a caller has to
  // check the size.
  EXPECT_EQ(w->GetObsToUse(7, true).Size(), 0);
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_STREQ(user->GetEntries()[0].text, "Class 7 has no observations.");
  EXPECT_STREQ(user->GetEntries()[0].caption, "Creating Workset");

  // Unselected rows lose their class.
  const NCIntegralVector<int, -99> some = worksettest::Ints({4, 1, 2});
  w->SetObservations(&some);
  EXPECT_EQ(*w->GetObservations(), worksettest::Ints({1, 2, 4}));
  // Row 5 had class 2 and is no longer selected. The class list is still indexed by the row of the
  // data set, not by position in the selection, so entry 5 exists and reads 0.
  EXPECT_EQ((*w->GetObservationClasses())[5], 0);
  // Class 0 reads as a dash, and a class without a stored name reads as its number, even one such
  // as 3 that no row belongs to.
  EXPECT_EQ(w->GetClassPhaseName(0), CString("-"));
  EXPECT_EQ(w->GetClassPhaseName(3), CString("3"));
}

// Compares the scaled blocks of a PLS pipe with stored reference values, then asks the same
// workset for other model types. These builds rearrange terms on the way, so the workset is
// checked for being unchanged in between.
TEST(WorksetSpecTest, DefaultPlsPipeMatchesUnitVarianceScaling) {
  std::ifstream in(std::string(OZ_TEST_DATA_DIR) + "/workset_reference.txt");
  // The three tables follow one another in the file and must be read in this order: 12 rows of 4
  // raw columns, then the 3 expected X columns, then the expected Y column.
  const auto raw = ReadRows(in, 12, 4), x = ReadRows(in, 12, 3), y = ReadRows(in, 12, 1);
  // good() is also false at the end of the file, so the file needs at least a line break after its
  // last number.
  ASSERT_TRUE(in.good());
  WorksetProject p(raw, true);
  WorksetHolder w = p.Default();
  EXPECT_EQ(w->SizeX(), 3);
  EXPECT_EQ(w->SizeY(), 1);
  datasettest::UserCommScope scope(new ScriptedUserComm());
  OvPointer<PSData> data;
  PSPipeHolder pipe(w->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false));
  ASSERT_NE(pipe, nullptr);
  ASSERT_NE(data.Get(), nullptr);
  const BlockData& xData = *data->GetXData();
  const BlockData& yData = *data->GetYData();
  ASSERT_EQ(xData.values.SizeColumns(), 3);
  ASSERT_EQ(yData.values.SizeColumns(), 1);
  for (int r = 1; r <= 12; ++r) {
    // The blocks count rows and columns from 1, the reference vectors from 0. The tolerance leaves
    // room for float arithmetic and the digits of the text file.
    for (int c = 1; c <= 3; ++c) EXPECT_NEAR(xData.values[r][c], x[r - 1][c - 1], 1e-5) << r << "," << c;
    EXPECT_NEAR(yData.values[r][1], y[r - 1][0], 1e-5) << r;
  }
  // The blocks leave the build as they entered it.
  EXPECT_EQ(w->GetXBlock()->GetObservations(), nullptr);

  // PCA on Y builds the Y block alone as the pipe's X part.
  OvPointer<PSData> onY;
  PSPipeHolder pcaY(w->GetPipe(&onY, 0, ModelTypeE::PCA_Y, true, true, false));
  ASSERT_NE(pcaY, nullptr);
  EXPECT_EQ(onY->GetXData()->values.SizeColumns(), 1);
  EXPECT_EQ(onY->GetYData(), nullptr);

  // PCA on X and Y puts all terms in one block; the workset is unchanged.
  OvPointer<PSData> merged;
  PSPipeHolder pcaXY(w->GetPipe(&merged, 0, ModelTypeE::PCA_XY, true, true, false));
  ASSERT_NE(pcaXY, nullptr);
  // Three X terms and one Y term make 4 columns in the pipe's data, while the workset itself must
  // still report 3 X terms.
  EXPECT_EQ(merged->GetXData()->values.SizeColumns(), 4);
  EXPECT_EQ(w->SizeX(), 3);

  // EXPECT_THROW sees only the type of the exception. The inner handler checks the text and
  // rethrows, so that both are tested.
  EXPECT_THROW(
      {
        try {
          w->GetPipe(nullptr, 0, static_cast<ModelTypeE::CombinedType>(84), true, true, false);
        } catch (const NCError& e) {
          EXPECT_STREQ(e.Why(), "Unknow model type in WorksetSpec::GetPipe.");
          throw;
        }
      },
      NCError);
}

// In a discriminant analysis the Y block comes from the classes, one column for each. The first
// part builds a valid one; the cases after it each break a condition and must give a message
// instead of a pipe.
TEST(WorksetSpecTest, DiscriminantAnalysisNeedsTwoClasses) {
  const std::vector<std::vector<float>> rows = {{1, 5}, {2, 3}, {3, 8}, {4, 1}, {5, 2}, {6, 9}};
  {
    WorksetProject p(rows, false, {1, 2, 0, 1, 2, 1});
    WorksetHolder w = p.Default(false);
    // Names go to the classes in order: the first to class 1, the second to class 2. With the
    // model number set below they form the term names, so class 1 of model 1 becomes $M1.DA(A).
    w->SetClassNames({CString("A"), CString("B")});
    w->SetModelNumber(1);
    datasettest::UserCommScope scope(new ScriptedUserComm());
    OvPointer<PSData> data;
    PSPipeHolder pipe(w->GetPipe(&data, 0, ModelTypeE::PLS_DA, true, true, false));
    ASSERT_NE(pipe, nullptr);
    const BlockData& y = *data->GetYData();
    ASSERT_EQ(y.values.SizeColumns(), 2);
    EXPECT_STREQ(y.terms[1].GetName(p.project.GetVariables(), 1), "$M1.DA(A)");
    EXPECT_STREQ(y.terms[2].GetName(p.project.GetVariables(), 1), "$M1.DA(B)");
    // Unclassified rows take no part in a discriminant analysis.
    EXPECT_EQ(y.values.SizeRows(), 5);
  }
  struct Case {
    std::vector<int> classes;
    int classNumber;
    const char* message;
  };
  // First only class 1 occurs beside an unclassified row, which does not count as a second class.
  // Then two classes exist, but class number 2 picks just one of them. Last, no row was given a
  // class.
  const Case cases[] = {
      {{1, 1, 0, 1, 1, 1}, 0, "A discriminant analysis model requires at least two classes."},
      {{1, 2, 0, 1, 2, 1}, 2, "A PLS-DA model cannot be created from only one class."},
      {{}, 0, "The workset needs to have classes defined in order to create a PLS-DA model."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    WorksetProject p(rows, false, c.classes);
    WorksetHolder w = p.Default(false);
    w->SetModelNumber(1);
    auto* user = new ScriptedUserComm();
    datasettest::UserCommScope scope(user);
    OvPointer<PSData> data;
    // On refusal both the returned pipe and the data pointer stay null.
    EXPECT_EQ(w->GetPipe(&data, c.classNumber, ModelTypeE::PLS_DA, true, true, false), nullptr);
    EXPECT_EQ(data.Get(), nullptr);
    ASSERT_FALSE(user->GetEntries().empty());
    EXPECT_STREQ(user->GetEntries().back().text, c.message);
  }
}

// V2 is a Y variable, but the X block holds V2 lagged by one row. The lag can only be computed
// from V2 itself, so the build needs it among the X terms for a while and has to remove it again
// from both the result and the workset.
TEST(WorksetSpecTest, LaggedTermBorrowsItsMotherFromTheYBlockForTheBuild) {
  std::vector<std::vector<float>> rows;
  for (int r = 0; r < 8; ++r) rows.push_back({static_cast<float>(r * r % 7), static_cast<float>(r + 1)});
  WorksetProject p(rows, true);
  WorksetHolder w = p.Default();
  NCIntegralVector<unsigned long, 0> mothers;
  mothers.push_back(p.variables[2]);
  const NCIntegralVector<int, -99> lag = worksettest::Ints({1});
  w->AddTerm(new ModelTerm(&mothers, &lag, p.project.GetVariables()), BlockE::XBlock);
  ASSERT_EQ(w->SizeX(), 2);
  datasettest::UserCommScope scope(new ScriptedUserComm());
  OvPointer<PSData> data;
  PSPipeHolder pipe(w->GetPipe(&data, 0, ModelTypeE::PLSModel, true, true, false));
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(data->GetXData()->values.SizeColumns(), 2);  // V1 and V2.L1, not V2
  EXPECT_EQ(w->SizeX(), 2);
  const ColumnTerm mother = worksettest::Term({p.variables[2]});
  // Indexing the terms with a term gives its position from 1, and 0 when it is absent.
  EXPECT_EQ(data->GetXData()->terms[mother], 0);
}

// Writes a workset and reads it back in its present form, with a damaged part, with a refused
// version and in the three older layouts. The steps change w as they go, so each byte string holds
// the state at the time it was taken.
TEST(WorksetSpecTest, RecordRoundTripAndOlderVersions) {
  WorksetProject p({{1, 2, 3}, {3, 4, 1}, {5, 7, 2}, {2, 2, 2}}, true, {1, 3, 0, 2});
  WorksetHolder w = p.Default();
  w->SetModelNumber(5);
  w->SetIsMotherWorkset(true);
  const NCIntegralVector<int, -99> rows = worksettest::Ints({1, 2, 4});
  w->SetObservations(&rows);
  // Takes V2 out, leaving V1 in X and V3 in Y, so the record differs from a default workset in its
  // terms as well as its rows.
  w->RemoveTerm(2);

  const std::string bytes = worksettest::Bytes(*w);
  ASSERT_FALSE(bytes.empty());
  WorksetHolder back(new WorksetSpec(p.dataSet.get(), nullptr));
  // If the read added to what is there instead of replacing it, SizeY would be 2 below.
  back->AddTerm(new ModelTerm(*w->GetModelTerm(1)), BlockE::YBlock);  // cleared by the read
  ASSERT_TRUE(worksettest::ReadBytes(bytes, *back));
  EXPECT_EQ(back->GetWSID(), w->GetWSID());
  EXPECT_EQ(back->GetModelNumber(), 5);
  EXPECT_TRUE(back->GetIsMotherWorkset());
  EXPECT_EQ(back->SizeX(), 1);
  EXPECT_EQ(back->SizeY(), 1);
  EXPECT_EQ(*back->GetObservations(), rows);
  EXPECT_EQ(back->GetUsedObsClassNums(), w->GetUsedObsClassNums());
  // Class numbers up to 3 stored without names read back named by number.
  EXPECT_EQ(back->GetClasses(), (std::vector<CString>{CString("1"), CString("2"), CString("3")}));

  // With its names stored the record reads and writes back byte for byte.
  w->SetClassNames({CString("low"), CString("mid"), CString("high")});
  const std::string named = worksettest::Bytes(*w);
  WorksetHolder again(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(named, *again));
  EXPECT_EQ(worksettest::Bytes(*again), named);
  EXPECT_EQ(again->GetClassPhaseName(3), CString("high"));

  // The phase-specific scaling goes with the record.
  std::map<PhaseAndVarID, WeightAndCenter> frozen;
  // Two entries for the same variable, one under phase P1 and one under an empty phase name. The
  // map must bring back both, while the set of phase-scaled variables lists V1 once.
  frozen[PhaseAndVarID(CString("P1"), p.variables[1])] = WeightAndCenter{2.0, 5.0};
  frozen[PhaseAndVarID(CString(), p.variables[1])] = WeightAndCenter{1.0, -99.0};
  w->SetFrozenWeightsAndCenter(frozen, false, false);
  const std::string phased = worksettest::Bytes(*w);
  WorksetHolder withPhases(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(phased, *withPhases));
  EXPECT_EQ(withPhases->GetPhaseAndVarIDToScaleStructMap(), w->GetPhaseAndVarIDToScaleStructMap());
  EXPECT_EQ(withPhases->GetPhaseScaledVariables(), (std::set<unsigned long>{p.variables[1]}));
  EXPECT_EQ(worksettest::Bytes(*withPhases), phased);

  // A damaged scaling table (a count with no entries behind it) is
  // skipped; the entries after it still read.
  std::string scaled = named;
  // The bytes after this mark are a directory: capacity and used count of 2 bytes each, then room
  // for capacity tags of 2 bytes, then one 4-byte offset per tag, counted from the start of the
  // record.
  const std::size_t magic = scaled.find("xA");
  ASSERT_NE(magic, std::string::npos);
  // Puts two bytes together, low byte first. The cast through unsigned char matters where char is
  // signed: a byte of 0x80 would otherwise widen to a negative number and spoil the sum.
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(scaled[at])) |
           static_cast<unsigned>(static_cast<unsigned char>(scaled[at + 1])) << 8;
  };
  const unsigned capacity = u16(magic + 2), used = u16(magic + 4);
  bool patched = false;
  for (unsigned k = 0; k < used; ++k) {
    if (u16(magic + 6 + 2 * k) != 10) continue;
    std::uint32_t offset = 0;
    // The offsets start behind the room for all tags, used or not. With a capacity of 16, entry k
    // = 1 has its tag at magic + 8 and its offset at magic + 6 + 32 + 4. memcpy is used because
    // that place need not be aligned for a 4-byte integer.
    std::memcpy(&offset, &scaled[magic + 6 + 2 * capacity + 4 * k], 4);
    ASSERT_LE(offset + 4, scaled.size());
    // Writes a count of 7. The length is passed because the text contains zero bytes and would
    // otherwise end after the first one. Four bytes replace four, so the other offsets in the
    // directory stay right.
    scaled.replace(offset, 4, std::string("\x07\x00\x00\x00", 4));
    patched = true;
  }
  // Without this check a directory lacking the tag would leave the record intact, and the rest
  // would pass without testing any damage.
  ASSERT_TRUE(patched);
  WorksetHolder kept(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(scaled, *kept));
  EXPECT_TRUE(kept->GetPhaseAndVarIDToScaleStructMap().empty());
  // The string was taken before the phase scaling was set, so losing that table loses nothing, and
  // writing gives the bytes from before the damage.
  EXPECT_EQ(worksettest::Bytes(*kept), named);

  std::string version5 = bytes;
  // Two length bytes and the 11 letters of the name fill positions 0 to 12, so the low byte of the
  // version is at 13.
  version5[13] = 5;  // the version after 0B 00 "WorksetSpec"
  WorksetHolder refused(new WorksetSpec(p.dataSet.get(), nullptr));
  EXPECT_FALSE(worksettest::ReadBytes(version5, *refused));

  // The sequential records of versions 1 to 3.
  for (int version = 1; version <= 3; ++version) {
    SCOPED_TRACE(version);
    std::ostringstream out(std::ios::binary);
    worksettest::WriteHead(out, "WorksetSpec", static_cast<std::uint16_t>(version));
    if (version == 3) {
      NCStringVector batches;
      batches.push_back(CString("B2"));
      out << batches;
    }
    const char zero = 0, one = 1;
    if (version >= 2) out.write(&zero, 1);  // no trimming
    const std::int32_t model = 7;
    out.write(reinterpret_cast<const char*>(&model), 4);
    out << *w->GetXBlock() << *w->GetYBlock();
    // A byte of 1 stands before the list of rows, and another before the list of classes.
    out.write(&one, 1);
    out << rows;
    out.write(&one, 1);
    out << worksettest::Ints({2, 2, 0, 1});
    out << ExcludeValuesContainer() << ExcludeValuesContainer();
    const std::uint32_t wsid = 4242;
    out.write(reinterpret_cast<const char*>(&wsid), 4);
    const float tolerances[2] = {0.25f, 0.75f};
    out.write(reinterpret_cast<const char*>(tolerances), 8);
    WorksetHolder old(new WorksetSpec(p.dataSet.get(), nullptr));
    ASSERT_TRUE(worksettest::ReadBytes(out.str(), *old));
    EXPECT_EQ(old->GetModelNumber(), 7);
    EXPECT_EQ(old->GetWSID(), 4242u);
    EXPECT_EQ(*old->GetObservations(), rows);
    // 0 is reported although row 3, the one that carries it, is not among the selected rows 1, 2
    // and 4.
    EXPECT_EQ(old->GetUsedObsClassNums(), (std::set<int>{0, 1, 2}));
    // The column tolerance is the second of the two floats. The least number of values off the
    // median is not written above and comes out as 1.
    EXPECT_EQ(old->GetWSOptions()->columnMissingTolerance, 0.75f);
    EXPECT_EQ(old->GetWSOptions()->minValuesOffMedian, 1);
    EXPECT_EQ(old->SizeTerms(), 2);
    // The records hold no class names. The highest class number is 2, so two names are made up.
    EXPECT_EQ(old->GetClasses().size(), 2u);
  }
}

namespace {

// Ten rows of four X variables and one Y variable; V1 misses 60 % of its
// values and V2 exactly 50 %, never both more than half of a row.
std::vector<std::vector<float>> CheckTable() {
  std::vector<std::vector<float>> rows;
  for (int r = 1; r <= 10; ++r) {
    // V1 is missing in rows 1 to 6 and V2 in rows 6 to 10. Only row 6 lacks both, which is 2 of
    // its 4 X values or exactly half, so no question about a row gets in the way.
    const float v1 = r <= 6 ? worksettest::M : static_cast<float>(r * 3 % 7);
    const float v2 = r >= 6 ? worksettest::M : static_cast<float>(r * r % 11);
    rows.push_back({v1, v2, static_cast<float>(r * 5 % 9), static_cast<float>(r % 4 + r), static_cast<float>(r)});
  }
  return rows;
}

}  // namespace

// The limit is exclusive: V1 with 6 of 10 values missing is asked about, V2 with 5 of 10 is not.
// The script holds a single answer, 1 for yes, because one question is expected.
TEST(WorksetSpecTest, ChecksAskAboutColumnsAboveTheTolerance) {
  WorksetProject p(CheckTable(), true);
  WorksetHolder w = p.Default();
  ASSERT_EQ(w->SizeX(), 4);
  auto* user = new ScriptedUserComm({1});
  datasettest::UserCommScope scope(user);
  OvPointer<PSData> data;
  bool changed = false;
  PSPipeHolder pipe(w->GetDefaultPipe(&data, &changed, 0));
  ASSERT_NE(pipe, nullptr);
  EXPECT_TRUE(changed);
  ASSERT_EQ(user->GetEntries().size(), 1u);  // V2 at exactly 50 % is not asked about
  EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::YesYesToAllNoNoToAllCancel);
  EXPECT_STREQ(user->GetEntries()[0].text, "Do you want to exclude this term?");
  EXPECT_STREQ(user->GetEntries()[0].details, "The term 'V1' contains 60.00% missing values.");
  EXPECT_STREQ(user->GetEntries()[0].caption, "Creating Workset");
  // The rebuilt pipe and the workset lack the term.
  EXPECT_EQ(w->SizeX(), 3);
  ASSERT_EQ(data->GetXData()->values.SizeColumns(), 3);
  // V1 is no longer found, and V2 has moved up from position 2 to 1.
  EXPECT_EQ(data->GetXData()->terms[worksettest::Term({p.variables[1]})], 0);
  EXPECT_EQ(data->GetXData()->terms[worksettest::Term({p.variables[2]})], 1);
}

// What the column checks ask about and tell, answered "no" throughout so
// that every test of every column is reached: the near-constant test with
// its count of values off the median (h = 3 with 12 rows, h = 2 with 8),
// the variance test of a constant column (which the near-constant test
// leaves to it: none of its values is off the median), and a Y column with
// no values at all, which goes without a question.
TEST(WorksetSpecTest, ChecksOfNearlyConstantAndEmptyColumns) {
  struct Case {
    const char* what;
    int rows;
    std::function<std::vector<float>(int)> row;  // V1..V4, V3 and V4 the Y variables
    std::vector<std::string> told;               // details of the questions, then the notes
    int xTerms, yTerms;
  };
  // In the first case V2 is 5 except in rows 4 and 9: two values off the median, fewer than h = 3,
  // so it is asked about. In the second V1 also has two, but h is 2 there and it passes, while V2
  // with one does not.
  const std::vector<Case> cases = {
      {"12 rows: two values off the median, then a constant column",
       12,
       [](int r) {
         return std::vector<float>{static_cast<float>(r * 7 % 12), r == 4 ? 7.0f : r == 9 ? 8.0f : 5.0f, 5.0f,
                                   static_cast<float>(r)};
       },
       {"The term 'V2' contains only 2 values different from the median.",
        "The term 'V3' has zero or close to zero variance."},
       2, 2},
      {"8 rows: h is 2, so two values off the median pass and one does not",
       8,
       [](int r) {
         return std::vector<float>{r == 2 || r == 6 ? 1.0f : 4.0f, r == 3 ? 9.0f : 4.0f, static_cast<float>(r % 3),
                                   static_cast<float>(r)};
       },
       {"The term 'V2' contains only 1 values different from the median."},
       2, 2},
      {"a Y column without values is excluded and listed",
       10,
       [](int r) {
         return std::vector<float>{static_cast<float>(r * 3 % 10), static_cast<float>(r * r % 7), worksettest::M,
                                   static_cast<float>(r)};
       },
       {"The following Y-variables have 100% missing values and have been excluded.\nV3\n"},
       2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<float>> rows;
    for (int r = 1; r <= c.rows; ++r) rows.push_back(c.row(r));
    WorksetProject p(rows, true);
    // The constructor marks only the last variable, V4, as Y. V3 has to be marked before Default
    // reads the roles.
    p.project.variables[p.variables[3]]->SetVariableBlock(VariableInfo::YIncluded);
    WorksetHolder w = p.Default();
    ASSERT_EQ(w->SizeX(), 2);
    ASSERT_EQ(w->SizeY(), 2);
    auto* user = new ScriptedUserComm({3, 3, 3, 3, 3, 3});  // 3: no
    datasettest::UserCommScope scope(user);
    OvPointer<PSData> data;
    bool changed = false;
    PSPipeHolder pipe(w->GetDefaultPipe(&data, &changed, 0));
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> told;
    // A question has its varying part in the details, a note has it in the text. The entries are
    // kept in the order they came, so the comparison tests the order as well.
    for (const ScriptedUserComm::Entry& e : user->GetEntries()) {
      if (e.kind == ScriptedUserComm::Entry::YesYesToAllNoNoToAllCancel) {
        EXPECT_STREQ(e.caption, "Creating Workset");
        told.push_back(e.details.GetString());
      } else if (e.kind == ScriptedUserComm::Entry::Inform) {
        told.push_back(e.text.GetString());
      }
    }
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(w->SizeX(), c.xTerms);
    EXPECT_EQ(w->SizeY(), c.yTerms);
    // A refused question changes nothing. Only the column without values, which goes unasked,
    // takes the Y terms from 2 to 1 and sets the flag.
    EXPECT_EQ(changed, c.yTerms != 2);
  }
}

// The terms of a block without variance are asked about in one question,
// whatever their number: a table of thousands of constant columns is one
// answer, not thousands. With four rows the near-constant test (five rows
// or more) is not made; with twelve it leaves constant columns to this
// question. V1 varies, the Y variable too.
TEST(WorksetSpecTest, ChecksAskOnceAboutAllTermsWithoutVariance) {
  struct Case {
    const char* what;
    int rows;
    int constant;             // constant X columns after V1
    int answer;
    const char* question;     // the one question asked
    const char* details;
    int xTerms;               // left in the workset; -1: the creation stops
  };
  // Answers: 1 is yes, 2 yes to all, 3 no and 5 cancel. With twelve constant columns the terms are
  // V2 to V13; V2 to V11 are named, which leaves 2 to be counted.
  const std::vector<Case> cases = {
      {"one term: its own question", 4, 1, 1, "Do you want to exclude this term?",
       "The term 'V2' has zero or close to zero variance.", 1},
      {"three terms, yes: all go", 4, 3, 1, "Do you want to exclude these terms?",
       "3 terms have zero or close to zero variance: 'V2', 'V3' and 'V4'.", 1},
      {"three terms, no: all stay", 4, 3, 3, "Do you want to exclude these terms?",
       "3 terms have zero or close to zero variance: 'V2', 'V3' and 'V4'.", 4},
      {"twelve terms: ten named, the rest counted", 4, 12, 2, "Do you want to exclude these terms?",
       "12 terms have zero or close to zero variance: 'V2', 'V3', 'V4', 'V5', 'V6', 'V7', 'V8', 'V9', 'V10', "
       "'V11' and 2 more.",
       1},
      {"cancel stops the creation", 4, 3, 5, "Do you want to exclude these terms?",
       "3 terms have zero or close to zero variance: 'V2', 'V3' and 'V4'.", -1},
      {"twelve rows, three terms: the near-constant test leaves them to this question", 12, 3, 1,
       "Do you want to exclude these terms?", "3 terms have zero or close to zero variance: 'V2', 'V3' and 'V4'.",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<float>> rows;
    for (int r = 1; r <= c.rows; ++r) {
      std::vector<float> row{static_cast<float>(r * r % 5)};
      // Each column is constant at a value of its own (2.5, 3.5, 4.5 and so on), so the columns
      // are not copies of one another.
      for (int k = 0; k < c.constant; ++k) row.push_back(2.5f + k);
      row.push_back(static_cast<float>(r));
      rows.push_back(row);
    }
    WorksetProject p(rows, true);
    WorksetHolder w = p.Default();
    ASSERT_EQ(w->SizeX(), 1 + c.constant);
    auto* user = new ScriptedUserComm({c.answer});
    datasettest::UserCommScope scope(user);
    OvPointer<PSData> data;
    bool changed = false;
    PSPipeHolder pipe(w->GetDefaultPipe(&data, &changed, 0));
    std::vector<const ScriptedUserComm::Entry*> asked;
    // Only questions are counted, so other messages, such as any that follow a cancel, do not
    // disturb the check for exactly one.
    for (const ScriptedUserComm::Entry& e : user->GetEntries())
      if (e.kind == ScriptedUserComm::Entry::YesYesToAllNoNoToAllCancel) asked.push_back(&e);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_STREQ(asked[0]->text, c.question);
    EXPECT_STREQ(asked[0]->details, c.details);
    if (c.xTerms < 0) {
      EXPECT_EQ(pipe, nullptr);
      continue;
    }
    ASSERT_NE(pipe, nullptr);
    EXPECT_EQ(w->SizeX(), c.xTerms);
    EXPECT_EQ(data->GetXData()->values.SizeColumns(), c.xTerms);
  }
}

// V1 is the only X variable and misses 6 of 10 values, so the answer yes would leave no X block.
// The creation then ends with a fatal message, and the exclusion must not remain in the workset.
TEST(WorksetSpecTest, ChecksThatEmptyTheXBlockLeaveTheWorksetAlone) {
  std::vector<std::vector<float>> rows;
  for (int r = 1; r <= 10; ++r) rows.push_back({r <= 6 ? worksettest::M : static_cast<float>(r % 3 + r), 1.0f * r});
  WorksetProject p(rows, true);
  WorksetHolder w = p.Default();
  // Comparing the whole record covers the ID, terms and rows at once, so it has to be taken before
  // the checks run.
  const std::string before = worksettest::Bytes(*w);
  auto* user = new ScriptedUserComm({1});
  datasettest::UserCommScope scope(user);
  OvPointer<PSData> data;
  bool changed = true;
  EXPECT_EQ(w->GetDefaultPipe(&data, &changed, 0), nullptr);
  EXPECT_EQ(data.Get(), nullptr);
  ASSERT_FALSE(user->GetEntries().empty());
  EXPECT_EQ(user->GetEntries().back().kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_STREQ(user->GetEntries().back().text,
               "The entire X-block has been removed due to missing values.\nCreation of the workset aborted.");
  EXPECT_EQ(worksettest::Bytes(*w), before);
}

TEST(WorksetSpecTest, ChecksRemoveRowsTheUserExcludes) {
  std::vector<std::vector<float>> rows = CheckTable();
  // Fills V1 in every row, as otherwise its 60 % missing values would bring up the column question
  // first and use the only scripted answer.
  for (auto& row : rows) row[0] = row[4] * 2;  // V1 complete
  // The indexes count from 0: rows[2] is observation O3 and columns 0, 2 and 3 are V1, V3 and V4.
  // V2 keeps its value in that row, which gives 3 of 4 or 75 %. V2 itself stays at 50 % and is not
  // asked about.
  rows[2][0] = rows[2][2] = rows[2][3] = worksettest::M;  // row 3 misses 3 of 4 X values
  WorksetProject p(rows, true);
  WorksetHolder w = p.Default();
  auto* user = new ScriptedUserComm({1});
  datasettest::UserCommScope scope(user);
  OvPointer<PSData> data;
  bool changed = false;
  PSPipeHolder pipe(w->GetDefaultPipe(&data, &changed, 0));
  ASSERT_NE(pipe, nullptr);
  EXPECT_TRUE(changed);
  ASSERT_EQ(user->GetEntries().size(), 1u);
  EXPECT_STREQ(user->GetEntries()[0].details, "The observation 'O3' contains 75.00% missing values in the X block.");
  EXPECT_EQ(w->SizeObservations(), 9);
  EXPECT_EQ(data->GetXData()->values.SizeRows(), 9);
}

TEST(WorksetSpecTest, AutoTransformTakesTheLogOfSkewedPositiveVariables) {
  // V1 strongly skewed and positive; V2 the same with one negative value;
  // V3 skewed but spanning less than a factor of ten.
  std::vector<std::vector<float>> rows;
  for (int r = 1; r <= 30; ++r) {
    // Rows 1 to 27 lie between 1.0 and 1.4; rows 28, 29 and 30 are 1000, 1500 and 2000. V3 only
    // goes from 10 to 50, a factor of five.
    const float skewed = r <= 27 ? 1.0f + 0.1f * static_cast<float>(r % 5) : 500.0f * static_cast<float>(r - 26);
    rows.push_back({skewed, r == 1 ? -1.0f : skewed, r <= 27 ? 10.0f + 0.1f * static_cast<float>(r % 3) : 50.0f, 1.0f * r});
  }
  WorksetProject p(rows, true);
  WorksetHolder w = p.Default();
  const std::unique_ptr<TransformStruct> log10(worksettest::Log10Transform());
  w->SetTransform(2, log10.get());  // lost: V2 does not qualify
  const std::vector<int> counts = w->SetAutoTransform(false, nullptr);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 0, 0}));
  ASSERT_NE(w->GetTransform(1), nullptr);
  EXPECT_EQ(w->GetTransform(1)->GetTransform(), TransformE::Log);
  // Constant 1 is the factor and constant 2 the shift applied before the logarithm; positive
  // values need no shift.
  EXPECT_EQ(w->GetTransform(1)->GetConstant(1), 1.0f);
  EXPECT_EQ(w->GetTransform(1)->GetConstant(2), 0.0f);
  EXPECT_EQ(w->GetTransform(2), nullptr);
  EXPECT_EQ(w->GetTransform(3), nullptr);
  // The X block must not keep a selection of rows from the computation.
  EXPECT_EQ(w->GetXBlock()->GetObservations(), nullptr);

  // With all transformed once any is, the negative one is shifted by 1.5 |m|.
  const std::vector<int> all = w->SetAutoTransform(true, nullptr);
  // All three X variables are counted now, V3 included, which did not qualify on its own.
  EXPECT_EQ(all[0], 3);
  ASSERT_NE(w->GetTransform(2), nullptr);
  // The smallest value of V2 is -1, so the shift is 1.5 and the smallest argument of the logarithm
  // becomes 0.5, which is positive.
  EXPECT_FLOAT_EQ(w->GetTransform(2)->GetConstant(2), 1.5f);
}

TEST(WorksetSpecTest, AutoTransformNeedsMoreThanFourPositiveValues) {
  // Five values 1, 1, 1, 1, 1000 have a skewness test of 2.449 (scipy's
  // unbiased skewness 2.236 over its standard error 0.913): more than four
  // positive values, skewed, spanning more than a factor of ten, so V1 is
  // transformed. V2 has the same values with the 1 of row 5 missing: four
  // positive values are not enough (and their skewness test, 1.972, would
  // not pass either). Both from reference/block_scaling_cases.py.
  const std::vector<std::vector<float>> rows = {
      {1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1000, 1000, 4}, {1, worksettest::M, 5}};
  WorksetProject p(rows, true);
  WorksetHolder w = p.Default();
  ASSERT_EQ(w->SizeX(), 2);
  const std::vector<int> counts = w->SetAutoTransform(false, nullptr);
  EXPECT_EQ(counts, (std::vector<int>{1, 0, 0, 0}));
  ASSERT_NE(w->GetTransform(1), nullptr);
  EXPECT_EQ(w->GetTransform(1)->GetTransform(), TransformE::Log);
  EXPECT_EQ(w->GetTransform(2), nullptr);
}

TEST(WorksetSpecTest, ExcludeAndIncludeBatches) {
  MemoryProject project;
  BatchImportSettings settings;
  // Neighbouring rows with the same name form a batch: rows 1 to 2, 3 to 5 and 6 to 7. The batch
  // calls below take its position from 1, not its name.
  const NCIntegralVector<unsigned long, 0> ids =
      worksettest::AddBatchRows(project, settings, {"b1", "b1", "b2", "b2", "b2", "b3", "b3"});
  NCIntegralVector<unsigned long, 0> variables;
  variables.push_back(datasettest::AddVariable(project, "V1"));
  const NCDataMatrix<float> values = Matrix({{1}, {2}, {3}, {4}, {5}, {6}, {7}});
  datasettest::DataSetHolder dataSet(
      new NCDataSet(&project, "Data", 1, &values, &ids, &variables, "", nullptr, nullptr, false));
  WorksetHolder w(new WorksetSpec(dataSet.get(), nullptr));
  w->MakeDefaultWorkset(false);
  // A copy, since the list inside the workset changes with every call below.
  const NCIntegralVector<int, -99> all = *w->GetObservations();
  ASSERT_EQ(all.Size(), 7);

  EXPECT_TRUE(w->ExcludeBatch(2));
  EXPECT_EQ(*w->GetObservations(), worksettest::Ints({1, 2, 6, 7}));
  EXPECT_TRUE(w->ExcludeBatch(3));  // the last batch runs to the last row
  EXPECT_EQ(*w->GetObservations(), worksettest::Ints({1, 2}));
  // Batch 3 is still out, so only rows 3 to 5 may come back.
  EXPECT_TRUE(w->IncludeBatch(2));
  EXPECT_EQ(*w->GetObservations(), worksettest::Ints({1, 2, 3, 4, 5}));
  EXPECT_TRUE(w->IncludeBatch(3));
  EXPECT_EQ(*w->GetObservations(), all);

  // Positions outside the batches change nothing.
  for (int bad : {0, -1, 4, 100}) {
    // True is returned even when nothing was done, so the result does not tell whether the rows
    // changed.
    EXPECT_TRUE(w->ExcludeBatch(bad));
    EXPECT_TRUE(w->IncludeBatch(bad));
  }
  EXPECT_EQ(*w->GetObservations(), all);

  // Nor does a batch operation in a project without batches.
  WorksetProject plain({{1}, {2}, {3}}, false);
  WorksetHolder p = plain.Default(false);
  p->ExcludeBatch(1);
  EXPECT_EQ(p->SizeObservations(), 3);
}

TEST(WorksetSpecTest, DamagedRecordsAreRefusedWithoutADataset) {
  // The reader of outside bytes must survive any cut of a valid record.
  WorksetProject p({{1, 2, 3}, {3, 4, 1}, {5, 7, 2}}, true, {1, 2, 0});
  WorksetHolder w = p.Default();
  const std::string bytes = worksettest::Bytes(*w);
  // Steps of 7 keep the number of reads small while the cuts still fall in different places of the
  // record. The loop starts at an empty string and stays below the full length.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    WorksetHolder damaged(new WorksetSpec(nullptr, nullptr));
    EXPECT_FALSE(worksettest::ReadBytes(bytes.substr(0, cut), *damaged)) << cut;
    BlockSpec block(nullptr);
    // The result is not checked, as these bytes are a workset's and not a block's. The point is
    // that the read returns.
    worksettest::ReadBytes(bytes.substr(0, cut), block);
  }
  WorksetHolder whole(new WorksetSpec(nullptr, nullptr));
  // Shows that the refusals above come from the cuts and not from the null data set: the full
  // record reads with its two X terms and one Y term.
  EXPECT_TRUE(worksettest::ReadBytes(bytes, *whole));
  EXPECT_EQ(whole->SizeTerms(), 3);
}

TEST(WorksetSpecTest, TransformationsFollowTheirLaggedCopiesAndRefuseOthers) {
  WorksetProject p({{1, 2}, {3, 4}, {5, 7}, {6, 1}}, false);
  WorksetHolder w = p.Default(false);
  NCIntegralVector<unsigned long, 0> mothers;
  mothers.push_back(p.variables[1]);
  const NCIntegralVector<int, -99> lag = worksettest::Ints({2});
  // V1 and V2 hold positions 1 and 2, so the lagged V1 becomes term 3.
  const int lagged = w->AddTerm(new ModelTerm(&mothers, &lag, p.project.GetVariables()), BlockE::XBlock);
  ASSERT_EQ(lagged, 3);
  ASSERT_NE(w->GetScale(lagged), nullptr);
  EXPECT_EQ(w->GetScale(lagged)->GetBaseScale(), ScaleE::Lag);
  // The list now holds V1 and V2, so the next term is their product, without a lag.
  mothers.push_back(p.variables[2]);
  const int product = w->AddTerm(new ModelTerm(&mothers, nullptr, p.project.GetVariables()), BlockE::XBlock);
  ASSERT_EQ(product, 4);

  const std::unique_ptr<TransformStruct> log10(worksettest::Log10Transform());
  w->SetTransform(1, log10.get());
  ASSERT_NE(w->GetTransform(lagged), nullptr);
  EXPECT_EQ(w->GetTransform(lagged)->GetTransform(), TransformE::Log);
  // A lagged term takes its transformation from its mother and a product takes none, so both
  // refuse one of their own. Position 9 lies beyond the four terms.
  EXPECT_THROW(w->SetTransform(lagged, log10.get()), NCError);
  EXPECT_THROW(w->SetTransform(product, log10.get()), NCError);
  EXPECT_THROW(w->SetTransform(9, log10.get()), NCError);
  // Null removes the transformation, and the lagged copy has to lose its own along with it.
  w->SetTransform(1, nullptr);
  EXPECT_EQ(w->GetTransform(lagged), nullptr);
}
