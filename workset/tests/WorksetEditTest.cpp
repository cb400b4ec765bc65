// Editing a workset's terms: removal with the expanded terms that hold a
// term, the refusals of removal and scaling, the counting and translating
// accessors over the two blocks, and the message entry point.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/dataset/NCDataSet.h"
#include "dataset/descriptors/VariableInfo.h"
#include "dataset/testing/DataSetTable.h"
#include "dataset/testing/UserCommScope.h"
#include "utilities/registry/SyncClass.h"
#include "utilities/usercomm/ScriptedUserComm.h"
#include "workset/spec/ColumnTerms.h"
#include "workset/spec/ModelTerm.h"
#include "workset/spec/WorksetSpec.h"
#include "workset/tests/WorksetTestSupport.h"

namespace {

// Checks what editing does to a workset: which terms leave, which changes are refused with which
// message, and how indexes shift. Tests build a small project and mostly start from its default
// workset, whose terms are numbered from 1 through the X block and on through the Y block, so an
// index taken before an edit may name another term after it. A scripted user communication,
// installed for a scope, records the messages. Worksets are use-counted, so the holder gives up
// its use instead of deleting.
struct ReleaseEditWorkset {
  void operator()(WorksetSpec* w) const {
    if (w != nullptr) w->DecrementUseCount();
  }
};
typedef std::unique_ptr<WorksetSpec, ReleaseEditWorkset> EditWorksetHolder;

// X variables V1..V4 and the Y variable V5 over six rows.
struct EditProject {
  // The data set is given this project's address, so the project is declared first and outlives it
  // on destruction.
  MemoryProject project;
  NCIntegralVector<unsigned long, 0> variables, observations;
  datasettest::DataSetHolder dataSet;

  EditProject() {
    for (int c = 1; c <= 5; ++c)
      variables.push_back(datasettest::AddVariable(project, ("V" + std::to_string(c)).c_str()));
    // V5 must be marked before Default runs, since the default workset takes its blocks from the
    // variables: four X terms and one Y term.
    project.variables[variables[5]]->SetVariableBlock(VariableInfo::YIncluded);
    NCDataMatrix<float> values(6, 5, 0.0f);
    for (int r = 1; r <= 6; ++r) {
      observations.push_back(datasettest::AddObservation(project, ("O" + std::to_string(r)).c_str()));
      // In V1 to V4 the remainder runs through 1 to 6 once over the rows; V1 gets 4, 7, 3, 6, 2,
      // 5. In V5 the factor is 7, so the remainder is 0 and every value is 5.
      for (int c = 1; c <= 5; ++c) values(r, c, static_cast<float>((r * (c + 2)) % 7 + c));
    }
    dataSet.reset(new NCDataSet(&project, "Data", 1, &values, &observations, &variables, "", nullptr, nullptr, false));
  }
  EditWorksetHolder Default() {
    EditWorksetHolder w(new WorksetSpec(dataSet.get(), nullptr));
    w->MakeDefaultWorkset(true);
    return w;
  }
  // The product of the given variables (1-based numbers among V1..V5).
  ModelTerm* Product(std::initializer_list<int> numbers, int lag = 0) {
    NCIntegralVector<unsigned long, 0> mothers;
    NCIntegralVector<int, -99> lags;
    for (int k : numbers) {
      mothers.push_back(variables[k]);
      lags.push_back(lag);
    }
    // A lag of 0 passes no lag vector at all, which makes an unlagged term rather than one lagged
    // by zero.
    return new ModelTerm(&mothers, lag != 0 ? &lags : nullptr, project.GetVariables());
  }
  int IndexOf(const WorksetSpec& w, std::initializer_list<int> numbers) {
    // The lookup goes by content: this temporary is another object than the term in the workset.
    // An absent term gives a result below 1.
    const std::unique_ptr<ModelTerm> term(Product(numbers));
    return w.GetIndex(term.get());
  }
};

}  // namespace

TEST(WorksetEditTest, RemovingATermTakesItsExpandedTermsAlong) {
  EditProject p;
  {
    EditWorksetHolder w = p.Default();
    ASSERT_GT(w->AddTerm(p.Product({1, 2}), BlockE::XBlock), 0);
    ASSERT_GT(w->AddTerm(p.Product({1, 3}), BlockE::XBlock), 0);
    ASSERT_EQ(w->SizeX(), 6);
    auto* user = new ScriptedUserComm();
    datasettest::UserCommScope scope(user);
    EXPECT_TRUE(w->RemoveTerm(p.IndexOf(*w, {1})));
    // Of the six terms V1, V1*V2 and V1*V3 go, so V2, V3 and V4 remain.
    EXPECT_EQ(w->SizeX(), 3);
    EXPECT_EQ(w->SizeExpanded(), 0);
    ASSERT_EQ(user->GetEntries().size(), 1u);
    EXPECT_EQ(user->GetEntries()[0].kind, ScriptedUserComm::Entry::Inform);
    EXPECT_STREQ(user->GetEntries()[0].text,
                 "2 expanded term(s) containing variable 'V1' have also been excluded from the X block.");
    EXPECT_STREQ(user->GetEntries()[0].caption, "Exclude Variable");
    // Index 0 names no term: the call still returns true and changes nothing.
    EXPECT_TRUE(w->RemoveTerm(0));
    EXPECT_EQ(w->SizeX(), 3);
  }
  {
    // The cross term of V1 and V2 takes the third-order term that holds both
    // and leaves the one that holds V1 without V2.
    EditWorksetHolder w = p.Default();
    w->AddTerm(p.Product({1, 2}), BlockE::XBlock);
    w->AddTerm(p.Product({1, 2, 3}), BlockE::XBlock);
    w->AddTerm(p.Product({1, 3, 4}), BlockE::XBlock);
    const std::unique_ptr<ModelTerm> cross(p.Product({1, 2}));
    // The search leaves out the term it is given, so only the third-order product comes back
    // although V1*V2 itself is in the workset.
    const std::unique_ptr<std::vector<int>> found = w->FindExpandedTerms(cross.get());
    EXPECT_EQ(*found, (std::vector<int>{p.IndexOf(*w, {1, 2, 3})}));
    datasettest::UserCommScope scope(new ScriptedUserComm());
    EXPECT_TRUE(w->RemoveTerm(p.IndexOf(*w, {1, 2})));
    EXPECT_LT(p.IndexOf(*w, {1, 2, 3}), 1);
    EXPECT_GT(p.IndexOf(*w, {1, 3, 4}), 0);
    EXPECT_EQ(w->SizeX(), 5);
  }
}

TEST(WorksetEditTest, RefusedRemovalsAndScalings) {
  EditProject p;
  EditWorksetHolder w = p.Default();
  const int cross = w->AddTerm(p.Product({1, 3}), BlockE::XBlock);
  ASSERT_GT(cross, 0);
  // Y terms follow the X block, so with V1 to V4 and V1*V3 in X, V5 is at 6.
  const int y = w->SizeX() + 1;
  const ScaleStruct grouped(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, BlockScaleTypeE::InverseSquareRoot, 1,
                            -99.0f);
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);
  // Putting V2 into block 1 prepares two refusals: V2's own removal below and the attempt to place
  // a Y variable in the same block.
  ASSERT_TRUE(w->SetScale(2, &grouped));

  EXPECT_FALSE(w->RemoveTerm(2));
  EXPECT_EQ(user->GetEntries().back().kind, ScriptedUserComm::Entry::Fatal);
  EXPECT_STREQ(user->GetEntries().back().text,
               "The term V2 cannot be excluded from the X block because it is block scaled.");
  EXPECT_STREQ(user->GetEntries().back().caption, "Exclude Variable");

  struct Case {
    int n;
    ScaleStruct scale;
    const char* refusal;
  };
  // Each case breaks one rule: a frozen base scaling combined with block scaling, a block number
  // shared between X and Y, and a base scaling other than none on an expanded term.
  const Case cases[] = {
      {3, ScaleStruct(ScaleE::Frozen, CenterTypeE::Centered, 1.0f, BlockScaleTypeE::InverseSquareRoot, 2, -99.0f),
       "The variable 'V3' cannot be both block scaled and have the base scaling type 'Frozen'."},
      {y, ScaleStruct(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, BlockScaleTypeE::InverseFourthRoot, 1, -99.0f),
       "The variable 'V5' cannot belong to block scaling block 1 because that block scaling block is used in the X "
       "variable block and the variable is a Y variable."},
      {cross, ScaleStruct(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f),
       "The base scaling type cannot be set for the variable 'V1*V3' because it is expanded."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    const ScaleStruct* before = w->GetScale(c.n);
    // The scaling is copied before the call, because comparing through the old pointer could miss
    // a change made in place. The product has no stored scaling, so its copy is null and it must
    // still have none afterwards.
    const std::unique_ptr<ScaleStruct> kept(before != nullptr ? new ScaleStruct(*before) : nullptr);
    EXPECT_FALSE(w->SetScale(c.n, &c.scale));
    EXPECT_EQ(user->GetEntries().back().kind, ScriptedUserComm::Entry::Inform);
    EXPECT_STREQ(user->GetEntries().back().text, c.refusal);
    EXPECT_STREQ(user->GetEntries().back().caption, "Scale Variable");
    if (kept)
      EXPECT_EQ(*w->GetScale(c.n), *kept);
    else
      EXPECT_EQ(w->GetScale(c.n), nullptr);
  }
  // An expanded term without a stored scaling may be left unscaled but
  // centred; a null scaling removes the stored one.
  const ScaleStruct centredOnly(ScaleE::NoScaling, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  EXPECT_TRUE(w->SetScale(cross, &centredOnly));
  EXPECT_TRUE(w->SetScale(1, nullptr));
  EXPECT_EQ(w->GetScale(1), nullptr);
  EXPECT_FALSE(w->SetScale(0, nullptr));
}

TEST(WorksetEditTest, CountsAndTranslationsOverBothBlocks) {
  EditProject p;
  EditWorksetHolder w = p.Default();
  // X: V1..V4, V2 lagged by 1, V1*V3; Y: V5.
  ASSERT_GT(w->AddTerm(p.Product({2}, 1), BlockE::XBlock), 0);
  ASSERT_GT(w->AddTerm(p.Product({1, 3}), BlockE::XBlock), 0);
  // The indexes used below follow from this layout: V1 to V4 at 1 to 4, V2 lagged at 5, V1*V3 at 6
  // and V5 at 7.
  ASSERT_EQ(w->SizeX(), 6);
  ASSERT_EQ(w->SizeY(), 1);
  EXPECT_EQ(w->SizeBlock(BlockE::YBlock, -1), 1);
  EXPECT_EQ(w->SizeBlock(BlockE::XBlock, -1), 6);
  EXPECT_EQ(w->SizeModelTerms(BlockE::XBlock, 0), 6);
  EXPECT_EQ(w->SizeModelTerms(BlockE::NoBlock, 0), 0);
  EXPECT_EQ(w->GetModelTerms(BlockE::NoBlock, 0)->size(), 0u);
  EXPECT_EQ(w->GetModelTerms(BlockE::YBlock, 0)->size(), 1u);
  EXPECT_EQ(w->SizeExpanded(), 1);
  EXPECT_EQ(w->SizeSimpleTermsXNonLagged(), 4);
  EXPECT_EQ(w->SizeSimpleTermsNonLagged(), 5);
  EXPECT_EQ(w->SizeSimpleTermsLagged(), 1);

  // Simple unlagged terms of X, then of Y; lagged and expanded terms follow
  // the X block's simple ones.
  EXPECT_EQ(w->TranslateIndexSimpleTermNonLaggedToModelTerm(4), 4);
  // The fifth simple unlagged term is V5, past the lagged term at 5 and the product at 6.
  EXPECT_EQ(w->TranslateIndexSimpleTermNonLaggedToModelTerm(5), 7);
  EXPECT_EQ(w->TranslateIndexSimpleTermNonLaggedToModelTerm(0), -1);
  EXPECT_EQ(w->TranslateIndexSimpleTermXNonLaggedToModelTerm(3), 3);
  EXPECT_EQ(w->TranslateIndexSimpleTermLaggedToModelTerm(1), 5);
  EXPECT_EQ(w->TranslateIndexExpandedToModelTerm(1), 6);
  EXPECT_EQ(w->TranslateIndexExpandedToModelTerm(-2), -1);
  EXPECT_EQ(w->TranslateModelTermIndexToColumnTermIndex(7), 7);
  EXPECT_EQ(w->TranslateModelTermIndexToColumnTermIndex(0), -1);
  const std::unique_ptr<ModelTerm> lagged(p.Product({2}, 1));
  EXPECT_EQ(w->GetModelTerm(5)->HasLags(), true);
  // The lag is part of the comparison; without it the search would stop at V2 itself, at 2.
  EXPECT_EQ(w->GetIndex(lagged.get()), 5);

  // A column term is found from a hint, in either block.
  const ColumnTerm v5 = worksettest::Term({p.variables[5]});
  EXPECT_EQ(w->GetIndex(&v5, 7), 7);
  EXPECT_EQ(w->GetIndex(&v5, 1), 7);
  const ColumnTerm v3 = worksettest::Term({p.variables[3]});
  EXPECT_EQ(w->GetIndex(&v3, 3), 3);
  EXPECT_EQ(w->GetIndex(static_cast<const ColumnTerm*>(nullptr), 3), -1);

  // Block-scaling blocks.
  EXPECT_EQ(w->GetHighestScaleBlockNum(), 0);
  const ScaleStruct inTwo(ScaleE::UnitVariance, CenterTypeE::Centered, 1.0f, 1, 2, -99.0f);
  ASSERT_TRUE(w->SetScale(7, &inTwo));
  // This is the highest number in use, not a count: only block 2 is occupied, yet the result is 2.
  EXPECT_EQ(w->GetHighestScaleBlockNum(), 2);
  EXPECT_TRUE(w->IsBlockScaled(7));
  EXPECT_FALSE(w->IsBlockScaled(1));
  EXPECT_EQ(w->GetVariableBlockThatUsesBlockScalingBlock(2), BlockE::YBlock);
  EXPECT_EQ(w->GetVariableBlockThatUsesBlockScalingBlock(1), BlockE::NoBlock);

  EXPECT_FALSE(w->HasClassSpecificVariables());
  ModelTerm* ofClass = p.Product({4}, 2);
  ofClass->SetClass(2);
  ASSERT_GT(w->AddTerm(ofClass, BlockE::XBlock), 0);
  EXPECT_TRUE(w->HasClassSpecificVariables());
  // Class 1 sees the six terms without a class, class 2 also its own, which makes seven.
  EXPECT_EQ(w->SizeModelTerms(BlockE::XBlock, 1), 6);
  EXPECT_EQ(w->SizeModelTerms(BlockE::XBlock, 2), 7);
}

TEST(WorksetEditTest, MessagesThroughTheHandler) {
  EditProject p;
  struct HandlerWorkset : WorksetSpec {
    using WorksetSpec::WorksetSpec;
    using WorksetSpec::HandleMessage;
  };
  auto* handler = new HandlerWorkset(p.dataSet.get(), nullptr);
  EditWorksetHolder w(handler);
  w->SetModelNumber(4);
  {
    SyncClass sync("handler");
    ConstructDestructMessageWrapper own{p.dataSet.get(), 0, &sync};
    // Only the third combination is accepted: a last argument of true, or a class ID other than
    // the data set's, is refused, and the refused call takes no use of the workset.
    EXPECT_FALSE(handler->HandleMessage(NCDataSet::Added, NCDataSet::GetClassID(), &own, true));
    EXPECT_EQ(w->GetUseCount(), 1);
    EXPECT_FALSE(handler->HandleMessage(NCDataSet::Added, WorksetSpec::GetClassID(), &own, false));
    EXPECT_TRUE(handler->HandleMessage(NCDataSet::Added, NCDataSet::GetClassID(), &own, false));
    EXPECT_EQ(w->GetUseCount(), 2);  // the queued operation holds the workset
    // By the end of this block the queued operation has given its use back, so only the holder's
    // remains.
    ASSERT_TRUE(sync.AttemptToSynchronize());
    sync.SyncDone();
  }
  EXPECT_EQ(w->GetUseCount(), 1);
}

TEST(WorksetEditTest, MovingSwitchingAndClasses) {
  EditProject p;
  EditWorksetHolder w = p.Default();
  auto* user = new ScriptedUserComm();
  datasettest::UserCommScope scope(user);

  // A term moved to Y keeps its scaling and transformation.
  const ScaleStruct pareto(ScaleE::Pareto, CenterTypeE::Centered, 1.0f, 0, 0, -99.0f);
  ASSERT_TRUE(w->SetScale(2, &pareto));
  const std::unique_ptr<TransformStruct> log10(worksettest::Log10Transform());
  w->SetTransform(2, log10.get());
  // The move takes V2 out of X, so V3 and V4 slide down to 2 and 3 and index 2 no longer means V2;
  // the returned index must be used from here on.
  const int moved = w->SetBlock(2, BlockE::YBlock);
  ASSERT_GT(moved, w->SizeX());
  EXPECT_EQ(w->SizeX(), 3);
  EXPECT_EQ(w->SizeY(), 2);
  ASSERT_NE(w->GetScale(moved), nullptr);
  EXPECT_EQ(*w->GetScale(moved), pareto);
  ASSERT_NE(w->GetTransform(moved), nullptr);
  EXPECT_EQ(w->GetTransform(moved)->GetTransform(), TransformE::Log);
  EXPECT_EQ(w->SetBlock(99, BlockE::XBlock), -1);

  // Switching the blocks exchanges them, also on a shared workset, which
  // stays in its group.
  EditWorksetHolder copy(new WorksetSpec(*w));
  EXPECT_TRUE(copy->SwitchXAndY());
  EXPECT_EQ(copy->SizeX(), 2);
  EXPECT_EQ(copy->SizeY(), 3);
  EXPECT_EQ(copy->GetSharedCount(), 2);
  EXPECT_EQ(w->SizeX(), 3);
  const std::unique_ptr<ColumnTerms> columns = copy->GetColumnTerms(p.project.GetVariables());
  ASSERT_EQ(columns->Size(), 5);
  EXPECT_EQ((*columns)[1].GetMotherVariable(1), p.variables[2]);

  // Expanded or lagged terms cannot become Y terms.
  ASSERT_GT(w->AddTerm(p.Product({1, 3}), BlockE::XBlock), 0);
  EXPECT_FALSE(w->SwitchXAndY());
  EXPECT_STREQ(user->GetEntries().back().text,
               "The X and Y block can not be switched because the X-block contains\nexpanded terms and expanded terms "
               "can not be Y-terms");
  EditWorksetHolder lagged = p.Default();
  ASSERT_GT(lagged->AddTerm(p.Product({1}, 1), BlockE::XBlock), 0);
  const std::unique_ptr<ModelTerm> v1(p.Product({1}));
  // Only the lagged form at 5 matches, not the plain V1 at 1.
  EXPECT_EQ(lagged->FindMatchingLaggedTerms(v1.get()), (std::vector<int>{5}));
  EXPECT_FALSE(lagged->SwitchXAndY());
  EXPECT_STREQ(user->GetEntries().back().text,
               "The X and Y block can not be switched because the X-block contains\nlagged terms and lagged terms can "
               "not be Y-terms");

  // Class names.
  EditWorksetHolder named = p.Default();
  named->SetClassNames({CString("A"), CString("B")});
  // A blank name stands for no class and adds nothing. Names are compared with case, so b becomes
  // a third class beside A and B.
  EXPECT_EQ(named->GetOrCreateClass(CString("  ")), 0);
  EXPECT_EQ(named->GetOrCreateClass(CString("B")), 2);
  EXPECT_EQ(named->GetOrCreateClass(CString("b")), 3);
  EXPECT_EQ(named->GetClasses().size(), 3u);

  // Restricting to a class: its observations and its terms.
  EXPECT_FALSE(named->SetClass(1));
  // Rows 1, 3 and 5 are in class 1, rows 2 and 4 in class 2, and row 6 in none.
  const NCIntegralVector<int, -99> classes = worksettest::Ints({1, 2, 1, 2, 1, 0});
  // The same SetClass call was refused above, before the observations had these classes; a class
  // name alone is not enough.
  named->SetClasses(&classes);
  ModelTerm* ofTwo = p.Product({4}, 1);
  ofTwo->SetClass(2);
  ASSERT_GT(named->AddTerm(ofTwo, BlockE::XBlock), 0);
  ASSERT_EQ(named->SizeX(), 5);
  EXPECT_TRUE(named->SetClass(1));
  EXPECT_EQ(*named->GetObservations(), worksettest::Ints({1, 3, 5}));
  EXPECT_EQ(named->SizeX(), 4);
}
