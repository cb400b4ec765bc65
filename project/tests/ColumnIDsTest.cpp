// Column identifiers: names of every kind of column, editing by position,
// deep copies, and matching two sets of columns (intersection, difference,
// batch lists of aligned positions).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/descriptors/DateTimeVariableInfo.h"
#include "platform/ncutil/NCError.h"
#include "project/seriestables/ColumnIDs.h"
#include "project/tests/SeriesTableTestSupport.h"
#include "workset/spec/ColumnTerm.h"
#include "workset/spec/ColumnTerms.h"

namespace {

using seriestest::MakeFloats;
using seriestest::MakeNumbers;
using seriestest::MakePositions;
using seriestest::MakeStrings;
using seriestest::Numbers;
using seriestest::Positions;
using seriestest::SeriesProject;
using seriestest::ToStd;

typedef ColumnIDs::AlignmentObject Aligned;

// Gives each value an empty batch list and keeps the values in the order given. Nothing is sorted
// here, so the caller picks an order to go with the direction flag it passes on.
std::vector<Aligned> AlignedAt(std::initializer_list<float> values) {
  std::vector<Aligned> objects;
  for (const float v : values) objects.emplace_back(v, std::vector<CString>());
  return objects;
}

std::vector<CString> Texts(std::initializer_list<const char*> values) {
  std::vector<CString> texts;
  for (const char* v : values) texts.emplace_back(v);
  return texts;
}

// A lag of 0 is passed as a null pointer and not as a list holding 0. Term(3) is therefore a term
// without lags, which can match the plain variable column 3, while Term(3, 1) cannot.
ColumnTerm Term(unsigned long variable, int lag = 0) {
  const Positions lags = MakePositions({lag});
  return ColumnTerm(MakeNumbers({variable}), lag != 0 ? &lags : nullptr, nullptr);
}

TEST(ColumnIDsTest, NamesOfBuiltColumns) {
  SeriesProject series;
  // Gives model 1 two predictive components. The suffixes below depend on it: components 1 and 2
  // end in P, and component 3, past that count, ends in O.
  series.AddModelRecord(1, 4, 2);
  const ColumnIDs components(ColumnIDs::ComponentSource, MakeNumbers({1, 2, 3}), series.Get(), 1);
  EXPECT_EQ(components.GetNumPredictiveComponents(), 2);
  EXPECT_EQ(components.GetName(1, 1), CString("Comp[1]P"));
  EXPECT_EQ(components.GetName(2, 1), CString("Comp[2]P"));
  EXPECT_EQ(components.GetName(3, 1), CString("Comp[3]O"));
  // These columns have one name each. Asking for a second gives an empty string, not an error.
  EXPECT_EQ(components.GetName(3, 2), CString());
  EXPECT_EQ(components.GetIDName(1, false), CString("Comp No."));
  // With model number 0 there is no split into P and O, so the name has no suffix. Component
  // columns also give null from GetColumnIDs, although they are built from a list of numbers.
  const ColumnIDs plain(ColumnIDs::ComponentSource, MakeNumbers({3}), series.Get(), 0);
  EXPECT_EQ(plain.GetName(1, 1), CString("Comp[3]"));
  EXPECT_EQ(plain.GetColumnIDs(), nullptr);

  const ColumnIDs lags(MakePositions({2, -1}), series.Get(), 1);
  EXPECT_EQ(lags.GetName(1, 1), CString("Lag[2]"));
  EXPECT_EQ(lags.GetName(2, 1), CString("Lag[-1]"));
  EXPECT_EQ(lags.GetName(1, 2), CString());
  EXPECT_EQ(lags.GetIDName(1, false), CString("Lag No."));

  // The value -99 is shown as "--" in float columns and in aligned columns alike; other values are
  // printed as numbers. The title given here, "Bins", comes back as the ID name.
  const ColumnIDs bins(MakeFloats({-99, 0.5f}), "Bins", series.Get(), ColumnIDs::FloatSource, 1);
  EXPECT_EQ(bins.GetName(1, 1), CString("--"));
  EXPECT_EQ(bins.GetName(2, 1), CString("0.5"));
  EXPECT_EQ(bins.GetIDName(1, false), CString("Bins"));
  // Aligned columns take no title from the caller and supply "Time/Maturity" themselves. The bool
  // is the ascending flag, and the null pointer means no date and time information.
  const ColumnIDs maturities(AlignedAt({-99, 12.5f}), series.Get(), true, 1, nullptr);
  EXPECT_EQ(maturities.GetName(1, 1), CString("--"));
  EXPECT_EQ(maturities.GetName(2, 1), CString("12.5"));
  EXPECT_EQ(maturities.GetIDName(1, false), CString("Time/Maturity"));
  EXPECT_EQ(maturities.GetFloatValue(2, 1), 12.5f);

  const unsigned long temp = series.AddVariable("Temp");
  const ColumnIDs variables(ColumnIDs::VarDSSource, MakeNumbers({temp}), series.Get(), 1);
  EXPECT_EQ(variables.GetName(1, 1), CString("Temp"));
  EXPECT_EQ(variables.GetColumnID(1), temp);
  // Block membership and classes are optional. When neither has been set, reading them gives
  // NoBlock and 0 and does not fail.
  EXPECT_EQ(variables.GetBlock(1), BlockE::NoBlock);
  EXPECT_EQ(variables.GetClassNo(1), 0);
  ColumnTerms terms;
  terms.AppendTerm(Term(temp, 2));
  // The expected text comes from the term itself, so this checks that the column names its term
  // with the project's variables. It does not fix the format of a lagged name.
  EXPECT_EQ(ColumnIDs(terms, series.Get(), 1).GetName(1, 1),
            CString(Term(temp, 2).GetName(series.Get()->GetVariables(), 1)));
}

TEST(ColumnIDsTest, EditingByPosition) {
  SeriesProject series;
  ColumnIDs five(MakeStrings({"a", "b", "c", "d", "e"}), "Classes", series.Get(), ColumnIDs::StringSource, 0);
  const Positions classes = MakePositions({10, 20, 30, 40, 50});
  five.SetClasses(&classes);
  ColumnIDs reduced(five);
  // Reduce takes 1-based positions, keeps their order and allows repeats: {3, 1, 3} turns a..e
  // into c, a, c. The classes must move along with the names, giving 30, 10, 30. The work is done
  // on a copy, so the source must still have five columns afterwards.
  reduced.Reduce(MakePositions({3, 1, 3}));
  ASSERT_EQ(reduced.Size(), 3);
  EXPECT_EQ(reduced.GetName(1, 1), CString("c"));
  EXPECT_EQ(reduced.GetName(2, 1), CString("a"));
  EXPECT_EQ(reduced.GetName(3, 1), CString("c"));
  EXPECT_EQ(reduced.GetClassNo(1), 30);
  EXPECT_EQ(reduced.GetClassNo(2), 10);
  EXPECT_EQ(reduced.GetClassNo(3), 30);
  EXPECT_EQ(five.Size(), 5);

  ColumnIDs aligned(AlignedAt({1, 2, 3, 4, 5}), series.Get(), true, 1, nullptr);
  // Both positions refer to the numbering before the call and need not be sorted. Removing 4 and 2
  // from 1..5 leaves the values 1, 3 and 5.
  aligned.Remove(MakePositions({4, 2}));
  ASSERT_EQ(aligned.Size(), 3);
  EXPECT_EQ(aligned.GetFloatValue(1, 1), 1.0f);
  EXPECT_EQ(aligned.GetFloatValue(2, 1), 3.0f);
  EXPECT_EQ(aligned.GetFloatValue(3, 1), 5.0f);

  // Only the left side has classes here. Concat must keep the class vector as long as the columns,
  // so the appended columns 3 and 4 get class 0.
  ColumnIDs withClasses(ColumnIDs::ObsDSSource, MakeNumbers({1, 2}), series.Get(), 1);
  const Positions two = MakePositions({1, 2});
  withClasses.SetClasses(&two);
  withClasses.Concat(ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers({3, 4}), series.Get(), 1));
  ASSERT_EQ(withClasses.Size(), 4);
  EXPECT_EQ(withClasses.GetClassNo(3), 0);
  EXPECT_EQ(withClasses.GetClassNo(2), 2);
  // The reverse case: the left side has no classes and the appended column has class 7. The vector
  // is then created for all columns, with 0 for the two that were there first and 7 at position 3.
  ColumnIDs without(ColumnIDs::ObsDSSource, MakeNumbers({1, 2}), series.Get(), 1);
  ColumnIDs classed(ColumnIDs::ObsDSSource, MakeNumbers({3}), series.Get(), 1);
  const Positions seven = MakePositions({7});
  classed.SetClasses(&seven);
  without.Concat(classed);
  ASSERT_TRUE(without.HasClasses());
  EXPECT_EQ(without.GetClassNo(1), 0);
  EXPECT_EQ(without.GetClassNo(3), 7);
  EXPECT_EQ(without.GetColumnID(3), 3u);

  // Clear removes more than the columns: the kind goes back to NoSource and the classes are
  // dropped. The emptied object counts as a selection object.
  without.Clear();
  EXPECT_EQ(without.Size(), 0);
  EXPECT_EQ(without.GetNameSource(), ColumnIDs::NoSource);
  EXPECT_TRUE(without.IsSelectionObject());
  EXPECT_FALSE(without.HasClasses());
}

TEST(ColumnIDsTest, ComparableKinds) {
  SeriesProject series;
  const ColumnIDs variables(ColumnIDs::VarDSSource, MakeNumbers({1}), series.Get(), 1);
  // The term list is empty on purpose. It still compares as terms below, so the kind of the
  // columns decides and not their content.
  const ColumnIDs terms(ColumnTerms(), series.Get(), 1);
  const ColumnIDs observations(ColumnIDs::ObsDSSource, MakeNumbers({1}), series.Get(), 1);
  const ColumnIDs batches(MakeStrings({"B1"}), "Batches", series.Get(), ColumnIDs::BatchStrSource, 1);
  const ColumnIDs aligned(AlignedAt({1}), series.Get(), true, 1, nullptr);
  const ColumnIDs lags(MakePositions({1}), series.Get(), 1);
  const ColumnIDs components(ColumnIDs::ComponentSource, MakeNumbers({1}), series.Get(), 1);
  // Holds references only, so the table entries must be named objects that outlive the loop, as
  // the columns above do.
  struct Case {
    const ColumnIDs& mine;
    const ColumnIDs& theirs;
    bool comparable;
  };
  // The relation is not symmetric. Terms accept variables, but variables accept neither terms nor
  // other variables. Batch names compare with observations and with aligned columns in both
  // directions, while lags and components do not mix.
  const Case cases[] = {
      {variables, variables, false}, {terms, variables, true},       {variables, terms, false},
      {terms, terms, true},          {observations, observations, true}, {batches, observations, true},
      {observations, batches, true}, {aligned, batches, true},      {batches, aligned, true},
      {lags, lags, true},            {lags, components, false},     {components, components, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.mine.IsEqualColumnIDs(c.theirs), c.comparable)
        << c.mine.GetNameSource() << " against " << c.theirs.GetNameSource();
}

TEST(ColumnIDsTest, CopiesAreDeep) {
  SeriesProject series;
  const DateTimeVariableInfo info;
  ColumnIDs timed(AlignedAt({1, 2}), series.Get(), true, 1, &info);
  ASSERT_NE(timed.GetDateTimeVarInfo(), nullptr);
  // The address must differ from that of the caller's object: the columns own their own copy of
  // the information. Copying the columns must duplicate it once more, which the next check on the
  // copy shows.
  EXPECT_NE(timed.GetDateTimeVarInfo(), &info);
  ColumnIDs copy(timed);
  EXPECT_NE(copy.GetDateTimeVarInfo(), timed.GetDateTimeVarInfo());
  const Positions blocks = MakePositions({0, 1});
  // Blocks are set on the copy alone. The source must still read NoBlock, which would fail if both
  // objects shared one membership vector. The value 1 at position 2 reads back as YBlock.
  copy.SetBlockMembership(&blocks);
  EXPECT_EQ(copy.GetBlock(2), BlockE::YBlock);
  EXPECT_EQ(timed.GetBlock(2), BlockE::NoBlock);
  // Assignment replaces the optional parts too. The right side has no date and time information
  // and no blocks, so both must vanish from the target, and the direction flag becomes false. The
  // object first copied from keeps its two columns.
  copy = ColumnIDs(AlignedAt({3}), series.Get(), false, 2, nullptr);
  EXPECT_EQ(copy.GetDateTimeVarInfo(), nullptr);
  EXPECT_EQ(copy.GetBlock(1), BlockE::NoBlock);
  EXPECT_FALSE(copy.IsAlignmentAscending());
  EXPECT_EQ(timed.Size(), 2);

  const ColumnIDs components(ColumnIDs::ComponentSource, MakeNumbers({1}), series.Get(), 1);
  // The unary plus turns each lambda into a plain function pointer. Two lambdas have two different
  // types, and without a common type the braced list of the loop could not be deduced.
  for (const auto& call : {+[](const ColumnIDs& c) { c.GetBatches(1); },
                           +[](const ColumnIDs& c) { c.HasBatch(1, CString("B1")); }}) {
    try {
      call(components);
      // Reached only if the call returns normally. The failure is recorded without leaving the
      // loop, so the second call is still tried.
      ADD_FAILURE() << "component columns gave batches";
    } catch (const NCError& error) {
      EXPECT_STREQ(error.Why(), "Not an aligned vector");
    }
  }
}

TEST(ColumnIDsTest, AlignmentObjectOrder) {
  const Aligned first(10, Texts({"B1"}));
  const Aligned same(10, Texts({"B1"}));
  const Aligned longer(10, Texts({"B1", "B2"}));
  // Equal objects must not be less than each other in either direction, as sorting and searching
  // require of an ordering.
  EXPECT_FALSE(first < same);
  EXPECT_FALSE(same < first);
  EXPECT_TRUE(first == same);
  // With equal values the batch lists decide, and a list that is the beginning of another comes
  // first.
  EXPECT_TRUE(first < longer);
  EXPECT_FALSE(longer < first);
  // The value is compared before the batches: 9 with "Z" comes before 10 with "B1".
  EXPECT_TRUE(Aligned(9, Texts({"Z"})) < first);
  Aligned growing(1, {});
  // AddBatch returns whether the name was new. Case counts, so "b" and "B" are two batches, and
  // the second "b" is refused. The list is kept sorted, which puts "B" first although it was added
  // last.
  EXPECT_TRUE(growing.AddBatch(CString("b")));
  EXPECT_TRUE(growing.AddBatch(CString("B")));
  EXPECT_FALSE(growing.AddBatch(CString("b")));
  EXPECT_EQ(growing.batches, Texts({"B", "b"}));
}

// ---- intersection

struct Pairing {
  // The outcome of one call with both position lists. Positions are 1-based, and in the cases that
  // use this type entry i of one list pairs with entry i of the other.
  ColumnIDs::InterSectionResult result;
  std::vector<int> mine;
  std::vector<int> theirs;
};

// Both lists start with the marker 42, which is no expected position in any case. This
// distinguishes lists that the call left alone from lists that it emptied or filled.
Pairing Intersect(const ColumnIDs& a, const ColumnIDs& b, bool alwaysList) {
  Positions p = MakePositions({42});
  Positions q = MakePositions({42});
  const ColumnIDs::InterSectionResult result = a.InterSection(b, p, q, alwaysList);
  return {result, ToStd(p), ToStd(q)};
}

TEST(ColumnIDsInterSectionTest, CasesOfEveryKind) {
  SeriesProject series;
  NCProject* p = series.Get();
  const auto obs = [p](std::initializer_list<unsigned long> n) {
    return ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers(n), p, 1);
  };
  const auto texts = [p](std::initializer_list<const char*> t) {
    return ColumnIDs(MakeStrings(t), "Classes", p, ColumnIDs::StringSource, 1);
  };
  // Floats match within a tolerance. The cases accept 1.0 against 1.00004 and reject 1.0 against
  // 1.0002; for aligned columns 3 against 3.001 is rejected as well. The model numbers must also
  // agree, otherwise even identical values give no intersection.
  const auto floats = [p](std::initializer_list<float> f, int model = 1) {
    return ColumnIDs(MakeFloats(f), "Bins", p, ColumnIDs::FloatSource, model);
  };
  const std::vector<int> untouched{42};
  // Holds the columns by value, because the table below is filled with temporaries.
  struct Case {
    const char* what;
    ColumnIDs mine;
    ColumnIDs theirs;
    bool alwaysList;
    Pairing expected;
  };
  // In the first case 5 pairs position 1 with 2 and 9 pairs position 3 with 1, while 7 has no
  // partner. Observations are equal in any order, but texts only in the same order: "A", "B"
  // against "B", "A" is partial. Equal and empty results leave the lists untouched. With
  // alwaysList set, an equal match is reported as partial with every pair listed, even when the
  // pairs are simply {1, 2} and {1, 2}.
  const Case cases[] = {
      {"5,7,9 against 9,5", obs({5, 7, 9}), obs({9, 5}), false, {ColumnIDs::PartialInterSection, {1, 3}, {2, 1}}},
      {"5,7 against 7,5", obs({5, 7}), obs({7, 5}), false, {ColumnIDs::EqualInterSection, untouched, untouched}},
      {"5,7 against 7,5 listed", obs({5, 7}), obs({7, 5}), true, {ColumnIDs::PartialInterSection, {1, 2}, {2, 1}}},
      {"5,7 against 5,7 listed", obs({5, 7}), obs({5, 7}), true, {ColumnIDs::PartialInterSection, {1, 2}, {1, 2}}},
      {"disjoint", obs({1}), obs({2}), false, {ColumnIDs::NoInterSection, untouched, untouched}},
      {"A,B against B,A", texts({"A", "B"}), texts({"B", "A"}), false,
       {ColumnIDs::PartialInterSection, {1, 2}, {2, 1}}},
      {"A,B against A,B", texts({"A", "B"}), texts({"A", "B"}), false,
       {ColumnIDs::EqualInterSection, untouched, untouched}},
      {"abc against ABC", texts({"abc"}), texts({"ABC"}), false, {ColumnIDs::NoInterSection, untouched, untouched}},
      {"1.0 against 1.00004", floats({1.0f, 2.0f}), floats({1.00004f, 3.0f}), false,
       {ColumnIDs::PartialInterSection, {1}, {1}}},
      {"1.00004 against 1.0", floats({1.00004f, 2.0f}), floats({3.0f, 1.0f}), false,
       {ColumnIDs::PartialInterSection, {1}, {2}}},
      {"1.0 against 1.0002", floats({1.0f}), floats({1.0002f}), false,
       {ColumnIDs::NoInterSection, untouched, untouched}},
      {"equal floats within the tolerance", floats({1.0f, 2.0f}), floats({1.00004f, 2.0f}), false,
       {ColumnIDs::EqualInterSection, untouched, untouched}},
      {"floats of another model", floats({1.0f}), floats({1.0f}, 2), false,
       {ColumnIDs::NoInterSection, untouched, untouched}},
      {"aligned of another model", ColumnIDs(AlignedAt({1}), p, true, 1, nullptr),
       ColumnIDs(AlignedAt({1}), p, true, 2, nullptr), false, {ColumnIDs::NoInterSection, untouched, untouched}},
      {"aligned near values", ColumnIDs(AlignedAt({1, 2, 3}), p, true, 1, nullptr),
       ColumnIDs(AlignedAt({3.001f, 1.00002f}), p, true, 1, nullptr), false,
       {ColumnIDs::PartialInterSection, {1}, {2}}},
      {"lags", ColumnIDs(MakePositions({1, 2, 3}), p, 1), ColumnIDs(MakePositions({3, 1}), p, 1), false,
       {ColumnIDs::PartialInterSection, {1, 3}, {2, 1}}},
      {"observations against components", obs({1}),
       ColumnIDs(ColumnIDs::ComponentSource, MakeNumbers({1}), p, 1), false,
       {ColumnIDs::NoInterSection, untouched, untouched}},
  };
  for (const Case& c : cases) {
    const Pairing got = Intersect(c.mine, c.theirs, c.alwaysList);
    EXPECT_EQ(got.result, c.expected.result) << c.what;
    EXPECT_EQ(got.mine, c.expected.mine) << c.what;
    EXPECT_EQ(got.theirs, c.expected.theirs) << c.what;
  }
}

TEST(ColumnIDsInterSectionTest, VariablesAgainstTerms) {
  SeriesProject series;
  ColumnTerms terms;
  // Variable 3 appears twice, once plain and once with lag 1. Only the plain term may match a
  // variable column, so position 2 must be missing from the results.
  terms.AppendTerm(Term(3));
  terms.AppendTerm(Term(3, 1));
  terms.AppendTerm(Term(4));
  const ColumnIDs termColumns(terms, series.Get(), 1);
  const ColumnIDs variables(ColumnIDs::VarDSSource, MakeNumbers({4, 3}), series.Get(), 1);
  const Pairing fromTerms = Intersect(termColumns, variables, false);
  EXPECT_EQ(fromTerms.result, ColumnIDs::PartialInterSection);
  EXPECT_EQ(fromTerms.mine, (std::vector<int>{1, 3}));
  EXPECT_EQ(fromTerms.theirs, (std::vector<int>{2, 1}));
  // This works in both directions, although IsEqualColumnIDs does not let variables accept terms.
  // The pairs follow the calling side: variable 4 at position 1 finds term 3, and variable 3 at
  // position 2 finds term 1.
  const Pairing fromVariables = Intersect(variables, termColumns, false);
  EXPECT_EQ(fromVariables.result, ColumnIDs::PartialInterSection);
  EXPECT_EQ(fromVariables.mine, (std::vector<int>{1, 2}));
  EXPECT_EQ(fromVariables.theirs, (std::vector<int>{3, 1}));

  // A lagged term on its own has no partner, even though its variable is in the other set.
  ColumnTerms lagged;
  lagged.AppendTerm(Term(3, 1));
  EXPECT_EQ(Intersect(ColumnIDs(lagged, series.Get(), 1), ColumnIDs(ColumnIDs::VarDSSource, MakeNumbers({3}),
                                                                     series.Get(), 1),
                      false)
                .result,
            ColumnIDs::NoInterSection);
}

TEST(ColumnIDsInterSectionTest, ObservationsAgainstBatchNames) {
  SeriesProject series;
  // Observations a to e get positions 1 to 5. The batch name is the second identifier of each,
  // hence the alias number 2 further down.
  std::vector<unsigned long> numbers;
  for (const auto& [name, batch] : std::vector<std::pair<const char*, const char*>>{
           {"a", "B1"}, {"b", "B1"}, {"c", "B2"}, {"d", "B2"}, {"e", "B3"}})
    numbers.push_back(series.AddObservation({name, batch}));
  const ColumnIDs observations(ColumnIDs::ObsDSSource, MakeNumbers(numbers), series.Get(), 1);
  const ColumnIDs two(MakeStrings({"B3", "B1"}), "Batches", series.Get(), ColumnIDs::BatchStrSource, 1);
  const ColumnIDs all(MakeStrings({"B2", "B3", "B1"}), "Batches", series.Get(), ColumnIDs::BatchStrSource, 1);

  // Without a batch identifier nothing matches.
  Positions p;
  Positions q;
  EXPECT_EQ(observations.InterSection(two, p, q, false), ColumnIDs::NoInterSection);

  // The observation columns were built before this call and are not rebuilt. Batch names must
  // therefore be looked up at matching time, not stored at construction.
  series.UseBatchAlias(2);
  // The two lists do not pair up here. Observations 1 and 2 belong to B1 and 5 to B3, while each
  // matched batch is listed once, in the order in which the observations reach it: B1 at position
  // 2, then B3 at position 1.
  EXPECT_EQ(observations.InterSection(two, p, q, false), ColumnIDs::PartialInterSection);
  EXPECT_EQ(ToStd(p), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(ToStd(q), (std::vector<int>{2, 1}));
  Positions pAll;
  Positions qAll;
  // Every observation has its batch in the list, so the result is equal. Unlike an equal match
  // within one kind, the lists are still filled; the batches come as B1, B2, B3, at positions 3, 1
  // and 2.
  EXPECT_EQ(observations.InterSection(all, pAll, qAll, false), ColumnIDs::EqualInterSection);
  EXPECT_EQ(ToStd(pAll), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(ToStd(qAll), (std::vector<int>{3, 1, 2}));
  Positions batchSide;
  Positions observationSide;
  // With the sides swapped, the lists are swapped too. The batch side still follows the order of
  // the observations, not its own.
  EXPECT_EQ(two.InterSection(observations, batchSide, observationSide, false), ColumnIDs::PartialInterSection);
  EXPECT_EQ(ToStd(batchSide), (std::vector<int>{2, 1}));
  EXPECT_EQ(ToStd(observationSide), (std::vector<int>{1, 2, 5}));
  Positions byColumnHere;
  Positions byColumnThere;
  // This variant gives one partner per column, so the lists have equal length and B1, at position
  // 2, is repeated for observations 1 and 2.
  observations.InterSectionByColumn(two, byColumnHere, byColumnThere, false);
  EXPECT_EQ(ToStd(byColumnHere), (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(ToStd(byColumnThere), (std::vector<int>{2, 2, 1}));
}

TEST(ColumnIDsInterSectionTest, Difference) {
  SeriesProject series;
  const auto obs = [&series](std::initializer_list<unsigned long> n) {
    return ColumnIDs(ColumnIDs::ObsDSSource, MakeNumbers(n), series.Get(), 1);
  };
  Positions here;
  Positions there;
  // False does not mean equal: sets with nothing in common also return false. In both cases the
  // position lists stay empty.
  EXPECT_FALSE(obs({1, 2}).Difference(obs({1, 2}), here, there));
  EXPECT_FALSE(obs({1, 2}).Difference(obs({3}), here, there));
  EXPECT_EQ(here.Size(), 0);
  EXPECT_EQ(there.Size(), 0);
  // True needs a partial overlap. Of 1, 2, 3 only the 2 at position 2 is missing on the other
  // side, and there 4 and 5, at positions 1 and 4, are missing here.
  EXPECT_TRUE(obs({1, 2, 3}).Difference(obs({4, 3, 1, 5}), here, there));
  EXPECT_EQ(ToStd(here), (std::vector<int>{2}));
  EXPECT_EQ(ToStd(there), (std::vector<int>{1, 4}));
}

TEST(ColumnIDsInterSectionTest, BatchListsOfAlignedPositions) {
  SeriesProject series;
  ColumnIDs mine({Aligned(5, Texts({"B9"})), Aligned(10, Texts({"B1"}))}, series.Get(), true, 1, nullptr);
  const ColumnIDs theirs({Aligned(10, Texts({"B2", "B1"})), Aligned(11, Texts({"B7"}))}, series.Get(), true, 1,
                         nullptr);
  // Only values present on both sides are merged. Value 10 gets the sorted union B1, B2 without a
  // second B1, value 5 keeps B9, and value 11 is not added, so the size stays 2.
  mine.MergeBatches(theirs);
  ASSERT_EQ(mine.Size(), 2);
  EXPECT_EQ(mine.GetBatches(1), Texts({"B9"}));
  EXPECT_EQ(mine.GetBatches(2), Texts({"B1", "B2"}));
  EXPECT_TRUE(mine.HasBatch(2, CString("B2")));
  EXPECT_FALSE(mine.HasBatch(2, CString("b2")));

  // Value 10 keeps only the batches found on both sides: B1, B2 against B2 leaves B2. Value 5 is
  // absent from the argument, and its batches are left alone, not emptied.
  mine.ReduceBatches(ColumnIDs({Aligned(10, Texts({"B2"}))}, series.Get(), true, 1, nullptr));
  EXPECT_EQ(mine.GetBatches(2), Texts({"B2"}));
  EXPECT_EQ(mine.GetBatches(1), Texts({"B9"}));

  // Descending lists are walked in their own direction.
  ColumnIDs down({Aligned(10, Texts({"A"})), Aligned(5, Texts({"A"}))}, series.Get(), false, 1, nullptr);
  down.MergeBatches(ColumnIDs({Aligned(10, Texts({"C"})), Aligned(5, Texts({"B"}))}, series.Get(), false, 1,
                              nullptr));
  EXPECT_EQ(down.GetBatches(1), Texts({"A", "C"}));
  EXPECT_EQ(down.GetBatches(2), Texts({"A", "B"}));

  ColumnIDs names(MakeStrings({"x", "y"}), "Classes", series.Get(), ColumnIDs::StringSource, 1);
  // Only new texts are appended, so existing positions stay valid. "y" is already there, while "Y"
  // differs by case and is added at position 3, followed by "z".
  names.MergeStringIDs(ColumnIDs(MakeStrings({"y", "Y", "z"}), "Classes", series.Get(), ColumnIDs::StringSource, 1));
  ASSERT_EQ(names.Size(), 4);
  EXPECT_EQ(names.GetName(3, 1), CString("Y"));
  EXPECT_EQ(names.GetName(4, 1), CString("z"));
}

}  // namespace
