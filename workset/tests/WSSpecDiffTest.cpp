// The workset difference record: what it records between two worksets, and
// that applying it to a copy of the old workset gives the new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/batch/BatchImportSettings.h"
#include "dataset/batch/BatchInfo.h"
#include "dataset/batch/BatchInfoVector.h"
#include "dataset/dataset/NCDataSet.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/MemoryProject.h"
#include "numeric/scaling/TransformStruct.h"
#include "workset/pipes/BatchYVarTreatment.h"
#include "workset/pipes/ScaleStruct.h"
#include "workset/spec/BlockSpec.h"
#include "workset/spec/ExcludeStruct.h"
#include "workset/spec/ExcludeValuesContainer.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/TrimPhasSpecs.h"
#include "workset/spec/WSSpecDiff.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

namespace {

// Deleter for the holder below: it gives back one use count instead of calling delete, so letting
// go of a holder is a release and not necessarily the end of the workset.
struct ReleaseDiffWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
typedef std::unique_ptr<WorksetSpec, ReleaseDiffWorkset> DiffWorksetHolder;

// Builds a trim that varies only in its two counts and its sampling rate. The other arguments are
// fixed, so two trims from here can differ in nothing else, and DiffTrim(1, 0) made twice
// describes the same trim.
TrimPhasSpecs DiffTrim(int numInBeg, int numInEnd, int samplingRate = 1) {
  return TrimPhasSpecs(TrimPhasSpecs::TrimBeginning | TrimPhasSpecs::TrimEnd, numInBeg, numInEnd, TrimPhasSpecs::Less,
                       -99.0f, -99.0f, 0xC271D501ul, samplingRate);
}

// Replaces the workset's phase trims, leaving a copy that shared them alone.
void SetDiffTrims(WorksetSpec& w, const std::map<int, std::vector<TrimPhasSpecs>>& trims) {
  // The unlinking has to come before the container is fetched. A copied workset shares its trims
  // with its source, so clearing them without this step would empty the source as well.
  w.Unlink();
  TrimPhaseSpecsVector* held = w.GetTrimPhaseSpecsVector();
  // A fatal assertion returns from this helper alone; the calling test carries on after it.
  ASSERT_NE(held, nullptr);
  held->Clear();
  // An empty map adds nothing here, which leaves the workset with an empty container and not with
  // a null one.
  for (const auto& [phase, list] : trims)
    for (const TrimPhasSpecs& trim : list) held->Add(&trim, phase);
}

// A batch project of four variables V1..V4 over seven observations in the
// batches b1, b2 and b3. The old workset holds V1..V3 in X with one phase
// trim list and an exclusion.
struct DiffProject {
  // The order of these members matters. They are destroyed from the last to the first, so the old
  // workset is released before the data set it was built on, and the data set before the project
  // it points to.
  MemoryProject project;
  BatchImportSettings settings;
  NCIntegralVector<unsigned long, 0> observations, variables;
  datasettest::DataSetHolder dataSet;
  DiffWorksetHolder old;

  DiffProject() {
    // The rows fall into batches as 1-2 in b1, 3-5 in b2 and 6-7 in b3. The row numbers used by
    // the tests refer to this layout.
    observations = worksettest::AddBatchRows(project, settings, {"b1", "b1", "b2", "b2", "b2", "b3", "b3"});
    // These vectors count from 1, so variables[4] is V4, and the tests can use the number in a
    // name as its subscript.
    for (const char* name : {"V1", "V2", "V3", "V4"}) variables.push_back(datasettest::AddVariable(project, name));
    // One row for each observation and one column for each variable; the seven by four shape has
    // to agree with the two ID vectors passed to the data set.
    const NCDataMatrix<float> values = worksettest::Matrix(
        {{1, 2, 3, 4}, {2, 1, 4, 3}, {3, 5, 2, 6}, {4, 3, 6, 1}, {5, 7, 1, 8}, {6, 4, 5, 2}, {7, 6, 7, 5}});
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
    BatchInfoVector batches;
    for (const char* name : {"b1", "b2", "b3"}) batches.push_back(new BatchInfo(name));
    dataSet->SetBatchInfoVector(&batches);
    old.reset(new WorksetSpec(dataSet.get(), nullptr));
    old->MakeDefaultWorkset(false);
    // Taking V4 out leaves one project variable that the workset lacks, which the tests can then
    // add as a new term.
    old->RemoveTerm(Index(*old, 4));
    // Two trims in one phase make it possible to remove one of them while the phase itself
    // remains.
    SetDiffTrims(*old, {{1, {DiffTrim(1, 0), DiffTrim(2, 1)}}});
    ExcludeValuesContainer exclusions;
    const ExcludeStruct limit = Exclusion(1, 0.5f);
    exclusions.AppendExcludedValues(&limit);
    old->SetExcludeValuesContainer(&exclusions);
  }

  // Makes a new term on each call. Index deletes the one it gets; the tests that pass theirs to
  // AddTerm do not delete it.
  ModelTerm* Term(int variable) const {
    return new ModelTerm(worksettest::Term({variables[variable]}), &project.variables);
  }
  // Finds a term by building an equal one and asking the workset for its position. A result below
  // 1 means that the workset does not hold it. The class set plays no part in the match: a term
  // without classes also finds one restricted to class 2. Positions should be looked up afresh in
  // each workset, since edits can shift them.
  int Index(const WorksetSpec& w, int variable) const {
    const std::unique_ptr<ModelTerm> term(Term(variable));
    return w.GetIndex(term.get());
  }
  // Exclusions from here differ in the variable and the low limit alone, so changing either one
  // gives a different exclusion.
  ExcludeStruct Exclusion(int variable, float lowLimit) const {
    return ExcludeStruct(worksettest::Term({variables[variable]}), lowLimit, 100.0f, 0, 0, -99.0f, -99.0f,
                         ExcludeStruct::Absolute, ExcludeStruct::Absolute, ExcludeStruct::Off, ExcludeStruct::Off,
                         nullptr, 3, -1, -1);
  }
  DiffWorksetHolder Copy(const WorksetSpec& w) const { return DiffWorksetHolder(new WorksetSpec(w)); }
};

// Compares a workset with itself. The lists of changes come out empty, but the class names and the
// phase scaling are carried over whole even when both sides agree, so a record with no changes is
// still not blank.
TEST(WSSpecDiffTest, IdenticalWorksetsKeepOnlyNamesAndPhaseScaling) {
  DiffProject p;
  p.old->SetClassNames({CString("P1"), CString("P2")});
  WSSpecDiff_WorksetSpec_access& access = *p.old;
  PhaseAndVarIDToScaleStructMap scaling{
      {PhaseAndVarID(CString("P1"), p.variables[2]), ScaleStruct(2, 2, 1, 0, 0, -99)}};
  access.SetPhaseAndVarIDToScaleStructMap(scaling);

  const WSSpecDiff diff(p.old.get(), p.old.get());
  EXPECT_TRUE(diff.GetRemovedObsIDs().empty());
  EXPECT_TRUE(diff.GetAddedObsIDs().empty());
  EXPECT_TRUE(diff.GetAddedXTerms().empty());
  EXPECT_TRUE(diff.GetRemovedXTerms().empty());
  EXPECT_TRUE(diff.GetAddedYTerms().empty());
  EXPECT_TRUE(diff.GetRemovedYTerms().empty());
  EXPECT_TRUE(diff.GetScaleChanges().empty());
  EXPECT_TRUE(diff.GetTransformChanges().empty());
  EXPECT_TRUE(diff.GetObsClassChanges().empty());
  EXPECT_TRUE(diff.GetIncludedBatches().empty());
  EXPECT_TRUE(diff.GetExcludedBatches().empty());
  EXPECT_TRUE(diff.GetAddedExcludes().empty());
  EXPECT_TRUE(diff.GetRemovedExcludes().empty());
  EXPECT_TRUE(diff.GetAddedTrims().empty());
  EXPECT_TRUE(diff.GetRemovedTrims().empty());
  EXPECT_TRUE(diff.GetRemovedPhaseScaling().empty());
  EXPECT_TRUE(diff.GetTermClassChanges().empty());
  EXPECT_TRUE(diff.GetBatchYTreatments().empty());
  EXPECT_EQ(diff.GetNewClassNames(), (std::vector<CString>{CString("P1"), CString("P2")}));
  EXPECT_EQ(diff.GetOldClassNames(), diff.GetNewClassNames());
  ASSERT_EQ(diff.GetPhaseScaling().size(), 1u);
  EXPECT_EQ(diff.GetPhaseScaling().begin()->second.GetBaseScale(), 2);
}

// Each edit made on a copy of the old workset is recorded, and applying the
// record to another copy of the old workset gives the same stored record.
TEST(WSSpecDiffTest, ApplyingTheDifferenceToTheOldWorksetGivesTheNewOne) {
  // An edit gets the project, for making terms and looking up positions, and the copy it is to
  // change. It must leave the project's old workset alone, because that is the other side of the
  // comparison.
  typedef std::function<void(DiffProject&, WorksetSpec&)> Edit;
  const struct {
    const char* name;
    Edit edit;
  } cases[] = {
      {"term added with a scaling",
       [](DiffProject& p, WorksetSpec& w) {
         // The position returned by AddTerm is the one SetScale needs, so the term has to be added
         // first.
         const int n = w.AddTerm(p.Term(4), BlockE::XBlock);
         const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
         w.SetScale(n, &pareto);
       }},
      {"term added without a scaling",
       [](DiffProject& p, WorksetSpec& w) { w.SetScale(w.AddTerm(p.Term(4), BlockE::XBlock), nullptr); }},
      {"term moved from X to Y", [](DiffProject& p, WorksetSpec& w) { w.AddTerm(p.Term(3), BlockE::YBlock); }},
      {"term removed", [](DiffProject& p, WorksetSpec& w) { w.RemoveTerm(p.Index(w, 2)); }},
      {"term transformed",
       [](DiffProject& p, WorksetSpec& w) {
         const std::unique_ptr<TransformStruct> log(worksettest::Log10Transform());
         w.SetTransform(p.Index(w, 1), log.get());
       }},
      {"term class set changed",
       [](DiffProject& p, WorksetSpec& w) {
         // X already holds V2. Adding the term again with another class set is how the tests
         // change the classes of a term in place.
         ModelTerm* term = p.Term(2);
         term->SetClass(2);
         w.AddTerm(term, BlockE::XBlock);
       }},
      {"observation classes set",
       [](DiffProject&, WorksetSpec& w) {
         w.SetClassNames({CString("A"), CString("B")});
         // One class for each of the seven observations: 3, 4 and 5 are in class 2 and the others
         // in class 1.
         const NCIntegralVector<int, -99> classes = worksettest::Ints({1, 1, 2, 2, 2, 1, 1});
         w.SetClasses(&classes);
       }},
      {"batch excluded", [](DiffProject&, WorksetSpec& w) { w.ExcludeBatch(2); }},
      {"observations removed",
       [](DiffProject&, WorksetSpec& w) {
         // The list names the observations to keep, so 2, 5 and 6 are dropped. Each batch keeps at
         // least one row: 1 in b1, 3 and 4 in b2, 7 in b3.
         const NCIntegralVector<int, -99> rows = worksettest::Ints({1, 3, 4, 7});
         w.SetObservations(&rows);
       }},
      {"trim removed",
       [](DiffProject&, WorksetSpec& w) { SetDiffTrims(w, {{1, {DiffTrim(1, 0)}}}); }},
      {"trim added in a new phase",
       [](DiffProject&, WorksetSpec& w) {
         // SetDiffTrims starts from an empty container, so the phase 1 trims are given again;
         // otherwise the case would also record their removal.
         SetDiffTrims(w, {{1, {DiffTrim(1, 0), DiffTrim(2, 1)}}, {2, {DiffTrim(0, 2)}}});
       }},
      {"exclusion replaced",
       [](DiffProject& p, WorksetSpec& w) {
         // The container is replaced as a whole. The old limit on V1 disappears and one on V2
         // takes its place, so the case covers a removal and an addition together.
         ExcludeValuesContainer exclusions;
         const ExcludeStruct limit = p.Exclusion(2, 1.5f);
         exclusions.AppendExcludedValues(&limit);
         w.SetExcludeValuesContainer(&exclusions);
       }},
      {"phase scaling added",
       [](DiffProject& p, WorksetSpec& w) {
         WSSpecDiff_WorksetSpec_access& access = w;
         PhaseAndVarIDToScaleStructMap scaling{
             {PhaseAndVarID(CString("b"), p.variables[1]), ScaleStruct(0, 2, 1.0f, 0, 0, -99.0f)}};
         access.SetPhaseAndVarIDToScaleStructMap(scaling);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new project for each case keeps the edits of one case out of the next.
    DiffProject p;
    DiffWorksetHolder edited = p.Copy(*p.old);
    c.edit(p, *edited);
    // Worksets are compared through the bytes they are stored as, so a difference counts here only
    // if it reaches the stored record.
    const std::string wanted = worksettest::Bytes(*edited);
    ASSERT_FALSE(wanted.empty());
    // Guards against an edit that changes nothing, for which a difference that did nothing would
    // pass as well.
    ASSERT_NE(wanted, worksettest::Bytes(*p.old));

    // The old workset comes first and the new one second; swapping them gives the record that
    // leads back.
    const WSSpecDiff diff(p.old.get(), edited.get());
    DiffWorksetHolder target = p.Copy(*p.old);
    // The second argument is a class number for class models. With -1 the target is treated as a
    // model that belongs to no single class.
    diff.Apply(target.get(), -1);
    EXPECT_EQ(worksettest::Bytes(*target), wanted);
    // The old workset itself is untouched by both.
    DiffWorksetHolder fresh = p.Copy(*p.old);
    EXPECT_EQ(worksettest::Bytes(*p.old), worksettest::Bytes(*fresh));
    // A second application finds its work done.
    diff.Apply(target.get(), -1);
    EXPECT_EQ(worksettest::Bytes(*target), wanted);
  }
}

// A move is recorded as two entries, one removal from X and one addition to Y, and not as a change
// of classes. Adding V3 to Y is enough to take it out of X.
TEST(WSSpecDiffTest, TermMovedFromXToYIsRemovedFromXAndAddedToY) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  edited->AddTerm(p.Term(3), BlockE::YBlock);
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetRemovedXTerms().size(), 1u);
  ASSERT_EQ(diff.GetAddedYTerms().size(), 1u);
  EXPECT_EQ(diff.GetRemovedXTerms()[0]->GetMotherVariable(1), p.variables[3]);
  EXPECT_EQ(diff.GetAddedYTerms()[0]->GetMotherVariable(1), p.variables[3]);
  EXPECT_TRUE(diff.GetAddedXTerms().empty());
  EXPECT_TRUE(diff.GetRemovedYTerms().empty());
  EXPECT_TRUE(diff.GetTermClassChanges().empty());
}

// One added term gives two scale changes, and their order matters: the default comes first and the
// null after it, so applying them in sequence ends with no scaling. In the reverse order the term
// would keep the default.
TEST(WSSpecDiffTest, AddedTermWithoutScalingRecordsTheDefaultThenNone) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  edited->SetScale(edited->AddTerm(p.Term(4), BlockE::XBlock), nullptr);
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetScaleChanges().size(), 2u);
  const ScaleStruct* first = diff.GetScaleChanges()[0].second.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(*first, ScaleStruct(1, 2, 1.0f, 0, 0, -99.0f));
  EXPECT_EQ(diff.GetScaleChanges()[1].second.Get(), nullptr);
}

TEST(WSSpecDiffTest, CaseOfBatchNamesAndSamplingRateOfTrimsMakeNoDifference) {
  DiffProject p;
  p.old->SetExcludedBatches(NCStringVector(std::vector<CString>{CString("Batch1"), CString("b3")}));
  DiffWorksetHolder edited = p.Copy(*p.old);
  edited->SetExcludedBatches(NCStringVector(std::vector<CString>{CString("B3"), CString("BATCH1")}));
  // The same two trims in reverse order and with sampling rates 4 and 3 in place of 1. Neither the
  // order nor the rate counts as a change.
  SetDiffTrims(*edited, {{1, {DiffTrim(2, 1, 4), DiffTrim(1, 0, 3)}}});

  const WSSpecDiff diff(p.old.get(), edited.get());
  EXPECT_TRUE(diff.GetIncludedBatches().empty());
  EXPECT_TRUE(diff.GetExcludedBatches().empty());
  EXPECT_TRUE(diff.GetAddedTrims().empty());
  EXPECT_TRUE(diff.GetRemovedTrims().empty());

  // A batch newly excluded in another case is not excluded a second time.
  DiffWorksetHolder more = p.Copy(*p.old);
  // Only b2 is new here; the other two names are already excluded in the old workset.
  more->SetExcludedBatches(NCStringVector(std::vector<CString>{CString("Batch1"), CString("b3"), CString("b2")}));
  const WSSpecDiff added(p.old.get(), more.get());
  ASSERT_EQ(added.GetExcludedBatches(), std::vector<CString>{CString("b2")});
  DiffWorksetHolder target = p.Copy(*p.old);
  // The target already excludes b2, spelled B2. Matching the names by exact case would add it
  // again and give four entries where three are expected.
  target->SetExcludedBatches(NCStringVector(std::vector<CString>{CString("B2"), CString("b3"), CString("Batch1")}));
  added.Apply(target.get(), -1);
  EXPECT_EQ(target->GetExcludedBatches().Size(), 3);
}

TEST(WSSpecDiffTest, PhaseWhoseTrimsAreAllRemovedLeavesTheTarget) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  SetDiffTrims(*edited, {});
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetRemovedTrims().size(), 1u);
  // Removed trims are grouped by phase, so the outer size of 1 counts phases and this 2 counts the
  // trims within phase 1.
  EXPECT_EQ(diff.GetRemovedTrims().at(1).size(), 2u);
  DiffWorksetHolder target = p.Copy(*p.old);
  diff.Apply(target.get(), -1);
  ASSERT_NE(target->GetTrimPhaseSpecsVector(), nullptr);
  // The phase goes along with its last trim: no empty list stays behind under phase 1, and the
  // container itself remains.
  EXPECT_EQ(target->GetTrimPhaseSpecsVector()->Size(), 0u);
  // The old workset, which the target shared its trims with, keeps them.
  ASSERT_NE(p.old->GetTrimPhaseSpecsVector(), nullptr);
  ASSERT_EQ(p.old->GetTrimPhaseSpecsVector()->Get()->count(1), 1u);
  EXPECT_EQ(p.old->GetTrimPhaseSpecsVector()->Get()->at(1)->size(), 2u);
}

// A workset read from a record without trims holds none at all; the trims
// of a record are still added to it.
TEST(WSSpecDiffTest, TrimsAreAddedToATargetReadWithoutTrims) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  SetDiffTrims(*edited, {{1, {DiffTrim(1, 0), DiffTrim(2, 1)}}, {2, {DiffTrim(0, 2)}}});
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetAddedTrims().size(), 1u);

  // The record is put together by hand, field after field in the order in which the workset reads
  // it, so a field moved or given another width would shift what follows. Binary mode keeps the
  // bytes as written.
  std::ostringstream out(std::ios::binary);
  worksettest::WriteHead(out, "WorksetSpec", 2);
  const char zero = 0;
  out.write(&zero, 1);  // no trims
  const std::int32_t model = 1;
  out.write(reinterpret_cast<const char*>(&model), 4);
  // The blocks come from the old workset, so the target has the same terms and differs from it in
  // what the hand-written fields leave out.
  out << *p.old->GetXBlock() << *p.old->GetYBlock();
  out.write(&zero, 1);
  out.write(&zero, 1);
  out << ExcludeValuesContainer() << ExcludeValuesContainer();
  const std::uint32_t wsid = 5;
  out.write(reinterpret_cast<const char*>(&wsid), 4);
  const float tolerances[2] = {0.5f, 0.5f};
  out.write(reinterpret_cast<const char*>(tolerances), 8);
  DiffWorksetHolder target(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(out.str(), *target));
  // Null is a different state from the empty container that SetDiffTrims leaves, and the rest of
  // the test depends on starting from it.
  ASSERT_EQ(target->GetTrimPhaseSpecsVector(), nullptr);

  diff.Apply(target.get(), -1);
  const TrimPhaseSpecsVector* trims = target->GetTrimPhaseSpecsVector();
  ASSERT_NE(trims, nullptr);
  // Only phase 2 arrives. The phase 1 trims are the same in both compared worksets, so they are
  // not in the record, and the target does not get them although it lacks them.
  ASSERT_EQ(trims->Size(), 1u);
  ASSERT_EQ(trims->Get()->count(2), 1u);
  ASSERT_EQ(trims->Get()->at(2)->size(), 1u);
  EXPECT_EQ(*trims->Get()->at(2)->front(), DiffTrim(0, 2));

  // A record that only removes trims leaves such a target without any.
  const WSSpecDiff removing(edited.get(), p.old.get());
  DiffWorksetHolder bare(new WorksetSpec(p.dataSet.get(), nullptr));
  ASSERT_TRUE(worksettest::ReadBytes(out.str(), *bare));
  removing.Apply(bare.get(), -1);
  EXPECT_EQ(bare->GetTrimPhaseSpecsVector(), nullptr);
}

// Class models of a group: the class number decides whether a term whose
// classes changed stays, goes or comes, and which observations are selected.
TEST(WSSpecDiffTest, ClassNumberDecidesTermsAndObservationsOfAClassModel) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  ModelTerm* term = p.Term(2);
  term->SetClass(2);
  edited->AddTerm(term, BlockE::XBlock);
  const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  edited->SetScale(p.Index(*edited, 1), &pareto);

  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetTermClassChanges().size(), 1u);

  // -1: the classes are replaced and the term's scaling kept.
  const ScaleStruct unit(ScaleE::UnitVariance, CenterTypeE::Centered, 2.0f, 0, 0, -99.0f);
  DiffWorksetHolder mother = p.Copy(*p.old);
  // This scaling is set in the target alone and occurs in neither compared workset. Finding it
  // afterwards shows that the term's own scaling survives the change of classes.
  mother->SetScale(p.Index(*mother, 2), &unit);
  diff.Apply(mother.get(), -1);
  const int at = p.Index(*mother, 2);
  ASSERT_GT(at, 0);
  EXPECT_EQ(mother->GetModelTerm(at)->GetClasses(), std::set<int>{2});
  ASSERT_NE(mother->GetScale(at), nullptr);
  EXPECT_EQ(*mother->GetScale(at), unit);

  // A class outside the recorded set loses the term; a class inside gains it.
  DiffWorksetHolder classOne = p.Copy(*p.old);
  // The recorded set is {2}, so a model of class 1 must drop V2, although its copy held the term
  // before.
  diff.Apply(classOne.get(), 1);
  EXPECT_LT(p.Index(*classOne, 2), 1);
  DiffWorksetHolder lacking = p.Copy(*p.old);
  // Two targets without V2 separate the cases. With -1 a change of classes does not bring in a
  // term that the target lacks, while a model of class 2 gains it because 2 is in the recorded
  // set.
  lacking->RemoveTerm(p.Index(*lacking, 2));
  DiffWorksetHolder copyForMother = p.Copy(*lacking);
  diff.Apply(copyForMother.get(), -1);
  EXPECT_LT(p.Index(*copyForMother, 2), 1);
  diff.Apply(lacking.get(), 2);
  EXPECT_GT(p.Index(*lacking, 2), 0);

  // Observation classes: a class model selects the observations of its class.
  DiffWorksetHolder rows = p.Copy(*p.old);
  // Classes are set after the selection, which clears the classes of the
  // observations it leaves out.
  const NCIntegralVector<int, -99> few = worksettest::Ints({1, 2});
  rows->SetObservations(&few);
  const NCIntegralVector<int, -99> classes = worksettest::Ints({1, 1, 2, 2, 2, 1, 1});
  rows->SetClasses(&classes);
  DiffWorksetHolder reclassed = p.Copy(*rows);
  // Only observation 6 changes, from class 1 to class 2, which gives the single recorded change.
  const NCIntegralVector<int, -99> moved = worksettest::Ints({1, 1, 2, 2, 2, 2, 1});
  reclassed->SetClasses(&moved);
  const WSSpecDiff classDiff(rows.get(), reclassed.get());
  ASSERT_EQ(classDiff.GetObsClassChanges().size(), 1u);
  DiffWorksetHolder forClass2 = p.Copy(*rows);
  classDiff.Apply(forClass2.get(), 2);
  // Only the recorded change acts on the selection. Observation 6 enters class 2 and joins the
  // selected 1 and 2, which stay although they are in class 1. Observations 3 to 5 were in class 2
  // before and after, so they are not brought in.
  EXPECT_EQ(*forClass2->GetObservations(), worksettest::Ints({1, 2, 6}));
  DiffWorksetHolder forMother = p.Copy(*rows);
  classDiff.Apply(forMother.get(), -1);
  // With -1 the classes may change, but the selection stays as it was.
  EXPECT_EQ(*forMother->GetObservations(), few);
}

// A term whose classes are cleared belongs to every class again, so the
// class models keep it.
TEST(WSSpecDiffTest, TermMadeValidForAllClassesStaysInEveryClassModel) {
  DiffProject p;
  ModelTerm* restricted = p.Term(2);
  restricted->SetClass(2);
  // The restriction goes into the old workset before it is copied, so both sides start from {2}
  // and the difference is the clearing alone.
  p.old->AddTerm(restricted, BlockE::XBlock);
  DiffWorksetHolder edited = p.Copy(*p.old);
  ModelTerm* everywhere = p.Term(2);
  const std::set<int> none;
  everywhere->SetClasses(&none);
  edited->AddTerm(everywhere, BlockE::XBlock);
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetTermClassChanges().size(), 1u);
  // An empty class set means no restriction, not membership of no class. Class 1 is the telling
  // case: it is outside the old set {2}, and a plain search for 1 in the new, empty set would drop
  // the term.
  for (int classNumber : {1, 2, -1}) {
    SCOPED_TRACE(classNumber);
    DiffWorksetHolder target = p.Copy(*p.old);
    diff.Apply(target.get(), classNumber);
    const int at = p.Index(*target, 2);
    ASSERT_GT(at, 0);
    EXPECT_TRUE(target->GetModelTerm(at)->GetClasses().empty());
  }
}

// A removal goes by the term and not by the block it was recorded for. The record lists V3 as
// removed from X, while this target has moved it to Y, and it must still go.
TEST(WSSpecDiffTest, RemovedXTermIsRemovedFromTheYBlockOfTheTarget) {
  DiffProject p;
  DiffWorksetHolder edited = p.Copy(*p.old);
  edited->RemoveTerm(p.Index(*edited, 3));
  const WSSpecDiff diff(p.old.get(), edited.get());
  DiffWorksetHolder target = p.Copy(*p.old);
  target->AddTerm(p.Term(3), BlockE::YBlock);
  ASSERT_EQ(target->SizeY(-1), 1);
  diff.Apply(target.get(), -1);
  EXPECT_LT(p.Index(*target, 3), 1);
}

TEST(WSSpecDiffTest, BatchYTreatmentsAreRecordedInBatchProjects) {
  DiffProject p;
  // V4 goes into Y before the copy is made, so both sides hold the term and the treatment is the
  // only difference.
  p.old->AddTerm(p.Term(4), BlockE::YBlock);
  const BatchYVarTreatment smoothed(BatchYVarTreatment::Smoothed);
  DiffWorksetHolder edited = p.Copy(*p.old);
  edited->SetBatchYVarTreatment(p.variables[4], &smoothed);
  const WSSpecDiff diff(p.old.get(), edited.get());
  ASSERT_EQ(diff.GetBatchYTreatments().size(), 1u);
  DiffWorksetHolder target = p.Copy(*p.old);
  diff.Apply(target.get(), -1);
  ASSERT_NE(target->GetBatchYVarTreatment(p.variables[4]), nullptr);
  EXPECT_EQ(target->GetBatchYVarTreatment(p.variables[4])->GetTreatment(), BatchYVarTreatment::Smoothed);

  // Removing it records a null treatment, which removes it again.
  const WSSpecDiff back(edited.get(), p.old.get());
  ASSERT_EQ(back.GetBatchYTreatments().size(), 1u);
  // An entry with a null treatment is not the same as no entry: the first tells Apply to remove
  // the treatment, the second means that nothing changed.
  EXPECT_EQ(back.GetBatchYTreatments().begin()->second.Get(), nullptr);
  // Applied to the target that received the treatment above, so the two records together bring it
  // back to having none.
  back.Apply(target.get(), -1);
  EXPECT_EQ(target->GetBatchYVarTreatment(p.variables[4]), nullptr);
}

}  // namespace
